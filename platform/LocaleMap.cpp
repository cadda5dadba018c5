// Half-width and case mapping of code page 932 texts by a table of every double-byte character, built on first use.
#include "platform/LocaleMap.h"

#include <array>
#include <memory>

#include "platform/Cp932.h"

namespace plat {
namespace {

// Full-width characters with a half-width form other than the ASCII ones.
// Voiced katakana become the base character and the (semi-)voiced mark.
struct HalfPair {
  // Each entry is a code page 932 text in UTF-8. The constructor converts both sides and keeps
  // only a two-byte full form with a half form of at most two bytes.
  const char* full;
  const char* half;
};
constexpr HalfPair kHalfPairs[] = {
    {"　", " "},  {"。", "｡"},  {"「", "｢"},  {"」", "｣"},  {"、", "､"},  {"・", "･"},  {"ー", "ｰ"},  {"゛", "ﾞ"},
    {"゜", "ﾟ"},  {"ァ", "ｧ"},  {"ア", "ｱ"},  {"ィ", "ｨ"},  {"イ", "ｲ"},  {"ゥ", "ｩ"},  {"ウ", "ｳ"},  {"ェ", "ｪ"},
    {"エ", "ｴ"},  {"ォ", "ｫ"},  {"オ", "ｵ"},  {"カ", "ｶ"},  {"ガ", "ｶﾞ"}, {"キ", "ｷ"},  {"ギ", "ｷﾞ"}, {"ク", "ｸ"},
    {"グ", "ｸﾞ"}, {"ケ", "ｹ"},  {"ゲ", "ｹﾞ"}, {"コ", "ｺ"},  {"ゴ", "ｺﾞ"}, {"サ", "ｻ"},  {"ザ", "ｻﾞ"}, {"シ", "ｼ"},
    {"ジ", "ｼﾞ"}, {"ス", "ｽ"},  {"ズ", "ｽﾞ"}, {"セ", "ｾ"},  {"ゼ", "ｾﾞ"}, {"ソ", "ｿ"},  {"ゾ", "ｿﾞ"}, {"タ", "ﾀ"},
    {"ダ", "ﾀﾞ"}, {"チ", "ﾁ"},  {"ヂ", "ﾁﾞ"}, {"ッ", "ｯ"},  {"ツ", "ﾂ"},  {"ヅ", "ﾂﾞ"}, {"テ", "ﾃ"},  {"デ", "ﾃﾞ"},
    {"ト", "ﾄ"},  {"ド", "ﾄﾞ"}, {"ナ", "ﾅ"},  {"ニ", "ﾆ"},  {"ヌ", "ﾇ"},  {"ネ", "ﾈ"},  {"ノ", "ﾉ"},  {"ハ", "ﾊ"},
    {"バ", "ﾊﾞ"}, {"パ", "ﾊﾟ"}, {"ヒ", "ﾋ"},  {"ビ", "ﾋﾞ"}, {"ピ", "ﾋﾟ"}, {"フ", "ﾌ"},  {"ブ", "ﾌﾞ"}, {"プ", "ﾌﾟ"},
    {"ヘ", "ﾍ"},  {"ベ", "ﾍﾞ"}, {"ペ", "ﾍﾟ"}, {"ホ", "ﾎ"},  {"ボ", "ﾎﾞ"}, {"ポ", "ﾎﾟ"}, {"マ", "ﾏ"},  {"ミ", "ﾐ"},
    {"ム", "ﾑ"},  {"メ", "ﾒ"},  {"モ", "ﾓ"},  {"ャ", "ｬ"},  {"ヤ", "ﾔ"},  {"ュ", "ｭ"},  {"ユ", "ﾕ"},  {"ョ", "ｮ"},
    {"ヨ", "ﾖ"},  {"ラ", "ﾗ"},  {"リ", "ﾘ"},  {"ル", "ﾙ"},  {"レ", "ﾚ"},  {"ロ", "ﾛ"},  {"ワ", "ﾜ"},  {"ヲ", "ｦ"},
    {"ン", "ﾝ"},  {"ヴ", "ｳﾞ"},
};

constexpr int kLeadCount = 60;  // 0x81-0x9F and 0xE0-0xFC

// Packs the two lead ranges next to each other: 0x81 gives 0, 0x9F gives 30, 0xE0 gives 31 and
// 0xFC gives 59, so lead 0x82 with trail 0x60 is entry 1 * 256 + 0x60.
inline int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// An entry with all fields zero means the pair has no mapping, which also covers byte pairs that
// are no character.
struct Entry {
  uint16_t lower = 0;  // code of the lower-case letter; 0 when it has none
  uint16_t upper = 0;
  uint8_t halfLen = 0;  // bytes of the half-width form; 0 when it has none
  char half[2] = {};
};

class Table {
 public:
  // The 60 * 256 entries are held on the heap. Every possible trail byte has a slot, so Get can
  // take any trail without a bounds check.
  Table() : entries_(std::make_unique<std::array<Entry, kLeadCount * 256>>()) {
    std::string bytes;
    for (const HalfPair& p : kHalfPairs) {
      std::string half;
      // A pair that fails to convert or has an unexpected length is skipped, and its entry stays
      // empty.
      if (!Utf8ToCp932(p.full, bytes) || bytes.size() != 2 || !Utf8ToCp932(p.half, half) || half.size() > 2) continue;
      Entry& e = At(bytes);
      e.halfLen = static_cast<uint8_t>(half.size());
      half.copy(e.half, half.size());
    }
    // Every code that decodes to a full-width ASCII form, including the
    // duplicates of the extension rows; remember the letters for the case pairs.
    std::array<uint16_t, 26> upperCodes{}, lowerCodes{};
    std::string utf8;
    // The full-width ASCII pass runs after the katakana pass, so it sets those characters' half
    // forms, including the full-width space's entry.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (!Cp932ToUtf8(std::string_view(pair, 2), utf8)) continue;
        char32_t cp = DecodeOne(utf8);
        if (cp < 0xFF01 || cp > 0xFF5E) continue;
        Entry& e = At(std::string_view(pair, 2));
        e.halfLen = 1;
        // The offset maps full-width to ASCII: U+FF21 minus 0xFEE0 is 0x41, 'A'.
        e.half[0] = static_cast<char>(cp - 0xFEE0);
        uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
        // Only the first code found for each letter is kept. Later duplicate codes get their
        // half-width form but no case partner.
        if (cp >= 0xFF21 && cp <= 0xFF3A && !upperCodes[cp - 0xFF21]) upperCodes[cp - 0xFF21] = code;
        if (cp >= 0xFF41 && cp <= 0xFF5A && !lowerCodes[cp - 0xFF41]) lowerCodes[cp - 0xFF41] = code;
      }
    }
    // Case pairs are linked only when both the upper and the lower full-width letter were found.
    for (int k = 0; k < 26; ++k) {
      if (!upperCodes[k] || !lowerCodes[k]) continue;
      At(upperCodes[k]).lower = lowerCodes[k];
      At(lowerCodes[k]).upper = upperCodes[k];
    }
  }

