#include "data/odbc_diagnostics.h"

#ifdef _WIN32
// Windows' ODBC headers take their basic types from here.
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace zv {

QString OdbcSqlState(const QVariant& handle, OdbcHandle kind) {
    // Qt 6 names the handle's type by what SQLHANDLE stands for.
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>() &&
        qstrcmp(handle.typeName(), "SQLHANDLE") != 0) {
        return {};
    }
    SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.constData());
    if (h == nullptr) {
        return {};
    }
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLSMALLINT type = kind == OdbcHandle::Statement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    if (!SQL_SUCCEEDED(SQLGetDiagRecA(type, h, 1, state, &native, nullptr, 0, &length))) {
        return {};
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

}  // namespace zv
