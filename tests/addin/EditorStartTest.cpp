#include "addin/EditorStart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/addin/RecordingScript.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(StartEditor, RunsTheProgramInItsOwnFolderWithTheParametersSplit) {
  const std::string dir = MakeTestDir("editor");
  const RecordingScript editor = MakeRecordingScript(dir);
  ASSERT_TRUE(StartEditor(editor.path, R"(/notes/a.kqd "with blanks" tail)"));
  const std::vector<std::string> fields = WaitForRecord(editor);
  ASSERT_GE(fields.size(), 2u);
  EXPECT_EQ(fields[0], std::filesystem::canonical(dir).string());
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
            (std::vector<std::string>{"/notes/a.kqd", "with blanks", "tail"}));
}

TEST(StartEditor, FailsWithoutAnExistingProgram) {
  const std::string dir = MakeTestDir("editor");
  EXPECT_FALSE(StartEditor("", ""));
  EXPECT_FALSE(StartEditor(dir + "/Tabulo", ""));
  EXPECT_FALSE(StartEditor(dir, ""));
}

TEST(EditorNotFoundMessage, NamesTheDownloadPage) {
  const std::string message = EditorNotFoundMessage();
  const std::string head =
      SJ("タブロの実行ファイルが見つかりませんでした。\r\n"
         "一度タブロを直接起動→終了させた後、再度お試しください。\r\n"
         "タブロのダウンロードは下記URLへどうぞ。\r\nhttp://");
  EXPECT_EQ(message.substr(0, head.size()), head) << U8(message);
  EXPECT_GT(message.size(), message.rfind("http://") + 7);
}

}  // namespace
