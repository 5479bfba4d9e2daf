// File databases: opening, Jet LIKE and Val on SQLite, stored forms of Booleans and dates,
// recordsets of the file kind, and GAddNew/GEdit/GUpdate on them.
#include <sqlite3.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QtTest>

#include "data/data_errors.h"
#include "data/database.h"
#include "data/jet_functions.h"
#include "data/record_edit.h"
#include "data/recordset.h"
#include "data/values.h"
#include "error_of.h"
#include "test_case.h"
#include "util/state.h"

using namespace zv;
using test::ErrorOf;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the statements on a file with the SQLite C API, so that nothing of the code under test
// makes or reads the test's files: the values of every row joined by "," (NULL for NULL), and
// the message of an error.
QString Raw(const QString& file, const QString& sql, bool jetFunctions = false) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    if (jetFunctions) {
        RegisterJetFunctions(db);
    }
    QStringList values;
    const QByteArray text = sql.toUtf8();
    bool failed = false;
    for (const char* next = text.constData(); *next != 0 && !failed;) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, next, -1, &stmt, &next);
        while (stmt && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                values << (v ? QString::fromUtf8(v) : u"NULL"_s);
            }
        }
        failed = rc != SQLITE_OK && rc != SQLITE_DONE;
        if (failed) {
            values << QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return values.join(QLatin1Char(','));
}

}  // namespace

class TestFileDatabase : public test::TestCase {
    Q_OBJECT
    void SetUp() override {
        main_ = Env().DataDir();
        SetMainPath(main_);
        QVERIFY(QDir().mkpath(main_));
        QCOMPARE(File("OFFICE",
                      "PRAGMA synchronous=OFF; CREATE TABLE MTIK (ID INTEGER NOT NULL PRIMARY KEY,"
                      " TEUR TEXT, SHOW BOOLEAN DEFAULT 0);"
                      "INSERT INTO MTIK VALUES (1,'גירושין',1),(2,'ירושה',0),(3,'Lease',1)"),
                 QString());
        // DOCS has no primary key, only a unique index on ID, as in the suite's files.
        QCOMPARE(File("MDOCS",
                      "PRAGMA synchronous=OFF; CREATE TABLE DOCS (ID INTEGER, IsMemo BOOLEAN "
                      "DEFAULT 1, DateCreated DATETIME, FULLNAME TEXT, Teur TEXT NOT NULL DEFAULT "
                      "''); CREATE UNIQUE INDEX DOCS_ID ON DOCS (ID);"
                      "INSERT INTO DOCS (ID, FULLNAME) VALUES (7,'a.doc'),(12,'b.doc')"),
                 QString());
    }

  private Q_SLOTS:
    // A missing file is an error and is not created; each open is a connection of its own,
    // released on close, and a recordset keeps its rows after its database closes.
    void opening() {
        QCOMPARE(ErrorOf([] { Database::OpenFile(u"\\PUB.MDB"_s); }), err::JetCannotOpen);
        QVERIFY(!QFile::exists(main_ + u"/PUB.MDB"_s));
        const QStringList before = QSqlDatabase::connectionNames();
        auto a = Database::OpenFile(u"\\OFFICE.MDB"_s);
        auto b = Database::Open(u"OFFICE"_s, false);
        QVERIFY(a->ConnectionName() != b->ConnectionName());
        auto rs = a->OpenRecordset(u"SELECT * FROM [MTIK] WHERE [SHOW]=True"_s);
        GClose(a);
        QCOMPARE(rs->RecordCount(), 2);
        rs->Close();
        GClose(rs);  // closing what is closed is no failure
        GClose(b);
        QCOMPARE(QSqlDatabase::connectionNames(), before);

        const QString folder = main_ + u"/תיק משותף #1?x=%20"_s;
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(Raw(folder + u"/PUB.MDB"_s, u"CREATE TABLE U (A)"_s), QString());
        SetMainPath(folder);
        auto pub = Database::OpenFile(u"\\PUB.MDB"_s);
        QCOMPARE(pub->OpenRecordset(u"SELECT * FROM U"_s)->FieldCount(), 1);
    }

