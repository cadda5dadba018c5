#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"
#include "engine/RPValueMemo.h"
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

const std::string& OpenQuote() {
  static const std::string q = JText("“");
  return q;
}

const std::string& CloseQuote() {
  static const std::string q = JText("”");
  return q;
}

// The delimiters and blanks as lookup tables: a note has tens of thousands of
// characters and each is tested against the whole set.
struct TCharSet {
  bool Single[256] = {};
  std::vector<bool> Double = std::vector<bool>(65536, false);

  explicit TCharSet(std::string_view set) {
    for (size_t i = 0; i < set.size();) {
      auto lead = static_cast<unsigned char>(set[i]);
      if (SjisIsLead(lead) && i + 1 < set.size()) {
        Double[(lead << 8) | static_cast<unsigned char>(set[i + 1])] = true;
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
      return Double[(c << 8) | static_cast<unsigned char>(s[i + 1])];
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

// Moves next's texts onto the end of into's.
void JoinTexts(TRPItem* into, const TRPItem* next) {
  into->Text += next->Text;
  into->OrgText += next->OrgText;
}

bool IsNumberText(std::string_view s) {
  long double v;
  return IsFloatStr(s, v);
}

// Decimals a number shows at 18 significant digits without trailing zeros.
int32_t WrittenDecimals(long double value) {
  // The decimals of FloatToText18's text, from its digits: the digits below
  // the point (a text with an exponent is a whole number).
  char digits[18];
  int exponent = 0;
  int count = FloatDigits18(value, digits, exponent);
  return count > exponent ? count - exponent : 0;
}

// A plain decimal of at most 18 significant digits reads back as itself at 18
// digits, so its written decimals (trailing zeros aside) are the answer.
int32_t WrittenDecimals(std::string_view text, long double value) {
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

// A token that holds something other than blanks and control characters.
bool HasVisibleChar(std::string_view s) {
  for (unsigned char c : s)
    if (c > 0x20) return true;
  return false;
}

// Opens or closes the span kept in span: an item of the span's own kind closes
// it, any item opens one when none is open.
void ToggleSpan(TRPItem*& span, TRPItem* item) {
  if (span) {
    if (span->Kind == item->Kind) span = nullptr;
  } else {
    span = item;
  }
}

}  // namespace

namespace {

// What a byte is to the scanner: an ordinary one-byte character, a one-byte
// delimiter, or the lead byte of a two-byte character (which the delimiter
// set decides together with its trail byte).
enum : uint8_t { kOrdinary = 0, kDelimiter = 1, kLead = 2 };

const std::array<uint8_t, 256>& ByteClasses() {
  static const std::array<uint8_t, 256> classes = [] {
    std::array<uint8_t, 256> c{};
    const TCharSet& delimiters = DelimiterSet();
    for (int b = 0; b < 256; ++b)
      c[b] = SjisIsLead(static_cast<unsigned char>(b)) ? kLead : delimiters.Single[b] ? kDelimiter : kOrdinary;
    return c;
  }();
  return classes;
}

// Byte length of the token at the start of rest (not empty): the characters up
// to the first delimiter, or the delimiter alone; a blank takes the blanks
// after it along.
size_t TokenLength(std::string_view rest) {
  const std::array<uint8_t, 256>& classes = ByteClasses();
  const TCharSet& delimiters = DelimiterSet();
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
    if (delimiters.Has(rest, pos, len)) break;
    pos += len;
  }
  if (pos > 0) return pos;
  // The delimiter alone; a blank (one-byte or ideographic) takes the blanks after it.
  const bool blank = (len == 1 && p[0] == ' ') || (len == 2 && rest.substr(0, 2) == IdeographicSpace());
  if (!blank) return len;
  const TCharSet& blanks = BlankSet();
  size_t bytes = 0;
  while (bytes < n && blanks.Has(rest, bytes, len)) bytes += len;
  return bytes;
}

using TFoldedTexts = decltype(TRPCoreMemos::Folded);

// The folded text of a token with two-byte characters. A note repeats its
// words, and folding goes through the locale's mapping table, so the engine
// object keeps the folded texts (a bounded number of them).
const std::string& FoldedWide(std::string_view token, TFoldedTexts& known) {
  auto it = known.find(token);
  if (it != known.end()) return it->second;
  if (known.size() >= 4096) known.clear();
  return known.emplace(std::string(token), FoldText(token)).first->second;
}

// The folded text of a token into out: a token without two-byte characters
// only has its capitals lowered, so the mapping table is needed only for the others.
void FoldInto(std::string_view token, std::string& out, TFoldedTexts& known) {
  for (unsigned char c : token)
    if (SjisIsLead(c)) {
      out = FoldedWide(token, known);
      return;
    }
  out.assign(token);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

std::string TRPCore::NextToken(std::string_view text) {
  if (!text.empty()) {
    scanText_.assign(text);
    scanPos_ = 0;
  }
  std::string_view rest = std::string_view(scanText_).substr(scanPos_ < scanText_.size() ? scanPos_ : scanText_.size());
  if (rest.empty()) return {};
  size_t bytes = TokenLength(rest);
  scanPos_ += bytes;
  return std::string(rest.substr(0, bytes));
}

void TRPCore::TokenizeLine(std::string_view line, TRPItems& items, int32_t& col, int32_t lineNo) {
  // The scanner of NextToken, without a text made for every token.
  scanText_.assign(line);
  scanPos_ = 0;
  std::string_view text = scanText_;
  while (scanPos_ < text.size()) {
    std::string_view token = text.substr(scanPos_, TokenLength(text.substr(scanPos_)));
    scanPos_ += token.size();
    TRPItem* item = items.NewItem();
    item->OrgText.assign(token);
    FoldInto(token, item->Text, memos_->Folded);
    item->Col = col;
    item->Line = lineNo;
    item->Kind = rkBlank;
    col += static_cast<int32_t>(token.size());
  }
}

namespace {

// Joining pass over the items from First on (one line): two-character
// operators, page breaks such as <P>, and signed exponents, which the
// delimiters split apart.
void JoinTokens(TRPItems& items, int first) {
  // The list is compacted in one sweep. As always, the item after a join is
  // not compared with the joined one: the next pair compared is the two
  // items after it.
  const int count = items.Count();
  int out = first;  // items kept so far, from First on
  int r = first;    // next item to read
  auto keep = [&] { items.Put(out++, items.GetItem(r++)); };
  auto single = [](const std::string& t, char c) { return t.size() == 1 && t[0] == c; };
  if (r < count) keep();
  while (r < count) {
    TRPItem* prev = items.GetItem(out - 1);
    TRPItem* cur = items.GetItem(r);
    TRPItem* next = r + 1 < count ? items.GetItem(r + 1) : nullptr;
    const std::string& a = prev->Text;
    const std::string& b = cur->Text;
    int dropped = 0;
    if (a.size() == 1 && b.size() == 1 &&
        ((a[0] == '>' && b[0] == '=') || (a[0] == '<' && b[0] == '=') || (a[0] == '<' && b[0] == '>') ||
         (a[0] == '!' && b[0] == '='))) {
      JoinTexts(prev, cur);
      dropped = 1;
    } else if (single(a, '<') && b.size() == 1) {
      if (next && single(next->Text, '>')) {
        JoinTexts(prev, cur);
        JoinTexts(prev, next);
        dropped = 2;
        prev->Kind = rkPageBreak;
        prev->Mark = rmNone;
        prev->Func = nullptr;
      }
    } else if ((single(b, '+') || single(b, '-')) && next && IsNumberText(a) && IsNumberText(next->Text) &&
               IsNumberText(a + b + next->Text)) {
      JoinTexts(prev, cur);
      JoinTexts(prev, next);
      dropped = 2;
    }
    r += dropped;
    if (r < count) keep();
  }
  while (items.Count() > out) items.DeleteItem(items.Count() - 1);
}

// The table's names by their first byte: most tokens (names, numbers) start
// with none of them and need no search, and the one-byte operators and
// brackets are found at once.
struct TNameStarts {
  bool Start[256] = {};
  TRPFunc* Single[256] = {};

  explicit TNameStarts(TRPFuncs& funcs) {
    for (int f = 0; f < funcs.Count(); ++f) {
      TRPFunc* func = funcs.Get(f);
      if (func->Name.empty()) continue;
      auto c = static_cast<unsigned char>(func->Name[0]);
      Start[c] = true;
      if (func->Name.size() == 1) Single[c] = func;
    }
  }
  TRPFunc* Find(TRPFuncs& funcs, const std::string& t) const {
    auto c = static_cast<unsigned char>(t[0]);
    if (!Start[c]) return nullptr;
    if (t.size() == 1) return Single[c];
    return funcs.Find(t);
  }
};

// Spans and classification of the items from First on (one line with its end).
void ClassifyTokens(TRPItems& items, int firstIndex, TRPFuncs& funcs, TRPFunc* operand, const TNameStarts& names) {
  TRPItem* quoteSpan = nullptr;  // printed note or comment
  TRPItem* atSpan = nullptr;     // computed but not printed
  for (int i = firstIndex; i < items.Count(); ++i) {
    TRPItem* item = items.GetItem(i);
    const std::string& t = item->Text;
    const char first = t.empty() ? '\0' : t[0];
    if ((t.size() == 1 && first == '"') || (t.size() == 2 && (t == OpenQuote() || t == CloseQuote()))) {
      item->Kind = rkNote;
      item->Mark = rmNote;
      ToggleSpan(quoteSpan, item);
    } else if (t.size() == 1 && first == '#') {
      item->Kind = rkComment;
      item->Mark = rmComment;
      ToggleSpan(quoteSpan, item);
    } else if (t.size() == 1 && first == '@') {
      item->Kind = rkAtMark;
      item->Mark = rmHidden;
      ToggleSpan(atSpan, item);
    }
    if (item->Kind == rkEndOfLine) {
      quoteSpan = nullptr;
      atSpan = nullptr;
    } else {
      if (quoteSpan && item->Mark == rmNone) {
        item->Kind = quoteSpan->Kind;
        item->Mark = quoteSpan->Mark;
      }
      if (atSpan && (item->Mark == rmNone || item->Mark == item->Kind)) item->Mark = rmHidden;
    }
    if (t.size() == 1 && first == '$') item->Kind = rkStatement;
    if (item->Kind == rkBlank && HasVisibleChar(t)) {
      if (TRPFunc* func = names.Find(funcs, t)) {
        item->Kind = func->Kind;
        item->Func = func;
      } else {
        item->Func = operand;
        long double value;
        if (IsFloatStr(t, value)) {
          item->Value = value;
          item->RoundMode = 0;
          item->RoundDigits = WrittenDecimals(t, value);
          item->State = 1;
          item->Kind = rkNumber;
        } else if (t[0] == '.' || (t[0] >= '0' && t[0] <= '9')) {
          item->Kind = rkBadNumber;
        } else {
          item->Kind = rkIdent;
        }
      }
    }
  }
}

}  // namespace

int TRPCore::Tokenize(const std::vector<std::string>& lines, TRPItems& items) {
  return TokenizeLines(std::vector<std::string_view>(lines.begin(), lines.end()), items);
}

int TRPCore::TokenizeLines(const std::vector<std::string_view>& lines, TRPItems& items,
                           const std::function<void(int first)>& lineDone) {
  items.Clear();
  TRPFunc* operand = Funcs.Find("");
  const TNameStarts names(Funcs);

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
    JoinTokens(items, first);
    ClassifyTokens(items, first, Funcs, operand, names);
    if (lineDone) lineDone(first);
  }
  return items.Count();
}
