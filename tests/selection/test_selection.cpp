// The client and case choices and their list windows, on the back-end this program was
// built for: the file databases, or (ZV_SELECTION_SERVER) the PostgreSQL test cluster.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>
#include <algorithm>

#include "data/database.h"
#include "hostile_texts.h"
#include "list_test_helpers.h"
#include "lists/list_query.h"
#include "lists/paged_rows.h"
#include "lists/search_index.h"
#include "recording_keyboard.h"
#include "run_tool.h"
#include "sample_install/sample_install.h"
#include "scripted_ui.h"
#include "selection/choice.h"
#include "selection/list_model.h"
#include "selection/list_window.h"
#include "startup/backend_selection.h"
#include "startup/settings.h"
#include "test_env.h"
#include "test_files.h"
#include "test_server.h"
#include "util/settings_store.h"
#include "util/state.h"
#include "watchdog.h"

using namespace Qt::Literals::StringLiterals;
using zv::test::AllRows;
using zv::test::Column;
using zv::test::FirstValues;
using zv::test::Keys;
using zv::test::Search;

#ifndef ZV_SELECTION_SERVER
#define ZV_SELECTION_SERVER 0
#endif

namespace zv {
namespace {

constexpr bool kServer = ZV_SELECTION_SERVER;
constexpr ListVariant kClients = kServer ? ListVariant::FrmLakAdo : ListVariant::FrmLak;
constexpr ListVariant kNames = kServer ? ListVariant::FrmLookForAdo : ListVariant::FrmLookFor;
constexpr int kClientCount = 1500;
// Names of clients of their own, so that the list of all names is several pages long.
constexpr int kExtraNames = 1200;

QStringList Fields(const ChoiceLabels& l) {
    return {l.lakNum, l.lakName, l.lblSug, l.lSugTik, l.lTik, l.lTikNum, l.lTeurSugTik, l.lTeurTik};
}

ChoiceLabels EarlierChoice() {
    return {"5555", "לקוח קודם", "N", "9", "12", "5555-12", "סוג קודם", "תיאור קודם"};
}

QTableView* Grid(ListWindow& w) {
    return w.findChild<QTableView*>(u"TDBGrid1"_s);
}

QString Counter(ListWindow& w) {
    return w.findChild<QLabel*>(kServer ? u"AdoData"_s : u"Data1"_s)->text();
}

void Click(ListWindow& w, const char* button) {
    w.findChild<QPushButton*>(QLatin1String(button))->click();
}

// psql on one of the installation's server databases, stopping at the first error.
QStringList Psql(const QString& database, const QString& sql) {
    return {"-X", "-q",
            "-A", "-t",
            "-v", "ON_ERROR_STOP=1",
            "-h", qEnvironmentVariable("ZV_PG_HOST"),
            "-p", qEnvironmentVariable("ZV_PG_PORT"),
            "-U", qEnvironmentVariable("ZV_PG_USER", u"postgres"_s),
            "-d", database + VolnaGlobNum(),
            "-c", sql};
}

int ColumnOf(ListWindow& w, const QString& field) {
    const auto& columns = w.Model().Columns();
    const auto named = [&](const GridColumn& c) {
        return c.field.compare(field, Qt::CaseInsensitive) == 0;
    };
    return static_cast<int>(std::find_if(columns.begin(), columns.end(), named) - columns.begin());
}

// The titles of the columns the grid shows, blanks trimmed.
QStringList ShownTitles(ListWindow& w) {
    QStringList titles;
    const auto* header = Grid(w)->horizontalHeader();
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i)) {
            titles << w.Model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        }
    }
    return titles;
}

// The choices that open a list window, by name.
const std::pair<const char*, bool (*)(ChoiceLabels&)> kChoices[] = {
    {"client", ChooseClient}, {"client's case", ChooseClientCase}, {"by name", ChooseCaseByName}};

// Makes the first row whose fields hold these "FIELD=value" pairs the current row; -1 when
// none does.
int SelectRow(ListWindow& w, const QStringList& match) {
    const auto rows = AllRows(w);
    for (int i = 0; i < rows.size(); ++i) {
        if (std::all_of(match.begin(), match.end(), [&](const QString& m) {
                return rows[i].value(m.section('=', 0, 0)).toString() == m.section('=', 1);
            })) {
            Grid(w)->setCurrentIndex(w.Model().index(i, 0));
            return i;
        }
    }
    return -1;
}

}  // namespace

class TestSelection : public test::ListTest {
    Q_OBJECT

