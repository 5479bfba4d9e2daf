#include "selection/list_query.h"

#include <QStringList>

#include "data/values.h"
#include "selection/search_index.h"

namespace zv {
namespace {

// "[F] LIKE '*q*' OR [G] LIKE '*q*' ..." with the back-end's wildcard.
QString ContainsAny(bool server, const QStringList& fields, const QString& text) {
    const QString wild = server ? QStringLiteral("%") : QStringLiteral("*");
    const QString q = FixQuote(text);
    QStringList parts;
    for (const auto& f : fields) {
        parts << QStringLiteral("[%1] LIKE '%2%3%2'").arg(f, wild, q);
    }
    return parts.join(QStringLiteral(" OR "));
}

const QString kCaseKinds = QStringLiteral("[OptKey] IN (1,2,3,4,5,6,10,11)");
const QString kAllKinds = QStringLiteral("[OptKey] IN (0,1,2,3,4,5,6,10,11)");

QString OfClient(const QString& clientNum) {
    // The number is quoted like any other value, so an apostrophe in it cannot break the query.
    return QStringLiteral("[LakNum]='") + FixQuote(clientNum) + QStringLiteral("' AND ") +
           kCaseKinds;
}

ListQuery Names(bool server, QString where, QString order) {
    return {server, QStringLiteral("LOOKFOR"), QStringLiteral("LookForID"), std::move(where),
            std::move(order)};
}

// Narrows a search of all rows through the file database's search index, when the text
// has enough plain characters for it.
void Narrow(ListQuery& q, const QString& text, bool indexed) {
    if (indexed && !q.server) {
        q.narrowing = SearchIndexFilter(q.table, text);
    }
}

// " WHERE ...": the condition, within the index's rows when it has them.
QString WhereClause(const ListQuery& q) {
    if (q.where.isEmpty()) {
        return {};
    }
    return QStringLiteral(" WHERE ") +
           (q.narrowing.isEmpty() ? q.where
                                  : q.narrowing + QStringLiteral(" AND (") + q.where + ')');
}

}  // namespace

QString ListQuery::Text() const {
    QString sql = QStringLiteral("SELECT * FROM [") + table + ']' + WhereClause(*this);
    if (!order.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + order;
    }
    return sql;
}

QString ListQuery::KeysText() const {
    const QString sql =
        QStringLiteral("SELECT [%1] FROM [%2]").arg(key, table) + WhereClause(*this);
    QStringList terms;
    for (const QString& term : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        terms << term.trimmed();
    }
    if (!terms.contains(key, Qt::CaseInsensitive)) {
        terms << key;
    }
    return sql + QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString ListQuery::FirstRowsText(int count) const {
    QString sql = KeysText();
    const QString select = QStringLiteral("SELECT [%1] ").arg(key);
    if (server) {
        return QStringLiteral("SELECT TOP %1 * ").arg(count) + sql.mid(select.size());
    }
    return QStringLiteral("SELECT * ") + sql.mid(select.size()) +
           QStringLiteral(" LIMIT %1").arg(count);
}

QString ListQuery::RowsText(const std::vector<QVariant>& keys) const {
    QStringList values;
    for (const QVariant& k : keys) {
        values << (k.typeId() == QMetaType::QString ? '\'' + FixQuote(k) + '\'' : k.toString());
    }
    return QStringLiteral("SELECT * FROM [%1] WHERE [%2] IN (%3)")
        .arg(table, key, values.join(QLatin1Char(',')));
}

ListQuery ClientListQuery(bool server, const QString& text, bool indexed) {
    ListQuery q{server, QStringLiteral("CLIENT"), QStringLiteral("NUM"), {}, QStringLiteral("NUM")};
    if (!text.isEmpty()) {
        q.where = server ? ContainsAny(true, {"NUM", "F_NAME", "L_NAME", "TELEFON"}, text)
                         : ContainsAny(false, {"F_NAME", "L_NAME", "TELEFON", "NUM"}, text);
        Narrow(q, text, indexed);
    }
    return q;
}

ListQuery NamesOpenQuery(bool server, const QString& clientNum) {
    if (clientNum.isEmpty()) {
        return Names(server, server ? QStringLiteral("1=0") : QStringLiteral("FALSE"), {});
    }
    return Names(server, OfClient(clientNum), QStringLiteral("OptKey, Tik"));
}

ListQuery NamesSearchQuery(bool server, const QString& clientNum, const QString& text,
                           bool indexed) {
    if (text.isEmpty()) {
        if (clientNum.isEmpty()) {
            return Names(server, kAllKinds, QStringLiteral("OptKey, LakNum"));
        }
        return NamesOpenQuery(server, clientNum);
    }
    const QString condition = ContainsAny(server, {"F_NAME", "L_NAME", "TELEFON", "TIK"}, text);
    if (clientNum.isEmpty()) {
        // Without parentheses: the kind restriction binds to the first-name match alone.
        ListQuery q = Names(server, kAllKinds + QStringLiteral(" AND ") + condition,
                            QStringLiteral("OptKey, Tik"));
        Narrow(q, text, indexed);
        return q;
    }
    // One client's cases are found by the client's number, without the search index.
    return Names(server, OfClient(clientNum) + QStringLiteral(" AND (") + condition + ')',
                 QStringLiteral("OptKey, Tik"));
}

}  // namespace zv
