// zorvane-sample-install DIR [--server DATASOURCE] [--force] [--make-default] ...
// Creates a complete sample installation of the suite in DIR. It refuses a folder that is
// not empty and server databases that exist unless told --force, and leaves the user's
// own settings store alone unless told --make-default (and --force, over one that exists).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "sample_install/sample_install.h"
#include "util/settings_store.h"

namespace {

int ToCount(const QCommandLineParser& parser, const QString& name) {
    bool ok = false;
    const int n = parser.value(name).toInt(&ok);
    if (!ok || n < 0) {
        std::fprintf(stderr, "--%s needs a number, not \"%s\"\n", qPrintable(name),
                     qPrintable(parser.value(name)));
        std::exit(2);
    }
    return n;
}

void Say(const QString& text) {
    std::fprintf(stderr, "zorvane-sample-install: %s\n", qPrintable(text));
}

// A value for a POSIX shell, in single quotes.
QString ShellQuoted(QString value) {
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

// The settings of the sample go into a store of its own below DIR; the returned lines
// point a run at it. Empty when this system keeps one store per user (the registry).
QStringList UseOwnStore(const QString& dir) {
    const QString home = QDir(dir).absoluteFilePath(QStringLiteral(".sample-user"));
    const QString config = home + QStringLiteral("/config");
    const QString local = home + QStringLiteral("/localappdata");
    zv::MakeSampleFolder(config);
    zv::MakeSampleFolder(local);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("LOCALAPPDATA", QFile::encodeName(local));
    if (!zv::SettingsStoreFile(QStringLiteral("Kavex32")).startsWith(config)) {
        return {};
    }
    return {QStringLiteral("export XDG_CONFIG_HOME=") + ShellQuoted(config),
            QStringLiteral("export LOCALAPPDATA=") + ShellQuoted(local)};
}

// The user's own store, about to receive the sample's settings, copied aside under the
// date and time; empty when there is none.
QString KeepStore() {
    const QString app = QStringLiteral("Kavex32");
    if (!zv::SettingsStoreExists(app)) {
        return {};
    }
    const QString copy = zv::CopySettingsStore(
        app, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    if (copy.isEmpty()) {
        throw std::runtime_error("cannot keep a copy of " +
                                 zv::SettingsStoreFile(app).toStdString());
    }
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates a sample installation of the suite: Zorvane.Exe, the seven file databases, "
        "the DOCS folders and the settings (application Kavex32, section General).\n"
        "The settings go into a store of the sample's own below DIR, and the two lines that "
        "point a run at it are printed (for the shell's eval); --make-default writes them "
        "into your own settings store instead, which needs --force when you have one (a "
        "dated copy of it is kept).\n"
        "With --server, the administrator login creates the databases and a login of the "
        "installation's own, with rights on those databases only; that login and a new "
        "password go into Def/MSSQLSetting.INI, readable by you alone. The administrator's "
        "password is read from PGPASSWORD, or with --server-password-stdin from the first "
        "line of standard input."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("installation folder"));
    parser.addOptions({
        {QStringLiteral("server"),
         QStringLiteral("also create the server databases on this PostgreSQL data source "
                        "(host, host,port or socket-folder,port)"),
         QStringLiteral("DATASOURCE")},
        {QStringLiteral("server-user"),
         QStringLiteral("the server's administrator login (default postgres)"),
         QStringLiteral("NAME"), QStringLiteral("postgres")},
        {QStringLiteral("server-login"),
         QStringLiteral("the installation's own server login (default zorvane and the client "
                        "number)"),
         QStringLiteral("NAME")},
        {QStringLiteral("server-password-stdin"),
         QStringLiteral("read the password of the server login from standard input")},
        {QStringLiteral("force"),
         QStringLiteral("use a folder that is not empty, replace server databases and the "
                        "login that exist (ending their sessions), and with --make-default "
                        "your settings; what is replaced is listed")},
        {QStringLiteral("make-default"),
         QStringLiteral("write the settings into your own settings store, so that every run "
                        "files into the sample")},
        {QStringLiteral("large"), QStringLiteral("100,000 clients and 1,000,000 names and cases")},
        {QStringLiteral("clients"), QStringLiteral("total clients"), QStringLiteral("N")},
        {QStringLiteral("lookfor"), QStringLiteral("total rows of names and cases"),
         QStringLiteral("N")},
        {QStringLiteral("client-number"),
         QStringLiteral("the installation's client number (default 23)"), QStringLiteral("N")},
    });
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }

    zv::SampleOptions options;
    if (parser.isSet(QStringLiteral("large"))) {
        options.clients = zv::kLargeClients;
        options.lookfor = zv::kLargeLookFor;
    }
    if (parser.isSet(QStringLiteral("clients"))) {
        options.clients = ToCount(parser, QStringLiteral("clients"));
    }
    if (parser.isSet(QStringLiteral("lookfor"))) {
        options.lookfor = ToCount(parser, QStringLiteral("lookfor"));
    }
    if (parser.isSet(QStringLiteral("client-number"))) {
        options.volnaGlobNum = parser.value(QStringLiteral("client-number"));
    }
    options.serverDataSource = parser.value(QStringLiteral("server"));
    options.serverUser = parser.value(QStringLiteral("server-user"));
    options.serverLogin = parser.value(QStringLiteral("server-login"));
    // Never on the command line: every user of the machine sees it in the process list.
    options.serverPassword = parser.isSet(QStringLiteral("server-password-stdin"))
                                 ? QTextStream(stdin).readLine()
                                 : qEnvironmentVariable("PGPASSWORD");
    const bool force = parser.isSet(QStringLiteral("force"));
    options.replaceServerDatabases = force;

    const QString dir = parser.positionalArguments().first();
    const bool makeDefault = parser.isSet(QStringLiteral("make-default"));
    const QString store = zv::SettingsStoreFile(QStringLiteral("Kavex32"));
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir()) {
        Say(QStringLiteral("%1 is a file, not a folder; nothing was changed").arg(dir));
        return 1;
    }
    if (makeDefault && !force && zv::SettingsStoreExists(QStringLiteral("Kavex32"))) {
        Say(QStringLiteral("your settings store %1 exists; nothing was changed. --force would "
                           "replace its MainPath, MyUserName, MyUser, VolnaGlobNum and LNUM, "
                           "keeping a dated copy of it")
                .arg(store));
        return 1;
    }
    try {
        const bool inUse = !QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
        const QStringList replaced = zv::SampleReplaces(dir, options);
        if ((inUse || !replaced.isEmpty()) && !force) {
            Say(QStringLiteral("%1 is not empty or its databases exist; nothing was changed. "
                               "--force would replace:")
                    .arg(dir));
            for (const QString& item : replaced) {
                Say(QStringLiteral("  ") + item);
            }
            return 1;
        }
        for (const QString& item : replaced) {
            Say(QStringLiteral("replacing ") + item);
        }
    } catch (const std::exception& e) {
        Say(QString::fromUtf8(e.what()));
        return 1;
    }

    QStringList environment;
    QElapsedTimer timer;
    timer.start();
    try {
        zv::MakeSampleFolder(dir);
        if (makeDefault) {
            const QString copy = KeepStore();
            if (!copy.isEmpty()) {
                Say(QStringLiteral("your settings store %1 is kept as %2").arg(store, copy));
            }
        } else {
            environment = UseOwnStore(dir);
            if (environment.isEmpty()) {
                Say(
                    QStringLiteral("this system keeps one settings store per user; "
                                   "--make-default writes the sample's settings into it"));
                return 1;
            }
        }
        zv::CreateSampleInstallation(dir, options);
    } catch (const std::exception& e) {
        Say(QString::fromUtf8(e.what()));
        return 1;
    }
    Say(QStringLiteral("sample installation in %1 (%2 s)")
            .arg(dir)
            .arg(static_cast<double>(timer.elapsed()) / 1000.0, 0, 'f', 1));
    if (environment.isEmpty()) {
        Say(QStringLiteral("settings written to ") +
            zv::SettingsStoreFile(QStringLiteral("Kavex32")));
    }
    for (const QString& line : environment) {
        std::printf("%s\n", qPrintable(line));
    }
    return 0;
}
