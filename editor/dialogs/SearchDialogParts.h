#pragma once
// What the find and replace dialogs share: their history fields, the way the
// search direction is chosen, and how they are shown (modally; tests put
// their own way in place, so that no test waits in a modal loop).
#include <QDialog>
#include <QGroupBox>

#include <functional>
#include <string>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;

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
// The frame of both dialogs: fixed size, title and close box, their font.
void SetUpSearchFrame(QDialog& dialog);
// The search option bits that both dialogs' common controls give.
uint16_t CommonSearchOptions(const QCheckBox* wholeWord, const QCheckBox* matchCase, const QCheckBox* noZenHan,
                             const QCheckBox* ignoreBreaks, const TDirectionGroup* direction);

}  // namespace editor
