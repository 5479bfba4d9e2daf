// An installation copied from a Windows server, whose names differ in case from those the
// add-in asks for (ZORVANE.EXE, DEF/MSSQLSetting.ini, main.mdb, mdocs.mdb), or whose server
// settings were saved by Notepad as "Unicode": the built program accepts it, reads its
// server settings and files where its documents are.
#include <QStringEncoder>
#include <QtTest>

#include "filing_fixture.h"
#include "run_tool.h"
#include "test_files.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

class TestInstallationNames : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void namesInAnotherCase_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("unicode");  // the server settings as UTF-16, CR line ends, Ctrl-Z
        QTest::newRow("documents in a file database") << false << false;
        QTest::newRow("documents on the server") << true << false;
        QTest::newRow("documents on the server, settings saved as Unicode") << true << true;
    }

    void namesInAnotherCase() {
        QFETCH(bool, server);
        QFETCH(bool, unicode);
        FilingFixture f(server);
        const QDir data(f.DataDir());
        if (unicode) {
            const QString ini = data.filePath(u"Def/MSSQLSetting.INI"_s);
            const QString text = QString::fromUtf8(Content(ini)).replace(u"\r\n"_s, u"\r"_s);
            QVERIFY(WriteFile(
                ini, QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                         .encode(text + QChar(0x1A))));
        }
        const std::pair<const char*, const char*> renames[] = {
            {"Zorvane.Exe", "ZORVANE.EXE"},
            {"Def/MSSQLSetting.INI", "Def/MSSQLSetting.ini"},
            {"Def", "DEF"},
            {"MAIN.MDB", "main.mdb"},
            {"MDOCS.MDB", "mdocs.mdb"},
            {"OFFICE.MDB", "Office.Mdb"},
        };
        for (const auto& [from, to] : renames) {
            if (server || qstrcmp(from, "Def/MSSQLSetting.INI") != 0) {
                QVERIFY2(QFile::rename(data.filePath(QLatin1String(from)),
                                       data.filePath(QLatin1String(to))),
                         from);
            }
        }

        const ProcessResult p =
            f.RunBatch({u"--client"_s, u"1001"_s}, 1, f.Source(u"a.pdf"_s, "pdf"), u"מכתב"_s);
        QVERIFY2(p.status == 0, qPrintable(p.err));
        QCOMPARE(p.out, f.Docs() + u"/DOC1001/מכתב.pdf\n"_s);
        // The row is where the installation keeps its documents, and only there.
        QCOMPARE(Rows(u"MDOCS"_s, u"SELECT FULLNAME FROM DOCS"_s),
                 (QList<QVariantMap>{{{u"FULLNAME"_s, FullName(u"DOC1001/מכתב.pdf"_s)}}}));
        const Ran local =
            Run(u"sqlite3"_s, {data.filePath(u"mdocs.mdb"_s), u"SELECT count(*) FROM DOCS"_s});
        QCOMPARE(local.out, server ? u"0"_s : u"1"_s);
        QVERIFY(!QFileInfo::exists(data.filePath(u"MDOCS.MDB"_s)));
    }
};

QTEST_MAIN(TestInstallationNames)
#include "test_installation_names.moc"
