#pragma once
// The entry procedure of one filing request.

#include <QString>
#include <functional>

#include "startup/request_text.h"
#include "util/report.h"

namespace zv {

// What Main hands a request to once it has passed every check: selecting the back-ends
// and filing the document. The values may be changed by the handler.
using RequestHandler = std::function<void(RequestMode& mode, QString& path, QString& name)>;

// Asked about a source that is not there: an earlier run of the same request, cut off after
// its document was recorded, may have filed it. Returns whether that was so (and has told
// the user); the request is then done.
using FiledBeforeCheck = std::function<bool(const QString& path)>;

// The exit status of a request refused for the installation's settings (the suite's
// identification, the data folder, the server settings); the message names what to fix.
inline constexpr int kExitSettings = 4;

// Loads the settings and checks that they name an installation. Returns 0, or kExitSettings
// with the refusal in report.
int CheckInstallation(Report& report);
// Selects the back-ends the settings name, checking the server databases. Returns 0, or
// kExitSettings with the refusal in report.
int SelectBackends(Report& report);

// Loads the settings, checks the installation and the request in argumentText, selects the
// back-ends and hands the request to handle. What the user is to be told (a refusal with the
// critical icon, a failure that Main went on after) is added to report, which the handlers
// see as it stands when they are called. Returns the exit status: 0 when the request was
// handled, 1 when it was refused, kExitSettings when the installation's settings refused it.
int Main(const QString& argumentText, Report& report, const RequestHandler& handle,
         const FiledBeforeCheck& filedBefore = {});

}  // namespace zv
