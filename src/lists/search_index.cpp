#include "lists/search_index.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "data/data_errors.h"
#include "data/database.h"
#include "data/jet_functions.h"

namespace zv {
namespace {

constexpr int kTrigram = 3;

// The tables FTS5 keeps an index in, and the triggers that keep it in step with its table.
const char* const kShadowTables[] = {"data", "idx", "docsize", "config"};
const char* const kTriggers[] = {"INSERT", "DELETE", "UPDATE"};

// Characters that the index folds as the window's LIKE does (also the letters outside ASCII
// that fold into it, such as the Kelvin sign): ASCII and Hebrew.
// Others split a piece, so the index never leaves out a row that the condition takes.
bool FoldsAlike(QChar c) {
    return c.unicode() < 0x80 || (c.unicode() >= 0x0590 && c.unicode() <= 0x05FF);
}

}  // namespace

IndexCheck CheckSearchIndex(const QSqlDatabase& db, const QString& table) {
    const QString index = table + QStringLiteral("_FTS");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const auto unreadable = [&q] {
        return IndexCheck{IndexState::Damaged, q.lastError().databaseText()};
    };

    // The index's objects, by their names in upper case (SQLite's names compare without case),
    // with the table each belongs to.
    q.prepare(
        QStringLiteral("SELECT name, upper(tbl_name) FROM sqlite_master "
                       "WHERE upper(substr(name, 1, ?)) = upper(?)"));
    q.addBindValue(index.size());
    q.addBindValue(index);
    if (!q.exec()) {
        return unreadable();
    }
    QMap<QString, QString> objects;
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        objects.insert(names.last().toUpper(), q.value(1).toString());
    }
    const auto missing = [&objects](const QString& name) {
        return !objects.contains(name.toUpper());
    };
    if (missing(index)) {
        if (objects.isEmpty()) {
            return {IndexState::Missing, {}};
        }
        // Triggers left behind make every write to the table fail.
        return {IndexState::Damaged,
                QStringLiteral("%1 is missing, %2 left behind").arg(index, names.join(", "))};
    }
    QStringList lacking;
    for (const char* shadow : kShadowTables) {
        const QString name = index + QLatin1Char('_') + QLatin1String(shadow);
        if (missing(name)) {
            lacking << name;
        }
    }
    if (!lacking.isEmpty()) {
        return {IndexState::Damaged, lacking.join(", ") + QStringLiteral(" missing")};
    }

    QStringList why;
    for (const char* trigger : kTriggers) {
        const QString name = index + QLatin1Char('_') + QLatin1String(trigger);
        if (objects.value(name.toUpper()) != table.toUpper()) {
            why << QStringLiteral("trigger %1 missing").arg(name);
        }
    }
    // The index lists the rows it holds in its docsize table. Equal counts and equal first and
    // last numbers mean the same numbers: a VACUUM that renumbers the rows of a table without
    // an INTEGER PRIMARY KEY numbers them from 1 without gaps, so whenever it moves a row it
    // changes the first or the last number.
    if (!q.exec(QStringLiteral("SELECT (SELECT count(*) FROM [%1]), (SELECT count(*) FROM [%2]), "
                               "(SELECT min(rowid) FROM [%1]), (SELECT min(id) FROM [%2]), "
                               "(SELECT max(rowid) FROM [%1]), (SELECT max(id) FROM [%2])")
                    .arg(table, index + QStringLiteral("_docsize"))) ||
        !q.next()) {
        return unreadable();
    }
    const auto at = [&q](int i) { return q.value(i).toLongLong(); };
    if (at(0) != at(1)) {
        why << QStringLiteral("it holds %1 rows, the table %2").arg(at(1)).arg(at(0));
    } else if (at(2) != at(3) || at(4) != at(5)) {
        why << QStringLiteral("its rows are numbered %1 to %2, the table's %3 to %4 (renumbered)")
                   .arg(at(3))
                   .arg(at(5))
                   .arg(at(2))
                   .arg(at(4));
    }
    if (!why.isEmpty()) {
        return {IndexState::OutOfDate, why.join(QStringLiteral("; "))};
    }
    return {IndexState::Whole, {}};
}

QString SearchIndexPhrase(const QString& text) {
    QStringList phrases;
    for (const QString& run : JetLikeLiteralRuns(text)) {
        QString piece;
        const auto take = [&] {
            if (piece.size() >= kTrigram) {
                phrases << '"' + piece.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + '"';
            }
            piece.clear();
        };
        for (const QChar c : run) {
            if (FoldsAlike(c)) {
                piece += c;
            } else {
                take();
            }
        }
        take();
    }
    return phrases.join(QStringLiteral(" AND "));
}

QString SearchIndexFilter(const QString& table) {
    // The index is a table's name, not a value: it cannot be bound.
    return QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)")
        .arg(table + QStringLiteral("_FTS"));
}

bool CommonInSearchIndex(Database& db, const QString& table, const QVariant& phrase, int page) {
    const auto first = [&db](const QString& sql, const QVariantList& values) {
        QSqlQuery q = db.Query(sql, values);
        const long long value = q.next() ? q.value(0).toLongLong() : 0;
        if (q.lastError().isValid()) {
            throw EngineError(Engine::Sqlite, q.lastError());
        }
        return value;
    };
    // The highest row number is the table's size closely enough, and found at once.
    const long long common =
        CommonTextHits(first(QStringLiteral("SELECT max(rowid) FROM [%1]").arg(table), {}), page);
    const QString index = table + QStringLiteral("_FTS");
    return first(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT ?)")
                     .arg(index),
                 {phrase, common}) >= common;
}

long long CommonTextHits(long long rows, int page) {
    // A row found through the index costs about as much as this many rows walked: it is read
    // by its number, out of the table's order, checked and sorted. Both ways cost alike for
    // "כהן" in 100,000 clients (1,668 rows); in a million names (16,672 rows) the walk took
    // 10 to 34 ms, the index 250 to 300 ms.
    constexpr double kIndexedRowCost = 9.0;
    return std::max<long long>(
        page, std::llround(std::sqrt(static_cast<double>(page) * static_cast<double>(rows) /
                                     kIndexedRowCost)));
}

}  // namespace zv
