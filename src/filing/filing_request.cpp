#include "filing/filing_request.h"

#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QStorageInfo>
#include <QStringList>

#include "archive/docs_row.h"
#include "filing/clean_file_name.h"
#include "filing/file_transfer.h"
#include "filing/filing_journal.h"
#include "filing/filing_lock.h"
#include "filing/interrupted_filings.h"
#include "filing/source_check.h"
#include "filing_rules/docs_folder.h"
#include "filing_rules/file_naming.h"
#include "mail_memory/mail_memory.h"
#include "util/clock.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/path_case.h"
#include "util/state.h"
#include "util/windows_names.h"

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The folder part of the target, with its trailing separator.
QString FolderOf(const QString& fileNameToSave) {
    QString dir = fileNameToSave.left(LastSeparator(fileNameToSave) + 1);
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) {
        dir += QDir::separator();
    }
    return dir;
}

// The file that holds the target's name: the target itself, or else one whose name differs
// from it only in case, which the suite's tables and its other file systems take for the same
// file. Empty when there is none.
QString ExistingFile(const QString& target) {
    if (IsFileExist(target)) {
        return target;
    }
    const qsizetype cut = LastSeparator(target) + 1;
    const QString name = target.mid(cut);
    QDirIterator it(DiskPath(target.left(cut)), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            return target.left(cut) + it.fileName();
        }
    }
    return {};
}

// A file in folder with the content of source that the document table knows: the same
// document filed before under another name. Only files of the source's size are read.
QString RecordedTwin(const QString& folder, const QString& source, const QString& target) {
    const qint64 size = QFileInfo(DiskPath(source)).size();
    QDirIterator it(DiskPath(folder), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString candidate = folder + it.fileName();
        if (it.fileInfo().size() == size && !IsSameFile(candidate, source) &&
            candidate.compare(target, Qt::CaseInsensitive) != 0 && SameContent(candidate, source) &&
            HasDocRow(candidate)) {
            return candidate;
        }
    }
    return {};
}

// The bytes of a file name that the file systems of this platform take.
constexpr int kNameMaxBytes = 255;

bool SamePath(const QString& a, const QString& b) {
    return QFileInfo(DiskPath(a)).absoluteFilePath() == QFileInfo(DiskPath(b)).absoluteFilePath();
}

// What a failed move tells the user when the archive's disk is the cause: it is full, or it
// does not take the name. Empty for other failures.
QString DiskRefusal(const VbError& e, const QString& source, const QString& target) {
    if (e.Number() == err::DiskFull) {
        const QString folder = target.left(LastSeparator(target) + 1);
        const QLocale c = QLocale::c();
        return QStringLiteral(
                   "אין די מקום פנוי בדיסק של הארכיון: המסמך צריך %1, ופנויים בו %2. "
                   "המסמך לא תויק :")
                   .arg(
                       Isolated(c.formattedDataSize(QFileInfo(DiskPath(source)).size(), 1,
                                                    QLocale::DataSizeTraditionalFormat)),
                       Isolated(c.formattedDataSize(QStorageInfo(DiskPath(folder)).bytesAvailable(),
                                                    1, QLocale::DataSizeTraditionalFormat))) +
               kCrLf + folder;
    }
    if (e.Number() == err::BadFileName) {
        return QStringLiteral("הדיסק של הארכיון אינו מקבל את השם של המסמך, המסמך לא תויק :") +
               kCrLf + target.mid(LastSeparator(target) + 1);
    }
    return {};
}

// Tells the user that the document is filed at target, and whether its reminders are.
Filed Told(Report& report, const QString& target, const MemoOutcome& reminders) {
    QString saved = IsDevelopmentRun() ? QStringLiteral("הקובץ נשמר לכתובת : ") + kCrLf + target
                                       : QStringLiteral("הקובץ נשמר לכתובת המבוקשת");
    if (reminders.saved) {
        report.Tell(saved, vbOKOnly | vbInformation);
    } else {
        // A reminder the user believes in and that does not exist is worse than none.
        saved +=
            kCrLf + kCrLf + QStringLiteral("אך התזכורות שביקשת לא נשמרו ואינן קיימות במערכת :");
        for (const QString& why : reminders.failures) {
            saved += kCrLf + why;
        }
        report.Tell(saved, vbOKOnly | vbExclamation);
    }
    return {target, reminders.saved};
}

