#include "filing/suggested_choices.h"

#include <atomic>

#include "filing/batch_choice.h"
#include "mail/mail_identity.h"
#include "mail_memory/mail_memory.h"

namespace zv {
namespace {

std::atomic<int>& Searches() {
    static std::atomic<int> running{0};
    return running;
}

QString ChoiceText(const ChoiceLabels& l, const QString& reason) {
    QString text = l.lakName + QStringLiteral(" (") + l.lakNum + QLatin1Char(')');
    if (!l.lTik.isEmpty()) {
        text += QStringLiteral(" · תיק ") + l.lTik;
        if (!l.lTeurTik.isEmpty()) {
            text += QLatin1Char(' ') + l.lTeurTik;
        }
    }
    return text + QLatin1Char('\n') + reason;
}

}  // namespace

std::vector<SuggestedChoice> SuggestedChoices(const QString& path, int count) {
    std::vector<SuggestedChoice> choices;
    try {
        const std::optional<MailIdentity> mail = ReadMailIdentity(path);
        if (!mail) {
            return choices;
        }
        for (const Suggestion& s : SuggestTargets(*mail, count)) {
            // Runs off the window thread: a target whose labels could not be read whole is
            // left out, and what went wrong is nobody's message here.
            Report told;
            std::optional<ChoiceLabels> labels = ClientChoice(s.client);
            if (!labels ||
                (!s.caseNumber.isEmpty() && !AddCaseChoice(*labels, s.caseNumber, told)) ||
                !told.IsEmpty()) {
                continue;
            }
            choices.push_back({ChoiceText(*labels, s.reason), *labels});
        }
    } catch (const std::exception&) {
        // A suggestion is a help: without one the user chooses as always.
        choices.clear();
    }
    return choices;
}

SuggestionSearch::SuggestionSearch() {
    ++Searches();
}

SuggestionSearch::~SuggestionSearch() {
    --Searches();
}

bool SuggestionSearch::AnyRunning() {
    return Searches() > 0;
}

}  // namespace zv
