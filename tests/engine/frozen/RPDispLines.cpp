// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/frozen/LibRPCore.h"
#include "foundation/LibStr.h"

namespace frozen {

TRPDispBuilder::TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, TEmit emit)
    // Every character fits in two bytes; a narrower width could never cut.
    : core_(core),
      items_(items),
      width_(static_cast<size_t>(width < 2 ? 2 : width)),
      printMode_(printMode),
      emit_(std::move(emit)) {}

void TRPDispBuilder::AddBefore(int32_t line) {
  for (; next_ < items_.Count(); ++next_) {
    const TRPItem* item = items_.GetItem(next_);
    if (item->Line >= line) break;
    AddItem(item);
  }
}

void TRPDispBuilder::AddAll() { AddBefore(INT32_MAX); }

void TRPDispBuilder::AddDispText(const std::string& text) {
  // Cut into pieces of at most Width bytes, never splitting a two-byte character.
  line_ += text;
  while (line_.size() > width_) {
    std::string piece = SjisLeftBytes(line_, static_cast<int>(width_));
    emit_(piece);
    line_.erase(0, piece.size());
    counter_ = 0;
  }
}

void TRPDispBuilder::AddItem(const TRPItem* item) {
  ++counter_;
  if (item->Mark == rmComment || item->Mark == rmHidden) return;
  switch (item->Kind) {
    case rkStatement:
      break;
    case rkNumber:
      AddDispText(item->OrgText);
      break;
    case rkIdent:
      AddDispText(item->Mark == rmByName ? item->OrgText : core_.ValueText(item));
      break;
    case rkPageBreak:
      if (!line_.empty()) emit_(line_);
      line_.clear();
      counter_ = -1;
      if (printMode_) emit_(item->Text);
      break;
    case rkNote:
      // The quotation marks around a printed note are not printed.
      if (item->Text != "\"") AddDispText(item->OrgText);
      break;
    case rkEndOfLine:
      // Counter 1: the line had nothing but its end, or a piece was just cut off.
      if (!line_.empty() || counter_ == 1) emit_(line_);
      line_.clear();
      counter_ = 0;
      break;
    default:
      AddDispText(item->Func && !item->Func->DispText.empty() ? item->Func->DispText : item->OrgText);
      break;
  }
}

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

}  // namespace frozen
