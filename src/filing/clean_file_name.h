#pragma once
// The characters a file name may not hold, and a name without them.

#include <QString>

namespace zv {

// Stores the nine characters refused in file names in BadFileChars, then returns text with
// every one of them removed, and every character the suite cannot show in a name (below);
// everything else, spaces and dots too, stays in its order.
QString CleanFileName(const QString& text);

// text without control characters (0 to 31, 127) and the invisible direction marks (U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069): a mail subject with a line break, or a name
// made to read backwards ("invoice\u202Efdp.exe.pdf"), would give names the suite cannot
// open or that lie about what they are.
QString WithoutUnreadable(const QString& text);

}  // namespace zv
