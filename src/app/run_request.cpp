#include "app/run_request.h"

#include <csignal>

#include "mail_memory/mail_memory.h"
#include "startup/main_entry.h"
#include "startup/request_text.h"
#include "util/errors.h"
#include "util/ui.h"

namespace zv {

QList<QByteArray> ProgramArguments(int argc, char** argv) {
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i) {
        args.append(QByteArray(argv[i]));
    }
    return args;
}

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Out at once: a filing's journal goes only once its archived path is told.
    std::fflush(stream);
}

bool AnswerInformation(const CommandLine& cl, const char* program) {
    if (cl.help) {
        Print(stdout, UsageText(QString::fromLocal8Bit(program)));
        return true;
    }
    if (cl.version) {
        Print(stdout, QStringLiteral("zorvane-filer " ZV_VERSION "\n"));
        return true;
    }
    return false;
}

int AnswerUsageError(const CommandLine& cl, const char* program) {
    Print(stderr, QStringLiteral("zorvane-filer: ") + cl.error + QStringLiteral("\n") +
                      UsageText(QString::fromLocal8Bit(program)));
    return 2;
}

int RunRequest(const CommandLine& cl, const char* program, FilingHandler file) {
    Filed filed;
    bool usageError = false;
    Report report;
    const int status = Main(
        DecodeArgumentText(cl.request), report,
        [&](RequestMode& mode, QString& path, QString& name) {
            Show(report);
            // Checked only for a request that passed Main's checks, so that a missing
            // installation is reported as such also in batch runs.
            if (cl.batch && cl.filing.client.isEmpty() && !cl.filing.suggest) {
                Print(stderr, QStringLiteral("zorvane-filer: --batch needs --client\n") +
                                  UsageText(QString::fromLocal8Bit(program)));
                usageError = true;
                return;
            }
            filed = file(cl, mode, path, name, report);
        },
        [&](const QString& path) {
            filed = FiledBeforeItsSourceWent(path, report);
            return !filed.archived.isEmpty();
        });
    Show(report);
    if (usageError) {
        return 2;
    }
    if (status != 0) {
        return status;
    }
    // With the dialog, a request the user left is done; one that failed was not filed.
    if (!cl.batch) {
        return filed.archived.isEmpty() && !filed.left ? 1 : 0;
    }
    Print(stdout, filed.answer);
    if (filed.status) {
        return *filed.status;
    }
    if (filed.archived.isEmpty()) {
        return 1;
    }
    Print(stdout, filed.archived + QStringLiteral("\n"));
    return filed.remindersSaved ? 0 : 3;
}

namespace {

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void AskStop(int) {
    stopAsked = 1;
}

}  // namespace

int RunMailMemoryBuild() {
    Report report;
    int refused = CheckInstallation(report);
    if (refused == 0) {
        refused = SelectBackends(report);
    }
    Show(report);
    if (refused != 0) {
        return refused;
    }
    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    try {
        const int remembered = BuildMailMemory(
            [](int done, int total) {
                Print(stderr, QStringLiteral("%1/%2\n").arg(done).arg(total));
            },
            [] { return stopAsked != 0; });
        Print(stderr, (stopAsked ? QStringLiteral("stopped; the next run goes on: ")
                                 : QStringLiteral("done: ")) +
                          QStringLiteral("%1 mails remembered\n").arg(remembered));
        return 0;
    } catch (const std::exception& e) {
        MsgBox(FormatPlain(QStringLiteral("BuildMailMemory"), AsVbError(e)), vbOKOnly | vbCritical);
        return 1;
    }
}

}  // namespace zv
