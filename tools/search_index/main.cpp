// zorvane-search-index DIR
//
// Adds the list windows' search index to the file databases of an existing installation in
// DIR (CLIENT of OFFICE.MDB, LOOKFOR of ZORVA.MDB): the statements of schema/sqlite.sql that
// create, fill and keep it. Other programs may go on working; writers wait while the index
// is built. A database that has the index already is left as it is.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "sample_install/schema_script.h"

namespace {

bool Exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

bool HasIndex(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = '%1_FTS'").arg(table)) &&
           q.next();
}

bool AddIndex(const QString& dir, const QString& database, const QString& table) {
    const QString path = QDir(dir).filePath(database + QStringLiteral(".MDB"));
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "%s: no such file\n", qPrintable(path));
        return false;
    }
    const qint64 before = QFileInfo(path).size();
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
        ok = db.open();
        if (ok && HasIndex(db, table)) {
            std::printf("%s: %s has its search index already\n", qPrintable(path),
                        qPrintable(table));
        } else if (ok) {
            // One transaction: the index is there whole, with its triggers, or not at all.
            ok = Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            const auto schema = zv::LoadSchema(QStringLiteral("sqlite"));
            for (const QString& statement : zv::SchemaStatements(schema, database)) {
                if (ok && zv::IsSearchIndexStatement(statement)) {
                    ok = Exec(db, statement);
                }
            }
            ok = ok && Exec(db, QStringLiteral("COMMIT"));
            if (!ok) {
                Exec(db, QStringLiteral("ROLLBACK"));
            } else {
                std::printf("%s: search index of %s made in %.1f s, file %.1f MB larger\n",
                            qPrintable(path), qPrintable(table), timer.elapsed() / 1000.0,
                            (QFileInfo(path).size() - before) / 1e6);
            }
        } else {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(db.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(database);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorvane-search-index DIR\n");
        return 2;
    }
    const bool office = AddIndex(args[1], QStringLiteral("OFFICE"), QStringLiteral("CLIENT"));
    const bool zorva = AddIndex(args[1], QStringLiteral("ZORVA"), QStringLiteral("LOOKFOR"));
    return office && zorva ? 0 : 1;
}
