// The tokenizer: lines cut at delimiters and blanks, numbers and names told apart; and the fold table TRPFoldTable.
#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"
#include "engine/RPTokenPasses.h"
#include "foundation/LibStr.h"
#include "platform/SysText.h"

namespace {

// Every character that ends a token and forms a token of its own. The set is
// searched character by character, so the trail byte of a two-byte character
// never counts as one of the one-byte delimiters.
const std::string& Delimiters() {
  static const std::string set = JText(
      " \u3000+-*/(){}[]^=,<>"
      "＋－×＊÷／（）｛｝［］＾＝，＜＞"
      "$＄\"“”#＃@＠\t?`&|~\\:;!"
      "？゛＆｜￥：；！");
  return set;
}

const std::string& IdeographicSpace() {
  static const std::string space = JText("\u3000");
  return space;
}

const std::string& BlankChars() {
  static const std::string set = " " + IdeographicSpace();
  return set;
}

// The delimiters and blanks as lookup tables: a note has tens of thousands of
// characters and each is tested against the whole set.
struct TCharSet {
  bool Single[256] = {};
  bool Lead[256] = {};  // the lead bytes of the two-byte members
  std::vector<bool> Double = std::vector<bool>(65536, false);

  explicit TCharSet(std::string_view set) {
    for (size_t i = 0; i < set.size();) {
      auto lead = static_cast<unsigned char>(set[i]);
      if (SjisIsLead(lead) && i + 1 < set.size()) {
        Double[(lead << 8) | static_cast<unsigned char>(set[i + 1])] = true;
        Lead[lead] = true;
        i += 2;
      } else {
        Single[lead] = true;
        ++i;
      }
    }
  }
  // Byte length of the character at i (a lone lead byte at the end is one
  // byte, and no member), and whether it is a member.
  bool Has(std::string_view s, size_t i, size_t& len) const {
    auto c = static_cast<unsigned char>(s[i]);
    if (SjisIsLead(c) && i + 1 < s.size()) {
      len = 2;
      // Most two-byte characters (kana, kanji) share no lead byte with a member.
      return Lead[c] && Double[(c << 8) | static_cast<unsigned char>(s[i + 1])];
    }
    len = 1;
    return Single[c];
  }
};

const TCharSet& DelimiterSet() {
  static const TCharSet set(Delimiters());
  return set;
}

const TCharSet& BlankSet() {
  static const TCharSet set(BlankChars());
  return set;
}

std::string FoldText(std::string_view s) { return MapString(s, LCMAP_HALFWIDTH | LCMAP_LOWERCASE); }

// Decimals a number shows at 18 significant digits without trailing zeros.
int32_t WrittenDecimals(long double value) {
  // The decimals of FloatToText18's text, from its digits: the digits below
  // the point (a text with an exponent is a whole number).
  char digits[18];
  int exponent = 0;
  int count = FloatDigits18(value, digits, exponent);
  return count > exponent ? count - exponent : 0;
}

}  // namespace

// A plain decimal of at most 18 significant digits reads back as itself at 18
// digits, so its written decimals (trailing zeros aside) are the answer.
int32_t RPWrittenDecimals(std::string_view text, long double value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int significant = 0, decimals = 0, zeros = 0;
  bool fraction = false, plain = true;
  for (; i < text.size() && plain; ++i) {
    const char c = text[i];
    if (c == '.' && !fraction) {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      if (fraction && c == '0') {
        ++zeros;
        continue;
      }
      if (significant > 0 || c != '0') significant += 1 + (significant > 0 ? zeros : 0);
      if (fraction) decimals += zeros + 1;
      zeros = 0;
    } else if (c != ' ') {
      plain = false;  // an exponent: the digits decide
    }
  }
  if (plain && significant <= 18) return decimals;
  return WrittenDecimals(value);
}

namespace {

constexpr uint8_t kOrdinary = RPByteOrdinary;
constexpr uint8_t kDelimiter = RPByteDelimiter;
constexpr uint8_t kLead = RPByteLead;

}  // namespace

