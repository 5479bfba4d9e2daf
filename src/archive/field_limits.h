#pragma once
// What the document table of the chosen back-end can hold: a server declares its text
// columns with a length (SQL Server's nvarchar(255)), and a value beyond it would make the
// whole save fail after the file was moved. Checked before anything is written.

#include <QString>

#include "archive/doc_details.h"

namespace zv {

// The first value of the document's row that its column cannot hold, as a message naming
// the field as the dialog shows it; empty when every value fits. fileNameToSave is the target
// without its extension, as the dialog forms it; the row stores it with the source's
// extension, below MainPath. A database that cannot be read here says nothing: the save
// reports it.
QString FieldTooLong(const DocDetails& details, const QString& fileNameToSave);

}  // namespace zv
