// The PostgreSQL and SQL Server rewrites on any statement text. Besides not failing, they
// must leave every complete string literal as it stands, in its order.

#include <QRegularExpression>

#include "data/pg_dialect.h"
#include "data/sqlserver_dialect.h"
#include "fuzz_support.h"

namespace {

// The complete '...' literals of a statement, outside [identifiers]. An unclosed bracket or
// literal ends the scan.
QStringList Literals(const QString& sql) {
    static const QRegularExpression token(QStringLiteral(R"(\[[^\]]*\]|'(?:[^']|'')*+'|[\['])"));
    QStringList found;
    for (const QRegularExpressionMatch& m : token.globalMatch(sql)) {
        if (m.capturedLength() == 1) {
            break;
        }
        if (m.captured().startsWith(u'\'')) {
            found << m.captured();
        }
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = QString::fromUtf8(zv::fuzz::Bytes(data, size));
    for (const QString& out : {zv::AdaptForPostgres(sql), zv::AdaptForSqlServer(sql)}) {
        qsizetype from = 0;
        for (const QString& literal : Literals(sql)) {
            const qsizetype at = out.indexOf(literal, from);
            if (at < 0) {
                zv::fuzz::Fail("string literals stay as they are",
                               sql + QStringLiteral("\n=> ") + out);
            }
            from = at + literal.size();
        }
    }
    return 0;
}