// This very source's filing among those just finished, told to the user.
std::optional<Filed> FiledEarlier(Report& report, const QString& path,
                                  const std::vector<FinishedFiling>& finished) {
    for (const FinishedFiling& f : finished) {
        if (SamePath(f.source, path) && !IsFileExist(path)) {
            return Told(report, f.target, f.reminders);
        }
    }
    return std::nullopt;
}

// One request in progress; each step that fails ends it unless this is a development run.
class Filing {
  public:
    Filing(RequestMode mode, const QString& path, const QString& name, const FilingAnswer& answer,
           const ClashResolver& resolve, const TwinQuestion& fileTwin, Report& report)
        : mode_(mode),
          path_(path),
          name_(name),
          answer_(answer),
          resolve_(resolve),
          fileTwin_(fileTwin),
          report_(report) {}

    Filed Run();
    // Run, where a source that another filer took while this one looked at it, before it held
    // it, is told as gone.
    Filed RunTellingGone();

  private:
    enum class Placed { Yes, Taken, Failed };

    bool Do(const std::function<void()>& step);
    void Fail(const VbError& e);
    bool ResolveClash();
    bool StillAsSettled(const QString& seen);
    bool BeginJournal();
    Placed Place();
    Filed Record();
    void NotRecorded(const QStringList& why);
    void TellGone();

    RequestMode mode_;
    const QString& path_;
    const QString& name_;
    const FilingAnswer& answer_;
    const ClashResolver& resolve_;
    const TwinQuestion& fileTwin_;
    Report& report_;
    QString dir_;
    QString target_;
    QString proposed_;      // the path the user is shown for target
    bool replace_ = false;  // the user chose to replace the file at target
    bool inPlace_ = false;  // the source is the target itself: nothing to place or delete
    bool adopt_ = false;    // target already holds this document: nothing to place
    bool placed_ = false;   // this filing put the file at target
    bool linked_ = false;   // target is a hard link of the source
    Placement placement_;
    QString rowBefore_;  // the target's row before this filing
    std::optional<Journal> journal_;
};

bool Filing::Do(const std::function<void()>& step) {
    return report_.Step(
               [this](const VbError& e) { return FilingFailureText(e, mode_, path_, name_); },
               step) ||
           IsDevelopmentRun();
}

void Filing::Fail(const VbError& e) {
    report_.Tell(FilingFailureText(e, mode_, path_, name_));
}

// While the target is taken, settles it. A file that is this document already (an earlier
// filing of it stopped half way: a link of the source, or its content without a row) is
// taken as it is; its content with a row of its own means it is filed already; any other
// file is asked about, and the name proposed again (or the same target) replaces it. A new
// name that clashes too is settled in turn, so no file is replaced that the user was not
// shown.
bool Filing::ResolveClash() {
    replace_ = inPlace_ = adopt_ = linked_ = false;
    const bool document = mode_ == RequestMode::Document;
    for (QString existing = ExistingFile(target_); !existing.isEmpty();
         existing = ExistingFile(target_)) {
        target_ = existing;
        if (QFileInfo(DiskPath(path_)).canonicalFilePath() ==
            QFileInfo(DiskPath(existing)).canonicalFilePath()) {
            inPlace_ = true;
            return true;
        }
        if (IsSameFile(path_, existing)) {
            adopt_ = linked_ = true;
            return true;
        }
        if (SameContent(path_, existing)) {
            if (!HasDocRow(existing)) {
                adopt_ = true;
                return true;
            }
            return report_.Refuse(QStringLiteral("המסמך כבר תויק בשם :") + kCrLf + existing +
                                  kCrLf + QStringLiteral("קובץ המקור נשאר במקומו."));
        }
        const std::optional<QString> chosen = resolve_(Clash{existing, proposed_, dir_, document});
        if (!chosen) {
            return false;
        }
        const QString next = document ? *chosen : ArchivedMailName(*chosen);
        if (next.compare(existing, Qt::CaseInsensitive) == 0) {
            // Replaced under its own name: no second file beside it, one row for both.
            replace_ = true;
            return true;
        }
        target_ = next;
        proposed_ = *chosen;
    }
    return true;
}

