#pragma once
// FrmGetDocDet: the filing dialog. The request handler presets a few properties, shows it
// modally and reads it back: IsCancel, FileNameToSave and, at confirmation, Details().
// Confirming hides the dialog; closing it (close box, Escape) cancels.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/doc_details.h"
#include "filing/suggested_choices.h"
#include "selection/choice.h"

namespace Ui {
class FrmGetDocDet;
}

namespace zv {

class FrmGetDocDet : public QDialog {
    Q_OBJECT

  public:
    explicit FrmGetDocDet(QWidget* parent = nullptr);
    ~FrmGetDocDet() override;

    // Origin code to preselect; below 1 selects the first origin.
    int16_t PartOf() const { return partOf_; }
    void SetPartOf(int16_t v) { partOf_ = v; }
    // A mail may be filed without a document name: its own name is kept.
    bool IsCaptureMail() const { return isCaptureMail_; }
    void SetIsCaptureMail(bool v) { isCaptureMail_ = v; }
    // Proposed document name, without extension, already cleaned.
    const QString& DefultName() const { return defultName_; }
    void SetDefultName(const QString& v) { defultName_ = v; }
    // True once the dialog was closed without confirming.
    bool IsCancel() const { return isCancel_; }

    // Full path of the target file without extension. Reading it creates the folders of the
    // path first, so the caller can copy into it at once.
    QString FileNameToSave();
    void SetFileNameToSave(const QString& v);
    // The target folder, with a trailing separator.
    QString DirToSave() const;
    // Asks for one line of text behind a mask; false (and an empty text) when cancelled.
    bool GetPassword(const QString& prompt, const QString& mask, QString& text);
    // Moves the folder view to the folder of the chosen client or case.
    void RefreshDocsFolder();
    // One of the user's recent clients or cases, offered for choosing again: the text shown
    // and the labels the choice sets. Added after Load (which fills the case-kind names the
    // labels show) and before the dialog is shown, newest first; Alt+1 to Alt+9 choose the
    // first nine.
    void AddRecentChoice(const QString& text, const ChoiceLabels& labels);
    // Looks for the targets the archive remembers for the mail at path on a thread of its
    // own, so that the dialog shows at once; what is found appears as up to three rows beside
    // the client buttons, chosen by a click or Ctrl+1 to Ctrl+3, never by itself.
    void SuggestForMail(const QString& path);
    // The confirmed dialog as a value, for the archive.
    DocDetails Details() const;
    // The document name typed in TxtDocName (a mail's file name).
    QString DocNameText() const;

    // The load steps; they run once, when the dialog is first shown or on this call.
    void Load();
    void setVisible(bool visible) override;
    // Closing without confirming: close box, Escape.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Load and lists
    void LoadSteps();
    void FitToScreen();
    void FillLists();
    void FillStatuses();
    void FillOrigins();
    void StartFolderView();
    // Naming
    void SetFileName();
    void SetLDir(const QString& path);
    void CmdMPlus_Click();
    void CboDocBasic_Change();
    void OptToFolder_Click();
    void OptToInnerFolder_Click();
    // Selection labels
    ChoiceLabels Labels() const;
    void SetLabels(const ChoiceLabels& labels);
    void Choose(bool (*choose)(ChoiceLabels&));
    void TakeChoice(const ChoiceLabels& labels);
    void ChooseRecent(int index);
    void ShowSuggestions(const std::vector<SuggestedChoice>& found);
    // Buttons and fields
    void CmdListOpen_Click();
    void CmdOK_Click();
    bool NameGiven();
    bool ReminderValid();
    bool DatesValid();
    QList<QWidget*> HebrewFields() const;
    void CmdUnlockDate_Click();
    void CmdNow_Click(bool checked);
    void ChkIsMemo_Click();
    void DateKeyPress(int16_t& keyAscii);
    void ConnectEvents();

    std::unique_ptr<::Ui::FrmGetDocDet> ui_;
    int16_t partOf_ = 0;
    bool isCaptureMail_ = false;
    QString defultName_;
    bool isCancel_ = false;
    QString fileNameToSave_;
    std::vector<ChoiceLabels> recent_;
    std::vector<ChoiceLabels> suggested_;
    bool isFormReady_ = false;
    bool loaded_ = false;
    bool fitted_ = false;
};

}  // namespace zv
