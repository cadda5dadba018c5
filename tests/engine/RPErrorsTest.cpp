// The messages of every error code, the line suffix, and the codes' exceptions.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"

namespace {

// Checks both message routes against one table: TRPCore::ErrorMessage without an item list, and
// RPErrorText. Codes -1 to -15 have fixed texts, 0 gives an empty text, and any other code,
// positive ones included, gives the undefined-error text with the code in brackets.
TEST(RPErrorsTest, MessagesOfEveryCode) {
  struct Case {
    int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {0, ""},
      {-1, "未定義異常"},
      {-2, "算式異常"},
      {-3, "算式異常"},
      {-4, "算式異常"},
      {-5, "変数未定義"},
      {-6, "括弧不整合"},
      {-7, "括弧不整合"},
      {-8, "ゼロ除算"},
      {-9, "演算異常"},
      {-10, "代入先未設定"},
      {-11, "予約語使用"},
      {-12, "無効な文字列"},
      {-13, "算式未入力"},
      {-14, "答え未設定"},
      {-15, "桁あふれ"},
      {-16, "未定義異常(-16)"},
      {-99, "未定義異常(-99)"},
      {3, "未定義異常(3)"},
  };
  for (const Case& c : cases) {
    // With a null item list there is no error item, so no line suffix is added even when it is
    // asked for.
    EXPECT_EQ(TRPCore::ErrorMessage(nullptr, c.code, true), SJ(c.message)) << c.code;
    EXPECT_EQ(RPErrorText(c.code), SJ(c.message)) << c.code;
  }
}

TEST(RPErrorsTest, LineSuffixOnlyForEvaluationCodesWithATokenAsErrorItem) {
  TRPCore engine;
  TRPItems items;
  engine.Tokenize(NoteLines("a\nb\nc"), items);
  // The suffix counts lines from one, so the token c, on line index 2, is expected as 3.
  items.Current = FindToken(items, "c");  // line 2
  // SetError records Current as the error item; the codes below are passed separately, so every
  // case shares this one item.
  items.SetError(-5);
  struct Case {
    int32_t code;
    bool withLine;
    const char* message;
  };
  // Codes -13, -14, 0 and unknown codes get no suffix even with a token as error item, and
  // withLine false drops it.
  const Case cases[] = {
      {-5, true, "変数未定義(3行目)"},
      {-1, true, "未定義異常(3行目)"},
      {-12, true, "無効な文字列(3行目)"},
      {-15, true, "桁あふれ(3行目)"},
      {-13, true, "算式未入力"},
      {-14, true, "答え未設定"},
      {0, true, ""},
      {-99, true, "未定義異常(-99)"},
      {-5, false, "変数未定義"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(TRPCore::ErrorMessage(&items, c.code, c.withLine)), c.message) << c.code;

  items.Current = FindToken(items, "a");
  items.SetError(-5);
  EXPECT_EQ(U8(TRPCore::ErrorMessage(&items, -5, true)), "変数未定義(1行目)");
  EXPECT_EQ(U8(TRPCore::ErrorMessage(nullptr, -5, true)), "変数未定義");

  // An error item that is no token of the list (an intermediate result) gets no line.
  TRPItem result;
  items.Current = &result;
  items.SetError(-8);
  EXPECT_EQ(U8(TRPCore::ErrorMessage(&items, -8, true)), "ゼロ除算");
}

// Each exception's what() is the message of the code it becomes: -3, -5, -10 and -15.
TEST(RPErrorsTest, ExceptionsCarryTheMessageOfTheirCode) {
  EXPECT_EQ(std::string(ERPFormat().what()), SJ("算式異常"));
  EXPECT_EQ(std::string(ERPNotRef().what()), SJ("変数未定義"));
  EXPECT_EQ(std::string(ERPNotLet().what()), SJ("代入先未設定"));
  EXPECT_EQ(std::string(ERPKAfure().what()), SJ("桁あふれ"));
}

}  // namespace
