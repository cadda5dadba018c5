#include <string>
#include <vector>

#include "LibRPCore.h"
#include "LibStr.h"

namespace {

// The line being built and the lines made so far.
struct TDispBuilder {
    std::vector<std::string>& Lines;
    size_t Width;
    std::string Line;
    int Counter = 0;   // items seen on this input line; 0 again after a cut

    // Appends Text and cuts the line into pieces of at most Width bytes,
    // never splitting a two-byte character.
    void AddDispText(const std::string& Text) {
        Line += Text;
        while (Line.size() > Width) {
            std::string piece = SjisLeftBytes(Line, static_cast<int>(Width));
            Lines.push_back(piece);
            Line.erase(0, piece.size());
            Counter = 0;
        }
    }
};

}  // namespace

void TRPCore::MakeDispLines(std::vector<std::string>& Lines, const TRPItems& Items, int32_t Width, bool PrintMode) {
    Lines.clear();
    // Every character fits in two bytes; a narrower width could never cut.
    TDispBuilder b{Lines, static_cast<size_t>(Width < 2 ? 2 : Width), {}, 0};
    for (int i = 0; i < Items.Count(); ++i) {
        const TRPItem* item = Items.GetItem(i);
        ++b.Counter;
        if (item->Mark == rmComment || item->Mark == rmHidden) continue;
        switch (item->Kind) {
        case rkStatement:
            break;
        case rkNumber:
            b.AddDispText(item->OrgText);
            break;
        case rkIdent:
            b.AddDispText(item->Mark == rmByName ? item->OrgText : ValueText(item));
            break;
        case rkPageBreak:
            if (!b.Line.empty()) Lines.push_back(b.Line);
            b.Line.clear();
            b.Counter = -1;
            if (PrintMode) Lines.push_back(item->Text);
            break;
        case rkNote:
            // The quotation marks around a printed note are not printed.
            if (item->Text != "\"") b.AddDispText(item->OrgText);
            break;
        case rkEndOfLine:
            // Counter 1: the line had nothing but its end, or a piece was just cut off.
            if (!b.Line.empty() || b.Counter == 1) Lines.push_back(b.Line);
            b.Line.clear();
            b.Counter = 0;
            break;
        default:
            b.AddDispText(item->Func && !item->Func->DispText.empty() ? item->Func->DispText : item->OrgText);
            break;
        }
    }
}
