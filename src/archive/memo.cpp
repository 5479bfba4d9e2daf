#include "archive/memo.h"

#include <QStringList>
#include <functional>

#include "archive/memo_date.h"
#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/report.h"
#include "util/state.h"

namespace zv {
namespace {

// A document's reminders in UMEMO: MTYPE says whose row it is (31 and 32 are this filer's; the
// other types belong to the rest of the suite and are never touched), RTYPE how the suite's
// reminder program shows it.
struct MemoKind {
    int16_t mtype;
    int16_t rtype;
};
constexpr MemoKind kPopupMemo{31, 2};
constexpr MemoKind kRegularMemo{32, 3};

// The table of the document rows whose reminders these are, as the reports name it.
const auto kTable = QStringLiteral("DOCS");

bool IsTrueVal(const QVariant& v) {
    return !v.isNull() && v.toBool();
}
bool IsFalseVal(const QVariant& v) {
    return !v.isNull() && !v.toBool();
}

// Ends the writing at the first failure: the transaction is undone in any case.
struct Failed {};

class MemoWriter {
  public:
    MemoWriter(Recordset& doc, const QString& user) : doc_(doc), user_(user) {}
    ~MemoWriter() {
        GClose(rs_);
        GClose(db_);
    }
    MemoWriter(const MemoWriter&) = delete;
    MemoWriter& operator=(const MemoWriter&) = delete;

    MemoOutcome Run() {
        try {
            Write();
        } catch (const Failed&) {
            outcome_.saved = false;
        }
        outcome_.failures = failures_.Texts();
        return outcome_;
    }

  private:
    void Write() {
        int32_t id = 0;
        Do([&] { id = GetLngFromStr(doc_.Value(QStringLiteral("ID"))); });
        if (id == 0) {
            failures_.Tell(QStringLiteral("בעיה בקוד זיהוי בטבלה : ") + kTable);
            throw Failed{};
        }
        const QString idText = QString::number(id);
        const bool server = IsBM();
        Do([&] {
            db_ = Database::Open(QStringLiteral("BM"), server);
            db_->BeginTrans();
            db_->LockName(QStringLiteral("UMEMO ") + idText);
        });
        Do([&] {
            db_->Execute((server ? QStringLiteral("DELETE FROM UMEMO WHERE ([MTYPE]=")
                                 : QStringLiteral("DELETE * FROM UMEMO WHERE ([MTYPE]=")) +
                         QString::number(kPopupMemo.mtype) + QStringLiteral(" OR [MTYPE]=") +
                         QString::number(kRegularMemo.mtype) + QStringLiteral(") AND [ID]=") +
                         idText);
        });

        QVariant isMemo, isJumpMemo, memoDate, memoHour, handlers;
        Do([&] {
            isMemo = doc_.Value(QStringLiteral("IsMemo"));
            isJumpMemo = doc_.Value(QStringLiteral("IsJumpMemo"));
            memoDate = doc_.Value(QStringLiteral("MemoDate"));
            memoHour = doc_.Value(QStringLiteral("MemoHour"));
            handlers = doc_.Value(QStringLiteral("METAPEL"));
        });
        const bool hasReminder = IsFalseVal(isMemo);
        const auto emptyRows = server ? QStringLiteral("SELECT * FROM UMEMO WHERE 1=0")
                                      : QStringLiteral("SELECT * FROM UMEMO WHERE FALSE");
        QDateTime moment;

        Do([&] { rs_ = db_->OpenRecordset(emptyRows, dbOpenDynaset); });
        if (IsTrueVal(isJumpMemo) && hasReminder && Moment(memoDate, memoHour, moment)) {
            WriteRows(handlers, kPopupMemo, id, moment);
        }
        GClose(rs_);
        Do([&] { rs_ = db_->OpenRecordset(emptyRows, dbOpenDynaset); });
        if (hasReminder && Moment(memoDate, memoHour, moment)) {
            WriteRows(handlers, kRegularMemo, id, moment);
        }
        GClose(rs_);
        Do([&] { db_->CommitTrans(); });
        GClose(db_);
    }

    // One row per handler, empty names included. A handler named twice gets one row: the
    // second would only be refused as a duplicate.
    void WriteRows(const QVariant& handlers, MemoKind kind, int32_t id, const QDateTime& moment) {
        const QString text = handlers.isNull() ? QString() : handlers.toString();
        if (text.isEmpty()) {
            return;
        }
        QStringList written;
        for (const QString& handler : text.split(QLatin1Char(';'))) {
            if (written.contains(handler, Qt::CaseInsensitive)) {
                continue;
            }
            written << handler;
            Do([&] {
                rs_->AddNew();
                rs_->SetValue(QStringLiteral("USER97"), user_);
                rs_->SetValue(QStringLiteral("METAPEL"), handler);
                rs_->SetValue(QStringLiteral("MTYPE"), int(kind.mtype));
                rs_->SetValue(QStringLiteral("RTYPE"), int(kind.rtype));
                rs_->SetValue(QStringLiteral("ID"), id);
                rs_->SetValue(QStringLiteral("MEMOTIME"), moment);
                rs_->SetValue(QStringLiteral("DateUpdated"), Now());
                rs_->Update();
            });
        }
    }

    // The reminder's moment; a stored date that is no date ends the writing, as no reminder
    // can be made of it.
    bool Moment(const QVariant& date, const QVariant& hour, QDateTime& moment) {
        const bool formed = GetmDate(date, hour, moment, failures_);
        if (!failures_.IsEmpty()) {
            throw Failed{};
        }
        return formed;
    }

    // One statement. A duplicate row is skipped, as it adds nothing; any other failure is
    // noted in the procedure's report format and ends the writing.
    void Do(const std::function<void()>& statement) {
        const bool done = failures_.Step(
            [&](const VbError& e) {
                return QLatin1Char(' ') + QString::number(e.Number()) +
                       QStringLiteral("-CheckMemo-\r\n") + kTable + QLatin1Char('-') +
                       DocumentId() + QStringLiteral("\r\n") + e.Description();
            },
            [&] {
                try {
                    statement();
                } catch (const VbError& e) {
                    if (e.Number() != err::JetDuplicate) {
                        throw;
                    }
                    if (rs_ && rs_->EditMode() != dbEditNone) {
                        rs_->CancelUpdate();
                    }
                }
            });
        if (!done) {
            throw Failed{};
        }
    }

    QString DocumentId() const {
        try {
            return doc_.Value(QStringLiteral("ID")).toString();
        } catch (const std::exception&) {
            return QString();
        }
    }

    Recordset& doc_;
    const QString user_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> rs_;
    MemoOutcome outcome_;
    Report failures_;
};

}  // namespace

MemoOutcome CheckMemo(Recordset* rs, const QString& user) {
    try {
        if (!rs || rs->RecordCount() == 0 || rs->AtBOF() || rs->AtEOF()) {
            return {};
        }
    } catch (const std::exception&) {
        return {};
    }
    return MemoWriter(*rs, user).Run();
}

}  // namespace zv
