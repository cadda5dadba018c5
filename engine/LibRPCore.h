#pragma once
// The calculation engine's records (table entries and tokens), its lists and the
// engine base class TRPCore: operator table, tokenizer, parser to reverse-Polish
// statements and statement evaluation. Every text is code page 932 bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/RPErrors.h"
#include "engine/RPFoldTable.h"
#include "engine/RPVarTable.h"

static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended long double expected");

class TRPCore;
struct TRPCoreMemos;
struct TRPItem;
class TRPRoundedMemo;
enum class TRPBasicOp : uint8_t;

// Token kinds (TRPItem::Kind and TRPFunc::Kind).
constexpr int32_t rkBlank = 0;      // blanks, a tab, or a token of characters up to the space
constexpr int32_t rkStatement = 1;  // "$"
constexpr int32_t rkLet = 2;        // assignment "="
constexpr int32_t rkBinary = 3;     // + - * × / ÷ mod ^
constexpr int32_t rkUnary = 4;      // a sign the parser turned unary
constexpr int32_t rkOpen = 5;       // ( { [
constexpr int32_t rkClose = 6;      // ) } ]
constexpr int32_t rkFunction = 7;
constexpr int32_t rkCompare = 8;  // == < > <= >= <> != & |
constexpr int32_t rkNumber = 9;
constexpr int32_t rkIdent = 10;
constexpr int32_t rkConst = 11;  // pai, π
constexpr int32_t rkComma = 12;
constexpr int32_t rkPageBreak = 13;
constexpr int32_t rkNote = 14;     // printed-note span ("...")
constexpr int32_t rkComment = 15;  // comment span (#...#)
constexpr int32_t rkAtMark = 16;   // computed-but-not-printed span mark "@"
constexpr int32_t rkEndOfLine = 17;
constexpr int32_t rkReserved = 18;   // never produced; refused by the evaluator
constexpr int32_t rkBadNumber = 19;  // starts like a number but does not convert

// Display marks (TRPItem::Mark).
constexpr int32_t rmNone = 0;
constexpr int32_t rmByName = 10;  // identifier shown by its name, not its value
constexpr int32_t rmNote = 14;
constexpr int32_t rmComment = 15;
constexpr int32_t rmHidden = 16;

// An engine operation: a member of TRPCore called on the engine that built the
// table, so a derived engine's override is the one that runs.
using TRPProc = void (TRPCore::*)(TRPItem*);

// One entry of the operator and function table.
struct TRPFunc {
  std::string Name;       // folded text a token must equal; "" for the operand entry
  int32_t Priority = -1;  // parser priority 0..10
  std::string Pair;       // partner text of a bracket
  std::string DispText;   // display replacement; "" shows the token as typed
  bool Disp = true;       // false: name and brackets hidden in the reference text
  int32_t Kind = rkBlank;
  TRPProc Proc = nullptr;  // none for brackets and the operand entry
};

// One token of a note and, at the same time, one value. A long note has
// hundreds of thousands of them and every step walks them all, so the fields
// are laid out without holes: Kind (0..19) and Mark (0..16) take a byte each.
struct TRPItem {
  std::string Text;     // folded to half-width lower case
  std::string OrgText;  // as typed
  long double Value = 0;
  int32_t Col = 0;  // byte offset in its line
  int32_t Line = 0;
  int32_t RoundMode = -1;  // -1 none, 0 half away from zero, 1 toward zero, 2 away from zero
  int32_t RoundDigits = 0;
  TRPFunc* Func = nullptr;
  uint8_t State = 0;       // 0 no value yet; otherwise a value is set
  int8_t Kind = rkNumber;  // a new item is a number until its creator says otherwise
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

