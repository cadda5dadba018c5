#pragma once
// The variable list: a small frameless popup at the caret listing every
// variable of the last calculation with its value. Enter or a double click
// puts the chosen name into the input pane; a selection in the pane filters
// the names by their beginning. It closes as soon as it loses the focus and
// is only hidden, never destroyed, until the main window goes.
#include <QFrame>

#include "editor/core/UnitAutoCompRules.h"
#include "forms/LibForm.h"

namespace editor {

class TEditor;
class TVarListModel;
class TVarListView;

class TFrmAutoComp : public forms::TFormEx<QFrame> {
  Q_OBJECT

 public:
  // The least size the user can give the popup.
  static constexpr int MinWidth = 100;
  static constexpr int MinHeight = 50;

  explicit TFrmAutoComp(QWidget* owner);

  TVarListView* LstHensu = nullptr;

  void SetEditor(TEditor* editor) { FEditor = editor; }
  // Fills the list from the last calculation, sizes its columns and the
  // popup's width, and remembers where the popup opens.
  void MakeVarList(const QPoint& position);
  // Puts the chosen name into the pane when `accept` (and a row is chosen),
  // then gives the focus back to the main window, which closes the popup.
  void SelectVar(bool accept);

  // Restores the size kept in the options (width 250, height 200 when none),
  // and keeps the size in the options.
  void RestoreSize();
  void StoreSize();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();

  QWidget* FOwnerForm;
  TEditor* FEditor = nullptr;
  int FPopupLeft = 0;
  int FPopupTop = 0;
  TVarListModel* FRows = nullptr;
};

}  // namespace editor
