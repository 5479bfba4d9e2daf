#pragma once
// What Main hands a request to once it passed every check.

#include <QString>

#include "filing/filing_request.h"
#include "startup/command_line.h"

namespace zv {

// Files the request whose back-ends Main has selected: with the dialog, or from the batch
// options with --batch. The dialog shows its messages itself; a batch filing adds them to
// report.
Filed HandleFilingRequest(const CommandLine& cl, RequestMode mode, const QString& path,
                          const QString& name, Report& report);

}  // namespace zv
