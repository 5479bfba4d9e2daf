// Times the client and name list windows on a large installation, each next to the bare
// engine (the sqlite3 shell, psql) running the window's own statements in the same run,
// interleaved: the first rows against the statement of the first page with its LIMIT, the
// count against the statement of the keys.
//
//   bench_selection DIR [--server SOCKETDIR,PORT] [--client-number N] [--runs N]
//
// DIR is an installation made by zorvane-sample-install --large (with --server for the
// PostgreSQL figures). Prints a Markdown table of times in milliseconds: the median and, in
// brackets, the lowest and highest run.

#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "console_ui/console_ui.h"
#include "data/connection_string.h"
#include "data/database.h"
#include "lists/list_query.h"
#include "lists/paged_rows.h"
#include "lists/search_index.h"
#include "selection/list_model.h"
#include "selection/list_window.h"
#include "util/state.h"

namespace zv {
namespace {

struct Case {
    enum Kind { Open, Search, End };
    const char* what;
    bool names;
    QString clientNum;  // names window opened for this client
    Kind kind;
    QString text;
};

struct Target {
    bool server;
    QString mainPath;
    QString socketDir;
    QString port;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "12.3 (11.0-14.2)": the median, the lowest and the highest run.
QString Spread(const std::vector<double>& v) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1 (%2-%3)")
        .arg(Median(v), 0, 'f', 1)
        .arg(*low, 0, 'f', 1)
        .arg(*high, 0, 'f', 1);
}

double TimeMs(const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

ListVariant VariantOf(const Case& c, bool server) {
    if (c.names) {
        return server ? ListVariant::FrmLookForAdo : ListVariant::FrmLookFor;
    }
    return server ? ListVariant::FrmLakAdo : ListVariant::FrmLak;
}

// The window's query. On the file database a search of all rows goes through the search index,
// as in a window that found the index whole.
ListQuery QueryOf(const Case& c, bool server) {
    if (!c.names) {
        return ClientListQuery(server, c.text, !server);
    }
    return c.kind == Case::Open ? NamesOpenQuery(server, c.clientNum)
                                : NamesSearchQuery(server, c.clientNum, c.text, !server);
}

std::unique_ptr<Database> OpenList(const Target& target, const Case& c) {
    return target.server
               ? Database::OpenConnectionString(GetConnectionByDbName(c.names ? "ZORVA" : "OFFICE"))
               : Database::OpenFile(c.names ? "\\ZORVA.MDB" : "\\OFFICE.MDB");
}

// The shell takes the bound values as literals. Its LIKE on the file database is SQLite's own,
// whose wildcards are "%" and "_" where the program's Jet LIKE has "*" and "?".
QString WithLiterals(const QString& sql, const QVariantList& values, bool server) {
    QString out;
    qsizetype value = 0;
    for (const QChar ch : sql) {
        if (ch != QLatin1Char('?') || value >= values.size()) {
            out += ch;
            continue;
        }
        const QVariant v = values.at(value++);
        if (v.typeId() != QMetaType::QString) {
            out += v.toString();
            continue;
        }
        QString text = v.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (!server && !text.startsWith(QLatin1Char('"'))) {
            text.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), '_');
        }
        out += QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    return out;
}

// The statements the window runs: its first page, as PagedRows reads it (a text that many
// rows hold walks the list's order instead of the index), and the keys of every row.
struct ShellStatements {
    QString firstRows;
    QString keys;
};

ShellStatements ShellSql(const Target& target, const Case& c) {
    ListQuery q = QueryOf(c, target.server);
    auto db = OpenList(target, c);
    const auto engine = [&](const ListQuery& query, const QString& text) {
        return WithLiterals(db->EngineSql(text), query.Values(), target.server);
    };
    ShellStatements s;
    s.keys = engine(q, q.KeysText());
    if (!q.narrowing.isEmpty() &&
        CommonInSearchIndex(*db, q.table, q.narrowingValues.first(), PagedRows::kPage)) {
        q.ClearNarrowing();
    }
    s.firstRows = engine(q, q.FirstRowsText(PagedRows::kPage));
    return s;
}

// The shell's own timer of one statement: running it and printing its rows, without starting
// the shell or connecting.
double ShellMs(const Target& target, const Case& c, const QString& sql) {
    QTemporaryFile out;
    out.open();
    QProcess p;
    p.setStandardOutputFile(out.fileName());
    QString program;
    QStringList args;
    QByteArray input;
    if (target.server) {
        program = QStringLiteral("psql");
        args = {"-X", "-q",
                "-h", target.socketDir,
                "-p", target.port,
                "-U", "postgres",
                "-d", (c.names ? "ZORVA" : "OFFICE") + VolnaGlobNum(),
                "-c", "\\timing on",
                "-c", sql};
    } else {
        program = QStringLiteral("sqlite3");
        args = {target.mainPath + (c.names ? "/ZORVA.MDB" : "/OFFICE.MDB")};
        input = ".timer on\n" + sql.toUtf8() + ";\n";
    }
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().constData());
    }
    // "Time: 12.345 ms" (psql) or "Run Time: real 0.012 ..." (sqlite3, seconds) at the end.
    out.seek(std::max<qint64>(0, out.size() - 200));
    const QString tail = QString::fromUtf8(out.readAll());
    static const QRegularExpression psqlTime(QStringLiteral("Time: ([0-9.]+) ms"));
    static const QRegularExpression sqliteTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    const auto m = (target.server ? psqlTime : sqliteTime).match(tail);
    return m.captured(1).toDouble() * (target.server ? 1.0 : 1000.0);
}

