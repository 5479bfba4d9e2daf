#include "filing_rules/docs_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/values.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/path_case.h"
#include "util/state.h"
#include "util/windows_names.h"

namespace zv {
namespace {

const QString kTag = QStringLiteral("GetDocsDirByClientTik");

// Sub-kinds of kind T from this number on keep their documents in a folder per sub-kind; a
// case of a lower one is filed in the archive's root, as the suite does.
constexpr int kFirstOwnFolderSubKind = 26;

// The installation whose client numbers are seven digits wide once LCN7.txt says so.
const QString kSevenDigitOffice = QStringLiteral("81005");

// The folder below DOCS for one choice, and the values of the choice it is made of.
struct Relative {
    QString folder;
    QString caseNum{};   // the case number, when the folder holds it
    QString caseCode{};  // the case code, when the folder holds it
};

// The folder below DOCS for one choice, or none when the kind fits no rule. The kind is looked
// up inside fixed texts with exact case, so an empty kind fits the first rule.
std::optional<Relative> RelativeFolder(const QString& c, const QString& k, int u, const QString& q,
                                       const QString& n) {
    const QString doc = QStringLiteral("DOC") + c;
    if (QStringLiteral("FMR").contains(k)) {
        return Relative{doc};
    }
    if (QStringLiteral("S").contains(k)) {
        return Relative{QStringLiteral("SPK") + c};
    }
    if (QStringLiteral("L").contains(k)) {
        const QString client = c.isEmpty() ? QString(GetClientNumWidth(), QLatin1Char('0')) : c;
        return Relative{QStringLiteral("DOC") + client + QStringLiteral("/L/") +
                            QString(n).remove(QLatin1Char('-')),
                        {},
                        n};
    }
    if (QStringLiteral("T").contains(k) && u >= kFirstOwnFolderSubKind) {
        return Relative{doc + QLatin1Char('/') + QString::number(u) + QLatin1Char('/') + q, q};
    }
    if (QStringLiteral("NWG").contains(k)) {
        return Relative{doc + QLatin1Char('/') + k + QLatin1Char('/') + q, q};
    }
    if (QStringLiteral("H").contains(k) || QStringLiteral("A").contains(k)) {
        return Relative{doc + QLatin1Char('/') + k + QLatin1Char('/') + n, {}, n};
    }
    return std::nullopt;
}

QStringList FolderNames(const QString& path) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators);
}

// Why one of the names the value gives to the folder cannot exist on Windows; empty when
// all can.
QString NamesProblem(const QString& value) {
    for (const QString& name : FolderNames(value)) {
        const QString problem = WindowsNameProblem(name);
        if (!problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

// The message that names the value of the client or case that cannot be a folder on
// Windows, to be corrected in the suite; empty when every value can.
QString WindowsRefusal(const QString& c, const Relative& rel) {
    struct Field {
        QString name;
        QString value;
        QString inFolder;  // the value as it is part of the folder's names
    };
    const Field fields[] = {
        {QStringLiteral("מספר הלקוח"), c, QStringLiteral("DOC") + c},
        {QStringLiteral("מספר התיק"), rel.caseNum, rel.caseNum},
        {QStringLiteral("קוד התיק"), rel.caseCode, rel.caseCode},
    };
    for (const Field& field : fields) {
        const QString problem = NamesProblem(field.inFolder);
        if (!problem.isEmpty()) {
            return QStringLiteral("%1 \"%2\" אינו יכול לשמש שם של ספרייה ב-Windows (%3).")
                       .arg(field.name, QChar(0x2068) + field.value + QChar(0x2069), problem) +
                   QStringLiteral("\r\n") +
                   QStringLiteral("יש לתקן אותו במערכת; עד אז לא ניתן לתייק בספרייה זו.");
        }
    }
    return {};
}

// Whether a folder built from numbers and codes that people type into the suite stays where
// it is put: no part of it may climb ("..") out of the document root.
bool StaysInside(const QString& rel) {
    const QStringList parts = FolderNames(rel);
    return !parts.contains(QStringLiteral("..")) && !parts.contains(QStringLiteral("."));
}

QString Refusal(const QString& c, const Relative& rel) {
    if (!StaysInside(rel.folder)) {
        return QStringLiteral("ספריית הלקוח/התיק יוצאת מספריית המסמכים, לא ניתן לתייק בה : ") +
               QStringLiteral("\r\n") + rel.folder;
    }
    return WindowsRefusal(c, rel);
}

}  // namespace

QString ClientFolderRefusal(const QString& clientNum, const QString& kind, const QString& subKind,
                            const QString& caseNum, const QString& caseCode) {
    const auto rel = RelativeFolder(clientNum, kind, GetIntFromStr(subKind), caseNum, caseCode);
    return rel ? Refusal(clientNum, *rel) : QString();
}

QString DocsRoot() {
    return PathIgnoringCase(MainPath() + QStringLiteral("/DOCS"));
}

int16_t GetClientNumWidth() {
    const bool wide =
        QFileInfo::exists(DiskPath(PathIgnoringCase(MainPath() + QStringLiteral("/LCN7.txt")))) &&
        VolnaGlobNum() == kSevenDigitOffice;
    return wide ? 7 : 5;
}

QString GetDocsDirByClientTik(const QString& clientNum, const QString& kind, const QString& subKind,
                              const QString& caseNum, const QString& caseCode, Report& report) {
    QString result;
    report.Step([](const VbError& e) { return FormatWithLine(kTag, e); },
                [&] {
                    if (!QFileInfo(DiskPath(DocsRoot())).isDir()) {
                        BuildDirTree(DocsRoot(), report);
                    }
                    const auto rel =
                        RelativeFolder(clientNum, kind, GetIntFromStr(subKind), caseNum, caseCode);
                    if (!rel) {
                        result = DiskPath(DocsRoot());
                        return;
                    }
                    const QString refusal = Refusal(clientNum, *rel);
                    if (!refusal.isEmpty()) {
                        report.Refuse(refusal);
                        return;
                    }
                    const QString folder =
                        PathIgnoringCase(DocsRoot() + QLatin1Char('/') + rel->folder);
                    BuildDirTree(folder, report);
                    if (QFileInfo(DiskPath(folder)).isDir()) {
                        result = DiskPath(folder);
                    } else if (IsDevelopmentRun()) {
                        report.Tell(QStringLiteral("בעיה בבניית ספריית לקוח/תיק") +
                                        QStringLiteral("\r\n") + Isolated(DiskPath(rel->folder)),
                                    vbExclamation);
                    }
                });
    return result;
}

}  // namespace zv
