#pragma once
// The filing request with the dialog: the user answers in FrmGetDocDet, a name clash in
// FrmSaveAs.

#include <QString>

#include "filing/filing_request.h"

namespace zv {

// Shows the filing dialog for the request (a document or a mail; any other mode
// files nothing), then files the source as the user confirmed.
Filed WorkWithStr(RequestMode mode, const QString& path, const QString& name);

}  // namespace zv
