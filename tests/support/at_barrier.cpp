// zv-at-barrier BARRIER PROGRAM ARG...: waits until the file BARRIER exists, then runs PROGRAM
// with its arguments, its output and exit status being this program's. Filers started through
// it are released at one moment, on Linux and on Windows alike.
#include "at_barrier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    // Its arguments as Unicode, which Windows hands only to Qt's own reading of them.
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: zv-at-barrier BARRIER PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    while (!QFileInfo::exists(args[1])) {
        QThread::msleep(2);
    }
    return zv::test::RunInstead(args.mid(2));
}
