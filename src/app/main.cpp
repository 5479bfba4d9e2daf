// zorvane-filer: files one document of the Zorvane suite per run.

#include <QCoreApplication>
#include <memory>

#include "app/run_request.h"
#include "app/windows_module.h"
#include "console_ui/console_ui.h"
#include "filing/batch_filing.h"
#include "startup/command_line.h"
#include "util/ui.h"

int main(int argc, char** argv) {
    // Before Qt starts, so that --help needs no display.
    const zv::CommandLine cl = zv::ParseCommandLine(zv::ProgramArguments(argc, argv));
    if (cl.error.isEmpty() && zv::AnswerInformation(cl, argv[0])) {
        return 0;
    }
    // Everything but a --batch run may show a window, and only QApplication can take Qt's own
    // options out of argv.
    if (!cl.batch || cl.maybeQtOption) {
        return zv::RunWithWindows(argc, argv);
    }
    if (!cl.error.isEmpty()) {
        return zv::AnswerUsageError(cl, argv[0]);
    }
    QCoreApplication app(argc, argv);
    zv::SetUi(std::make_unique<zv::ConsoleUi>());
    if (cl.buildMailMemory) {
        return zv::RunMailMemoryBuild();
    }
    return zv::RunRequest(cl, argv[0], zv::HandleBatchRequest);
}
