#include "startup/main_entry.h"

#include <QDir>

#include "startup/request_text.h"
#include "startup/settings.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/path_case.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

int Refuse(const QString& text) {
    MsgBox(text, vbOKOnly | vbCritical);
    return 1;
}

}  // namespace

int Main(const QString& argumentText, const RequestHandler& handle,
         const FiledBeforeCheck& filedBefore) {
    const auto format = [](const VbError& e) { return FormatPlain(QStringLiteral("Main"), e); };
    ReadDevelopmentRun();
    SetBasicParam();
    if (VolnaGlobNum().isEmpty() || MainPath().isEmpty()) {
        return Refuse(QStringLiteral("אין זיהוי של עבודה בזורבן במחשב זה"));
    }
    if (!IsFileExist(
            PathIgnoringCase(MainPath() + QDir::separator() + QStringLiteral("Zorvane.Exe")))) {
        return Refuse(QStringLiteral("ספריית עבודה לא חוקית לעבודה עם התוסף") +
                      QStringLiteral("\r\n") + MainPath());
    }
    const QStringList fields =
        SplitRequest(IsDevelopmentRun() ? DevelopmentRequest() : argumentText);
    if (fields.size() < 3) {
        return Refuse(QStringLiteral("הפעלה לא חוקית של שרות זה"));
    }
    // A mode that is not a number is reported and taken as 0: the dialog, and nothing filed.
    RequestMode mode{};
    Step(format, [&] { mode = ReadRequestMode(fields.at(0)); });
    QString path = fields.at(1);
    QString name = fields.at(2);
    // A pattern is no file to file: the source would be deleted as a pattern afterwards.
    const bool pattern = path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
    if (pattern || !IsFileExist(path)) {
        if (!pattern && filedBefore && filedBefore(path)) {
            return 0;
        }
        return Refuse(QStringLiteral("קריאה לא תקינה של שרות זה") + QStringLiteral("\r\n") + path);
    }
    Step(format, [&] { handle(mode, path, name); });
    return 0;
}

}  // namespace zv