  // Callers pass only bytes that IsSjisLead accepts, so the lead can be indexed.
  const Entry& Get(unsigned char lead, unsigned char trail) const { return (*entries_)[LeadIndex(lead) * 256 + trail]; }

 private:
  Entry& At(std::string_view pair) {
    return (*entries_)[LeadIndex(static_cast<unsigned char>(pair[0])) * 256 + static_cast<unsigned char>(pair[1])];
  }
  Entry& At(uint16_t code) { return (*entries_)[LeadIndex(code >> 8) * 256 + (code & 0xFF)]; }

  static char32_t DecodeOne(const std::string& utf8) {
    // Worked case: EF BC A1 gives 0xF << 12 | 0x3C << 6 | 0x21, which is 0xFF21. Any other length
    // decodes to 0, which falls outside the range checked by the caller.
    if (utf8.size() != 3) return 0;  // the full-width forms are three bytes in UTF-8
    auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  }

  std::unique_ptr<std::array<Entry, kLeadCount * 256>> entries_;
};

const Table& TheTable() {
  // A function-local static, so the table is built once, on the first call, and C++ makes that
  // first build thread-safe.
  static const Table table;
  return table;
}

inline char MapAscii(char c, bool lower, bool upper) {
  if (lower && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

}  // namespace

bool MapCp932(std::string_view in, uint32_t flags, std::string& out) {
  // Unknown flag bits make the call fail before `out` is touched.
  if (flags & ~(kMapLowerCase | kMapUpperCase | kMapHalfWidth)) return false;
  const bool lower = flags & kMapLowerCase;
  const bool upper = flags & kMapUpperCase;
  const bool half = flags & kMapHalfWidth;
  if (lower && upper) return false;
  const Table& table = TheTable();
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    // A lead byte in the last position has no trail, so it is copied as a single byte; MapAscii
    // leaves it unchanged.
    if (!IsSjisLead(b) || i + 1 >= in.size()) {
      out.push_back(MapAscii(in[i], lower, upper));
      ++i;
      continue;
    }
    const unsigned char trail = static_cast<unsigned char>(in[i + 1]);
    const Entry& e = table.Get(b, trail);
    // Half-width takes precedence over case. The half form then goes through MapAscii, so a
    // full-width 'a' with the upper and half-width flags becomes 'A'.
    if (half && e.halfLen) {
      for (int k = 0; k < e.halfLen; ++k) out.push_back(MapAscii(e.half[k], lower, upper));
    } else {
      // When the entry has no case partner, the original two bytes are written back unchanged.
      uint16_t code = (lower && e.lower)   ? e.lower
                      : (upper && e.upper) ? e.upper
                                           : static_cast<uint16_t>(b << 8 | trail);
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
    i += 2;
  }
  return true;
}

}  // namespace plat
