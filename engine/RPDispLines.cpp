#include <string>
#include <string_view>
#include <vector>

#include "LibRPCore.h"
#include "LibStr.h"

TRPDispBuilder::TRPDispBuilder(TRPCore& Core, const TRPItems& Items, int32_t Width, bool PrintMode, TEmit Emit)
    // Every character fits in two bytes; a narrower width could never cut.
    : FCore(Core), FItems(Items), FWidth(static_cast<size_t>(Width < 2 ? 2 : Width)), FPrintMode(PrintMode),
      FEmit(std::move(Emit)) {}

void TRPDispBuilder::AddBefore(int32_t Line) {
    for (; FNext < FItems.Count(); ++FNext) {
        const TRPItem* item = FItems.GetItem(FNext);
        if (item->Line >= Line) break;
        AddItem(item);
    }
}

void TRPDispBuilder::AddAll() { AddBefore(INT32_MAX); }

void TRPDispBuilder::AddDispText(const std::string& Text) {
    // Cut into pieces of at most Width bytes, never splitting a two-byte character.
    FLine += Text;
    while (FLine.size() > FWidth) {
        std::string piece = SjisLeftBytes(FLine, static_cast<int>(FWidth));
        FEmit(piece);
        FLine.erase(0, piece.size());
        FCounter = 0;
    }
}

void TRPDispBuilder::AddItem(const TRPItem* item) {
    ++FCounter;
    if (item->Mark == rmComment || item->Mark == rmHidden) return;
    switch (item->Kind) {
    case rkStatement:
        break;
    case rkNumber:
        AddDispText(item->OrgText);
        break;
    case rkIdent:
        AddDispText(item->Mark == rmByName ? item->OrgText : FCore.ValueText(item));
        break;
    case rkPageBreak:
        if (!FLine.empty()) FEmit(FLine);
        FLine.clear();
        FCounter = -1;
        if (FPrintMode) FEmit(item->Text);
        break;
    case rkNote:
        // The quotation marks around a printed note are not printed.
        if (item->Text != "\"") AddDispText(item->OrgText);
        break;
    case rkEndOfLine:
        // Counter 1: the line had nothing but its end, or a piece was just cut off.
        if (!FLine.empty() || FCounter == 1) FEmit(FLine);
        FLine.clear();
        FCounter = 0;
        break;
    default:
        AddDispText(item->Func && !item->Func->DispText.empty() ? item->Func->DispText : item->OrgText);
        break;
    }
}

void TRPCore::MakeDispLines(std::vector<std::string>& Lines, const TRPItems& Items, int32_t Width, bool PrintMode) {
    Lines.clear();
    TRPDispBuilder(*this, Items, Width, PrintMode, [&Lines](std::string_view line) { Lines.emplace_back(line); })
        .AddAll();
}

TRPDispBuilder::TEmit TRPDispBuilder::AppendTo(std::string& Text) {
    return [&Text](std::string_view line) {
        Text += line;
        Text += "\r\n";
    };
}
