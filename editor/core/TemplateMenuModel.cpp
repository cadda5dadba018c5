// The element table's rows grouped by category in first-seen order, and an item's caption from its three texts.
#include "editor/core/TemplateMenuModel.h"

namespace editor {

std::vector<TTemplateCategory> TemplateCategories(std::span<const TRPConstItem> rows) {
  std::vector<TTemplateCategory> categories;
  for (size_t i = 0; i < rows.size(); ++i) {
    TTemplateCategory* target = nullptr;
    for (TTemplateCategory& category : categories) {
      if (category.Caption == rows[i].Category) {
        target = &category;
        break;
      }
    }
    if (!target) target = &categories.emplace_back(TTemplateCategory{rows[i].Category, {}});
    target->Rows.push_back(static_cast<int>(i));
  }
  return categories;
}

std::string TemplateItemCaption(const TRPConstItem& row) { return row.Texts[0] + row.Texts[1] + row.Texts[2]; }

}  // namespace editor
