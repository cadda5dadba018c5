#pragma once
// Colour classes of the characters of one line: numbers, reserved words and
// text quoted with the quotation character (the formula language's comment
// "#...#", which may also run to the end of the line).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class PaneColorKind : uint8_t { Plain, Number, Reserved, Quoted };

class PaneHighlighter {
 public:
  // Reserved words compare regardless of letter case; quotation 0 means none.
  void SetReservedWords(const std::vector<std::string>& words);
  const std::vector<std::string>& ReservedWords() const { return words_; }
  void SetQuotation(char quotation) { quotation_ = quotation; }
  char Quotation() const { return quotation_; }
  bool Active() const { return quotation_ != 0 || !folded_.empty() || numbers_; }
  void SetNumbers(bool on) { numbers_ = on; }

  // One kind per byte of `line`.
  std::vector<PaneColorKind> Classify(std::string_view line) const;

 private:
  std::vector<std::string> words_;
  std::vector<std::string> folded_;
  char quotation_ = 0;
  bool numbers_ = true;
};

}  // namespace editor
