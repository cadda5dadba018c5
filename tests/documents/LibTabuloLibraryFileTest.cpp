// Formula-library files: written and read back, every known version, failures, version texts as given.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DefConst.h"
#include "documents/LibTabulo.h"
#include "tests/support/TestSupport.h"
#include "tests/documents/XmlFixtures.h"

namespace {

// NoLeftoverTest supplies Path() for files inside the test's own folder.
class LibraryFileTest : public NoLeftoverTest {
 protected:
  struct ReadResult {
    bool ok;
    std::string text;
    std::string error;
  };
  ReadResult Read(const std::string& path) {
    ReadResult r;
    // Starts as "stale" so the tests see that a failed read clears the text instead of leaving it.
    r.text = "stale";
    r.ok = ReadLibraryFile(path, r.text, r.error);
    return r;
  }
  ReadResult ReadBytes(const std::string& bytes) {
    WriteWholeFile(Path("in.kql"), bytes);
    return Read(Path("in.kql"));
  }
};

std::string LibXml(const char* version, const char* sansiki) {
  // The Other element must be ignored, and LibSansiki comes before LibVersion, the reverse of the
  // written order, so reading cannot rely on element order; a null argument leaves that element
  // out.
  std::string x = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<ROOT>\r\n<Lib>\r\n<Other>ignored</Other>";
  if (sansiki) x += std::string("<LibSansiki>") + sansiki + "</LibSansiki>";
  if (version) x += std::string("<LibVersion>") + version + "</LibVersion>";
  return x + "\r\n</Lib>\r\n</ROOT>\r\n";
}

TEST_F(LibraryFileTest, WrittenFileReadsBack) {
  const std::string text = SJ("# 面積\r\n$w = 3 ＼ ～ － ① ㎡\r\nw*w = S\r\n");
  std::string error;
  ASSERT_TRUE(WriteLibraryFile(Path("lib.kql"), PGVerItems()[0].Text, text, error)) << U8(error);
  // Written files are packed; once unpacked, each CR of the CR LF between elements shows as the
  // reference &#13;.
  std::string xml = UnpackedText(ReadWholeFile(Path("lib.kql")));
  EXPECT_NE(xml.find("<Lib>&#13;\n<LibVersion>1.0.4.0</LibVersion>&#13;\n<LibSansiki>"), std::string::npos) << xml;
  ReadResult r = Read(Path("lib.kql"));
  ASSERT_TRUE(r.ok) << U8(r.error);
  EXPECT_EQ(r.text, text);
}

TEST_F(LibraryFileTest, EveryKnownVersionReadsTheTextUnchanged) {
  for (const auto& row : PGVerItems()) {
    ReadResult r = ReadBytes(PackedBytes(LibXml(row.Text.c_str(), "a=1")));
    ASSERT_TRUE(r.ok) << row.Text;
    EXPECT_EQ(r.text, "a=1");
  }
  // An unpacked file is read too, and blanks around the version text are trimmed before it is
  // matched.
  ReadResult blanks = ReadBytes(LibXml(" 0.1.0.0\t", "b=2"));
  EXPECT_TRUE(blanks.ok);
  EXPECT_EQ(blanks.text, "b=2");
  // A file with no LibSansiki reads as an empty text, not as a failure.
  ReadResult noText = ReadBytes(LibXml("1.0.4.0", nullptr));
  EXPECT_TRUE(noText.ok);
  EXPECT_EQ(noText.text, "");
}

TEST_F(LibraryFileTest, FailuresGiveTheirMessage) {
  const std::string good = PackedBytes(LibXml("1.0.4.0", "x"));
  const std::string notLibrary = "算式ライブラリファイル(*.kql)ではありません。";
  const std::string readError = "算式ライブラリファイル読み込み中にエラーが発生しました。";
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"a data file", "<ROOT><Data><Version>1.0.4.0</Version></Data></ROOT>", notLibrary},
      {"another root", "<LIBROOT><Lib><LibVersion>1.0.4.0</LibVersion></Lib></LIBROOT>", notLibrary},
      {"no version", LibXml(nullptr, "x"),
       "この算式ライブラリファイルのバージョン(Ver)"
       "には対応していません。\r\nタブロを最新バージョンに更新してください。"},
      {"newer version", LibXml("2.0.0.0", "x"),
       "この算式ライブラリファイルのバージョン(Ver2.0.0.0)には対応していません。\r\n"
       "タブロを最新バージョンに更新してください。"},
      {"malformed XML", "<ROOT><Lib><LibVersion>1.0.4.0</Lib></ROOT>", readError},
      {"packed, cut short", good.substr(0, good.size() - 8), readError},
      {"packed, length 0", PackedBytes(LibXml("1.0.4.0", "x"), 0), readError},
  };
  for (const auto& c : cases) {
    ReadResult r = ReadBytes(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(U8(r.error), c.message) << c.what;
    // Every failure also leaves the text empty.
    EXPECT_EQ(r.text, "") << c.what;
  }
  ReadResult missing = Read(Path("none.kql"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(U8(missing.error), "算式ライブラリファイルが見つかりません。");
}

TEST_F(LibraryFileTest, AnyVersionTextIsWrittenAsGiven) {
  std::string error;
  // An empty version text is written without complaint, but the reader then refuses the file and
  // quotes the empty version in its message.
  ASSERT_TRUE(WriteLibraryFile(Path("lib.kql"), "", "x", error));
  ReadResult r = Read(Path("lib.kql"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(U8(r.error),
            "この算式ライブラリファイルのバージョン(Ver)"
            "には対応していません。\r\nタブロを最新バージョンに更新してください。");

  // The control character 0x1F in the text makes the write fail with the write message.
  EXPECT_FALSE(WriteLibraryFile(Path("lib.kql"), "1.0.4.0", "bad\x1f", error));
  EXPECT_EQ(U8(error), "ファイル書き込み中にエラーが発生しました。");
}

}  // namespace