    void jetLike_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("percent is literal") << u"%ab%"_s << u"xabx"_s << false;
        QTest::newRow("one char") << u"a?c"_s << u"abc"_s << true;
        QTest::newRow("digit") << u"#-#"_s << u"5-7"_s << true;
        QTest::newRow("class") << u"[abc]x"_s << u"Bx"_s << true;
        QTest::newRow("range") << u"[a-f]1"_s << u"e1"_s << true;
        QTest::newRow("negated class") << u"[!a-f]1"_s << u"g1"_s << true;
        QTest::newRow("bracketed star is literal") << u"a[*]"_s << u"a*"_s << true;
        QTest::newRow("whole text") << u"abc"_s << u"abcd"_s << false;
        QTest::newRow("star, empty text") << u"*"_s << u""_s << true;
        QTest::newRow("stars in a row") << u"a**b"_s << u"ab"_s << true;
        QTest::newRow("letter outside the basic plane")
            << u"\U00010410*"_s << u"\U00010410x"_s << true;
        QTest::newRow("whole text, mixed case") << u"ÀbÇ"_s << u"àBç"_s << true;
        QTest::newRow("prefix, mixed case") << u"o'NE*"_s << u"O'Neil"_s << true;
        QTest::newRow("prefix longer than text") << u"abcd*"_s << u"abc"_s << false;
        QTest::newRow("suffix, mixed case") << u"*NEIL"_s << u"O'Neil"_s << true;
        QTest::newRow("suffix longer than text") << u"*abc"_s << u"bc"_s << false;
        QTest::newRow("contains after a false start") << u"*aab*"_s << u"aaab"_s << true;
        QTest::newRow("contains longer than text") << u"*abc*"_s << u"ab"_s << false;
        QTest::newRow("Hebrew final letter is its own") << u"*כהנ*"_s << u"כהן"_s << false;
        QTest::newRow("sign that folds to a Latin letter") << u"*k*"_s << u"5 \u212A"_s << true;
        QTest::newRow("class inside stars") << u"*[ab]*"_s << u"xBx"_s << true;
        QTest::newRow("unclosed bracket is literal") << u"*[a*"_s << u"x[Ab"_s << true;
        QTest::newRow("empty class matches nothing") << u"*[]*"_s << u"ab"_s << false;
    }
    void jetLike() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QTEST(JetLike(pattern, text), "match");
    }

    // The quick folding of names agrees with Qt's for every code unit.
    void jetLikeFoldsEveryCodeUnit() {
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const QChar original(static_cast<char16_t>(c));
            const QChar folded = original.toCaseFolded();
            QVERIFY2(JetLike(u"!"_s + original, folded, u'!') &&
                         JetLike(u"!"_s + folded, original, u'!'),
                     qPrintable(QString::number(c, 16)));
        }
    }

    // The registered function straight on a connection: NULLs, the escape, the text as
    // SQLite stores it, and a pattern kept from row to row only while it stays the same.
    void likeFunction_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("result");
        const auto row = [](const char* name, const char* sql, const char* result) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(result);
        };
        row("Jet's LIKE, not SQL's", "SELECT 'xabx' LIKE '%ab%'", "0");
        row("without case", "SELECT 'àBç' LIKE 'ÀbÇ'", "1");
        row("NULL text", "SELECT NULL LIKE 'a*'", "NULL");
        row("escape", "SELECT 'a*' LIKE 'a!*' ESCAPE '!', 'ab' LIKE 'a!*' ESCAPE '!'", "1,0");
        row("NULL escape is none", "SELECT 'a!b' LIKE 'a!*' ESCAPE NULL", "1");
        row("escape of two characters", "SELECT 'a' LIKE 'a' ESCAPE '!!'",
            "ESCAPE expression must be a single character");
        row("number as text", "SELECT 12345 LIKE '*34*'", "1");
        row("two code units", "SELECT 'a\U00010410b' LIKE 'a??b'", "1");
        row("malformed UTF-8", "SELECT CAST(x'61C3A980' AS TEXT) LIKE '*\u00E9*'", "0");
        row("invalid byte", "SELECT CAST(x'41FF' AS TEXT) LIKE 'a?'", "1");
        row("sign that folds to a Latin letter", "SELECT '5 \u212A' LIKE '*k*'", "1");
        row("long text", "SELECT replace(hex(zeroblob(200)), '0', 'a') || 'B' LIKE '*b'", "1");
        row("same pattern on every row", "SELECT t LIKE '*B*' FROM r", "1,0,1,0");
        row("pattern of each row", "SELECT t LIKE p FROM r", "1,0,1,0");
        row("escape of each row", "SELECT t LIKE 'a!*' ESCAPE e FROM r", "0,0,0,1");
    }
    void likeFunction() {
        QFETCH(QString, sql);
        const QString rows = QStringLiteral(
            "CREATE TABLE r (t, p, e); INSERT INTO r VALUES ('abc', 'a*', '!'), ('a*', '*x*', "
            "'#'), ('ABC', '*b*', '!'), ('a!x', '', '#');");
        QTEST(Raw(u":memory:"_s, rows + sql, true), "result");
    }

    void jetVal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("blanks inside") << u" 1 2 3"_s << 123.0;
        QTest::newRow("stops at a letter") << u"12ab3"_s << 12.0;
        QTest::newRow("sign and fraction") << u"-3.25x"_s << -3.25;
        QTest::newRow("exponent") << u"1e3"_s << 1000.0;
        QTest::newRow("hexadecimal") << u"&H1F"_s << 31.0;
        QTest::newRow("octal") << u"&O17"_s << 15.0;
        QTest::newRow("no number") << u"abc"_s << 0.0;
    }
    void jetVal() {
        QFETCH(QString, text);
        QTEST(JetVal(text), "value");
    }

    // Booleans are stored as 0 and 1, dates as text; both read back as their types, a missing
    // date as a null one and an unset Boolean as its column's default.
    void booleansAndDates() {
        auto db = Database::OpenFile(u"\\MDOCS.MDB"_s);
        auto rs = db->OpenRecordset(u"SELECT * FROM DOCS WHERE FALSE"_s);
        const QDateTime created(QDate(1899, 12, 30), QTime(9, 30, 5));
        rs->AddNew();
        rs->SetValue(u"ID"_s, 20);
        rs->SetValue(u"IsMemo"_s, false);
        rs->SetValue(u"DateCreated"_s, created);
        rs->Update();
        QCOMPARE(File("MDOCS", "SELECT IsMemo || '|' || DateCreated FROM DOCS WHERE ID=20"),
                 u"0|1899-12-30 09:30:05"_s);
        rs = db->OpenRecordset(u"SELECT * FROM DOCS WHERE ID>=12 ORDER BY ID"_s);
        QCOMPARE(rs->Value(u"ismemo"_s), QVariant(true));
        QVERIFY(rs->Value(u"DateCreated"_s).isNull());
        rs->MoveNext();
        QCOMPARE(rs->Value(u"DateCreated"_s).toDateTime(), created);
        QCOMPARE(rs->Value(u"IsMemo"_s), QVariant(false));
    }

    // Past the last row, and on an empty recordset, there is no current row. No recordset, no
    // row to edit, no pending change: the G functions do nothing, where Update alone would raise
    // 3020; only a missing row is reported.
    void noCurrentRow() {
        GAddNew(nullptr, Ui().Told());
        GEdit(nullptr, Ui().Told());
        QCOMPARE(GUpdate(nullptr, Ui().Told()), 0L);
        auto db = Database::OpenFile(u"\\MDOCS.MDB"_s);
        auto rs = db->OpenRecordset(u"SELECT * FROM DOCS ORDER BY ID"_s);
        rs->MoveNext();
        QCOMPARE(GUpdate(rs.get(), Ui().Told()), 0L);
        QCOMPARE(rs->AbsolutePosition(), 1);
        rs->MoveNext();
        QVERIFY(rs->AtEOF() && !rs->AtBOF());
        QCOMPARE(ErrorOf([&] { rs->Value(u"ID"_s); }), err::JetNoCurrentRecord);
        QCOMPARE(ErrorOf([&] { rs->MoveNext(); }), err::JetNoCurrentRecord);
        rs = db->OpenRecordset(u"SELECT * FROM DOCS WHERE FALSE"_s);
        QVERIFY(rs->AtBOF() && rs->AtEOF());
        QCOMPARE(ErrorOf([&] { rs->MoveFirst(); }), err::JetNoCurrentRecord);
        GEdit(rs.get(), Ui().Told());
        QCOMPARE(Ui().Texts(), QStringList{u"3021-0-GEdit-No current record."_s});
    }

    // A second GAddNew keeps the pending row; a duplicate key leaves it pending, so the caller
    // can take the next number and save again, and the saved row becomes the current one. Only
    // a development run is told of either.
    void gPendingAndDuplicate_data() {
        QTest::addColumn<bool>("development");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("ordinary run: silent") << false << QStringList{};
        QTest::newRow("development run: told")
            << true
            << QStringList{u"כבר בעריכה"_s, u"Programr : 3022-0-GUpdate-"_s +
                                                StandardDescription(err::JetDuplicate) +
                                                u"\nSELECT * FROM DOCS WHERE FALSE\nmDb=0"_s};
    }

    void gPendingAndDuplicate() {
        QFETCH(bool, development);
        SetIsDevelopmentRun(development);
        auto db = Database::OpenFile(u"\\MDOCS.MDB"_s);
        auto rs = db->OpenRecordset(u"SELECT * FROM DOCS WHERE FALSE"_s);
        GAddNew(rs.get(), Ui().Told());
        rs->SetValue(u"ID"_s, 12);
        GAddNew(rs.get(), Ui().Told());
        QCOMPARE(rs->Value(u"ID"_s).toInt(), 12);
        QCOMPARE(GUpdate(rs.get(), Ui().Told()), err::JetDuplicate);
        rs->SetValue(u"ID"_s, 13);
        QCOMPARE(GUpdate(rs.get(), Ui().Told()), 0L);
        QCOMPARE(rs->Value(u"ID"_s).toInt(), 13);
        QCOMPARE(File("MDOCS", "SELECT group_concat(ID) FROM DOCS"), u"7,12,13"_s);
        QTEST(Ui().Texts(), "messages");
    }

    // An edited row is saved by its unique index and stays current; a second GEdit keeps the
    // change. A change the database refuses is reported with the recordset's query.
    void gEdit() {
        auto db = Database::OpenFile(u"\\MDOCS.MDB"_s);
        auto rs = db->OpenRecordset(u"SELECT * FROM DOCS ORDER BY ID"_s);
        QCOMPARE(rs->KeyColumn(), u"ID"_s);
        rs->MoveNext();
        GEdit(rs.get(), Ui().Told());
        rs->SetValue(u"Teur"_s, u"שונה"_s);
        GEdit(rs.get(), Ui().Told());
        QCOMPARE(GUpdate(rs.get(), Ui().Told()), 0L);
        QCOMPARE(rs->AbsolutePosition(), 1);
        QCOMPARE(File("MDOCS", "SELECT group_concat(ID || ':' || Teur) FROM DOCS"),
                 u"7:,12:שונה"_s);

        GEdit(rs.get(), Ui().Told());
        rs->SetValue(u"Teur"_s, Null());
        QCOMPARE(GUpdate(rs.get(), Ui().Told()), 3314L);
        QCOMPARE(Ui().Texts().size(), 1);
        const QString text = Ui().Texts().front();
        QVERIFY2(text.startsWith(u"3314-0-GUpdate-NOT NULL constraint failed"_s) &&
                     text.endsWith(u"\nSELECT * FROM DOCS ORDER BY ID\nmDb=0"_s),
                 qPrintable(text));
    }

  private:
    QString File(const QString& name, const QString& sql) const {
        return Raw(main_ + QLatin1Char('/') + name + u".MDB"_s, sql);
    }
    QString main_;
};

QTEST_MAIN(TestFileDatabase)
#include "test_file_database.moc"
