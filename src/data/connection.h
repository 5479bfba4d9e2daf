#pragma once
// One Qt SQL connection, shared by a database and the recordsets opened on it, removed
// when the last of them lets go. Internal to the data layer.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "data/data_errors.h"
#include "data/odbc_diagnostics.h"

namespace zv {

class Connection {
  public:
    Connection(QString name, Engine engine);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Name() const { return name_; }
    Engine GetEngine() const { return engine_; }
    // The engine an ODBC connection turned out to reach.
    void SetEngine(Engine engine) { engine_ = engine; }
    QSqlDatabase Db() const;

    // The text as the engine receives it.
    QString EngineSql(const QString& sql) const;
    // Runs a statement (already in the engine's text) with bound values. Throws VbError.
    QSqlQuery Run(const QString& engineSql, const QVariantList& values = {}) const;
    // A transaction on this connection; see Database. A statement that fails inside one on
    // PostgreSQL ends it at once (the server would refuse every later statement anyway),
    // and every later statement up to Rollback fails without reaching the server.
    void Begin();
    void Commit();
    void Rollback();
    // Runs part of an open transaction under a savepoint: a failure undoes only the part's
    // statements and the transaction goes on. False when it failed or the engine has none.
    bool RunPart(const std::function<void()>& part);

    // SQLite: the declared column types of a query's result, upper case ("DATETIME").
    QStringList DeclaredTypes(const QString& engineSql) const;

    // An identifier (table or column) as the engine wants it in generated statements.
    QString QuoteIdentifier(const QString& name) const;
    // A table name as the engine's catalogue knows it (PostgreSQL: folded to lower case).
    QString CatalogueName(const QString& table) const;
    // The columns that identify a row of a table: its primary key, or on a file database
    // without one, its first unique index (the suite's file tables often have only that).
    QStringList KeyColumns(const QString& table) const;

    // How the engine stores a value bound from the program: Booleans as 1/0, dates as
    // "yyyy-MM-dd HH:mm:ss" (SQL Server: "yyyy-MM-ddTHH:mm:ss").
    static QVariant ToEngine(Engine engine, const QVariant& value);
    // A value read from a column of a file database, by the column's declared type:
    // DATE/TIME columns give QDateTime, BOOLEAN/BIT/YESNO columns give bool.
    static QVariant FromSqlite(const QVariant& value, const QString& declaredType);

  private:
    // The error of a failed statement or transaction, read from the ODBC handle too.
    VbError Failure(const QSqlError& error, const QVariant& handle, OdbcHandle kind) const;

    enum class Transaction { None, Open, Failed };

    QString name_;
    Engine engine_;
    mutable Transaction transaction_ = Transaction::None;
    // Savepoints open: a failure inside one is undone by its part, not by the whole.
    int parts_ = 0;
};

}  // namespace zv
