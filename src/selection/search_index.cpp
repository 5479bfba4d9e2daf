#include "selection/search_index.h"

#include <QSqlQuery>

#include "data/data_errors.h"
#include "data/database.h"
#include "data/jet_functions.h"
#include "data/values.h"

namespace zv {
namespace {

constexpr int kTrigram = 3;

// Characters that the index folds as the window's LIKE does (also the letters outside ASCII
// that fold into it, such as the Kelvin sign): ASCII and Hebrew.
// Others split a piece, so the index never leaves out a row that the condition takes.
bool FoldsAlike(QChar c) {
    return c.unicode() < 0x80 || (c.unicode() >= 0x0590 && c.unicode() <= 0x05FF);
}

}  // namespace

bool HasSearchIndex(Database& db, const QString& table) {
    QSqlQuery q(db.Handle());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table + QStringLiteral("_FTS"));
    if (!q.exec() || !q.next()) {
        throw EngineError(Engine::Sqlite, q.lastError());
    }
    return q.value(0).toInt() > 0;
}

QString SearchIndexFilter(const QString& table, const QString& text) {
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
    if (phrases.isEmpty()) {
        return {};
    }
    const QString index = table + QStringLiteral("_FTS");
    return QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH '%2')")
        .arg(index, FixQuote(phrases.join(QStringLiteral(" AND "))));
}

}  // namespace zv
