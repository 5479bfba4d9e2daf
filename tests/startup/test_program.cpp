// The built program as the suite starts it: the request's bytes, exit status and messages on
// standard error in --batch, the window libraries it loads; and the options of the desktop
// entry's command.
#include <QStringEncoder>
#include <QtTest>

#include "installation.h"
#include "test_env.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Result {
    int status = -1;
    QString err;
    QString out;
};

QString BuiltProgram() {
    return qEnvironmentVariable("ZV_TEST_BUILD_DIR") + u"/src/app/zorvane-filer"_s;
}

// Arguments are raw bytes, as the suite passes them; QProcess would re-encode text, so the
// shell makes each one with printf.
Result RunProgram(const QList<QByteArray>& args, const QProcessEnvironment& env,
                  const QString& program = BuiltProgram()) {
    QString script = u"exec \"$0\""_s;
    for (const QByteArray& arg : args) {
        script += u" \"$(printf '"_s;
        for (const char c : arg)
            script += u"\\%1"_s.arg(uchar(c), 3, 8, QLatin1Char('0'));
        script += u"')\""_s;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(u"/bin/sh"_s, {u"-c"_s, script, program});
    if (!p.waitForFinished(30000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

}  // namespace

class TestProgram : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The suite passes the request in its ANSI code page: "¥" is the single byte A5. The file's
    // name on disk is UTF-8, so a path decoded from Windows-1255 must match it.
    void windows1255Request() {
        test::TestEnv env;
        test::MakeInstallation(env);
        const QString hebrewDoc = env.Root() + u"/in/מכתב.doc"_s;
        QVERIFY(test::WriteFile(hebrewDoc, "x"));
        QStringEncoder cp1255("windows-1255");
        const QByteArray request = cp1255.encode(u"2¥"_s + hebrewDoc + "¥נושא");
        const Result r =
            RunProgram({"--batch", "--client", "1001", request}, env.ProgramEnvironment());
        // Taken, and not filed for want of client databases; the report names the path and name.
        QCOMPARE(r.status, 1);
        QVERIFY2(!r.err.contains(u"שרות"_s) && r.err.contains(hebrewDoc + u"\nנושא\n"_s),
                 qPrintable(r.err));
    }

    // A batch run loads no window library; every other run loads the windows module beside the
    // program, and says so when it is missing. Neither loads the mail readers' libraries until
    // it reads a mail.
    void windowLibrariesOnlyWhereAWindowMayShow() {
        test::TestEnv env;
        QProcessEnvironment pe = env.ProgramEnvironment();
        // The dynamic loader lists every library it loads, one file per process.
        const QString loads = env.Root() + u"/loads"_s;
        QVERIFY(QDir().mkpath(loads));
        pe.insert(u"LD_DEBUG"_s, u"files"_s);
        pe.insert(u"LD_DEBUG_OUTPUT"_s, loads + u"/run"_s);
        const auto loadedWidgets = [&] {
            QString listed;
            for (const QFileInfo& f : QDir(loads).entryInfoList(QDir::Files)) {
                listed += test::ReadFile(f.filePath());
                QFile::remove(f.filePath());
            }
            if (listed.contains(QLatin1String("libgmime"))) {
                QTest::qFail("a run that read no mail loaded the mail readers", __FILE__, __LINE__);
            }
            return listed.contains(QLatin1String("libQt6Widgets"));
        };
        const auto notInstalled = [](const Result& r) {
            return r.status == 4 && r.err.contains(u"אין זיהוי של עבודה בזורבן במחשב זה\n"_s);
        };

        Result r = RunProgram({"--batch", ""}, pe);
        QVERIFY2(notInstalled(r), qPrintable(r.err));
        QVERIFY2(!loadedWidgets(), "a batch run loaded the window libraries");

        // Qt's own options need QApplication, so this batch run goes through the module.
        r = RunProgram({"-platform", "offscreen", "--batch", ""}, pe);
        QVERIFY2(notInstalled(r), qPrintable(r.err));
        QVERIFY(loadedWidgets());

        r = RunProgram({"--no-such-option"}, pe);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(u"zorvane-filer: unknown option: --no-such-option\n"_s),
                 qPrintable(r.err));
        QVERIFY(loadedWidgets());

        // A batch run's own mistake is answered without the windows, wherever --batch stands.
        for (const QList<QByteArray>& args : {QList<QByteArray>{"--batch", "--no-such-option"},
                                              {"--no-such-option", "--batch"},
                                              {"--batch", "--client"}}) {
            r = RunProgram(args, pe);
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.startsWith(u"zorvane-filer: "_s), qPrintable(r.err));
            QVERIFY2(!loadedWidgets(), qPrintable(args.join(' ')));
        }

        const QString alone = env.Root() + u"/alone/zorvane-filer"_s;
        QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
        QVERIFY(QFile::copy(BuiltProgram(), alone));
        r = RunProgram({"--no-such-option"}, env.ProgramEnvironment(), alone);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(u"zorvane-filer: cannot load its windows: "_s),
                 qPrintable(r.err));
        r = RunProgram({"--batch", ""}, env.ProgramEnvironment(), alone);
        QVERIFY2(notInstalled(r), qPrintable(r.err));

        // A module cut short, as a copy that stopped half way leaves it, is refused, where
        // loading it ended the program at the first page it lacked.
        QFile module(QFileInfo(BuiltProgram()).path() + u"/zorvane-filer-windows.so"_s);
        QVERIFY(module.open(QIODevice::ReadOnly));
        QVERIFY(test::WriteFile(QFileInfo(alone).path() + u"/zorvane-filer-windows.so"_s,
                                module.read(3000)));
        r = RunProgram({"--no-such-option"}, env.ProgramEnvironment(), alone);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"zorvane-filer-windows.so: the file is cut short"_s),
                 qPrintable(r.err));
    }

    // The command of the desktop entry answers its own options, without a window (the filer is
    // not beside it here: starting it would fail): help on standard output, a usage error 2.
    void fileDocumentOptions_data() {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        using L = QList<QByteArray>;
        QTest::newRow("help") << L{"--help"} << 0 << u"Usage: zorvane-file-document"_s << QString();
        QTest::newRow("unknown option")
            << L{"--batch", "/t/a.pdf"} << 2 << QString()
            << u"zorvane-file-document: unknown option: --batch\nUsage:"_s;
    }

    void fileDocumentOptions() {
        QFETCH(QList<QByteArray>, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        test::TestEnv env;
        const Result r =
            RunProgram(args, env.ProgramEnvironment(), QStringLiteral(ZV_FILE_DOCUMENT));
        QCOMPARE(r.status, status);
        QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
        QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
    }
};

QTEST_MAIN(TestProgram)
#include "test_program.moc"
