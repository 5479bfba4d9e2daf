#pragma once
// The search index of a file database's list table: an FTS5 table "<table>_FTS" of trigrams
// of the searched columns, kept in step by triggers (schema/sqlite.sql). It finds the rows
// that hold a piece of three or more plain characters of the search text among a million
// without reading them all; the window's own condition then decides each of those rows.
//
// Other programs of the suite write the table and know nothing of the index, so a search
// trusts it only while it is known to be whole, and reads without it otherwise.

#include <QString>

class QSqlDatabase;
class QVariant;

namespace zv {

class Database;

enum class IndexState {
    Missing,    // never made: searches read every row, as before there was one
    Whole,      // its triggers are there and it holds the table's rows under their numbers
    OutOfDate,  // it lacks rows or changes, or holds them under other numbers
    Damaged,    // part of it is gone or cannot be read
};

struct IndexCheck {
    IndexState state;
    QString why;  // for the administrator; empty when whole or missing
};

// The checks that cost little enough for every window that searches: the index's tables and
// triggers are there, and it holds as many rows as the table, numbered alike. Damage inside
// the index's pages shows only when a search reads them. Never throws: an index that cannot
// be read is damaged.
IndexCheck CheckSearchIndex(const QSqlDatabase& db, const QString& table);

// The MATCH phrase of every piece of the text that the index can look up; empty when the
// text has no such piece (fewer than three plain characters in a row).
QString SearchIndexPhrase(const QString& text);
// "rowid IN (SELECT rowid FROM <table>_FTS WHERE ... MATCH ?)": the rows whose searched
// columns hold the phrase bound to its "?".
QString SearchIndexFilter(const QString& table);

// Whether so many rows hold the phrase that a page of a search's first rows comes sooner by
// walking the list in its own order, which stops after the page's matches (about
// page * rows / hits rows read), than through the index, which reads and sorts every row it
// finds before the first is known. Asks the index no further than that. Throws VbError.
bool CommonInSearchIndex(Database& db, const QString& table, const QVariant& phrase, int page);
// The fewest hits that make a text common in a table of this many rows.
long long CommonTextHits(long long rows, int page);

}  // namespace zv
