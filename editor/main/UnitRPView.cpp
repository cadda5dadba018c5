// TFrmRPView: the detached reference pane, kept scrolled with the main panes, hidden rather than closed.
#include "editor/main/UnitRPView.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "documents/LibINI.h"

namespace editor {

// The pane is created with this window as its parent, so it is destroyed with the window. The
// flags make a tool window with only a title, a system menu and a close button.
TFrmRPView::TFrmRPView(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      memView_(new TEditor(this)) {
  setObjectName(QStringLiteral("FrmRPView"));
  setWindowTitle(QStringLiteral("算式参照"));
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  setFont(f);
  resize(400, 300);
  setMinimumSize(240, 160);

  memView_->setObjectName(QStringLiteral("MemView"));
  QFont paneFont(QStringLiteral("ＭＳ ゴシック"));
  paneFont.setPixelSize(13);
  paneFont.setStyleHint(QFont::Monospace);
  memView_->setFont(paneFont);
  // SetReadOnly also turns off input-method input for the pane, so the user can neither type nor
  // compose into the reference text.
  memView_->SetReadOnly(true);
  memView_->SetColor(QColor(192, 220, 192));  // clMoneyGreen
  memView_->SetFontColor(QColor(0, 0, 0));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memView_);

  // This is a static function, so the hook captures nothing. It runs after each row of the pane is
  // painted.
  memView_->OnDrawLine = &TFrmRPView::PaintSelectedRowEnd;
  // Returning true stops the pane from scrolling itself. Each wheel step goes through WheelScroll
  // instead, which follows CONF_Wheel.
  memView_->OnMouseWheel = [this](TEditor* pane, QWheelEvent* e) { return MemViewMouseWheel(pane, e); };
  // However the reference pane's top row changes (wheel, scroll bar or caret), the main panes
  // follow through SyncTopRow.
  connect(memView_, &TEditor::TopRowChange, this, &TFrmRPView::MemViewTopRowChange);
}

void TFrmRPView::SetMainEditors(TEditor* inpEditor, TEditor* dspEditor) {
  inpEditor_ = inpEditor;
  dspEditor_ = dspEditor;
}

void TFrmRPView::ShowView() {
  if (isVisible()) return;
  show();
}

void TFrmRPView::SyncTopRow(int topRow) {
  // When CONF_SameScroll is off, each pane keeps its own scroll position.
  if (!INIRec.CONF_SameScroll) return;
  // Panes already at topRow are skipped. A pane's TopRowChange therefore re-enters SyncTopRow only
  // while some pane still differs, and the loop ends. SetTopRow clamps to each pane's own row
  // count, so a shorter pane can stop at a smaller row.
  for (TEditor* pane : {inpEditor_, dspEditor_, memView_}) {
    if (pane != nullptr && pane->TopRow() != topRow) pane->SetTopRow(topRow);
  }
}

void TFrmRPView::WheelScroll(TEditor* pane, int wheelDelta) {
  if (pane == nullptr) return;
  // For example, with CONF_Wheel 3 and a delta of -120, SB_LINEDOWN is sent three times and the
  // top row moves down 3, clamped at the last row. A value of 0 or less scrolls by one page of
  // VisibleRows instead.
  const int n = INIRec.CONF_Wheel;
  if (wheelDelta < 0) {
    if (n > 0) {
      for (int i = 0; i < n; ++i) pane->VScroll(TEditor::SB_LINEDOWN);
    } else {
      pane->VScroll(TEditor::SB_PAGEDOWN);
    }
  } else {
    if (n > 0) {
      for (int i = 0; i < n; ++i) pane->VScroll(TEditor::SB_LINEUP);
    } else {
      pane->VScroll(TEditor::SB_PAGEUP);
    }
  }
}

// On TEditor this only records a flag. Painting is unchanged by it.
void TFrmRPView::SetDoubleBuffered(bool on) {
  for (TEditor* pane : {inpEditor_, dspEditor_, memView_}) {
    if (pane != nullptr) pane->SetDoubleBuffered(on);
  }
}

void TFrmRPView::MemViewTopRowChange() { SyncTopRow(memView_->TopRow()); }

bool TFrmRPView::MemViewMouseWheel(TEditor* pane, QWheelEvent* event) {
  // Double buffering comes back on however the scrolling ends.
  struct Restore {
    TFrmRPView* view;
    ~Restore() { view->SetDoubleBuffered(true); }
  } restore{this};
  // This turns off all three panes, because a synchronised scroll repaints them all.
  SetDoubleBuffered(false);
  WheelScroll(pane, event->angleDelta().y());
  return true;
}

// Example: ColWidth 8, pane width 400, 10 text bytes. That gives 50 - 10 = 40 spare cells. The
// background colour is filled from X + 88 with width 320 and one row high, clipped to the row's
// text area.
void TFrmRPView::PaintSelectedRowEnd(TEditor* pane, QPainter& painter, const TEditorDrawLineArgs& args) {
  if (!args.Selected) return;
  const int c = pane->ColWidth();
  const int l = static_cast<int>(args.Text.size());
  // Byte count serves as cell count, since every byte of a row takes one cell.
  const int spaces = pane->width() / c - l;
  if (spaces <= 0) return;
  painter.fillRect(QRect(args.X + (l + 1) * c, args.Y, spaces * c, pane->RowHeight()).intersected(args.Rect),
                   pane->Color());
}

void TFrmRPView::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; the main window unchecks its menu item.
  event->accept();
  emit Closed();
}

}  // namespace editor
