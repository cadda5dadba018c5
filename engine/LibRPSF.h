#pragma once
// The engine object the editor and the add-in use: TRPCore tied to a note's
// settings. It keeps the variables a calculation leaves behind, rounds assigned
// values automatically, does + - * / in the note's arithmetic mode (exact
// decimal or 80-bit binary) and writes values by the note's display settings.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LibINI.h"
#include "LibRPCore.h"

class TRPSF : public TRPCore {
public:
    // Settings is the record of the current note; the engine reads it at each
    // + - * / and at each value text, so it must outlive the engine.
    explicit TRPSF(TINIDoc& Settings = INIDoc);
    ~TRPSF() override;

    void OpLet(TRPItem* Op) override;
    void OpAdd(TRPItem* Op) override;
    void OpSub(TRPItem* Op) override;
    void OpMul(TRPItem* Op) override;
    void OpDiv(TRPItem* Op) override;
    std::string FormatValue(long double Value) override;
    // Writes the note's display replacements and hidden functions into the table.
    virtual void ApplyDisplaySettings();

    // Evaluates every statement of Lines; 0, or the code of the first failing
    // statement. The variables assigned so far are kept in Vars and PctVars.
    int32_t Calc(TRPItems& Items, TRPLines& Lines, long double& Value);
    // The same, calling StatementDone with the index of each statement right
    // after it is evaluated, while its items are at hand.
    int32_t Calc(TRPItems& Items, TRPLines& Lines, long double& Value, const std::function<void(int)>& StatementDone);
    // The variable of the last calculation named Name (folded as tokens are), or null.
    TRPItem* FindVar(std::string_view Name);
    // Byte offset (with CR LF line ends) and byte length of the token that made
    // the last calculation fail; false, both -1, when there is none.
    bool GetErrorPos(const TRPItems& Items, int32_t& Pos, int32_t& Len) const;

    // Stores the variables of VarTable into Target (Vars or PctVars).
    void SaveVars(TRPItems& Target);
    // Exact decimal + - * / of two resolved operands (Op 0 add, 1 subtract,
    // 2 multiply, 3 divide).
    long double DecimalCalc(TRPItem* Left, TRPItem* Right, int Op);
    static void CopyItem(const TRPItem* Source, TRPItem* Dest);

    TRPItems Vars;      // variables not starting with "%", sorted by folded name
    TRPItems PctVars;   // variables starting with "%"
    int32_t RoundMode = -1;   // automatic rounding of assigned values; -1 off
    int32_t RoundDigits = 0;
    TINIDoc* Doc;       // the note's settings

private:
    void Arithmetic(TRPItem* Op, int Kind);
};
