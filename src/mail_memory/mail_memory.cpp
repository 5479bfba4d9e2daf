#include "mail_memory/mail_memory.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "data/database.h"
#include "data/sql_parts.h"
#include "data/values.h"
#include "lists/list_query.h"
#include "startup/settings.h"
#include "util/clock.h"
#include "util/file_utils.h"
#include "util/state.h"

namespace zv {
namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// How far back the same subject still speaks for the same case.
constexpr qint64 kSubjectDays = 42;
// Half the weight of a correspondent's filings goes with this age.
constexpr double kCorrespondentHalfLifeDays = 180.0;
// An address whose filings spread over this many clients, none of them most, names none
// (the office's own address, a shared service).
constexpr int kSpreadClients = 3;
constexpr double kLeadingShare = 0.6;
// The least weight of a correspondent suggestion.
constexpr double kCorrespondentFloor = 0.4;
// At most this many references of a mail are looked up: the nearest ones.
constexpr qsizetype kReferencesLooked = 30;

QString Stamp(const QDateTime& when) {
    return when.toUTC().toString(kStamp);
}

QDateTime FromStamp(const QVariant& value) {
    QDateTime t = QDateTime::fromString(value.toString(), kStamp);
    t.setTimeZone(QTimeZone::utc());
    return t;
}

QString ShortDate(const QDateTime& when) {
    return when.toLocalTime().date().toString(QStringLiteral("d.M.yyyy"));
}

QString Quoted(const QString& subject) {
    return QLatin1Char('"') + subject.simplified().left(60) + QLatin1Char('"');
}

// The moment a mail is judged from: its own date, else now.
QDateTime MailMoment(const MailIdentity& mail) {
    return mail.date.isValid() ? mail.date : Now();
}

// The ids of a mail's conversation that it answers, nearest first.
QStringList Answered(const MailIdentity& mail) {
    QStringList ids;
    if (!mail.inReplyTo.isEmpty()) {
        ids << mail.inReplyTo;
    }
    for (qsizetype i = mail.references.size() - 1; i >= 0 && ids.size() < kReferencesLooked; --i) {
        if (!mail.references.at(i).isEmpty() && !ids.contains(mail.references.at(i))) {
            ids << mail.references.at(i);
        }
    }
    return ids;
}

QStringList Addresses(const MailIdentity& mail) {
    QStringList all;
    for (const QString& a : QStringList{mail.from} + mail.to + mail.cc) {
        const QString address = a.trimmed().toLower();
        if (address.contains(QLatin1Char('@')) && !all.contains(address)) {
            all << address;
        }
    }
    return all;
}

// "@domain" of an address: counted as an address of its own, to know the mailbox's domain.
QString DomainOf(const QString& address) {
    return address.mid(address.lastIndexOf(QLatin1Char('@')));
}

QStringList Domains(const QStringList& addresses) {
    QStringList domains;
    for (const QString& a : addresses) {
        if (!domains.contains(DomainOf(a))) {
            domains << DomainOf(a);
        }
    }
    return domains;
}

bool TableExists(Database& docs, const QString& table) {
    if (!docs.IsServer()) {
        return docs
            .Query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                   {table})
            .next();
    }
    // PostgreSQL's information_schema costs a few milliseconds a question, its catalog less
    // than one.
    const QString sql = docs.IsPostgres()
                            ? QStringLiteral("SELECT 1 FROM pg_catalog.pg_tables WHERE "
                                             "schemaname=current_schema() AND tablename=?")
                            : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                             "table_schema=current_schema() AND table_name=?");
    return docs.Query(sql, {table.toLower()}).next();
}

bool MemoryExists(Database& docs) {
    return TableExists(docs, QStringLiteral("ZVF_MAIL"));
}

// One candidate target and what speaks for it.
struct Candidate {
    MailTarget target;
    SuggestionKind kind;
    double weight;
    QString reason;
    QDateTime filedOn;
};

class Ranking {
  public:
    Ranking(Database& docs, const MailIdentity& mail) : docs_(docs), mail_(mail) {}

