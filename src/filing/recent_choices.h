#pragma once
// The clients and cases a user filed to most recently, read back from the DOCS rows that
// user saved, so that a secretary can file for the same few clients in one step.

#include <QString>
#include <vector>

#include "lists/choice_labels.h"
#include "util/report.h"

namespace zv {

struct RecentChoice {
    QString text;         // as the list shows it: number, name, and the case when there is one
    ChoiceLabels labels;  // as the client or case list sets them for the same row
};

// The last `count` distinct clients and cases of the DOCS rows whose last writer is user,
// newest first. A client or case no longer in the suite's tables is left out; a kind name that
// cannot be read is noted in report.
std::vector<RecentChoice> RecentChoices(const QString& user, Report& report, int count = 10);

}  // namespace zv
