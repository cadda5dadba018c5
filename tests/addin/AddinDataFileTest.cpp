// The data exports end to end: data files written to disk and read back
// through the loaded library, as a spreadsheet calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/addin/AddinLibrary.h"
#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "tests/documents/FullTempFolders.h"
#include "tests/documents/XmlFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

class AddinDataFile : public AddinLibrary {
 protected:
  // A new note's settings with the given changes, written with the note text.
  std::string WriteNote(std::string_view utf8Text, void (*adjust)(TINIDoc&) = nullptr) {
    TINIRec rec;
    TINIDoc doc;
    INIRecToINIDoc(rec, doc);
    if (adjust) adjust(doc);
    const std::string file = MakeTestDir("note") + "/note.kqd";
    std::string error;
    EXPECT_TRUE(WriteDataFile(file, doc, SJ(utf8Text), error)) << U8(error);
    return file;
  }

  // TabuloGetDsp with a buffer large enough for every text of these tests.
  int32_t Dsp(const std::string& file, int32_t page, std::string& text, int32_t& len) {
    std::string buf(4096, '#');
    len = static_cast<int32_t>(buf.size());
    const int32_t rc = getDsp(file.c_str(), buf.data(), &len, page);
    text = buf.substr(0, buf.find('\0'));
    return rc;
  }

  int32_t Ans(const std::string& file, std::string_view utf8Name, double& value, std::string& message) {
    std::string buf(1024, '#');
    int32_t len = static_cast<int32_t>(buf.size());
    const int32_t rc = getAns(file.c_str(), SJ(utf8Name).c_str(), &value, buf.data(), &len);
    ansLen = len;
    message = rc == 0 ? std::string() : buf.substr(0, buf.find('\0'));
    if (rc == 0) {
      EXPECT_EQ(buf, std::string(1024, '#')) << "the message buffer stays untouched on success";
    }
    return rc;
  }

  // The length the last Ans call returned; the threads of one test call Ans at once.
  std::atomic<int32_t> ansLen{0};
};

TEST_F(AddinDataFile, ReferenceTextWholeAndByPage) {
  // In print mode the page breaks become lines "<p>"; "<x>" is a page break
  // token as well but its line does not start a page here.
  const std::string file = WriteNote("1 + 2 = a\r\n<P>\r\na * 2 = b\r\n<P>\r\n<P>\r\n<x>\r\nb + 1 = c\r\n");
  const struct {
    int32_t page;
    const char* utf8;
  } cases[] = {
      {0, "1 + 2 = 3\r\n3 * 2 = 6\r\n6 + 1 = 7\r\n"},
      {-3, "1 + 2 = 3\r\n3 * 2 = 6\r\n6 + 1 = 7\r\n"},
      {1, "1 + 2 = 3\r\n"},
      {2, "3 * 2 = 6\r\n"},
      {3, ""},
      {4, "<x>\r\n6 + 1 = 7\r\n"},
      {5, ""},
  };
  for (const auto& c : cases) {
    std::string text;
    int32_t len = 0;
    EXPECT_EQ(Dsp(file, c.page, text, len), 0) << c.page;
    EXPECT_EQ(U8(text), c.utf8) << "page " << c.page;
    EXPECT_EQ(len, static_cast<int32_t>(text.size()) + 1);
  }
}

// Every work file name taken in the shared temporary folder, as another
// user can: the add-in still reads notes.
TEST_F(AddinDataFile, TakenWorkFileNamesStopNoRead) {
  const std::string file = WriteNote("1 + 2 = a\r\n");
  TTakenWorkFileNames taken(TempFolder());
  double value = 0;
  std::string message;
  EXPECT_EQ(Ans(file, "a", value, message), 0) << U8(message);
  EXPECT_EQ(value, 3);
}

