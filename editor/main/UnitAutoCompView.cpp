// The variable list's table view with the keys of a report-style list.
#include "editor/main/UnitAutoCompView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

namespace editor {

// The vertical header is hidden and fixed, so FitRowHeight alone sets the row height; a minimum of
// 1 keeps small fonts from being padded up, and unclickable column headers neither sort nor
// select.
TVarListView::TVarListView(QWidget* parent) : QTableView(parent) {
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
}

void TVarListView::FitRowHeight() {
  // With rows, the first row's hint sets the height; an empty list falls back to the font's line
  // height.
  const int height = model() && model()->rowCount() > 0 ? sizeHintForRow(0) : QFontMetrics(font()).height();
  verticalHeader()->setDefaultSectionSize(height);
}

QModelIndex TVarListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = model() ? model()->rowCount() : 0;
  // With no rows there is nowhere to move, and the invalid index leaves the current one alone.
  if (rows == 0) return {};
  switch (action) {
    case MoveHome:
      return model()->index(0, 0);
    case MoveEnd:
      return model()->index(rows - 1, 0);
    // Left and right scroll the table sideways by one step and leave the current row as it is.
    case MoveLeft:
    case MoveRight:
      horizontalScrollBar()->triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd);
      return currentIndex();
    default: {
      const QModelIndex to = QTableView::moveCursor(action, modifiers);
      // Other moves are made by QTableView and then pulled back to column 0, so the current cell
      // always stays in the name column.
      return to.isValid() ? model()->index(to.row(), 0) : to;
    }
  }
}

}  // namespace editor
