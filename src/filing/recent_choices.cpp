#include "filing/recent_choices.h"

#include <QSet>

#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "filing/batch_choice.h"
#include "util/hebrew_text.h"
#include "util/state.h"

namespace zv {
namespace {

QString Text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

struct Filed {
    QString client;
    QString tik;
};

// The client and case of every DOCS row of the user, the most recently filed first.
std::vector<Filed> FiledByUser(const QString& user) {
    auto db = Database::Open(QStringLiteral("MDOCS"), IsDocs());
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT CLIENT_NUM, TIK FROM DOCS WHERE LastModificationUser=? "
                       "AND CLIENT_NUM <> '' GROUP BY CLIENT_NUM, TIK "
                       "ORDER BY MAX(LastModificationTime) DESC"),
        dbOpenSnapshot, {BoundText(user)});
    std::vector<Filed> filed;
    for (; !rs->AtEOF(); rs->MoveNext()) {
        filed.push_back({Text(rs->Value(QStringLiteral("CLIENT_NUM"))),
                         Text(rs->Value(QStringLiteral("TIK")))});
    }
    GClose(rs);
    GClose(db);
    return filed;
}

QString Shown(const ChoiceLabels& l) {
    QString text = Isolated(l.lakNum) + QLatin1Char(' ') + l.lakName;
    if (!l.lTik.isEmpty()) {
        text += QStringLiteral(" - ") + l.lTeurSugTik + QLatin1Char(' ') + Isolated(l.lTik);
    }
    return text;
}

}  // namespace

std::vector<RecentChoice> RecentChoices(const QString& user, Report& report, int count) {
    std::vector<RecentChoice> recent;
    QSet<QString> seen;
    for (const Filed& f : FiledByUser(user)) {
        if (static_cast<int>(recent.size()) >= count) {
            break;
        }
        // A Null case and an empty one are the same client without a case.
        const QString key = f.client + QLatin1Char('\n') + f.tik;
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        std::optional<ChoiceLabels> labels = ClientChoice(f.client);
        if (!labels || (!f.tik.isEmpty() && !AddCaseChoice(*labels, f.tik, report))) {
            continue;
        }
        recent.push_back({Shown(*labels), *labels});
    }
    return recent;
}

}  // namespace zv
