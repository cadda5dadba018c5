// The reference text's writer and builder: rows cut at the width between characters, page breaks in print.
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "foundation/LibStr.h"

TRPDispWriter::TRPDispWriter(int32_t width, bool printMode, std::string& out, std::vector<size_t>* ends)
    // Every character fits in two bytes; a narrower width could never cut.
    : width_(static_cast<size_t>(width < 2 ? 2 : width)),
      printMode_(printMode),
      out_(out),
      ends_(ends),
      lineStart_(out.size()) {}

void TRPDispWriter::AddCutting(std::string_view text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  out_.append(text);
  while (LineLength() > width_) {
    const size_t piece = SjisLeftBytes(std::string_view(out_).substr(lineStart_), static_cast<int>(width_)).size();
    CutAt(lineStart_ + piece);
    counter_ = 0;
  }
}

void TRPDispWriter::CutAt(size_t at) {
  if (ends_) ends_->push_back(at);
  out_.insert(at, "\r\n");
  lineStart_ = at + 2;
}

void TRPDispWriter::EmitLine() {
  if (ends_) ends_->push_back(out_.size());
  out_.append("\r\n");
  lineStart_ = out_.size();
}

void TRPDispWriter::PageBreak(std::string_view text) {
  if (LineLength() > 0) EmitLine();
  counter_ = -1;
  if (!printMode_) return;
  out_.append(text);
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

void TRPDispBuilder::AddAll() { AddBefore(INT32_MAX); }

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
