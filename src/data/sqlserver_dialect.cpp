#include "data/sqlserver_dialect.h"

#include "data/sql_parts.h"

namespace zv {
namespace {

bool NeedsNationalLiteral(QStringView literal) {
    for (const QChar c : literal) {
        if (c.unicode() > 0x7e) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString AdaptForSqlServer(const QString& tsql) {
    QString out;
    out.reserve(tsql.size() + 32);
    const qsizetype n = tsql.size();
    bool afterLike = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = tsql.at(i);
        if (c == QLatin1Char('\'')) {
            const QStringView literal = QStringView(tsql).mid(i, SqlLiteralEnd(tsql, i) - i);
            const bool national =
                i > 0 &&
                (tsql.at(i - 1) == QLatin1Char('N') || tsql.at(i - 1) == QLatin1Char('n')) &&
                (i == 1 || !IsSqlWordChar(tsql.at(i - 2)));
            if (!national && NeedsNationalLiteral(literal)) {
                out += QLatin1Char('N');
            }
            out += literal;
            i += literal.size();
            afterLike = false;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = tsql.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            out += QStringView(tsql).mid(i, end - i);
            i = end;
            afterLike = false;
        } else if (IsSqlWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsSqlWordChar(tsql.at(j))) {
                ++j;
            }
            const QStringView word = QStringView(tsql).mid(i, j - i);
            afterLike = word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
            out += word;
            i = j;
        } else {
            if (c == QLatin1Char('?') && afterLike) {
                out += QStringLiteral("REPLACE(?, '[', '[[]')");
            } else {
                out += c;
            }
            if (!c.isSpace()) {
                afterLike = false;
            }
            ++i;
        }
    }
    return out;
}

}  // namespace zv