  int Count() const { return static_cast<int>(list_.size()); }
  T* Get(int i) const { return list_[CheckIndex(i)]; }
  void Put(int i, T* p) { list_[CheckIndex(i)] = p; }
  int Add(T* p) {
    list_.push_back(p);
    return Count() - 1;
  }
  void Insert(int i, T* p) {
    if (i < 0 || i > Count()) throw EListError("list index out of bounds");
    list_.insert(list_.begin() + i, p);
  }
  // Removes the reference only; an owning list frees through its own calls.
  void Delete(int i) { list_.erase(list_.begin() + CheckIndex(i)); }
  void Exchange(int i, int j) { std::swap(list_[CheckIndex(i)], list_[CheckIndex(j)]); }
  int IndexOf(const T* p) const {
    for (size_t i = 0; i < list_.size(); ++i)
      if (list_[i] == p) return static_cast<int>(i);
    return -1;
  }
  virtual void Clear() { list_.clear(); }
  // Makes room for N references without changing the list.
  void Reserve(int n) {
    if (n > 0) list_.reserve(static_cast<size_t>(n));
  }

 protected:
  size_t CheckIndex(int i) const {
    if (i < 0 || i >= Count()) throw EListError("list index out of bounds");
    return static_cast<size_t>(i);
  }
  std::vector<T*> list_;
};

// Byte-order comparison of two folded texts, as unsigned bytes: negative when a
// sorts first; a proper prefix sorts first.
int RPCompareText(std::string_view a, std::string_view b);

// The operator and function table; owns its entries.
class TRPFuncs : public TRPList<TRPFunc> {
 public:
  ~TRPFuncs() override { Clear(); }
  TRPFunc* NewFunc();
  static void SetFunc(TRPFunc* func, std::string_view name, int32_t priority, std::string_view pair,
                      std::string_view dispText, bool disp, int32_t kind, TRPProc proc);
  TRPFunc* Find(std::string_view name);  // needs the table sorted by Name
  void Sort();
  void Clear() override;

  std::string KeyName;  // the name being searched for while Find runs
};

// Tokens and result items; owns them (every item comes from NewItem). Also
// carries the last recorded error.
class TRPItems : public TRPList<TRPItem> {
 public:
  ~TRPItems() override { Clear(); }
  TRPItem* GetItem(int i) const { return Get(i); }
  TRPItem* NewItem();
  void DeleteItem(int i);            // removes the item; its storage is reused after Clear
  int Find(const TRPItem* keyItem);  // by Text; the caller keeps the list sorted
  void Sort();
  void SetError(int32_t code);  // records Current as the error item, or clears with 0
  void Clear() override;
  // Clear, giving back the room Clear keeps for the next text.
  void Release();

  const TRPItem* Key = nullptr;
  TRPItem* Current = nullptr;  // the item being worked on, so a failure is pinned to it
  TRPItem* ErrItem = nullptr;
  int32_t ErrCode = 0;

 private:
  // Items live in blocks that Clear keeps for the next text: a note of many
  // thousand tokens is made without an allocation per token.
  std::vector<std::unique_ptr<TRPItem[]>> blocks_;
  size_t used_ = 0;
};

// References to records owned elsewhere, used as a list and as a stack.
// Owns nothing.
template <class T>
class TRPRefs : public TRPList<T> {
 public:
  T* GetItem(int i) const { return this->Get(i); }
  T* Push(T* item) {
    this->Add(item);
    return item;
  }
  int AddItem(T* item) { return this->Add(item); }
  T* InsertItem(int i, T* item) {
    this->Insert(i, item);
    return item;
  }
  void DeleteItem(int i) { this->Delete(i); }
  T* Top() const { return this->list_.empty() ? nullptr : this->list_.back(); }
  T* Pop() {
    if (this->list_.empty()) return nullptr;
    T* item = this->list_.back();
    this->list_.pop_back();
    return item;
  }
  void SetTop(T* item) {
    if (!this->list_.empty()) this->list_.back() = item;
  }
};

// References to items owned elsewhere: a statement, the evaluation stack, the
// variable table. Owns nothing.
class TRPLinks : public TRPRefs<TRPItem> {
 public:
  ~TRPLinks() override { Clear(); }
  void AddAll(const TRPItems& items);
  int Find(const TRPItem* keyItem);
  void Sort();

  const TRPItem* Key = nullptr;
};

