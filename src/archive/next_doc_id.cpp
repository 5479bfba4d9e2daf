#include "archive/next_doc_id.h"

#include <limits>

#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "util/errors.h"
#include "util/state.h"

namespace zv {

int32_t GetNextIdDOCS(Database& db, Report& report) {
    if (IsDocs()) {
        return 0;
    }
    int32_t next = 0;
    std::unique_ptr<Recordset> rs;
    try {
        rs = db.OpenRecordset(
            QStringLiteral("SELECT max(") + QStringLiteral("ID") + QStringLiteral(") FROM [DOCS]"),
            dbOpenDynaset);
        QVariant max = rs->RecordCount() > 0 ? rs->Value(rs->FieldName(0)) : QVariant();
        // The file database sorts text above every number: a row whose ID is empty or not a
        // number would stand as the highest and give 1 for ever. Only numbers count.
        if (!max.isNull() && max.typeId() != QMetaType::LongLong &&
            max.typeId() != QMetaType::Double) {
            GClose(rs);
            rs = db.OpenRecordset(QStringLiteral("SELECT max(ID) FROM [DOCS] WHERE "
                                                 "typeof(ID) IN ('integer', 'real')"),
                                  dbOpenSnapshot);
            max = rs->Value(rs->FieldName(0));
        }
        if (rs->RecordCount() > 0) {
            const qint64 value = max.isNull() ? 1 : qint64(GetLngFromStr(max)) + 1;
            if (value > std::numeric_limits<int32_t>::max()) {
                throw MakeError(err::Overflow);
            }
            next = static_cast<int32_t>(value);
        } else {
            next = 1;
        }
    } catch (const std::exception& e) {
        report.Tell(FormatWithLine(QStringLiteral("GetNextIdDOCS"), AsVbError(e)));
    }
    GClose(rs);
    return next;
}

}  // namespace zv
