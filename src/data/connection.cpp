#include "data/connection.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlResult>

#include "data/odbc_diagnostics.h"
#include "data/pg_dialect.h"
#include "data/sqlserver_dialect.h"

namespace zv {

Connection::Connection(QString name, Engine engine) : name_(std::move(name)), engine_(engine) {}

Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::Db() const {
    return QSqlDatabase::database(name_, false);
}

QString Connection::EngineSql(const QString& sql) const {
    switch (engine_) {
        case Engine::Sqlite: {
            static const QRegularExpression deleteStar(
                QStringLiteral("^(\\s*DELETE)\\s+\\*\\s+(FROM\\b)"),
                QRegularExpression::CaseInsensitiveOption);
            QString s = sql;
            return s.replace(deleteStar, QStringLiteral("\\1 \\2"));
        }
        case Engine::Postgres:
            return AdaptForPostgres(sql);
        case Engine::SqlServer:
            return AdaptForSqlServer(sql);
    }
    return sql;
}

QSqlQuery Connection::Run(const QString& engineSql, const QVariantList& values) const {
    if (transaction_ == Transaction::Failed) {
        throw VbError(err::ServerGeneric,
                      QStringLiteral("The transaction was ended by an earlier failure."));
    }
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(engineSql);
    } else {
        ok = q.prepare(engineSql);
        if (ok) {
            for (const QVariant& v : values) {
                q.addBindValue(ToEngine(engine_, v));
            }
            ok = q.exec();
        }
    }
    if (!ok) {
        const VbError error = Failure(q.lastError(), q.result()->handle(), OdbcHandle::Statement);
        if (engine_ == Engine::Postgres && transaction_ == Transaction::Open && parts_ == 0) {
            Db().rollback();
            transaction_ = Transaction::Failed;
        }
        throw error;
    }
    return q;
}

void Connection::Begin() {
    if (engine_ == Engine::Sqlite) {
        Run(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (QSqlDatabase db = Db(); !db.transaction()) {
        throw Failure(db.lastError(), db.driver()->handle(), OdbcHandle::Connection);
    }
    transaction_ = Transaction::Open;
}

void Connection::Commit() {
    if (transaction_ != Transaction::Open) {
        transaction_ = Transaction::None;
        throw VbError(err::ServerGeneric,
                      QStringLiteral("The transaction was ended by an earlier failure."));
    }
    if (engine_ == Engine::Sqlite) {
        try {
            Run(QStringLiteral("COMMIT"));
        } catch (const VbError&) {
            // A refused commit leaves the transaction open: end it, then tell.
            Rollback();
            throw;
        }
    } else if (QSqlDatabase db = Db(); !db.commit()) {
        const QSqlError error = db.lastError();
        // PostgreSQL ends a transaction whose commit it refused; SQL Server may keep it.
        if (engine_ == Engine::Postgres) {
            transaction_ = Transaction::None;
        } else {
            Rollback();
        }
        throw Failure(error, db.driver()->handle(), OdbcHandle::Connection);
    }
    transaction_ = Transaction::None;
}

void Connection::Rollback() {
    const Transaction was = transaction_;
    transaction_ = Transaction::None;
    if (was != Transaction::Open) {
        return;
    }
    if (engine_ == Engine::Sqlite) {
        QSqlQuery(Db()).exec(QStringLiteral("ROLLBACK"));
    } else {
        Db().rollback();
    }
}

bool Connection::RunPart(const std::function<void()>& part) {
    if (transaction_ != Transaction::Open || engine_ == Engine::SqlServer) {
        return false;
    }
    Run(QStringLiteral("SAVEPOINT zv_part"));
    ++parts_;
    try {
        part();
        --parts_;
        Run(QStringLiteral("RELEASE SAVEPOINT zv_part"));
        return true;
    } catch (const std::exception&) {
        --parts_;
        Run(QStringLiteral("ROLLBACK TO SAVEPOINT zv_part"));
        Run(QStringLiteral("RELEASE SAVEPOINT zv_part"));
        return false;
    }
}

QStringList Connection::DeclaredTypes(const QString& engineSql) const {
    QStringList types;
    if (engine_ != Engine::Sqlite) {
        return types;
    }
    const QVariant handle = Db().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return types;
    }
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = engineSql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK &&
        stmt) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const char* t = sqlite3_column_decltype(stmt, i);
            types << (t ? QString::fromUtf8(t).toUpper() : QString());
        }
    }
    sqlite3_finalize(stmt);
    return types;
}

