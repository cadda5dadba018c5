// The variable list popup: shown at the caret, filled from the last calculation's variables and values.
#include "editor/main/UnitAutoComp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "engine/LibTabuloCalc.h"
#include "forms/QtCp932.h"
#include "foundation/LibConv.h"

namespace editor {
namespace {

// The identifiers of the last calculation's statements, in their order, each
// spelling once.
std::vector<std::string> LastIdentifiers() {
  std::vector<std::string> ids;
  ForEachCalcIdentifier([&ids](std::string_view name) { ids.emplace_back(name); });
  return ids;
}

std::optional<std::string> LastValueOf(const std::string& name) {
  if (CalcEngine == nullptr) return std::nullopt;
  TRPItem* item = CalcEngine->FindVar(name);
  if (item == nullptr) return std::nullopt;
  return CalcEngine->ValueText(item);
}

}  // namespace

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
  LstHensu = new QTreeWidget(this);
  LstHensu->setObjectName(QStringLiteral("LstHensu"));
  LstHensu->setColumnCount(2);
  LstHensu->setHeaderLabels({QStringLiteral("変数名"), QStringLiteral("値")});
  LstHensu->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  LstHensu->header()->setSectionsClickable(false);
  LstHensu->header()->setStretchLastSection(false);
  LstHensu->setRootIsDecorated(false);
  LstHensu->setUniformRowHeights(true);
  LstHensu->setSelectionBehavior(QAbstractItemView::SelectRows);
  LstHensu->setSelectionMode(QAbstractItemView::SingleSelection);
  LstHensu->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LstHensu->setFrameShape(QFrame::NoFrame);
  QFont listFont(QStringLiteral("ＭＳ ゴシック"));
  listFont.setPixelSize(12);
  LstHensu->setFont(listFont);
  LstHensu->installEventFilter(this);
  column->addWidget(LstHensu);
  auto* grip = new QSizeGrip(this);
  column->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);

  connect(LstHensu, &QTreeWidget::itemDoubleClicked, this, [this] { SelectVar(true); });
}

void TFrmAutoComp::RestoreSize() {
  resize(std::max<int>(MinWidth, PositiveIntDef(INIRec.INIT_CompWidth, 250)),
         std::max<int>(MinHeight, PositiveIntDef(INIRec.INIT_CompHeight, 200)));
  StoreSize();
}

void TFrmAutoComp::StoreSize() {
  INIRec.INIT_CompWidth = IntToText(width());
  INIRec.INIT_CompHeight = IntToText(height());
}

void TFrmAutoComp::MakeVarList(const QPoint& position) {
  FPopupLeft = position.x();
  FPopupTop = position.y();
  const QFont font = FEditor ? FEditor->font() : LstHensu->font();
  LstHensu->setFont(font);

  LstHensu->setUpdatesEnabled(false);
  LstHensu->clear();
  const std::string prefix = FEditor ? FEditor->SelText() : std::string();
  rows_ = MakeVarRows(LastIdentifiers(), prefix, LastValueOf);
  QList<QTreeWidgetItem*> items;
  for (const TVarRow& row : rows_) {
    auto* item = new QTreeWidgetItem({forms::FromCp932(row.Name), forms::FromCp932(row.Value)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    items.push_back(item);
  }
  LstHensu->addTopLevelItems(items);
  LstHensu->setUpdatesEnabled(true);

  // Each column as wide as its widest text, measured in the pane's font.
  const QFontMetrics metrics(font);
  int nameWidth = metrics.horizontalAdvance(QStringLiteral("変数名"));
  int valueWidth = metrics.horizontalAdvance(QStringLiteral("値"));
  for (const QTreeWidgetItem* item : items) {
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(item->text(0)));
    valueWidth = std::max(valueWidth, metrics.horizontalAdvance(item->text(1)));
  }
  LstHensu->setColumnWidth(0, nameWidth + 20);
  LstHensu->setColumnWidth(1, valueWidth + 20);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LstHensu);
  resize(std::max(MinWidth, PopupWidth(nameWidth, valueWidth, scrollBar)), height());

  if (!items.isEmpty()) {
    LstHensu->setCurrentItem(items.front());
    items.front()->setSelected(true);
  }
}

void TFrmAutoComp::SelectVar(bool accept) {
  QTreeWidgetItem* item = LstHensu->currentItem();
  const int index = item ? LstHensu->indexOfTopLevelItem(item) : -1;
  if (accept && FEditor && index >= 0 && item->isSelected() && index < static_cast<int>(rows_.size()))
    FEditor->SetSelText(rows_[index].Name);
  // The main window takes the focus back; the popup has no more business open.
  hide();
  if (FOwnerForm) FOwnerForm->activateWindow();
  if (FEditor) FEditor->setFocus(Qt::PopupFocusReason);
}

void TFrmAutoComp::showEvent(QShowEvent* event) {
  TFormEx<QFrame>::showEvent(event);
  FormShow();
}

void TFrmAutoComp::FormShow() {
  move(FPopupLeft, FPopupTop);
  LstHensu->setFocus(Qt::PopupFocusReason);
}

void TFrmAutoComp::hideEvent(QHideEvent* event) {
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
