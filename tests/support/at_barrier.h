#pragma once
// Runs command (program first) in place of this process as far as the system allows; returns
// the exit status to end with when it cannot.

#include <QStringList>

namespace zv::test {

int RunInstead(const QStringList& command);

}  // namespace zv::test
