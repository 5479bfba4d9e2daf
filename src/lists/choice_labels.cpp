#include "lists/choice_labels.h"

#include <QSet>
#include <QSqlRecord>

#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "lists/kind_text.h"
#include "util/errors.h"
#include "util/state.h"

namespace zv {
namespace {

QString Text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

QString Field(const QSqlRecord& row, const char* name) {
    return Text(row.value(QLatin1String(name)));
}

// "first last", trimmed; a Null part counts as empty text.
QString JoinName(const QString& first, const QString& last) {
    return (first + QLatin1Char(' ') + last).trimmed();
}

QString RowName(const QSqlRecord& row) {
    return JoinName(Field(row, "F_NAME"), Field(row, "L_NAME"));
}

// The kind name of a case row; a failure is reported in the given format and leaves the
// name empty rather than the name of the case chosen before.
QString KindOfRow(const QSqlRecord& row, const char* separator, Report& report) {
    QString kind;
    report.Step(
        [separator](const VbError& e) {
            return QStringLiteral("0-") + QString::number(e.Number()) + QLatin1String(separator) +
                   e.Description();
        },
        [&] {
            kind = KindText(row.value(QStringLiteral("OptKey")),
                            row.value(QStringLiteral("TIK_ID")), true);
        });
    return kind;
}

QString TikIdAsInteger(const QSqlRecord& row) {
    return QString::number(GetIntFromStr(row.value(QStringLiteral("TIK_ID"))));
}

// The kind letter and sub-kind of a name-list row by its kind; false for a kind without a
// folder rule.
bool NameRowKind(const QSqlRecord& row, int optKey, QString& letter, QString& sugTik) {
    switch (optKey) {
        case 1:
            letter = QStringLiteral("N");
            return true;
        case 2:
            letter = QStringLiteral("W");
            return true;
        case 3:
            letter = QStringLiteral("G");
            return true;
        case 4:
        case 6:
        case 8:
        case 12:
        case 13:
        case 14:
            letter = QStringLiteral("H");
            sugTik = TikIdAsInteger(row);
            return true;
        case 5:
        case 7:
        case 10:
            letter = QStringLiteral("L");
            return true;
        case 11:
            letter = QStringLiteral("T");
            sugTik = TikIdAsInteger(row);
            return true;
        case 17: {
            static const QSet<QString> known{"F", "N", "W", "G", "H", "T", "L"};
            letter = Field(row, "Sug");
            if (!known.contains(letter)) {
                return false;
            }
            sugTik = TikIdAsInteger(row);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void TakeClientRow(const QSqlRecord& row, ChoiceLabels& labels) {
    labels.lakNum = Field(row, "NUM");
    labels.lblSug = QStringLiteral("F");
    labels.lakName = RowName(row);
    labels.lSugTik.clear();
    labels.lTik.clear();
    labels.lTikNum.clear();
    labels.lTeurSugTik.clear();
    labels.lTeurTik.clear();
}

void TakeCaseRow(const QSqlRecord& row, ChoiceLabels& labels, Report& report) {
    labels.lblSug = Field(row, "Sug");
    labels.lSugTik = Field(row, "TIK_ID");
    labels.lTik = Field(row, "Tik");
    labels.lTikNum = Field(row, "Code");
    labels.lTeurSugTik = KindOfRow(row, " - ", report);
    labels.lTeurTik = RowName(row);
}

bool TakeNameRow(const QSqlRecord& row, ChoiceLabels& labels, Report& report) {
    bool isNumber = false;
    const int optKey = row.value(QStringLiteral("OptKey")).toInt(&isNumber);
    if (!isNumber) {
        return false;
    }
    ChoiceLabels chosen = labels;
    chosen.lakNum = Field(row, "LakNum");
    if (optKey == 0) {
        // A client has no case: the case chosen before must not stay with it.
        chosen.lblSug = QStringLiteral("F");
        chosen.lTikNum = chosen.lakNum;
        chosen.lSugTik.clear();
        chosen.lTik.clear();
    } else {
        QString letter;
        QString sugTik;
        if (!NameRowKind(row, optKey, letter, sugTik)) {
            return false;
        }
        chosen.lblSug = letter;
        chosen.lSugTik = sugTik;
        chosen.lTik = Field(row, "Tik");
        // A general case is filed under its case number, every other case under its code.
        chosen.lTikNum = optKey == 11 ? chosen.lTik : Field(row, "Code");
    }
    chosen.lakName = GetClientTeur(chosen.lakNum, report);
    chosen.lTeurSugTik = KindOfRow(row, "--", report);
    chosen.lTeurTik = RowName(row);
    labels = chosen;
    return true;
}

QString GetClientTeur(const QVariant& num, Report& report) {
    const QString number = Text(num);
    QString name = number;
    report.Step(
        [](const VbError& e) {
            return QString::number(e.Number()) + QStringLiteral(" -GetClientTeur- ") +
                   e.Description();
        },
        [&] {
            auto db = Database::Open(QStringLiteral("OFFICE"), IsOffice());
            auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [CLIENT] WHERE [NUM]=?"),
                                        dbOpenSnapshot, {BoundText(number)});
            if (rs->RecordCount() > 0) {
                name = JoinName(Text(rs->Value(QStringLiteral("F_NAME"))).trimmed(),
                                Text(rs->Value(QStringLiteral("L_NAME"))).trimmed());
            }
            GClose(rs);
            GClose(db);
        });
    return name;
}

}  // namespace zv
