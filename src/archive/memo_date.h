#pragma once
// The moment of a document's reminder, from its stored date and "HH:MM" time.

#include <QDateTime>
#include <QVariant>

#include "util/report.h"

namespace zv {

// Forms the reminder moment: the date plus the hours and minutes of the time text. Hours
// and minutes are not range-checked, so "24:30" is 00:30 of the next day. A missing or zero
// date, or a time that is not two digits, a separator and two digits, forms nothing; a stored
// date that is no date is noted in report. Returns whether result was set.
bool GetmDate(const QVariant& dateValue, const QVariant& hourValue, QDateTime& result,
              Report& report);

}  // namespace zv
