// Starting the editor: its folder and split parameters, a missing program, parameters that are no CP932 text.
#include "addin/EditorStart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/addin/RecordingScript.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(StartEditor, RunsTheProgramInItsOwnFolderWithTheParametersSplit) {
  const std::string dir = MakeTestDir("editor");
  const RecordingScript editor = MakeRecordingScript(dir);
  ASSERT_EQ(StartEditor(editor.path, R"(/notes/a.kqd "with blanks" tail)"), TEditorStart::Started);
  const std::vector<std::string> fields = WaitForRecord(editor);
  ASSERT_GE(fields.size(), 2u);
  EXPECT_EQ(fields[0], std::filesystem::canonical(dir).string());
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
            (std::vector<std::string>{"/notes/a.kqd", "with blanks", "tail"}));
}

TEST(StartEditor, FailsWithoutAnExistingProgram) {
  const std::string dir = MakeTestDir("editor");
  EXPECT_EQ(StartEditor("", ""), TEditorStart::NotFound);
  EXPECT_EQ(StartEditor(dir + "/Tabulo", ""), TEditorStart::NotFound);
  EXPECT_EQ(StartEditor(dir, ""), TEditorStart::NotFound);
}

// Bytes that are no code page 932 text cannot reach the editor: the start is
// refused for them, not blamed on the program file.
TEST(StartEditor, RefusesParametersThatAreNoCodePage932Text) {
  const std::string dir = MakeTestDir("editor");
  const RecordingScript editor = MakeRecordingScript(dir);
  for (const std::string& params : {std::string("a.kqd \x81"), std::string("\xA0"), std::string("ok \x85\x40")})
    EXPECT_EQ(StartEditor(editor.path, params), TEditorStart::InvalidParameters);
  EXPECT_FALSE(std::filesystem::exists(editor.record)) << "nothing was started";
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
