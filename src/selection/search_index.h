#pragma once
// The search index of a file database's list table: an FTS5 table "<table>_FTS" of trigrams
// of the searched columns, kept in step by triggers (schema/sqlite.sql). It finds the rows
// that hold a piece of three or more plain characters of the search text among a million
// without reading them all; the window's own condition then decides each of those rows.

#include <QString>

namespace zv {

class Database;

// Whether the open file database has the search index of the table ("CLIENT", "LOOKFOR").
// Throws VbError.
bool HasSearchIndex(Database& db, const QString& table);

// "rowid IN (SELECT rowid FROM <table>_FTS WHERE ... MATCH ...)": the rows whose searched
// columns hold every piece of the text that the index can look up; empty when the text
// has no such piece (fewer than three plain characters in a row).
QString SearchIndexFilter(const QString& table, const QString& text);

}  // namespace zv
