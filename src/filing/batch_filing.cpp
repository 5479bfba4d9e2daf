#include "filing/batch_filing.h"

#include <algorithm>

#include "archive/field_limits.h"
#include "filing/batch_choice.h"
#include "filing/clean_file_name.h"
#include "filing/filing_request.h"
#include "filing_rules/code_lists.h"
#include "filing_rules/docs_folder.h"
#include "filing_rules/file_naming.h"
#include "mail_memory/mail_memory.h"
#include "util/clock.h"
#include "util/file_utils.h"
#include "util/state.h"

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The code the dialog's list would select: an explicit code must be in the list; the
// default is taken when it is there and otherwise leaves the list without a selection.
bool PickCode(const std::vector<CodeEntry>& list, std::optional<int> given, int fallback,
              std::optional<int>& picked) {
    const int code = given.value_or(fallback);
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [code](const CodeEntry& e) { return e.data == code; });
    picked = listed ? std::optional<int>(code) : std::nullopt;
    return listed || !given;
}

// The document name as the dialog's name box would hold it.
QString DocumentName(const QString& name, const QString& folder, const FilingOptions& o,
                     Report& report) {
    const QString proposed = CleanFileName(name);
    if (o.number) {
        return NumberedName(proposed, SourceExt(), folder, report).value_or(proposed);
    }
    return o.name.value_or(proposed);
}

DocDetails Details(const ChoiceLabels& labels, const FilingOptions& o) {
    DocDetails d;
    d.handlers = o.handlers && !o.handlers->isEmpty() ? *o.handlers : MyUserName();
    d.description = o.description;
    d.moreDescription = o.moreDescription;
    d.remark = o.remark;
    d.reminder = o.reminderDate.has_value();
    d.reminderDate = o.reminderDate.value_or(Today());
    d.reminderTime = o.reminderDate ? o.reminderTime : QStringLiteral("08:00");
    d.popup = o.popup;
    d.receivedDate = o.received.value_or(Today());
    d.createdDate = o.created.value_or(Today());
    d.createdUnlocked = o.created.has_value();
    d.clientNumber = labels.lakNum;
    d.kindLetter = labels.lblSug;
    d.subKind = labels.lSugTik;
    d.caseNumber = labels.lTik;
    d.caseCode = labels.lTikNum;
    return d;
}

// The answer the confirmed dialog would give; none, after a message, when the options
// name something that is not there.
std::optional<FilingAnswer> BatchAnswer(RequestMode mode, const QString& name,
                                        const FilingOptions& o, Report& report) {
    std::optional<ChoiceLabels> labels = ClientChoice(o.client);
    if (!labels) {
        report.Refuse(QStringLiteral("לא נמצא לקוח מספר ") + o.client);
        return std::nullopt;
    }
    if (!o.caseNumber.isEmpty() && !AddCaseChoice(*labels, o.caseNumber, report)) {
        report.Refuse(QStringLiteral("לא נמצא תיק מספר ") + o.caseNumber +
                      QStringLiteral(" בתיקי לקוח מספר ") + o.client);
        return std::nullopt;
    }
    FilingAnswer answer;
    answer.details = Details(*labels, o);
    if (!PickCode(ReadDocOrigins(), o.origin, mode == RequestMode::Document ? 2 : 1,
                  answer.details.origin)) {
        report.Refuse(QStringLiteral("לא נמצא מקור מסמך בקוד ") + QString::number(*o.origin));
        return std::nullopt;
    }
    if (!PickCode(ReadDocStatuses(), o.status, 2, answer.details.status)) {
        report.Refuse(QStringLiteral("לא נמצא סטטוס בקוד ") + QString::number(*o.status));
        return std::nullopt;
    }
    const QString folder = GetDocsDirByClientTik(labels->lakNum, labels->lblSug, labels->lSugTik,
                                                 labels->lTik, labels->lTikNum, report);
    if (folder.isEmpty()) {
        return std::nullopt;  // GetDocsDirByClientTik has told why
    }
    QString dir = folder;
    if (!o.innerFolder.isEmpty()) {
        if (!ReadInnerFolders(report).contains(o.innerFolder)) {
            report.Refuse(QStringLiteral("לא נמצאה ספריה פנימית בשם ") + o.innerFolder);
            return std::nullopt;
        }
        dir = JoinPath(dir, {o.innerFolder});
    }
    answer.nameText = DocumentName(name, folder, o, report);
    if (std::any_of(answer.nameText.begin(), answer.nameText.end(),
                    [](QChar c) { return BadFileChars().contains(c); })) {
        report.Refuse(ForbiddenNameMessage());
        return std::nullopt;
    }
    if (answer.nameText.isEmpty()) {
        report.Refuse(QStringLiteral("יש לקבוע שם לקובץ הנשמר"));
        return std::nullopt;
    }
    answer.fileNameToSave = CCpath(dir, report) + answer.nameText;
    const QString tooLong = FieldTooLong(answer.details, answer.fileNameToSave);
    if (!tooLong.isEmpty()) {
        report.Refuse(tooLong);
        return std::nullopt;
    }
    return answer;
}

