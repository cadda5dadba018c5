// Writes the code page 932 tables of platform/Cp932 as C++ source, read from
// the C library's "CP932" converter at build time, so the tables convert
// exactly as that converter does. Every byte and byte pair is decoded and every
// code point encoded; the program fails when the converter does something the
// tables cannot express (a character of more than one code point, a code point
// beyond the BMP, a byte of an unexpected kind), so a surprise stops the build.
// The one thing beyond the BMP it knows: the converter drops one range of code
// points (the tag characters) without a trace, and the tables say which.
//   Cp932TableGen OUTPUT.cpp
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Utf8Encode.h"

namespace {

constexpr uint16_t kNone = 0xFFFF;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "Cp932TableGen: %s\n", what.c_str());
  std::exit(1);
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

enum class TResult { Converted, Invalid, Incomplete };

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) Fail(std::string("no converter from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }

  TResult Run(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[64];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    if (r == static_cast<size_t>(-1)) return errno == EINVAL ? TResult::Incomplete : TResult::Invalid;
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return TResult::Invalid;
    out.assign(buf, dst);
    return TResult::Converted;
  }

 private:
  iconv_t cd_;
};

std::string Utf8(uint32_t cp) { return plat::Utf8Of(cp); }

// The one BMP code point that utf8 holds; fails the run otherwise.
uint16_t OneCodePoint(const std::string& utf8, const std::string& what) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
  uint32_t cp = 0;
  if (utf8.size() == 1 && b(0) < 0x80)
    cp = b(0);
  else if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0)
    cp = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  else if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0)
    cp = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  else
    Fail(what + " does not decode to one code point of the BMP");
  if (cp == kNone || Utf8(cp) != utf8) Fail(what + " decodes to " + Hex(cp));
  return static_cast<uint16_t>(cp);
}

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void WriteRow(std::ofstream& out, const uint16_t* row, size_t n) {
  for (size_t i = 0; i < n; ++i) out << (i % 16 == 0 ? "\n    " : " ") << Hex(row[i]) << ",";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: Cp932TableGen OUTPUT.cpp");

  // Decoding: every byte alone, then every pair that starts with a lead byte.
  Converter decoder("UTF-8", "CP932");
  std::array<uint16_t, 256> single{};
  std::vector<std::array<uint16_t, 256>> rows;
  std::array<int, 256> leadRow{};
  std::string out;
  for (unsigned b = 0; b < 256; ++b) {
    single[b] = kNone;
    leadRow[b] = -1;
    const TResult r = decoder.Run(std::string(1, static_cast<char>(b)), out);
    if (r == TResult::Converted) single[b] = OneCodePoint(out, "byte " + Hex(b));
    // The converters copy ASCII without a look at the tables.
    if (b < 0x80 && single[b] != b) Fail("byte " + Hex(b) + " does not decode to itself");
    if ((r == TResult::Incomplete) != IsLead(b)) Fail("byte " + Hex(b) + " is not the kind of byte expected");
    if (r != TResult::Incomplete) continue;
    leadRow[b] = static_cast<int>(rows.size());
    std::array<uint16_t, 256>& row = rows.emplace_back();
    for (unsigned t = 0; t < 256; ++t) {
      row[t] = kNone;
      const std::string pair{static_cast<char>(b), static_cast<char>(t)};
      if (decoder.Run(pair, out) == TResult::Converted) row[t] = OneCodePoint(out, "pair " + Hex(b << 8 | t));
    }
  }

  // Encoding: every code point, the surrogates too, in its UTF-8 form.
  Converter encoder("CP932", "UTF-8");
  std::vector<uint16_t> codes(0x10000, kNone);
  uint32_t droppedFirst = 0, droppedLast = 0;
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (encoder.Run(Utf8(cp), out) != TResult::Converted) continue;
    const std::string what = "code point " + Hex(cp);
    if (out.empty()) {
      if (droppedLast == 0)
        droppedFirst = cp;
      else if (droppedLast + 1 != cp)
        Fail(what + " is dropped, apart from the other dropped ones");
      droppedLast = cp;
      continue;
    }
    if (cp >= 0x10000 || (cp >= 0xD800 && cp <= 0xDFFF)) Fail(what + " converts");
    const auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(out[i])); };
    if (out.size() == 1 && (cp >= 0x80 || b(0) == cp))
      codes[cp] = static_cast<uint16_t>(b(0));
    else if (out.size() == 2 && IsLead(b(0)))
      codes[cp] = static_cast<uint16_t>(b(0) << 8 | b(1));
    else
      Fail(what + " converts to " + std::to_string(out.size()) + " bytes of an unexpected form");
  }
  for (uint32_t cp = 0; cp < 0x80; ++cp)
    if (codes[cp] != cp) Fail("code point " + Hex(cp) + " does not encode to itself");
  // The encoding table in blocks of 256 code points; block 0 maps nothing.
  std::vector<std::array<uint16_t, 256>> blocks(1);
  blocks[0].fill(kNone);
  std::array<int, 256> blockOf{};
  for (unsigned hi = 0; hi < 256; ++hi) {
    bool any = false;
    for (unsigned lo = 0; lo < 256; ++lo) any = any || codes[hi << 8 | lo] != kNone;
    if (!any) continue;
    blockOf[hi] = static_cast<int>(blocks.size());
    std::array<uint16_t, 256>& block = blocks.emplace_back();
    for (unsigned lo = 0; lo < 256; ++lo) block[lo] = codes[hi << 8 | lo];
  }
  if (blocks.size() > 255) Fail("too many encoding blocks");
  if (droppedLast < 0x10000) Fail("no dropped code points beyond the BMP");

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << "// Made at build time by platform/tablegen/Cp932TableGen.cpp from the C library's\n"
          "// \"CP932\" converter. Do not edit.\n"
          "#include \"platform/Cp932Tables.h\"\n\n"
          "namespace plat::cp932 {\n\n"
          "const uint16_t kSingle[256] = {";
  WriteRow(file, single.data(), 256);
  file << "\n};\n\nconst uint8_t kLeadRow[256] = {";
  for (unsigned b = 0; b < 256; ++b)
    file << (b % 16 == 0 ? "\n    " : " ") << (leadRow[b] < 0 ? 0xFF : leadRow[b]) << ",";
  file << "\n};\n\nconst uint16_t kDouble[][256] = {";
  for (const auto& row : rows) {
    file << "\n  {";
    WriteRow(file, row.data(), 256);
    file << "\n  },";
  }
  file << "\n};\n\nconst uint8_t kBlockOf[256] = {";
  for (unsigned hi = 0; hi < 256; ++hi) file << (hi % 16 == 0 ? "\n    " : " ") << blockOf[hi] << ",";
  file << "\n};\n\nconst uint16_t kEncode[][256] = {";
  for (const auto& block : blocks) {
    file << "\n  {";
    WriteRow(file, block.data(), 256);
    file << "\n  },";
  }
  file << "\n};\n\nconst uint32_t kDroppedFirst = " << Hex(droppedFirst)
       << ";\nconst uint32_t kDroppedLast = " << Hex(droppedLast) << ";\n\n}  // namespace plat::cp932\n";
  file.close();
  if (!file) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