QString Connection::QuoteIdentifier(const QString& name) const {
    if (engine_ == Engine::SqlServer) {
        QString n = name;
        return QLatin1Char('[') + n.replace(QLatin1Char(']'), QStringLiteral("]]")) +
               QLatin1Char(']');
    }
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString Connection::CatalogueName(const QString& table) const {
    return engine_ == Engine::Postgres ? table.toLower() : table;
}

QStringList Connection::KeyColumns(const QString& table) const {
    QStringList columns;
    const QSqlIndex pk = Db().driver()->primaryIndex(CatalogueName(table));
    for (int k = 0; k < pk.count(); ++k) {
        columns << pk.fieldName(k);
    }
    if (!columns.isEmpty() || engine_ != Engine::Sqlite) {
        return columns;
    }
    QSqlQuery list(Db());
    list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdentifier(table)));
    QStringList unique;
    while (list.next()) {
        if (list.value(QStringLiteral("unique")).toInt() == 1) {
            unique << list.value(QStringLiteral("name")).toString();
        }
    }
    // index_list gives the newest index first; the oldest is the table's own key.
    for (auto it = unique.crbegin(); it != unique.crend() && columns.isEmpty(); ++it) {
        QSqlQuery info(Db());
        info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(*it)));
        while (info.next()) {
            columns << info.value(QStringLiteral("name")).toString();
        }
    }
    return columns;
}

VbError Connection::Failure(const QSqlError& error, const QVariant& handle, OdbcHandle kind) const {
    // PostgreSQL's errors are told apart by their SQLSTATE, which Qt's ODBC driver drops.
    if (engine_ == Engine::Postgres && Db().driverName() == QLatin1String("QODBC")) {
        return EngineError(engine_, QSqlError(error.driverText(), error.databaseText(),
                                              error.type(), OdbcSqlState(handle, kind)));
    }
    return EngineError(engine_, error);
}

QVariant Connection::ToEngine(Engine engine, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return value;
    }
    // SQL Server reads "yyyy-MM-dd HH:mm:ss" into a datetime by the login's language (a
    // dmy login swaps day and month); with the "T" it reads it the same for every login.
    const QString dateTimeForm = engine == Engine::SqlServer
                                     ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::QDateTime:
            return value.toDateTime().toString(dateTimeForm);
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0)).toString(dateTimeForm);
        default:
            return value;
    }
}

QVariant Connection::FromSqlite(const QVariant& value, const QString& declaredType) {
    if (declaredType.isEmpty()) {
        return value;
    }
    const bool isDate = declaredType.contains(QLatin1String("DATE")) ||
                        declaredType.contains(QLatin1String("TIME"));
    const bool isBool =
        declaredType == QLatin1String("BOOLEAN") || declaredType == QLatin1String("BOOL") ||
        declaredType == QLatin1String("BIT") || declaredType == QLatin1String("YESNO");
    if (isDate) {
        if (value.isNull()) {
            return QVariant(QMetaType(QMetaType::QDateTime));
        }
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid()) {
                dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            }
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid()) {
                    dt = QDateTime(d, QTime(0, 0));
                }
            }
            if (dt.isValid()) {
                return dt;
            }
        }
        return value;
    }
    if (isBool) {
        if (value.isNull()) {
            return QVariant(QMetaType(QMetaType::Bool));
        }
        return QVariant(value.toLongLong() != 0);
    }
    return value;
}

}  // namespace zv
