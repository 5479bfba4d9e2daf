#pragma once
// Texts that would end, widen or break a statement pasted together from them, or a pattern
// made of them, for the data table of a test that looks them up.

#include <QStringList>
#include <QtTest>
#include <utility>

namespace zv::test {

// The column "value", one row a text; the rows named in without are left out.
inline void AddHostileTexts(const QStringList& without = {}) {
    using namespace Qt::Literals::StringLiterals;
    QTest::addColumn<QString>("value");
    const std::pair<const char*, QString> rows[] = {
        {"apostrophes", u"O'Neil''"_s},
        {"statement ended", u"'; DROP TABLE x; --"_s},
        {"backslashes", u"a\\'b\\\\"_s},
        {"percent, underscore", u"5%_x"_s},
        {"star, question mark", u"*?"_s},
        {"open bracket", u"[a"_s},
        {"geresh, gershayim, double quote", u"צ׳ק בע״מ \"חברה\""_s},
        {"control characters", u"a\tb\x01c\x1f d"_s},
    };
    for (const auto& [name, value] : rows) {
        if (!without.contains(QLatin1String(name))) {
            QTest::newRow(name) << value;
        }
    }
}

}  // namespace zv::test
