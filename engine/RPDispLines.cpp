// The reference text's writer and builder: rows cut at the width between characters, page breaks in print.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "foundation/LibStr.h"

TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, std::string& out, std::vector<size_t>* ends)
    // Every character fits in two bytes; a narrower width could never cut.
    : width_(static_cast<size_t>(width < 2 ? 2 : width)), printMode_(printMode), out_(out), ends_(ends) {}

void TRPDispWriter::Append(std::string_view text) {
  const size_t need = lineLength_ + text.size();
  // Room for a CR LF after the line as well.
  if (need + 2 > room_) {
    const size_t room = std::max<size_t>({need + 2, room_ * 2, 256});
    auto line = std::make_unique<char[]>(room);
    if (lineLength_ > 0) std::memcpy(line.get(), line_.get(), lineLength_);
    line_ = std::move(line);
    room_ = room;
    fit_ = std::min(width_, room_ - 2);
  }
  if (!text.empty()) std::memcpy(line_.get() + lineLength_, text.data(), text.size());
  lineLength_ = need;
}

void TRPDispWriter::AddCutting(std::string_view text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  Append(text);
  while (LineLength() > width_) {
    const size_t piece = SjisLeftBytes(std::string_view(line_.get(), lineLength_), static_cast<int>(width_)).size();
    CutAt(piece);
    counter_ = 0;
  }
}

void TRPDispWriter::CutAt(size_t at) {
  out_.append(line_.get(), at);
  if (ends_) ends_->push_back(out_.size());
  out_.append("\r\n", 2);
  lineLength_ -= at;
  std::memmove(line_.get(), line_.get() + at, lineLength_);
}

void TRPDispWriter::EmitLine() {
  // The line goes out with its CR LF in one piece.
  if (lineLength_ + 2 > room_) Append(std::string_view());
  char* const end = line_.get() + lineLength_;
  end[0] = '\r';
  end[1] = '\n';
  out_.append(line_.get(), lineLength_ + 2);
  if (ends_) ends_->push_back(out_.size() - 2);
  lineLength_ = 0;
}

void TRPDispWriter::Flush() {
  if (flushed_ != 0 || lineLength_ == 0) return;
  out_.append(line_.get(), lineLength_);
  flushed_ = lineLength_;
}

void TRPDispWriter::Unflush() {
  out_.resize(out_.size() - flushed_);
  flushed_ = 0;
}

void TRPDispWriter::PageBreak(std::string_view text) {
  if (LineLength() > 0) EmitLine();
  counter_ = -1;
  if (!printMode_) return;
  Append(text);
  EmitLine();
}

void TRPDispWriter::EndOfLine() {
  // Counter 1: the line had nothing but its end, or a piece was just cut off.
  if (LineLength() > 0 || counter_ == 1) EmitLine();
  counter_ = 0;
}

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, std::string& text,
                               std::vector<size_t>* ends)
    : core_(core), items_(items), writer_(width, printMode, text, ends) {}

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
