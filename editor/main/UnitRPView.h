#pragma once
// The detached reference window "算式参照": a tool window of the main window
// holding a read-only pane with the reference text. The main window decides
// its content and visibility; this window keeps its pane's scrolling in step
// with the main window's panes and takes the wheel the way they do.
#include <QWidget>

#include "editor/pane/TEditor.h"

namespace editor {

class TFrmRPView : public QWidget {
  Q_OBJECT

 public:
  // `owner` is the main window: the tool window stays above it, hides with it
  // and has no task-bar entry of its own.
  explicit TFrmRPView(QWidget* owner);

  TEditor* MemView() const { return memView_; }

  // The main window's input and reference panes (not owned).
  void SetMainEditors(TEditor* inpEditor, TEditor* dspEditor);
  // Shows the window when it is hidden; a visible one is neither moved nor activated.
  void ShowView();
  // Synchronised scrolling: every pane whose top row differs gets `topRow`.
  void SyncTopRow(int topRow);
  // One wheel step on `pane`: CONF_Wheel rows, or a page when it is 0; the
  // size of the delta does not matter, only its sign.
  void WheelScroll(TEditor* pane, int wheelDelta);
  void SetDoubleBuffered(bool on);

  // Row painting of the pane: a selected row's highlight stops one cell after its text.
  static void PaintSelectedRowEnd(TEditor* pane, QPainter& painter, const TEditorDrawLineArgs& args);

 signals:
  // The user closed the window (it is hidden, not destroyed).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void MemViewTopRowChange();
  bool MemViewMouseWheel(TEditor* pane, QWheelEvent* event);

  TEditor* memView_;
  TEditor* inpEditor_ = nullptr;
  TEditor* dspEditor_ = nullptr;
};

}  // namespace editor