struct WindowTime {
    double ms;         // opening; a search: to its first rows painted; the end: Ctrl+End painted
    double countedMs;  // a search: to the count known and the grid spanning the whole list
    long long rows;
};

void Paint(ListWindow& w) {
    w.findChild<QTableView*>(QStringLiteral("TDBGrid1"))->viewport()->repaint();
}

// Opening: a fresh window shown and painted. Searching: a search of an open window (after
// the same search once, which warms the caches), to its first rows painted and then to its
// count. The end: Ctrl+End in the grid of the counted list, painted.
WindowTime WindowMs(const Target& target, const Case& c) {
    ListWindow w(VariantOf(c, target.server));
    w.SetClientNum(c.clientNum);
    WindowTime t{};
    auto show = [&] {
        w.show();
        QApplication::processEvents();
    };
    if (c.kind == Case::Open) {
        t.ms = TimeMs(show);
    } else {
        show();
        w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(c.text);
        w.DoSearch();
        w.RecordCount();
        QElapsedTimer timer;
        timer.start();
        w.DoSearch();
        Paint(w);
        const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        w.RecordCount();
        QApplication::processEvents();
        t.countedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        t.ms = first;
        if (c.kind == Case::End) {
            auto* grid = w.findChild<QTableView*>(QStringLiteral("TDBGrid1"));
            grid->setFocus();
            t.ms = TimeMs([&] {
                QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
                Paint(w);
            });
            t.countedMs = 0;
        }
    }
    t.rows = w.RecordCount();
    w.close();
    return t;
}