    std::vector<Suggestion> Best(int count) {
        Conversation();
        Subject();
        Correspondents();
        CodeInSubject();
        std::stable_sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.weight > b.weight;
        });
        std::vector<Suggestion> best;
        std::set<std::pair<QString, QString>> taken;
        for (const Candidate& c : found_) {
            if (int(best.size()) == count) {
                break;
            }
            const auto key = std::make_pair(c.target.client, c.target.caseNumber);
            if (taken.count(key) || !Exists(c.target)) {
                continue;
            }
            taken.insert(key);
            best.push_back({c.target.client, c.target.caseNumber, c.kind, c.reason, c.filedOn});
        }
        return best;
    }

  private:
    // Filed mails of the same conversation: the ones it answers, the ones answering it or
    // answering what it answers, and the ones of its conversation index. Their ids first,
    // each part on its own index, then their rows by key: an OR of the parts, or a join
    // planned without statistics, reads the whole table on the server.
    void Conversation() {
        const QStringList answered = Answered(mail_);
        QStringList parts;
        QVariantList values;
        if (!answered.isEmpty()) {
            parts << QStringLiteral("SELECT ID FROM ZVF_MAIL WHERE MESSAGE_ID IN (%1)")
                         .arg(Placeholders(answered.size()))
                  << QStringLiteral("SELECT MAIL_ID FROM ZVF_MAIL_REF WHERE REF IN (%1)")
                         .arg(Placeholders(answered.size()));
            for (int twice = 0; twice < 2; ++twice) {
                for (const QString& id : answered) {
                    values << id;
                }
            }
        }
        if (!mail_.messageId.isEmpty()) {
            parts << QStringLiteral("SELECT MAIL_ID FROM ZVF_MAIL_REF WHERE REF=?")
                  << QStringLiteral("SELECT ID FROM ZVF_MAIL WHERE MESSAGE_ID=?");
            values << mail_.messageId << mail_.messageId;
        }
        const QString conversation = ConversationKey(mail_.conversationIndex);
        if (!conversation.isEmpty()) {
            parts << QStringLiteral("SELECT ID FROM ZVF_MAIL WHERE CONV_KEY=?");
            values << conversation;
        }
        if (parts.isEmpty()) {
            return;
        }
        QVariantList ids;
        for (QSqlQuery q = docs_.Query(parts.join(QStringLiteral(" UNION ")), values); q.next();) {
            ids << q.value(0).toLongLong();
        }
        if (ids.isEmpty()) {
            return;
        }
        QSqlQuery q = docs_.Query(
            QStringLiteral("SELECT CLIENT_NUM, TIK, FILED_ON, SUBJECT FROM ZVF_MAIL WHERE ID IN "
                           "(%1) ORDER BY FILED_ON DESC, ID DESC")
                .arg(Placeholders(ids.size())),
            ids);
        double weight = 1.0;
        while (q.next()) {
            const QDateTime filed = FromStamp(q.value(2));
            Add({{q.value(0).toString(), q.value(1).toString()},
                 SuggestionKind::Conversation,
                 weight,
                 QStringLiteral("אותה התכתבות כמו ") + Quoted(q.value(3).toString()) +
                     QStringLiteral(" שתויק ב-") + ShortDate(filed),
                 filed});
            weight *= 0.9;
        }
    }

    // Filed mails of the same subject in the weeks before (or after) this one.
    void Subject() {
        const QString key =
            SubjectKey(mail_.subject.isEmpty() ? mail_.conversationTopic : mail_.subject);
        // A subject of a word or two ("שאלה", "Hello") says nothing of a case.
        if (key.size() < 8 || !key.contains(QLatin1Char(' '))) {
            return;
        }
        const QDateTime moment = MailMoment(mail_);
        QSqlQuery q = docs_.Query(
            QStringLiteral("SELECT CLIENT_NUM, TIK, FILED_ON, SUBJECT FROM ZVF_MAIL WHERE "
                           "SUBJECT_KEY=? AND SENT>=? AND SENT<=? ORDER BY SENT DESC, ID DESC"),
            {key, Stamp(moment.addDays(-kSubjectDays)), Stamp(moment.addDays(kSubjectDays))});
        std::map<std::pair<QString, QString>, int> times;
        std::vector<Candidate> seen;
        int total = 0;
        while (q.next()) {
            const MailTarget target{q.value(0).toString(), q.value(1).toString()};
            const QDateTime filed = FromStamp(q.value(2));
            ++total;
            if (times[{target.client, target.caseNumber}]++ == 0) {
                seen.push_back({target, SuggestionKind::Subject, 0.0,
                                QStringLiteral("אותו נושא כמו ") + Quoted(q.value(3).toString()) +
                                    QStringLiteral(" שתויק ב-") + ShortDate(filed),
                                filed});
            }
        }
        // A subject filed to several places speaks for the one that has most of it.
        for (Candidate& c : seen) {
            c.weight = double(times[{c.target.client, c.target.caseNumber}]) / total;
            if (c.weight >= 0.5) {
                Add(c);
            }
        }
    }

    // Targets of the mail's addresses, weighted by how often and how lately each address was
    // filed there, and by how much of the address's filings went there.
    void Correspondents() {
        const QStringList addresses = Addresses(mail_);
        if (addresses.isEmpty()) {
            return;
        }
        QVariantList values;
        for (const QString& a : addresses) {
            values << a;
        }
        QSqlQuery q = docs_.Query(QStringLiteral("SELECT ADDRESS, CLIENT_NUM, TIK, TIMES, LAST_ON "
                                                 "FROM ZVF_MAIL_PEER WHERE ADDRESS IN (%1)")
                                      .arg(Placeholders(addresses.size())),
                                  values);
        struct Row {
            MailTarget target;
            double weight;
            QDateTime last;
        };
        std::map<QString, std::vector<Row>> byAddress;
        std::map<QString, qint64> filings;
        const QDateTime moment = MailMoment(mail_);
        while (q.next()) {
            const QDateTime last = FromStamp(q.value(4));
            const double age = std::max<qint64>(0, last.daysTo(moment));
            filings[q.value(0).toString()] += q.value(3).toLongLong();
            byAddress[q.value(0).toString()].push_back(
                {{q.value(1).toString(), q.value(2).toString()},
                 q.value(3).toDouble() * std::exp2(-age / kCorrespondentHalfLifeDays),
                 last});
        }
        struct Score {
            double weight = 0;
            double best = 0;
            QString address;
            QDateTime last;
        };
        std::map<std::pair<QString, QString>, Score> scores;
        // The mailbox's own addresses are on most mails, whoever they came from, and its
        // domain on nearly all.
        qint64 mails = 0;
        if (QSqlQuery n = docs_.Query(QStringLiteral("SELECT MAX(ID) FROM ZVF_MAIL")); n.next()) {
            mails = n.value(0).toLongLong();
        }
        const QStringList domains = Domains(addresses);
        QSqlQuery d = docs_.Query(QStringLiteral("SELECT ADDRESS, SUM(TIMES) FROM ZVF_MAIL_PEER "
                                                 "WHERE ADDRESS IN (%1) GROUP BY ADDRESS")
                                      .arg(Placeholders(domains.size())),
                                  QVariantList(domains.begin(), domains.end()));
        while (d.next()) {
            filings[d.value(0).toString()] = d.value(1).toLongLong();
        }
        for (const auto& [address, rows] : byAddress) {
            if (filings[address] * 2 > mails || filings[DomainOf(address)] * 5 >= mails * 4) {
                continue;
            }
            double total = 0;
            std::map<QString, double> perClient;
            for (const Row& r : rows) {
                total += r.weight;
                perClient[r.target.client] += r.weight;
            }
            double leading = 0;
            for (const auto& [client, w] : perClient) {
                leading = std::max(leading, w);
            }
            if (total <= 0 ||
                (int(perClient.size()) >= kSpreadClients && leading / total < kLeadingShare)) {
                continue;
            }
            for (const Row& r : rows) {
                const double share = r.weight / total;
                Score& s = scores[{r.target.client, r.target.caseNumber}];
                s.weight += share;
                if (share > s.best) {
                    s.best = share;
                    s.address = address;
                    s.last = r.last;
                }
            }
        }
        for (const auto& [target, s] : scores) {
            if (s.weight >= kCorrespondentFloor) {
                Add({{target.first, target.second},
                     SuggestionKind::Correspondent,
                     s.weight,
                     QStringLiteral("התכתבות קודמת עם ") + s.address,
                     s.last});
            }
        }
    }

    // A case number, or "לקוח <number>", written in the subject.
    void CodeInSubject() {
        static const QRegularExpression caseCode(
            QStringLiteral("(?<![\\w/-])(\\d+-\\d+)(?![\\w/-])"));
        static const QRegularExpression clientCode(
            QStringLiteral("(?:לקוח|client)\\s*(?:מס['׳]?|no\\.?|#)?\\s*(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QString subject = mail_.subject;
        for (auto it = caseCode.globalMatch(subject); it.hasNext();) {
            const QString code = it.next().captured(1);
            Database& zorva = Zorva();
            const ListQuery cases = CasesCodedQuery(zorva.IsServer(), code);
            QSqlQuery q = zorva.Query(cases.Text(), cases.Values());
            std::set<std::pair<QString, QString>> targets;
            while (q.next()) {
                targets.insert({q.value(QStringLiteral("LakNum")).toString(),
                                q.value(QStringLiteral("Tik")).toString()});
            }
            // A code that several cases carry names none of them.
            if (targets.size() == 1) {
                Add({{targets.begin()->first, targets.begin()->second},
                     SuggestionKind::CodeInSubject,
                     1.0,
                     QStringLiteral("מספר התיק בנושא: ") + code,
                     {}});
            }
        }
        for (auto it = clientCode.globalMatch(subject); it.hasNext();) {
            const QString number = it.next().captured(1);
            Add({{number, {}},
                 SuggestionKind::CodeInSubject,
                 0.5,
                 QStringLiteral("מספר הלקוח בנושא: ") + number,
                 {}});
        }
    }

    void Add(const Candidate& c) {
        if (!c.target.client.isEmpty()) {
            found_.push_back(c);
        }
    }

    // Whether the client, and its case, are still there.
    bool Exists(const MailTarget& t) {
        const auto key = std::make_pair(t.client, t.caseNumber);
        if (const auto known = exists_.find(key); known != exists_.end()) {
            return known->second;
        }
        if (!office_) {
            office_ = Database::Open(QStringLiteral("OFFICE"), IsOffice());
        }
        bool there =
            office_
                ->Query(QStringLiteral("SELECT NUM FROM CLIENT WHERE NUM=?"), {BoundText(t.client)})
                .next();
        if (there && !t.caseNumber.isEmpty()) {
            const ListQuery cases = CaseOfClientQuery(Zorva().IsServer(), t.client, t.caseNumber);
            there = Zorva().Query(cases.Text(), cases.Values()).next();
        }
        exists_[key] = there;
        return there;
    }

    // Opened once for the look-ups of one mail: on a server each connection costs more than
    // all of the mail's queries.
    Database& Zorva() {
        if (!zorva_) {
            zorva_ = Database::Open(QStringLiteral("ZORVA"), IsZorva());
        }
        return *zorva_;
    }

    Database& docs_;
    const MailIdentity& mail_;
    std::vector<Candidate> found_;
    std::map<std::pair<QString, QString>, bool> exists_;
    std::unique_ptr<Database> office_;
    std::unique_ptr<Database> zorva_;
};

}  // namespace

