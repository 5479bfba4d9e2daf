#include "filing_windows/filing_request_handler.h"

#include "filing/batch_filing.h"
#include "filing_windows/work_with_str.h"

namespace zv {

Filed HandleFilingRequest(const CommandLine& cl, RequestMode mode, const QString& path,
                          const QString& name, Report& report) {
    if (cl.batch) {
        return HandleBatchRequest(cl, mode, path, name, report);
    }
    return WorkWithStr(mode, path, name);
}

}  // namespace zv