// The peak resident memory of this process so far, in MB.
double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Run(const Target& target, const std::vector<Case>& cases, int runs) {
    SetMainPath(target.mainPath);
    SetIsOffice(target.server);
    SetIsZorva(target.server);
    std::printf("\n%s\n\n", target.server ? "PostgreSQL" : "File database (SQLite)");
    std::printf(
        "| window | operation | rows | first rows ms | engine, first page ms | ratio | "
        "counted ms | engine, first page + keys ms | ratio |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& c : cases) {
        std::vector<double> window;
        std::vector<double> counted;
        std::vector<double> first;
        std::vector<double> all;
        const ShellStatements sql = ShellSql(target, c);
        // The window reads the keys only when its first page is full.
        const long long rows = WindowMs(target, c).rows;  // warms the caches for both
        const bool keys = rows >= PagedRows::kPage;
        ShellMs(target, c, sql.firstRows);
        for (int i = 0; i < runs; ++i) {
            const auto timed = WindowMs(target, c);
            // An opening is timed to the window shown, painted and counted.
            (c.kind == Case::Open ? counted : window).push_back(timed.ms);
            if (c.kind == Case::Search) {
                counted.push_back(timed.countedMs);
            }
            if (c.kind != Case::End) {
                first.push_back(ShellMs(target, c, sql.firstRows));
                all.push_back(first.back() + (keys ? ShellMs(target, c, sql.keys) : 0.0));
            }
        }
        // The shell's timer counts whole milliseconds on the file database.
        const auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
            return QString::number(Median(a) / std::max(Median(b), 1.0), 'f', 2);
        };
        const bool firstRows = c.kind != Case::Open;
        const bool whole = c.kind != Case::End;
        std::printf("| %s | %s | %lld | %s | %s | %s | %s | %s | %s |\n",
                    qPrintable(ListWindow::FormName(VariantOf(c, target.server))), c.what, rows,
                    firstRows ? qPrintable(Spread(window)) : "",
                    firstRows && whole ? qPrintable(Spread(first)) : "",
                    firstRows && whole ? qPrintable(ratio(window, first)) : "",
                    whole ? qPrintable(Spread(counted)) : "", whole ? qPrintable(Spread(all)) : "",
                    whole ? qPrintable(ratio(counted, all)) : "");
        std::fflush(stdout);
    }
    std::printf("\nPeak resident memory of the benchmark process so far: %.0f MB\n", PeakMb());
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("large installation"));
    parser.addOptions({
        {QStringLiteral("server"), QStringLiteral("PostgreSQL socket folder and port"),
         QStringLiteral("SOCKETDIR,PORT")},
        {QStringLiteral("client-number"), QStringLiteral("installation's client number"),
         QStringLiteral("N"), QStringLiteral("23")},
        {QStringLiteral("server-only"), QStringLiteral("skip the file database")},
        {QStringLiteral("runs"), QStringLiteral("timed runs per figure"), QStringLiteral("N"),
         QStringLiteral("5")},
    });
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    zv::SetUi(std::make_unique<zv::ConsoleUi>());
    zv::SetMyUser(QStringLiteral("1"));
    zv::SetVolnaGlobNum(parser.value(QStringLiteral("client-number")));
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

    using K = zv::Case;
    const QString wild = QStringLiteral("\u0001");  // the back-end's "any run", set below
    std::vector<zv::Case> cases{
        {"open", false, {}, K::Open, {}},
        {"search, few rows (\"O'Neil\")", false, {}, K::Search, QStringLiteral("O'Neil")},
        {"search, many rows (\"כהן\")", false, {}, K::Search, QStringLiteral("כהן")},
        {"search, two letters (\"לו\")", false, {}, K::Search, QStringLiteral("לו")},
        {"open (empty until a search)", true, {}, K::Open, {}},
        {"open, one client's cases", true, QStringLiteral("1001"), K::Open, {}},
        {"search, few rows (\"O'Neil\")", true, {}, K::Search, QStringLiteral("O'Neil")},
        {"search, many rows (\"כהן\")", true, {}, K::Search, QStringLiteral("כהן")},
        {"search, wildcard (\"כ*ן\")", true, {}, K::Search, QStringLiteral("כ\u0001ן")},
        {"search, two letters (\"לו\")", true, {}, K::Search, QStringLiteral("לו")},
        {"search, two letters (\"רב\")", true, {}, K::Search, QStringLiteral("רב")},
        {"search, every name (empty text)", true, {}, K::Search, {}},
        {"Ctrl+End in every name", true, {}, K::End, {}},
    };
    const auto withWildcard = [&](const QString& any) {
        auto adapted = cases;
        for (auto& c : adapted) {
            c.text.replace(wild, any);
        }
        return adapted;
    };
    const QString dir = parser.positionalArguments().first();
    if (!parser.isSet(QStringLiteral("server-only"))) {
        zv::Run({false, dir, {}, {}}, withWildcard(QStringLiteral("*")), runs);
    }
    const QString server = parser.value(QStringLiteral("server"));
    if (!server.isEmpty()) {
        zv::SetProvider(QStringLiteral("PostgreSQL"));
        zv::SetDataSource(server);
        zv::SetUserID(QStringLiteral("postgres"));
        zv::Run({true, dir, server.section(',', 0, 0), server.section(',', 1)},
                withWildcard(QStringLiteral("%")), runs);
    }
    return 0;
}
