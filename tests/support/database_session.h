#pragma once
// Another program of the office in a session of its own on one of an installation's
// databases: the sqlite3 shell on its file, or psql on its server database on the pg
// fixture's cluster. It runs what it is given and stays, holding what it took, until it goes.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace zv::test {

class DatabaseSession {
  public:
    DatabaseSession(const QString& dataDir, const QString& database, bool server);
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    // Runs statements and waits until they have run, also for a lock they wait for; false
    // when they did not.
    bool Run(const QByteArray& statements);

  private:
    QProcess p_;
};

}  // namespace zv::test
