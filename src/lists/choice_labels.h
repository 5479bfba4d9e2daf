#pragma once
// The selection labels of the filing dialog as one plain value, and how a chosen row of the
// client list, a client's case list or the name list sets them. The list windows and a
// filing without a window take rows through the same functions, so both label alike.

#include <QString>
#include <QVariant>

class QSqlRecord;

#include "util/report.h"

namespace zv {

struct ChoiceLabels {
    QString lakNum;       // LakNum: client number
    QString lakName;      // LakName: client display name
    QString lblSug;       // LblSug: kind letter(s), "F" for a client without a case
    QString lSugTik;      // LSugTik: sub-kind number
    QString lTik;         // LTik: case number
    QString lTikNum;      // LTikNum: case code
    QString lTeurSugTik;  // LTeurSugTik: name of the case kind
    QString lTeurTik;     // LTeurTik: case description
};

// A row of CLIENT: the client's number and name; the case labels are cleared.
void TakeClientRow(const QSqlRecord& row, ChoiceLabels& labels);
// A row of the client's case list: kind letter, sub-kind, case number and code, kind name and
// description. A kind name that cannot be read is noted in report and left empty.
void TakeCaseRow(const QSqlRecord& row, ChoiceLabels& labels, Report& report);
// A row of the name list of the whole database, by its kind, client name included. False,
// and the labels unchanged, for a row the dialog cannot take: a kind without a folder rule,
// or kind 17 with a letter of no known kind. Failures are noted in report.
bool TakeNameRow(const QSqlRecord& row, ChoiceLabels& labels, Report& report);

// The display name of a client number, or the number itself when unknown (a failure noted
// in report).
QString GetClientTeur(const QVariant& num, Report& report);

}  // namespace zv
