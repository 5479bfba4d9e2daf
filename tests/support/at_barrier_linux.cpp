// On Linux the program takes over this process, so that a signal sent to it reaches the
// program and its own end is what the caller sees.
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <vector>

#include "at_barrier.h"

namespace zv::test {

int RunInstead(const QStringList& command) {
    std::vector<QByteArray> encoded;
    for (const QString& arg : command) {
        encoded.push_back(QFile::encodeName(arg));
    }
    std::vector<char*> argv;
    for (QByteArray& arg : encoded) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::perror(argv[0]);
    return 127;
}

}  // namespace zv::test
