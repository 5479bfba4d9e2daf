// bare_insert DATABASE FOLDER NAME: a Qt program that inserts the DOCS row of a filed
// document into a file database through Qt's SQLite driver and ends; the least any Qt program
// pays for the 1 KB filing's one row (the start of Qt, its driver, the insert's own flushes).
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare_insert DATABASE FOLDER NAME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        QSqlQuery insert(db);
        if (db.open() && insert.prepare(QStringLiteral(
                             "INSERT INTO DOCS (ID, FULLNAME, ShortName, DirPath, Metapel, "
                             "RecieveDate, LastModificationTime, Source, CLIENT_NUM, SUG) VALUES "
                             "((SELECT IFNULL(MAX(ID), 0) + 1 FROM DOCS), ?, ?, ?, 'x', "
                             "datetime('now'), datetime('now'), 9, '1001', 'F')"))) {
            insert.addBindValue(folder + name);
            insert.addBindValue(name);
            insert.addBindValue(folder);
            done = insert.exec();
        }
        if (!done) {
            std::fprintf(stderr, "bare_insert: %s\n",
                         qPrintable((db.isOpen() ? insert.lastError() : db.lastError()).text()));
        }
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return done ? 0 : 1;
}
