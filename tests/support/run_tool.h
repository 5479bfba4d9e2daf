#pragma once
// Runs a program (the sample installation tool, a shell, sqlite3) as a user runs it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zv::test {

// Exit code (-1 when the program did not finish), standard output and error.
struct Ran {
    int code;
    QString out, err;
};

inline Ran Run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QByteArray& input = {}) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, QStringLiteral("did not finish")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// The environment of a run after the tool's "export NAME='value'" lines.
inline QProcessEnvironment AfterExports(QProcessEnvironment environment, const QString& lines) {
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString assignment = line.section(QLatin1Char(' '), 1);
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        QString value = assignment.section(QLatin1Char('='), 1);
        value =
            value.mid(1, value.size() - 2).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
        environment.insert(name, value);
    }
    return environment;
}

}  // namespace zv::test
