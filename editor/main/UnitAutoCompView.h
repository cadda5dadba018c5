#pragma once
// The variable list's view: a two-column table that keys through like a
// report-style list, row by row.
#include <QTableView>

namespace editor {

// A table view rather than a tree view: it keeps no layout record per row,
// which a list of a long note's variables would make large.
class TVarListView : public QTableView {
 public:
  explicit TVarListView(QWidget* parent);

  // Rows as high as the first one needs in the view's font.
  void FitRowHeight();

 protected:
  // Home and End go to the first and last row, left and right scroll; the
  // current cell always stays in the name column.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace editor