// Whether the target is still what the clash was settled on, now that no other filer can
// change it: seen is its identity then. Otherwise it is settled again.
bool Filing::StillAsSettled(const QString& seen) {
    return FileIdentity(target_) == seen && !(adopt_ && !linked_ && HasDocRow(target_));
}

// Notes on disk what this filing is about to do, so that a kill at any later instant is
// finished or undone by the next filer.
bool Filing::BeginJournal() {
    try {
        rowBefore_ = DocRowState(target_);
    } catch (const std::exception& e) {
        NotRecorded({FormatWithLine(QStringLiteral("AddDocToListByAddIn"), AsVbError(e)) + kCrLf +
                     target_});
        return false;
    }
    try {
        JournalEntry entry;
        entry.owner = ThisProcess();
        entry.user = MyUser();
        entry.source = QFileInfo(DiskPath(path_)).absoluteFilePath();
        entry.target = target_;
        entry.aside = replace_ ? AsidePath(target_) : QString();
        entry.places = !inPlace_ && !adopt_;
        entry.deletes = !inPlace_;
        entry.sourceMode = SourceMode(path_);
        entry.rowBefore = rowBefore_;
        journal_.emplace(entry);
        return true;
    } catch (const std::exception& e) {
        Fail(AsVbError(e));
        return false;
    }
}

// Puts the document at target. A name that something other than a filer took in the
// meantime is a clash like any other.
Filing::Placed Filing::Place() {
    if (!inPlace_ && SourceInUse(path_)) {
        report_.Refuse(
            QStringLiteral("קובץ המקור פתוח בתוכנה אחרת ולא ניתן להעביר אותו, המסמך לא תויק :") +
            kCrLf + path_ + kCrLf + QStringLiteral("יש לסגור את הקובץ ולתייק שוב."));
        return Placed::Failed;
    }
    if (inPlace_ || adopt_) {
        return Placed::Yes;
    }
    const QString fileName = target_.mid(LastSeparator(target_) + 1);
    if (fileName.toUtf8().size() > kNameMaxBytes) {
        report_.Refuse(QStringLiteral("שם הקובץ ארוך מדי, המסמך לא תויק :") + kCrLf + fileName);
        return Placed::Failed;
    }
    RemoveAbandonedCopies(dir_);
    const QString& aside = journal_->Entry().aside;
    bool movedAside = false;
    try {
        if (!aside.isEmpty()) {
            MoveAside(target_, aside);
            movedAside = true;
        }
        placement_ = PlaceFile(path_, target_);
        placed_ = true;
        linked_ = placement_.linked;
        return Placed::Yes;
    } catch (const VbError& e) {
        if (movedAside) {
            Do([&] { PutBack(aside, target_); });
        }
        const QString refusal = DiskRefusal(e, path_, target_);
        if (!refusal.isEmpty()) {
            report_.Refuse(refusal);
            return Placed::Failed;
        }
        if (e.Number() != err::FileAlreadyExists || replace_) {
            Fail(e);
            return Placed::Failed;
        }
        if (ExistingFile(target_).isEmpty()) {
            // Taken by something that is no file: a folder of that name.
            Fail(MakeError(err::PathFileAccess));
            return Placed::Failed;
        }
        return Placed::Taken;
    }
}

