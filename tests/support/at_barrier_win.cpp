// Windows has no exec: the program runs as a child on this process's standard handles, and
// its exit code, a crash's exception code too, becomes this process's, which the caller's
// QProcess reads as that crash again. Killing this process leaves the child running.
#include <QProcess>
#include <cstdio>

#include "at_barrier.h"

namespace zv::test {

int RunInstead(const QStringList& command) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(command.front(), command.mid(1));
    if (!p.waitForFinished(-1)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(command.front()), qPrintable(p.errorString()));
        return 127;
    }
    return p.exitCode();
}

}  // namespace zv::test
