#include "lists/list_query.h"

#include <QStringList>

#include "data/sql_parts.h"
#include "data/values.h"
#include "lists/search_index.h"

namespace zv {
namespace {

struct Condition {
    QString text;
    QVariantList values;
};

// "[F] LIKE ? OR [G] LIKE ? ...", each bound to the text within the back-end's wildcards.
Condition ContainsAny(bool server, const QStringList& fields, const QString& text) {
    const QString wild = server ? QStringLiteral("%") : QStringLiteral("*");
    Condition c;
    QStringList parts;
    for (const auto& f : fields) {
        parts << QStringLiteral("[%1] LIKE ?").arg(f);
        c.values << wild + text + wild;
    }
    c.text = parts.join(QStringLiteral(" OR "));
    return c;
}

const QString kCaseKinds = QStringLiteral("[OptKey] IN (1,2,3,4,5,6,10,11)");
const QString kAllKinds = QStringLiteral("[OptKey] IN (0,1,2,3,4,5,6,10,11)");

Condition OfClient(const QString& clientNum) {
    return {QStringLiteral("[LakNum]=? AND ") + kCaseKinds, {BoundText(clientNum)}};
}

ListQuery Names(bool server, Condition where, QString order) {
    return {server,     QStringLiteral("LOOKFOR"), QStringLiteral("LookForID"),
            where.text, std::move(order),          where.values};
}

// Narrows a search of all rows through the file database's search index, when the text
// has enough plain characters for it.
void Narrow(ListQuery& q, const QString& text, bool indexed) {
    if (indexed && !q.server) {
        const QString phrase = SearchIndexPhrase(text);
        if (!phrase.isEmpty()) {
            q.narrowing = SearchIndexFilter(q.table);
            q.narrowingValues = {phrase};
        }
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

void ListQuery::ClearNarrowing() {
    narrowing.clear();
    narrowingValues.clear();
}

QVariantList ListQuery::Values() const {
    if (where.isEmpty()) {
        return {};
    }
    return narrowing.isEmpty() ? whereValues : narrowingValues + whereValues;
}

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

QString ListQuery::RowsText(size_t count) const {
    return QStringLiteral("SELECT * FROM [%1] WHERE [%2] IN (%3)")
        .arg(table, key, Placeholders(static_cast<qsizetype>(count)));
}

ListQuery ClientListQuery(bool server, const QString& text, bool indexed) {
    ListQuery q{server, QStringLiteral("CLIENT"), QStringLiteral("NUM"), {}, QStringLiteral("NUM")};
    if (!text.isEmpty()) {
        const Condition c = server
                                ? ContainsAny(true, {"NUM", "F_NAME", "L_NAME", "TELEFON"}, text)
                                : ContainsAny(false, {"F_NAME", "L_NAME", "TELEFON", "NUM"}, text);
        q.where = c.text;
        q.whereValues = c.values;
        Narrow(q, text, indexed);
    }
    return q;
}

ListQuery NamesOpenQuery(bool server, const QString& clientNum) {
    if (clientNum.isEmpty()) {
        return Names(server, {server ? QStringLiteral("1=0") : QStringLiteral("FALSE"), {}}, {});
    }
    return Names(server, OfClient(clientNum), QStringLiteral("OptKey, Tik"));
}

ListQuery CaseOfClientQuery(bool server, const QString& clientNum, const QString& caseNumber) {
    Condition c = OfClient(clientNum);
    c.text += QStringLiteral(" AND [Tik]=?");
    c.values << BoundText(caseNumber);
    return Names(server, c, {});
}

ListQuery CasesCodedQuery(bool server, const QString& code) {
    return Names(server, {QStringLiteral("[Code]=? AND ") + kCaseKinds, {BoundText(code)}},
                 QStringLiteral("LakNum"));
}

ListQuery NamesSearchQuery(bool server, const QString& clientNum, const QString& text,
                           bool indexed) {
    if (text.isEmpty()) {
        if (clientNum.isEmpty()) {
            return Names(server, {kAllKinds, {}}, QStringLiteral("OptKey, LakNum"));
        }
        return NamesOpenQuery(server, clientNum);
    }
    const Condition condition = ContainsAny(server, {"F_NAME", "L_NAME", "TELEFON", "TIK"}, text);
    if (clientNum.isEmpty()) {
        // Without parentheses: the kind restriction binds to the first-name match alone.
        ListQuery q =
            Names(server, {kAllKinds + QStringLiteral(" AND ") + condition.text, condition.values},
                  QStringLiteral("OptKey, Tik"));
        Narrow(q, text, indexed);
        return q;
    }
    // One client's cases are found by the client's number, without the search index.
    const Condition client = OfClient(clientNum);
    return Names(server,
                 {client.text + QStringLiteral(" AND (") + condition.text + ')',
                  client.values + condition.values},
                 QStringLiteral("OptKey, Tik"));
}

}  // namespace zv