// Another user who fills the shared temporary folder stops neither a save
// nor a read; only with the private folder full as well do they fail, with
// the usual messages.
TEST_F(AddinDataFile, AFullSharedTemporaryFolderStopsNoSaveAndNoRead) {
  const std::string before = WriteNote("2 * 3 = b\r\n");
  {
    TFullTempFolders full;
    if (!full.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    std::string text;
    int32_t len = 0;
    EXPECT_EQ(Dsp(before, 0, text, len), 0) << U8(text);
    EXPECT_EQ(U8(text), "2 * 3 = 6\r\n");
    const std::string file = WriteNote("1 + 2 = a\r\n");
    EXPECT_EQ(Dsp(file, 0, text, len), 0) << U8(text);
    EXPECT_EQ(U8(text), "1 + 2 = 3\r\n");
  }
  TFullTempFolders full(true);
  ASSERT_TRUE(full.Mounted());
  TINIDoc doc;
  std::string error;
  EXPECT_FALSE(WriteDataFile(before, doc, SJ("1 = c\r\n"), error));
  EXPECT_EQ(U8(error), "ファイル書き込み中にエラーが発生しました。\r\nディスクの空き容量が足りません。");
  std::string text;
  int32_t len = 0;
  EXPECT_EQ(Dsp(before, 0, text, len), -1);
  EXPECT_EQ(U8(text), "ファイル読み込み中にエラーが発生しました。");
}

TEST_F(AddinDataFile, ValuesOfVariables) {
  const std::string file = WriteNote("10 / 4 = rate1\r\nrate1 * 2 = ｔｏｔａｌ\r\n1 / 3 = %p\r\n");
  const struct {
    const char* name;
    double value;
  } cases[] = {{"rate1", 2.5}, {"RATE1", 2.5}, {"total", 5.0}, {"ｔｏｔａｌ", 5.0}, {"%p", 1.0 / 3.0}};
  for (const auto& c : cases) {
    double value = -1;
    std::string message;
    EXPECT_EQ(Ans(file, c.name, value, message), 0) << c.name << " " << U8(message);
    EXPECT_DOUBLE_EQ(value, c.value) << c.name;
  }
  double value = -1;
  std::string message;
  EXPECT_EQ(Ans(file, "nothing", value, message), -1);
  EXPECT_EQ(U8(message), "答えを求める変数が定義されていません。");
  EXPECT_EQ(ansLen.load(), 39);
  EXPECT_EQ(value, 0.0);
}

TEST_F(AddinDataFile, AValueBeyondTheRangeOfADoubleIsAFailure) {
  const std::string file = WriteNote("1e4000 = big\r\n-1e400 = small\r\n1e300 = fits\r\n");
  for (const char* name : {"big", "small"}) {
    double value = 7;
    std::string message;
    EXPECT_EQ(Ans(file, name, value, message), -1) << name;
    EXPECT_EQ(U8(message), "演算異常") << name;
    EXPECT_EQ(value, 0.0);
  }
  double value = 0;
  std::string message;
  EXPECT_EQ(Ans(file, "fits", value, message), 0);
  EXPECT_EQ(value, 1e300);
}

TEST_F(AddinDataFile, AutomaticRoundingOfTheNoteApplies) {
  const std::string file = WriteNote("10 / 3 = x\r\n", [](TINIDoc& d) {
    d.CalFlg = true;
    d.CalType = 0;
    d.CalClm = 2;
  });
  double value = 0;
  std::string message;
  ASSERT_EQ(Ans(file, "x", value, message), 0) << U8(message);
  EXPECT_DOUBLE_EQ(value, 3.33);
  std::string text;
  int32_t len = 0;
  ASSERT_EQ(Dsp(file, 0, text, len), 0);
  EXPECT_EQ(U8(text), "10 / 3 = 3.33\r\n");
}

TEST_F(AddinDataFile, PermissionsOfTheNote) {
  const std::string refused = "この処理は許可されていません。";
  const std::string noDsp = WriteNote("1 = a\r\n", [](TINIDoc& d) { d.AddinDsp = 9; });
  const std::string noAns = WriteNote("1 = a\r\n", [](TINIDoc& d) { d.AddinAns = 9; });
  std::string text, message;
  int32_t len = 0;
  double value = 0;

  EXPECT_EQ(Dsp(noDsp, 0, text, len), -1);
  EXPECT_EQ(U8(text), refused);
  EXPECT_EQ(len, 31);
  EXPECT_EQ(Ans(noDsp, "a", value, message), 0);  // the value is still given
  EXPECT_EQ(Ans(noAns, "a", value, message), -1);
  EXPECT_EQ(U8(message), refused);
  EXPECT_EQ(ansLen.load(), 31);
  EXPECT_EQ(Dsp(noAns, 0, text, len), 0);  // the reference text is still given

  const struct {
    const char* patterns;
    const char* name;
    bool allowed;
  } cases[] = {
      {"rate*, total", "RATE1", true},
      {"rate*, total", "Rate", true},
      {"rate*, total", "ｔｏｔａｌ", true},
      {"rate*, total", "sub_total", false},
      {"\"sub_*\"", "sub_total", true},
      {"", "total", false},
      {"x,,y", "y", true},
      {"？ate", "rate", true},
  };
  for (const auto& c : cases) {
    static std::string patterns;
    patterns = SJ(c.patterns);
    const std::string file =
        WriteNote("1 = rate\r\n2 = rate1\r\n3 = total\r\n4 = sub_total\r\n5 = y\r\n", [](TINIDoc& d) {
          d.AddinAns = 2;
          d.AnsHensu = patterns;
        });
    const int32_t rc = Ans(file, c.name, value, message);
    EXPECT_EQ(rc, c.allowed ? 0 : -1) << c.patterns << " / " << c.name;
    if (!c.allowed) {
      EXPECT_EQ(U8(message), refused);
    }
  }
}

TEST_F(AddinDataFile, PermissionIsDecidedBeforeTheNoteIsEvaluated) {
  // Refused notes are not evaluated: their failing line and unknown names never show.
  const std::string noDsp = WriteNote("undefined * 2 = b\r\n", [](TINIDoc& d) { d.AddinDsp = 9; });
  const std::string noAns = WriteNote("undefined * 2 = b\r\n", [](TINIDoc& d) { d.AddinAns = 9; });
  std::string text, message;
  int32_t len = 0;
  double value = 5;
  EXPECT_EQ(Dsp(noDsp, 1, text, len), -1);
  EXPECT_EQ(U8(text), "この処理は許可されていません。");
  EXPECT_EQ(Ans(noAns, "nothing", value, message), -1);
  EXPECT_EQ(U8(message), "この処理は許可されていません。");
  EXPECT_EQ(value, 0.0);
}

TEST_F(AddinDataFile, TextsAreCutByBytesAndComeWholeWithTheReturnedLength) {
  const std::string file = WriteNote("123456 + 1 = a\r\n");
  const std::string whole = "123456 + 1 = 123457\r\n";
  std::string buf(64, '#');
  int32_t len = 10;
  ASSERT_EQ(getDsp(file.c_str(), buf.data(), &len, 0), 0);
  EXPECT_EQ(buf.substr(0, 10), whole.substr(0, 9) + '\0');
  EXPECT_EQ(buf.substr(10), std::string(54, '#'));
  EXPECT_EQ(len, static_cast<int32_t>(whole.size()) + 1);
  ASSERT_EQ(getDsp(file.c_str(), buf.data(), &len, 0), 0);
  EXPECT_EQ(buf.substr(0, whole.size() + 1), whole + '\0');

  // A message cut inside a two-byte character: the lead byte of 込 stays alone.
  const std::string missing = MakeTestDir("cut") + "/none.kqd";
  std::string msg(16, '#');
  int32_t msgLen = 6;
  double value = 1;
  EXPECT_EQ(getAns(missing.c_str(), "x", &value, msg.data(), &msgLen), -1);
  EXPECT_EQ(msg.substr(0, 7), SJ("読み込").substr(0, 5) + '\0' + '#');
  EXPECT_EQ(msgLen, 35);
}

TEST_F(AddinDataFile, JapaneseFileNamesReachTheSystemInItsOwnForm) {
  // The note lies in a folder whose name is UTF-8 on disk; the spreadsheet names it in CP932.
  const std::string written = WriteNote("6 * 7 = x\r\n");
  const std::string folder = MakeTestDir("jp");
  std::filesystem::create_directory(folder + "/表計算");
  std::filesystem::rename(written, folder + "/表計算/ノート.kqd");
  const std::string file = folder + "/" + SJ("表計算/ノート.kqd");
  double value = 0;
  std::string message, text;
  int32_t len = 0;
  EXPECT_EQ(Ans(file, "x", value, message), 0) << U8(message);
  EXPECT_EQ(value, 42.0);
  EXPECT_EQ(Dsp(file, 0, text, len), 0) << U8(text);
  EXPECT_EQ(text, "6 * 7 = 42\r\n");
}

TEST_F(AddinDataFile, TheEngineMessageWinsOverEarlierValues) {
  // a is computed on line 1, but line 2 fails: the spreadsheet gets the failure.
  const std::string file = WriteNote("1 + 1 = a\r\nundefined * 2 = b\r\n");
  double value = 9;
  std::string message;
  EXPECT_EQ(Ans(file, "a", value, message), -1);
  EXPECT_NE(U8(message).find("(2行目)"), std::string::npos) << U8(message);
  EXPECT_EQ(value, 0.0);

  std::string text;
  int32_t len = 0;
  EXPECT_EQ(Dsp(file, 0, text, len), -1);
  EXPECT_EQ(text, message);
}

TEST_F(AddinDataFile, ProtectedNotesAreReadWithoutThePassword) {
  const std::string file = WriteNote("6 * 7 = answer\r\n", [](TINIDoc& d) { d.SecPass = "secret"; });
  double value = 0;
  std::string message;
  EXPECT_EQ(Ans(file, "answer", value, message), 0) << U8(message);
  EXPECT_EQ(value, 42.0);
}

TEST_F(AddinDataFile, ANoteThatIsNoDataFileGivesTheReadersMessage) {
  const std::string file = MakeTestDir("bad") + "/note.kqd";
  WriteWholeFile(file, "not a data file");
  std::string text;
  int32_t len = 0;
  EXPECT_EQ(Dsp(file, 0, text, len), -1);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(len, static_cast<int32_t>(text.size()) + 1);
}

// A small packed file standing for a huge tree is refused like any damaged
// note, with the reader's message.
TEST_F(AddinDataFile, ANoteOfTooManyElementsGivesTheReadersMessage) {
  const std::string file = MakeTestDir("flood") + "/note.kqd";
  const std::string head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ROOT><Data><Version>1.0.4.0</Version>";
  WriteWholeFile(file, PackedRepeat(head, "<x/>", 16 * 1024 * 1024 - 64, "</Data></ROOT>"));
  std::string text;
  int32_t len = 0;
  EXPECT_EQ(Dsp(file, 0, text, len), -1);
  EXPECT_EQ(text, SJ("ファイル読み込み中にエラーが発生しました。"));
}

// The functions keep caches per thread (the transcendental ones through
// MPFR); each call frees them, so threads that end leave nothing behind for
// the leak checker of the sanitizer build. The calls share one table of
// function results, so each thread reads a note of its own as well, whose
// results it is the first to work out.
TEST_F(AddinDataFile, CallsFromSeveralThreadsGiveTheSameResults) {
  const std::string a = WriteNote("2 ^ 10 = x\r\nx / 4 + sin(1000) + exp(10) + ln(3) ^ 1.5 = y\r\n");
  const std::string b = WriteNote("sqrt(2) = x\r\n<P>\r\nx * x = y\r\n");
  constexpr int kThreads = 8;
  std::vector<std::string> own;
  for (int t = 0; t < kThreads; ++t)
    own.push_back(WriteNote("sin(" + std::to_string(1001 + t) + ") + cosh(0." + std::to_string(t + 1) + ") = z\r\n"));
  std::string expectA, expectB;
  int32_t len = 0;
  ASSERT_EQ(Dsp(a, 0, expectA, len), 0);
  ASSERT_EQ(Dsp(b, 2, expectB, len), 0);
  double expectY = 0;
  std::string message;
  ASSERT_EQ(Ans(a, "y", expectY, message), 0);

  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  std::vector<double> ownZ(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        std::string text, msg;
        int32_t l = 0;
        double y = 0, z = 0;
        if (Dsp(a, 0, text, l) != 0 || text != expectA) ++failures[t];
        if (Dsp(b, 2, text, l) != 0 || text != expectB) ++failures[t];
        if (Ans(a, "y", y, msg) != 0 || y != expectY) ++failures[t];
        if (Ans(own[t], "z", z, msg) != 0 || (i > 0 && z != ownZ[t])) ++failures[t];
        ownZ[t] = z;
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], 0) << "thread " << t;
    double z = 0;
    EXPECT_EQ(Ans(own[t], "z", z, message), 0);
    EXPECT_EQ(z, ownZ[t]) << "thread " << t;
    EXPECT_NE(z, 0) << "thread " << t;
  }
}

}  // namespace
