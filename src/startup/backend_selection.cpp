#include "startup/backend_selection.h"

#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

#include "data/connection_string.h"
#include "data/database.h"
#include "data/recordset.h"
#include "data/values.h"
#include "startup/settings.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/ini_reader.h"
#include "util/path_case.h"
#include "util/state.h"

namespace zv {

namespace {

// A Boolean column of a file database reads 1 (or the Jet -1) for true; Null is false.
bool IsTrueValue(const QVariant& v) {
    if (IsNullVal(v) || !v.isValid()) {
        return false;
    }
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    const QString text = v.toString().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok && n != 0;
}

// Where the login was read: the section of the user's own login, or the shared one.
QString LoginSection(const QString& f, Report& report) {
    return ReadINI(MyUser(), QStringLiteral("UserID"), f, report).isEmpty() ? QStringLiteral("000")
                                                                            : MyUser();
}

void ReadServerLogin(const QString& f, Report& report) {
    SetProvider(ReadINI(QStringLiteral("MSSQL"), QStringLiteral("Provider"), f, report));
    SetDataSource(ReadINI(QStringLiteral("MSSQL"), QStringLiteral("DataSource"), f, report));
    SetOdbcDriver(ReadINI(QStringLiteral("MSSQL"), QStringLiteral("OdbcDriver"), f, report));
    SetOdbcKeywords(ReadINI(QStringLiteral("MSSQL"), QStringLiteral("OdbcKeywords"), f, report));
    const QString section = LoginSection(f, report);
    SetUserID(ReadINI(section, QStringLiteral("UserID"), f, report));
    SetPassWord(ReadINI(section, QStringLiteral("PassWord"), f, report));
}

struct ModuleFlag {
    const char* column;
    const char* database;
    bool (*get)();
    void (*set)(bool);
};

constexpr std::array kModuleFlags{
    ModuleFlag{"IsDocs", "MDOCS", &IsDocs, &SetIsDocs},
    ModuleFlag{"IsBM", "BM", &IsBM, &SetIsBM},
    ModuleFlag{"IsOffice", "OFFICE", &IsOffice, &SetIsOffice},
    ModuleFlag{"IsZorva", "ZORVA", &IsZorva, &SetIsZorva},
};

// The four columns of this installation's MSql row; none when it has no row.
using ModuleRow = std::array<bool, kModuleFlags.size()>;

const QString kCrLf = QStringLiteral("\r\n");
const QString kRefused = QStringLiteral("הגדרות השרת אינן תקינות, המסמך לא תויק");

QString SettingsFile() {
    return PathIgnoringCase(
        JoinPath(MainPath(), {QStringLiteral("Def"), QStringLiteral("MSSQLSetting.INI")}));
}

QString MainFile() {
    return PathIgnoringCase(JoinPath(MainPath(), {QStringLiteral("MAIN.MDB")}));
}

[[noreturn]] void Refuse(const QStringList& lines) {
    throw SettingsRefusal(kRefused + kCrLf + lines.join(kCrLf));
}

std::optional<ModuleRow> ReadModuleRow(bool serverNamed) {
    if (!IsFileExist(MainFile())) {
        if (!serverNamed) {
            return std::nullopt;  // nothing says "server": the files
        }
        Refuse({QStringLiteral("הקובץ %1 לא נמצא").arg(Isolated(MainFile()))});
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
    std::optional<ModuleRow> row;
    try {
        db = Database::OpenFile(QStringLiteral("\\MAIN.MDB"), SuitePasswordConnect());
        rs = db->OpenRecordset(QStringLiteral("SELECT * FROM MSql Where [ClientID]=?"),
                               dbOpenSnapshot, {BoundText(VolnaGlobNum())});
        if (!rs->AtEOF()) {
            // Every column is read before the row counts: a missing one fails them all.
            ModuleRow read{};
            for (std::size_t i = 0; i < kModuleFlags.size(); ++i) {
                read[i] = IsTrueValue(rs->Value(QString::fromLatin1(kModuleFlags[i].column)));
            }
            row = read;
        }
    } catch (const VbError& e) {
        GClose(rs);
        GClose(db);
        // Which database holds the office's rows is unknown: nothing is filed.
        Refuse({FormatWithLine(QStringLiteral("GetMSSQLParam"), e), Isolated(MainFile())});
    }
    GClose(rs);
    GClose(db);
    return row;
}

// What the settings file lacks for a server login, one line a key.
QStringList MissingLogin(const QString& f) {
    if (!IsFileExist(f)) {
        return {QStringLiteral("הקובץ %1 לא נמצא").arg(Isolated(f))};
    }
    QStringList lines;
    for (const auto& [key, value] :
         {std::pair{"Provider", Provider()}, std::pair{"DataSource", DataSource()}}) {
        if (value.isEmpty()) {
            lines.append(QStringLiteral("חסר %1 בסעיף %2 של %3")
                             .arg(Isolated(QString::fromLatin1(key)),
                                  Isolated(QStringLiteral("[MSSQL]")), Isolated(f)));
        }
    }
    if (UserID().isEmpty()) {
        lines.append(QStringLiteral("חסר %1 בסעיף %2 או בסעיף %3 של %4")
                         .arg(Isolated(QStringLiteral("UserID")),
                              Isolated(QLatin1Char('[') + MyUser() + QLatin1Char(']')),
                              Isolated(QStringLiteral("[000]")), Isolated(f)));
    }
    return lines;
}

}  // namespace

void GetMSSQLParam(Report& report) {
    const QString f = SettingsFile();
    if (IsFileExist(f)) {
        ReadServerLogin(f, report);
    }
    const bool serverNamed = !DataSource().isEmpty();
    const std::optional<ModuleRow> row = ReadModuleRow(serverNamed);
    if (!row) {
        if (serverNamed) {
            Refuse(QStringList{QStringLiteral("הקובץ %1 מגדיר את השרת %2, אבל בטבלה %3 של %4 "
                                              "אין שורה ל-%5 %6")
                                   .arg(Isolated(f), Isolated(DataSource()),
                                        Isolated(QStringLiteral("MSql")), Isolated(MainFile()),
                                        Isolated(QStringLiteral("ClientID")),
                                        Isolated(VolnaGlobNum()))} +
                   MissingLogin(f));
        }
        return;
    }
    QStringList onServer;
    for (std::size_t i = 0; i < kModuleFlags.size(); ++i) {
        if ((*row)[i]) {
            onServer.append(QString::fromLatin1(kModuleFlags[i].database));
        }
    }
    if (onServer.isEmpty()) {
        return;  // the office keeps every database on the files
    }
    const QStringList missing = MissingLogin(f);
    if (!missing.isEmpty()) {
        Refuse(QStringList{QStringLiteral("בטבלה %1 של %2 השורה של %3 %4 מעבירה לשרת את %5")
                               .arg(Isolated(QStringLiteral("MSql")), Isolated(MainFile()),
                                    Isolated(QStringLiteral("ClientID")), Isolated(VolnaGlobNum()),
                                    Isolated(onServer.join(QStringLiteral(", "))))} +
               missing);
    }
    for (std::size_t i = 0; i < kModuleFlags.size(); ++i) {
        if ((*row)[i]) {
            kModuleFlags[i].set(true);
        }
    }
}

void CheckServerDatabases(Report& report) {
    for (const ModuleFlag& flag : kModuleFlags) {
        if (!flag.get()) {
            continue;
        }
        const QString name = QString::fromLatin1(flag.database);
        const QString f = SettingsFile();
        ServerConnectionParams p;
        try {
            p = ParseConnectionString(GetConnectionByDbName(name));
        } catch (const VbError& e) {
            Refuse({QStringLiteral("%1 בסעיף %2 של %3: %4")
                        .arg(Isolated(QStringLiteral("Provider=") + Provider()),
                             Isolated(QStringLiteral("[MSSQL]")), Isolated(f)),
                    e.Description()});
        }
        std::unique_ptr<Database> db;
        try {
            db = Database::OpenServer(name);
        } catch (const VbError& e) {
            GClose(db);
            const int port = p.port > 0 ? p.port : p.driver == QLatin1String("QPSQL") ? 5432 : 1433;
            Refuse(
                {QStringLiteral("אין חיבור לשרת %1 בפורט %2, למסד הנתונים %3 כמשתמש %4:")
                     .arg(Isolated(p.host), QString::number(port), Isolated(p.database),
                          Isolated(p.user)),
                 e.Description(),
                 QStringLiteral("השרת בסעיף %1 והמשתמש בסעיף %2 של %3")
                     .arg(Isolated(QStringLiteral("[MSSQL]")),
                          Isolated(QLatin1Char('[') + LoginSection(f, report) + QLatin1Char(']')),
                          Isolated(f))});
        }
        GClose(db);
    }
}

}  // namespace zv
