#pragma once
// What code without windows has to tell the user, gathered in order: it returns or fills a
// Report, and its caller decides when and how the messages are shown (message boxes, the
// console, or not at all).

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "util/errors.h"

namespace zv {

// Message box styles and answers, with the values of the VB constants.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};
enum : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct Message {
    QString text;
    int style = vbOKOnly;
};

class Report {
  public:
    void Tell(const QString& text, int style = vbOKOnly);
    // A request refused: one message with the critical icon. Returns false, what a refusing
    // check answers.
    bool Refuse(const QString& text);
    // Runs one step of a procedure that reports failures and goes on: a VbError (or any
    // other exception, as error 5) thrown by the step is noted in the given format, OK only,
    // no icon. Returns whether the step completed.
    bool Step(const ErrorFormatter& format, const std::function<void()>& step);

    const std::vector<Message>& Messages() const { return messages_; }
    QStringList Texts() const;
    bool IsEmpty() const { return messages_.empty(); }
    // Hands the messages gathered so far to the caller and starts empty.
    std::vector<Message> Take();

  private:
    std::vector<Message> messages_;
};

}  // namespace zv
