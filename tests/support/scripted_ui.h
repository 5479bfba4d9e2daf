#pragma once
// The Ui of the tests: records every message, answers from a queue (the default button
// when the queue is empty) and runs a test-supplied function in place of each modal show.
// A message the test never read (shown, or gathered in its report), or a window shown with no
// handler queued, fails the test
// when the ScopedScriptedUi goes; a program without one aborts at its first message.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "util/ui.h"

namespace zv::test {

struct ShownMessage {
    QString text;
    int style;
    QString title;
};

class ScriptedUi : public Ui {
  public:
    using ModalHandler = std::function<void(QWidget&)>;

    int MsgBox(const QString& text, int style, const QString& title) override;
    // Shows the window and runs the next queued handler on it; with no handler queued the
    // window is closed as by the close box and the show is counted as unexpected.
    void ShowModal(QWidget& window) override;
    void DoEvents() override;

    // The report to hand the code under test: what it gathers counts as shown, in order with
    // the messages shown directly, once the test reads the messages or the Ui goes.
    Report& Told() { return told_; }

    void QueueAnswer(int answer) { answers_.push_back(answer); }
    void QueueModal(ModalHandler handler) { modals_.push_back(std::move(handler)); }

    // Reading the messages marks them as expected.
    const std::vector<ShownMessage>& Messages() const;
    QStringList Texts() const;
    // The messages shown since the test last read them.
    QStringList Unread() const;
    int ModalCount() const { return modalCount_; }
    int UnexpectedModals() const { return unexpectedModals_; }
    void Clear();

  private:
    void TakeTold() const;

    mutable Report told_;
    mutable std::vector<ShownMessage> messages_;
    mutable size_t read_ = 0;
    std::deque<int> answers_;
    std::deque<ModalHandler> modals_;
    int modalCount_ = 0;
    int unexpectedModals_ = 0;
};

// The report of the scripted Ui in place.
Report& Told();

// Installs a fresh ScriptedUi for the lifetime of this object.
class ScopedScriptedUi {
  public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUi& operator*() { return *ui_; }
    ScriptedUi* operator->() { return ui_; }

  private:
    ScriptedUi* ui_;
    std::unique_ptr<Ui> previous_;
};

}  // namespace zv::test
