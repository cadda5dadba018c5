// The reference text's writer and builder: rows cut at the width between characters, page breaks in print.
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "foundation/LibStr.h"

TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, TEmit emit)
    // Every character fits in two bytes; a narrower width could never cut.
    : width_(static_cast<size_t>(width < 2 ? 2 : width)), printMode_(printMode), emit_(std::move(emit)) {}

TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, std::string& out)
    : width_(static_cast<size_t>(width < 2 ? 2 : width)), printMode_(printMode), out_(&out), lineStart_(out.size()) {}

void TRPDispWriter::AddCutting(std::string_view text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  if (!out_) {
    line_ += text;
    while (line_.size() > width_) {
      std::string piece = SjisLeftBytes(line_, static_cast<int>(width_));
      emit_(piece);
      line_.erase(0, piece.size());
      counter_ = 0;
    }
    return;
  }
  out_->append(text);
  while (LineLength() > width_) {
    const size_t piece = SjisLeftBytes(std::string_view(*out_).substr(lineStart_), static_cast<int>(width_)).size();
    out_->insert(lineStart_ + piece, "\r\n");
    lineStart_ += piece + 2;
    counter_ = 0;
  }
}

void TRPDispWriter::EmitLine() {
  if (out_) {
    out_->append("\r\n");
    lineStart_ = out_->size();
  } else {
    emit_(line_);
    line_.clear();
  }
}

void TRPDispWriter::PageBreak(std::string_view text) {
  if (LineLength() > 0) EmitLine();
  counter_ = -1;
  if (!printMode_) return;
  if (out_) {
    out_->append(text);
    EmitLine();
  } else {
    emit_(text);
  }
}

void TRPDispWriter::EndOfLine() {
  // Counter 1: the line had nothing but its end, or a piece was just cut off.
  if (LineLength() > 0 || counter_ == 1) EmitLine();
  counter_ = 0;
}

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, TEmit emit)
    : core_(core), items_(items), writer_(width, printMode, std::move(emit)) {}

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, std::string& text)
    : core_(core), items_(items), writer_(width, printMode, text) {}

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
