// The text-buffer rule: cut to capacity, full length reported, bytes not characters, nothing written outside.
#include "addin/TextResultBuffer.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// A buffer filled with a marker, so that bytes the rule must not touch show.
struct Buffer {
  explicit Buffer(int32_t capacity) : bytes(64, '#'), len(capacity) {}
  std::string bytes;
  int32_t len;
  std::string Text() const { return bytes.substr(0, bytes.find('\0')); }
  std::string After(size_t n) const { return bytes.substr(n); }
};

TEST(TextResultBuffer, CutsToTheCapacityAndReportsTheFullLength) {
  const std::string text = "0123456789abcdefghij";  // 20 bytes
  Buffer cut(10);
  TextResultBuffer(text, cut.bytes.data(), &cut.len);
  EXPECT_EQ(cut.Text(), "012345678");
  EXPECT_EQ(cut.bytes[9], '\0');
  EXPECT_EQ(cut.After(10), std::string(54, '#'));
  EXPECT_EQ(cut.len, 21);

  // Called again with the returned length, the whole text arrives.
  Buffer whole(cut.len);
  TextResultBuffer(text, whole.bytes.data(), &whole.len);
  EXPECT_EQ(whole.Text(), text);
  EXPECT_EQ(whole.len, 21);
  EXPECT_EQ(whole.After(21), std::string(43, '#'));

  Buffer oneShort(20);
  TextResultBuffer(text, oneShort.bytes.data(), &oneShort.len);
  EXPECT_EQ(oneShort.Text(), text.substr(0, 19));
  EXPECT_EQ(oneShort.len, 21);
}

TEST(TextResultBuffer, CountsBytesNotCharacters) {
  const std::string text = SJ("あい");  // two characters, four bytes
  Buffer buf(2);
  TextResultBuffer(text, buf.bytes.data(), &buf.len);
  EXPECT_EQ(buf.bytes.substr(0, 2), std::string("\x82\0", 2));  // the lead byte alone
  EXPECT_EQ(buf.len, 5);
}

TEST(TextResultBuffer, EmptyTextAndSmallestBuffer) {
  Buffer buf(1);
  TextResultBuffer("abc", buf.bytes.data(), &buf.len);
  EXPECT_EQ(buf.bytes[0], '\0');
  EXPECT_EQ(buf.After(1), std::string(63, '#'));
  EXPECT_EQ(buf.len, 4);

  Buffer empty(8);
  TextResultBuffer("", empty.bytes.data(), &empty.len);
  EXPECT_EQ(empty.bytes[0], '\0');
  EXPECT_EQ(empty.len, 1);
}

TEST(TextResultBuffer, WritesNothingOutsideTheContract) {
  for (int32_t capacity : {0, -1, INT32_MIN}) {
    Buffer buf(capacity);
    TextResultBuffer("abc", buf.bytes.data(), &buf.len);
    EXPECT_EQ(buf.bytes, std::string(64, '#')) << capacity;
    EXPECT_EQ(buf.len, capacity);
  }
  int32_t len = 10;
  TextResultBuffer("abc", nullptr, &len);
  EXPECT_EQ(len, 10);
  Buffer buf(10);
  TextResultBuffer("abc", buf.bytes.data(), nullptr);
  EXPECT_EQ(buf.bytes, std::string(64, '#'));
}

}  // namespace
