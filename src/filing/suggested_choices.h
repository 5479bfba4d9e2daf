#pragma once
// The targets the archive's memory suggests for a mail, as the dialog offers them: each with
// the text shown and the labels choosing it sets, looked up as the client and case buttons
// find them.

#include <QString>
#include <vector>

#include "lists/choice_labels.h"

namespace zv {

struct SuggestedChoice {
    QString text;         // client name and number, the case's number and name; the reason below
    ChoiceLabels labels;  // as the client and case lists set them for the same rows
};

// Up to count targets for the mail at path, best first. None for a file that is no mail, a
// memory that is missing or cannot be read, and a target whose rows cannot be read. Opens its
// own connections, so it may run on a thread of its own.
std::vector<SuggestedChoice> SuggestedChoices(const QString& path, int count = 3);

// A search of SuggestedChoices on a thread of its own, counted from before the thread starts
// until the search is done. Ending the Qt application closes every database connection, also
// one such a search is still waiting on: a program that ends while one runs ends without that.
class SuggestionSearch {
  public:
    SuggestionSearch();
    ~SuggestionSearch();
    SuggestionSearch(const SuggestionSearch&) = delete;
    SuggestionSearch& operator=(const SuggestionSearch&) = delete;
    static bool AnyRunning();
};

}  // namespace zv
