#include "archive/field_limits.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include "data/database.h"
#include "util/state.h"

namespace zv {
namespace {

// The declared length of a column; 0 when the column has none (text, the file databases).
int ColumnLength(const QSqlRecord& table, const QString& column) {
    const int i = table.indexOf(column);
    return i < 0 ? 0 : std::max(0, table.field(i).length());
}

// The columns of a table on the server; none for a file database, whose text columns hold any
// length (and which another program may hold locked: the save waits for it, not this check).
QSqlRecord TableColumns(const QString& database, bool onServer, const QString& table) {
    if (!onServer) {
        return {};
    }
    try {
        const auto db = Database::Open(database, onServer);
        const QSqlDatabase handle = db->Handle();
        return handle.driver()->record(db->IsPostgres() ? table.toLower() : table);
    } catch (const std::exception&) {
        return {};
    }
}

QString TooLong(const QString& field, int length) {
    return QStringLiteral("השדה \"") + field + QStringLiteral("\" ארוך מדי, מותרים בו עד ") +
           QString::number(length) + QStringLiteral(" תווים");
}

}  // namespace

QString FieldTooLong(const DocDetails& details, const QString& fileNameToSave) {
    QString fullName = fileNameToSave.mid(MainPath().size());
    if (!SourceExt().isEmpty()) {
        fullName += QLatin1Char('.') + SourceExt();
    }
    const QSqlRecord docs = TableColumns(QStringLiteral("MDOCS"), IsDocs(), QStringLiteral("DOCS"));
    const struct {
        const char* column;
        QString field;
        QString value;
    } values[] = {{"Teur", QStringLiteral("תאור המסמך"), details.description},
                  {"SecTeur", QStringLiteral("תאור נוסף"), details.moreDescription},
                  {"Metapel", QStringLiteral("המטפל"), details.handlers},
                  {"FULLNAME", QStringLiteral("הקובץ לשמירה"), fullName}};
    for (const auto& v : values) {
        const int length = ColumnLength(docs, QLatin1String(v.column));
        if (length > 0 && v.value.size() > length) {
            return TooLong(v.field, length);
        }
    }
    // Each handler has a reminder row of its own.
    if (details.reminder) {
        const QSqlRecord memo = TableColumns(QStringLiteral("BM"), IsBM(), QStringLiteral("UMEMO"));
        const int length = ColumnLength(memo, QStringLiteral("METAPEL"));
        for (const QString& handler : details.handlers.split(QLatin1Char(';'))) {
            if (length > 0 && handler.size() > length) {
                return TooLong(QStringLiteral("המטפל"), length);
            }
        }
    }
    return {};
}

}  // namespace zv
