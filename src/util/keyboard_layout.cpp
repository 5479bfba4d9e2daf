#include "util/keyboard_layout.h"

#include <optional>

#include "util/errors.h"
#include "util/keyboard_platform.h"

namespace zv {
namespace {

const QString kHebrew = QStringLiteral("0000040D");

// Where nothing can switch layouts: no layout is ever active.
class NoKeyboardPlatform : public KeyboardPlatform {
  public:
    QString ActiveLayoutName() override { return {}; }
    void LoadLayout(const QString&) override {}
};

std::unique_ptr<KeyboardPlatform>& Platform() {
    static std::unique_ptr<KeyboardPlatform> platform;
    return platform;
}

// The layouts to give back: the user's, as it was when the program first switched, and the
// one active before the Hebrew field that has the focus.
struct Remembered {
    std::optional<QString> user;
    std::optional<QString> beforeField;
};
Remembered& Layouts() {
    static Remembered layouts;
    return layouts;
}

}  // namespace

KeyboardPlatform& CurrentKeyboardPlatform() {
    if (!Platform()) {
        Platform() = SystemKeyboardPlatform();
        if (!Platform()) {
            Platform() = std::make_unique<NoKeyboardPlatform>();
        }
    }
    return *Platform();
}

std::unique_ptr<KeyboardPlatform> SetKeyboardPlatform(std::unique_ptr<KeyboardPlatform> p) {
    Layouts() = {};
    auto old = std::move(Platform());
    Platform() = std::move(p);
    return old;
}

bool SetKbLayout(const QString& layoutId, Report& report) {
    bool active = false;
    report.Step(
        [](const VbError& e) {
            return FormatPlain(QStringLiteral("SetKbLayout"), e) + QStringLiteral("\r\n");
        },
        [&] {
            KeyboardPlatform& platform = CurrentKeyboardPlatform();
            if (platform.ActiveLayoutName() == layoutId) {
                active = true;
                return;
            }
            platform.LoadLayout(layoutId);
            active = platform.ActiveLayoutName() == layoutId;
        });
    return active;
}

void SetKbHebrew(bool isHebrew, Report& report) {
    SetKbLayout(isHebrew ? kHebrew : QStringLiteral("00000409"), report);
}

QString HebrewTextOfEarlyKey(const PressedKey& key) {
    return CurrentKeyboardPlatform().TextOnLayout(key, kHebrew);
}

void EnterHebrewField(Report& report) {
    Remembered& layouts = Layouts();
    if (!layouts.beforeField) {
        // A layout that cannot be read is not given back; SetKbHebrew reports the failure.
        QString active;
        try {
            active = CurrentKeyboardPlatform().ActiveLayoutName();
        } catch (const std::exception&) {
            // Stays empty: nothing to give back.
        }
        layouts.beforeField = active;
        if (!layouts.user) {
            layouts.user = active;
        }
    }
    SetKbHebrew(true, report);
}

void LeaveHebrewField(Report& report) {
    Remembered& layouts = Layouts();
    if (layouts.beforeField) {
        const QString before = *layouts.beforeField;
        layouts.beforeField.reset();
        if (!before.isEmpty()) {
            SetKbLayout(before, report);
        }
    }
}

void RestoreUserKbLayout(Report& report) {
    Remembered& layouts = Layouts();
    if (layouts.user && !layouts.user->isEmpty()) {
        SetKbLayout(*layouts.user, report);
    }
    layouts = {};
}

}  // namespace zv
