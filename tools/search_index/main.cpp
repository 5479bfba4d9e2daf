// zorvane-search-index [--check | --rebuild] DIR
//
// The list windows' search index in the file databases of an installation in DIR (CLIENT of
// OFFICE.MDB, LOOKFOR of ZORVA.MDB), made by the statements of schema/sqlite.sql that create,
// fill and keep it.
//   (no option)  adds the index where it is missing; one that is there is checked as with
//                --check and left as it is.
//   --check      reports each index as whole, missing, out of date or damaged, and why, after
//                reading all of it against its table.
//   --rebuild    drops each index with its triggers, damaged or not, and makes it anew.
// Exit status 1 when an index is left not whole or a database cannot be worked on. Other
// programs may go on reading; writers wait while an index is checked or built.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "lists/search_index.h"
#include "sample_install/schema_script.h"

namespace {

enum class Mode { Add, Check, Rebuild };

struct Target {
    const char* database;
    const char* table;
};
constexpr Target kTargets[] = {{"OFFICE", "CLIENT"}, {"ZORVA", "LOOKFOR"}};

const char* StateName(zv::IndexState state) {
    switch (state) {
        case zv::IndexState::Missing:
            return "missing";
        case zv::IndexState::Whole:
            return "whole";
        case zv::IndexState::OutOfDate:
            return "out of date";
        case zv::IndexState::Damaged:
            return "damaged";
    }
    return "";
}

// The engine's message of a failed statement, else Qt's.
QString ErrorText(const QSqlQuery& q) {
    const QSqlError error = q.lastError();
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// The message when the statement fails; empty when it succeeds.
QString Failure(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : ErrorText(q);
}

bool Exec(QSqlDatabase& db, const QString& sql) {
    const QString failure = Failure(db, sql);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(failure));
    }
    return failure.isEmpty();
}

// The window's checks, then FTS5's own: the index's structure, and (rank 1) each of its
// entries against the table's rows.
zv::IndexCheck FullCheck(QSqlDatabase& db, const QString& table) {
    const zv::IndexCheck check = zv::CheckSearchIndex(db, table);
    if (check.state != zv::IndexState::Whole) {
        return check;
    }
    const QString integrity =
        QStringLiteral("INSERT INTO %1_FTS (%1_FTS, rank) VALUES ('integrity-check', %2)");
    if (const QString failure = Failure(db, integrity.arg(table).arg(0)); !failure.isEmpty()) {
        return {zv::IndexState::Damaged, failure};
    }
    if (const QString failure = Failure(db, integrity.arg(table).arg(1)); !failure.isEmpty()) {
        return {zv::IndexState::OutOfDate,
                QStringLiteral("its entries differ from the table's rows: ") + failure};
    }
    return check;
}

// Takes a table out of the schema, for one that SQLite cannot open to drop it.
bool RemoveFromSchema(QSqlDatabase& db, const QString& table) {
    bool ok = Exec(db, QStringLiteral("PRAGMA writable_schema = ON"));
    if (ok) {
        // Prepared only now: SQLite refuses the statement while the schema is not writable.
        QSqlQuery remove(db);
        ok = remove.prepare(QStringLiteral(
            "DELETE FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?)"));
        remove.addBindValue(table);
        ok = ok && remove.exec();
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(ErrorText(remove)));
        }
    }
    // RESET also ends the writable schema and has the connection read the schema anew.
    return Exec(db, QStringLiteral("PRAGMA writable_schema = RESET")) && ok;
}

// Drops every object of the kind ("table", "trigger") whose name begins with the prefix.
bool DropAll(QSqlDatabase& db, const QString& type, const QString& prefix) {
    QSqlQuery named(db);
    named.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND "
                       "upper(substr(name, 1, ?)) = upper(?)"));
    named.addBindValue(type);
    named.addBindValue(prefix.size());
    named.addBindValue(prefix);
    if (!named.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorText(named)));
        return false;
    }
    QStringList names;
    while (named.next()) {
        names << named.value(0).toString();
    }
    for (QString name : names) {
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!Exec(db, QStringLiteral("DROP %1 \"%2\"").arg(type.toUpper(), name))) {
            return false;
        }
    }
    return true;
}