bool MailMemoryOn(Report& report) {
    return ReadGlobalKeys(QStringLiteral("Filer"), QStringLiteral("MailMemory"), report)
               .trimmed() != QLatin1String("0");
}

void EnsureMailMemory(Database& docs) {
    // Created once, the last table last. Run for every filing, the statements took locks on
    // the tables that other filers held, and filers on a server deadlocked.
    const QString last = QStringLiteral("ZVF_MAIL_BUILT");
    if (TableExists(docs, last)) {
        return;
    }
    // The first filers of an archive create it one after the other.
    docs.LockName(last);
    if (TableExists(docs, last)) {
        return;
    }
    const QString id = docs.IsServer() ? QStringLiteral("ID BIGSERIAL PRIMARY KEY")
                                       : QStringLiteral("ID INTEGER PRIMARY KEY");
    const QString text =
        docs.IsServer() ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE NOCASE");
    const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZVF_MAIL (%1, FULLNAME %2, CLIENT_NUM %2, "
                       "TIK %2, FILED_ON TEXT, SENT TEXT, MESSAGE_ID TEXT, CONV_KEY TEXT, "
                       "SUBJECT TEXT, SUBJECT_KEY TEXT)")
            .arg(id, text),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZVF_MAIL_MESSAGE ON ZVF_MAIL (MESSAGE_ID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZVF_MAIL_CONV ON ZVF_MAIL (CONV_KEY)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ZVF_MAIL_SUBJECT ON ZVF_MAIL (SUBJECT_KEY, SENT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZVF_MAIL_REF (MAIL_ID BIGINT NOT NULL, "
                       "REF TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZVF_MAIL_REF_REF ON ZVF_MAIL_REF (REF)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZVF_MAIL_PEER (ADDRESS TEXT NOT NULL, "
                       "CLIENT_NUM %1 NOT NULL, TIK %1 NOT NULL, TIMES INTEGER NOT NULL, "
                       "LAST_ON TEXT NOT NULL, PRIMARY KEY (ADDRESS, CLIENT_NUM, TIK))")
            .arg(text),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZVF_MAIL_BUILT (DOC_ID BIGINT NOT NULL)"),
    };
    for (const QString& sql : statements) {
        docs.Execute(sql);
    }
}

void RememberMail(Database& docs, const MailIdentity& mail, const MailTarget& target,
                  const QString& fullName, const QDateTime& filedOn) {
    const QString filed = Stamp(filedOn);
    QSqlQuery inserted = docs.Query(
        QStringLiteral("INSERT INTO ZVF_MAIL (FULLNAME, CLIENT_NUM, TIK, FILED_ON, SENT, "
                       "MESSAGE_ID, CONV_KEY, SUBJECT, SUBJECT_KEY) VALUES (?,?,?,?,?,?,?,?,?) "
                       "RETURNING ID"),
        {BoundText(fullName), BoundText(target.client), BoundText(target.caseNumber), filed,
         Stamp(mail.date.isValid() ? mail.date : filedOn), BoundText(mail.messageId),
         ConversationKey(mail.conversationIndex), BoundText(mail.subject),
         SubjectKey(mail.subject.isEmpty() ? mail.conversationTopic : mail.subject)});
    inserted.next();
    const qint64 id = inserted.value(0).toLongLong();
    inserted.finish();
    for (const QString& ref : Answered(mail)) {
        docs.Execute(QStringLiteral("INSERT INTO ZVF_MAIL_REF (MAIL_ID, REF) VALUES (?,?)"),
                     {id, ref});
    }
    const QStringList addresses = Addresses(mail);
    for (const QString& address : addresses + Domains(addresses)) {
        docs.Execute(QStringLiteral("INSERT INTO ZVF_MAIL_PEER (ADDRESS, CLIENT_NUM, TIK, TIMES, "
                                    "LAST_ON) VALUES (?,?,?,1,?) ON CONFLICT (ADDRESS, "
                                    "CLIENT_NUM, TIK) DO UPDATE SET TIMES=ZVF_MAIL_PEER.TIMES+1, "
                                    "LAST_ON=CASE WHEN excluded.LAST_ON>ZVF_MAIL_PEER.LAST_ON "
                                    "THEN excluded.LAST_ON ELSE ZVF_MAIL_PEER.LAST_ON END"),
                     {address, BoundText(target.client), BoundText(target.caseNumber),
                      Stamp(mail.date.isValid() ? mail.date : filedOn)});
    }
}

int BuildMailMemory(const std::function<void(int done, int total)>& progress,
                    const std::function<bool()>& stop) {
    struct Row {
        qint64 id;
        QString fullName;
        MailTarget target;
        QDateTime filedOn;
    };
    std::vector<Row> rows;
    {
        auto docs = Database::Open(QStringLiteral("MDOCS"), IsDocs());
        docs->BeginTrans();
        EnsureMailMemory(*docs);
        docs->CommitTrans();
        qint64 after = 0;
        if (QSqlQuery q = docs->Query(QStringLiteral("SELECT MAX(DOC_ID) FROM ZVF_MAIL_BUILT"));
            q.next()) {
            after = q.value(0).toLongLong();
        }
        QSqlQuery q = docs->Query(
            QStringLiteral("SELECT ID, FULLNAME, CLIENT_NUM, TIK, LastModificationTime, "
                           "DateCreated FROM DOCS WHERE ID>? ORDER BY ID"),
            {after});
        while (q.next()) {
            const QString fullName = q.value(1).toString();
            const QString lower = fullName.toLower();
            if (!lower.endsWith(QLatin1String(".eml")) && !lower.endsWith(QLatin1String(".msg"))) {
                continue;
            }
            const QVariant when = q.value(4).isNull() ? q.value(5) : q.value(4);
            rows.push_back({q.value(0).toLongLong(),
                            fullName,
                            {q.value(2).toString(), q.value(3).toString()},
                            when.typeId() == QMetaType::QDateTime
                                ? when.toDateTime()
                                : QDateTime::fromString(when.toString(), kStamp)});
        }
    }
    constexpr size_t kBatch = 100;
    int remembered = 0;
    for (size_t start = 0; start < rows.size();) {
        // The files are read before the transaction, so that filers do not wait on them.
        std::vector<std::pair<const Row*, MailIdentity>> read;
        size_t end = start;
        while (end < rows.size() && end - start < kBatch && !stop()) {
            const Row& row = rows[end++];
            if (auto mail = ReadMailIdentity(DiskPath(MainPath() + row.fullName))) {
                read.emplace_back(&row, *mail);
            }
        }
        if (end == start) {
            break;
        }
        auto docs = Database::Open(QStringLiteral("MDOCS"), IsDocs());
        docs->BeginTrans();
        for (const auto& [row, mail] : read) {
            // Filed since the build began, or by a build cut off before its mark.
            if (docs->Query(QStringLiteral("SELECT 1 FROM ZVF_MAIL WHERE FULLNAME=?"),
                            {row->fullName})
                    .next()) {
                continue;
            }
            RememberMail(*docs, mail, row->target, row->fullName,
                         row->filedOn.isValid() ? row->filedOn : Now());
            ++remembered;
        }
        docs->Execute(QStringLiteral("DELETE FROM ZVF_MAIL_BUILT"));
        docs->Execute(QStringLiteral("INSERT INTO ZVF_MAIL_BUILT (DOC_ID) VALUES (?)"),
                      {rows[end - 1].id});
        docs->CommitTrans();
        start = end;
        progress(int(end), int(rows.size()));
    }
    return remembered;
}

std::vector<Suggestion> SuggestTargets(Database& docs, const MailIdentity& mail, int count) {
    if (!MemoryExists(docs)) {
        return {};
    }
    return Ranking(docs, mail).Best(count);
}

std::vector<Suggestion> SuggestTargets(const MailIdentity& mail, int count) {
    try {
        auto docs = Database::Open(QStringLiteral("MDOCS"), IsDocs());
        return SuggestTargets(*docs, mail, count);
    } catch (const std::exception&) {
        return {};
    }
}

QString SubjectKey(const QString& subject) {
    static const QRegularExpression prefix(
        QStringLiteral("^\\s*(?:\\[[^\\]]*\\]|(?:re|fw|fwd|aw|sv|השב|הועבר|תשובה|העברה)\\s*"
                       "(?:\\[\\d+\\]|\\(\\d+\\))?\\s*[:：])\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = subject;
    for (QRegularExpressionMatch m = prefix.match(s); m.hasMatch() && m.capturedLength() > 0;
         m = prefix.match(s)) {
        s = s.mid(m.capturedEnd());
    }
    return s.simplified().toCaseFolded();
}

QString ConversationKey(const QByteArray& conversationIndex) {
    return conversationIndex.size() < 22 ? QString()
                                         : QString::fromLatin1(conversationIndex.left(22).toHex());
}

}  // namespace zv
