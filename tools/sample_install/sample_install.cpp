#include "sample_install/sample_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <system_error>

#include "sample_install/sample_data.h"
#include "sample_install/sample_server.h"
#include "sample_install/schema_script.h"
#include "sample_install/table_loader.h"
#include "util/path_case.h"
#include "util/settings_store.h"

namespace zv {

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void CreateFileDatabase(const QString& path, const QString& database, const QStringList& schema,
                        const SampleData& data) {
    if (QFile::exists(path) && !QFile::remove(path)) {
        throw std::runtime_error("cannot replace " + path.toStdString());
    }
    const QString connection = QStringLiteral("zv-sample-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            // The reason tells a missing SQLite driver (plugins not found) from a bad path.
            throw std::runtime_error("cannot create " + path.toStdString() + ": " +
                                     db.lastError().text().toStdString());
        }
        // The file is new: a crash leaves a file to delete, nothing to recover.
        ExecOrThrow(db, QStringLiteral("PRAGMA synchronous=OFF"));
        for (const QString& index : LoadDatabase(db, database, schema, data)) {
            ExecOrThrow(db, index);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// A password for the installation's server login, which nobody types: it lives in
// MSSQLSetting.INI.
QString NewPassword() {
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / qsizetype(sizeof(quint32)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace

void MakeSampleFolder(const QString& path) {
    std::error_code ec;
    // UTF-16 is Windows' own spelling of a name; the local 8-bit one loses Hebrew there.
    std::filesystem::create_directories(std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        throw std::runtime_error("cannot create the folder " + path.toStdString() + ": " +
                                 ec.message());
    }
}

const QStringList& FileDatabaseNames() {
    static const QStringList names{"OFFICE", "MDOCS", "BM", "ZORVA", "MADAD", "MAIN", "PUB"};
    return names;
}

const QStringList& SampleDocBasicFolders() {
    static const QStringList folders{"מכתבים", "חוזים", "כתבי בית דין"};
    return folders;
}

QStringList SampleReplaces(const QString& dir, const SampleOptions& options) {
    const QDir root(QDir(dir).absolutePath());
    QStringList names{QStringLiteral("Zorvane.Exe"), QStringLiteral("Def/MSSQLSetting.INI")};
    for (const QString& name : FileDatabaseNames()) {
        names.append(name + QStringLiteral(".MDB"));
    }
    QStringList replaced;
    for (const QString& name : names) {
        const QString path = PathIgnoringCase(root.filePath(name));
        if (QFileInfo::exists(path)) {
            replaced.append(path);
        }
    }
    if (!options.serverDataSource.isEmpty()) {
        replaced.append(ExistingOnServer(options));
    }
    return replaced;
}

void CreateSampleInstallation(const QString& dir, const SampleOptions& options) {
    CreateSampleInstallation(dir, options, [](const SampleOptions& o, const SampleData& data) {
        CreateServerDatabases(o, data);
    });
}

void CreateSampleInstallation(const QString& dir, const SampleOptions& given,
                              const ServerDatabasesMaker& makeServerDatabases) {
    SampleOptions options = given;
    if (!options.serverDataSource.isEmpty() && options.serverLoginPassword.isEmpty()) {
        options.serverLoginPassword = NewPassword();
    }
    const QDir root(QDir(dir).absolutePath());
    // Names are found without case, as the add-in finds them: what is there in another case
    // is replaced, not left beside a new file.
    const auto at = [&root](const QString& name) { return PathIgnoringCase(root.filePath(name)); };
    MakeSampleFolder(root.path());
    WriteFile(at(QStringLiteral("Zorvane.Exe")), "Zorvane sample installation\n");
    MakeSampleFolder(at(QStringLiteral("Def")));
    MakeSampleFolder(at(QStringLiteral("DOCS/MAILIN")));
    for (const QString& inner : SampleDocBasicFolders()) {
        MakeSampleFolder(at(QStringLiteral("DOCS/DOCBASIC/") + inner));
    }

    const SampleData data(options);
    // The server loads while the files are written.
    std::future<void> server;
    if (!options.serverDataSource.isEmpty()) {
        server = std::async(std::launch::async, [&options, &data, &makeServerDatabases] {
            makeServerDatabases(options, data);
        });
    }
    const QList<SchemaSection> schema = LoadSchema(QStringLiteral("sqlite"));
    for (const QString& name : FileDatabaseNames()) {
        CreateFileDatabase(at(name + QStringLiteral(".MDB")), name, SchemaStatements(schema, name),
                           data);
    }
    if (server.valid()) {
        server.get();
        WriteServerSettingsFile(root.path(), options);
    }
    if (options.writeSettings) {
        WriteSampleSettings(root.path(), options);
    }
}

void WriteSampleSettings(const QString& dir, const SampleOptions& options) {
    const QString app = QStringLiteral("Kavex32");
    const QString section = QStringLiteral("General");
    const std::pair<const char*, QString> values[] = {
        {"MainPath", QDir::toNativeSeparators(dir)},
        {"MyUserName", options.myUserName},
        {"MyUser", options.myUser},
        {"VolnaGlobNum", options.volnaGlobNum},
        {"LNUM", options.officeCode},
    };
    for (const auto& [key, value] : values) {
        if (!SaveSetting(app, section, QString::fromLatin1(key), value)) {
            throw std::runtime_error("cannot write the settings store " +
                                     SettingsStoreFile(app).toStdString());
        }
    }
}

}  // namespace zv
