#pragma once
// The template menu's layout from the element table: one submenu per category,
// in the order the categories first occur, each holding its rows in table order.
#include <span>
#include <string>
#include <vector>

#include "foundation/DefType.h"

namespace editor {

struct TTemplateCategory {
  std::string Caption;    // the category text
  std::vector<int> Rows;  // row indexes of the element table
};

std::vector<TTemplateCategory> TemplateCategories(std::span<const TRPConstItem> rows);

// The caption of a row's item: display name, description and usage joined
// (the first two carry the TAB padding of the menu's columns).
std::string TemplateItemCaption(const TRPConstItem& row);

}  // namespace editor
