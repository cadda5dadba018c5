// The reference text's writer and builder: rows cut at the width between characters, page breaks in print.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "foundation/LibStr.h"

// Writes the reference text into a private block, and the block is appended to the output string
// only once a finished row takes it past kSpill bytes. Rows longer than the width are cut with CR
// LF so that no two-byte character is split. With an end list, the output offset of every CR LF is
// recorded. Flush hands the block to the output but keeps the unfinished row, and the next write
// takes those bytes back out. TRPDispBuilder feeds items in line order, and MakeDispLines splits
// the text at the recorded ends.
TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, std::string& out, std::vector<size_t>* ends)
    // Every character fits in two bytes; a narrower width could never cut.
    : width_(static_cast<size_t>(width < 2 ? 2 : width)), printMode_(printMode), out_(out), ends_(ends) {}

// Offsets are taken before growing because the block is replaced and old pointers would dangle.
// Growth at least doubles the room, so copying stays linear overall.
void TRPDispWriter::Reserve(size_t more) {
  char* const block = block_.get();
  const size_t line = static_cast<size_t>(line_ - block);
  const size_t at = static_cast<size_t>(at_ - block);
  const size_t need = at + more + kTail;
  const size_t room = static_cast<size_t>(end_ - block);
  if (need > room) {
    // Only a line longer than the block makes it grow.
    const size_t grown = std::max({need, room * 2, kSpill + kLineRoom + kTail});
    auto moved = std::make_unique<char[]>(grown);
    if (at > 0) std::memcpy(moved.get(), block, at);
    block_ = std::move(moved);
    line_ = block_.get() + line;
    at_ = block_.get() + at;
    end_ = block_.get() + grown;
  }
  SetLimit();
}

// limit_ marks how far the current row may go before it reaches the width or the tail room; for
// example, with 30 bytes used, width 80 and ample room, limit_ is at_ plus 50. While flushed,
// limit_ equals at_.
void TRPDispWriter::SetLimit() {
  const size_t room = static_cast<size_t>(end_ - at_);
  const size_t used = static_cast<size_t>(at_ - line_);
  const size_t left = used < width_ ? width_ - used : 0;
  limit_ = at_;
  if (room > kTail && flushed_ == 0) limit_ += std::min(room - kTail, left);
  quickEnd_ = nullptr;
  char* const block = block_.get();
  if (!ends_ && flushed_ == 0 && static_cast<size_t>(end_ - block) >= kSpill + kTail + kLineRoom)
    quickEnd_ = std::min(block + kSpill, end_ - kTail - kLineRoom) - 2;
}

void TRPDispWriter::Append(std::string_view text) {
  if (flushed_ != 0) Unflush();
  Reserve(text.size());
  if (!text.empty()) std::memcpy(at_, text.data(), text.size());
  at_ += text.size();
}

// With width 10, a 25-byte row yields pieces of 10, 10 and 5 bytes. A piece is only 9 bytes when a
// two-byte character straddles the cut.
void TRPDispWriter::AddCutting(std::string_view text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  Append(text);
  while (static_cast<size_t>(at_ - line_) > width_) {
    const size_t piece =
        SjisLeftBytes(std::string_view(line_, static_cast<size_t>(at_ - line_)), static_cast<int>(width_)).size();
    CutAt(piece);
    counter_ = 0;
  }
  SetLimit();
}

// Reserve runs before cut is computed because it may move the block. The recorded end counts the
// bytes already in the output plus the position in the block.
void TRPDispWriter::CutAt(size_t piece) {
  Reserve(2);
  char* const cut = line_ + piece;
  std::memmove(cut + 2, cut, static_cast<size_t>(at_ - cut));
  cut[0] = '\r';
  cut[1] = '\n';
  if (ends_) ends_->push_back(out_.size() + static_cast<size_t>(cut - block_.get()));
  at_ += 2;
  line_ = cut + 2;
}

void TRPDispWriter::EmitLine() {
  if (flushed_ != 0) Unflush();
  if (end_ - at_ < 2) Reserve(2);
  at_[0] = '\r';
  at_[1] = '\n';
  char* const block = block_.get();
  if (ends_) ends_->push_back(out_.size() + static_cast<size_t>(at_ - block));
  at_ += 2;
  // The block spills only at a row's end, so a row never straddles a spill and CutAt always finds
  // the whole row in the block.
  if (static_cast<size_t>(at_ - block) >= kSpill) {
    out_.append(block, static_cast<size_t>(at_ - block));
    at_ = block;
  }
  line_ = at_;
  // The next line finds its room at once, up to a few hundred bytes.
  const size_t room = static_cast<size_t>(end_ - at_);
  if (room < kTail + kLineRoom)
    Reserve(kLineRoom);
  else
    limit_ = at_ + std::min(room - kTail, width_);
}

void TRPDispWriter::Flush() {
  if (flushed_ != 0 || at_ == block_.get()) return;
  char* const block = block_.get();
  out_.append(block, static_cast<size_t>(at_ - block));
  // The line without its end stays at the block's start, to go on with.
  flushed_ = static_cast<size_t>(at_ - line_);
  std::memmove(block, line_, flushed_);
  line_ = block;
  at_ = block + flushed_;
  SetLimit();
}

// Flush appended the unfinished row, which is still whole in the block, so dropping the last
// flushed_ bytes from the output undoes it exactly.
void TRPDispWriter::Unflush() {
  out_.resize(out_.size() - flushed_);
  flushed_ = 0;
  SetLimit();
}

// An unfinished row is ended first. Outside print mode the break adds no line and only resets
// counter_.
void TRPDispWriter::PageBreak(std::string_view text) {
  if (at_ != line_) EmitLine();
  counter_ = -1;
  if (!printMode_) return;
  Append(text);
  EmitLine();
}

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, std::string& text,
                               std::vector<size_t>* ends)
    : core_(core), items_(items), writer_(width, printMode, text, ends) {}

// next_ persists between calls, so each item is written once. Items must come in line order,
// because the walk stops at the first item on or after Line.
void TRPDispBuilder::AddBefore(int32_t line) {
  for (; next_ < items_.Count(); ++next_) {
    const TRPItem* item = items_.GetItem(next_);
    if (item->Line >= line) break;
    writer_.Add(*item, [this](const TRPItem& ident) { return core_.ValueText(&ident); });
  }
}

void TRPDispBuilder::AddAll() {
  AddBefore(INT32_MAX);
  writer_.Flush();
}

// Each end marks a CR LF, so each row runs from two bytes past the previous end up to its own end.
// Text after the last CR LF becomes no row.
void TRPCore::MakeDispLines(std::vector<std::string>& lines, const TRPItems& items, int32_t width, bool printMode) {
  lines.clear();
  std::string text;
  std::vector<size_t> ends;
  TRPDispBuilder(*this, items, width, printMode, text, &ends).AddAll();
  size_t start = 0;
  for (const size_t end : ends) {
    lines.emplace_back(text, start, end - start);
    start = end + 2;
  }
}
