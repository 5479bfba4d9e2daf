#include "data/pg_dialect.h"

#include <QRegularExpression>

#include "data/sql_parts.h"

namespace zv {
namespace {

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The column before a LIKE (skipping NOT) gets "::text", as SQL Server converts numbers
// to text for LIKE and PostgreSQL does not.
void CastOperandBeforeLike(QString& out) {
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1).isSpace()) {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && IsSqlWordChar(out.at(start - 1))) {
        --start;
    }
    if (out.mid(start, end - start).compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0) {
        end = start;
        while (end > 0 && out.at(end - 1).isSpace()) {
            --end;
        }
        start = end;
        while (start > 0 && IsSqlWordChar(out.at(start - 1))) {
            --start;
        }
    }
    if (start < end && !out.at(start).isDigit()) {
        out.insert(end, QStringLiteral("::text"));
    }
}

// Whether an ESCAPE clause follows a LIKE pattern that ends before position i.
bool FollowedByEscape(const QString& sql, qsizetype i) {
    while (i < sql.size() && sql.at(i).isSpace()) {
        ++i;
    }
    return sql.mid(i, 6).compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0 &&
           (i + 6 == sql.size() || !IsSqlWordChar(sql.at(i + 6)));
}

}  // namespace

QString AdaptForPostgres(const QString& tsql) {
    QString sql = tsql;
    QString limit;
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+)TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch t = top.match(sql);
    if (t.hasMatch()) {
        limit = t.captured(2);
        sql = t.captured(1) + sql.mid(t.capturedEnd(0));
    }

    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    bool patternNext = false;  // the next literal is the pattern of a LIKE
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = SqlLiteralEnd(sql, i);
            out += sql.mid(i, end - i);
            i = end;
            if (patternNext && !FollowedByEscape(sql, i)) {
                // A backslash in a pattern is an ordinary character, as on SQL Server.
                out += QStringLiteral(" ESCAPE ''");
            }
            patternNext = false;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                out += sql.mid(i);
                break;
            }
            const QString name = sql.mid(i + 1, close - i - 1);
            patternNext = false;
            out += IsPlainIdentifier(name) ? name
                                           : QLatin1Char('"') + name.toLower() + QLatin1Char('"');
            i = close + 1;
        } else if (IsSqlWordChar(c) && (i == 0 || !IsSqlWordChar(sql.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && IsSqlWordChar(sql.at(j))) {
                ++j;
            }
            const QString word = sql.mid(i, j - i);
            if (word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                CastOperandBeforeLike(out);
                out += QStringLiteral("ILIKE");
                patternNext = true;
            } else {
                // N'...' is a literal still.
                patternNext = patternNext && word == QLatin1String("N") && j < n &&
                              sql.at(j) == QLatin1Char('\'');
                out += word;
            }
            i = j;
        } else {
            out += c;
            ++i;
            // A bound pattern keeps its backslashes ordinary too.
            if (c == QLatin1Char('?') && patternNext && !FollowedByEscape(sql, i)) {
                out += QStringLiteral(" ESCAPE ''");
            }
            if (!c.isSpace()) {
                patternNext = false;
            }
        }
    }

    if (!limit.isEmpty()) {
        qsizetype end = out.size();
        while (end > 0 && (out.at(end - 1).isSpace() || out.at(end - 1) == QLatin1Char(';'))) {
            --end;
        }
        out = out.left(end) + QStringLiteral(" LIMIT ") + limit + out.mid(end);
    }
    return out;
}

}  // namespace zv
