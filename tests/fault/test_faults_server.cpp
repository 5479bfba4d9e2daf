// Filings whose server fails them, on a cluster of this program's own, so that stopping it
// disturbs no other test. The server commits a filing's DOCS row but its answer never reaches
// the filer: with the server still there the filer learns the row is in and completes the
// filing; with the server gone it undoes nothing and says it does not know, and the same
// request run again once the server is back completes it. A proxy in front of the cluster
// loses the answer. And the server stops while a filing waits for it.
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "filing_fixture.h"
#include "run_tool.h"
#include "util/state.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPort = 55434;
const QString kUnknown = u"לא ידוע אם המסמך נרשם"_s;
const QStringList kRequest{"--client", "1001", "--reminder", "20-03-2026 09:30"};
const QString kFiled = u"DOC1001/letter.pdf"_s;  // where the request files letter.pdf
const QString kNotRecorded = u"המסמך לא נרשם במערכת, קובץ המקור נשאר במקומו :"_s;

// Passes the PostgreSQL protocol between the installation's clients and the cluster, byte for
// byte, in a thread of its own so that the test can wait on the filer. Told to, it loses the
// answer to the first COMMIT of a session that wrote DOCS: the COMMIT goes to the server, the
// server answers, and the client's connection is closed instead.
class Proxy : public QThread {
  public:
    enum Mode : int {
        Pass,
        LoseAnswer,  // only that session is cut
        LoseServer,  // every session is cut, and new ones are refused (Down) until told
        Down,
    };

    Proxy(QString at, QString server) : at_(std::move(at)), server_(std::move(server)) {
        start();
        ready_.acquire();
    }
    ~Proxy() override {
        quit();
        wait();
    }

    std::atomic<int> mode{Pass};
    std::atomic<int> lost{0};  // answers kept from a client

  protected:
    void run() override {
        QLocalServer listener;
        listener.listen(at_);
        connect(&listener, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* client = listener.nextPendingConnection()) {
                if (mode == Down) {
                    client->abort();
                    client->deleteLater();
                } else {
                    Open(listener, client);
                }
            }
        });
        ready_.release();
        exec();
    }

  private:
    struct Session {
        QPointer<QLocalSocket> client, server;
        QByteArray pending;      // the client's bytes short of a whole message
        bool started = false;    // past the startup messages, which have no type byte
        bool wroteDocs = false;  // an INSERT or UPDATE of DOCS went through this session
        bool losing = false;     // the COMMIT went out; its answer is held back
        bool cutAll = false;     // with the answer, every session goes
        QByteArray answer;
    };

    void Open(QLocalServer& listener, QLocalSocket* client) {
        auto s = std::make_shared<Session>();
        s->client = client;
        s->server = new QLocalSocket(&listener);
        s->server->connectToServer(server_);
        if (!s->server->waitForConnected(5000)) {
            client->abort();
            return;
        }
        connect(client, &QLocalSocket::readyRead, [this, s] { FromClient(*s); });
        connect(s->server, &QLocalSocket::readyRead,
                [this, s, &listener] { FromServer(listener, *s); });
        for (QLocalSocket* end : {s->client.get(), s->server.get()}) {
            connect(end, &QLocalSocket::disconnected, [s, end] {
                for (QLocalSocket* either : {s->client.get(), s->server.get()}) {
                    if (either && either != end) {
                        either->disconnectFromServer();
                    }
                }
                end->deleteLater();
            });
        }
    }

    void FromClient(Session& s) {
        s.pending += s.client->readAll();
        while (!s.losing) {
            const qsizetype head = s.started ? 1 : 0;
            if (s.pending.size() < head + 4) {
                return;
            }
            const qsizetype size = head + qFromBigEndian<qint32>(s.pending.constData() + head);
            if (s.pending.size() < size) {
                return;
            }
            const QByteArray message = s.pending.left(size);
            s.pending.remove(0, size);
            if (!s.started) {
                // An SSL or GSS request is answered with one byte; the startup message follows.
                const qint32 code = qFromBigEndian<qint32>(message.constData() + 4);
                s.started = code != 80877103 && code != 80877104;
            } else if (message[0] == 'Q') {
                Watch(s, QString::fromUtf8(message.mid(5).chopped(1)));
            }
            if (s.server) {
                s.server->write(message);
            }
        }
    }

    void Watch(Session& s, const QString& sql) {
        static const QRegularExpression writesDocs(u"\\b(INSERT\\s+INTO|UPDATE)\\s+\"?docs\\b"_s,
                                                   QRegularExpression::CaseInsensitiveOption);
        s.wroteDocs = s.wroteDocs || writesDocs.match(sql).hasMatch();
        // One answer is lost; after it the proxy passes everything again, or is down.
        int m = mode;
        if (s.wroteDocs && sql == u"COMMIT"_s && (m == LoseAnswer || m == LoseServer) &&
            mode.compare_exchange_strong(m, m == LoseAnswer ? Pass : Down)) {
            s.losing = true;
            s.cutAll = m == LoseServer;
        }
    }

    void FromServer(QLocalServer& listener, Session& s) {
        const QByteArray data = s.server->readAll();
        if (!s.losing) {
            if (s.client) {
                s.client->write(data);
            }
            return;
        }
        // The answer ends with ReadyForQuery: 'Z', length 5, the transaction status.
        s.answer += data;
        if (s.answer.size() < 6 || !s.answer.right(6).startsWith(QByteArray("Z\0\0\0\5", 5))) {
            return;
        }
        ++lost;
        const QList<QLocalSocket*> cut = s.cutAll ? listener.findChildren<QLocalSocket*>()
                                                  : QList<QLocalSocket*>{s.client, s.server};
        for (QLocalSocket* socket : cut) {
            if (socket) {
                socket->abort();
            }
        }
    }

    const QString at_, server_;
    QSemaphore ready_;
};

}  // namespace