// Statements; owns its TRPLinks (every one comes from NewLinks).
class TRPLines : public TRPList<TRPLinks> {
 public:
  ~TRPLines() override { Clear(); }
  TRPLinks* GetLinks(int i) const { return Get(i); }
  TRPLinks* NewLinks();
  void Clear() override;
  // Clear, giving back the room Clear keeps for the next text.
  void Release();

 private:
  // Kept by Clear, with the room of their statements, for the next text.
  std::vector<std::unique_ptr<TRPLinks[]>> blocks_;
  size_t used_ = 0;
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
  virtual void ResolveItem(TRPItem* item);
  virtual void OpLet(TRPItem* op);
  virtual void OpPlus(TRPItem* op);
  virtual void OpMinus(TRPItem* op);
  virtual void OpAdd(TRPItem* op);
  virtual void OpSub(TRPItem* op);
  virtual void OpMul(TRPItem* op);
  virtual void OpDiv(TRPItem* op);
  virtual void OpPower(TRPItem* op);
  virtual void FnSqrt(TRPItem* op);
  virtual void FnCbr(TRPItem* op);
  virtual void FnLog(TRPItem* op);
  virtual void FnLn(TRPItem* op);
  virtual void FnExp(TRPItem* op);
  virtual void FnSin(TRPItem* op);
  virtual void FnCos(TRPItem* op);
  virtual void FnTan(TRPItem* op);
  virtual void FnArcSin(TRPItem* op);
  virtual void FnArcCos(TRPItem* op);
  virtual void FnArcTan(TRPItem* op);
  virtual void FnSinh(TRPItem* op);
  virtual void FnCosh(TRPItem* op);
  virtual void FnTanh(TRPItem* op);
  virtual void FnArcSinh(TRPItem* op);
  virtual void FnArcCosh(TRPItem* op);
  virtual void FnArcTanh(TRPItem* op);
  virtual void FnDeg(TRPItem* op);
  virtual void FnRad(TRPItem* op);
  virtual void FnGrad(TRPItem* op);
  virtual void FnPai(TRPItem* op);
  virtual void OpComma(TRPItem* op);
  virtual void FnInt(TRPItem* op);
  virtual void FnFix(TRPItem* op);
  virtual void FnFrac(TRPItem* op);
  virtual void FnFact(TRPItem* op);
  virtual void OpMod(TRPItem* op);
  virtual void FnRound(TRPItem* op);
  virtual void FnRoundUp(TRPItem* op);
  virtual void FnRoundDown(TRPItem* op);
  virtual void FnAbs(TRPItem* op);
  virtual void FnIf(TRPItem* op);
  virtual void OpEq(TRPItem* op);
  virtual void OpLt(TRPItem* op);
  virtual void OpGt(TRPItem* op);
  virtual void OpLe(TRPItem* op);
  virtual void OpGe(TRPItem* op);
  virtual void OpNe(TRPItem* op);
  virtual void OpAnd(TRPItem* op);
  virtual void OpOr(TRPItem* op);
  virtual std::string FormatValue(long double value);

  // Table.
  void InitFuncs();

  // Tokenizer.
  std::string NextToken(std::string_view text);
  // The folded forms of the characters met so far.
  TRPFoldTable& FoldTable() { return *fold_; }
  void TokenizeLine(std::string_view line, TRPItems& items, int32_t& col, int32_t lineNo);
  int Tokenize(const std::vector<std::string>& lines, TRPItems& items);
  // The same on views of the lines, which must outlive the call. LineDone,
  // when given, is called after each line with the index of its first item.
  int TokenizeLines(const std::vector<std::string_view>& lines, TRPItems& items,
                    const std::function<void(int first)>& lineDone = {});

  // Parser.
  int32_t Parse(TRPItems& items, TRPLines& lines);
  int32_t BuildLines(TRPItems& items, TRPLines& work, TRPLines& lines);
  // TokenizeLines and Parse in one: each line is split into statements right
  // after it is tokenized, while its items are at hand. The same items,
  // statements and result as the two steps one after the other.
  int32_t TokenizeAndParse(const std::vector<std::string_view>& text, TRPItems& items, TRPLines& lines);
  // Turns a "+" or "-" into a unary sign with the table entry "++" or "--".
  void SetUnarySign(TRPItem* item);

