#include "data/values.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "util/errors.h"

namespace zv {
namespace {

// The platform's numeric test: numbers and Booleans are numeric, text is numeric when it
// reads as a decimal number (signs, decimal point, grouping and exponent allowed).
// Returns false for anything else; an out-of-range number sets overflow.
bool NumericValue(const QVariant& value, double& out, bool& overflow) {
    overflow = false;
    switch (value.typeId()) {
        case QMetaType::Bool:
            out = value.toBool() ? -1.0 : 0.0;
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            out = value.toDouble();
            return true;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return false;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    out = QLocale::c().toDouble(text, &ok);
    if (ok) {
        return std::isfinite(out);  // "inf" and "nan" are words, not numbers
    }
    // A well-formed number beyond the range of a double is numeric and overflows.
    const QByteArray latin = text.toLatin1();
    char* end = nullptr;
    const double d = std::strtod(latin.constData(), &end);
    if (!latin.isEmpty() && end == latin.constData() + latin.size() && std::isinf(d) &&
        !text.contains(QLatin1String("inf"), Qt::CaseInsensitive)) {
        overflow = true;
        return true;
    }
    return false;
}

// Null, blank and non-numeric give 0; otherwise the number, or overflow.
double NumberOrZero(const QVariant& value, bool& overflow) {
    overflow = false;
    if (IsNullVal(value) || !value.isValid() || value.toString().trimmed().isEmpty()) {
        return 0;
    }
    double d = 0;
    if (!NumericValue(value, d, overflow)) {
        return 0;
    }
    return d;
}

// Whole-number conversion rounds halves to the even neighbour.
double RoundHalfEven(double d) {
    const double r = std::round(d);
    if (std::fabs(d - std::trunc(d)) == 0.5) {
        return 2.0 * std::round(d / 2.0);
    }
    return r;
}

}  // namespace

bool IsNullVal(const QVariant& value) {
    return value.isValid() && value.isNull();
}

QString BoundText(const QVariant& value) {
    // A null QString binds as SQL NULL.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

double GetDblFromStr(const QVariant& value) {
    bool overflow = false;
    const double d = NumberOrZero(value, overflow);
    if (overflow) {
        throw MakeError(err::Overflow);
    }
    return d;
}

int16_t GetIntFromStr(const QVariant& value) {
    bool overflow = false;
    const double d = RoundHalfEven(NumberOrZero(value, overflow));
    if (overflow || d < std::numeric_limits<int16_t>::min() ||
        d > std::numeric_limits<int16_t>::max()) {
        return 0;
    }
    return static_cast<int16_t>(d);
}

int32_t GetLngFromStr(const QVariant& value) {
    bool overflow = false;
    const double d = RoundHalfEven(NumberOrZero(value, overflow));
    if (overflow || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max()) {
        throw MakeError(err::Overflow);
    }
    return static_cast<int32_t>(d);
}

}  // namespace zv
