#include "filing/batch_choice.h"

#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "lists/list_query.h"
#include "util/state.h"

namespace zv {

std::optional<ChoiceLabels> ClientChoice(const QString& clientNum) {
    auto db = Database::Open(QStringLiteral("OFFICE"), IsOffice());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [CLIENT] WHERE [NUM]=?"),
                                dbOpenSnapshot, {BoundText(clientNum)});
    std::optional<ChoiceLabels> labels;
    if (rs->RecordCount() > 0) {
        labels.emplace();
        TakeClientRow(rs->CurrentRecord(), *labels);
    }
    GClose(rs);
    GClose(db);
    return labels;
}

bool AddCaseChoice(ChoiceLabels& labels, const QString& caseNumber, Report& report) {
    auto db = Database::Open(QStringLiteral("ZORVA"), IsZorva());
    const ListQuery cases = NamesOpenQuery(db->IsServer(), labels.lakNum);
    auto rs = db->OpenRecordset(cases.Text(), dbOpenSnapshot, cases.Values());
    bool found = false;
    while (!found && !rs->AtEOF()) {
        if (rs->Value(QStringLiteral("Tik")).toString() == caseNumber) {
            TakeCaseRow(rs->CurrentRecord(), labels, report);
            found = true;
        } else {
            rs->MoveNext();
        }
    }
    GClose(rs);
    GClose(db);
    return found;
}

}  // namespace zv
