#pragma once
// The SQL texts of the two list windows. A query keeps its table, condition and order apart,
// so that the list can be read in short statements: the first rows, then the key of every
// row in the list's order, then the rows of the keys near the view.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace zv {

struct ListQuery {
    bool server = false;
    QString table;  // "CLIENT" or "LOOKFOR"
    QString key;    // the column that names one row: "NUM", "LookForID"
    QString where;  // empty: no condition
    QString order;  // "NUM", "OptKey, Tik" ...; empty: no order
    // The values bound to the condition's "?", in order.
    QVariantList whereValues = {};
    // The rows the file database's search index preselects ("rowid IN (...)"), which the
    // condition then decides; empty: the condition reads every row.
    QString narrowing = {};
    QVariantList narrowingValues = {};

    // Searching without the index.
    void ClearNarrowing();
    // The values bound to every text below but RowsText, in order.
    QVariantList Values() const;
    QString Text() const;  // "SELECT * FROM [table] WHERE ... ORDER BY ..."
    // The first rows of the list. The key breaks ties of the order, so that every
    // statement of one list sees its rows in the same sequence.
    QString FirstRowsText(int count) const;
    // The key of every row of the list, in the list's order.
    QString KeysText() const;
    // The rows of as many keys, bound in its "?" (numbers or texts), in no particular order.
    QString RowsText(size_t count) const;
};

// The client list: every client, or those whose number, names or telephone contain the
// text. The wildcard is "*" on a file database and "%" on a server; the text keeps any
// wildcard the user typed and is bound as the pattern. indexed: the file database's search index of
// the table may serve.
ListQuery ClientListQuery(bool server, const QString& text, bool indexed = false);

// The name and case list before any search: empty, or a client's own case files.
ListQuery NamesOpenQuery(bool server, const QString& clientNum);
// The client's case file with this case number.
ListQuery CaseOfClientQuery(bool server, const QString& clientNum, const QString& caseNumber);
// The case files of every client with this case code ("1001-2").
ListQuery CasesCodedQuery(bool server, const QString& code);

// The name and case list searched for the text, within one client's cases or in all names.
ListQuery NamesSearchQuery(bool server, const QString& clientNum, const QString& text,
                           bool indexed = false);

}  // namespace zv
