#pragma once
// The calculation engine's records (table entries and tokens), its lists and the
// engine base class TRPCore: operator table, tokenizer, parser to reverse-Polish
// statements and statement evaluation. Every text is code page 932 bytes.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RPErrors.h"

static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended long double expected");

class TRPCore;
struct TRPItem;

// Token kinds (TRPItem::Kind and TRPFunc::Kind).
constexpr int32_t rkBlank = 0;        // blanks, a tab, or a token of characters up to the space
constexpr int32_t rkStatement = 1;    // "$"
constexpr int32_t rkLet = 2;          // assignment "="
constexpr int32_t rkBinary = 3;       // + - * × / ÷ mod ^
constexpr int32_t rkUnary = 4;        // a sign the parser turned unary
constexpr int32_t rkOpen = 5;         // ( { [
constexpr int32_t rkClose = 6;        // ) } ]
constexpr int32_t rkFunction = 7;
constexpr int32_t rkCompare = 8;      // == < > <= >= <> != & |
constexpr int32_t rkNumber = 9;
constexpr int32_t rkIdent = 10;
constexpr int32_t rkConst = 11;       // pai, π
constexpr int32_t rkComma = 12;
constexpr int32_t rkPageBreak = 13;
constexpr int32_t rkNote = 14;        // printed-note span ("...")
constexpr int32_t rkComment = 15;     // comment span (#...#)
constexpr int32_t rkAtMark = 16;      // computed-but-not-printed span mark "@"
constexpr int32_t rkEndOfLine = 17;
constexpr int32_t rkReserved = 18;    // never produced; refused by the evaluator
constexpr int32_t rkBadNumber = 19;   // starts like a number but does not convert

// Display marks (TRPItem::Mark).
constexpr int32_t rmNone = 0;
constexpr int32_t rmByName = 10;      // identifier shown by its name, not its value
constexpr int32_t rmNote = 14;
constexpr int32_t rmComment = 15;
constexpr int32_t rmHidden = 16;

// An engine operation: a member of TRPCore called on the engine that built the
// table, so a derived engine's override is the one that runs.
using TRPProc = void (TRPCore::*)(TRPItem*);

// One entry of the operator and function table.
struct TRPFunc {
    std::string Name;          // folded text a token must equal; "" for the operand entry
    int32_t Priority = -1;     // parser priority 0..10
    std::string Pair;          // partner text of a bracket
    std::string DispText;      // display replacement; "" shows the token as typed
    bool Disp = true;          // false: name and brackets hidden in the reference text
    int32_t Kind = rkBlank;
    TRPProc Proc = nullptr;    // none for brackets and the operand entry
};

// One token of a note and, at the same time, one value. A long note has
// hundreds of thousands of them and every step walks them all, so the fields
// are laid out without holes: Kind (0..19) and Mark (0..16) take a byte each.
struct TRPItem {
    std::string Text;          // folded to half-width lower case
    std::string OrgText;       // as typed
    long double Value = 0;
    int32_t Col = 0;           // byte offset in its line
    int32_t Line = 0;
    int32_t RoundMode = -1;    // -1 none, 0 half away from zero, 1 toward zero, 2 away from zero
    int32_t RoundDigits = 0;
    TRPFunc* Func = nullptr;
    uint8_t State = 0;         // 0 no value yet; otherwise a value is set
    int8_t Kind = rkNumber;    // a new item is a number until its creator says otherwise
    int8_t Mark = rmNone;
};

// An ordered, growable array of references; an index outside it raises
// EListError. Whether the list owns what it refers to is the derived list's
// business (its Clear).
template <class T>
class TRPList {
public:
    TRPList() = default;
    TRPList(const TRPList&) = delete;
    TRPList& operator=(const TRPList&) = delete;
    virtual ~TRPList() = default;

    int Count() const { return static_cast<int>(FList.size()); }
    T* Get(int i) const { return FList[CheckIndex(i)]; }
    void Put(int i, T* p) { FList[CheckIndex(i)] = p; }
    int Add(T* p) {
        FList.push_back(p);
        return Count() - 1;
    }
    void Insert(int i, T* p) {
        if (i < 0 || i > Count()) throw EListError("list index out of bounds");
        FList.insert(FList.begin() + i, p);
    }
    // Removes the reference only; an owning list frees through its own calls.
    void Delete(int i) { FList.erase(FList.begin() + CheckIndex(i)); }
    void Exchange(int i, int j) { std::swap(FList[CheckIndex(i)], FList[CheckIndex(j)]); }
    int IndexOf(const T* p) const {
        for (size_t i = 0; i < FList.size(); ++i)
            if (FList[i] == p) return static_cast<int>(i);
        return -1;
    }
    virtual void Clear() { FList.clear(); }

protected:
    size_t CheckIndex(int i) const {
        if (i < 0 || i >= Count()) throw EListError("list index out of bounds");
        return static_cast<size_t>(i);
    }
    std::vector<T*> FList;
};

