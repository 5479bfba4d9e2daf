#pragma once
// Switching the keyboard layout of the user-interface thread, for text boxes that expect
// Hebrew. Layouts are named by Windows layout identifiers: "0000040D" Hebrew, "00000409"
// English (United States).

#include <QString>
#include <cstdint>
#include <memory>

#include "util/report.h"

namespace zv {

// A key as the system reported its press.
struct PressedKey {
    std::uint64_t time;       // the system's input time of the press, in milliseconds
    std::uint32_t code;       // the physical key (native scan code)
    std::uint32_t modifiers;  // the native modifier state
};

// What a platform offers: the active layout's identifier and loading a layout.
class KeyboardPlatform {
  public:
    virtual ~KeyboardPlatform() = default;
    // The identifier of the active layout, eight upper-case hexadecimal digits.
    virtual QString ActiveLayoutName() = 0;
    // Loads and activates a layout; an unknown one leaves the active layout as it is.
    virtual void LoadLayout(const QString& layoutId) = 0;
    // When this program's last switch was to layoutId: the text that a key pressed before
    // the switch took effect, and so read on another layout, gives on layoutId. Empty for
    // every other key, and where keys are read on the layout active when the program takes
    // them (Windows).
    virtual QString TextOnLayout(const PressedKey&, const QString& /*layoutId*/) { return {}; }
};

// The platform of this system, chosen when first needed.
KeyboardPlatform& CurrentKeyboardPlatform();
// Replaces the platform (tests); returns the previous one.
std::unique_ptr<KeyboardPlatform> SetKeyboardPlatform(std::unique_ptr<KeyboardPlatform> p);

// Activates a layout; true when it is the active layout afterwards. The comparison with the
// active layout is exact, so the identifier must be in upper case. A failure is noted in
// report, here and below.
bool SetKbLayout(const QString& layoutId, Report& report);
// Activates the Hebrew layout, or the English one.
void SetKbHebrew(bool isHebrew, Report& report);
// A key that reached a field that switched to Hebrew, but was pressed before the switch took
// effect: its text on the Hebrew layout. Empty for every other key.
QString HebrewTextOfEarlyKey(const PressedKey& key);

// A field that takes Hebrew got the focus: the Hebrew layout is activated, and the layout
// active until then is remembered. Entering a second such field before leaving the first
// keeps the first one's.
void EnterHebrewField(Report& report);
// The field lost the focus: the layout active before it got the focus is activated again.
void LeaveHebrewField(Report& report);
// Gives the user the layout that was active when this program first activated another one;
// nothing when it never did. Called when the program ends.
void RestoreUserKbLayout(Report& report);

}  // namespace zv
