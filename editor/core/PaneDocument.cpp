// PaneDocument: a text split into lines and joined back, offsets with CR LF counted 2, and replacements of a range.
#include "editor/core/PaneDocument.h"

#include <algorithm>

#include "editor/core/PaneText.h"
#include "foundation/LineSplit.h"

namespace editor {

std::vector<std::string> PaneDocument::SplitLines(std::string_view text) {
  std::vector<std::string> out;
  ForEachLine(
      text,
      [&out](std::string_view line) {
        out.emplace_back(line);
        return true;
      },
      TLastLine::Keep);
  return out;
}

std::string PaneDocument::Text() const {
  if (IsEmpty()) return {};
  std::string out;
  out.reserve(static_cast<size_t>(Length()) + 2);
  for (const auto& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void PaneDocument::SetText(std::string_view text) {
  // The lines are assigned into the strings already there, so replacing a text
  // by one of a similar shape (the reference pane after every change) reuses
  // their storage instead of allocating every line anew.
  size_t count = 0;
  auto put = [&](std::string_view piece) {
    if (count < lines_.size()) {
      lines_[count].assign(piece);
    } else {
      lines_.emplace_back(piece);
    }
    ++count;
    return true;
  };
  ForEachLine(text, put);
  // The buffer always holds a line, if only an empty one.
  if (count == 0) put({});
  lines_.resize(count);
  oneEmptyLine_ = !text.empty() && lines_.size() == 1 && lines_[0].empty();
}

std::string PaneDocument::JoinedText() const {
  std::string out;
  out.reserve(static_cast<size_t>(Length()));
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines_[i];
  }
  return out;
}

int PaneDocument::Length() const {
  int n = 0;
  for (const auto& line : lines_) n += static_cast<int>(line.size()) + 2;
  return n - 2;
}

int PaneDocument::Offset(TextPos pos) const {
  pos = Clamp(pos);
  int n = 0;
  for (int i = 0; i < pos.line; ++i) n += static_cast<int>(lines_[i].size()) + 2;
  return n + pos.col;
}

TextPos PaneDocument::PosAt(int offset) const {
  if (offset < 0) offset = 0;
  for (int i = 0; i < BufferLines(); ++i) {
    int len = static_cast<int>(lines_[i].size());
    if (offset <= len) return {i, PaneCharStartAt(lines_[i], offset)};
    if (offset < len + 2) return {i, len};  // inside the line break
    offset -= len + 2;
  }
  return End();
}

TextPos PaneDocument::Clamp(TextPos pos) const {
  if (pos.line < 0) return {0, 0};
  if (pos.line >= BufferLines()) return End();
  const std::string& line = lines_[pos.line];
  if (pos.col < 0) pos.col = 0;
  if (pos.col >= static_cast<int>(line.size())) return {pos.line, static_cast<int>(line.size())};
  return {pos.line, PaneCharStartAt(line, pos.col)};
}

std::string PaneDocument::Extract(TextPos from, TextPos to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return lines_[from.line].substr(from.col, to.col - from.col);
  std::string out = lines_[from.line].substr(from.col);
  for (int i = from.line + 1; i < to.line; ++i) {
    out += "\r\n";
    out += lines_[i];
  }
  out += "\r\n";
  out += lines_[to.line].substr(0, to.col);
  return out;
}

TextPos PaneDocument::Replace(TextPos from, TextPos to, std::string_view text) {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  oneEmptyLine_ = false;
  std::string tail = lines_[to.line].substr(to.col);
  std::string head = lines_[from.line].substr(0, from.col);
  std::vector<std::string> pieces = SplitLines(text);
  TextPos end{from.line + static_cast<int>(pieces.size()) - 1, 0};
  pieces.front().insert(0, head);
  end.col = static_cast<int>(pieces.back().size());
  pieces.back() += tail;
  // Reuse the slots of the replaced lines, then insert or erase the difference.
  int oldCount = to.line - from.line + 1;
  int newCount = static_cast<int>(pieces.size());
  int common = std::min(oldCount, newCount);
  for (int i = 0; i < common; ++i) lines_[from.line + i] = std::move(pieces[i]);
  if (newCount > oldCount) {
    lines_.insert(lines_.begin() + from.line + common, std::make_move_iterator(pieces.begin() + common),
                  std::make_move_iterator(pieces.end()));
  } else if (oldCount > newCount) {
    lines_.erase(lines_.begin() + from.line + common, lines_.begin() + from.line + oldCount);
  }
  return end;
}

}  // namespace editor
