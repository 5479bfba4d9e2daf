#pragma once
// One pass over the names of a folder, as the numbering of a folder of many thousands of
// documents needs it: the listing's own entry kinds, no per-file queries. One source file
// per system.

#include <QString>
#include <functional>

namespace zv {

// Calls visit with the name of every ordinary file of folder (a link to one included) that
// begins with prefix, compared without case, in the listing's order. A one-character ASCII
// prefix is compared on the raw names, so that the others are never decoded. Returns false
// when the folder cannot be read.
bool ForEachFileStartingWith(const QString& folder, const QString& prefix,
                             const std::function<void(const QString&)>& visit);

}  // namespace zv