// Byte-order comparison of two folded texts, as unsigned bytes: negative when a
// sorts first; a proper prefix sorts first.
int RPCompareText(std::string_view a, std::string_view b);

// The operator and function table; owns its entries.
class TRPFuncs : public TRPList<TRPFunc> {
public:
    ~TRPFuncs() override { Clear(); }
    TRPFunc* NewFunc();
    static void SetFunc(TRPFunc* Func, std::string_view Name, int32_t Priority, std::string_view Pair,
                        std::string_view DispText, bool Disp, int32_t Kind, TRPProc Proc);
    TRPFunc* Find(std::string_view Name);   // needs the table sorted by Name
    void Sort();
    void Clear() override;

    std::string KeyName;   // the name being searched for while Find runs
};

// Tokens and result items; owns them (every item comes from NewItem). Also
// carries the last recorded error.
class TRPItems : public TRPList<TRPItem> {
public:
    ~TRPItems() override { Clear(); }
    TRPItem* GetItem(int i) const { return Get(i); }
    TRPItem* NewItem();
    void DeleteItem(int i);          // removes the item; its storage is reused after Clear
    int Find(const TRPItem* KeyItem);   // by Text; the caller keeps the list sorted
    void Sort();
    void SetError(int32_t Code);     // records Current as the error item, or clears with 0
    void Clear() override;

    const TRPItem* Key = nullptr;
    TRPItem* Current = nullptr;      // the item being worked on, so a failure is pinned to it
    TRPItem* ErrItem = nullptr;
    int32_t ErrCode = 0;

private:
    // Items live in blocks that Clear keeps for the next text: a note of many
    // thousand tokens is made without an allocation per token.
    std::vector<std::unique_ptr<TRPItem[]>> FBlocks;
    size_t FUsed = 0;
};

// References to items owned elsewhere: a statement, the evaluation stack, the
// variable table. Owns nothing.
class TRPLinks : public TRPList<TRPItem> {
public:
    ~TRPLinks() override { Clear(); }
    TRPItem* GetItem(int i) const { return Get(i); }
    TRPItem* Push(TRPItem* Item) {
        Add(Item);
        return Item;
    }
    int AddItem(TRPItem* Item) { return Add(Item); }
    TRPItem* InsertItem(int i, TRPItem* Item) {
        Insert(i, Item);
        return Item;
    }
    void DeleteItem(int i) { Delete(i); }
    void AddAll(const TRPItems& Items);
    TRPItem* Top() const { return FList.empty() ? nullptr : FList.back(); }
    TRPItem* Pop();
    void SetTop(TRPItem* Item) {
        if (!FList.empty()) FList.back() = Item;
    }
    int Find(const TRPItem* KeyItem);
    void Sort();

    const TRPItem* Key = nullptr;
};

// The variable table: the variables known to the statement being evaluated,
// one reference per folded name. Hashed, because every use of a variable looks
// it up and a long note assigns thousands of names; the byte-ordered walk that
// storing the variables needs is made on demand by SortedEntries.
class TRPVarTable {
public:
    using TEntries = std::unordered_map<std::string, TRPItem*>;
    using TEntry = std::pair<std::string_view, TRPItem*>;   // name and item

    TRPItem* Find(const std::string& Name) const;
    // Enters Item under its Text, replacing an entry of the same name.
    void Put(TRPItem* Item);
    void AddAll(const TRPItems& Items);
    void Clear() { FEntries.clear(); }
    int Count() const { return static_cast<int>(FEntries.size()); }
    const TEntries& Entries() const { return FEntries; }   // in no particular order

    // The entries whose item Keep accepts, in byte order of their names
    // (compared as unsigned bytes). The names stay valid until the table changes.
    template <class Keep>
    std::vector<TEntry> SortedEntries(Keep keep) const {
        std::vector<TEntry> entries;
        for (const auto& [name, item] : FEntries)
            if (keep(item)) entries.emplace_back(name, item);
        SortEntries(entries);
        return entries;
    }
    std::vector<TEntry> SortedEntries() const {
        return SortedEntries([](const TRPItem*) { return true; });
    }

private:
    static void SortEntries(std::vector<TEntry>& Entries);
    TEntries FEntries;
};

