#include "archive/docs_row.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTime>
#include <functional>

#include "archive/date_values.h"
#include "archive/memo.h"
#include "archive/next_doc_id.h"
#include "archive/remark.h"
#include "data/database.h"
#include "data/record_edit.h"
#include "data/recordset.h"
#include "data/values.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/state.h"

namespace zv {
namespace {

// DOCS.Source of every row this filer writes: the suite tells by it where a document came from.
constexpr int kSourceFiler = 9;

// A duplicate outside the save ends the recording at once.
struct Abandon {};

// The reminder time as stored: "HH:MM", and 08:00 for an empty time box (no text, or the
// box's empty mask).
QString MemoHourText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("__:__")) {
        return QStringLiteral("08:00");
    }
    const QTime time = QTime::fromString(trimmed, QStringLiteral("H:m"));
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : text;
}

// The file's creation time; file systems that keep none give its last change.
QDateTime CreationTime(const QFileInfo& info) {
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

// The path as DOCS stores it: below MainPath, with the suite's separators.
QString StoredPath(const QString& fullPath) {
    QString rel = fullPath.mid(MainPath().size());
    return rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The rows of a stored path. It compares without case on every back-end, as on the file
// databases and a usual SQL Server; PostgreSQL compares text with case.
std::unique_ptr<Recordset> OpenDocRows(Database& db, const QString& rel, int type) {
    return db.OpenRecordset(
        db.IsPostgres() ? QStringLiteral("SELECT * FROM DOCS WHERE lower([FullName])=lower(?)")
                        : QStringLiteral("SELECT * FROM DOCS WHERE [FullName]=?"),
        type, {BoundText(rel)});
}

class DocRowWriter {
  public:
    DocRowWriter(const QString& fullPath, const QDateTime& created,
                 const std::function<void(Database&, const QString&)>& alongside)
        : fullPath_(fullPath), created_(created), alongside_(alongside) {}
    ~DocRowWriter() {
        GClose(rs_);
        GClose(db_);
    }
    DocRowWriter(const DocRowWriter&) = delete;
    DocRowWriter& operator=(const DocRowWriter&) = delete;

    DocRecord Run(const DocDetails* details) {
        try {
            record_.saved = Record(details);
        } catch (const Abandon&) {
            record_.saved = false;
        }
        if (record_.saved) {
            record_.reminders = CheckMemo(rs_.get(), MyUser());
        }
        return record_;
    }

  private:
    bool Record(const DocDetails* details) {
        if (!IsFileExist(fullPath_)) {
            return false;
        }
        const QString rel = StoredPath(fullPath_);
        const bool server = IsDocs();

        bool opened = false;
        Do([&] {
            db_ = Database::Open(QStringLiteral("MDOCS"), server);
            db_->BeginTrans();
            db_->LockName(QStringLiteral("DOCS ") + rel.toCaseFolded());
            opened = true;
        });
        if (opened) {
            Do([&] { rs_ = OpenDocRows(*db_, rel, dbOpenDynaset); });
        }
        if (!rs_) {
            return false;
        }

        bool existing = false;
        Do([&] { existing = rs_->RecordCount() > 0; });
        if (existing) {
            GEdit(rs_.get(), record_.report);
            if (!server) {
                Do([&] {
                    if (GetLngFromStr(rs_->Value(QStringLiteral("ID"))) == 0) {
                        AssignId();
                    }
                });
            }
        } else {
            GAddNew(rs_.get(), record_.report);
            if (!server) {
                Do([&] { AssignId(); });
            }
            Set(QStringLiteral("IsMemo"), true);
        }

        const QFileInfo file(DiskPath(fullPath_));
        if (created_.isValid()) {
            Set(QStringLiteral("DateCreated"), created_);
        } else if (file.exists()) {
            Set(QStringLiteral("DateCreated"), CreationTime(file));
        }
        SetText(QStringLiteral("FULLNAME"), rel);
        SetText(QStringLiteral("ShortName"), rel.mid(rel.lastIndexOf(QLatin1Char('\\')) + 1));
        SetText(QStringLiteral("DirPath"), rel.left(rel.lastIndexOf(QLatin1Char('\\')) + 1));
        Set(QStringLiteral("DirMone"), 0);

        if (details) {
            SetFromDialog(*details);
        } else {
            SetText(QStringLiteral("Metapel"), MyUserName());
            SetText(QStringLiteral("Teur"), {});
            SetText(QStringLiteral("SecTeur"), {});
            Set(QStringLiteral("PARTOF"), 0);
            Set(QStringLiteral("Status"), 2);
        }
        Set(QStringLiteral("Source"), kSourceFiler);
        if (details) {
            SetText(QStringLiteral("CLIENT_NUM"), details->clientNumber);
            SetText(QStringLiteral("SUG"), details->kindLetter);
            Set(QStringLiteral("IDTik"), int(GetIntFromStr(details->subKind)));
            SetText(QStringLiteral("TIK"), details->caseNumber);
            SetText(QStringLiteral("NUM"), details->caseCode);
        }

        QString why;
        const long failure = GUpdate(rs_.get(), record_.report, &why);
        if (failure != 0) {
            // GUpdate keeps a duplicate to itself; the user must still learn why.
            if (failure == err::JetDuplicate || failure == err::ServerIntegrity) {
                record_.unreported = why;
            }
            return false;
        }
        if (alongside_) {
            // A savepoint that cannot even be set fails the commit below: all or nothing.
            try {
                db_->TryPart([&] { alongside_(*db_, rel); });
            } catch (const std::exception&) {
            }
        }
        try {
            db_->CommitTrans();
            return true;
        } catch (const std::exception& e) {
            // Told by the filing once it knows whether the row is there after all.
            record_.commitFailed = true;
            record_.unreported =
                FormatWithLine(QStringLiteral("AddDocToListByAddIn"), AsVbError(e)) +
                QStringLiteral("\r\n") + fullPath_;
            return false;
        }
    }

    void SetFromDialog(const DocDetails& d) {
        SetText(QStringLiteral("Metapel"), d.handlers);
        SetText(QStringLiteral("Teur"), d.description);
        SetText(QStringLiteral("SecTeur"), d.moreDescription);
        Set(QStringLiteral("IsMemo"), !d.reminder);
        if (d.reminder) {
            Set(QStringLiteral("MemoDate"), DateBoxValue(d.reminderDate));
            SetText(QStringLiteral("MemoHour"), MemoHourText(d.reminderTime));
            Set(QStringLiteral("IsJumpMemo"), d.popup);
        }
        Set(QStringLiteral("RecieveDate"), DateBoxValue(d.receivedDate));
        Set(QStringLiteral("LastModificationTime"), Now());
        SetText(QStringLiteral("LastModificationUser"), MyUserName());
        if (d.createdUnlocked) {
            Set(QStringLiteral("DateCreated"), DateBoxValue(d.createdDate));
        }
        if (!d.remark.trimmed().isEmpty()) {
            Do([&] {
                rs_->SetValue(QStringLiteral("Body"),
                              AppendRemark(rs_->Value(QStringLiteral("Body")), d.remark));
            });
        }
        Set(QStringLiteral("PARTOF"), d.origin.value_or(0));
        Set(QStringLiteral("Status"), d.status.value_or(0));
    }

    void AssignId() { rs_->SetValue(QStringLiteral("ID"), GetNextIdDOCS(*db_, record_.report)); }

    void Set(const QString& field, const QVariant& value) {
        Do([&] { rs_->SetValue(field, value); });
    }

    // Text columns hold a string, empty rather than Null when there is no text.
    void SetText(const QString& field, const QString& text) {
        Set(field, text.isNull() ? QStringLiteral("") : text);
    }

    // One statement: a duplicate ends the recording silently, any other failure is noted
    // with the path and the next statement runs.
    void Do(const std::function<void()>& statement) {
        record_.report.Step(
            [&](const VbError& e) {
                return FormatWithLine(QStringLiteral("AddDocToListByAddIn"), e) +
                       QStringLiteral("\r\n") + fullPath_;
            },
            [&] {
                try {
                    statement();
                } catch (const VbError& e) {
                    if (e.Number() == err::JetDuplicate) {
                        record_.unreported =
                            FormatWithLine(QStringLiteral("AddDocToListByAddIn"), e);
                        throw Abandon{};
                    }
                    throw;
                }
            });
    }

    const QString fullPath_;
    const QDateTime created_;
    const std::function<void(Database&, const QString&)>& alongside_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> rs_;
    DocRecord record_;
};

}  // namespace

DocRecord AddDocToListByAddIn(const QString& fullPath, const DocDetails* details,
                              const QDateTime& created,
                              const std::function<void(Database&, const QString&)>& alongside) {
    return DocRowWriter(fullPath, created, alongside).Run(details);
}

QString DocRowState(const QString& fullPath) {
    const auto db = Database::Open(QStringLiteral("MDOCS"), IsDocs());
    const auto rs = OpenDocRows(*db, StoredPath(fullPath), dbOpenSnapshot);
    if (rs->RecordCount() == 0) {
        return QString();
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (rs->MoveFirst(); !rs->AtEOF(); rs->MoveNext()) {
        const QSqlRecord row = rs->CurrentRecord();
        for (int i = 0; i < row.count(); ++i) {
            digest.addData(
                (row.fieldName(i) + QLatin1Char('=') + row.value(i).toString() + QChar(0x1f))
                    .toUtf8());
        }
        digest.addData(QByteArrayView("\x1e"));
    }
    return QString::fromLatin1(digest.result().toHex());
}

bool HasDocRow(const QString& fullPath) {
    try {
        return !DocRowState(fullPath).isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

MemoOutcome RewriteReminders(const QString& fullPath, const QString& user) {
    try {
        const auto db = Database::Open(QStringLiteral("MDOCS"), IsDocs());
        auto rs = OpenDocRows(*db, StoredPath(fullPath), dbOpenSnapshot);
        return CheckMemo(rs.get(), user);
    } catch (const std::exception& e) {
        return {false, {FormatPlain(QStringLiteral("CheckMemo"), AsVbError(e))}};
    }
}

}  // namespace zv