  private slots:
    void initTestCase() {
        env_ = std::make_unique<test::TestEnv>();
        SampleOptions options = kServer ? TestServerOptions() : SampleOptions{};
        if (kServer) {
            ZV_REQUIRE_TEST_SERVER(options);
        }
        options.clients = kClientCount;
        CreateSampleInstallation(env_->DataDir(), options);
        init();  // the state every test starts from, for the rows added here
        // A client whose number holds an apostrophe, with cases of its own; a backslash as
        // users type it, and the two cases of a Latin name.
        Database::Open(u"OFFICE"_s, kServer)
            ->Execute(
                u"INSERT INTO CLIENT (NUM, F_NAME, L_NAME, TELEFON) VALUES "
                "('77''7', 'אנה', 'טל', '03-7777777'), ('8001', 'אבי', 'כץ\\לוי', '03-8888888'), "
                "('8002', 'SHAUN', 'o''neil', NULL)"_s);
        QStringList names;
        for (const char* row : {"0, 'F', NULL, NULL, NULL", "1, 'N', '1', '77''7-1', NULL",
                                "11, 'T', '2', '77''7-2', '2'", "11, 'T', '3', '77''7-3', '3'",
                                "11, 'T', '4', '77''7-4', NULL"}) {
            names << u"('77''7', %1, 'אנה', 'טל', '03-7777777')"_s.arg(QString::fromUtf8(row));
        }
        for (int i = 0; i < kExtraNames; ++i) {
            names << u"('9%1', 1, 'N', '1', '9%1-1', NULL, 'שורה', 'מספר %1', '08-%1')"_s.arg(i);
        }
        names << u"('8001', 0, 'F', NULL, NULL, NULL, 'אבי', 'כץ\\לוי', '03-8888888')"_s
              << u"('8002', 0, 'F', NULL, NULL, NULL, 'SHAUN', 'o''neil', NULL)"_s;
        Database::Open(u"ZORVA"_s, kServer)
            ->Execute(
                u"INSERT INTO LOOKFOR (LakNum, OptKey, Sug, Tik, Code, TIK_ID, F_NAME, L_NAME, "
                "TELEFON) VALUES "_s +
                names.join(','));
        cleanup();
    }

    void init() {
        // As at start-up: the installation's settings, and on the server its login and flags.
        ResetState();
        Report report;
        SetBasicParam(report);
        GetMSSQLParam(report);
        QVERIFY(report.IsEmpty());
        const QString names =
            u"0 לקוח|1 תיק אזרחי|2 תיק עבודה|3 תיק גירושין|4 תיק הוצל\"פ|"
            "5 תיק ליטיגציה|10 תיק מקרקעין|11 תיק כללי|"
            "17 תיק מיוחד|1002 תיקי צוואות|1026 תיקי ירושה"_s;
        QMap<QString, QString> kinds;
        for (const QString& kind : names.split('|')) {
            kinds.insert(kind.section(' ', 0, 0), kind.section(' ', 1));
        }
        SetOptKeyNames(kinds);
        StartFunction();
        QDir(env_->DataDir() + u"/MGRX"_s).removeRecursively();
        SaveSetting(u"KAVEX32"_s, u"General"_s, u"AddInOnLakTik"_s, {});
    }

    void cleanup() { EndFunction(); }

