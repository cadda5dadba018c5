#pragma once
// The variable list's rows as a two-column table for the list view: the
// name and the right-aligned value, made into Qt texts only when shown.
#include <QAbstractTableModel>

#include "editor/core/UnitAutoCompRules.h"

namespace editor {

class TVarListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(TVarRows rows);
  const TVarRows& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  TVarRows rows_;
};

}  // namespace editor
