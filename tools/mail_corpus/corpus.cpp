#include "mail_corpus/corpus.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <array>
#include <random>

#include "mail_corpus/mail_writer.h"
#include "sample_install/sample_data.h"

namespace zv {

namespace {

// Where a mail belongs: a client, and one of its cases or its own folder.
struct Target {
    QString client;
    QString caseNumber;
};

struct Person {
    Correspondent who;
    int target = 0;
    bool seen = false;
};

struct Conversation {
    int target = 0;
    int person = 0;
    QString topic;  // the subject without reply or forward prefixes
    QString lastId;
    QStringList references;
    QByteArray index;
    bool lastFromOffice = false;
};

// Kinds of case a mail is filed to, besides a client's own folder: those of a client's own
// list in the sample installation.
constexpr std::array kMailCaseKinds{1, 2, 3, 4, 5, 10};

constexpr std::array kTopics{
    "בקשה לדחיית מועד דיון",
    "חוזה שכירות - טיוטה",
    "הסכם פשרה",
    "חשבונית לתשלום",
    "זימון לישיבה",
    "מסמכים לחתימה",
    "עדכון בתיק",
    "פסק דין",
    "כתב תביעה מתוקן",
    "תצהיר עדות ראשית",
    "ייפוי כוח",
    "שאלה בנוגע לירושה",
    "העברת בעלות ברכב",
    "אישור קבלת מסמכים",
    "תיאום פגישה",
    "Meeting next week",
    "Signed agreement",
    "Invoice for services",
    "הודעה על שינוי כתובת",
};
constexpr std::array kFirstNames{"אורי", "נועה", "דנה",  "יוסי", "מיכל", "עמית", "רון", "תמר",
                                 "אבי",  "שירה", "גלעד", "ליאת", "חיים", "סיגל", "עידו"};
constexpr std::array kLatinFirst{"uri",   "noa",  "dana",  "yossi", "michal",
                                 "amit",  "ron",  "tamar", "avi",   "shira",
                                 "gilad", "liat", "haim",  "sigal", "ido"};
constexpr std::array kLastNames{"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אברהם", "גולן"};
constexpr std::array kLatinLast{"cohen", "levi",  "mizrahi", "peretz",
                                "biton", "dahan", "avraham", "golan"};
constexpr std::array kDomains{"gmail.example", "walla.example", "lawfirm.example",  "holon.example",
                              "bank.example",  "court.example", "insurance.example"};
constexpr std::array kListTags{"[לקוחות] ", "[office-list] "};

class Draw {
  public:
    explicit Draw(quint32 draw) : engine_(draw) {}
    int Below(int n) { return int(engine_() % quint32(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    quint32 Next() { return engine_(); }

  private:
    std::mt19937 engine_;
};

QList<Target> SampleTargets() {
    QList<Target> targets;
    SampleData(SampleOptions{})
        .Rows(QStringLiteral("LOOKFOR"), [&targets](const QVariantList& row) {
            const int kind = row.at(1).toInt();
            if (kind == 0) {
                targets.append({row.at(0).toString(), QString()});
            } else if (std::find(kMailCaseKinds.begin(), kMailCaseKinds.end(), kind) !=
                       kMailCaseKinds.end()) {
                targets.append({row.at(0).toString(), row.at(3).toString()});
            }
        });
    return targets;
}

class CorpusWriter {
  public:
    CorpusWriter(const CorpusOptions& options)
        : options_(options), draw_(options.draw), targets_(SampleTargets()) {}

    bool Write(QString* error) {
        if (!QDir().mkpath(options_.folder)) {
            *error = QStringLiteral("cannot create %1").arg(options_.folder);
            return false;
        }
        QByteArray manifest = "file\tkind\tclient\tcase\torder\n";
        QDateTime date(QDate(2026, 1, 4), QTime(8, 30), Qt::UTC);
        for (int order = 1; order <= options_.count; ++order) {
            date = date.addSecs(60 * (20 + draw_.Below(300)));
            QString kind;
            MailFacts mail = NextMail(date, &kind);
            const Target& target = targets_.at(conversations_.at(current_).target);
            const bool msg = draw_.Chance(50);
            const QString name =
                QStringLiteral("%1.%2").arg(order, 4, 10, QChar(u'0')).arg(msg ? "msg" : "eml");
            if (!Save(mail, msg, QDir(options_.folder).filePath(name), error)) {
                return false;
            }
            manifest += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                            .arg(name, kind, target.client, target.caseNumber)
                            .arg(order)
                            .toUtf8();
        }
        QFile file(QDir(options_.folder).filePath(QString::fromLatin1(kManifestName)));
        if (!file.open(QIODevice::WriteOnly) || file.write(manifest) != manifest.size() ||
            !file.flush()) {
            *error = QStringLiteral("cannot write %1").arg(file.fileName());
            return false;
        }
        return true;
    }

  private:
    // The next mail: a reply in a recent conversation, a new one with someone already seen,
    // or a new one with someone never seen before.
    MailFacts NextMail(const QDateTime& date, QString* kind) {
        const int roll = draw_.Below(100);
        if (!conversations_.isEmpty() && roll < 55) {
            *kind = QStringLiteral("reply");
            return Reply(date);
        }
        const bool anyoneSeen =
            std::any_of(people_.begin(), people_.end(), [](const Person& p) { return p.seen; });
        if (!anyoneSeen || roll < 70) {
            *kind = QStringLiteral("stranger");
            return Start(NewPerson(), date, false);
        }
        *kind = QStringLiteral("known");
        int person = draw_.Below(int(people_.size()));
        while (!people_.at(person).seen) {
            person = (person + 1) % int(people_.size());
        }
        return Start(person, date, true);
    }

    int NewPerson() {
        const int n = int(people_.size());
        const int first = draw_.Below(int(kFirstNames.size()));
        const int last = draw_.Below(int(kLastNames.size()));
        Person person;
        person.who.name =
            QString::fromUtf8(kFirstNames[first]) + u' ' + QString::fromUtf8(kLastNames[last]);
        person.who.address = QStringLiteral("%1.%2%3@%4")
                                 .arg(kLatinFirst[first], kLatinLast[last])
                                 .arg(n)
                                 .arg(kDomains[draw_.Below(int(kDomains.size()))]);
        person.target = draw_.Below(int(targets_.size()));
        people_.append(person);
        return n;
    }

    MailFacts Start(int person, const QDateTime& date, bool mayNameTheCase) {
        Conversation c;
        c.person = person;
        c.target = people_.at(person).target;
        if (draw_.Chance(10)) {
            c.topic = QString::fromUtf8(kListTags[draw_.Below(int(kListTags.size()))]);
        }
        c.topic += QString::fromUtf8(kTopics[draw_.Below(int(kTopics.size()))]) +
                   QStringLiteral(" %1").arg(100 + conversations_.size());
        const Target& target = targets_.at(c.target);
        if (mayNameTheCase && !target.caseNumber.isEmpty() && draw_.Chance(10)) {
            c.topic += QStringLiteral(" (תיק %1-%2)").arg(target.client, target.caseNumber);
        }
        c.index = NewConversationIndex(date, draw_.Next());
        c.lastFromOffice = draw_.Chance(30);
        conversations_.append(c);
        current_ = int(conversations_.size()) - 1;
        return Compose(date, QString(), false);
    }

    MailFacts Reply(const QDateTime& date) {
        // Among the recent conversations, as replies mostly follow soon.
        const int recent = qMin(15, int(conversations_.size()));
        current_ = int(conversations_.size()) - 1 - draw_.Below(recent);
        Conversation& c = conversations_[current_];
        c.lastFromOffice = !c.lastFromOffice;
        c.index = ReplyConversationIndex(c.index, draw_.Next());
        const bool forward = draw_.Chance(15);
        const bool hebrew = draw_.Chance(50);
        const QString prefix = forward
                                   ? (hebrew ? QStringLiteral("הועבר: ") : QStringLiteral("Fwd: "))
                                   : (hebrew ? QStringLiteral("השב: ") : QStringLiteral("Re: "));
        return Compose(date, prefix, forward);
    }

    // The next mail of the current conversation, between the office and its correspondent.
    MailFacts Compose(const QDateTime& date, const QString& prefix, bool forward) {
        Conversation& c = conversations_[current_];
        Person& person = people_[c.person];
        person.seen = true;
        const Correspondent office =
            c.target % 2 == 0 ? Correspondent{QStringLiteral("מזכירות המשרד"),
                                              QStringLiteral("office@law-office.example")}
                              : Correspondent{QStringLiteral("עו\"ד רון שמיר"),
                                              QStringLiteral("ron@law-office.example")};
        MailFacts mail;
        mail.from = c.lastFromOffice ? office : person.who;
        mail.to = {c.lastFromOffice ? person.who : office};
        if (draw_.Chance(20)) {
            mail.cc = {Correspondent{QStringLiteral("ארכיון"),
                                     QStringLiteral("archive@law-office.example")}};
        }
        mail.subject = prefix + c.topic;
        mail.conversationTopic = c.topic;
        mail.conversationIndex = c.index;
        mail.date = date;
        mail.messageId = QStringLiteral("%1.%2@%3")
                             .arg(draw_.Next(), 8, 16, QChar(u'0'))
                             .arg(date.toSecsSinceEpoch())
                             .arg(mail.from.address.section(u'@', 1));
        if (!c.lastId.isEmpty()) {
            c.references.append(c.lastId);
            while (c.references.size() > 8) {
                c.references.removeFirst();
            }
            mail.references = c.references;
            if (!forward) {
                mail.inReplyTo = c.lastId;
            }
        }
        c.lastId = mail.messageId;
        return mail;
    }

    bool Save(MailFacts mail, bool msg, const QString& path, QString* error) {
        const Conversation& c = conversations_.at(current_);
        if (!msg) {
            static const std::array<QByteArray, 3> kCharsets{"UTF-8", "windows-1255", "ISO-8859-8"};
            EmlForm form;
            form.charset = kCharsets[std::size_t(draw_.Below(3))];
            form.encoding = draw_.Chance(50) ? 'B' : 'Q';
            form.fold = draw_.Chance(30);
            QFile file(path);
            const QByteArray bytes = EmlBytes(mail, form);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                *error = QStringLiteral("cannot write %1").arg(path);
                return false;
            }
            return true;
        }
        MsgForm form;
        form.unicode = draw_.Chance(75);
        form.exchangeSender = c.lastFromOffice && draw_.Chance(50);
        // A mail Outlook kept inside the organisation: the conversation index alone.
        if (!mail.inReplyTo.isEmpty() && draw_.Chance(10)) {
            mail.inReplyTo.clear();
            mail.references.clear();
        }
        return WriteMsg(mail, form, path, error);
    }

    CorpusOptions options_;
    Draw draw_;
    QList<Target> targets_;
    QList<Person> people_;
    QList<Conversation> conversations_;
    int current_ = 0;
};

}  // namespace

bool WriteCorpus(const CorpusOptions& options, QString* error) {
    return CorpusWriter(options).Write(error);
}

}  // namespace zv
