// The search index of the file databases in each state that another program or a damaged
// file leaves it in: the list windows find exactly the rows of the search without the index
// and tell the administrator once, and the index command reports the state and makes the
// index whole again.

#include <QDir>
#include <QtTest>
#include <algorithm>

#include "list_test_helpers.h"
#include "lists/paged_rows.h"
#include "lists/search_index.h"
#include "run_tool.h"
#include "sample_install/sample_install.h"
#include "sample_install/schema_script.h"
#include "startup/settings.h"
#include "util/state.h"

using namespace Qt::Literals::StringLiterals;

namespace zv {
namespace {

struct List {
    QString database;
    QString table;
    QString number;  // the column of the client's number
    ListVariant window;
    QString key;
};
const List kLists[] = {
    {u"OFFICE"_s, u"CLIENT"_s, u"NUM"_s, ListVariant::FrmLak, u"NUM"_s},
    {u"ZORVA"_s, u"LOOKFOR"_s, u"LakNum"_s, ListVariant::FrmLookFor, u"LookForID"_s},
};

// Texts that the index serves: names that the states add, rename or move, and others.
const char* const kTexts[] = {"Shaun",  "כהן",    "כהנוביץ", "זילברשטיין",
                              "O'Neil", "ישראלי", "050-123", "לוי"};

ListQuery WithoutIndex(const List& list, const QString& text) {
    return list.window == ListVariant::FrmLak ? ClientListQuery(false, text)
                                              : NamesSearchQuery(false, {}, text);
}

// The schema's triggers that keep a database's search index in step, as one script.
QString IndexTriggers(const QString& database) {
    QString sql;
    for (const QString& statement : SchemaStatements(LoadSchema(u"sqlite"_s), database)) {
        if (IsSearchIndexStatement(statement) && statement.startsWith(u"CREATE TRIGGER"_s)) {
            sql += statement + u";\n"_s;
        }
    }
    return sql;
}

// What the index command said of one table: "whole", "out of date: ..." and so on.
QString Reported(const test::Ran& ran, const QString& dir, const List& list) {
    const QString head = dir + '/' + list.database + u".MDB: "_s + list.table + u": "_s;
    for (const QString& line : ran.out.split('\n')) {
        if (line.startsWith(head)) {
            return line.mid(head.size());
        }
    }
    return u"nothing said: "_s + ran.out + ran.err;
}

}  // namespace

class TestSearchIndex : public test::ListTest {
    Q_OBJECT
    int copies_ = 0;

    // The installation's two list databases in a folder of their own, which becomes MainPath.
    QString FreshCopy() {
        const QString dir = env_->Root() + u"/copy"_s + QString::number(++copies_);
        for (const List& list : kLists) {
            const QString file = list.database + u".MDB"_s;
            if (!QDir().mkpath(dir) ||
                !QFile::copy(env_->DataDir() + '/' + file, dir + '/' + file)) {
                return {};
            }
        }
        SetMainPath(dir);
        return dir;
    }

    // Every text searched in one window: the rows are those of the search without the index,
    // the first ones shown before the count too; the last search read through it or not.
    void SearchesAgree(const List& list, bool throughIndex) {
        ListWindow w(list.window);
        w.show();
        for (const char* text : kTexts) {
            test::Search(w, QString::fromUtf8(text));
            QStringList first;
            for (int i = 0; i < w.Model().rowCount(); ++i) {
                first << w.Model().Record(i).value(list.key).toString();
            }
            const QStringList all =
                test::Keys(list.database, WithoutIndex(list, QString::fromUtf8(text)));
            QCOMPARE(first, all.mid(0, first.size()));
            QCOMPARE(test::Column(w, list.key), all);
        }
        QCOMPARE(w.Model().ThroughIndex(), throughIndex);
    }

  private slots:
    void initTestCase() {
        env_ = std::make_unique<test::TestEnv>();
        SampleOptions options;
        options.clients = 400;
        options.lookfor = 800;
        CreateSampleInstallation(env_->DataDir(), options);
    }

