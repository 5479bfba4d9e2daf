#pragma once
// The next document identifier of the file database.

#include <cstdint>

#include "util/report.h"

namespace zv {

class Database;

// max(ID) + 1 of DOCS in MDOCS.MDB as the caller holds it open, 1 for an empty table: read
// within the transaction of the row that takes the identifier, whose write lock keeps other
// filers from taking it too. 0 when the documents are on the server, which assigns
// identifiers itself, and when the table cannot be read (noted in report).
int32_t GetNextIdDOCS(Database& db, Report& report);

}  // namespace zv