  // Evaluation.
  int32_t CalcLine(TRPItems& items, TRPLinks& statement, long double& value);
  TRPItem* NewResult(const TRPItem* op);
  // Records Item (when given) as the failing item and raises E. Operations
  // raise every failure of their own through it.
  template <class E>
  [[noreturn]] void RaiseError(const E& error, TRPItem* item) {
    if (item) ErrItems.Push(item);
    throw error;
  }
  // The message of Code; with WithLine and Items, codes -15 and -12..-1 get
  // the line of Items' error item when that item is one of Items' tokens.
  static std::string ErrorMessage(const TRPItems* items, int32_t code, bool withLine);
  // The message of Code pinned to the token on line Line (counted from 0).
  static std::string ErrorMessageAt(int32_t code, int32_t line);

  // Hiding and the reference text.
  // Marks the hidden parts of the hidden functions' calls in every statement;
  // the first failing statement ends the walk with -3.
  int32_t MarkLines(TRPItems& items, TRPLines& lines);
  int32_t MarkLine(TRPItems& items, TRPLinks& statement);
  long double RawValue(const TRPItem* item) const;
  // The value under the item's own rounding; a failing rounding gives the stored value.
  long double ItemValue(const TRPItem* item) const;
  // RoundValue, remembered per value and rounding pair: every read of a
  // variable rounds its value again, the same few values over and over.
  long double RoundCached(int16_t digits, int16_t mode, long double value) const;
  std::string ValueText(const TRPItem* item);  // "" without an item
  // Lines receives the reference text of Items, cut at Width bytes (at least 2);
  // PrintMode keeps page breaks as lines of their own.
  void MakeDispLines(std::vector<std::string>& lines, const TRPItems& items, int32_t width, bool printMode);

  TRPFuncs Funcs;        // sorted by Name
  TRPLinks Stack;        // evaluation stack of the statement being evaluated
  TRPLinks ErrItems;     // items handed to RaiseError; the last names the failure
  TRPItems Results;      // result items of the operations
  TRPVarTable VarTable;  // variables by folded name

  // The correctly rounded function results this engine has worked out
  // (engine/number/RPRoundedFuncs.h); made at the first function call
  // unless a table was handed over.
  TRPRoundedMemo& FunctionResults();
  // From now on the function results are kept in Other's table: an engine
  // object that works a note again beside Other, on the same thread.
  void ShareFunctionResults(TRPCore& other);
  // From now on the function results are kept in Results, which outlives
  // this engine object (the add-in keeps one for all its calls). Only one
  // thread at a time may use the engines that share it.
  void UseFunctionResults(std::shared_ptr<TRPRoundedMemo> results);
  // A whole note is about to be evaluated: the table of function results
  // sizes itself by the evaluations it serves.
  void NoteEvaluationBegins();

 protected:
  // The steps of the assignment "=": ChoosePair gives the rounding pair the
  // target takes from the value item (the base takes the value's own pair).
  using TRPPairChoice = std::function<std::pair<int32_t, int32_t>(const TRPItem& value)>;
  void AssignValue(TRPItem* op, const TRPPairChoice& choosePair);

  // Operand fetching for the operations: Pop the right operand, take the
  // left from the top, resolve both (left first); a missing one raises ERPFormat.
  void TakeBinary(TRPItem*& left, TRPItem*& right);
  TRPItem* TakeUnary();
  // A basic operation (engine/RPEvalKernel.h) on the stack: its operands
  // taken, Compute(kind, a, b, named) of their values put in their place;
  // a failure that names an operand is pinned to its item.
  template <class Compute>
  void PutBasic(TRPItem* op, TRPBasicOp kind, Compute compute);

 private:
  std::string scanText_;  // the text being scanned by NextToken
  size_t scanPos_ = 0;
  TRPLines parseWork_;  // Parse's statements before conversion, kept for their room
  // Only ever holds results of pure functions, so the const members may fill it.
  std::unique_ptr<TRPCoreMemos> memos_;
  std::unique_ptr<TRPFoldTable> fold_ = std::make_unique<TRPFoldTable>();
  std::shared_ptr<TRPRoundedMemo> functionResults_;
};

