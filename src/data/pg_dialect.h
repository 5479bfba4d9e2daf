#pragma once
// The few rewrites PostgreSQL needs to run the suite's T-SQL texts: "[name]" identifiers,
// "SELECT TOP n", LIKE without regard to case (with the text conversion SQL Server makes
// implicitly, and a backslash in the pattern an ordinary character). String literals are
// never touched.

#include <QString>

namespace zv {

QString AdaptForPostgres(const QString& tsql);

}  // namespace zv
