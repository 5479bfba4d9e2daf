#include "selection/choice.h"

#include <QGuiApplication>

#include "selection/list_window.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

ListVariant NamesWindow() {
    return IsZorva() ? ListVariant::FrmLookForAdo : ListVariant::FrmLookFor;
}

}  // namespace

bool ChooseClient(ChoiceLabels& labels) {
    ListWindow window(IsOffice() ? ListVariant::FrmLakAdo : ListVariant::FrmLak);
    ShowModal(window);
    if (window.IsCancel() || !window.HasCurrentRow()) {
        return false;
    }
    TakeClientRow(window.CurrentRecord(), labels);
    return true;
}

bool ChooseClientCase(ChoiceLabels& labels) {
    if (labels.lakNum.isEmpty()) {
        MsgBox(QStringLiteral("יש להגדיר תחילה לקוח, לפני פתיחת רשימת תיקי לקוח"), vbExclamation);
        return false;
    }
    ListWindow window(NamesWindow());
    window.SetClientNum(labels.lakNum);
    ShowModal(window);
    if (window.IsCancel()) {
        return false;
    }
    if (window.HasCurrentRow()) {
        Report told;
        TakeCaseRow(window.CurrentRecord(), labels, told);
        Show(told);
    }
    DoEvents();
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
    // The folder view follows even when no row was taken.
    return true;
}

bool ChooseCaseByName(ChoiceLabels& labels) {
    ListWindow window(NamesWindow());
    ShowModal(window);
    if (window.IsCancel() || !window.HasCurrentRow()) {
        return false;
    }
    Report told;
    const bool taken = TakeNameRow(window.CurrentRecord(), labels, told);
    Show(told);
    return taken;
}

}  // namespace zv
