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
  PaneDocument() : bytes_("\r\n"), starts_{0, 2}, gapStart_(2) {}

  // Lines as the edit buffer holds them; there is always at least one. A
  // line's view lasts until the next change of the text.
  int BufferLines() const { return static_cast<int>(starts_.size()) - 1; }
  std::string_view Line(int i) const {
    const int end = (i == gapLine_ ? gapStart_ : starts_[i + 1]) - 2;
    return std::string_view(bytes_.data() + starts_[i], static_cast<size_t>(end - starts_[i]));
  }
  bool IsEmpty() const { return BufferLines() == 1 && Line(0).empty() && !oneEmptyLine_; }

  // The whole text: every line followed by CR LF. Setting it splits at CR LF,
  // lone CR and lone LF; a final break makes no extra line, so reading a text
  // back and setting it again never grows it.
  std::string Text() const;
  void SetText(std::string_view text);
  // The same text without a copy, valid until the next change.
  std::string_view TextView();
  // As SetText, taking over the text's storage when its breaks are all CR LF
  // and it ends with one (as the reference text does).
  void TakeText(std::string&& text);

  // The buffer as one string with CR LF between lines (no final break); its
  // offsets are the offsets of Text().
  std::string JoinedText() const;
  int Length() const;  // of JoinedText()

  int Offset(TextPos pos) const;
  // The place of an offset; an offset inside a line break or a double-byte
  // character goes to the place before it, offsets past the end to the end.
  TextPos PosAt(int offset) const;
  TextPos End() const { return {BufferLines() - 1, static_cast<int>(Line(BufferLines() - 1).size())}; }
  // The nearest valid place at or before `pos`.
  TextPos Clamp(TextPos pos) const;

  std::string Extract(TextPos from, TextPos to) const;
  // Replaces [from, to) by `text` (breaks as CR LF, CR or LF) and returns the
  // end of the inserted text.
  TextPos Replace(TextPos from, TextPos to, std::string_view text);

 private:
  int GapSize() const { return starts_[gapLine_ + 1] - gapStart_; }
  // Where line `i` begins in the text without the gap.
  int PlainStart(int i) const { return i > gapLine_ ? starts_[i] - GapSize() : starts_[i]; }
  void MoveGapTo(int line);
  void GrowGap(int needed);

  // The lines one after the other, each followed by CR LF, in one buffer with
  // a gap after one line (`gapLine_`): an edit fills or empties the gap, so
  // typing moves only the rest of its own line, and the gap travels to the
  // next line edited. `starts_` holds where each line begins in the buffer,
  // plus the buffer's size; a line's break ends where the next line begins,
  // or at `gapStart_` for the line before the gap.
  std::string bytes_;
  std::vector<int> starts_;
  int gapLine_ = 0;
  int gapStart_ = 0;
  // A text of one empty line ("\r\n") looks like an empty buffer; this keeps
  // it until the next edit.
  bool oneEmptyLine_ = false;
};

}  // namespace editor
