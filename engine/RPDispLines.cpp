#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "foundation/LibStr.h"

TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, TEmit emit)
    // Every character fits in two bytes; a narrower width could never cut.
    : width_(static_cast<size_t>(width < 2 ? 2 : width)), printMode_(printMode), emit_(std::move(emit)) {}

void TRPDispWriter::AddDispText(std::string_view text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  line_ += text;
  while (line_.size() > width_) {
    std::string piece = SjisLeftBytes(line_, static_cast<int>(width_));
    emit_(piece);
    line_.erase(0, piece.size());
    counter_ = 0;
  }
}

void TRPDispWriter::PageBreak(std::string_view text) {
  if (!line_.empty()) emit_(line_);
  line_.clear();
  counter_ = -1;
  if (printMode_) emit_(text);
}

void TRPDispWriter::EndOfLine() {
  // Counter 1: the line had nothing but its end, or a piece was just cut off.
  if (!line_.empty() || counter_ == 1) emit_(line_);
  line_.clear();
  counter_ = 0;
}

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, TEmit emit)
    : core_(core), items_(items), writer_(width, printMode, std::move(emit)) {}

void TRPDispBuilder::AddBefore(int32_t line) {
  for (; next_ < items_.Count(); ++next_) {
    const TRPItem* item = items_.GetItem(next_);
    if (item->Line >= line) break;
    writer_.Add(*item, [this](const TRPItem& ident) { return core_.ValueText(&ident); });
  }
}

void TRPDispBuilder::AddAll() { AddBefore(INT32_MAX); }

void TRPCore::MakeDispLines(std::vector<std::string>& lines, const TRPItems& items, int32_t width, bool printMode) {
  lines.clear();
  TRPDispBuilder(*this, items, width, printMode, [&lines](std::string_view line) {
    lines.emplace_back(line);
  }).AddAll();
}

TRPDispBuilder::TEmit TRPDispBuilder::AppendTo(std::string& text) {
  return [&text](std::string_view line) {
    text += line;
    text += "\r\n";
  };
}
