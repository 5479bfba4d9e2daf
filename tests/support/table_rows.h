#pragma once
// The rows of a logical database, read and changed where the back-end flags put it.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zv::test {

// Rows of a query, each a map from the upper-case column name to its value. The values are
// bound to the text's "?" in order.
QList<QVariantMap> Rows(const QString& database, const QString& sql,
                        const QVariantList& values = {});
void Execute(const QString& database, const QString& sql, const QVariantList& values = {});

}  // namespace zv::test
