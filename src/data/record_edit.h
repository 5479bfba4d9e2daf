#pragma once
// Adding and editing rows the same way on both kinds of recordset.

#include <QString>
#include <cstdint>

#include "util/report.h"

namespace zv {

class Recordset;

// Each notes its failures in report.
void GAddNew(Recordset* rs, Report& report);
void GEdit(Recordset* rs, Report& report);
// Saves the pending row and leaves the recordset on it.
// Returns 0 when the row was saved (or nothing was pending), otherwise the number of the
// failure, which was noted in report or, for a duplicate, silently ignored. failure, when
// given, receives the failure's text also when none was noted.
long GUpdate(Recordset* rs, Report& report, QString* failure = nullptr);

}  // namespace zv
