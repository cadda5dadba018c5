#pragma once
// The scanner that cuts a line into tokens and the passes over them: the
// joining of two-character operators, page breaks and signed exponents, then
// the spans and the classification. They work on any list of token records
// with the fields of TRPItem (Text folded, OrgText as typed, Kind, Mark, Func,
// Value, RoundMode, RoundDigits, State): the engine's item list and the
// one-pass evaluator's line tokens both go through the same code.
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/LibRPCore.h"
#include "foundation/LibConv.h"

// What a byte is to the scanner: an ordinary one-byte character, a one-byte
// delimiter, or the lead byte of a two-byte character (which the delimiter
// set decides together with its trail byte).
constexpr uint8_t RPByteOrdinary = 0;
constexpr uint8_t RPByteDelimiter = 1;
constexpr uint8_t RPByteLead = 2;
const std::array<uint8_t, 256>& RPByteClasses();
// The same as bits for the scanner's runs: RPCutOther for a byte that ends a
// run of ordinary one-byte characters, RPCutCapital for a capital.
constexpr uint8_t RPCutOther = 1;
constexpr uint8_t RPCutCapital = 2;
const std::array<uint8_t, 256>& RPCutBits();

// Byte length of the token at the start of Rest (not empty): the characters up
// to the first delimiter, or the delimiter alone; a blank takes the blanks
// after it along.
size_t RPTokenLength(std::string_view rest);

// Cuts a line into tokens, left to right: Take(pos, len, plain, capitals) for
// each, where Plain tells that the token holds one-byte characters only and
// Capitals that it holds capitals among them. Runs of one-byte characters are
// cut here; a two-byte character anywhere near leaves the token to
// RPTokenLength.
// Classes and Bits are RPByteClasses() and RPCutBits(), which a caller that
// cuts many lines looks up once.
template <class Take>
void RPCutLine(std::string_view text, const std::array<uint8_t, 256>& classes, const std::array<uint8_t, 256>& bits,
               Take take) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t pos = 0;
  while (pos < n) {
    size_t len = 0;
    bool capitals = false;
    const uint8_t kind = classes[p[pos]];
    const bool blank = kind == RPByteDelimiter && p[pos] == ' ';
    if (kind == RPByteOrdinary || blank) {
      size_t end = pos + 1;
      if (blank) {
        while (end < n && p[end] == ' ') ++end;
      } else {
        uint8_t seen = bits[p[pos]];
        for (; end < n; ++end) {
          const uint8_t b = bits[p[end]];
          if (b & RPCutOther) break;
          seen |= b;
        }
        capitals = (seen & RPCutCapital) != 0;
      }
      if (end == n || classes[p[end]] != RPByteLead) len = end - pos;
    } else if (kind == RPByteDelimiter) {
      len = 1;
    }
    const bool plain = len > 0;
    if (!plain) len = RPTokenLength(text.substr(pos));
    take(pos, len, plain, capitals);
    pos += len;
  }
}

template <class Take>
void RPCutLine(std::string_view text, Take take) {
  RPCutLine(text, RPByteClasses(), RPCutBits(), take);
}

// The note's quotation marks “ and ”, folded.
const std::string& RPOpenQuote();
const std::string& RPCloseQuote();

// Whether S reads as a number.
bool RPIsNumberText(std::string_view s);
// Whether the three texts written one after the other read as a number.
bool RPIsNumberText(std::string_view a, std::string_view b, std::string_view c);
// Decimals a number shows, from its text Text read as Value: a plain decimal of
// at most 18 significant digits by its written decimals (trailing zeros aside),
// anything else by its digits at 18 significant digits.
int32_t RPWrittenDecimals(std::string_view text, long double value);

// The table's names by their first byte: most tokens (names, numbers) start
// with none of them and need no search, and the one-byte operators and
// brackets are found at once.
struct TRPNameStarts {
  bool Start[256] = {};
  TRPFunc* Single[256] = {};
  std::unordered_map<std::string_view, TRPFunc*> Longer;  // the names of two bytes or more

  explicit TRPNameStarts(TRPFuncs& funcs);
  TRPFunc* Find(std::string_view t) const {
    auto c = static_cast<unsigned char>(t[0]);
    if (!Start[c]) return nullptr;
    if (t.size() == 1) return Single[c];
    auto it = Longer.find(t);
    return it == Longer.end() ? nullptr : it->second;
  }
};