// Statements; owns its TRPLinks (every one comes from NewLinks).
class TRPLines : public TRPList<TRPLinks> {
public:
    ~TRPLines() override { Clear(); }
    TRPLinks* GetLinks(int i) const { return Get(i); }
    TRPLinks* NewLinks();
    void Clear() override;

private:
    // Kept by Clear, with the room of their statements, for the next text.
    std::vector<std::unique_ptr<TRPLinks[]>> FBlocks;
    size_t FUsed = 0;
};

// The engine base: owns the operator table, the evaluation stack, the variable
// table and the intermediate results, and declares every operation of the
// formula language as a virtual member so that a derived engine can replace one.
class TRPCore {
public:
    TRPCore();
    TRPCore(const TRPCore&) = delete;
    TRPCore& operator=(const TRPCore&) = delete;
    virtual ~TRPCore();

    // Operand resolution and the operations, in the order of their slots.
    virtual void ResolveItem(TRPItem* Item);
    virtual void OpLet(TRPItem* Op);
    virtual void OpPlus(TRPItem* Op);
    virtual void OpMinus(TRPItem* Op);
    virtual void OpAdd(TRPItem* Op);
    virtual void OpSub(TRPItem* Op);
    virtual void OpMul(TRPItem* Op);
    virtual void OpDiv(TRPItem* Op);
    virtual void OpPower(TRPItem* Op);
    virtual void FnSqrt(TRPItem* Op);
    virtual void FnCbr(TRPItem* Op);
    virtual void FnLog(TRPItem* Op);
    virtual void FnLn(TRPItem* Op);
    virtual void FnExp(TRPItem* Op);
    virtual void FnSin(TRPItem* Op);
    virtual void FnCos(TRPItem* Op);
    virtual void FnTan(TRPItem* Op);
    virtual void FnArcSin(TRPItem* Op);
    virtual void FnArcCos(TRPItem* Op);
    virtual void FnArcTan(TRPItem* Op);
    virtual void FnSinh(TRPItem* Op);
    virtual void FnCosh(TRPItem* Op);
    virtual void FnTanh(TRPItem* Op);
    virtual void FnArcSinh(TRPItem* Op);
    virtual void FnArcCosh(TRPItem* Op);
    virtual void FnArcTanh(TRPItem* Op);
    virtual void FnDeg(TRPItem* Op);
    virtual void FnRad(TRPItem* Op);
    virtual void FnGrad(TRPItem* Op);
    virtual void FnPai(TRPItem* Op);
    virtual void OpComma(TRPItem* Op);
    virtual void FnInt(TRPItem* Op);
    virtual void FnFix(TRPItem* Op);
    virtual void FnFrac(TRPItem* Op);
    virtual void FnFact(TRPItem* Op);
    virtual void OpMod(TRPItem* Op);
    virtual void FnRound(TRPItem* Op);
    virtual void FnRoundUp(TRPItem* Op);
    virtual void FnRoundDown(TRPItem* Op);
    virtual void FnAbs(TRPItem* Op);
    virtual void FnIf(TRPItem* Op);
    virtual void OpEq(TRPItem* Op);
    virtual void OpLt(TRPItem* Op);
    virtual void OpGt(TRPItem* Op);
    virtual void OpLe(TRPItem* Op);
    virtual void OpGe(TRPItem* Op);
    virtual void OpNe(TRPItem* Op);
    virtual void OpAnd(TRPItem* Op);
    virtual void OpOr(TRPItem* Op);
    virtual std::string FormatValue(long double Value);

    // Table.
    void InitFuncs();

    // Tokenizer.
    std::string NextToken(std::string_view Text);
    void TokenizeLine(std::string_view Line, TRPItems& Items, int32_t& Col, int32_t LineNo);
    int Tokenize(const std::vector<std::string>& Lines, TRPItems& Items);
    // The same on views of the lines, which must outlive the call. LineDone,
    // when given, is called after each line with the index of its first item.
    int TokenizeLines(const std::vector<std::string_view>& Lines, TRPItems& Items,
                      const std::function<void(int First)>& LineDone = {});

