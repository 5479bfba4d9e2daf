#include "data/odbc_diagnostics.h"

#ifdef _WIN32
// Windows' ODBC headers take their basic types from here.
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <QLibrary>

namespace zv {

namespace {

using GetDiagRec = SQLRETURN(SQL_API*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*,
                                       SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);

// Taken from the driver manager that Qt's ODBC driver has loaded already, so that a run on
// the file databases or PostgreSQL does not load it at start.
GetDiagRec DiagRecFunction() {
#ifdef _WIN32
    static const auto function =
        reinterpret_cast<GetDiagRec>(QLibrary::resolve(QStringLiteral("odbc32"), "SQLGetDiagRecA"));
#else
    static const auto function = reinterpret_cast<GetDiagRec>(
        QLibrary::resolve(QStringLiteral("odbc"), 2, "SQLGetDiagRecA"));
#endif
    return function;
}

}  // namespace

QString OdbcSqlState(const QVariant& handle, OdbcHandle kind) {
    // Qt 6 names the handle's type by what SQLHANDLE stands for.
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>() &&
        qstrcmp(handle.typeName(), "SQLHANDLE") != 0) {
        return {};
    }
    SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.constData());
    const GetDiagRec getDiagRec = DiagRecFunction();
    if (h == nullptr || getDiagRec == nullptr) {
        return {};
    }
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLSMALLINT type = kind == OdbcHandle::Statement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    if (!SQL_SUCCEEDED(getDiagRec(type, h, 1, state, &native, nullptr, 0, &length))) {
        return {};
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

}  // namespace zv