class TestFaultsServer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        proxy_->mode = Proxy::Pass;
        proxy_->lost = 0;
    }

    void initTestCase() {
        const Ran started = Cluster(u"start"_s);
        if (started.code == 77) {
            QSKIP("the PostgreSQL server programs are missing");
        }
        QVERIFY2(started.code == 0, qPrintable(started.err));
        const QString socket = u"/.s.PGSQL.%1"_s.arg(kPort);
        socketDir_ = QFileInfo(clusterDir_.filePath(u"pg"_s)).canonicalFilePath();
        proxy_ = std::make_unique<Proxy>(proxyDir_.path() + socket, socketDir_ + socket);
        QVERIFY(QFileInfo::exists(proxyDir_.path() + socket));
        // The sample installations of this program reach the cluster through the proxy.
        qputenv("ZV_PG_HOST", proxyDir_.path().toUtf8());
        qputenv("ZV_PG_PORT", QByteArray::number(kPort));
        qputenv("ZV_PG_USER", "postgres");
    }

    void cleanupTestCase() {
        proxy_.reset();
        Cluster(u"stop"_s);
    }

    void answerLost_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("server stays") << int(Proxy::LoseAnswer);
        QTest::newRow("server gone, the request run again once it is back")
            << int(Proxy::LoseServer);
    }

    void answerLost() {
        QFETCH(int, mode);
        FilingFixture f(true);
        const QString source = f.Source(u"letter.pdf"_s);
        const QString archived = f.Docs() + '/' + kFiled;
        proxy_->mode = mode;

        ProcessResult r = f.RunBatch(kRequest, 1, source, u"letter"_s);

        QCOMPARE(proxy_->lost.load(), 1);
        if (mode == Proxy::LoseServer) {
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(kUnknown), qPrintable(r.err));
            QCOMPARE(Content(source), QByteArray("document"));
            QCOMPARE(Content(archived), QByteArray("document"));
            proxy_->mode = Proxy::Pass;
            r = f.RunBatch(kRequest, 1, source, u"letter"_s);
        }
        // Filed once: archived, one row with its reminders, the source gone, no journal left.
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, archived + '\n');
        QVERIFY(!QFile::exists(source));
        QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), QStringList{u"letter.pdf"_s});
        QCOMPARE(Content(archived), QByteArray("document"));
        const QList<QVariantMap> rows =
            Rows(u"MDOCS"_s, "SELECT * FROM DOCS WHERE FULLNAME=?", {FullName(kFiled)});
        QCOMPARE(rows.size(), 1);
        QStringList handlers = rows[0]["METAPEL"].toString().split(';');
        QStringList reminded;
        for (const QVariantMap& memo :
             Rows(u"BM"_s, "SELECT METAPEL FROM UMEMO WHERE ID=?", {rows[0]["ID"]})) {
            reminded << memo["METAPEL"].toString();
        }
        handlers.sort();
        reminded.sort();
        QCOMPARE(reminded, handlers);
        QVERIFY(QDir(f.DataDir() + u"/Dat1/Filing"_s).entryList({u"*.journal"_s}).isEmpty());
    }

    // The filing waits for DOCS, which another session holds, and the server stops then: once it
    // is up again, the files and the rows are as they were, with no half row.
    void serverStopsMidRequest() {
        FilingFixture f(true);
        const QString source = f.Source(u"letter.pdf"_s);
        const QStringList before = f.State();
        QSqlDatabase holder = Connect(u"MDOCS"_s + VolnaGlobNum());
        QVERIFY(QSqlQuery(holder).exec(u"BEGIN"_s));
        QVERIFY(QSqlQuery(holder).exec(u"LOCK TABLE docs IN ACCESS EXCLUSIVE MODE"_s));
        ProcessResult filed;
        std::jthread filer([&] {
            filed = f.RunBatch({"--client", "1001"}, 1, source, u"letter"_s);
        });
        QSqlQuery waiting(Connect(u"postgres"_s));
        const QString sql =
            u"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
            "AND datname = 'MDOCS%1'"_s.arg(VolnaGlobNum());
        QTRY_VERIFY_WITH_TIMEOUT(
            waiting.exec(sql) && waiting.next() && waiting.value(0).toInt() == 1, 60000);
        QCOMPARE(Cluster(u"halt"_s).code, 0);
        holder.close();
        filer.join();

        QCOMPARE(filed.status, 1);
        QCOMPARE(filed.out, QString());
        QVERIFY2(filed.err.startsWith(kNotRecorded), qPrintable(filed.err));
        QCOMPARE(Cluster(u"resume"_s).code, 0);
        QCOMPARE(f.State(), before);
        QCOMPARE(Content(source), QByteArray("document"));
    }

  private:
    Ran Cluster(const QString& action) const {
        return Run(QStringLiteral(ZV_PG_CLUSTER),
                   {action, clusterDir_.filePath(u"pg"_s), QString::number(kPort)});
    }
    // A session of its own on one database of the cluster, past the proxy.
    QSqlDatabase Connect(const QString& database) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, database + u"-holder"_s);
        db.setHostName(socketDir_);
        db.setPort(kPort);
        db.setUserName(u"postgres"_s);
        db.setDatabaseName(database);
        db.open();
        return db;
    }
    QTemporaryDir clusterDir_, proxyDir_;
    QString socketDir_;
    std::unique_ptr<Proxy> proxy_;
};

QTEST_MAIN(TestFaultsServer)
#include "test_faults_server.moc"
