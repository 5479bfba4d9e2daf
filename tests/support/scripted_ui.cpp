#include "scripted_ui.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace zv::test {

void ScriptedUi::TakeTold() const {
    for (const Message& m : told_.Take()) {
        messages_.push_back({m.text, m.style, AppTitle()});
    }
}

int ScriptedUi::MsgBox(const QString& text, int style, const QString& title) {
    TakeTold();
    messages_.push_back({text, style, title});
    if (answers_.empty()) {
        return DefaultAnswer(style);
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedUi::ShowModal(QWidget& window) {
    ++modalCount_;
    window.show();
    if (modals_.empty()) {
        ++unexpectedModals_;
        window.close();
        return;
    }
    auto handler = std::move(modals_.front());
    modals_.pop_front();
    handler(window);
}

void ScriptedUi::DoEvents() {
    QApplication::processEvents();
}

const std::vector<ShownMessage>& ScriptedUi::Messages() const {
    TakeTold();
    read_ = messages_.size();
    return messages_;
}

QStringList ScriptedUi::Texts() const {
    QStringList out;
    for (const auto& m : Messages()) {
        out << m.text;
    }
    return out;
}

QStringList ScriptedUi::Unread() const {
    TakeTold();
    QStringList out;
    for (size_t i = read_; i < messages_.size(); ++i) {
        out << messages_[i].text;
    }
    return out;
}

void ScriptedUi::Clear() {
    told_.Take();
    messages_.clear();
    read_ = 0;
    answers_.clear();
    modals_.clear();
    modalCount_ = 0;
    unexpectedModals_ = 0;
}

Report& Told() {
    return dynamic_cast<ScriptedUi&>(CurrentUi()).Told();
}

ScopedScriptedUi::ScopedScriptedUi() {
    auto ui = std::make_unique<ScriptedUi>();
    ui_ = ui.get();
    previous_ = SetUi(std::move(ui));
}

ScopedScriptedUi::~ScopedScriptedUi() {
    const QStringList unread = ui_->Unread();
    const int windows = ui_->UnexpectedModals();
    SetUi(std::move(previous_));
    if (unread.isEmpty() && windows == 0) {
        return;
    }
    const QByteArray why = QStringLiteral("unexpected: %1 window(s), message(s) [%2]")
                               .arg(windows)
                               .arg(unread.join(QStringLiteral(" | ")))
                               .toUtf8();
    if (QTest::currentTestFunction() == nullptr) {
        qFatal("%s", why.constData());
    }
    QTest::qFail(why.constData(), __FILE__, __LINE__);
}

}  // namespace zv::test