namespace rptokens {

// A token that holds something other than blanks and control characters.
inline bool HasVisibleChar(std::string_view s) {
  for (unsigned char c : s)
    if (c > 0x20) return true;
  return false;
}

inline bool IsSingle(std::string_view t, char c) { return t.size() == 1 && t[0] == c; }

// Whether a text starting with C can read as a number: only blanks, a sign,
// a digit or a point start one.
inline bool MayBeNumber(char c) { return c == ' ' || c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// How many of the two items after A join onto it: 1 for B, 2 for B and Next
// (null at the line's end), 0 for none; PageBreak tells whether the three
// make a page break. Inlined: it runs for every token of a note.
[[gnu::always_inline]] inline int JoinCount(std::string_view a, std::string_view b, const std::string_view* next,
                                            bool& pageBreak) {
  pageBreak = false;
  if (a.size() == 1 && b.size() == 1 &&
      ((a[0] == '>' && b[0] == '=') || (a[0] == '<' && b[0] == '=') || (a[0] == '<' && b[0] == '>') ||
       (a[0] == '!' && b[0] == '=')))
    return 1;
  if (IsSingle(a, '<') && b.size() == 1) {
    pageBreak = next && IsSingle(*next, '>');
    return pageBreak ? 2 : 0;
  }
  if ((IsSingle(b, '+') || IsSingle(b, '-')) && next && !a.empty() && MayBeNumber(a[0]) && RPIsNumberText(a) &&
      RPIsNumberText(*next) && RPIsNumberText(a, b, *next))
    return 2;
  return 0;
}

// Whether a token with the folded text T can take part in a join at all (see
// JoinCount): as the first of a pair ("<", ">", "!") or as the sign between
// a number and its exponent ("+", "-"), which stands right after the number
// with no blanks between (Spaced tells that blanks come first). A line none
// of whose tokens can needs no joining pass.
inline constexpr std::array<uint8_t, 256> kJoinBytes = [] {
  std::array<uint8_t, 256> bytes{};
  for (int b : {'<', '>', '!'}) bytes[static_cast<size_t>(b)] = 1;  // as the first of a pair
  for (int b : {'+', '-'}) bytes[static_cast<size_t>(b)] = 2;       // as a sign
  return bytes;
}();
inline bool MayJoin(std::string_view t, bool spaced) {
  return t.size() == 1 && (kJoinBytes[static_cast<unsigned char>(t[0])] & (spaced ? 1 : 3)) != 0;
}

// The bytes a token may start with to need neither the spans nor "$" in
// the classification: the visible ones but the span marks, "$" and the lead
// byte of “ and ”.
inline constexpr std::array<bool, 256> kOwnStart = [] {
  std::array<bool, 256> own{};
  for (int b = 0x21; b < 256; ++b) own[static_cast<size_t>(b)] = true;
  for (int b : {0x22, 0x23, 0x40, 0x24, 0x81}) own[static_cast<size_t>(b)] = false;
  return own;
}();

}  // namespace rptokens

// Joining pass over the tokens from First on (one line, its end included).
// List gives Count(), At(i) (the record at index i), Move(from, to),
// Truncate(n), Blanks(i) (the blanks before the record at I that are no
// record of their own; empty when there are none), Join(into, next) (moves
// next's texts onto the end of into's) and JoinBlanks(into, blanks).
// With Stop, the caller knows that no pair or triple of items from Stop - 1 on
// joins (see rptokens::MayJoin): while nothing has moved, the sweep ends there.
template <class List>
void RPJoinTokens(List& list, int first, int stop = INT_MAX) {
  // The list is compacted in one sweep. The item after a join is not compared
  // with the joined one: the next pair compared is the two items after it.
  const int count = list.Count();
  int out = first;  // items kept so far, from First on
  int r = first;    // next item to read
  auto keep = [&] {
    if (r != out) list.Move(r, out);
    ++r;
    ++out;
  };
  if (r < count) keep();
  while (r < count) {
    if (r >= stop && r == out) return;
    auto* prev = list.At(out - 1);
    auto* cur = list.At(r);
    bool pageBreak = false;
    const std::string_view blanks = list.Blanks(r);
    if (!blanks.empty()) {
      // The blanks are the item after Prev and Cur the one after them: they
      // join only into a page break, and nothing joins onto them.
      const std::string_view after = cur->Text;
      if (rptokens::JoinCount(prev->Text, blanks, &after, pageBreak) == 2) {
        list.JoinBlanks(prev, blanks);
        list.Join(prev, cur);
        ++r;
      }
    } else {
      auto* next = r + 1 < count ? list.At(r + 1) : nullptr;
      std::string_view after;
      if (next) {
        after = list.Blanks(r + 1);
        if (after.empty()) after = next->Text;
      }
      const int dropped = rptokens::JoinCount(prev->Text, cur->Text, next ? &after : nullptr, pageBreak);
      if (dropped > 0) list.Join(prev, cur);
      if (dropped > 1) list.Join(prev, next);
      r += dropped;
    }
    if (pageBreak) {
      prev->Kind = rkPageBreak;
      prev->Mark = rmNone;
      prev->Func = nullptr;
    }
    if (r < count) keep();
  }
  list.Truncate(out);
}

// Spans and classification of a line's tokens, one at a time in order up to
// the line's end: printed notes, comments and hidden spans, then the table's
// entries, numbers and names.
class TRPClassifier {
 public:
  TRPClassifier(TRPFunc* operand, const TRPNameStarts& names) : operand_(operand), names_(names) {}

