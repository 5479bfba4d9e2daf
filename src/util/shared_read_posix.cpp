#include "util/file_utils.h"
#include "util/shared_read.h"

namespace zv {

// An open file never stops a rename or an unlink here.
bool OpenSharedForReading(QFile& file, const QString& path) {
    file.setFileName(DiskPath(path));
    return file.open(QIODevice::ReadOnly);
}

}  // namespace zv