    void init() {
        ResetState();
        Report report;
        SetBasicParam(report);
        QVERIFY(report.IsEmpty());
        StartFunction();
    }

    void cleanup() { EndFunction(); }

    // sql: run by the sqlite3 shell on each list's database (on the one of table, when given)
    // with {table}, {number} (its client number column) and {triggers} (the schema's triggers
    // of its index) filled in. state and why: what the index command's check says of each
    // index so changed ("missing": an installation made without it, which the windows search
    // without, saying nothing). common: a text that so many rows hold afterwards that a
    // search's first rows are read by walking the list, not through the index.
    void states_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("common");
        // Spread over every kind and place in the list's order; a first name matches only
        // rows of the listed kinds in all names, a last name every row. The triggers keep the
        // index in step with the shell's writes.
        QTest::newRow("a text most rows hold")
            << u"UPDATE {table} SET F_NAME = F_NAME || 'כהן' WHERE rowid % 2 = 0; "
               "UPDATE {table} SET L_NAME = 'כהן ' || L_NAME WHERE rowid % 2 = 1; INSERT INTO "
               "{table} ({number}, F_NAME, L_NAME) VALUES ('9101', 'נחום', 'כהנוביץ')"_s
            << QString() << u"whole"_s << QString() << u"כהן"_s;
        QTest::newRow("never made")
            << u"DROP TABLE {table}_FTS; DROP TRIGGER {table}_FTS_INSERT; "
               "DROP TRIGGER {table}_FTS_DELETE; DROP TRIGGER {table}_FTS_UPDATE"_s
            << QString() << u"missing"_s << QString() << QString();
        QTest::newRow("insert trigger dropped, then a row added")
            << u"DROP TRIGGER {table}_FTS_INSERT; INSERT INTO {table} "
               "({number}, F_NAME, L_NAME, TELEFON) VALUES ('9101', 'נחום', 'כהנוביץ', '09-1112233')"_s
            << QString() << u"out of date"_s << u"trigger {table}_FTS_INSERT missing; it holds"_s
            << QString();
        QTest::newRow("update trigger dropped, then a rename")
            << u"DROP TRIGGER {table}_FTS_UPDATE; "
               "UPDATE {table} SET L_NAME = 'זילברשטיין' WHERE L_NAME = 'כהן'"_s
            << QString() << u"out of date"_s << u"trigger {table}_FTS_UPDATE missing"_s
            << QString();
        QTest::newRow("index emptied")
            << u"INSERT INTO {table}_FTS ({table}_FTS) VALUES ('delete-all')"_s << QString()
            << u"out of date"_s << u"it holds 0 rows"_s << QString();
        QTest::newRow("pages of the index overwritten")
            << u"UPDATE {table}_FTS_data SET block = x'00ff00ff00ff00ff' WHERE id > 10"_s
            << QString() << u"damaged"_s << u"malformed"_s << QString();
        // SQLite cannot open such an index, nor drop it.
        QTest::newRow("structure of the index overwritten")
            << u"UPDATE {table}_FTS_data SET block = x'00ff00ff00ff00ff' WHERE id = 10"_s
            << QString() << u"damaged"_s << u"vtable constructor failed"_s << QString();
        QTest::newRow("a table of the index dropped")
            << u"DROP TABLE {table}_FTS_idx"_s << QString() << u"damaged"_s
            << u"{table}_FTS_idx missing"_s << QString();
        QTest::newRow("VACUUM after rows deleted")
            << u"DELETE FROM {table} WHERE rowid % 3 = 0; VACUUM"_s << QString() << u"whole"_s
            << QString() << QString();
        // A table without any index of its own, as another program may have made it, has its
        // rows renumbered by VACUUM.
        QTest::newRow("VACUUM of a table without keys")
            << u"CREATE TABLE CLIENT_COPY (NUM TEXT COLLATE NOCASE NOT NULL, F_NAME TEXT COLLATE "
               "NOCASE, L_NAME TEXT COLLATE NOCASE, TELEFON TEXT COLLATE NOCASE); "
               "INSERT INTO CLIENT_COPY SELECT * FROM CLIENT ORDER BY rowid; DROP TABLE CLIENT; "
               "ALTER TABLE CLIENT_COPY RENAME TO CLIENT; {triggers}"
               "INSERT INTO CLIENT_FTS (CLIENT_FTS) VALUES ('rebuild'); "
               "DELETE FROM CLIENT WHERE rowid % 3 = 0; VACUUM"_s
            << u"CLIENT"_s << u"out of date"_s << u"renumbered"_s << QString();
    }

