#pragma once
// One open database: a file database (SQLite in the role of the suite's Jet files) or a
// server database (SQL Server through ODBC, or PostgreSQL). Opened per operation, closed
// by GClose or the destructor; nothing stays open between operations.
//
// File databases store Booleans as 1/0 and dates as "yyyy-MM-dd HH:mm:ss" text (the zero
// date is "1899-12-30 00:00:00"). Columns declared DATE/DATETIME/TIME read back as
// QDateTime, columns declared BOOLEAN/BIT/YESNO as bool. Values written as bool or
// QDateTime are stored in those forms on every engine.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace zv {

class Recordset;
class Connection;

enum class DbKind { File, Server };

constexpr int kFileBusyTimeoutMs = 5000;

// Recordset types of the file kind (DAO values).
enum : int { dbOpenDynaset = 2, dbOpenSnapshot = 4 };

// The Connect argument of the password-protected file databases (MADAD, MAIN). Carried and
// ignored: SQLite files have no password.
QString SuitePasswordConnect();

class Database {
  public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // MainPath + file, file as the suite names it with its leading separator ("\MDOCS.MDB").
    // A missing file is error 3024, never a new empty database. Writers wait on each other
    // up to kFileBusyTimeoutMs before a lock is error 3260.
    static std::unique_ptr<Database> OpenFile(const QString& file, const QString& connect = {});
    // Logical database name ("MDOCS"): connects with GetConnectionByDbName(name), which
    // names the database name + VolnaGlobNum, and checks that the connection is on it
    // (error -2147217900 otherwise). No USE is sent.
    static std::unique_ptr<Database> OpenServer(const QString& name);
    // A server connection from a connection string alone, without that check (the list
    // windows). The texts sent follow the engine reached: an ODBC driver that reaches
    // PostgreSQL gets the PostgreSQL texts.
    static std::unique_ptr<Database> OpenConnectionString(const QString& connectionString);
    // The logical database on the back-end its flag chooses: the server when onServer,
    // otherwise the file "\" + name + ".MDB".
    static std::unique_ptr<Database> Open(const QString& name, bool onServer);

    DbKind Kind() const { return kind_; }
    bool IsServer() const { return kind_ == DbKind::Server; }
    bool IsPostgres() const;

    // The values of a person or a file go to the engine bound to the statement's "?"
    // placeholders, in order, never pasted into its text.

    // Runs a statement that returns no rows. Throws VbError.
    void Execute(const QString& sql, const QVariantList& values = {});
    // Opens a recordset on a query: file kind with DAO behaviour (type dbOpenDynaset or
    // dbOpenSnapshot), server kind with ADO keyset/optimistic behaviour. Requery binds the
    // same values again. Throws VbError.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, int type = dbOpenDynaset,
                                             const QVariantList& values = {});
    // Runs a query whose rows are read once, forward, and not held (the list windows' pages).
    // Throws VbError.
    QSqlQuery Query(const QString& sql, const QVariantList& values = {});

    // A transaction over the statements that follow on this database. The file kind takes
    // the file's write lock at once (BEGIN IMMEDIATE), so that a look-up and the write that
    // depends on it are one unit against every other writer. Throws VbError.
    void BeginTrans();
    // Commits the transaction. A commit the engine refuses (a reader holding the file past
    // the busy timeout, a full disk, a dropped server) throws, and nothing of the
    // transaction is kept.
    void CommitTrans();
    // Undoes an open transaction; never throws. Closing or destroying the database does it
    // too, also while a recordset still holds the connection.
    void Rollback();
    // Server kind, inside a transaction: an exclusive lock on a name, held until the
    // transaction ends, so that writers of one key take turns. The file kind's write lock
    // already does that, so there it does nothing.
    void LockName(const QString& name);
    // Inside a transaction: runs part under a savepoint, so that its failure undoes its own
    // statements only and the transaction can still commit. False when part failed (or the
    // engine, SQL Server, is not served), and then none of its statements is kept. A failure
    // to undo the part throws.
    bool TryPart(const std::function<void()>& part);

    // The text as the engine receives it: the file kind accepts the suite's Jet texts
    // ("DELETE * FROM"), PostgreSQL gets the adapted T-SQL text.
    QString EngineSql(const QString& sql) const;
    // The Qt connection, for lazily fetched models of the list windows.
    QSqlDatabase Handle() const;
    QString ConnectionName() const { return connectionName_; }

    void Close();

  private:
    Database(DbKind kind, std::shared_ptr<Connection> connection);
    DbKind kind_;
    QString connectionName_;
    // Shared with the recordsets opened here; the Qt connection goes with the last holder.
    std::shared_ptr<Connection> connection_;
};

// Closes and releases; never throws, never reports. Leaves the pointer empty.
void GClose(std::unique_ptr<Database>& db);
void GClose(std::unique_ptr<Recordset>& rs);

}  // namespace zv
