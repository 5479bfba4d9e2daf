#pragma once
// The filing request without a window (--batch): the options answer in place of the
// dialog, and the same filing runs.

#include <QString>

#include "filing/filing_request.h"
#include "startup/command_line.h"
#include "startup/filing_options.h"

namespace zv {

// Files the request as the dialog would have been confirmed with these options: the same
// labels, target and details. An unknown client, case, inner folder, origin or status, or a
// name the dialog would refuse, is refused and files nothing. What the user is to be told is
// added to report.
Filed FileWithoutWindow(RequestMode mode, const QString& path, const QString& name,
                        const FilingOptions& options, Report& report);

// A --batch request that passed Main, which has selected the back-ends: files without a
// window. --suggest prints the mail's suggested targets and files nothing; --client auto
// files a mail to the target of its conversation, and without one prints the suggestions.
Filed HandleBatchRequest(const CommandLine& cl, RequestMode mode, const QString& path,
                         const QString& name, Report& report);

}  // namespace zv
