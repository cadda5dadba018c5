// The template menu, the formula-library menu, help and the support page.
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <functional>

#include "documents/LibINI.h"
#include "editor/main/MainDocumentHost.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/core/LibraryFolder.h"
#include "editor/core/TemplateMenuModel.h"
#include "forms/LibTabuloHelp.h"
#include "forms/LibTabuloMenu.h"
#include "forms/QtCp932.h"
#include "foundation/DefConst.h"

#ifndef TABULO_HOME_PAGE
#define TABULO_HOME_PAGE "https://example.invalid/tabulo/"
#endif

namespace editor {

// One submenu per category, in the order the categories first occur; the
// items' data is their row of the element table (submenus: -1). The items
// draw their three texts as columns.
void TFrmMain::BuildTemplateMenu() {
  forms::UseColumnMenuStyle(MITemp);
  const auto& rows = RPConstItems();
  for (const TTemplateCategory& category : TemplateCategories(rows)) {
    QMenu* submenu = AddTempMenuItem(MITemp, forms::FromCp932(category.Caption), -1, true)->menu();
    forms::UseColumnMenuStyle(submenu);
    for (int row : category.Rows)
      AddTempMenuItem(submenu, forms::FromCp932(TemplateItemCaption(rows[row])), row, false);
  }
}

QAction* TFrmMain::AddTempMenuItem(QMenu* parent, const QString& caption, int tag, bool isSubmenu) {
  QAction* item;
  if (isSubmenu) {
    item = parent->addMenu(caption)->menuAction();
  } else {
    item = parent->addAction(caption);
    connect(item, &QAction::triggered, this, &TFrmMain::MITempClick);
  }
  item->setData(tag);
  return item;
}

// Inserts the row's text at the caret, over the selection; only while the
// input pane is the window's active control.
void TFrmMain::MITempClick() {
  const auto* item = qobject_cast<QAction*>(sender());
  if (!item || ActiveControl() != MemInp) return;
  const int row = item->data().toInt();
  if (row < 0 || row >= RPConstItemCount) return;
  MemInp->SetSelText(RPConstItems()[row].Insert);
}

// Items go last made first, so every file goes before its folder.
void TFrmMain::ClearLibraryMenu() {
  if (FLibMenuList.isEmpty()) return;
  for (auto it = FLibMenuList.rbegin(); it != FLibMenuList.rend(); ++it) {
    QAction* item = *it;
    if (!item) continue;
    if (QMenu* submenu = item->menu())
      delete submenu;  // takes its own action with it
    else
      delete item;
  }
  FLibPathList.clear();
  FLibMenuList.clear();
}

void TFrmMain::BuildLibraryMenu(const std::string& folder, QMenu* parent) {
  if (!parent) return;
  TLibraryTree tree = ScanLibraryFolder(folder);
  const int first = static_cast<int>(FLibPathList.size());
  std::function<void(const std::vector<TLibraryNode>&, QMenu*)> add = [&](const std::vector<TLibraryNode>& items,
                                                                          QMenu* menu) {
    for (const TLibraryNode& node : items) {
      const QString caption = forms::FromCp932(LibraryMenuCaption(node.Name));
      if (node.IsFolder)
        add(node.Children, AddLibraryMenuItem(menu, caption, -1, true)->menu());
      else
        AddLibraryMenuItem(menu, caption, first + node.Tag, false);
    }
  };
  add(tree.Items, parent);
  FLibPathList.insert(FLibPathList.end(), tree.Paths.begin(), tree.Paths.end());
}

QAction* TFrmMain::AddLibraryMenuItem(QMenu* parent, const QString& caption, int tag, bool isFolder) {
  QAction* item;
  if (isFolder) {
    item = parent->addMenu(caption)->menuAction();
  } else {
    item = parent->addAction(caption);
    connect(item, &QAction::triggered, this, &TFrmMain::MILibraryClick);
  }
  item->setData(tag);
  FLibMenuList.append(item);
  return item;
}

void TFrmMain::MILibraryClick() {
  const auto* item = qobject_cast<QAction*>(sender());
  if (!item) return;
  const int tag = item->data().toInt();
  if (tag <= 0 || tag > static_cast<int>(FLibPathList.size())) return;
  const std::string path = FLibPathList[tag - 1];
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).InsertLibrary(path);
}

void TFrmMain::InsertLibraryFile(const std::string& path) {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).InsertLibraryFile(path);
}

void TFrmMain::MIMakeLibraryClick() {
  TMainDocumentHost host(*this, [this] {
    ClearLibraryMenu();
    BuildLibraryMenu(INIRec.CONF_LibPath, MILibrary);
  });
  TDocumentCommands(host, FFileName, FDispName).MakeLibrary(INIRec.CONF_LibPath);
}

void TFrmMain::MIHelpContentsClick() { forms::ShowHelp(QString()); }

// The browser's answer is not waited for, as with any page opened for the user.
void TFrmMain::MIHomePageClick() { QDesktopServices::openUrl(QUrl::fromUserInput(QStringLiteral(TABULO_HOME_PAGE))); }

}  // namespace editor
