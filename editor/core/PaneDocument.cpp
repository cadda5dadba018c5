// PaneDocument: a text split into lines in one gapped buffer and joined back, offsets with CR LF counted 2, and
// replacements of a range.
#include "editor/core/PaneDocument.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <functional>

#include "editor/core/PaneText.h"
#include "foundation/LineSplit.h"

namespace editor {

std::string PaneDocument::Text() const {
  if (IsEmpty()) return {};
  std::string out;
  out.reserve(static_cast<size_t>(Length()) + 2);
  out.append(bytes_, 0, static_cast<size_t>(gapStart_));
  out.append(bytes_, static_cast<size_t>(starts_[gapLine_ + 1]));
  return out;
}

std::string_view PaneDocument::TextView() {
  if (IsEmpty()) return {};
  MoveGapTo(BufferLines() - 1);
  return std::string_view(bytes_.data(), static_cast<size_t>(gapStart_));
}

void PaneDocument::SetText(std::string_view text) {
  // The buffers are kept for the next text (the reference pane gets one of a
  // similar size after every change) unless they are far too large for it.
  if (bytes_.capacity() > 2 * text.size() + 65536) std::string().swap(bytes_);
  bytes_.clear();
  bytes_.reserve(text.size() + 2);
  const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  if (starts_.capacity() > 2 * breaks + 16384) std::vector<int>().swap(starts_);
  starts_.clear();
  starts_.reserve(breaks + 2);
  ForEachLine(text, [this](std::string_view line) {
    starts_.push_back(static_cast<int>(bytes_.size()));
    bytes_.append(line);
    bytes_.append("\r\n");
    return true;
  });
  // The buffer always holds a line, if only an empty one.
  if (starts_.empty()) {
    starts_.push_back(0);
    bytes_.append("\r\n");
  }
  starts_.push_back(static_cast<int>(bytes_.size()));
  gapLine_ = BufferLines() - 1;
  gapStart_ = static_cast<int>(bytes_.size());
  oneEmptyLine_ = !text.empty() && BufferLines() == 1 && Line(0).empty();
}

void PaneDocument::TakeText(std::string&& text) {
  const size_t size = text.size();
  const char* const data = text.data();
  // Lines that each end in CR LF, the last one too, are adopted as they are:
  // one pass checks them and takes their starts. The starts' buffer is kept
  // for the next text of a similar size.
  starts_.clear();
  starts_.push_back(0);
  bool plain = size >= 2 && data[size - 1] == '\n';
  for (size_t at = 0; plain && at < size;) {
    const void* lf = std::memchr(data + at, '\n', size - at);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
    plain = end < size && end > at && data[end - 1] == '\r' && !std::memchr(data + at, '\r', end - 1 - at);
    at = end + 1;
    starts_.push_back(static_cast<int>(at));
  }
  if (!plain) {
    SetText(text);
    return;
  }
  if (starts_.capacity() > 2 * starts_.size() + 16384) starts_.shrink_to_fit();
  bytes_ = std::move(text);
  gapLine_ = BufferLines() - 1;
  gapStart_ = static_cast<int>(bytes_.size());
  oneEmptyLine_ = BufferLines() == 1 && Line(0).empty();
}

std::string PaneDocument::JoinedText() const {
  std::string out = Text();
  if (!out.empty()) out.resize(out.size() - 2);
  return out;
}

int PaneDocument::Length() const { return static_cast<int>(bytes_.size()) - GapSize() - 2; }

int PaneDocument::Offset(TextPos pos) const {
  pos = Clamp(pos);
  return PlainStart(pos.line) + pos.col;
}

TextPos PaneDocument::PosAt(int offset) const {
  if (offset < 0) offset = 0;
  // The last line that begins at or before the offset.
  int lo = 0;
  int hi = BufferLines() - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (PlainStart(mid) <= offset) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  const std::string_view line = Line(lo);
  const int rel = offset - PlainStart(lo);
  const int len = static_cast<int>(line.size());
  // Past the line's end is inside its break, or past the end of the text.
  if (rel > len) return {lo, len};
  return {lo, PaneCharStartAt(line, rel)};
}

TextPos PaneDocument::Clamp(TextPos pos) const {
  if (pos.line < 0) return {0, 0};
  if (pos.line >= BufferLines()) return End();
  const std::string_view line = Line(pos.line);
  if (pos.col < 0) pos.col = 0;
  if (pos.col >= static_cast<int>(line.size())) return {pos.line, static_cast<int>(line.size())};
  return {pos.line, PaneCharStartAt(line, pos.col)};
}

std::string PaneDocument::Extract(TextPos from, TextPos to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return std::string(Line(from.line).substr(from.col, to.col - from.col));
  std::string out(Line(from.line).substr(from.col));
  for (int i = from.line + 1; i < to.line; ++i) {
    out += "\r\n";
    out += Line(i);
  }
  out += "\r\n";
  out += Line(to.line).substr(0, to.col);
  return out;
}

void PaneDocument::MoveGapTo(int line) {
  if (line == gapLine_) return;
  const int gap = GapSize();
  if (line > gapLine_) {
    // The lines between move down over the gap.
    const int from = starts_[gapLine_ + 1];
    const int to = starts_[line + 1];
    if (gap > 0) {
      std::memmove(bytes_.data() + gapStart_, bytes_.data() + from, static_cast<size_t>(to - from));
      for (int i = gapLine_ + 1; i <= line; ++i) starts_[i] -= gap;
    }
    gapStart_ = to - gap;
  } else {
    // The lines between move up behind the gap.
    const int from = starts_[line + 1];
    if (gap > 0) {
      const int count = gapStart_ - from;
      std::memmove(bytes_.data() + starts_[gapLine_ + 1] - count, bytes_.data() + from, static_cast<size_t>(count));
      for (int i = line + 1; i <= gapLine_; ++i) starts_[i] += gap;
    }
    gapStart_ = from;
  }
  gapLine_ = line;
}

void PaneDocument::GrowGap(int needed) {
  const int gap = GapSize();
  if (gap >= needed) return;
  const size_t size = bytes_.size();
  // Room for more typing, a small share of the text, so that a run of
  // keystrokes moves the rest of the buffer only once.
  const int extra = needed - gap + std::max(256, static_cast<int>(size / 64));
  const size_t at = static_cast<size_t>(starts_[gapLine_ + 1]);
  if (size + static_cast<size_t>(extra) <= bytes_.capacity()) {
    bytes_.insert(at, static_cast<size_t>(extra), '\0');
  } else {
    // Grown to what is asked, not doubled: the buffer can be most of the
    // note's size.
    std::string grown;
    grown.reserve(size + static_cast<size_t>(extra));
    grown.append(bytes_, 0, at);
    grown.append(static_cast<size_t>(extra), '\0');
    grown.append(bytes_, at);
    bytes_.swap(grown);
  }
  for (size_t i = static_cast<size_t>(gapLine_) + 1; i < starts_.size(); ++i) starts_[i] += extra;
}

TextPos PaneDocument::Replace(TextPos from, TextPos to, std::string_view text) {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  oneEmptyLine_ = false;
  // A text that is part of this buffer would move under the writing.
  std::string own;
  if (!text.empty() && std::greater_equal<const char*>()(text.data(), bytes_.data()) &&
      std::less<const char*>()(text.data(), bytes_.data() + bytes_.size())) {
    own.assign(text);
    text = own;
  }
  const std::vector<std::string_view> pieces = ::SplitLines(text, TLastLine::Keep);
  size_t written = 2 * (pieces.size() - 1);
  for (std::string_view piece : pieces) written += piece.size();

  // The replaced range and the rest of its last line with its break end at the gap.
  MoveGapTo(to.line);
  const int tailAt = starts_[to.line] + to.col;
  const std::string tail(bytes_.data() + tailAt, static_cast<size_t>(gapStart_ - tailAt));
  const int at = starts_[from.line] + from.col;
  GrowGap(at + static_cast<int>(written + tail.size()) - gapStart_);

  std::vector<int> newStarts;
  newStarts.reserve(pieces.size() - 1);
  int pos = at;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      std::memcpy(bytes_.data() + pos, "\r\n", 2);
      pos += 2;
      newStarts.push_back(pos);
    }
    std::memcpy(bytes_.data() + pos, pieces[i].data(), pieces[i].size());
    pos += static_cast<int>(pieces[i].size());
  }
  const int lastLine = from.line + static_cast<int>(pieces.size()) - 1;
  const TextPos end{lastLine, pos - (pieces.size() > 1 ? newStarts.back() : starts_[from.line])};
  std::memcpy(bytes_.data() + pos, tail.data(), tail.size());
  gapStart_ = pos + static_cast<int>(tail.size());

  // The starts of the lines after the first: the old ones give way to the new.
  const int oldCount = to.line - from.line;
  const int newCount = static_cast<int>(newStarts.size());
  const int common = std::min(oldCount, newCount);
  auto first = starts_.begin() + from.line + 1;
  std::copy(newStarts.begin(), newStarts.begin() + common, first);
  if (newCount > oldCount) {
    starts_.insert(first + common, newStarts.begin() + common, newStarts.end());
  } else if (oldCount > newCount) {
    starts_.erase(first + common, first + oldCount);
  }
  gapLine_ = lastLine;
  return end;
}

}  // namespace editor
