// The value of one variable of a note, on the process-wide engine objects.
#include <gtest/gtest.h>

#include "addin/CalcAnswer.h"
#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "tests/support/TestSupport.h"

namespace {

class CalcAnswerTest : public ::testing::Test {
 protected:
  // Each test starts from a default document and a new engine; the process-wide INIDoc is saved
  // first and put back in TearDown.
  void SetUp() override {
    saved_ = INIDoc;
    INIDoc = TINIDoc();
    CreateCalcEngine();
    CalcEngine->ApplyDocSettings();
  }
  void TearDown() override {
    FreeCalcEngine();
    INIDoc = saved_;
  }

 private:
  TINIDoc saved_;
};

TEST_F(CalcAnswerTest, ValueOrTheMessageOfTheLastFailingStep) {
  const struct {
    const char* note;
    const char* name;
    bool ok;
    long double value;
    const char* error;
  } cases[] = {
      {"10 / 4 = rate\nrate * 2 = ｔｏｔａｌ", "TOTAL", true, 5, ""},
      {"1 / 4 = %p\n%p * 2 = q", "%p", true, 0.25L, ""},
      {"1 = a\nx + 1 = y", "a", false, 0, "変数未定義(2行目)"},
      {"1 = a\n2 = b", "c", false, 0, "答えを求める変数が定義されていません。"},
      {"1 = a\n2) = b", "a", false, 0, "算式異常(2行目)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    long double value = -1;
    std::string error;
    EXPECT_EQ(CalcAnswer(SJ(c.note), SJ(c.name), value, error), c.ok);
    // Failing cases expect 0, so CalcAnswer also writes value on failure, overwriting the -1 set
    // above.
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(U8(error), c.error);
  }
}

// The variable is read from the evaluation without the note's tokens being
// made.
TEST_F(CalcAnswerTest, TheTokensOfTheNoteAreNotMade) {
  long double value = 0;
  std::string error;
  ASSERT_TRUE(CalcAnswer(SJ("2 = a\na * 3 = b"), "b", value, error));
  EXPECT_EQ(value, 6);
  EXPECT_TRUE(CalcEngine->HasPending());
}

}  // namespace