    // Parser.
    int32_t Parse(TRPItems& Items, TRPLines& Lines);
    int32_t BuildLines(TRPItems& Items, TRPLines& Work, TRPLines& Lines);
    // TokenizeLines and Parse in one: each line is split into statements right
    // after it is tokenized, while its items are at hand. The same items,
    // statements and result as the two steps one after the other.
    int32_t TokenizeAndParse(const std::vector<std::string_view>& Text, TRPItems& Items, TRPLines& Lines);
    // Turns a "+" or "-" into a unary sign with the table entry "++" or "--".
    void SetUnarySign(TRPItem* Item);

    // Evaluation.
    int32_t CalcLine(TRPItems& Items, TRPLinks& Statement, long double& Value);
    TRPItem* NewResult(const TRPItem* Op);
    // Records Item (when given) as the failing item and raises E. Operations
    // raise every failure of their own through it.
    template <class E>
    [[noreturn]] void RaiseError(const E& Error, TRPItem* Item) {
        if (Item) ErrItems.Push(Item);
        throw Error;
    }
    // The message of Code; with WithLine and Items, codes -15 and -12..-1 get
    // the line of Items' error item when that item is one of Items' tokens.
    static std::string ErrorMessage(const TRPItems* Items, int32_t Code, bool WithLine);

    // Hiding and the reference text.
    // Marks the hidden parts of the hidden functions' calls in every statement;
    // the first failing statement ends the walk with -3.
    int32_t MarkLines(TRPItems& Items, TRPLines& Lines);
    int32_t MarkLine(TRPItems& Items, TRPLinks& Statement);
    long double RawValue(const TRPItem* Item) const;
    // The value under the item's own rounding; a failing rounding gives the stored value.
    long double ItemValue(const TRPItem* Item) const;
    std::string ValueText(const TRPItem* Item);   // "" without an item
    // Lines receives the reference text of Items, cut at Width bytes (at least 2);
    // PrintMode keeps page breaks as lines of their own.
    void MakeDispLines(std::vector<std::string>& Lines, const TRPItems& Items, int32_t Width, bool PrintMode);

    TRPFuncs Funcs;     // sorted by Name
    TRPLinks Stack;     // evaluation stack of the statement being evaluated
    TRPLinks ErrItems;  // items handed to RaiseError; the last names the failure
    TRPItems Results;   // result items of the operations
    TRPVarTable VarTable;  // variables by folded name

protected:
    // The steps of the assignment "=": ChoosePair gives the rounding pair the
    // target takes from the value item (the base takes the value's own pair).
    using TRPPairChoice = std::function<std::pair<int32_t, int32_t>(const TRPItem& Value)>;
    void AssignValue(TRPItem* Op, const TRPPairChoice& ChoosePair);

    // Operand fetching for the operations: Pop the right operand, take the
    // left from the top, resolve both (left first); a missing one raises ERPFormat.
    void TakeBinary(TRPItem*& Left, TRPItem*& Right);
    TRPItem* TakeUnary();

private:
    std::string FScanText;   // the text being scanned by NextToken
    size_t FScanPos = 0;
    TRPLines FParseWork;     // Parse's statements before conversion, kept for their room
};

// The reference text of a token list, built item by item in order: all at
// once, or a line at a time as the evaluation finishes with the lines, while
// their items are still at hand. Emit takes each finished line.
class TRPDispBuilder {
public:
    using TEmit = std::function<void(std::string_view Line)>;
    // Lines of at most Width bytes (at least 2); PrintMode keeps page breaks
    // as lines of their own.
    TRPDispBuilder(TRPCore& Core, const TRPItems& Items, int32_t Width, bool PrintMode, TEmit Emit);
    // Adds the items not added yet that lie on lines before Line.
    void AddBefore(int32_t Line);
    void AddAll();
    // An Emit that appends each line to Text, followed by CR LF.
    static TEmit AppendTo(std::string& Text);

private:
    void AddItem(const TRPItem* Item);
    // Appends Text to the line and cuts off the pieces that reach Width.
    void AddDispText(const std::string& Text);

    TRPCore& FCore;
    const TRPItems& FItems;
    size_t FWidth;
    bool FPrintMode;
    TEmit FEmit;
    std::string FLine;   // the line being built
    int FCounter = 0;    // items seen on this input line; 0 again after a cut
    int FNext = 0;       // the next item to add
};

// True for the operand kinds: number, identifier and constant.
bool IsOperandKind(int32_t Kind);
