// The reason line of an error box: errno values and the checks of our own in Japanese, under the first line.
#include "platform/ErrorReason.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/SysText.h"

namespace {

TEST(ErrorReasonTest, CommonErrnoValuesHaveJapaneseReasons) {
  const struct {
    int Errnum;
    const char* Reason;
  } cases[] = {
      {ENOSPC, "ディスクの空き容量が足りません。"},
      {EDQUOT, "ディスクの空き容量が足りません。"},
      {EACCES, "アクセス権がありません。"},
      {EROFS, "読み取り専用のファイルシステムです。"},
      {E2BIG, "システムエラー 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ErrnoReason(c.Errnum), JText(c.Reason)) << c.Errnum;
}

TEST(ErrorReasonTest, TheReasonFollowsOnTheNextLine) {
  EXPECT_EQ(plat::WithReason("A", "B"), "A\r\nB");
  EXPECT_EQ(plat::WithReason("A", ""), "A");
  EXPECT_EQ(plat::TooLargeReason(82000000, 67108864),
            JText("ファイルの大きさ 82000000 バイトが上限の 67108864 バイトを超えています。"));
}

}  // namespace
