#include "startup/settings.h"

#include <QFileInfo>

#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/ini_reader.h"
#include "util/local_app_data.h"
#include "util/settings_store.h"
#include "util/state.h"

namespace zv {
namespace {

const QString kSuiteApp = QStringLiteral("Kavex32");
const QString kSuiteAppUpper = QStringLiteral("KAVEX32");
const QString kGeneral = QStringLiteral("General");
const QString kGlobalKeysName = QStringLiteral("Kavex32R.txt");

// A file a setting was looked for in, and whether it is there. The registry, where the store
// is one, is named as it is.
QString FileState(const QString& file) {
    if (!QFileInfo(file).isAbsolute()) {
        return Isolated(file);
    }
    return Isolated(file) +
           (QFileInfo::exists(file) ? QStringLiteral(" (נקרא)") : QStringLiteral(" (לא נמצא)"));
}

}  // namespace

QString ReadSetting(const QString& app, const QString& section, const QString& key,
                    const QString& def, Report& report) {
    return ReadSettingFrom(app, section, key, def, report).value;
}

SettingRead ReadSettingFrom(const QString& app, const QString& section, const QString& key,
                            const QString& def, Report& report) {
    SettingRead read{GetSetting(app, section, key, def), SettingsStoreFile(app)};
    if (read.value.isEmpty() || IsDevelopmentRun()) {
        read = {ReadGlobalKeys(section, key, report), GetGlobalKeysFile(report)};
    }
    return read;
}

QString MissingSettingsText(const QStringList& keys, Report& report) {
    const QString files[] = {SettingsStoreFile(kSuiteApp), GetGlobalKeysFile(report)};
    QStringList lines;
    for (const QString& key : keys) {
        lines.append(QStringLiteral("חסרה ההגדרה %1 בסעיף %2")
                         .arg(Isolated(key), Isolated(QStringLiteral("[General]"))));
        for (const QString& file : files) {
            for (const QString& section : SectionsWithKey(key, file)) {
                lines.append(QStringLiteral("%1 נמצאה בסעיף %2 של %3")
                                 .arg(Isolated(key),
                                      Isolated(QLatin1Char('[') + section + QLatin1Char(']')),
                                      Isolated(file)));
            }
        }
    }
    lines.append(QStringLiteral("מאגר ההגדרות: ") + FileState(files[0]));
    lines.append(QStringLiteral("קובץ ההגדרות: ") +
                 (files[1].isEmpty() ? kGlobalKeysName + QStringLiteral(" (אין לו ספרייה)")
                                     : FileState(files[1])));
    return lines.join(QStringLiteral("\r\n"));
}

QString ReadGlobalKeys(const QString& section, const QString& key, Report& report) {
    QString value;
    report.Step([](const VbError& e) { return FormatPlain(QStringLiteral("ReadGlobalKeys"), e); },
                [&] { value = ReadINI(section, key, GetGlobalKeysFile(report), report); });
    return value;
}

QString GetGlobalKeysFile(Report& report) {
    if (!GlobalKeysFileCache().isEmpty()) {
        return GlobalKeysFileCache();
    }
    QString folder = LocalAppDataDir();
    if (folder.isEmpty()) {
        // The data folder of a new account is made by its first program: the file lies in
        // the suite's folder below it from the first run on, not in that folder itself.
        folder = JoinPath(UserDataDir(), {QStringLiteral("Zorvane")});
    } else if (IsFolderExist(folder)) {
        folder = JoinPath(folder, {QStringLiteral("Zorvane")});
    }
    if (!IsFolderExist(folder)) {
        BuildDirTree(folder, report);
    }
    if (!IsFolderExist(folder)) {
        // The fallback lies inside the installation, so it waits until MainPath is known;
        // until then there is no settings file rather than one at the root of the disk.
        if (MainPath().isEmpty()) {
            return {};
        }
        folder = JoinPath(MainPath(), {QStringLiteral("Def"), QStringLiteral("UMR")});
        if (!IsFolderExist(folder)) {
            BuildDirTree(folder, report);
        }
    }
    SetGlobalKeysFileCache(JoinPath(folder, {kGlobalKeysName}));
    return GlobalKeysFileCache();
}

void ReadDevelopmentRun() {
    SetIsDevelopmentRun(qgetenv("ZORVANE_DEVELOPMENT_RUN") == "1");
}

void SetBasicParam(Report& report) {
    const auto format = [](const VbError& e) {
        return FormatWithLine(QStringLiteral("-SetBasicParam"), e);
    };
    report.Step(format, [&] {
        SetMainPath(ReadSetting(kSuiteApp, kGeneral, QStringLiteral("MainPath"), {}, report));
    });
    report.Step(format, [&] {
        SetMyUserName(ReadSetting(kSuiteApp, kGeneral, QStringLiteral("MyUserName"), {}, report));
    });
    report.Step(format, [&] {
        SetMyUser(ReadSetting(kSuiteApp, kGeneral, QStringLiteral("MyUser"), {}, report));
    });
    report.Step(format, [&] {
        SetVolnaGlobNum(
            ReadSetting(kSuiteAppUpper, kGeneral, QStringLiteral("VolnaGlobNum"), {}, report));
    });
    // Without MainPath the work folder would land at the root of the disk; Main refuses
    // such an installation anyway.
    if (MainPath().isEmpty()) {
        return;
    }
    report.Step(format, [] {
        PrepareWorkDir(JoinPath(MainPath(), {QStringLiteral("Dat1"), QString()}));
    });
}

void PrepareWorkDir(const QString& path) {
    SetWorkDirValue(path);
    const QString dir = GetWorkDir();
    if (!IsFolderExist(dir)) {
        MakeFolder(dir);
    }
    for (const char* name : {"Def", "DTDef", "GDetDef", "BakMDB", "Temp"}) {
        const QString sub = dir + QLatin1String(name);
        if (!IsFolderExist(sub)) {
            MakeFolder(sub);
        }
    }
}

QString GetWorkDir() {
    return WorkDirValue().isEmpty() ? QString() : JoinPath(WorkDirValue(), {QString()});
}

}  // namespace zv
