// The variable list popup: shown at the caret, filled from the last calculation's variables and values.
#include "editor/main/UnitAutoComp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/main/UnitAutoCompModel.h"
#include "editor/main/UnitAutoCompView.h"
#include "editor/main/UnitAutoCompWidths.h"
#include "editor/pane/TEditor.h"
#include "engine/LibTabuloCalc.h"
#include "foundation/LibConv.h"

namespace editor {
namespace {

// The identifiers of the last calculation's statements, in their order, each
// spelling once.
TPackedTexts LastIdentifiers() {
  TPackedTexts ids;
  // The lambda takes ids by reference and adds each identifier the calculation reports.
  ForEachCalcIdentifier([&ids](std::string_view name) { ids.Add(name); });
  return ids;
}

// Given to MakeVarRows as the value lookup; it yields nullopt when there is no engine yet or when
// the name is not one of its variables.
std::optional<std::string> LastValueOf(std::string_view name) {
  if (CalcEngine == nullptr) return std::nullopt;
  TRPItem* item = CalcEngine->FindVar(name);
  if (item == nullptr) return std::nullopt;
  return CalcEngine->ValueText(item);
}

}  // namespace

// The popup window flag makes this a separate top-level popup; FOwnerForm is kept so SelectVar can
// activate the main window again.
TFrmAutoComp::TFrmAutoComp(QWidget* owner) : TFormEx<QFrame>(owner, Qt::Popup), FOwnerForm(owner) {
  setObjectName(QStringLiteral("TFrmAutoComp"));
  setWindowTitle(QStringLiteral("変数一覧"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setMinimumSize(MinWidth, MinHeight);
  resize(250, 200);

  // A thin border round the list, and a grip to size the popup by.
  auto* column = new QVBoxLayout(this);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The model is parented to the popup, so it is deleted along with it.
  FRows = new TVarListModel(this);
  LstHensu = new TVarListView(this);
  LstHensu->setObjectName(QStringLiteral("LstHensu"));
  LstHensu->setModel(FRows);
  LstHensu->setSelectionBehavior(QAbstractItemView::SelectRows);
  LstHensu->setSelectionMode(QAbstractItemView::SingleSelection);
  LstHensu->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LstHensu->setFrameShape(QFrame::NoFrame);
  QFont listFont(QStringLiteral("ＭＳ ゴシック"));
  listFont.setPixelSize(12);
  LstHensu->setFont(listFont);
  // Filtering the list's keys lets Enter and Escape be caught before the view acts on them.
  LstHensu->installEventFilter(this);
  column->addWidget(LstHensu);
  auto* grip = new QSizeGrip(this);
  column->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);

  connect(LstHensu, &QAbstractItemView::doubleClicked, this, [this] { SelectVar(true); });
}

void TFrmAutoComp::RestoreSize() {
  // std::max raises whatever PositiveIntDef gives to at least 100 by 50, the popup's minimum size.
  resize(std::max<int>(MinWidth, PositiveIntDef(INIRec.INIT_CompWidth, 250)),
         std::max<int>(MinHeight, PositiveIntDef(INIRec.INIT_CompHeight, 200)));
  // The size actually set is written back at once, without waiting for a resize event.
  StoreSize();
}

void TFrmAutoComp::StoreSize() {
  INIRec.INIT_CompWidth = IntToText(width());
  INIRec.INIT_CompHeight = IntToText(height());
}

void TFrmAutoComp::MakeVarList(const QPoint& position) {
  FPopupLeft = position.x();
  FPopupTop = position.y();
  // The list takes the pane's font, so names look as they do in the input.
  const QFont font = FEditor ? FEditor->font() : LstHensu->font();
  LstHensu->setFont(font);

  // The pane's current selection is the prefix that filters the names; with no pane, every name is
  // listed.
  const std::string prefix = FEditor ? FEditor->SelText() : std::string();
  FRows->SetRows(MakeVarRows(LastIdentifiers(), prefix, LastValueOf));
  // Has to follow SetRows, because it measures the first row of the new contents.
  LstHensu->FitRowHeight();

  const TVarColumnWidths widths = VarColumnWidths(font, FRows->Rows());
  // Each column gets 20 pixels of room beyond its widest text.
  LstHensu->setColumnWidth(TVarRows::NameColumn, widths.Name + 20);
  LstHensu->setColumnWidth(TVarRows::ValueColumn, widths.Value + 20);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LstHensu);
  // Only the width follows the contents; the height the user chose stays.
  resize(std::max(MinWidth, PopupWidth(widths.Name, widths.Value, scrollBar)), height());

  // Making the first row current and selected lets Enter take the first name at once; on an empty
  // list nothing is chosen, and Enter only closes.
  if (!FRows->Rows().Empty())
    LstHensu->selectionModel()->setCurrentIndex(FRows->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFrmAutoComp::SelectVar(bool accept) {
  const QModelIndex current = LstHensu->currentIndex();
  // A name is put in only when the current row is also selected, and it replaces the pane's
  // selection, which is the typed prefix.
  if (accept && FEditor && current.isValid() && LstHensu->selectionModel()->isRowSelected(current.row()))
    FEditor->SetSelText(std::string(FRows->Rows().Name(current.row())));
  // The main window takes the focus back; the popup has no more business open.
  hide();
  if (FOwnerForm) FOwnerForm->activateWindow();
  if (FEditor) FEditor->setFocus(Qt::PopupFocusReason);
}

// FormShow runs after the base handler and moves the popup to the point MakeVarList recorded, so
// MakeVarList has to come before show.
void TFrmAutoComp::showEvent(QShowEvent* event) {
  TFormEx<QFrame>::showEvent(event);
  FormShow();
}

void TFrmAutoComp::FormShow() {
  move(FPopupLeft, FPopupTop);
  LstHensu->setFocus(Qt::PopupFocusReason);
}

void TFrmAutoComp::hideEvent(QHideEvent* event) {
  // Hiding, for any reason, keeps the user's size in the options.
  StoreSize();
  TFormEx<QFrame>::hideEvent(event);
}

void TFrmAutoComp::resizeEvent(QResizeEvent* event) {
  TFormEx<QFrame>::resizeEvent(event);
  StoreSize();
}

void TFrmAutoComp::changeEvent(QEvent* event) {
  TFormEx<QFrame>::changeEvent(event);
  // Losing the activation closes (hides) the popup.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) hide();
}

bool TFrmAutoComp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LstHensu && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        SelectVar(true);
        // Returning true consumes the key so the view never sees it; all other keys go on to the
        // view.
        return true;
      case Qt::Key_Escape:
        SelectVar(false);
        return true;
      default:
        break;
    }
  }
  return TFormEx<QFrame>::eventFilter(watched, event);
}

}  // namespace editor
