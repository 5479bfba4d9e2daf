// The suggestions over a corpus of mails in conversations (.eml and .msg, replies, forwards,
// Hebrew subjects, known correspondents and strangers): in the manifest's order, each mail is
// first asked for with --suggest, as a mail not filed yet, then filed to its true client and
// case with --batch. Prints the figures and fails below the goals. On the file databases;
// with ZV_MAIL_ACCURACY_SERVER=1 on the test cluster ZV_PG_HOST, ZV_PG_PORT and ZV_PG_USER name
// (not in CI: one back-end's run takes long enough).
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "filing_fixture.h"
#include "test_server.h"

using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

class TestMailAccuracy : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void corpus() {
        QTemporaryDir corpus;
        QCOMPARE(
            QProcess::execute(QStringLiteral(ZV_MAIL_CORPUS),
                              {u"corpus"_s, u"--out"_s, corpus.path(), u"--count"_s, u"300"_s}),
            0);
        QStringList lines = QString::fromUtf8(Content(corpus.filePath(u"manifest.tsv"_s)))
                                .split('\n', Qt::SkipEmptyParts);
        lines.removeFirst();
        std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
            return a.section('\t', 4).toInt() < b.section('\t', 4).toInt();
        });

        const bool server = qEnvironmentVariable("ZV_MAIL_ACCURACY_SERVER") == u"1"_s;
        ZV_REQUIRE_TEST_SERVER_IF(server);
        FilingFixture f(server);
        struct Tally {
            int mails = 0, top1 = 0, top3 = 0, any = 0;
        };
        std::map<QString, Tally> tally;
        for (const QString& line : lines) {
            const QStringList field = line.split('\t');
            const QString file = field[0], kind = field[1], client = field[2], tik = field[3];
            const QString source = f.Source(file, Content(corpus.filePath(file)));
            const ProcessResult asked = f.RunBatch({u"--suggest"_s}, 2, source, file);
            QVERIFY2(asked.status == 0 || asked.status == 1, qPrintable(asked.err));
            const QStringList suggested = asked.out.split('\n', Qt::SkipEmptyParts);
            const QString truth = client + '\t' + tik + '\t';
            if (kind == u"stranger"_s && !suggested.isEmpty()) {
                qInfo("a stranger's %s got: %s", qPrintable(file), qPrintable(suggested.first()));
            }
            Tally& t = tally[kind];
            ++t.mails;
            t.any += suggested.isEmpty() ? 0 : 1;
            t.top1 += !suggested.isEmpty() && suggested.first().startsWith(truth) ? 1 : 0;
            t.top3 += std::any_of(suggested.begin(), suggested.end(),
                                  [&](const QString& s) { return s.startsWith(truth); })
                          ? 1
                          : 0;
            QStringList options{u"--client"_s, client};
            if (!tik.isEmpty()) {
                options << u"--case"_s << tik;
            }
            const ProcessResult filed = f.RunBatch(options, 2, source, file);
            QVERIFY2(filed.status == 0, qPrintable(file + u": "_s + filed.err));
        }
        const auto share = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
        for (const auto& [kind, t] : tally) {
            qInfo("%s, %s: %d mails, top-1 %.1f%%, top-3 %.1f%%, any suggestion %.1f%%",
                  server ? "PostgreSQL" : "SQLite", qPrintable(kind), t.mails,
                  share(t.top1, t.mails), share(t.top3, t.mails), share(t.any, t.mails));
        }
        QVERIFY(share(tally[u"reply"_s].top1, tally[u"reply"_s].mails) >= 98.0);
        QVERIFY(share(tally[u"known"_s].top3, tally[u"known"_s].mails) >= 85.0);
        QVERIFY(share(tally[u"stranger"_s].any, tally[u"stranger"_s].mails) <= 2.0);
    }
};

QTEST_MAIN(TestMailAccuracy)
#include "test_mail_accuracy.moc"
