#pragma once
// The folder tree behind the formula-library menu: every sub-folder becomes a
// submenu, every ".kql" file an item that inserts the file's formula text.
// Paths and names are code page 932 texts with "/" as separator.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct TLibraryNode {
  bool IsFolder = false;
  std::string Name;  // the entry's name as the folder holds it
  // Files: the number of the file in TLibraryTree::Paths, from 1; folders: -1.
  int Tag = -1;
  std::vector<TLibraryNode> Children;  // folders only
};

struct TLibraryTree {
  std::vector<TLibraryNode> Items;  // the entries of the root folder
  std::vector<std::string> Paths;   // full paths of the files, in the order found
};

// True for a name whose extension (from its last ".") is ".kql" in any letter case.
bool IsLibraryFileName(std::string_view name);

// The menu caption of an entry: each "&" doubled, so that it shows as itself.
std::string LibraryMenuCaption(std::string_view name);

// Walks `folder` and everything below it. In each folder the sub-folders come
// first, then the library files, each sorted by name without regard to letter
// case. Other files are left out; a folder is listed even when nothing is found
// below it. Links to folders are not followed (a link back to an ancestor would
// never end); names that code page 932 cannot hold and entries that cannot be
// read are left out. An empty folder text, or one that is no folder, gives an
// empty tree.
TLibraryTree ScanLibraryFolder(std::string_view folder);

}  // namespace editor
