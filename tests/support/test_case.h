#pragma once
// The base of a test program whose functions share nothing: each runs in a fresh TestEnv
// with the scripted Ui installed and a watchdog, so that a message or window nobody expected
// fails that function and a window left waiting ends the program.

#include <QObject>
#include <optional>

#include "scripted_ui.h"
#include "test_env.h"
#include "watchdog.h"

namespace zv::test {

class TestCase : public QObject {
    Q_OBJECT

  protected:
    ScriptedUi& Ui() { return **ui_; }
    const TestEnv& Env() const { return *env_; }
    // Runs before each test function, once the environment and the Ui are in place.
    virtual void SetUp() {}

  private Q_SLOTS:
    void init() {
        watchdog_.emplace();
        env_.emplace();
        ui_.emplace();
        SetUp();
    }
    void cleanup() {
        ui_.reset();
        env_.reset();
        watchdog_.reset();
    }

  private:
    std::optional<Watchdog> watchdog_;
    std::optional<TestEnv> env_;
    std::optional<ScopedScriptedUi> ui_;
};

}  // namespace zv::test