// A clash as the options settle it: another number for a numbered name (another filer took
// this one a moment ago), the same name to replace the file, or nothing filed.
std::optional<QString> SettleClash(const Clash& clash, const QString& name,
                                   const FilingOptions& options, Report& report) {
    if (options.number) {
        const std::optional<QString> next =
            NumberedName(CleanFileName(name), SourceExt(), clash.dir, report);
        const QString ext = !clash.document         ? QStringLiteral(".msg")
                            : SourceExt().isEmpty() ? QString()
                                                    : QLatin1Char('.') + SourceExt();
        if (next && (clash.dir + *next + ext).compare(clash.proposed, Qt::CaseInsensitive) != 0) {
            return clash.dir + *next + ext;
        }
    } else if (options.onClash == OnClash::Overwrite) {
        return clash.proposed;
    }
    report.Tell(QStringLiteral("קיים קובץ בשם זה, המסמך לא תויק :") + kCrLf + clash.existing,
                vbOKOnly | vbExclamation);
    return std::nullopt;
}

// The targets suggested for the mail at path; none for a document or a file that is no mail.
std::vector<Suggestion> SuggestionsFor(RequestMode mode, const QString& path) {
    if (mode != RequestMode::Mail) {
        return {};
    }
    const std::optional<MailIdentity> mail = ReadMailIdentity(path);
    return mail ? SuggestTargets(*mail) : std::vector<Suggestion>();
}

QString SuggestionLines(const std::vector<Suggestion>& suggestions) {
    QString lines;
    for (const Suggestion& s : suggestions) {
        lines += s.client + QLatin1Char('\t') + s.caseNumber + QLatin1Char('\t') + s.reason +
                 QLatin1Char('\n');
    }
    return lines;
}

}  // namespace

Filed FileWithoutWindow(RequestMode mode, const QString& path, const QString& name,
                        const FilingOptions& options, Report& report) {
    try {
        SetSourceExt(ExtensionOf(path));
        const std::optional<FilingAnswer> answer = BatchAnswer(mode, name, options, report);
        if (!answer) {
            return {};
        }
        return FileDocument(
            mode, path, name, *answer,
            [&](const Clash& clash) { return SettleClash(clash, name, options, report); },
            [&](const QString& twin) {
                if (!options.fileDuplicate) {
                    report.Tell(QStringLiteral("מסמך זהה כבר מתויק בספריה זו, המסמך לא תויק :") +
                                    kCrLf + twin,
                                vbOKOnly | vbExclamation);
                }
                return options.fileDuplicate;
            },
            report);
    } catch (const std::exception& e) {
        report.Tell(FilingFailureText(AsVbError(e), mode, path, name));
    }
    return {};
}

Filed HandleBatchRequest(const CommandLine& cl, RequestMode mode, const QString& path,
                         const QString& name, Report& report) {
    const bool automatic = cl.filing.client == QLatin1String(kAutoClient);
    if (!cl.filing.suggest && !automatic) {
        return FileWithoutWindow(mode, path, name, cl.filing, report);
    }
    const std::vector<Suggestion> found = SuggestionsFor(mode, path);
    // Only a conversation is evidence enough to file without the user.
    if (automatic && !found.empty() && found.front().kind == SuggestionKind::Conversation) {
        FilingOptions options = cl.filing;
        options.client = found.front().client;
        options.caseNumber = found.front().caseNumber;
        return FileWithoutWindow(mode, path, name, options, report);
    }
    if (automatic) {
        report.Tell(
            QStringLiteral("לא נמצא דואר מאותה התכתבות שתויק, הדואר לא תויק :") + kCrLf + path,
            vbOKOnly | vbExclamation);
    }
    Filed filed;
    filed.answer = SuggestionLines(found);
    filed.status = cl.filing.suggest && !found.empty() ? 0 : 1;
    return filed;
}

}  // namespace zv
