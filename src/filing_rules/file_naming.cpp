#include "filing_rules/file_naming.h"

#include <array>
#include <cmath>

#include "data/values.h"
#include "util/errors.h"
#include "util/file_listing.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/state.h"
#include "util/windows_names.h"

namespace zv {
namespace {

// The number after the letter in a numbered name ("T12.doc" -> 12): the name up to its last
// dot (the whole name when no dot follows the first character) without its first character,
// rounded to the nearest whole number; anything not numeric counts as 0. A mail filed from
// an .eml or .htm source keeps both extensions ("E1.msg.eml"); its number ends before ".msg".
double NumberOf(const QString& name) {
    static const QString kMail = QStringLiteral(".msg");
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    qsizetype end = dot > 0 ? dot : name.size();
    if (end > kMail.size() && QStringView(name).left(end).endsWith(kMail, Qt::CaseInsensitive)) {
        end -= kMail.size();
    }
    // The usual name, letter and plain digits, is read here: a folder of numbered files
    // holds many thousands of them.
    if (end > 1 && end <= 16) {
        double n = 0;
        qsizetype i = 1;
        for (; i < end && name[i] >= QLatin1Char('0') && name[i] <= QLatin1Char('9'); ++i) {
            n = n * 10 + (name[i].unicode() - '0');
        }
        if (i == end) {
            return n;
        }
    }
    return std::nearbyint(GetDblFromStr(name.mid(1, end - 1)));
}

}  // namespace

QString ForbiddenNameChars() {
    // The request handler fills BadFileChars when it cleans the proposed name; the dialog
    // guards its name box with the same nine characters even before that has happened.
    return BadFileChars().isEmpty() ? QStringLiteral("/\\:*?\"<>|") : BadFileChars();
}

QString ForbiddenNameMessage() {
    return QStringLiteral("אסור לקלוט כחלק משם קובץ את התווים הבאים : ") + ForbiddenNameChars();
}

QString DocumentNameRefusal(const QString& name) {
    const QString stored = WithoutTrailingBlanksAndDots(name);
    if (stored.trimmed().isEmpty()) {
        return QStringLiteral("חובה לקבוע שם למסמך שישמר");
    }
    const QString device = ReservedDeviceName(stored);
    if (!device.isEmpty()) {
        // The Latin list set apart, so that a right-to-left line does not break it up.
        return QStringLiteral(
                   "השם \"%1\" הוא שם שמור של Windows להתקן (%2) ואינו יכול לשמש שם "
                   "של מסמך.")
            .arg(device, Isolated(QStringLiteral("CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9")));
    }
    return {};
}

QString CCpath(const QString& path, Report& report) {
    if (path.isEmpty()) {
        report.Tell(QStringLiteral("אין הגדרת ספריה לעבודה"), vbCritical);
        return {};
    }
    return JoinPath(path, {QString()});
}

QString TruncateFileName(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    return sep < 0 ? path : path.mid(sep + 1);
}

QString GetNextFileName(const QString& folder, const QString& ext, const QString& letter,
                        Report& report) {
    if (folder.isEmpty()) {
        return {};
    }
    QString result;
    report.Step(
        [](const VbError& e) { return FormatWithLine(QStringLiteral("GetNextFileName"), e); },
        [&] {
            const QString dir = CCpath(folder, report);
            BuildDirTree(dir, report);
            double max = 0;
            const bool listed = ForEachFileStartingWith(
                dir, letter, [&max](const QString& name) { max = std::max(max, NumberOf(name)); });
            if (!listed) {
                if (IsDevelopmentRun()) {
                    report.Tell(QStringLiteral("בעיה בהגדרת אוביקט קריאת נתוני ספריה") +
                                    QStringLiteral("\r\n") + dir,
                                vbExclamation);
                }
                throw MakeError(err::PathNotFound);
            }
            result = dir.toUpper() + letter + QString::number(max + 1, 'f', 0);
            if (!ext.isEmpty()) {
                result += QLatin1Char('.') + ext;
            }
        });
    return result;
}

std::optional<DocType> DocTypeOf(const QString& sourceName) {
    static const std::array<std::pair<const char*, const char*>, 10> table{{{".DOC", "T"},
                                                                            {".XLS", "X"},
                                                                            {".TXT", "N"},
                                                                            {".MSG", "E"},
                                                                            {".HTM", "E"},
                                                                            {".EML", "E"},
                                                                            {".PDF", "S"},
                                                                            {".TIF", "S"},
                                                                            {".PPT", "P"},
                                                                            {".DOCX", "T"}}};
    const QString upper = sourceName.toUpper();
    for (const auto& [dotExt, letter] : table) {
        const QString e = QString::fromLatin1(dotExt);
        if (upper.right(e.size()) == e) {
            return DocType{QString::fromLatin1(letter), e.mid(1)};
        }
    }
    return std::nullopt;
}

std::optional<QString> NumberedName(const QString& defultName, const QString& sourceExt,
                                    const QString& selectedFolder, Report& report) {
    if (selectedFolder.isEmpty()) {
        return std::nullopt;
    }
    const QString source = defultName + QLatin1Char('.') + sourceExt;
    const QString folder = CCpath(selectedFolder, report);
    const auto type = DocTypeOf(source);
    const QString proposal = type ? GetNextFileName(folder, type->ext, type->letter, report)
                                  : folder + TruncateFileName(source);
    if (proposal.isEmpty()) {
        return std::nullopt;
    }
    const QString name = TruncateFileName(proposal);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

}  // namespace zv
