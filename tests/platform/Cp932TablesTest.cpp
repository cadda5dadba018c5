// The table converters against the C library's "CP932" converter they were
// made from: the same output, the same refusals, the same stopping point.
#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Utf8Encode.h"
#include "tests/support/TestSupport.h"

namespace {

// What iconv makes of a whole text: the bytes it consumed before it stopped,
// its output up to there, and whether it converted everything.
struct Reference {
  bool ok;
  size_t read;
  std::string out;
};

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  Reference Run(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const bool ok = iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    out.resize(static_cast<size_t>(dst - out.data()));
    return {ok, in.size() - srcLeft, out};
  }

 private:
  iconv_t cd_;
};

std::string Utf8(uint32_t cp) { return plat::Utf8Of(cp); }

class Cp932Tables : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(decoder_.Valid() && encoder_.Valid()); }

  // Whole-text conversion and the prefix step agree with iconv on `in`.
  // Returns false after the first mismatch so a sweep stops early.
  bool SameDecode(std::string_view in) { return Same(in, decoder_, plat::Cp932ToUtf8, plat::Cp932ToUtf8Some, 3); }
  bool SameEncode(std::string_view in) { return Same(in, encoder_, plat::Utf8ToCp932, plat::Utf8ToCp932Some, 1); }

 private:
  static bool Same(std::string_view in, Iconv& ref, bool (*whole)(std::string_view, std::string&),
                   size_t (*some)(std::string_view, char*, size_t&), size_t growth) {
    const Reference expected = ref.Run(in);
    std::string out;
    const bool ok = whole(in, out);
    EXPECT_EQ(ok, expected.ok) << Hex(in);
    if (ok && expected.ok) {
      EXPECT_EQ(out, expected.out) << Hex(in);
    }
    std::string buffer(in.size() * growth, '\0');
    size_t written = 0;
    const size_t read = some(in, buffer.data(), written);
    buffer.resize(written);
    // iconv stops before a character cut off at the end as it does before a bad one.
    EXPECT_EQ(read, expected.read) << Hex(in);
    EXPECT_EQ(buffer, expected.out) << Hex(in);
    return !::testing::Test::HasFailure();
  }

  Iconv decoder_{"UTF-8", "CP932"};
  Iconv encoder_{"CP932", "UTF-8"};
};

TEST_F(Cp932Tables, EveryByteAndBytePairDecodesAsIconvDoes) {
  for (int a = 0; a < 256; ++a) {
    const char one[3] = {static_cast<char>(a), 'x', static_cast<char>(a)};
    ASSERT_TRUE(SameDecode(std::string_view(one, 1)));
    ASSERT_TRUE(SameDecode(std::string_view(one, 3)));  // a character between others
    for (int b = 0; b < 256; ++b) {
      const char pair[3] = {static_cast<char>(a), static_cast<char>(b), 'z'};
      ASSERT_TRUE(SameDecode(std::string_view(pair, 3)));
    }
  }
}

TEST_F(Cp932Tables, EveryCodePointEncodesAsIconvDoes) {
  // The surrogates, written as UTF-8 would write them, are refused; the tag
  // characters U+E0000-U+E007F are dropped.
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) ASSERT_TRUE(SameEncode(Utf8(cp) + "a")) << std::hex << cp;
  for (uint32_t cp : {0xE0000u, 0xE0041u, 0xE007Fu, 0xE0080u}) {
    std::string out;
    EXPECT_EQ(plat::Utf8ToCp932("a" + Utf8(cp) + "b", out), cp != 0xE0080u);
    if (cp != 0xE0080u) {
      EXPECT_EQ(out, "ab");
    }
  }
}

// Overlong forms, stray and missing continuation bytes, lead bytes that UTF-8
// never uses and code points beyond U+10FFFF: every sequence of two bytes,
// every three-byte sequence led by 0xE0-0xEF, and the four-byte sequences that
// are overlong or too large.
TEST_F(Cp932Tables, MalformedUtf8IsRefusedAsIconvRefusesIt) {
  for (int a = 0x80; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const char s[2] = {static_cast<char>(a), static_cast<char>(b)};
      ASSERT_TRUE(SameEncode(std::string_view(s, 2)));
    }
  for (int a = 0xE0; a <= 0xEF; ++a)
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < 256; ++c) {
        const char s[3] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        ASSERT_TRUE(SameEncode(std::string_view(s, 3)));
      }
  for (int a : {0xF0, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFC})
    for (int b = 0x80; b < 0xC0; ++b)
      for (int c = 0x80; c < 0xC0; ++c)
        for (int d : {0x80, 0x81, 0xBF, 0x41}) {
          const char s[4] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
          ASSERT_TRUE(SameEncode(std::string_view(s, 4)));
        }
}

// Texts of many characters, where a fault in the walk (a wrong length, a lost
// or doubled byte, a stop in the wrong place) would show.
TEST_F(Cp932Tables, RandomTextsConvertAsIconvConvertsThem) {
  XorShift64 rng(20240611);
  const std::vector<uint32_t> utf8Pieces = {'a',    '\\',   '~',    0,      0xA5,    0x203E,  0x301C,  0xFF5E,
                                            0x2212, 0xFF0D, 0x8868, 0x9AD9, 0x2460,  0x33A1,  0xFF71,  0xE000,
                                            0xE757, 0xE758, 0x20AC, 0xFEFF, 0x1F600, 0xE0001, 0x10FFFF};
  const std::vector<std::string> badUtf8 = {"\x80",
                                            "\xBF",
                                            "\xC0\xAF",
                                            "\xC1\x81",
                                            "\xE0\x80\xAF",
                                            "\xED\xA0\x80",
                                            "\xED\xBF\xBF",
                                            "\xF4\x90\x80\x80",
                                            "\xF8\x88\x80\x80\x80",
                                            "\xFF",
                                            "\xE3\x81",
                                            "\xE3"};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(rng() % 12);
    for (int i = 0; i < pieces; ++i) {
      const uint64_t r = rng();
      if (r % 10 == 0)
        text += badUtf8[r / 10 % badUtf8.size()];
      else if (r % 10 < 4)
        text += Utf8(static_cast<uint32_t>(r / 10 % 0x10000));  // any BMP code point, surrogates too
      else if (r % 10 < 6)
        text += std::string(r / 10 % 20, static_cast<char>('0' + r % 10));  // a run of ASCII
      else
        text += Utf8(utf8Pieces[r / 10 % utf8Pieces.size()]);
    }
    ASSERT_TRUE(SameEncode(text));
  }
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(rng() % 16);
    for (int i = 0; i < pieces; ++i) {
      const uint64_t r = rng();
      if (r % 4 == 0) {
        text += std::string(r / 4 % 20, 'q');
      } else if (r % 4 == 1) {
        text += static_cast<char>(r / 4);  // any byte, a lone lead byte too
      } else {
        const unsigned lead = 0x81 + static_cast<unsigned>(r / 4 % 0x7C);
        text += static_cast<char>(lead);
        text += static_cast<char>(0x40 + r / 1000 % 0xBD);  // mostly valid trail bytes
      }
    }
    ASSERT_TRUE(SameDecode(text));
  }
}

}  // namespace
