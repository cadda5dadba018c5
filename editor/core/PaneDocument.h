#pragma once
// The text of a pane as lines of code page 932 bytes. Offsets count every line
// break as 2 bytes (CR LF), the way the rest of the system counts positions in
// a whole text.
#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// A place in the text: a line and a byte column in it.
struct TextPos {
  int line = 0;
  int col = 0;
  auto operator<=>(const TextPos&) const = default;
};

class PaneDocument {
 public:
  PaneDocument() : lines_(1) {}

  // Lines as the edit buffer holds them; there is always at least one.
  int BufferLines() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int i) const { return lines_[i]; }
  // Lines of the text: 0 for an empty text, else the buffer lines.
  int LineCount() const { return IsEmpty() ? 0 : BufferLines(); }
  bool IsEmpty() const { return lines_.size() == 1 && lines_[0].empty() && !oneEmptyLine_; }

  // The whole text: every line followed by CR LF. Setting it splits at CR LF,
  // lone CR and lone LF; a final break makes no extra line, so reading a text
  // back and setting it again never grows it.
  std::string Text() const;
  void SetText(std::string_view text);

  // The buffer as one string with CR LF between lines (no final break); its
  // offsets are the offsets of Text().
  std::string JoinedText() const;
  int Length() const;  // of JoinedText()

  int Offset(TextPos pos) const;
  // The place of an offset; an offset inside a line break or a double-byte
  // character goes to the place before it, offsets past the end to the end.
  TextPos PosAt(int offset) const;
  TextPos End() const { return {BufferLines() - 1, static_cast<int>(lines_.back().size())}; }
  // The nearest valid place at or before `pos`.
  TextPos Clamp(TextPos pos) const;

  std::string Extract(TextPos from, TextPos to) const;
  // Replaces [from, to) by `text` (breaks as CR LF, CR or LF) and returns the
  // end of the inserted text.
  TextPos Replace(TextPos from, TextPos to, std::string_view text);

  // Splits a text at CR LF, lone CR and lone LF (a final break gives a last empty piece).
  static std::vector<std::string> SplitLines(std::string_view text);

 private:
  std::vector<std::string> lines_;
  // A text of one empty line ("\r\n") looks like an empty buffer; this keeps
  // it until the next edit.
  bool oneEmptyLine_ = false;
};

}  // namespace editor
