#pragma once
// What the find and replace dialogs share: the form with their common
// controls and settings, their history fields, the way the search direction
// is chosen, and how they are shown (modally; tests put their own way in
// place, so that no test waits in a modal loop).
#include <QDialog>
#include <QGroupBox>

#include <functional>
#include <string>

#include <cstdint>

#include "documents/LibINI.h"
#include "forms/LibForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace editor {

// Shows a dialog and answers its result code.
using TSearchDialogRunner = std::function<int(QDialog& dialog)>;
// Puts `runner` in place (empty: modal showing) and returns the one it replaces.
TSearchDialogRunner SetSearchDialogRunner(TSearchDialogRunner runner);
int RunSearchDialog(QDialog& dialog);

// An editable drop-down list whose items are a history: it adds nothing by
// itself, completes with letter case kept, and refuses characters code page
// 932 cannot hold as they are typed or pasted.
QComboBox* MakeHistoryCombo(const char* name, QWidget* parent);
// The history from its stored line, and back (items keep their stored bytes).
void LoadHistory(QComboBox* combo, const std::string& csvLine);
std::string StoredHistory(const QComboBox* combo);
// The accepted text of a history field: when not empty it goes to the top of
// the history (once, at most ten kept) and stands in the field again.
// False, with `text` empty, for an empty field.
bool AcceptHistoryText(QComboBox* combo, std::string& text);
// Shows `bytes` in the field.
void SetHistoryEditText(QComboBox* combo, const std::string& bytes);

// The direction, a group of two choices side by side: 0 toward the start
// ("後方(&B)"), 1 toward the end ("前方(&D)").
class TDirectionGroup : public QGroupBox {
 public:
  explicit TDirectionGroup(QWidget* parent);
  int ItemIndex() const;
  void SetItemIndex(int index);

 private:
  QButtonGroup* buttons_;
};

// A named check box of the option group, placed at (row, col) of its grid.
QCheckBox* AddOptionCheck(QGridLayout* options, const char* name, const QString& caption, int row, int col);

// What both dialogs are made of: the text to search for with its label and
// history, OK and Cancel, the direction and the four search options, each
// dialog keeping its choices in fields of the options record of its own. The
// dialog lays the controls out and adds its own.
class TSearchFormBase : public forms::TFormEx<QDialog> {
 public:
  QLabel* Label1 = nullptr;
  QComboBox* CmbFindItem = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TDirectionGroup* GrpDirection = nullptr;
  QGroupBox* GrpOption = nullptr;
  QCheckBox* chkMatchCase = nullptr;
  QCheckBox* chkWholeWord = nullptr;
  QCheckBox* chkNoMatchZenkaku = nullptr;
  QCheckBox* chkIncludeCRLF = nullptr;

  // The caller's initial text, and the accepted text to search for.
  std::string FInitText;
  std::string FFindText;

  // Called once, when the dialog is first shown.
  virtual void FormShow() = 0;
  // The search option bits the dialog gives.
  virtual uint16_t GetSearchOptions() const;
  // The options, the direction and the histories from the options record,
  // and back.
  virtual void LoadSearchSettings();
  virtual void SaveSearchSettings();

 protected:
  // The fields of the options record that keep one dialog's choices.
  struct TKeptFields {
    bool TINIRec::*MatchCase;
    bool TINIRec::*WholeWord;
    bool TINIRec::*NoMatchZenkaku;
    bool TINIRec::*IncludeCRLF;
    int32_t TINIRec::*Direction;
    std::string TINIRec::*SearchItems;
  };
  // The four options fill the first two rows of OptionGrid(); the first row
  // holds case and whole word, in this order or, with wholeWordFirst, the
  // other way round (the order of their tab stops too).
  TSearchFormBase(QWidget* owner, const char* name, const QString& title, const TKeptFields& kept, bool wholeWordFirst);

  QGridLayout* OptionGrid() const { return optionGrid_; }
  // The find field as a dialog opens: the newest text of the history or the
  // caller's text, selected, with the focus.
  void ShowFindField();

  void showEvent(QShowEvent* event) override;

 private:
  TKeptFields kept_;
  QGridLayout* optionGrid_ = nullptr;
  bool shown_ = false;
};

}  // namespace editor