Filed Filing::Record() {
    // The mail as filed; one that cannot be read is filed all the same, unremembered.
    std::optional<MailIdentity> mail;
    if (mode_ == RequestMode::Mail && MailMemoryOn(report_)) {
        mail = ReadMailIdentity(target_);
    }
    const auto remember = [&](Database& db, const QString& fullName) {
        EnsureMailMemory(db);
        RememberMail(db, *mail, {answer_.details.clientNumber, answer_.details.caseNumber},
                     fullName, Now());
    };
    // A link keeps its source's creation time; a copy would have been made now.
    DocRecord record =
        AddDocToListByAddIn(target_, &answer_.details, linked_ ? Now() : QDateTime(),
                            mail ? remember : std::function<void(Database&, const QString&)>());
    if (record.commitFailed) {
        // A server may have committed the row and lost only the answer: the row tells.
        QString after;
        try {
            after = DocRowState(target_);
        } catch (const std::exception& e) {
            // Nothing is undone and nothing deleted; the next filer finishes it.
            report_.Refuse(
                QStringLiteral("לא ידוע אם המסמך נרשם במערכת, כי הקשר עם מסד הנתונים נותק. "
                               "הקובץ המתויק וקובץ המקור נשארו במקומם, והתיוק יושלם או יבוטל "
                               "בתיוק הבא :") +
                kCrLf + target_ + kCrLf + kCrLf + record.unreported + kCrLf +
                AsVbError(e).Description());
            journal_.reset();
            return {QString(), false, true};
        }
        if (!after.isEmpty() && after != rowBefore_) {
            record.saved = true;
            record.reminders = RewriteReminders(target_, MyUser());
        }
    }
    if (!record) {
        // Nothing this filing put in the archive stays without its row, and a file it was
        // replacing gets its name back.
        if (placed_) {
            Do([&] { UndoFiling(journal_->Entry()); });
        }
        journal_->Remove();
        QStringList why = record.report.Texts();
        if (!record.unreported.isEmpty()) {
            why << record.unreported;
        }
        NotRecorded(why);
        return {};
    }
    for (const Message& m : record.report.Take()) {
        report_.Tell(m.text, m.style);
    }
    const QString& aside = journal_->Entry().aside;
    if (!aside.isEmpty()) {
        QFile::remove(DiskPath(aside));
    }
    QString sourceLeft;
    if (!inPlace_) {
        try {
            RemoveFile(path_);
        } catch (const VbError& e) {
            // A source that another program took away meanwhile is not left anywhere.
            if (e.Number() != err::FileNotFound && e.Number() != err::PathNotFound) {
                sourceLeft = e.Description();
            }
        }
    }
    Filed filed = Told(report_, target_, record.reminders);
    filed.journal = std::shared_ptr<const void>(
        nullptr, [journal = *journal_](std::nullptr_t) mutable { journal.Remove(); });
    if (!sourceLeft.isEmpty()) {
        report_.Tell(QStringLiteral("לא ניתן היה למחוק את קובץ המקור, והוא נשאר במקומו :") + kCrLf +
                         path_ + kCrLf + sourceLeft,
                     vbOKOnly | vbExclamation);
    }
    return filed;
}

// One message: the document was not recorded and its source stays, then why.
void Filing::NotRecorded(const QStringList& why) {
    QString text = QStringLiteral("המסמך לא נרשם במערכת, קובץ המקור נשאר במקומו :") + kCrLf + path_;
    for (const QString& reason : why) {
        text += kCrLf + kCrLf + reason;
    }
    report_.Refuse(text);
}

// The source was taken away, by another program or another filer.
void Filing::TellGone() {
    report_.Tell(QStringLiteral("המסמך כבר אינו נמצא במקומו, ולכן לא תויק :") + kCrLf + path_,
                 vbOKOnly | vbExclamation);
}

Filed Filing::RunTellingGone() {
    try {
        return Run();
    } catch (const std::exception&) {
        if (journal_ || QFileInfo::exists(DiskPath(path_))) {
            throw;
        }
        TellGone();
        return {};
    }
}

