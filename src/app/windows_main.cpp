// The program with its windows, loaded by zorvane-filer for every run that may show one.

#include <QApplication>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "app/run_request.h"
#include "app/windows_module.h"
#include "console_ui/console_ui.h"
#include "filing/suggested_choices.h"
#include "filing_windows/filing_request_handler.h"
#include "startup/command_line.h"
#include "ui/font_fix.h"
#include "ui/qt_ui.h"
#include "util/keyboard_layout.h"
#include "util/ui.h"

namespace {

// Hebrew button texts in Qt's own dialogs, right to left, and a Hebrew-capable family where
// the suite's font is not installed.
void PrepareHebrewUi() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_he"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
    zv::SubstituteFixedFont();
}

}  // namespace

extern "C" Q_DECL_EXPORT int zv_run_with_windows(int argc, char** argv) {
    // A usage error (unless it is one of Qt's own options, which QApplication takes out of
    // argv) and --batch after Qt's options run without a display.
    const zv::CommandLine early = zv::ParseCommandLine(zv::ProgramArguments(argc, argv));
    if ((early.batch || !early.error.isEmpty()) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const zv::CommandLine cl = zv::ParseCommandLine(zv::ProgramArguments(argc, argv));
    if (!cl.error.isEmpty()) {
        return zv::AnswerUsageError(cl, argv[0]);
    }
    if (zv::AnswerInformation(cl, argv[0])) {
        return 0;
    }
    PrepareHebrewUi();
    if (cl.batch) {
        zv::SetUi(std::make_unique<zv::ConsoleUi>());
    } else {
        zv::SetUi(std::make_unique<zv::QtUi>());
    }
    int status = 0;
    {
        // The user's keyboard layout goes back however the request ended.
        const auto restore = qScopeGuard([] {
            zv::Report told;
            zv::RestoreUserKbLayout(told);
            zv::Show(told);
        });
        status = zv::RunRequest(cl, argv[0], zv::HandleFilingRequest);
    }
    // Ending the application would close the connections of a search for a mail's suggestions
    // still waiting on a slow store, under it: the program ends here, the search with it.
    if (zv::SuggestionSearch::AnyRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
