// The trailing separator, the temporary folder from TMPDIR, and new private temporary files under drawn names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LibFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(LibFile, AppendBackslashAddsOneSeparator) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"/tmp", "/tmp/"},           {"/tmp/", "/tmp/"}, {"", "/"},
      {"\x95\x5C", "\x95\x5C/"},    // 表 ends in byte 0x5C but is no separator
      {"a\x81\x5E", "a\x81\x5E/"},  // nor is ／'s trail byte
      {"C:\\Temp", "C:\\Temp/"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendBackslash(c.in), c.want) << U8(c.in);
}

// Temporary files go where only the user can reach them: the private runtime
// folder, else a private folder of the user's in $TMPDIR, else one in the
// user's cache folder; never the shared temporary folder itself, where another
// user could take every name.
TEST(LibFile, TempDirIsTheUsersPrivateFolder) {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR"), temp = std::getenv("TMPDIR"),
                    cache = std::getenv("XDG_CACHE_HOME");
  const std::string root = MakeTestDir("tempdir");
  const std::string uid = std::to_string(geteuid());
  EXPECT_EQ(GetTempDir(), runtime + "/");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", root.c_str(), 1);
  EXPECT_EQ(GetTempDir(), root + "/tabulo-" + uid + "/");
  struct stat st {};
  ASSERT_EQ(lstat((root + "/tabulo-" + uid).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder of that name that others may use is refused: the user's own
  // folder serves; when that is refused too, there is no folder at all.
  chmod((root + "/tabulo-" + uid).c_str(), 0777);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  EXPECT_EQ(GetTempDir(), root + "/cache/Tabulo/run/");
  chmod((root + "/cache/Tabulo/run").c_str(), 0777);
  EXPECT_EQ(GetTempDir(), "");
  EXPECT_EQ(GetTempFile(GetTempDir(), "XT$", ".$$$"), "");
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // The folder's name in code page 932.
  const std::string japanese = root + "/\xE8\xA1\xA8";  // 表
  fs::create_directory(japanese);
  setenv("TMPDIR", japanese.c_str(), 1);
  EXPECT_EQ(GetTempDir(), root + "/\x95\x5C/tabulo-" + uid + "/");
  setenv("TMPDIR", temp.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TEST(LibFile, TempFileIsNewEmptyAndPrivate) {
  const std::string dir = MakeTestDir("tempfile");
  struct Case {
    const char* prefix;
    const char* extension;
    const char* pattern;  // of the file name
  };
  const Case cases[] = {
      {"XT$", ".$$$", R"(XT\$[0-9A-F]{1,4}\.\$\$\$)"},
      {"XT$", "", R"(XT\$[0-9A-F]{1,4}\.TMP)"},
      {"ABCDEF", ".xml", R"(ABC[0-9A-F]{1,4}\.xml)"},
  };
  for (const auto& c : cases) {
    const std::string path = GetTempFile(dir, c.prefix, c.extension);
    ASSERT_FALSE(path.empty()) << c.prefix;
    EXPECT_EQ(path.rfind(dir + "/", 0), 0u) << path;
    EXPECT_TRUE(std::regex_match(path.substr(dir.size() + 1), std::regex(c.pattern))) << path;
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::remove(path);
    EXPECT_TRUE(FolderNames(dir).empty()) << "left behind: " << FolderNames(dir).front();
  }
}

TEST(LibFile, TakenNameDrawsANewNumber) {
  const std::string dir = MakeTestDir("taken");
  WriteWholeFile(dir + "/XT$1A2B.$$$", "keep");
  ASSERT_EQ(symlink((dir + "/target").c_str(), (dir + "/XT$1A2C.$$$").c_str()), 0);
  const unsigned draws[] = {0x1A2B, 0x1A2C, 0x1A2D};
  int next = 0;
  const std::string path = GetTempFileDrawing(dir, "XT$", ".$$$", [&] { return draws[next++]; });
  EXPECT_EQ(path, dir + "/XT$1A2D.$$$");
  EXPECT_EQ(next, 3);
  // The taken names are untouched: no .TMP file, no file through the link.
  EXPECT_EQ(ReadWholeFile(dir + "/XT$1A2B.$$$"), "keep");
  EXPECT_FALSE(fs::exists(dir + "/target"));
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"XT$1A2B.$$$", "XT$1A2C.$$$", "XT$1A2D.$$$"}));
}

TEST(LibFile, TempFileFailsWithTheEmptyName) {
  const std::string dir = MakeTestDir("fails");
  WriteWholeFile(dir + "/XT$1.$$$", "");
  int calls = 0;
  // Every draw taken: the tries are bounded.
  EXPECT_EQ(GetTempFileDrawing(dir, "XT$", ".$$$",
                               [&] {
                                 ++calls;
                                 return 1u;
                               }),
            "");
  EXPECT_GT(calls, 1);
  EXPECT_LT(calls, 1000);
  EXPECT_EQ(GetTempFile(dir + "/missing", "XT$", ".$$$"), "");
  EXPECT_EQ(GetTempFile(dir + "/\x81", "XT$", ".$$$"), "");  // not convertible: like a missing folder
  EXPECT_EQ(GetTempFile("", "XT$", ".$$$"), "");
  EXPECT_EQ(GetTempFile(dir, "a/b", ".$$$"), "");  // the name must stay in dir
  EXPECT_EQ(GetTempFile(dir, "XT$", "/../x"), "");
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"XT$1.$$$"}));
}

TEST(LibFile, TempFileInAJapaneseFolder) {
  const std::string dir = MakeTestDir("jp") + "/" + "\xe8\xa1\xa8";  // 表 in UTF-8 on disk
  fs::create_directory(dir);
  const std::string sjisDir = dir.substr(0, dir.size() - 3) + "\x95\x5C";
  const std::string path = GetTempFile(sjisDir, "XT$", ".$$$");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.rfind(sjisDir + "/", 0), 0u);
  EXPECT_EQ(FolderNames(dir).size(), 1u);
}

}  // namespace