// Drops the index, its triggers and whatever is left of its tables, also of an index too
// damaged for SQLite to open.
bool DropIndex(QSqlDatabase& db, const QString& table) {
    const QString index = table + QStringLiteral("_FTS");
    const QString parts = index + QLatin1Char('_');
    if (!DropAll(db, QStringLiteral("trigger"), parts)) {
        return false;
    }
    if (!Failure(db, QStringLiteral("DROP TABLE IF EXISTS ") + index).isEmpty() &&
        !RemoveFromSchema(db, index)) {
        return false;
    }
    return DropAll(db, QStringLiteral("table"), parts);
}

// One transaction: the index is there whole, with its triggers, or as it was before.
bool MakeIndex(QSqlDatabase& db, const QString& database, const QString& table, bool anew) {
    bool ok = Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    ok = ok && (!anew || DropIndex(db, table));
    const auto schema = zv::LoadSchema(QStringLiteral("sqlite"));
    for (const QString& statement : zv::SchemaStatements(schema, database)) {
        if (ok && zv::IsSearchIndexStatement(statement)) {
            ok = Exec(db, statement);
        }
    }
    ok = ok && Exec(db, QStringLiteral("COMMIT"));
    if (!ok) {
        Exec(db, QStringLiteral("ROLLBACK"));
    }
    return ok;
}

bool Work(Mode mode, const QString& dir, const QString& path, QSqlDatabase& db,
          const QString& database, const QString& table) {
    const QString where = path + QStringLiteral(": ") + table;
    if (mode == Mode::Check) {
        const zv::IndexCheck check = FullCheck(db, table);
        std::printf("%s: %s%s\n", qPrintable(where), StateName(check.state),
                    check.why.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + check.why));
        return check.state == zv::IndexState::Whole;
    }
    if (mode == Mode::Add) {
        const zv::IndexCheck check = FullCheck(db, table);
        if (check.state == zv::IndexState::Whole) {
            std::printf("%s has its search index already\n", qPrintable(where));
            return true;
        }
        if (check.state != zv::IndexState::Missing) {
            std::fprintf(stderr, "%s: search index %s: %s; zorvane-search-index --rebuild %s\n",
                         qPrintable(where), StateName(check.state), qPrintable(check.why),
                         qPrintable(dir));
            return false;
        }
    }
    const qint64 before = QFileInfo(path).size();
    QElapsedTimer timer;
    timer.start();
    if (!MakeIndex(db, database, table, mode == Mode::Rebuild)) {
        return false;
    }
    const double seconds = timer.elapsed() / 1000.0;
    if (mode == Mode::Rebuild) {
        std::printf("%s: search index of %s made anew in %.1f s\n", qPrintable(path),
                    qPrintable(table), seconds);
    } else {
        std::printf("%s: search index of %s made in %.1f s, file %.1f MB larger\n",
                    qPrintable(path), qPrintable(table), seconds,
                    (QFileInfo(path).size() - before) / 1e6);
    }
    return true;
}

bool Run(Mode mode, const QString& dir, const QString& database, const QString& table) {
    const QString path = QDir(dir).filePath(database + QStringLiteral(".MDB"));
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "%s: no such file\n", qPrintable(path));
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
        if (db.open()) {
            ok = Work(mode, dir, path, db, database, table);
        } else {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(db.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(database);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Mode mode = Mode::Add;
    if (args.size() == 2 && args[0] == QLatin1String("--check")) {
        mode = Mode::Check;
    } else if (args.size() == 2 && args[0] == QLatin1String("--rebuild")) {
        mode = Mode::Rebuild;
    }
    // An option in the place of the folder is a mistake, not a folder to index.
    if (args.size() != (mode == Mode::Add ? 1 : 2) || args.last().startsWith(QLatin1Char('-'))) {
        const bool help = args.value(0) == QLatin1String("--help");
        std::fprintf(help ? stdout : stderr,
                     "usage: zorvane-search-index [--check | --rebuild] DIR\n"
                     "Adds the list windows' search index to the installation in DIR, or\n"
                     "checks it (--check), or makes it anew (--rebuild).\n");
        return help ? 0 : 2;
    }
    bool ok = true;
    for (const Target& target : kTargets) {
        ok = Run(mode, args.last(), QLatin1String(target.database), QLatin1String(target.table)) &&
             ok;
    }
    return ok ? 0 : 1;
}
