#include "LibTabuloCalc.h"

#include <vector>

#include "RPErrors.h"

TRPSF* CalcEngine = nullptr;
TRPItems* CalcItems = nullptr;
TRPLines* CalcLines = nullptr;

// The lines of a text; a line end at the very end adds no empty line.
std::vector<std::string> SplitNoteLines(std::string_view Text) {
    std::vector<std::string> lines;
    size_t ends = 0;
    for (char c : Text) ends += c == '\n' || c == '\r';
    lines.reserve(ends + 1);
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(Text.substr(start));
            break;
        }
        lines.emplace_back(Text.substr(start, end - start));
        start = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

void CreateCalcEngine() {
    FreeCalcEngine();
    CalcEngine = new TRPSF;
    CalcItems = new TRPItems;
    CalcLines = new TRPLines;
}

void FreeCalcEngine() {
    delete CalcEngine;
    CalcEngine = nullptr;
    delete CalcItems;
    CalcItems = nullptr;
    delete CalcLines;
    CalcLines = nullptr;
}

bool EvaluateNote(std::string_view Text, std::string& ErrorText) {
    bool ok = true;
    ErrorText.clear();
    TRPSF& engine = *CalcEngine;
    TRPItems& items = *CalcItems;
    TRPLines& lines = *CalcLines;
    // Every step runs; a failed step's message replaces any earlier one.
    auto step = [&](int32_t code) {
        std::string message = TRPCore::ErrorMessage(&items, code, true);
        if (!message.empty()) {
            ok = false;
            ErrorText = std::move(message);
        }
    };
    engine.Vars.Clear();
    engine.PctVars.Clear();
    engine.Tokenize(SplitNoteLines(Text), items);
    step(engine.Parse(items, lines));
    long double value;
    step(engine.Calc(items, lines, value));
    step(engine.MarkLines(items, lines));
    return ok;
}

bool CalcText(std::string_view Text, std::string& Result, std::string& ErrorText, bool PrintMode, int Width) {
    bool ok = false;
    Result.clear();
    ErrorText.clear();
    if (!CalcEngine || !CalcItems || !CalcLines) {
        ErrorText = RPErrorText(RPERR_UNKNOWN);
        return false;
    }
    try {
        ok = EvaluateNote(Text, ErrorText);
        std::vector<std::string> display;
        CalcEngine->MakeDispLines(display, *CalcItems, Width, PrintMode);
        size_t size = 0;
        for (const std::string& line : display) size += line.size() + 2;
        Result.reserve(size);
        for (const std::string& line : display) {
            Result += line;
            Result += "\r\n";
        }
    } catch (...) {
        // Nothing leaves the engine: an unexpected failure (out of memory) is
        // a failure of unknown kind.
        ok = false;
        ErrorText = RPErrorText(RPERR_UNKNOWN);
    }
    return ok;
}
