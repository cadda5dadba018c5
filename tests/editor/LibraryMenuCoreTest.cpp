// The formula-library folder walk and the template menu's layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/LibraryFolder.h"
#include "editor/core/TemplateMenuModel.h"
#include "foundation/DefConst.h"
#include "tests/support/TestSupport.h"

namespace editor {
namespace {

// The tree as lines: "+name" for a folder, "name #tag" for a file, indented by depth.
void Describe(const std::vector<TLibraryNode>& items, int depth, std::vector<std::string>& lines) {
  // Walks the tree depth first, writing each folder's line before its children's, so the expected
  // list reads as the tree top to bottom with two spaces of indent per level.
  for (const TLibraryNode& node : items) {
    const std::string indent(depth * 2, ' ');
    if (node.IsFolder) {
      lines.push_back(indent + "+" + U8(node.Name));
      Describe(node.Children, depth + 1, lines);
    } else {
      lines.push_back(indent + U8(node.Name) + " #" + std::to_string(node.Tag));
    }
  }
}

TEST(LibraryFolder, FoldersFirstThenLibraryFilesSortedWithoutCaseAndNoFolderLinks) {
  const std::string root = MakeTestDir("library");
  // "Sub" and "sub2" come before their inner folders because mkdir needs the parent to exist
  // already.
  for (const char* folder : {"x", "Sub", "sub2", "sub2/inner", "Sub/deep"})
    ASSERT_EQ(mkdir((root + "/" + folder).c_str(), 0700), 0);
  // Only names ending in ".kql" in any case are listed: "c.txt", the bare "kql" and "note.kql.bak"
  // are absent from the expected lines.
  for (const char* file : {"b.kql", "A.KQL", "c.txt", "kql", "note.kql.bak", "Sub/z.kql", "Sub/deep/y.Kql",
                           "sub2/inner/w.kql", "R&D.kql", "表.kql"})
    WriteWholeFile(root + "/" + file, "");
  // A link back to an ancestor (never followed) and a link to a file (listed).
  ASSERT_EQ(symlink(root.c_str(), (root + "/loop").c_str()), 0);
  ASSERT_EQ(symlink((root + "/b.kql").c_str(), (root + "/linked.kql").c_str()), 0);
  // A name code page 932 cannot hold is left out.
  WriteWholeFile(root + "/\xF0\x9F\x98\x80.kql", "");

  const TLibraryTree tree = ScanLibraryFolder(root);
  std::vector<std::string> lines;
  Describe(tree.Items, 0, lines);
  // Folders sort before files at each level and without regard to case, so "Sub" < "sub2" < "x"
  // and "A.KQL" < "b.kql". Tags count the files from 1 in walk order, so the nested ones get 1 to
  // 3 before the top level's files.
  const std::vector<std::string> expected = {
      "+Sub", "  +deep",  "    y.Kql #1", "  z.kql #2",    "+sub2",      "  +inner",  "    w.kql #3",
      "+x",   "A.KQL #4", "b.kql #5",     "linked.kql #6", "R&D.kql #7", "表.kql #8",
  };
  EXPECT_EQ(lines, expected);
  // Paths[i] holds the file tagged i + 1: Paths[0] is y.Kql (#1), Paths[7] is 表.kql (#8).
  ASSERT_EQ(tree.Paths.size(), 8u);
  EXPECT_EQ(tree.Paths[0], root + "/Sub/deep/y.Kql");
  EXPECT_EQ(tree.Paths[7], root + "/" + SJ("表.kql"));
  // Each "&" is doubled for the menu caption, so "a&&b" with two becomes four.
  EXPECT_EQ(LibraryMenuCaption("R&D.kql"), "R&&D.kql");
  EXPECT_EQ(LibraryMenuCaption("a&&b"), "a&&&&b");
}

TEST(LibraryFolder, NoFolderGivesAnEmptyTree) {
  const std::string root = MakeTestDir("library-none");
  WriteWholeFile(root + "/file.kql", "");
  // An empty name, a missing path and a path to a plain file all yield no items and no paths.
  for (const std::string& folder : {std::string(), root + "/missing", root + "/file.kql"}) {
    const TLibraryTree tree = ScanLibraryFolder(folder);
    EXPECT_TRUE(tree.Items.empty()) << folder;
    EXPECT_TRUE(tree.Paths.empty()) << folder;
  }
  // A trailing "/" names the same folder.
  EXPECT_EQ(ScanLibraryFolder(root + "/").Paths, std::vector<std::string>{root + "/file.kql"});
}

TEST(LibraryFolder, LibraryFileNames) {
  // ".kql" alone counts as a library name, while "kql" without the dot does not.
  const std::pair<const char*, bool> cases[] = {{"a.kql", true}, {"a.KqL", true},    {".kql", true},   {"a.kqd", false},
                                                {"kql", false},  {"a.kql.x", false}, {"a.kqlx", false}};
  for (const auto& [name, library] : cases) EXPECT_EQ(IsLibraryFileName(name), library) << name;
  EXPECT_TRUE(IsLibraryFileName(SJ("算式.KQL")));
  EXPECT_FALSE(IsLibraryFileName(SJ("算式．ｋｑｌ")));  // full-width is another name
}

TEST(TemplateMenu, ElevenCategoriesInTheOrderTheyFirstOccur) {
  const std::vector<TTemplateCategory> categories = TemplateCategories(RPConstItems());
  struct Expected {
    const char* caption;
    int first, last;
  };
  // The ranges run on without gaps from row 0 to row 60, so every item falls in exactly one of the
  // eleven categories.
  const Expected expected[] = {
      {"演算記号", 0, 10},
      {"比較演算子", 11, 19},
      {"対数・指数関数・累乗根", 20, 28},
      {"三角関数", 29, 43},
      {"端数処理関数", 44, 49},
      {"符号関数", 50, 50},
      {"論理演算関数", 51, 51},
      {"数学（その他数学)", 52, 55},
      {"制御タグ", 56, 56},
      {"注釈", 57, 59},
      {"変数", 60, 60},
  };
  // Checked first so the loop below never indexes past the end of expected.
  ASSERT_EQ(categories.size(), std::size(expected));
  for (size_t i = 0; i < categories.size(); ++i) {
    EXPECT_EQ(U8(categories[i].Caption), expected[i].caption);
    std::vector<int> rows;
    for (int r = expected[i].first; r <= expected[i].last; ++r) rows.push_back(r);
    EXPECT_EQ(categories[i].Rows, rows) << expected[i].caption;
  }
  // A category that comes back after another joins its first submenu.
  std::vector<TRPConstItem> rows(3);
  // Rows 0 and 2 share "A" with "B" between them: the result has two categories, and A's holds
  // rows 0 and 2.
  rows[0].Category = rows[2].Category = "A";
  rows[1].Category = "B";
  const std::vector<TTemplateCategory> mixed = TemplateCategories(rows);
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0].Rows, (std::vector<int>{0, 2}));
}

TEST(TemplateMenu, ItemCaptionJoinsTheThreeTexts) {
  TRPConstItem row;
  row.Texts = {"a\t", "b\t\t", "c"};
  // The three texts are joined with nothing added between them, and their tabs are kept as they
  // are.
  EXPECT_EQ(TemplateItemCaption(row), "a\tb\t\tc");
  // Row 47 lies in the 44–49 range of the fifth category above.
  EXPECT_EQ(RPConstItems()[47].Insert, "round(,)");
}

}  // namespace
}  // namespace editor
