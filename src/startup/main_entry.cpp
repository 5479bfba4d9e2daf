#include "startup/main_entry.h"

#include "startup/backend_selection.h"
#include "startup/request_text.h"
#include "startup/settings.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/path_case.h"
#include "util/report.h"
#include "util/state.h"

namespace zv {
namespace {

QString MissingIdentity(Report& report) {
    QStringList missing;
    for (const auto& [key, value] :
         {std::pair{"MainPath", MainPath()}, std::pair{"VolnaGlobNum", VolnaGlobNum()}}) {
        if (value.isEmpty()) {
            missing.append(QString::fromLatin1(key));
        }
    }
    return MissingSettingsText(missing, report);
}

// Refuses the request in the report; returns its exit status.
int Refuse(Report& report, const QString& text, int status = 1) {
    report.Refuse(text);
    return status;
}

}  // namespace

int CheckInstallation(Report& report) {
    ReadDevelopmentRun();
    SetBasicParam(report);
    if (VolnaGlobNum().isEmpty() || MainPath().isEmpty()) {
        return Refuse(report,
                      QStringLiteral("אין זיהוי של עבודה בזורבן במחשב זה") +
                          QStringLiteral("\r\n") + MissingIdentity(report),
                      kExitSettings);
    }
    if (!IsFileExist(PathIgnoringCase(JoinPath(MainPath(), {QStringLiteral("Zorvane.Exe")})))) {
        const SettingRead read =
            ReadSettingFrom(QStringLiteral("Kavex32"), QStringLiteral("General"),
                            QStringLiteral("MainPath"), {}, report);
        return Refuse(report,
                      QStringLiteral("ספריית עבודה לא חוקית לעבודה עם התוסף") +
                          QStringLiteral("\r\n") + MainPath() + QStringLiteral("\r\n") +
                          QStringLiteral("אין בה את %1; %2 נקרא מתוך %3")
                              .arg(Isolated(QStringLiteral("Zorvane.Exe")),
                                   Isolated(QStringLiteral("MainPath")), Isolated(read.file)),
                      kExitSettings);
    }
    return 0;
}

int SelectBackends(Report& report) {
    try {
        GetMSSQLParam(report);
        CheckServerDatabases(report);
    } catch (const SettingsRefusal& refusal) {
        return Refuse(report, refusal.Text(), kExitSettings);
    }
    return 0;
}

int Main(const QString& argumentText, Report& report, const RequestHandler& handle,
         const FiledBeforeCheck& filedBefore) {
    const auto format = [](const VbError& e) { return FormatPlain(QStringLiteral("Main"), e); };
    if (const int refused = CheckInstallation(report); refused != 0) {
        return refused;
    }
    const QStringList fields =
        SplitRequest(IsDevelopmentRun() ? DevelopmentRequest() : argumentText);
    if (fields.size() < 3) {
        return Refuse(report, QStringLiteral("הפעלה לא חוקית של שרות זה"));
    }
    // A mode that is not a number is reported and taken as 0: the dialog, and nothing filed.
    RequestMode mode{};
    report.Step(format, [&] { mode = ReadRequestMode(fields.at(0)); });
    QString path = fields.at(1);
    QString name = fields.at(2);
    // A pattern is no file to file: the source would be deleted as a pattern afterwards.
    const bool pattern = path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
    const bool missing = pattern || !IsFileExist(path);
    const QString badCall =
        QStringLiteral("קריאה לא תקינה של שרות זה") + QStringLiteral("\r\n") + path;
    if (missing && (pattern || !filedBefore)) {
        return Refuse(report, badCall);
    }
    // Before a document is filed, and before an earlier filing is settled: both write rows,
    // and a server that the settings name but cannot reach must not send them to the files.
    if (const int refused = SelectBackends(report); refused != 0) {
        return refused;
    }
    if (missing) {
        return filedBefore(path) ? 0 : Refuse(report, badCall);
    }
    report.Step(format, [&] { handle(mode, path, name); });
    return 0;
}

}  // namespace zv
