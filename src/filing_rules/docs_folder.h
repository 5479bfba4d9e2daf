#pragma once
// The fixed layout of client and case folders under MainPath/DOCS.

#include <QString>
#include <cstdint>

#include "util/report.h"

namespace zv {

// MainPath/DOCS as the disk spells it: a "docs" copied from a Windows server is that folder.
QString DocsRoot();

// Width of the placeholder client number: 7 on the installation that carries the marker
// file LCN7.txt, 5 everywhere else.
int16_t GetClientNumWidth();

// Why no folder may be made for this client or case, as the message the user is shown: it
// would lead out of DOCS, or a value cannot be a folder's name on Windows. Empty when one may.
QString ClientFolderRefusal(const QString& clientNum, const QString& kind, const QString& subKind,
                            const QString& caseNum, const QString& caseCode);

// The folder of a client or case, created when missing: clientNum C, kind letters K, sub-kind
// U (blank or non-numeric counts as 0), case number Q and case code N. Returns MainPath/DOCS
// itself when no rule fits the kind, and an empty string when the folder cannot be made or
// may not be: one that leads out of DOCS, or a value Windows cannot have as a folder name
// (report tells the user which value to correct). Every folder that exists in another case
// is the one used.
QString GetDocsDirByClientTik(const QString& clientNum, const QString& kind, const QString& subKind,
                              const QString& caseNum, const QString& caseCode, Report& report);

}  // namespace zv