// The lines of a reference text, made from the tokens of a note added one by
// one in order, each line followed by CR LF. The texts are written into a
// block that goes into Out a few kilobytes at a time: a text that fits on
// the line and in the block's room is a plain copy, one check for both.
class TRPDispWriter {
 public:
  // Lines of at most Width bytes (at least 2) appended to Out; PrintMode
  // keeps page breaks as lines of their own. Ends, when given, receives
  // where each line ends in Out (before its CR LF): a display replacement
  // may hold a line end of its own. The lines are in Out after Flush.
  TRPDispWriter(int32_t width, bool printMode, std::string& out, std::vector<size_t>* ends = nullptr);

  // Puts the lines, and a line without its end yet as it stands, into Out;
  // adding goes on with it.
  void Flush();

  // Adds a run of blanks, as Add adds a blank token.
  void AddBlanks(std::string_view blanks, bool hidden) {
    TCursor c = Cursor();
    AddBlanks(c, blanks, hidden);
    Keep(c);
  }

  // Adds a token with the fields of TRPItem; ValueText(item) gives the text
  // of an identifier shown by its value.
  template <class Item, class ValueText>
  void Add(const Item& item, ValueText valueText) {
    TCursor c = Cursor();
    Add(c, item, valueText);
    Keep(c);
  }

  // Adds the tokens from First on that lie on lines before Line, up to
  // Last, each after the run of one-byte blanks before it that it carries
  // (GapLength bytes right before its OrgText, hidden by GapHidden), as
  // AddBlanks and Add add them. Gives the first token not added.
  template <class Token, class ValueText>
  const Token* AddTokens(const Token* first, const Token* last, int32_t line, ValueText valueText) {
    TCursor c = Cursor();
    const Token* t = first;
    for (; t != last && t->Line < line; ++t) {
      if (const uint32_t gap = t->GapLength; gap > 0)
        AddBlanks(c, std::string_view(t->OrgText.data() - gap, gap), t->GapHidden);
      Add(c, *t, valueText);
    }
    Keep(c);
    return t;
  }

 private:
  // Where the next text goes, how far it may reach at once, and the items
  // seen on the line: held apart from the writer while tokens are added, so
  // that they stay at hand while the texts are copied.
  struct TCursor {
    char* At;
    char* Limit;
    int Counter;
  };
  TCursor Cursor() const { return {at_, limit_, counter_}; }
  void Keep(const TCursor& c) {
    at_ = c.At;
    limit_ = c.Limit;
    counter_ = c.Counter;
  }

  void AddBlanks(TCursor& c, std::string_view blanks, bool hidden) {
    ++c.Counter;
    if (hidden) return;
    // Mostly a single blank.
    if (blanks.size() == 1 && c.At < c.Limit)
      *c.At++ = blanks[0];
    else
      AddDispText(c, blanks);
  }

  template <class Item, class ValueText>
  void Add(TCursor& c, const Item& item, ValueText& valueText) {
    ++c.Counter;
    if (item.Mark == rmComment || item.Mark == rmHidden) return;
    switch (item.Kind) {
      case rkStatement:
        break;
      case rkNumber:
        AddDispText(c, item.OrgText);
        break;
      case rkIdent:
        if (item.Mark == rmByName)
          AddDispText(c, item.OrgText);
        else
          AddDispText(c, std::string_view(valueText(item)));
        break;
      case rkPageBreak:
        Keep(c);
        PageBreak(item.Text);
        c = Cursor();
        break;
      case rkNote:
        // The quotation marks around a printed note are not printed.
        if (item.Text != "\"") AddDispText(c, item.OrgText);
        break;
      case rkEndOfLine:
        // Counter 1: the line had nothing but its end, or a piece was just cut off.
        if (c.At != line_ || c.Counter == 1) {
          if (c.At < quickEnd_) {
            // The line end and the next line's room fit in the block.
            c.At[0] = '\r';
            c.At[1] = '\n';
            c.At += 2;
            line_ = c.At;
            c.Limit = c.At + std::min(static_cast<size_t>(end_ - c.At) - kTail, width_);
          } else {
            Keep(c);
            EmitLine();
            c = Cursor();
          }
        }
        c.Counter = 0;
        break;
      default:
        AddDispText(c, item.Func && !item.Func->DispText.empty() ? std::string_view(item.Func->DispText)
                                                                 : std::string_view(item.OrgText));
        break;
    }
  }