const std::array<uint8_t, 256>& RPByteClasses() {
  static const std::array<uint8_t, 256> classes = [] {
    std::array<uint8_t, 256> c{};
    const TCharSet& delimiters = DelimiterSet();
    for (int b = 0; b < 256; ++b)
      c[b] = SjisIsLead(static_cast<unsigned char>(b)) ? kLead : delimiters.Single[b] ? kDelimiter : kOrdinary;
    return c;
  }();
  return classes;
}

const std::array<uint8_t, 256>& RPCutBits() {
  static const std::array<uint8_t, 256> bits = [] {
    std::array<uint8_t, 256> c{};
    const std::array<uint8_t, 256>& classes = RPByteClasses();
    for (int b = 0; b < 256; ++b)
      c[b] =
          static_cast<uint8_t>((classes[b] != kOrdinary ? RPCutOther : 0) | (b >= 'A' && b <= 'Z' ? RPCutCapital : 0));
    return c;
  }();
  return bits;
}

namespace {

// What RPTokenLength reads, found through one look-up.
struct TTokenSets {
  const std::array<uint8_t, 256>& Classes = RPByteClasses();
  const TCharSet& Delimiters = DelimiterSet();
  const TCharSet& Blanks = BlankSet();
  const std::string& Space = IdeographicSpace();
};

const TTokenSets& TokenSets() {
  static const TTokenSets sets;
  return sets;
}

}  // namespace

size_t RPTokenLength(std::string_view rest) {
  const TTokenSets& sets = TokenSets();
  const std::array<uint8_t, 256>& classes = sets.Classes;
  const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
  const size_t n = rest.size();
  size_t pos = 0, len = 1;
  for (;;) {
    while (pos < n && classes[p[pos]] == kOrdinary) ++pos;
    if (pos >= n) return n;
    if (classes[p[pos]] == kDelimiter) {
      len = 1;
      break;
    }
    // A lead byte: a two-byte character, or a lone lead byte at the end.
    if (sets.Delimiters.Has(rest, pos, len)) break;
    pos += len;
  }
  if (pos > 0) return pos;
  // The delimiter alone; a blank (one-byte or ideographic) takes the blanks after it.
  const bool blank = (len == 1 && p[0] == ' ') || (len == 2 && rest.substr(0, 2) == sets.Space);
  if (!blank) return len;
  size_t bytes = 0;
  while (bytes < n && sets.Blanks.Has(rest, bytes, len)) bytes += len;
  return bytes;
}

std::string TRPCore::NextToken(std::string_view text) {
  if (!text.empty()) {
    scanText_.assign(text);
    scanPos_ = 0;
  }
  std::string_view rest = std::string_view(scanText_).substr(scanPos_ < scanText_.size() ? scanPos_ : scanText_.size());
  if (rest.empty()) return {};
  size_t bytes = RPTokenLength(rest);
  scanPos_ += bytes;
  return std::string(rest.substr(0, bytes));
}

void TRPCore::TokenizeLine(std::string_view line, TRPItems& items, int32_t& col, int32_t lineNo) {
  // The one-pass evaluation's scanner; NextToken is left at the line's end.
  scanText_.assign(line);
  scanPos_ = line.size();
  RPCutLine(line, [&](size_t pos, size_t len, bool, bool) {
    const std::string_view token = line.substr(pos, len);
    TRPItem* item = items.NewItem();
    item->OrgText.assign(token);
    fold_->Append(token, item->Text);
    item->Col = col;
    item->Line = lineNo;
    item->Kind = rkBlank;
    col += static_cast<int32_t>(token.size());
  });
}

// ---- TRPFoldTable (engine/RPFoldTable.h): filled as the tokenizer meets characters

const TRPFoldTable::TChar& TRPFoldTable::Fill(unsigned char lead, unsigned char trail) {
  std::unique_ptr<TBlock>& block = blocks_[lead];
  if (!block) block = std::make_unique<TBlock>();
  TChar& ch = (*block)[trail];
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::string folded = FoldText(std::string_view(pair, 2));
  // A character folds to one or two one-byte characters or to one two-byte character.
  assert(!folded.empty() && folded.size() <= 2);
  ch.Len = static_cast<uint8_t>(std::min<size_t>(folded.size(), 2));
  folded.copy(ch.Bytes, ch.Len);
  ch.Same = folded == std::string_view(pair, 2);
  return ch;
}