Filed Filing::Run() {
    // What filers that were killed or cut off left half done is settled first; it may be
    // this very request.
    if (const std::optional<Filed> earlier =
            FiledEarlier(report_, path_, FinishInterruptedFilings())) {
        return *earlier;
    }
    // Taken away while the dialog was open.
    if (!QFileInfo::exists(DiskPath(path_))) {
        TellGone();
        return {};
    }
    const QString asked = FolderOf(answer_.fileNameToSave);
    // Folders that exist in another case, as a copy from a Windows server has them, are the
    // ones filed into.
    dir_ = CCpath(PathIgnoringCase(asked), report_);
    // Folders come from client and case numbers and codes that people type into the suite.
    const QString archive = QDir::cleanPath(DiskPath(DocsRoot()));
    const QString folder = QDir::cleanPath(DiskPath(dir_));
    if (folder != archive && !folder.startsWith(archive + QLatin1Char('/'))) {
        report_.Refuse(QStringLiteral("ספריית היעד אינה בתוך ספריית המסמכים, המסמך לא תויק :") +
                       kCrLf + dir_);
        return {};
    }
    if (!Do([&] { BuildDirTree(dir_, report_); })) {
        return {};
    }
    if (mode_ == RequestMode::Document) {
        const QString typed = WithoutUnreadable(answer_.fileNameToSave.mid(asked.size()));
        const QString refusal = DocumentNameRefusal(typed);
        if (!refusal.isEmpty()) {
            report_.Refuse(refusal + kCrLf + QStringLiteral("המסמך לא תויק."));
            return {};
        }
        target_ = dir_ + WithoutTrailingBlanksAndDots(typed);
        if (!SourceExt().isEmpty()) {
            target_ += QLatin1Char('.') + SourceExt();
        }
        proposed_ = target_;
    } else if (mode_ == RequestMode::Mail) {
        // Both names are cleaned: the typed one must not lead out of the folder either.
        const QString n = CleanFileName(name_);
        const QString d = CleanFileName(answer_.nameText);
        const QString base = !d.trimmed().isEmpty() && d.compare(n, Qt::CaseInsensitive) != 0
                                 ? d.trimmed()
                                 : n.trimmed();
        const QString refusal = DocumentNameRefusal(base);
        if (!refusal.isEmpty()) {
            report_.Refuse(refusal + kCrLf + QStringLiteral("המסמך לא תויק."));
            return {};
        }
        proposed_ = dir_ + WithoutTrailingBlanksAndDots(base) + QStringLiteral(".msg");
        // The clash is looked for under the name the file will have.
        target_ = ArchivedMailName(proposed_);
    } else {
        return {};
    }
    const QString refusal = SourceRefusal(path_, target_);
    if (!refusal.isEmpty()) {
        report_.Refuse(refusal);
        return {};
    }
    const QString twin = RecordedTwin(dir_, path_, target_);
    if (!twin.isEmpty() && !fileTwin_(twin)) {
        return {};
    }
    // Settled without the lock, since the user may be asked; then checked again under it, as
    // another filer may have filed to the same name meanwhile.
    for (;;) {
        if (!ResolveClash()) {
            return {};
        }
        const QString seen = FileIdentity(target_);
        std::optional<FilingLock> lock;
        try {
            lock.emplace(target_, inPlace_ ? QString() : path_);
        } catch (const std::exception& e) {
            NotRecorded({FormatWithLine(QStringLiteral("WorkWithStr"), AsVbError(e))});
            return {};
        }
        if (const std::optional<Filed> earlier =
                FiledEarlier(report_, path_, FinishInterruptedFilingsOf(target_))) {
            return *earlier;
        }
        // Filed by another filer that held the source first.
        if (!inPlace_ && !QFileInfo::exists(DiskPath(path_))) {
            TellGone();
            return {};
        }
        if (!StillAsSettled(seen)) {
            continue;
        }
        if (!BeginJournal()) {
            return {};
        }
        switch (Place()) {
            case Placed::Yes:
                return Record();
            case Placed::Taken:
                journal_->Remove();
                continue;
            case Placed::Failed:
                journal_->Remove();
                return {};
        }
    }
}

}  // namespace

QString ArchivedMailName(const QString& target) {
    const qsizetype dot = target.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || SourceExt().isEmpty() ||
        target.mid(dot + 1).compare(SourceExt(), Qt::CaseInsensitive) == 0) {
        return target;
    }
    return target + QLatin1Char('.') + SourceExt();
}

QString ExtensionOf(const QString& path) {
    const QString fileName = path.mid(LastSeparator(path) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

Filed FileDocument(RequestMode mode, const QString& path, const QString& name,
                   const FilingAnswer& answer, const ClashResolver& resolve,
                   const TwinQuestion& fileTwin, Report& report) {
    return Filing(mode, path, name, answer, resolve, fileTwin, report).RunTellingGone();
}

Filed FiledBeforeItsSourceWent(const QString& path, Report& report) {
    // Without a journal there is nothing to settle. Main has selected the back-ends.
    if (Journal::Found().empty()) {
        return {};
    }
    return FiledEarlier(report, path, FinishInterruptedFilings()).value_or(Filed{});
}

QString FilingFailureText(const VbError& e, RequestMode mode, const QString& path,
                          const QString& name) {
    return FormatWithLine(QStringLiteral("WorkWithStr"), e) + kCrLf + e.Source() + kCrLf +
           QString::number(static_cast<int>(mode)) + kCrLf + path + kCrLf + name;
}

}  // namespace zv
