#pragma once
// What an ODBC driver said about a failure, beyond what Qt's ODBC driver keeps of it.
// Internal to the data layer; the only code that calls ODBC itself.

#include <QString>
#include <QVariant>

namespace zv {

enum class OdbcHandle { Statement, Connection };

// The SQLSTATE of the first diagnostic record of an ODBC handle: a statement's, from
// QSqlResult::handle(), or a connection's, from QSqlDriver::handle(); such as "23505". Qt
// keeps only the driver's native code, which psqlODBC sets to numbers of its own. Empty when
// the handle is no ODBC handle or holds no record.
QString OdbcSqlState(const QVariant& handle, OdbcHandle kind);

}  // namespace zv
