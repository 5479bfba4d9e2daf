// bench_mail_memory [MAILS] [RUNS]
// Times the suggestions for a mail with MAILS (default 100,000) filed mails remembered, on a
// fresh sample installation with the file databases and, when the test cluster is announced
// (ZV_PG_HOST, ZV_PG_PORT, ZV_PG_USER, as the CTest fixture "pg" sets them), on PostgreSQL.
// Prints per back-end and kind of mail the median and the highest of RUNS runs, in ms.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "data/database.h"
#include "data/sql_parts.h"
#include "filing_fixture.h"
#include "mail_memory/mail_memory.h"
#include "test_server.h"
#include "util/state.h"

namespace {

constexpr int kClients = 12;

zv::MailIdentity Mail(int n) {
    zv::MailIdentity m;
    m.messageId = QStringLiteral("m%1@bench").arg(n);
    if (n % 3 != 0) {
        m.inReplyTo = QStringLiteral("m%1@bench").arg(n - 1);
        m.references = {QStringLiteral("m%1@bench").arg(n - n % 3), m.inReplyTo};
    }
    m.from = QStringLiteral("person%1@client%2.example").arg(n % 500).arg(n % kClients);
    m.to = {QStringLiteral("office@firm.example")};
    m.subject = QStringLiteral("Re: נושא מספר %1 של התיק").arg(n / 3);
    m.date = QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()).addSecs(n * 60);
    return m;
}

QString Stamp(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Rows of one table written many to a statement: one statement a mail took the server nine
// minutes for 100,000.
class Batch {
  public:
    Batch(zv::Database& db, const QString& head, int columns)
        : db_(db),
          head_(head),
          row_(QLatin1Char('(') + zv::Placeholders(columns) + QLatin1Char(')')) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Add(const QVariantList& row) {
        values_ += row;
        if (++rows_ == kRows) {
            Flush();
        }
    }

    void Flush() {
        if (rows_ == 0) {
            return;
        }
        QStringList rows(rows_, row_);
        db_.Execute(head_ + rows.join(QLatin1Char(',')), values_);
        values_.clear();
        rows_ = 0;
    }

  private:
    static constexpr int kRows = 50;
    zv::Database& db_;
    QString head_;
    QString row_;
    QVariantList values_;
    int rows_ = 0;
};

// The rows RememberMail writes for each mail, written in batches in one transaction.
void Fill(int mails) {
    auto db = zv::Database::Open(QStringLiteral("MDOCS"), zv::IsDocs());
    db->BeginTrans();
    zv::EnsureMailMemory(*db);
    struct Peer {
        qint64 times = 0;
        QString last;
    };
    std::map<std::tuple<QString, QString, QString>, Peer> peers;
    Batch mail(*db,
               QStringLiteral("INSERT INTO ZVF_MAIL (ID, FULLNAME, CLIENT_NUM, TIK, FILED_ON, "
                              "SENT, MESSAGE_ID, CONV_KEY, SUBJECT, SUBJECT_KEY) VALUES "),
               10);
    Batch ref(*db, QStringLiteral("INSERT INTO ZVF_MAIL_REF (MAIL_ID, REF) VALUES "), 2);
    for (int n = 0; n < mails; ++n) {
        const zv::MailIdentity m = Mail(n);
        const QString client = QString::number(1001 + n % kClients);
        const QString sent = Stamp(m.date);
        mail.Add({n + 1, QStringLiteral("\\DOCS\\m%1.eml").arg(n), client, QString(""), sent, sent,
                  m.messageId, zv::ConversationKey(m.conversationIndex), m.subject,
                  zv::SubjectKey(m.subject)});
        QStringList answered;
        for (const QString& id :
             QStringList{m.inReplyTo} + QStringList(m.references.rbegin(), m.references.rend())) {
            if (!id.isEmpty() && !answered.contains(id)) {
                answered << id;
                ref.Add({n + 1, id});
            }
        }
        const QStringList addresses = QStringList{m.from} + m.to;
        for (const QString& address : addresses) {
            for (const QString& key :
                 {address, address.mid(address.lastIndexOf(QLatin1Char('@')))}) {
                Peer& p = peers[{key, client, QString("")}];
                ++p.times;
                p.last = std::max(p.last, sent);
            }
        }
    }
    mail.Flush();
    ref.Flush();
    Batch peer(
        *db,
        QStringLiteral("INSERT INTO ZVF_MAIL_PEER (ADDRESS, CLIENT_NUM, TIK, TIMES, LAST_ON) "
                       "VALUES "),
        5);
    for (const auto& [key, p] : peers) {
        peer.Add({std::get<0>(key), std::get<1>(key), std::get<2>(key), p.times, p.last});
    }
    peer.Flush();
    db->CommitTrans();
}

void Time(const char* backEnd, const char* kind, const zv::MailIdentity& mail, int runs) {
    std::vector<double> ms;
    size_t found = 0;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        found = zv::SuggestTargets(mail).size();
        if (i > 0) {  // the first warms the caches
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s\t%s\tmedian %.1f ms\thighest %.1f ms\t%zu suggestions\n", backEnd, kind,
                ms[ms.size() / 2], ms.back(), found);
}

void Bench(bool server, int mails, int runs) {
    zv::test::FilingFixture f(server);
    QElapsedTimer timer;
    timer.start();
    Fill(mails);
    const char* name = server ? "PostgreSQL" : "SQLite";
    std::printf("%s\t%d mails remembered in %.1f s\n", name, mails, timer.elapsed() / 1000.0);
    zv::MailIdentity reply = Mail(mails);
    reply.inReplyTo = QStringLiteral("m%1@bench").arg(mails / 2);
    reply.references = {reply.inReplyTo};
    Time(name, "reply", reply, runs);
    zv::MailIdentity known = Mail(mails + 1);
    known.inReplyTo.clear();
    known.references.clear();
    known.subject = QStringLiteral("שאלה");
    Time(name, "known correspondent", known, runs);
    zv::MailIdentity stranger = known;
    stranger.from = QStringLiteral("someone@stranger.example");
    Time(name, "stranger", stranger, runs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Each figure as it comes: filling the server takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int mails = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    Bench(false, mails, runs);
    if (!zv::TestServerOptions().serverDataSource.isEmpty()) {
        Bench(true, mails, runs);
    } else {
        std::printf("PostgreSQL\tno test cluster announced\n");
    }
    return 0;
}
