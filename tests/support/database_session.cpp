#include "database_session.h"

#include "util/state.h"

namespace zv::test {

DatabaseSession::DatabaseSession(const QString& dataDir, const QString& database, bool server) {
    if (server) {
        p_.start(QStringLiteral("psql"), {"-X", "-q", "-h", qEnvironmentVariable("ZV_PG_HOST"),
                                          "-p", qEnvironmentVariable("ZV_PG_PORT"), "-U",
                                          "postgres", "-d", database + VolnaGlobNum()});
    } else {
        // The shell waits for a lock another holds, as a program of the suite does.
        p_.start(QStringLiteral("sqlite3"),
                 {"-cmd", ".timeout 60000", dataDir + '/' + database + QStringLiteral(".MDB")});
    }
}

DatabaseSession::~DatabaseSession() {
    // Its input ended, the program ends; what it held is given up.
    p_.closeWriteChannel();
    if (!p_.waitForFinished(10000)) {
        p_.kill();
        p_.waitForFinished();
    }
}

bool DatabaseSession::Run(const QByteArray& statements) {
    p_.write(statements + "\nSELECT 'ran';\n");
    QByteArray out;
    while (!out.contains("ran")) {
        if (!p_.waitForReadyRead(70000)) {
            return false;
        }
        out += p_.readAllStandardOutput();
    }
    return true;
}

}  // namespace zv::test