  // Room kept in the block after the line's limit: a line end always fits.
  static constexpr size_t kTail = 16;
  // Room a new line finds in the block without a further check.
  static constexpr size_t kLineRoom = 256;
  // The lines in the block go into Out once they are this long: few calls,
  // and the block stays in the nearest cache.
  static constexpr size_t kSpill = 4096;

  // Appends Text to the line and cuts off the pieces that reach Width.
  void AddDispText(TCursor& c, std::string_view text) {
    if (text.size() <= static_cast<size_t>(c.Limit - c.At)) {
      CopyShort(c.At, text.data(), text.size());
      c.At += text.size();
    } else {
      Keep(c);
      AddCutting(text);
      c = Cursor();
    }
  }
  // A token's text is a few bytes: copied without a call.
  static void CopyShort(char* to, const char* from, size_t n) {
    if (n < 4) {
      if (n == 0) return;
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    } else if (n < 8) {
      Copy2<uint32_t>(to, from, n);
    } else if (n <= 16) {
      Copy2<uint64_t>(to, from, n);
    } else if (n <= 32) {
      Copy2<TWord16>(to, from, n);
    } else {
      std::memcpy(to, from, n);
    }
  }
  struct TWord16 {
    uint64_t Low, High;
  };
  // Copies N bytes (from one to two Words) as a first and a last word.
  template <class Word>
  static void Copy2(char* to, const char* from, size_t n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof(Word));
    std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
  }
  void AddCutting(std::string_view text);
  // Appends Text to the line as it is.
  void Append(std::string_view text);
  void PageBreak(std::string_view text);
  // Makes room in the block for More bytes after the text written and the tail.
  void Reserve(size_t more);
  // Takes back out of Out the line without its end that Flush put there.
  void Unflush();
  // Sets the limit of a text's end: the line's width or Out's room.
  void SetLimit();

  // Ends the line being built with CR LF.
  void EmitLine();
  // Ends the line being built Piece bytes into it, where CR LF is put in.
  void CutAt(size_t piece);

  size_t width_;
  bool printMode_;
  std::string& out_;
  std::vector<size_t>* ends_;
  std::unique_ptr<char[]> block_;  // the lines not in Out yet
  char* line_ = nullptr;           // where the line being built starts in the block
  char* at_ = nullptr;             // where the next text goes
  char* limit_ = nullptr;          // a text may end here at most and still go on the line at once
  char* end_ = nullptr;            // the end of the block
  // A line that ends before this needs no more than its CR LF: no room to
  // be made, no lines to go into Out, no ends to be told, nothing flushed.
  char* quickEnd_ = nullptr;
  size_t flushed_ = 0;  // bytes of the line that Flush put into Out
  int counter_ = 0;     // items seen on this input line; 0 again after a cut
};

// The reference text of a token list, built item by item in order: all at
// once, or a line at a time as the evaluation finishes with the lines, while
// their items are still at hand.
class TRPDispBuilder {
 public:
  // Lines of at most Width bytes (at least 2) appended to Text, each
  // followed by CR LF, as TRPDispWriter makes them.
  TRPDispBuilder(TRPCore& core, const TRPItems& items, int32_t width, bool printMode, std::string& text,
                 std::vector<size_t>* ends = nullptr);
  // Adds the items not added yet that lie on lines before Line.
  void AddBefore(int32_t line);
  void AddAll();

 private:
  TRPCore& core_;
  const TRPItems& items_;
  TRPDispWriter writer_;
  int next_ = 0;  // the next item to add
};

// True for the operand kinds: number, identifier and constant.
inline bool IsOperandKind(int32_t kind) { return kind == rkNumber || kind == rkIdent || kind == rkConst; }
