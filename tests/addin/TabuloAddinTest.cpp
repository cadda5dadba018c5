// The built shared object as the spreadsheet sees it: its dynamic symbol table
// and calls through dlopen/dlsym.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "tests/addin/AddinLibrary.h"
#include "addin/EditorStart.h"
#include "platform/OptionsStore.h"
#include "tests/addin/RecordingScript.h"
#include "tests/support/TestSupport.h"

namespace {

// Names of the defined global and weak symbols of the dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& path) {
  // Anything too short, without the ELF magic or not of the 64-bit class gives an empty set, so
  // the test fails on the comparison instead of reading past the image.
  const std::string image = ReadWholeFile(path);
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr) || image.compare(0, 4, ELFMAG) != 0 || image[EI_CLASS] != ELFCLASS64)
    return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  // A header index whose bytes would run past the image yields a zeroed header, whose type is no
  // SHT_DYNSYM, so the loop below skips it.
  auto section = [&](size_t index) {
    Elf64_Shdr sh{};
    const size_t at = eh.e_shoff + index * eh.e_shentsize;
    if (at + sizeof sh <= image.size()) std::memcpy(&sh, image.data() + at, sizeof sh);
    return sh;
  };
  for (size_t s = 0; s < eh.e_shnum; ++s) {
    const Elf64_Shdr sym = section(s);
    if (sym.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr str = section(sym.sh_link);
    // Starts one entry in, since entry 0 of a symbol table is the reserved null symbol; the bound
    // keeps every entry read inside the section's size.
    for (size_t off = sym.sh_offset + sizeof(Elf64_Sym); off + sizeof(Elf64_Sym) <= sym.sh_offset + sym.sh_size;
         off += sizeof(Elf64_Sym)) {
      Elf64_Sym entry;
      std::memcpy(&entry, image.data() + off, sizeof entry);
      const int bind = ELF64_ST_BIND(entry.st_info);
      // Undefined symbols are imports such as libc functions, and local ones are not visible to
      // dlsym, so only what the object defines and exposes is counted.
      if (entry.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      names.insert(image.c_str() + str.sh_offset + entry.st_name);
    }
  }
  return names;
}

using TabuloAddin = AddinLibrary;

TEST(TabuloAddinSymbols, ExportsExactlyTheThreeFunctions) {
  // An exact set, so one extra exported helper fails as surely as a missing function.
  EXPECT_EQ(ExportedSymbols(TABULO_ADDIN_PATH), (std::set<std::string>{"TabuloGetAns", "TabuloGetDsp", "TabuloStart"}));
}

// Lengths are message bytes plus the terminator: the set-a-file message is 18 two-byte characters,
// 36 + 1 = 37; the not-found one is 17, 34 + 1 = 35.
TEST_F(TabuloAddin, MissingOrEmptyFileNames) {
  const std::string dir = MakeTestDir("addin");
  const std::string missing = dir + "/none.kqd";
  const std::string noName = SJ("読み込みファイルを設定してください。");
  const std::string noFile = SJ("読み込みファイルが見つかりません。");
  const struct {
    const char* fileName;
    const std::string& message;
    int32_t len;
  } cases[] = {
      {"", noName, 37},
      {nullptr, noName, 37},
      {missing.c_str(), noFile, 35},
      {dir.c_str(), noFile, 35},  // a folder is no data file
  };
  for (const auto& c : cases) {
    Result dsp;
    EXPECT_EQ(getDsp(c.fileName, dsp.buf.data(), &dsp.len, 1), -1);
    EXPECT_EQ(dsp.Text(), c.message) << U8(dsp.Text());
    EXPECT_EQ(dsp.len, c.len);

    Result ans;
    double answer = 1.5;
    EXPECT_EQ(getAns(c.fileName, "x", &answer, ans.buf.data(), &ans.len), -1);
    EXPECT_EQ(ans.Text(), c.message) << U8(ans.Text());
    EXPECT_EQ(ans.len, c.len);
    // The answer is reset to 0.0 on failure, whatever it held before.
    EXPECT_EQ(answer, 0.0);
  }
}

// A name that is no code page 932 text, or whose bytes name a file copied
// with its Shift_JIS name: not found, and why. Bytes that name nothing stay
// a plain miss.
TEST_F(TabuloAddin, FileNamesTheSystemCannotHoldSayWhy) {
  const std::string dir = MakeTestDir("addin-names");
  // Only the name with bytes 82 A0 exists on disk, so the 82 A2 name is the plain miss of the
  // third case.
  WriteWholeFile(dir + "/sj\x82\xA0.kqd", "");
  const std::string noFile = SJ("読み込みファイルが見つかりません。");
  const auto why = [&](const std::string& shown) {
    // The shown path writes each byte the program cannot convert as a \xNN escape, as in the
    // expected strings below.
    return noFile + "\r\n" + SJ("ファイル名 ") + shown + SJ(" にはこのプログラムで扱えない文字が含まれています。");
  };
  const struct {
    std::string fileName;
    std::string message;
  } cases[] = {
      {dir + "/sj\x82\xA0.kqd", why(dir + "/sj\\x82\\xA0.kqd")},
      {dir + "/a\x81", why(dir + "/a\\x81")},
      {dir + "/sj\x82\xA2.kqd", noFile},
  };
  for (const auto& c : cases) {
    Result dsp, ans;  // room for the whole path, however long the test folder's
    for (Result* r : {&dsp, &ans}) {
      // Capacity 4096 instead of the Result default, so the full message, path included, fits.
      r->buf.assign(4096, '#');
      r->len = 4096;
    }
    EXPECT_EQ(getDsp(c.fileName.c_str(), dsp.buf.data(), &dsp.len, 0), -1);
    EXPECT_EQ(dsp.Text(), c.message) << U8(dsp.Text());
    EXPECT_EQ(dsp.len, static_cast<int32_t>(c.message.size()) + 1);

    double answer = 1.5;
    EXPECT_EQ(getAns(c.fileName.c_str(), "x", &answer, ans.buf.data(), &ans.len), -1);
    EXPECT_EQ(ans.Text(), c.message) << U8(ans.Text());
  }
}

// The file exists, so the file checks pass and the missing variable name is what fails; that
// message is again 18 characters, 37 bytes.
TEST_F(TabuloAddin, EmptyVariableNameComesAfterTheFileChecks) {
  const std::string file = MakeTestDir("addin") + "/note.kqd";
  WriteWholeFile(file, "");
  for (const char* varName : {"", static_cast<const char*>(nullptr)}) {
    Result ans;
    double answer = 2.5;
    EXPECT_EQ(getAns(file.c_str(), varName, &answer, ans.buf.data(), &ans.len), -1);
    EXPECT_EQ(ans.Text(), SJ("答えを求める変数を設定してください。"));
    EXPECT_EQ(ans.len, 37);
    EXPECT_EQ(answer, 0.0);
  }
}

TEST_F(TabuloAddin, StartWithoutAKnownEditorGivesTheDownloadMessage) {
  const std::string dir = MakeTestDir("addin");
  // An empty stored path and one to a file that does not exist both count as no known editor.
  for (const std::string& exePath : {std::string(), dir + "/Tabulo"}) {
    StoreExePath(exePath);
    Result msg;
    EXPECT_EQ(start("a b", msg.buf.data(), &msg.len), -1);
    EXPECT_EQ(msg.Text(), EditorNotFoundMessage());
    EXPECT_EQ(msg.len, static_cast<int32_t>(EditorNotFoundMessage().size()) + 1);

    Result small;
    // Capacity 8 holds 7 bytes and the terminator, yet the reported length equals the full one
    // from the first call, so a caller can retry with it.
    small.len = 8;
    EXPECT_EQ(start(nullptr, small.buf.data(), &small.len), -1);
    EXPECT_EQ(small.Text(), EditorNotFoundMessage().substr(0, 7));
    EXPECT_EQ(small.len, msg.len);
  }
}

TEST_F(TabuloAddin, StartWithParametersThatAreNoCodePage932TextSaysSo) {
  const std::string dir = MakeTestDir("addin");
  const RecordingScript editor = MakeRecordingScript(dir);
  StoreExePath(editor.path);
  Result msg;
  // A lone 0x81 is no complete code page 932 character; the editor exists here, so the refusal
  // comes from the parameters.
  EXPECT_EQ(start("note.kqd \x81", msg.buf.data(), &msg.len), -1);
  EXPECT_EQ(msg.Text(), InvalidParametersMessage());
  EXPECT_NE(msg.Text(), EditorNotFoundMessage());
  // The stored path outlives the test, so it is cleared for the tests that expect no editor.
  StoreExePath("");
}

TEST_F(TabuloAddin, StartRunsTheStoredEditorAndLeavesTheBufferAlone) {
  const std::string dir = MakeTestDir("addin");
  const RecordingScript editor = MakeRecordingScript(dir);
  StoreExePath(editor.path);
  Result msg;
  // Shell syntax in the parameter text reaches the editor as plain arguments.
  EXPECT_EQ(start(R"(/notes/a.kqd "two words" $(touch pwned);rm `id` > out)", msg.buf.data(), &msg.len), 0);
  // Success returns 0 and writes nothing into the message buffer.
  EXPECT_TRUE(msg.Untouched());
  const std::vector<std::string> fields = WaitForRecord(editor);
  ASSERT_GE(fields.size(), 2u);
  // The editor's own folder is where the recording script lies, so its resolved path must match
  // dir.
  EXPECT_EQ(fields[0], std::filesystem::canonical(dir).string()) << "runs in the editor's folder";
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
            (std::vector<std::string>{"/notes/a.kqd", "two words", "$(touch", "pwned);rm", "`id`", ">", "out"}));
  // No shell read the text, so neither the touch nor the redirect made a file.
  for (const char* name : {"pwned", "out"}) EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
  StoreExePath("");
}

}  // namespace
