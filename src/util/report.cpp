#include "util/report.h"

namespace zv {

void Report::Tell(const QString& text, int style) {
    messages_.push_back({text, style});
}

bool Report::Refuse(const QString& text) {
    Tell(text, vbOKOnly | vbCritical);
    return false;
}

bool Report::Step(const ErrorFormatter& format, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Tell(format(AsVbError(e)));
        return false;
    }
}

QStringList Report::Texts() const {
    QStringList texts;
    for (const Message& m : messages_) {
        texts << m.text;
    }
    return texts;
}

std::vector<Message> Report::Take() {
    return std::exchange(messages_, {});
}

}  // namespace zv
