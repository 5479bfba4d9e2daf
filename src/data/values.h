#pragma once
// Value helpers around SQL text. Empty is an invalid QVariant (a value never set); Null is
// a null QVariant of a valid type, as Qt SQL returns a SQL NULL.

#include <QVariant>
#include <cstdint>

namespace zv {

inline QVariant Empty() {
    return QVariant();
}
inline QVariant Null() {
    return QVariant(QMetaType(QMetaType::QString));
}

// A value bound as text: Empty and Null give the empty text, not SQL NULL, so that a
// missing value compares as the empty text it always stood for.
QString BoundText(const QVariant& value);
double GetDblFromStr(const QVariant& value);   // throws VbError 6 on overflow
int16_t GetIntFromStr(const QVariant& value);  // overflow gives 0
int32_t GetLngFromStr(const QVariant& value);  // throws VbError 6 on overflow
bool IsNullVal(const QVariant& value);

}  // namespace zv
