// libxml2's Shift_JIS handler: chunks cut inside a character, and slices and rooms of any size.
#include "documents/XmlSjisEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tests/support/TestSupport.h"

namespace {

struct ChunkResult {
  int rc;
  int consumed;
  std::string out;
};

ChunkResult Convert(int (*fn)(unsigned char*, int*, const unsigned char*, int*), const std::string& in, int room) {
  std::vector<unsigned char> out(room + 1);
  int outlen = room;
  int inlen = static_cast<int>(in.size());
  int rc = fn(out.data(), &outlen, reinterpret_cast<const unsigned char*>(in.data()), &inlen);
  return {rc, inlen, std::string(reinterpret_cast<char*>(out.data()), outlen)};
}

struct ChunkCase {
  const char* what;
  std::string in;
  int room;
  int rc;  // -2 or "bytes produced" (checked through out)
  int consumed;
  std::string out;
};

// libxml2 hands the converter arbitrary slices of the file: a character cut at
// the end of a slice must wait for the next call, never fail or be split.
TEST(XmlSjisEncodingTest, ShiftJisToUtf8Chunks) {
  const std::string hyo = SJ("表");  // 0x95 0x5C: its trail byte is an ASCII backslash
  const std::vector<ChunkCase> cases = {
      {"ASCII as it is", "a\\~", 10, 3, 3, "a\\~"},
      {"trail 0x5C is no backslash", hyo + "x", 10, 4, 3, "表x"},
      {"lead byte at the end waits", "ab" + hyo.substr(0, 1), 10, 2, 2, "ab"},
      {"half-width katakana grows to 3 bytes", SJ("ｱ"), 3, 3, 1, "ｱ"},
      {"no room for a 3-byte result", "a" + SJ("ｱ"), 3, 1, 1, "a"},
      {"NEC and IBM rows", SJ("①㎡～－"), 12, 12, 8, "①㎡～－"},
      {"byte 0x80 is no character", "ok\x80", 10, -2, 2, "ok"},
      {"lead byte before an ASCII byte", "x\x81 y", 10, -2, 1, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChunkResult r = Convert(SjisToUtf8Chunk, c.in, c.room);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(XmlSjisEncodingTest, Utf8ToShiftJisChunks) {
  const std::vector<ChunkCase> cases = {
      {"ASCII as it is", "<a>\\</a>", 20, 8, 8, "<a>\\</a>"},
      {"kanji and rows", "表①～", 20, 6, 9, SJ("表①～")},
      {"sequence cut at the end waits", std::string("a\xE8\xA1", 3), 20, 1, 1, "a"},
      {"a character CP932 lacks", "ok\xF0\x9F\x98\x80", 20, -2, 2, "ok"},
      {"stray continuation byte", "a\x80", 20, -2, 1, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChunkResult r = Convert(Utf8ToSjisChunk, c.in, c.room);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.out, c.out);
  }
}

// Fed in slices of any size into outputs of any room, as libxml2 does, a text
// comes out as the whole-text converter makes it, and a bad character stops
// the stream exactly where it stands.
void StreamLikeTheParser(int (*fn)(unsigned char*, int*, const unsigned char*, int*),
                         bool (*whole)(std::string_view, std::string&), const std::string& text, XorShift64& rng) {
  std::string streamed;
  size_t pos = 0;
  int rc = 0;
  for (int calls = 0; pos < text.size() && calls < 10000; ++calls) {
    const std::string in = text.substr(pos, 1 + rng() % 24);
    ChunkResult r = Convert(fn, in, 1 + static_cast<int>(rng() % 24));
    if (r.consumed == 0 && r.rc != -2) {
      // Too little room or a cut-off character: with all the rest and room
      // enough, only a character cut off at the very end stays.
      r = Convert(fn, text.substr(pos), static_cast<int>(3 * (text.size() - pos)));
      if (r.consumed == 0 && r.rc != -2) break;
    }
    streamed += r.out;
    pos += static_cast<size_t>(r.consumed);
    rc = r.rc;
    if (rc == -2) break;
  }
  std::string expected;
  size_t stop = text.size();
  while (!whole(text.substr(0, stop), expected)) --stop;  // the longest convertible start
  if (rc == -2) {
    EXPECT_EQ(pos, stop);
  }
  if (rc == -2 || pos < text.size()) {
    EXPECT_LT(stop, text.size());
  }
  EXPECT_EQ(streamed, expected);
}

TEST(XmlSjisEncodingTest, SlicesAndRoomsOfAnySizeGiveTheWholeConversion) {
  XorShift64 rng(77);
  const std::vector<std::string> sjisPieces = {"abc", "\\", SJ("表示"), SJ("ｱｲｳ"), SJ("①㎡～"), "\x80", "\x81"};
  const std::vector<std::string> utf8Pieces = {"abc", "表示", "ｱｲｳ", "①㎡～", "\xF0\x9F\x98\x80", "\x80", "\xE3\x81"};
  for (int round = 0; round < 2000; ++round) {
    const bool bad = round % 4 == 0;  // one text in four has a piece that cannot convert
    std::string sjis, utf8;
    for (int i = 0; i < 12; ++i) {
      const size_t k = rng() % (bad ? sjisPieces.size() : sjisPieces.size() - 2);
      sjis += sjisPieces[k];
      utf8 += utf8Pieces[std::min(k, utf8Pieces.size() - 1)];
    }
    SCOPED_TRACE(round);
    StreamLikeTheParser(SjisToUtf8Chunk, plat::Cp932ToUtf8, sjis, rng);
    StreamLikeTheParser(Utf8ToSjisChunk, plat::Utf8ToCp932, utf8, rng);
  }
}

}  // namespace
