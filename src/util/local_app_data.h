#pragma once
// The per-user folders of application data: Windows' LOCALAPPDATA, and the XDG data folder
// that stands in for it where the variable is not set. Neither folder need exist.

#include <QString>

namespace zv {

// $LOCALAPPDATA; empty when it is not set.
QString LocalAppDataDir();
// $XDG_DATA_HOME, otherwise $HOME/.local/share.
QString UserDataDir();

}  // namespace zv
