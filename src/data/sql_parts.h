#pragma once
// Splits a SELECT statement into its select, where and order parts; the scanning the
// engines' rewrites of the suite's texts share.

#include <QString>
#include <array>

namespace zv {

std::array<QString, 3> GetSqlParts(const QString& sql, bool keepCase);

// Whether a character belongs to a word of SQL text (a name or a keyword).
bool IsSqlWordChar(QChar c);
// Past the end of the string literal whose apostrophe is at open ('' inside stands for one);
// the text's end when it is not closed.
qsizetype SqlLiteralEnd(const QString& sql, qsizetype open);
// "?,?,?": the placeholders of a list of count bound values.
QString Placeholders(qsizetype count);

}  // namespace zv
