// Command-line splitting as a table, and the detached start: refusals, its folder and arguments, no child left.
#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/addin/RecordingScript.h"
#include "tests/support/TestSupport.h"

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  const struct {
    std::string params;
    Args args;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead   trail  ", {"lead", "trail"}},
      {R"("two words" x)", {"two words", "x"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"("say ""hi""")", {R"(say "hi")"}},
      {R"("unterminated text)", {"unterminated text"}},
      // Backslashes only escape before a quote: 2n give n and the quote groups,
      // 2n+1 give n and a literal quote.
      {R"(C:\Program Files\x)", {R"(C:\Program)", R"(Files\x)"}},
      {R"(a\\b)", {R"(a\\b)"}},
      {R"(\"a)", {R"("a)"}},
      {R"(\\"a b")", {R"(\a b)"}},
      {R"(\\\"a)", {R"(\"a)"}},
      {R"("a\\" b)", {R"(a\)", "b"}},
      // The trail byte 0x5C of a two-byte character is no backslash.
      {SJ("\"表\" y"), {SJ("表"), "y"}},
      {SJ("\"a 表\" b"), {SJ("a 表"), "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.params), c.args) << U8(c.params);
}

class LaunchDetached : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir("launch");
    work = dir + "/work";
    std::filesystem::create_directory(work);
    script = MakeRecordingScript(dir);
  }
  std::string dir, work;
  RecordingScript script;
};

TEST_F(LaunchDetached, RefusesWhatIsNoAbsolutePathOfAnExecutableFile) {
  const std::string plain = dir + "/plain.sh";
  WriteWholeFile(plain, "#!/bin/sh\ntouch '" + dir + "/ran'\n");
  chmod(plain.c_str(), 0644);
  // Executable but no program image: exec must fail, with no shell to fall back on.
  const std::string noImage = dir + "/noimage";
  WriteWholeFile(noImage, "touch '" + dir + "/ran'\n");
  chmod(noImage.c_str(), 0755);
  const std::string relative = std::filesystem::relative(script.path, std::filesystem::current_path()).string();
  ASSERT_NE(relative.front(), '/');

  const struct {
    const char* what;
    std::string program, workDir;
  } cases[] = {
      {"empty", "", work},
      {"stale", dir + "/gone/record.sh", work},
      {"not executable", plain, work},
      {"folder", dir, work},
      {"relative", relative, work},
      {"not convertible", dir + "/\x81", work},
      {"no program image", noImage, work},
      {"missing working folder", script.path, dir + "/nowhere"},
  };
  for (const auto& c : cases) EXPECT_FALSE(plat::LaunchDetached(c.program, {"x"}, c.workDir)) << c.what;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir + "/ran"));
  EXPECT_FALSE(std::filesystem::exists(script.record));
}

TEST_F(LaunchDetached, StartsInTheFolderWithPlainArgumentsAndLeavesNoChild) {
  WriteWholeFile(work + "/x", "keep");
  const std::string params = SJ(R"(x; rm -rf x $(touch pwned) `touch pwned2` | cat > piped "two words" 表計算 &)");
  const Args args = plat::SplitCommandLine(params);
  ASSERT_TRUE(plat::LaunchDetached(script.path, args, work));
  // The intermediate process has been reaped and the program is not our child.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  const Args fields = WaitForRecord(script);
  ASSERT_GE(fields.size(), 2u);
  EXPECT_EQ(fields[0], std::filesystem::canonical(work).string());
  EXPECT_NE(fields[1], std::to_string(getsid(0))) << "runs in a session of its own";
  const Args expected = {"x;", "rm",  "-rf", "x",     "$(touch",   "pwned)", "`touch", "pwned2`",
                         "|",  "cat", ">",   "piped", "two words", "表計算", "&"};
  EXPECT_EQ(Args(fields.begin() + 2, fields.end()), expected);
  for (const char* name : {"pwned", "pwned2", "piped"}) {
    EXPECT_FALSE(std::filesystem::exists(work + "/" + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
  }
  EXPECT_EQ(ReadWholeFile(work + "/x"), "keep");
}

}  // namespace