  // Inlined: it runs for every token of a note.
  template <class Item>
  [[gnu::always_inline]] void Classify(Item* item) {
    const std::string_view t = item->Text;
    const char c = t.empty() ? '\0' : t[0];
    // Most tokens stand outside every span and start with a visible byte that
    // neither marks a span nor starts "$" or a quotation mark: only the
    // table, numbers and names are left for them.
    if (!InSpan() && item->Kind == rkBlank && rptokens::kOwnStart[static_cast<unsigned char>(c)]) {
      ClassifyEntry(item, t, c);
      return;
    }
    // A run of blanks outside every span stays a blank: half of a note's
    // tokens need nothing more.
    if (c == ' ' && !quote_.Open && !at_.Open && item->Kind == rkBlank) return;
    bool opensQuote = false;
    if ((t.size() == 1 && c == '"') || (t.size() == 2 && (t == RPOpenQuote() || t == RPCloseQuote()))) {
      item->Kind = rkNote;
      item->Mark = rmNote;
      opensQuote = quote_.Toggle(item->Kind);
    } else if (t.size() == 1 && c == '#') {
      item->Kind = rkComment;
      item->Mark = rmComment;
      opensQuote = quote_.Toggle(item->Kind);
    } else if (t.size() == 1 && c == '@') {
      item->Kind = rkAtMark;
      item->Mark = rmHidden;
      at_.Toggle(item->Kind);
    }
    if (item->Kind == rkEndOfLine) {
      quote_.Open = false;
      at_.Open = false;
    } else {
      if (quote_.Open && item->Mark == rmNone) {
        item->Kind = quote_.Kind;
        item->Mark = quote_.Mark;
      }
      if (at_.Open && (item->Mark == rmNone || item->Mark == item->Kind)) item->Mark = rmHidden;
      // The items inside take the opening item's final mark.
      if (opensQuote) quote_.Mark = item->Mark;
    }
    if (t.size() == 1 && c == '$') item->Kind = rkStatement;
    if (item->Kind == rkBlank && rptokens::HasVisibleChar(t)) ClassifyEntry(item, t, c);
  }

  // Whether a span is open: outside every span, blanks stay as they are.
  bool InSpan() const { return quote_.Open || at_.Open; }

 private:
  // A token with a visible character and no kind yet: a table entry, a
  // number or a name.
  template <class Item>
  [[gnu::always_inline]] void ClassifyEntry(Item* item, std::string_view t, char c) {
    {
      if (TRPFunc* func = names_.Find(t)) {
        item->Kind = func->Kind;
        item->Func = func;
      } else {
        item->Func = operand_;
        long double value;
        int32_t decimals;
        if (rptokens::MayBeNumber(c) && IsFloatStr(t, value, decimals)) {
          item->Value = value;
          item->RoundMode = 0;
          // The reading gives the written decimals of most numbers.
          item->RoundDigits = decimals >= 0 ? decimals : RPWrittenDecimals(t, value);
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

  // A span is opened by an item and closed by the next item of its kind; the
  // items inside take the opening item's kind and mark.
  struct TSpan {
    bool Open = false;
    int32_t Kind = rkBlank;
    int32_t Mark = rmNone;
    // Whether the item of kind K opens the span.
    bool Toggle(int32_t k) {
      if (Open) {
        if (Kind == k) Open = false;
        return false;
      }
      Open = true;
      Kind = k;
      return true;
    }
  };

  TRPFunc* operand_;
  const TRPNameStarts& names_;
  TSpan quote_;  // printed note or comment
  TSpan at_;     // computed but not printed
};

// The classification of the tokens from First on (one line with its end).
template <class List>
void RPClassifyTokens(List& list, int first, TRPFunc* operand, const TRPNameStarts& names) {
  TRPClassifier classifier(operand, names);
  for (int i = first; i < list.Count(); ++i) classifier.Classify(list.At(i));
}
