// The variable list's table of names and values over the packed rows.
#include "editor/main/UnitAutoCompModel.h"

#include "forms/QtCp932.h"

namespace editor {
namespace {

// As an int: the views of this Qt read alignments with toInt().
constexpr Qt::Alignment ValueAlignment = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

// The reset brackets the swap, so views drop indexes into the old rows before the new ones arrive.
void TVarListModel::SetRows(TVarRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int TVarListModel::rowCount(const QModelIndex& parent) const {
  // As a flat table, only the root has rows; any valid parent gets none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.Size());
}

int TVarListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TVarListModel::data(const QModelIndex& index, int role) const {
  // Indexes past the current rows, such as stale ones, give an empty value.
  if (!index.isValid() || static_cast<size_t>(index.row()) >= rows_.Size()) return {};
  if (role == Qt::DisplayRole) return forms::FromCp932(rows_.Text(index.row(), index.column()));
  // Only the value column is right-aligned; names use the default alignment.
  if (role == Qt::TextAlignmentRole && index.column() == TVarRows::ValueColumn) return int(ValueAlignment);
  return {};
}

QVariant TVarListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return section == TVarRows::NameColumn ? QStringLiteral("変数名") : QStringLiteral("値");
  if (role == Qt::TextAlignmentRole && section == TVarRows::ValueColumn) return int(ValueAlignment);
  return {};
}

Qt::ItemFlags TVarListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No editable flag is given, so cells can be selected but never edited.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace editor