    void states() {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QFETCH(QString, state);
        QFETCH(QString, why);
        QFETCH(QString, common);
        const QString dir = FreshCopy();
        QVERIFY(!dir.isEmpty());
        const auto changed = [&](const List& list) {
            return table.isEmpty() || table == list.table;
        };
        const bool missing = state == u"missing"_s;
        const auto unused = [&](const List& list) { return state != u"whole"_s && changed(list); };
        const auto broken = [&](const List& list) { return !missing && unused(list); };
        for (const List& list : kLists) {
            if (changed(list)) {
                const QString script = QString(sql)
                                           .replace(u"{table}"_s, list.table)
                                           .replace(u"{number}"_s, list.number)
                                           .replace(u"{triggers}"_s, IndexTriggers(list.database));
                const test::Ran r =
                    test::Run(u"sqlite3"_s, {dir + '/' + list.database + u".MDB"_s, script});
                QVERIFY2(r.code == 0, qPrintable(r.err));
            }
        }

        for (const List& list : kLists) {
            if (!common.isEmpty()) {
                auto db = Database::Open(list.database, false);
                QVERIFY(CommonInSearchIndex(*db, list.table, SearchIndexPhrase(common),
                                            PagedRows::kPage));
            }
        }
        // Each window tells once, at its first search, that it searches without a broken index.
        for (const List& list : kLists) {
            SearchesAgree(list, !unused(list));
            if (QTest::currentTestFailed()) {
                return;
            }
            const QStringList told = Ui().Texts();
            QCOMPARE(told.size(), broken(list) ? 1 : 0);
            if (broken(list)) {
                QVERIFY2(told[0].contains(u"zorvane-search-index --rebuild "_s + dir),
                         qPrintable(told[0]));
                QVERIFY(told[0].contains(list.table));
            }
            Ui().Clear();
        }

        const QString program = QStringLiteral(ZV_SEARCH_INDEX_PROGRAM);
        test::Ran r = test::Run(program, {u"--check"_s, dir});
        QCOMPARE(r.code, state == u"whole"_s ? 0 : 1);
        for (const List& list : kLists) {
            const QString report = Reported(r, dir, list);
            if (unused(list)) {
                QVERIFY2(report.startsWith(state), qPrintable(report));
                QVERIFY2(report.contains(QString(why).replace(u"{table}"_s, list.table)),
                         qPrintable(report));
            } else {
                QCOMPARE(report, u"whole"_s);
            }
        }
        // Without an option the command makes a missing index (and finds it made the second
        // time), and leaves one that is there as it is, saying so.
        const auto whole = std::count_if(std::begin(kLists), std::end(kLists),
                                         [&](const List& list) { return !unused(list); });
        for (int run = missing ? 0 : 1; run < 2; ++run) {
            r = test::Run(program, {dir});
            QCOMPARE(r.code, state == u"whole"_s || missing ? 0 : 1);
            QCOMPARE(r.err.contains(u"--rebuild"_s), !missing && state != u"whole"_s);
            QCOMPARE(r.out.count(run == 0 ? u"made in"_s : u"its search index already"_s),
                     run == 0  ? 2 - whole
                     : missing ? 2
                               : whole);
        }

        r = test::Run(program, {u"--rebuild"_s, dir});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.count(u"made anew"_s), 2);
        r = test::Run(program, {u"--check"_s, dir});
        QVERIFY2(r.code == 0, qPrintable(r.out));
        for (const List& list : kLists) {
            QCOMPARE(Reported(r, dir, list), u"whole"_s);
            SearchesAgree(list, true);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

}  // namespace zv

QTEST_MAIN(zv::TestSearchIndex)
#include "test_search_index.moc"
