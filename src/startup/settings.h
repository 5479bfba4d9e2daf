#pragma once
// Installation settings: read from the suite's per-user store, with the per-user settings
// file Kavex32R.txt as the fallback, and the user's work folder MainPath/Dat1.

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "util/report.h"

namespace zv {

// A request refused for the installation's settings. The first line of the text is the
// refusal; the lines after it say which setting to fix and in which file.
class SettingsRefusal : public std::runtime_error {
  public:
    explicit SettingsRefusal(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

// A value of the settings store; an empty value, or any value in a development run, is
// replaced by the one of the per-user settings file. Failures are noted in report, here and
// below.
QString ReadSetting(const QString& app, const QString& section, const QString& key,
                    const QString& def, Report& report);
// The same value with the file it came from: the store, or the per-user settings file also
// when the value is empty.
struct SettingRead {
    QString value;
    QString file;
};
SettingRead ReadSettingFrom(const QString& app, const QString& section, const QString& key,
                            const QString& def, Report& report);
// Lines of a refusal for settings of section General that are empty: each key, any other
// section that gives it a value in the store or the per-user settings file, and both files
// with whether they were found.
QString MissingSettingsText(const QStringList& keys, Report& report);
// A value of the per-user settings file.
QString ReadGlobalKeys(const QString& section, const QString& key, Report& report);
// The full path of the per-user settings file; empty while it cannot be known yet.
QString GetGlobalKeysFile(Report& report);

// Sets IsDevelopmentRun from the environment: ZORVANE_DEVELOPMENT_RUN=1 marks a run inside
// the development environment.
void ReadDevelopmentRun();
// Loads MainPath, MyUserName, MyUser and VolnaGlobNum and prepares the work folder.
void SetBasicParam(Report& report);
// Makes path the work folder and ensures it and its sub-folders exist.
void PrepareWorkDir(const QString& path);
// The work folder, with a trailing separator.
QString GetWorkDir();

}  // namespace zv
