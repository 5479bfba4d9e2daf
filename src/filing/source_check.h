#pragma once
// Sources that a filing must not move: what is no document file, the installation's own
// files, and a document the archive already records elsewhere.

#include <QString>

namespace zv {

// Why source cannot be filed to target, as the user is told; empty when it can. A source
// that does not exist is not refused here: the move says so.
QString SourceRefusal(const QString& source, const QString& target);

}  // namespace zv
