// The frame a second program start sends, read back as the first reads it,
// and the rule that takes one hand-over per idle pass.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/InstanceFrame.h"

using namespace editor;

namespace {

std::string Frame(char kind, const std::string& payload) {
  std::string f = "TABU";
  f.push_back(kind);
  const auto n = static_cast<uint32_t>(payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) f.push_back(static_cast<char>((n >> shift) & 0xFF));
  return f + payload;
}

}  // namespace

TEST(InstanceFrame, RoundTripByteByByteAndWhole) {
  const TInstanceRequest requests[] = {
      {TInstanceRequestKind::Front, ""},
      {TInstanceRequestKind::Open, "/home/u/\x8c\x76\x8e\x5a.kqd"},  // 計算 in code page 932
      {TInstanceRequestKind::Open, std::string(InstanceFrameMax - InstanceFrameHeader, 'a')},
  };
  for (const TInstanceRequest& request : requests) {
    std::string frame;
    ASSERT_TRUE(EncodeInstanceFrame(request, frame));
    TInstanceFrameReader whole;
    EXPECT_EQ(whole.Feed(frame), TInstanceFrameReader::TState::Complete);
    EXPECT_EQ(whole.Request(), request);
    TInstanceFrameReader pieces;
    for (size_t i = 0; i + 1 < frame.size(); ++i)
      ASSERT_EQ(pieces.Feed(frame.substr(i, 1)), TInstanceFrameReader::TState::Incomplete) << i;
    EXPECT_EQ(pieces.Feed(frame.substr(frame.size() - 1)), TInstanceFrameReader::TState::Complete);
    EXPECT_EQ(pieces.Request(), request);
  }
}

TEST(InstanceFrame, RequestsThatCannotBeSent) {
  std::string frame = "x";
  EXPECT_FALSE(EncodeInstanceFrame({TInstanceRequestKind::Open, std::string(InstanceFrameMax, 'a')}, frame));
  EXPECT_TRUE(frame.empty());
  EXPECT_FALSE(EncodeInstanceFrame({TInstanceRequestKind::Front, "a"}, frame));
  EXPECT_FALSE(EncodeInstanceFrame({TInstanceRequestKind::Open, std::string("a\0b", 3)}, frame));
}

TEST(InstanceFrame, MalformedFramesAreRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string huge = Frame('O', "");
  huge[5] = '\x7f';  // a length of about 2 GiB
  const Case cases[] = {
      {"another program's bytes", "GET / HTTP/1.0\r\n"},
      {"wrong first byte", "X"},
      {"unknown kind", Frame('Q', "")},
      {"front with a path", Frame('F', "/a")},
      {"length beyond 64 KiB", huge},
      {"zero byte in the path", Frame('O', std::string("/a\0b", 4))},
      {"bytes after the frame", Frame('O', "/a") + "more"},
  };
  for (const Case& c : cases) {
    TInstanceFrameReader reader;
    EXPECT_EQ(reader.Feed(c.bytes), TInstanceFrameReader::TState::Malformed) << c.what;
    // Once refused, it stays refused.
    EXPECT_EQ(reader.Feed(Frame('F', "")), TInstanceFrameReader::TState::Malformed) << c.what;
  }
}

TEST(InstanceFrame, NeverHoldsMoreThanOneFrame) {
  // A peer that sends a declared-short frame followed by a flood.
  TInstanceFrameReader reader;
  EXPECT_EQ(reader.Feed(Frame('O', std::string(10, 'a')) + std::string(1 << 20, 'b')),
            TInstanceFrameReader::TState::Malformed);
}

TEST(InstanceFrame, OneHandOverPerIdlePass) {
  uint8_t busy = 1;  // as the window is created
  EXPECT_FALSE(TakeHandOver(busy));
  IdlePass(busy);
  EXPECT_TRUE(TakeHandOver(busy));
  EXPECT_EQ(busy, 1);
  EXPECT_FALSE(TakeHandOver(busy));  // a second request before the next idle pass is dropped
  IdlePass(busy);
  EXPECT_TRUE(TakeHandOver(busy));
}