void TRPFoldTable::Append(std::string_view token, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(token.data());
  const size_t n = token.size();
  // Runs of one-byte characters go in whole and have their capitals lowered.
  auto putRun = [&](size_t from, size_t to) {
    const size_t at = out.size();
    out.append(token.data() + from, to - from);
    for (size_t k = at; k < out.size(); ++k)
      if (out[k] >= 'A' && out[k] <= 'Z') out[k] = static_cast<char>(out[k] - 'A' + 'a');
  };
  size_t run = 0;
  for (size_t i = 0; i < n;) {
    if (SjisIsLead(p[i]) && i + 1 < n) {
      if (run < i) putRun(run, i);
      const TChar& ch = Wide(p[i], p[i + 1]);
      out.append(ch.Bytes, ch.Len);
      i += 2;
      run = i;
    } else {
      ++i;
    }
  }
  if (run < n) putRun(run, n);
}

const std::string& RPOpenQuote() {
  static const std::string q = JText("“");
  return q;
}

const std::string& RPCloseQuote() {
  static const std::string q = JText("”");
  return q;
}

bool RPIsNumberText(std::string_view s) {
  long double v;
  return IsFloatStr(s, v);
}

bool RPIsNumberText(std::string_view a, std::string_view b, std::string_view c) {
  std::string joined;
  joined.reserve(a.size() + b.size() + c.size());
  joined.append(a).append(b).append(c);
  return RPIsNumberText(joined);
}

TRPNameStarts::TRPNameStarts(TRPFuncs& funcs) {
  for (int f = 0; f < funcs.Count(); ++f) {
    TRPFunc* func = funcs.Get(f);
    if (func->Name.empty()) continue;
    auto c = static_cast<unsigned char>(func->Name[0]);
    Start[c] = true;
    if (func->Name.size() == 1)
      Single[c] = func;
    else
      Longer.emplace(func->Name, func);
  }
}

namespace {

// The engine's item list as the token passes see it.
struct TItemsPass {
  TRPItems& Items;
  int Count() const { return Items.Count(); }
  TRPItem* At(int i) const { return Items.GetItem(i); }
  void Move(int from, int to) { Items.Put(to, Items.GetItem(from)); }
  void Truncate(int n) {
    while (Items.Count() > n) Items.DeleteItem(Items.Count() - 1);
  }
  // Blanks are items of their own here.
  std::string_view Blanks(int) const { return {}; }
  void Join(TRPItem* into, const TRPItem* next) {
    into->Text += next->Text;
    into->OrgText += next->OrgText;
  }
  void JoinBlanks(TRPItem* into, std::string_view blanks) {
    into->Text += blanks;
    into->OrgText += blanks;
  }
};

}  // namespace

int TRPCore::Tokenize(const std::vector<std::string>& lines, TRPItems& items) {
  return TokenizeLines(std::vector<std::string_view>(lines.begin(), lines.end()), items);
}

int TRPCore::TokenizeLines(const std::vector<std::string_view>& lines, TRPItems& items,
                           const std::function<void(int first)>& lineDone) {
  items.Clear();
  TRPFunc* operand = Funcs.Find("");
  const TRPNameStarts names(Funcs);

  // Line by line, while its items are at hand: the tokens, the joining
  // pass and the classification. Neither pass reaches over a line end (an
  // end-of-line item joins nothing and ends every span), so doing them per
  // line is the same as doing them over the whole list.
  for (size_t n = 0; n < lines.size(); ++n) {
    const int first = items.Count();
    int32_t col = 0;
    if (!lines[n].empty()) TokenizeLine(lines[n], items, col, static_cast<int32_t>(n));
    TRPItem* eol = items.NewItem();
    eol->Col = col;
    eol->Line = static_cast<int32_t>(n);
    eol->Kind = rkEndOfLine;
    TItemsPass pass{items};
    RPJoinTokens(pass, first);
    RPClassifyTokens(pass, first, operand, names);
    if (lineDone) lineDone(first);
  }
  return items.Count();
}
