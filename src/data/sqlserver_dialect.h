#pragma once
// What SQL Server needs of the texts the program sends it, reasoned from its rules: a text
// literal with letters outside ASCII is N'...' (without N a database of a Latin collation
// turns Hebrew into "?"), and a bound LIKE pattern keeps "[" an ordinary character ("[" opens
// a character class there), so that "%" and "_" are its only wildcards, as on PostgreSQL.
// Bracketed names and literals are otherwise left as they are.

#include <QString>

namespace zv {

QString AdaptForSqlServer(const QString& tsql);

}  // namespace zv
