// The library folder walked: folders, then ".kql" files, by lower-case name; links to folders not followed.
#include "editor/core/LibraryFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/LibFile.h"
#include "foundation/LibStr.h"
#include "platform/NativePath.h"

namespace editor {

namespace {

namespace fs = std::filesystem;

struct TEntry {
  bool IsFolder = false;
  std::string Name;  // code page 932
  std::string Key;   // the name in lower case, for sorting
};

std::vector<TEntry> ReadFolder(const std::string& folder) {
  std::vector<TEntry> entries;
  std::string native;
  // A folder path that has no native form gives an empty list.
  if (!plat::NativePath(folder, native)) return entries;
  std::error_code ec;
  // Folders that cannot be read are skipped. Any other error ends the listing, keeping the entries
  // read so far.
  fs::directory_iterator it(native, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name;
    // Names without a code page 932 form are skipped, because menu captions and stored paths use
    // that code page.
    if (!plat::SystemPath(entry.path().filename().string(), name) || name.empty() || name == "." || name == "..")
      continue;
    std::error_code statEc;
    // symlink_status describes the entry itself, not what a link leads to.
    const fs::file_status own = entry.symlink_status(statEc);
    if (statEc) continue;
    bool isFolder = fs::is_directory(own);
    if (fs::is_symlink(own)) {
      // A link to a file is listed like the file; a link to a folder is not followed.
      const fs::file_status target = entry.status(statEc);
      // A link whose target cannot be examined is dropped too.
      if (statEc || fs::is_directory(target)) continue;
      isFolder = false;
    }
    if (!isFolder && !IsLibraryFileName(name)) continue;
    entries.push_back({isFolder, name, MapString(name, LCMAP_LOWERCASE)});
  }
  // Folders come before files, then entries sort by lower-case key, with ties broken by exact
  // bytes. Example: "b.kql", "a.kql", "A.kql" sort as "A.kql", "a.kql", "b.kql".
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    if (a.IsFolder != b.IsFolder) return a.IsFolder;
    if (a.Key != b.Key) return a.Key < b.Key;
    return a.Name < b.Name;
  });
  return entries;
}

void Walk(const std::string& folder, std::vector<TLibraryNode>& items, std::vector<std::string>& paths) {
  const std::string dir = AppendBackslash(folder);
  for (TEntry& entry : ReadFolder(dir)) {
    TLibraryNode node;
    node.IsFolder = entry.IsFolder;
    node.Name = std::move(entry.Name);
    if (node.IsFolder) {
      // Folders are always listed, even when they hold no library file; their Children may then be
      // empty.
      Walk(dir + node.Name, node.Children, paths);
    } else {
      paths.push_back(dir + node.Name);
      // Tag is the file's 1-based position in `paths`, in depth-first order. The first file found
      // gets Tag 1 and paths[0].
      node.Tag = static_cast<int>(paths.size());
    }
    items.push_back(std::move(node));
  }
}

}  // namespace

bool IsLibraryFileName(std::string_view name) {
  // Only the text after the last dot counts, compared without case: "a.b.KQL" matches, and a name
  // without a dot never does.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  return MapString(name.substr(dot), LCMAP_LOWERCASE) == ".kql";
}

std::string LibraryMenuCaption(std::string_view name) {
  std::string caption;
  caption.reserve(name.size());
  for (char c : name) {
    caption += c;
    // Each '&' is written twice, so "A&B.kql" becomes "A&&B.kql".
    if (c == '&') caption += '&';
  }
  return caption;
}

TLibraryTree ScanLibraryFolder(std::string_view folder) {
  TLibraryTree tree;
  // An empty path, or one that leads to no folder, gives an empty tree.
  if (folder.empty() || plat::PathKind(folder) != plat::TPathKind::Folder) return tree;
  Walk(std::string(folder), tree.Items, tree.Paths);
  return tree;
}

}  // namespace editor