    void clientList() {
        ListWindow w(kClients);
        w.show();
        // Every client, by number, read as far as the grid shows them.
        // The first rows come first, the count once the event loop is free.
        QCOMPARE(w.Model().rowCount(), PagedRows::kPage);
        QCOMPARE(Counter(w), u"רשומה מס' 1 מתוך  "_s);
        QTRY_COMPARE(Counter(w), u"רשומה מס' 1 מתוך  1,503"_s);
        QCOMPARE(w.RecordCount(), kClientCount + 3);
        QCOMPARE(w.CurrentRecord().value("NUM").toString(), u"10001"_s);
        // Counting leaves the rows that follow the first batch to be read, none lost or repeated.
        const auto all = Column(w, u"NUM"_s);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), kClientCount + 3);
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QVERIFY(w.Model().RowsKept() <= PagedRows::kPage * PagedRows::kPagesKept);
        Grid(w)->setCurrentIndex(w.Model().index(40, 0));
        QCOMPARE(Counter(w), u"רשומה מס' 41 מתוך  1,503"_s);
    }

    // Clients by a name with an apostrophe, by telephone, and with no hits (the search button
    // with an empty box then lists everyone again); names by a last name, which reaches the
    // names of every kind, by a first name, which reaches only those of the list's kinds. A
    // client's own list holds its case kinds only, by kind and within a kind by case number.
    void search_data() {
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("client");    // the names of this client's only
        QTest::addColumn<QString>("text");      // null: no search
        QTest::addColumn<QStringList>("rows");  // clients: NUM; names: LakNum:OptKey
        QTest::newRow("client, name with an apostrophe")
            << false << QString() << u"O'Neil"_s << QStringList{"1004", "8002"};
        QTest::newRow("client, telephone")
            << false << QString() << u"03-502"_s << QStringList{"1002"};
        QTest::newRow("client, no hits") << false << QString() << u"zzz"_s << QStringList{};
        QTest::newRow("last name, every kind")
            << true << QString() << u"רוזן"_s << QStringList{"1005:15"};
        QTest::newRow("first name of another kind")
            << true << QString() << u"יוסי"_s << QStringList{};
        QTest::newRow("name with an apostrophe")
            << true << QString() << u"ג'ב"_s
            << QStringList{"1003:0", "1003:1", "1003:9", "1003:11"};
        QTest::newRow("wildcards") << true << QString() << (kServer ? u"O%Ne_l"_s : u"O*Ne?l"_s)
                                   << QStringList{"1004:0", "8002:0", "1004:2", "1004:3"};
        QTest::newRow("one client's, every kind")
            << true << u"1001"_s << QString()
            << QStringList{"1001:1", "1001:2",  "1001:3",  "1001:4",  "1001:5",
                           "1001:6", "1001:10", "1001:11", "1001:11", "1001:11"};
        QTest::newRow("one client's, general cases")
            << true << u"1002"_s << QString()
            << QStringList{"1002:4", "1002:11", "1002:11", "1002:11"};
        QTest::newRow("one client's, apostrophe in the number")
            << true << u"77'7"_s << QString()
            << QStringList{"77'7:1", "77'7:11", "77'7:11", "77'7:11"};
        QTest::newRow("one client's, searched")
            << true << u"77'7"_s << u"4"_s << QStringList{"77'7:11"};
    }

    void search() {
        QFETCH(bool, names);
        QFETCH(QString, client);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        ListWindow w(names ? kNames : kClients);
        w.SetClientNum(client);
        w.show();
        if (!text.isNull()) {
            Search(w, text);
        }
        QStringList found;
        for (const auto& row : AllRows(w)) {
            found << (names ? row.value("LakNum").toString() + ':' + row.value("OptKey").toString()
                            : row.value("NUM").toString());
        }
        QCOMPARE(found, rows);
        QCOMPARE(Counter(w),
                 u"רשומה מס' %1 מתוך  %2"_s.arg(rows.isEmpty() ? 0 : 1).arg(rows.size()));
        QCOMPARE(w.HasCurrentRow(), !rows.isEmpty());
        for (int row = 0; row < w.Model().rowCount(); ++row) {
            QCOMPARE(w.Model().index(row, ColumnOf(w, {})).data().toInt(), row + 1);
        }
        const auto tiks = Column(w, u"Tik"_s);
        for (int i = 1; !client.isEmpty() && i < tiks.size(); ++i) {
            QVERIFY(rows[i] != rows[i - 1] || tiks[i - 1] <= tiks[i]);
        }
        if (!names) {
            w.findChild<QLineEdit*>(u"txtSearch"_s)->clear();
            Click(w, "cmdSearch");
            QCOMPARE(w.RecordCount(), kClientCount + 3);
        }
    }

    // One handler serves the search box of both kinds of list.
    void searchBoxSwitchesToHebrew() {
        test::ScopedRecordingKeyboard keyboard;
        ListWindow w(kClients);
        w.show();
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(w.findChild<QLineEdit*>(u"txtSearch"_s), &focus);
        QCOMPARE(keyboard.Loaded(), QStringList{"0000040D"});
    }

    void unreachableDatabaseReported() {
        if (kServer) {
            SetDataSource(env_->Root() + u"/no-server,1"_s);
        } else {
            SetMainPath(env_->Root() + u"/no-installation"_s);
        }
        ListWindow w(kNames);
        w.show();
        QCOMPARE(Counter(w), u"רשומה מס' 0 מתוך  0"_s);
        Search(w, u"כהן"_s);
        const auto texts = Ui().Texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].contains(u"--"_s), qPrintable(texts[0]));
        QCOMPARE(texts[1], u"424-DoSearch-Object required"_s);
        Ui().Clear();
    }

    // The kind column names a general case by its kind, on the file; without its kind, as a
    // general case. A kind without a name (the suite names no kind 6) is no bare number.
    void kindColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("match");
        QTest::addColumn<QString>("shown");
        const QString general = kServer ? u"תיק כללי"_s : QString();
        QTest::newRow("kind of its own")
            << u"ישראלי"_s << QStringList{"LakNum=1001", "OptKey=4", "TIK_ID=2"}
            << u"תיק הוצל\"פ"_s;
        QTest::newRow("general case of a named kind")
            << u"ישראלי"_s << QStringList{"LakNum=1001", "OptKey=11", "TIK_ID=26"}
            << (kServer ? general : u"תיקי ירושה"_s);
        QTest::newRow("general case of an unnamed kind")
            << u"טל"_s << QStringList{"LakNum=77'7", "OptKey=11", "TIK_ID=3"}
            << (kServer ? general : u""_s);
        QTest::newRow("general case without a kind")
            << u"טל"_s << QStringList{"LakNum=77'7", "OptKey=11", "TIK_ID="} << u"תיק כללי"_s;
        QTest::newRow("kind without a name")
            << u"ישראלי"_s << QStringList{"LakNum=1001", "OptKey=6"} << u"סוג ללא שם (6)"_s;
    }

    void kindColumn() {
        QFETCH(QString, text);
        QFETCH(QStringList, match);
        QFETCH(QString, shown);
        ListWindow w(kNames);
        w.show();
        Search(w, text);
        const int row = SelectRow(w, match);
        QVERIFY(row >= 0);
        QCOMPARE(w.Model().index(row, ColumnOf(w, u"OptKey"_s)).data().toString(), shown);
    }

    void layoutSaveReopenReset_data() {
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("file");
        QTest::newRow("clients") << false << u"AddInLak.grx"_s;
        QTest::newRow("names") << true << u"AddInLF.grx"_s;
    }

    // A layout saved, opened again and reset; one saved while the row number had no title,
    // its first column moved last, shown with that order and every column titled.
    void layoutSaveReopenReset() {
        QFETCH(bool, names);
        QFETCH(QString, file);
        const ListVariant v = names ? kNames : kClients;
        const QString path = env_->DataDir() + "/MGRX/" + MyUser() + "/" + file;
        const GridColumns builtIn = names ? NamesColumns() : ClientColumns();
        GridColumns saved;
        {
            ListWindow w(v);
            w.show();
            QCOMPARE(w.ShownColumns(), builtIn);
            QCOMPARE(ShownTitles(w).size(), names ? 8 : 5);
            QVERIFY2(!ShownTitles(w).contains(QString()), qPrintable(ShownTitles(w).join('|')));
            auto* header = Grid(w)->horizontalHeader();
            header->moveSection(4, 0);
            header->resizeSection(header->logicalIndex(2), 222);
            Grid(w)->setColumnHidden(header->logicalIndex(1), true);
            saved = w.ShownColumns();
            QVERIFY(saved != builtIn);
            Click(w, "Command1");
            QVERIFY(QFile::exists(path));
        }
        {
            ListWindow again(v);
            again.show();
            QCOMPARE(again.ShownColumns(), saved);
            QCOMPARE(Grid(again)->horizontalHeader()->sectionSize(2), 222);
            QVERIFY(Grid(again)->isColumnHidden(1));
            Click(again, "CmdReset");
            QVERIFY(!QFile::exists(path));
            QCOMPARE(again.ShownColumns(), builtIn);
        }

        GridColumns untitled = builtIn;
        for (auto& column : untitled) {
            if (column.field.isEmpty()) {
                column.caption.clear();
            }
        }
        std::rotate(untitled.begin(), untitled.begin() + 1, untitled.end());
        SaveLayout(path, BasicLayoutName(), untitled);
        ListWindow w(v);
        w.show();
        QCOMPARE(ShownTitles(w).size(), names ? 8 : 5);
        QVERIFY2(!ShownTitles(w).contains(QString()), qPrintable(ShownTitles(w).join('|')));
        QCOMPARE(w.ShownColumns().back().field, builtIn.front().field);
    }

    void brokenLayoutFile() {
        QVERIFY(test::WriteFile(env_->DataDir() + "/MGRX/" + MyUser() + "/AddInLak.grx",
                                "{ not a layout"));
        ListWindow w(kClients);
        w.show();
        QCOMPARE(w.ShownColumns(), ClientColumns());
        QCOMPARE(Ui().Texts().size(), 1);
        QVERIFY(Ui().Texts().first().startsWith(u"5-GetTeurTik-"_s));
        Ui().Clear();
    }

    void check1Persisted() {
        for (const bool tick : {true, false}) {
            {
                ListWindow w(kNames);
                w.show();
                auto* box = w.findChild<QCheckBox*>(u"Check1"_s);
                QCOMPARE(box->isChecked(), !tick);
                box->click();
                QCOMPARE(GetSetting(u"KAVEX32"_s, u"General"_s, u"AddInOnLakTik"_s),
                         tick ? u"1"_s : u"0"_s);
            }
            ListWindow again(kNames);
            again.show();
            QCOMPARE(again.findChild<QCheckBox*>(u"Check1"_s)->isChecked(), tick);
        }
    }

    // Keys as a person presses them, from the window's opening: the row chosen (-1: closed
    // without a choice; -2: still open) and the control that has the focus at the end.
    void keyboard_data() {
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("focus");
        const int enter = Qt::Key_Return;
        const int down = Qt::Key_Down;
        QTest::newRow("Page Down enters the grid on its current row, keypad Enter chooses")
            << false << QString() << QList<int>{Qt::Key_PageDown, Qt::Key_Enter} << 0
            << u"TDBGrid1"_s;
        QTest::newRow("Escape in the search box")
            << false << u"כהן"_s << QList<int>{enter, Qt::Key_Escape} << -1 << u"txtSearch"_s;
        QTest::newRow("Tab leaves the grid for the choose button")
            << true << u"ישראלי"_s << QList<int>{enter, down, down, Qt::Key_Tab} << -2
            << u"CmdOK"_s;
    }

    void keyboard() {
        QFETCH(bool, names);
        QFETCH(QString, text);
        QFETCH(QList<int>, keys);
        QFETCH(int, chosen);
        QFETCH(QString, focus);
        ListWindow w(names ? kNames : kClients);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget()->objectName(), u"txtSearch"_s);
        w.findChild<QLineEdit*>(u"txtSearch"_s)->setText(text);
        QString focused;
        for (const int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
            // A window that closed keeps the focus nowhere: the last control that had it.
            if (const auto* now = QApplication::focusWidget()) {
                focused = now->objectName();
            }
        }
        QCOMPARE(focused, focus);
        QCOMPARE(w.isVisible(), chosen == -2);
        QCOMPARE(w.IsCancel(), chosen == -1);
        if (chosen >= 0) {
            QCOMPARE(w.AbsolutePosition(), chosen);
            QVERIFY(w.HasCurrentRow());
        }
        if (chosen != -1) {
            // The whole current row is marked, and nothing else.
            const auto marked = Grid(w)->selectionModel()->selectedRows();
            QCOMPARE(marked.size(), 1);
            QCOMPARE(marked.first().row(), w.AbsolutePosition());
            QCOMPARE(Grid(w)->selectionModel()->selectedIndexes().size(), w.Model().columnCount());
        }
    }

    // Opened without a client the list is empty; an empty search lists the names of every kind
    // of the list, by kind and client. The whole list is there from the start: its end is one
    // key or one drag away, and only the rows near the view are kept.
    void endOfTheWholeList() {
        ListWindow w(kNames);
        w.resize(800, 400);
        w.show();
        QCOMPARE(Counter(w), u"רשומה מס' 0 מתוך  0"_s);
        Search(w, {});
        QTRY_VERIFY(w.Model().Counted());
        const auto count = static_cast<int>(w.RecordCount());
        QVERIFY(count > 3 * PagedRows::kPage);
        QCOMPARE(w.Model().rowCount(), count);

        // The rows of the list as the database orders them.
        const QStringList ids = Keys(u"ZORVA"_s, NamesSearchQuery(kServer, {}, {}));
        QCOMPARE(ids.size(), count);

        Grid(w)->setFocus();
        QTest::keyClick(Grid(w), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.AbsolutePosition(), count - 1);
        QCOMPARE(w.CurrentRecord().value(u"LookForID"_s).toString(), ids.last());
        QCOMPARE(Counter(w), u"רשומה מס' %1 מתוך  %2"_s.arg(count).arg(
                                 QLocale(QLocale::English).toString(count)));
        QCOMPARE(w.Model().index(count - 1, ColumnOf(w, {})).data().toInt(), count);

        // Dragging the bar to its end shows the last row.
        QTest::keyClick(Grid(w), Qt::Key_Home, Qt::ControlModifier);
        auto* bar = Grid(w)->verticalScrollBar();
        bar->setValue(bar->maximum());
        const auto* viewport = Grid(w)->viewport();
        const int bottom = Grid(w)->rowAt(viewport->height() - 2);
        QCOMPARE(bottom, count - 1);
        QVERIFY(!w.Model().index(bottom, ColumnOf(w, u"LakNum"_s)).data().toString().isEmpty());

        // Every row on the way down, a page at a time, with a bounded memory.
        for (int r = 0; r < count; r += 97) {
            Grid(w)->setCurrentIndex(w.Model().index(r, 1));
            QVERIFY(!w.CurrentRecord().isEmpty());
            QVERIFY(w.Model().RowsKept() <= PagedRows::kPage * PagedRows::kPagesKept);
        }
        QList<QPair<int, QString>> keys;
        QSet<int> kinds;
        for (const auto& record : AllRows(w)) {
            keys << qMakePair(record.value("OptKey").toInt(), record.value("LakNum").toString());
            kinds << keys.last().first;
        }
        QCOMPARE(kinds, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 10, 11}));
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        QCOMPARE(Column(w, u"LookForID"_s), ids);
    }

    // With both windows open beyond their first page, another program changes CLIENT and
    // LOOKFOR at once: the windows hold no lock and (on the server) no transaction.
    void writersNotBlocked() {
        ListWindow clients(kClients);
        clients.show();
        ListWindow names(kNames);
        names.show();
        Search(names, {});
        for (auto* w : {&clients, &names}) {
            QVERIFY(w->RecordCount() > PagedRows::kPage);
            Grid(*w)->setCurrentIndex(w->Model().index(static_cast<int>(w->RecordCount()) - 1, 1));
            Grid(*w)->setCurrentIndex(w->Model().index(PagedRows::kPage + 3, 1));
            QVERIFY(!w->CurrentRecord().isEmpty());
        }
        QApplication::processEvents();

        for (const auto& [database, table, key] :
             {std::tuple{u"OFFICE"_s, u"CLIENT"_s, u"NUM = '1001'"_s},
              {u"ZORVA"_s, u"LOOKFOR"_s, u"LakNum = '1001'"_s}}) {
            const QString update = u"UPDATE %1 SET TELEFON = TELEFON WHERE %2"_s.arg(table, key);
            // The shell waits for no lock (sqlite3 has no busy timeout, psql a lock timeout of
            // 1 s): a lock held by a window fails it.
            const test::Ran r =
                kServer ? test::Run(u"psql"_s, Psql(database,
                                                    u"BEGIN; SET LOCAL lock_timeout = 1000; LOCK "
                                                    "TABLE %1 IN ACCESS EXCLUSIVE MODE; %2; "
                                                    "COMMIT"_s.arg(table, update)))
                        : test::Run(u"sqlite3"_s,
                                    {env_->DataDir() + '/' + database + u".MDB"_s, update});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        if (kServer) {
            for (const QString& database : {u"OFFICE"_s, u"ZORVA"_s}) {
                const test::Ran r = test::Run(
                    u"psql"_s, Psql(database,
                                    u"SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                    "current_database() AND pid <> pg_backend_pid() AND "
                                    "(xact_start IS NOT NULL OR state <> 'idle')"_s));
                QCOMPARE(r.code, 0);
                QCOMPARE(r.out, u"0"_s);
            }
        }
        // The windows read on after the change.
        Search(names, u"ישראלי"_s);
        QVERIFY(names.RecordCount() > 0);
    }

    // Rows found through the search indexes (the file's trigram table, the server's trigram
    // indexes) are exactly the rows of the plain query, for every kind of text. hits: the
    // text finds something; indexed: the file database looks it up in its index.
    void indexAgreesWithScan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hits");
        QTest::addColumn<bool>("indexed");
        const auto row = [](const char* name, const QString& text, bool hits, bool indexed) {
            QTest::newRow(name) << text << hits << indexed;
        };
        const QString any = kServer ? u"%"_s : u"*"_s;
        const QString one = kServer ? u"_"_s : u"?"_s;
        row("Hebrew, final letter", u"כהן"_s, true, true);
        row("final letter inside a name", u"ן שמ"_s, false, true);
        row("apostrophe", u"ג'ב"_s, true, true);
        row("apostrophe, other case", u"o'NEIL"_s, true, true);
        row("double quote", u"בע\"מ"_s, true, true);
        row("backslash", u"ץ\\ל"_s, true, true);
        row("backslash alone", u"\\"_s, true, false);
        row("any run first", any + u"הן"_s, true, false);
        row("any run inside", u"ישר"_s + any + u"לי"_s, true, true);
        row("any run last", u"שטר"_s + any, true, true);
        row("one character first", one + u"וזן"_s, true, true);
        row("one character inside", u"כ"_s + one + u"ן"_s, true, false);
        row("one character last", u"גבאי"_s + one, true, true);
        row("telephone", u"03-555"_s, true, true);
        row("one character", u"ן"_s, true, false);
        row("two characters", u"לו"_s, true, false);
        row("no hits", u"קקקק"_s, false, true);
        row("Latin, no hits", u"zzzz"_s, false, true);
        if (!kServer) {
            row("digit", u"03-5#"_s, true, true);
            row("class", u"[כל]הן"_s, true, false);
            row("negated class", u"O'N[!x]il"_s, true, true);
        }
    }

    void indexAgreesWithScan() {
        QFETCH(QString, text);
        QFETCH(bool, hits);
        QFETCH(bool, indexed);
        // The server is made to use its indexes, then to read the table row by row.
        const QStringList viaIndex =
            kServer ? QStringList{u"SET enable_seqscan = off"_s} : QStringList{};
        const QStringList plain =
            kServer ? QStringList{u"SET enable_indexscan = off"_s, u"SET enable_bitmapscan = off"_s}
                    : QStringList{};
        if (!kServer) {
            auto zorva = Database::Open(u"ZORVA"_s, false);
            QCOMPARE(CheckSearchIndex(zorva->Handle(), u"LOOKFOR"_s).state, IndexState::Whole);
            QCOMPARE(!SearchIndexPhrase(text).isEmpty(), indexed);
        }
        const QStringList names =
            Keys(u"ZORVA"_s, NamesSearchQuery(kServer, {}, text, true), viaIndex);
        QCOMPARE(names, Keys(u"ZORVA"_s, NamesSearchQuery(kServer, {}, text), plain));
        const QStringList clients =
            Keys(u"OFFICE"_s, ClientListQuery(kServer, text, true), viaIndex);
        QCOMPARE(clients, Keys(u"OFFICE"_s, ClientListQuery(kServer, text), plain));
        QCOMPARE(!names.isEmpty() || !clients.isEmpty(), hits);
    }

    // Texts that would end, widen or break a statement pasted together from them, on every
    // path that takes a typed text or a number read back: a client and a case holding the text
    // are found, nothing else is, and the tables keep their other rows.
    void hostileValues_data() { test::AddHostileTexts(); }

    void hostileValues() {
        QFETCH(QString, value);
        // A mark of its own around the text, so that a wildcard in it finds this row alone.
        const QString name = u"זקזק"_s + value + u"זקזק"_s;
        const QString num = u"ע"_s + value;
        const auto countsNow = [] {
            return FirstValues(u"OFFICE"_s, kServer, u"SELECT count(*) FROM CLIENT"_s) +
                   FirstValues(u"ZORVA"_s, kServer, u"SELECT count(*) FROM LOOKFOR"_s);
        };
        const QStringList before = countsNow();
        Database::Open(u"OFFICE"_s, kServer)
            ->Execute(u"INSERT INTO CLIENT (NUM, F_NAME, L_NAME) VALUES (?, 'אבי', ?)"_s,
                      {num, name});
        Database::Open(u"ZORVA"_s, kServer)
            ->Execute(
                u"INSERT INTO LOOKFOR (LakNum, OptKey, Sug, Tik, F_NAME, L_NAME) "
                "VALUES (?, 1, 'N', '1', 'אבי', ?)"_s,
                {num, name});
        const QStringList id = FirstValues(
            u"ZORVA"_s, kServer, u"SELECT LookForID FROM LOOKFOR WHERE LakNum=?"_s, {num});
        QCOMPARE(id.size(), 1);
        QCOMPARE(
            FirstValues(u"OFFICE"_s, kServer, u"SELECT L_NAME FROM CLIENT WHERE NUM=?"_s, {num}),
            QStringList{name});

        QCOMPARE(GetClientTeur(num, test::Told()), u"אבי "_s + name.trimmed());
        for (const bool indexed : {false, true}) {
            QCOMPARE(Keys(u"OFFICE"_s, ClientListQuery(kServer, name, indexed)), QStringList{num});
            QCOMPARE(Keys(u"ZORVA"_s, NamesSearchQuery(kServer, {}, name, indexed)), id);
        }
        QCOMPARE(Keys(u"ZORVA"_s, NamesOpenQuery(kServer, num)), id);
        QCOMPARE(Keys(u"ZORVA"_s, NamesSearchQuery(kServer, num, name)), id);
        // A page of rows by their keys, the text among them.
        const QStringList page = FirstValues(
            u"OFFICE"_s, kServer, ClientListQuery(kServer, {}).RowsText(2), {num, u"1004"_s});
        QVERIFY2(page == QStringList({u"1004"_s, num}) || page == QStringList({num, u"1004"_s}),
                 qPrintable(page.join('|')));
        {
            ListWindow w(kClients);
            w.show();
            Search(w, name);
            QCOMPARE(Column(w, u"NUM"_s), QStringList{num});
        }

        Database::Open(u"OFFICE"_s, kServer)->Execute(u"DELETE FROM CLIENT WHERE NUM=?"_s, {num});
        Database::Open(u"ZORVA"_s, kServer)
            ->Execute(u"DELETE FROM LOOKFOR WHERE LakNum=?"_s, {num});
        QCOMPARE(countsNow(), before);
    }

    // Wide enough for every column of the built-in layout, without a horizontal bar.
    void namesWindowFitsItsColumns() {
        ListWindow w(kNames);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = Grid(w);
        int columns = 0;
        for (int i = 0; i < w.Model().columnCount(); ++i) {
            columns += grid->isColumnHidden(i) ? 0 : grid->columnWidth(i);
        }
        QVERIFY2(grid->viewport()->width() >= columns,
                 qPrintable(u"%1 < %2"_s.arg(grid->viewport()->width()).arg(columns)));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(w.frameGeometry().width() <= w.screen()->availableGeometry().width());
    }

    // A client chosen by the choose button or a double-click gives its number and name and
    // clears the case labels; a case, from the list of the chosen client's cases (the client's
    // name stays) or from the names of every client, searched, gives the labels after the
    // choice, or leaves the earlier ones when the row cannot be taken.
    void choose_data() {
        QTest::addColumn<int>("list");  // in kChoices
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("doubleClick");
        const auto row = [](const char* name, int list, const QString& text,
                            const QStringList& match, const QStringList& labels,
                            bool doubleClick = false) {
            QTest::newRow(name) << list << text << match << labels << doubleClick;
        };
        const QStringList earlier = Fields(EarlierChoice());
        row("client: Latin name", 0, u"1004"_s, {"NUM=1004"},
            {"1004", "Shaun O'Neil", "F", "", "", "", "", ""});
        row("client: double-click", 0, u"1002"_s, {"NUM=1002"},
            {"1002", "עיריית חולון", "F", "", "", "", "", ""}, true);
        row("client: apostrophe in the number", 0, u"77'7"_s, {"NUM=77'7"},
            {"77'7", "אנה טל", "F", "", "", "", "", ""});
        row("from the client's cases", 1, {}, {"LakNum=1001", "OptKey=11", "TIK_ID=26"},
            {"1001", "לקוח קודם", "T", "26", "8", "1001-8", "תיקי ירושה", "ישראל ישראלי"});
        row("from the client's cases: kind without a name", 1, {}, {"LakNum=1001", "OptKey=6"},
            {"1001", "לקוח קודם", "H", "1", "6", "1001-6", "סוג ללא שם (6)", "ישראל ישראלי"});
        row("by name: client", 2, u"O'Neil"_s, {"LakNum=1004", "OptKey=0"},
            {"1004", "Shaun O'Neil", "F", "", "", "1004", "לקוח", "Shaun O'Neil"});
        row("by name: blank sub-kind", 2, u"עיריית"_s, {"LakNum=1002", "OptKey=4"},
            {"1002", "עיריית חולון", "H", "0", "1", "1002-1", "תיק הוצל\"פ", "עיריית חולון"});
        row("by name: general case", 2, u"ישראלי"_s, {"LakNum=1001", "OptKey=11", "TIK_ID=26"},
            {"1001", "ישראל ישראלי", "T", "26", "8", "8", "תיקי ירושה", "ישראל ישראלי"});
        row("by name: kind 17, known letter", 2, u"שטרן"_s, {"LakNum=1005", "OptKey=17", "Sug=W"},
            {"1005", "שרה לוי", "W", "0", "3", "1005-3", "תיק מיוחד", "אורי שטרן"});
        row("by name: kind 17, unknown letter", 2, u"גולן"_s, {"LakNum=1005", "OptKey=17", "Sug=X"},
            earlier);
        row("by name: kind without a rule", 2, u"רוזן"_s, {"LakNum=1005", "OptKey=15"}, earlier);
    }

    void choose() {
        QFETCH(int, list);
        QFETCH(QString, text);
        QFETCH(QStringList, row);
        QFETCH(QStringList, labels);
        QFETCH(bool, doubleClick);
        auto chosen = EarlierChoice();
        if (list == 1) {
            chosen.lakNum = row[0].section('=', 1);
        }
        Ui().QueueModal([&](QWidget& window) {
            auto& w = dynamic_cast<ListWindow&>(window);
            QCOMPARE(w.objectName(),
                     (list == 0 ? u"FrmLak"_s : u"FrmLookFor"_s) + (kServer ? u"Ado"_s : u""_s));
            QCOMPARE(w.ClientNum(), list == 1 ? chosen.lakNum : QString());
            if (!text.isEmpty()) {
                Search(w, text);
            }
            const int found = SelectRow(w, row);
            QVERIFY(found >= 0);
            if (doubleClick) {
                const auto rect = Grid(w)->visualRect(w.Model().index(found, 1));
                // A double-click follows the press of its first click, as from a real mouse.
                QTest::mouseClick(Grid(w)->viewport(), Qt::LeftButton, {}, rect.center());
                QTest::mouseDClick(Grid(w)->viewport(), Qt::LeftButton, {}, rect.center());
            } else {
                Click(w, list == 1 ? "CmdAct" : "CmdOK");
            }
            QVERIFY(!w.isVisible());
        });
        const QStringList before = Fields(chosen);
        // The client's case list always answers yes; the others when they take the row.
        QCOMPARE(kChoices[list].second(chosen), list == 1 || labels != before);
        QCOMPARE(Fields(chosen), labels);
        QCOMPARE(Ui().ModalCount(), 1);
    }

    // An unknown number stands for itself; a Null one for nothing.
    void clientTeur() {
        QCOMPARE(GetClientTeur(u"1004"_s, test::Told()), u"Shaun O'Neil"_s);
        QCOMPARE(GetClientTeur(u"99'99"_s, test::Told()), u"99'99"_s);
        QCOMPARE(GetClientTeur(QVariant(QMetaType(QMetaType::QString)), test::Told()), QString());
    }

    void clientCaseNeedsClient() {
        ChoiceLabels labels;
        QVERIFY(!ChooseClientCase(labels));
        QCOMPARE(Ui().ModalCount(), 0);
        QCOMPARE(Ui().Texts(), QStringList{u"יש להגדיר תחילה לקוח, לפני פתיחת רשימת תיקי לקוח"_s});
        QCOMPARE(Ui().Messages()[0].style, int{vbExclamation});
        Ui().Clear();
    }

    // A general case whose own kind cannot be read: the failure is told, the rest of the row is
    // taken, and the kind name is left empty rather than the one of the case chosen before.
    void unreadableKindName_data() {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QString>("message");
        QTest::newRow("from the client's cases") << false << u"0-94 - Invalid use of Null"_s;
        QTest::newRow("by name") << true << u"0-94--Invalid use of Null"_s;
    }

    void unreadableKindName() {
        QFETCH(bool, byName);
        QFETCH(QString, message);
        auto zorva = Database::Open(u"ZORVA"_s, kServer);
        QSqlQuery row =
            zorva->Query(u"SELECT * FROM LOOKFOR WHERE LakNum=? AND Tik='4'"_s, {u"77'7"_s});
        QVERIFY(row.next());
        auto labels = EarlierChoice();
        labels.lakNum = u"77'7"_s;
        if (byName) {
            QVERIFY(TakeNameRow(row.record(), labels, test::Told()));
        } else {
            TakeCaseRow(row.record(), labels, test::Told());
        }
        QCOMPARE(labels.lTik, u"4"_s);
        QCOMPARE(labels.lTeurTik, u"אנה טל"_s);
        QCOMPARE(labels.lTeurSugTik, QString());
        QCOMPARE(Ui().Texts(), QStringList{message});
        Ui().Clear();
    }

    // Closing a list window, or choosing from an empty list, keeps the earlier choice; only the
    // client's case list answers yes to a choice from its empty list.
    void closingKeepsTheChoice_data() {
        QTest::addColumn<int>("list");  // in kChoices
        QTest::addColumn<bool>("close");
        for (int i = 0; i < int(std::size(kChoices)); ++i) {
            QTest::addRow("%s, closed", kChoices[i].first) << i << true;
            QTest::addRow("%s, empty list", kChoices[i].first) << i << false;
        }
    }

    void closingKeepsTheChoice() {
        QFETCH(int, list);
        QFETCH(bool, close);
        const auto choose = kChoices[list].second;
        Ui().QueueModal([&](QWidget& window) {
            auto& w = dynamic_cast<ListWindow&>(window);
            Search(w, close ? QString() : u"zzz"_s);
            if (close) {
                Grid(w)->setCurrentIndex(w.Model().index(2, 0));
                w.close();
            } else {
                Click(w, "CmdOK");
            }
        });
        auto labels = EarlierChoice();
        labels.lakNum = u"1001"_s;
        const auto before = Fields(labels);
        QCOMPARE(choose(labels), !close && choose == &ChooseClientCase);
        QCOMPARE(Fields(labels), before);
    }
};

}  // namespace zv

QTEST_MAIN(zv::TestSelection)
#include "test_selection.moc"
