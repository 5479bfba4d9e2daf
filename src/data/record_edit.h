#pragma once
// Adding and editing rows the same way on both kinds of recordset.

#include <QString>
#include <cstdint>

namespace zv {

class Recordset;

void GAddNew(Recordset* rs);
void GEdit(Recordset* rs);
// Saves the pending row and leaves the recordset on it.
// Returns 0 when the row was saved (or nothing was pending), otherwise the number of the
// failure, which was reported or, for a duplicate, silently ignored. failure, when given,
// receives the failure's report also when none was shown.
long GUpdate(Recordset* rs, QString* failure = nullptr);

}  // namespace zv
