#pragma once
// The client and case choices of the filing dialog through the list windows. They read and
// write the dialog's selection labels as a plain value, so the list windows never touch the
// dialog; the dialog copies the value back into its labels and refreshes its folder view
// when a choice returns true.

#include "lists/choice_labels.h"

namespace zv {

// CmdLak: the client list window; true when a client was chosen and the labels changed.
bool ChooseClient(ChoiceLabels& labels);
// CmdTik: the chosen client's case files; true when the window was confirmed, also from an
// empty list (the labels then stay as they were, and the folder view is refreshed).
bool ChooseClientCase(ChoiceLabels& labels);
// CmdGetTikByName: names and cases of the whole database; true when a row was chosen and
// taken. A row of a kind without a folder rule changes nothing and gives false.
bool ChooseCaseByName(ChoiceLabels& labels);

}  // namespace zv
