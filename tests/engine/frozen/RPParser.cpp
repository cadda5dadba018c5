// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
#include "tests/engine/frozen/LibRPCore.h"

namespace frozen {

namespace {

// Items that belong to no statement.
bool IsPassedOver(int32_t kind) {
  return kind == rkBlank || kind == rkPageBreak || kind == rkNote || kind == rkComment || kind == rkAtMark ||
         kind == rkEndOfLine;
}

// Whether item starts a new statement after prev, the last item put into one.
bool StartsStatement(const TRPItem* item, const TRPItem* prev) {
  int32_t k = item->Kind;
  int32_t pk = prev->Kind;
  if (k == rkStatement) return true;
  if (IsOperandKind(pk) && (IsOperandKind(k) || k == rkFunction || k == rkOpen)) return true;
  return pk == rkClose && (k == rkOpen || k == rkFunction || IsOperandKind(k));
}

// Phase 1: the written items in statements. Statements are not bound to lines.
// The items are fed in order, all at once or a line at a time as they are
// made; Done is called with each statement as soon as it is complete: the
// decisions here look only at the statement being filled and at the item put last.
class TStatementSplitter {
 public:
  explicit TStatementSplitter(TRPLines& work) : work_(work) {}

  // Splits the items from First to the end of the list.
  template <class Done>
  void Feed(TRPItems& items, int first, Done done) {
    for (int i = first; i < items.Count(); ++i) {
      TRPItem* item = items.GetItem(i);
      if (IsPassedOver(item->Kind)) continue;
      items.Current = item;
      if (!current_ || StartsStatement(item, prev_)) Start(done);
      // A line that starts with "-" continues the statement above unless
      // that one is a "$" statement or ends in an assignment to a name.
      if (prev_ && item->Kind == rkBinary && item->Text == "-" && item->Line != prev_->Line) {
        if (current_->Count() > 0 && current_->GetItem(0)->Kind == rkStatement) Start(done);
        int n = current_->Count();
        if (n >= 2 && current_->GetItem(n - 1)->Kind == rkIdent && current_->GetItem(n - 2)->Kind == rkLet) Start(done);
      }
      current_->AddItem(item);
      prev_ = item;
    }
  }
  // Hands over the last statement.
  template <class Done>
  void Finish(Done done) {
    if (current_) done(*current_);
  }

 private:
  template <class Done>
  void Start(Done& done) {
    if (current_) done(*current_);
    current_ = work_.NewLinks();
  }

  TRPLines& work_;
  TRPLinks* current_ = nullptr;
  TRPItem* prev_ = nullptr;
};

// Step A: "$ name = expression" becomes "expression = name". Returns the
// position where "= name" went in, or -1.
int RewriteStatementMark(TRPLinks& st) {
  int removed = 0;
  while (st.Count() > 0 && st.GetItem(0)->Kind == rkStatement) {
    st.DeleteItem(0);
    ++removed;
  }
  if (removed == 0 || st.Count() < 2 || st.GetItem(0)->Kind != rkIdent || st.GetItem(1)->Kind != rkLet) return -1;
  TRPItem* name = st.GetItem(0);
  TRPItem* let = st.GetItem(1);
  st.DeleteItem(1);
  st.DeleteItem(0);
  if (name->Mark == rmNone) name->Mark = rmByName;
  // Keep a trailing chain "= a = b" after the moved assignment.
  int j = st.Count() - 1;
  while (j >= 0) {
    const TRPItem* item = st.GetItem(j);
    if (item->Kind == rkLet || (item->Kind == rkIdent && j > 0 && st.GetItem(j - 1)->Kind == rkLet))
      --j;
    else
      break;
  }
  int at = j + 1;
  st.InsertItem(at, let);
  st.InsertItem(at + 1, name);
  return at;
}

bool IsSignPosition(const TRPLinks& st, int j) {
  if (j == 0) return true;
  int32_t left = st.GetItem(j - 1)->Kind;
  return left == rkLet || left == rkBinary || left == rkOpen || left == rkCompare || left == rkComma;
}

// Step C: names right of the first "=" are shown by name when at most one
// value stands left of it.
void MarkTargets(TRPLinks& st) {
  int first = -1;
  for (int j = 0; j < st.Count(); ++j)
    if (st.GetItem(j)->Kind == rkLet) {
      first = j;
      break;
    }
  if (first < 0) return;
  int count = 0;
  for (int j = 0; j < first; ++j)
    if (st.GetItem(j)->Kind != rkUnary) ++count;
  for (int j = first + 1; j < st.Count() && count <= 1; ++j) {
    TRPItem* item = st.GetItem(j);
    if (item->Kind != rkIdent) continue;
    if (item->Mark == rmNone)
      item->Mark = rmByName;
    else if (item->Mark == rmByName)
      ++count;
  }
}

// Statements from items: phase 1 and, for each statement as it is complete,
// steps A to C and phase 3. The items may come all at once or a line at a
// time while they are made, so that each line is split while it is at hand.
class TStatementBuilder {
 public:
  TStatementBuilder(TRPCore& core, TRPItems& items, TRPLines& work, TRPLines& lines)
      : core_(core), items_(items), lines_(lines), splitter_(work) {
    work.Clear();
    lines.Clear();
    // Phase 3: reverse-Polish order by an operator stack on which operands
    // wait too, until an item of lower or equal priority arrives. It runs
    // only when every statement passed steps A to C, and stops at the first
    // statement it cannot convert; each statement is converted right after
    // its own steps, while its items are at hand.
    if (const TRPFunc* operand = core.Funcs.Find("")) sentinelFunc_ = *operand;
    sentinelFunc_.Priority = -1;
    sentinel_.Func = &sentinelFunc_;
    compare_ = core.Funcs.Find("==");
  }

  // Splits the items from First on; nothing once a statement failed steps A to C.
  void Feed(int first) {
    if (failed_) return;
    Guard([&] { splitter_.Feed(items_, first, [this](TRPLinks& st) { Complete(st); }); });
  }

  // Completes the last statement; the code of the first failure, or 0.
  int32_t Finish() {
    if (!failed_) Guard([&] { splitter_.Finish([this](TRPLinks& st) { Complete(st); }); });
    if (!failed_ && failedAt_) items_.Current = failedAt_;
    if (code_ != 0) items_.SetError(code_);
    return code_;
  }

 private:
  template <class Work>
  void Guard(Work work) {
    try {
      work();
    } catch (...) {
      // A statement that fails steps A to C leaves nothing converted.
      code_ = RPERR_PARSE;
      lines_.Clear();
      failed_ = true;
    }
  }

  // Steps A to C of a complete statement, then its conversion.
  void Complete(TRPLinks& st) {
    int inserted = RewriteStatementMark(st);
    // Step B, right to left: once something other than a name or "="
    // has been seen, every "=" further left compares; a + or - in an
    // operand's place is a sign.
    bool compares = false;
    for (int j = inserted >= 0 ? inserted - 1 : st.Count() - 1; j >= 0; --j) {
      TRPItem* item = st.GetItem(j);
      items_.Current = item;
      if (!compares) {
        if (item->Kind != rkIdent && item->Kind != rkLet) compares = true;
      } else if (item->Kind == rkLet) {
        item->Kind = rkCompare;
        item->Func = compare_;
      }
      if (item->Kind == rkBinary && IsSignPosition(st, j)) core_.SetUnarySign(item);
    }
    MarkTargets(st);
    if (converting_) Convert(st);
  }

  void Convert(TRPLinks& st) {
    TRPLinks& out = *lines_.NewLinks();
    ops_.Clear();
    ops_.Push(&sentinel_);
    try {
      for (int j = 0; j < st.Count(); ++j) {
        TRPItem* item = st.GetItem(j);
        items_.Current = item;
        if (!item->Func) throw EListError("statement item without table entry");
        while (ops_.Top()->Kind != rkOpen && item->Func->Priority <= ops_.Top()->Func->Priority) out.Push(ops_.Pop());
        if (item->Kind == rkClose) {
          TRPItem* open = ops_.Pop();
          if (open == &sentinel_ || open->Text != item->Func->Pair) {
            code_ = RPERR_PARSEBRACKET;
            break;
          }
          out.Push(item);
          out.Push(open);
        } else {
          ops_.Push(item);
          // Signs in a row wait together, so --3 keeps both.
          if (item->Kind == rkUnary)
            while (j + 1 < st.Count() && st.GetItem(j + 1)->Kind == rkUnary) {
              ++j;
              items_.Current = st.GetItem(j);
              ops_.Push(st.GetItem(j));
            }
        }
      }
    } catch (...) {
      if (code_ == 0) code_ = RPERR_PARSE;
    }
    for (TRPItem* item = ops_.Pop(); item; item = ops_.Pop())
      if (item != &sentinel_) out.Push(item);
    if (code_ != 0) {
      converting_ = false;
      failedAt_ = items_.Current;
    }
  }

  TRPCore& core_;
  TRPItems& items_;
  TRPLines& lines_;
  TStatementSplitter splitter_;
  TRPFunc sentinelFunc_;
  TRPItem sentinel_;
  TRPFunc* compare_ = nullptr;
  TRPLinks ops_;
  int32_t code_ = 0;
  bool converting_ = true;
  bool failed_ = false;          // a statement failed steps A to C
  TRPItem* failedAt_ = nullptr;  // Current when the conversion failed
};

}  // namespace

void TRPCore::SetUnarySign(TRPItem* item) {
  if (item->Text == "+") {
    item->Kind = rkUnary;
    item->Func = Funcs.Find("++");
  } else if (item->Text == "-") {
    item->Kind = rkUnary;
    item->Func = Funcs.Find("--");
  }
}

int32_t TRPCore::Parse(TRPItems& items, TRPLines& lines) {
  items.SetError(0);
  return BuildLines(items, parseWork_, lines);
}

int32_t TRPCore::TokenizeAndParse(const std::vector<std::string_view>& text, TRPItems& items, TRPLines& lines) {
  items.SetError(0);
  // The builder clears the statements; the tokenizer clears the items.
  TStatementBuilder builder(*this, items, parseWork_, lines);
  TokenizeLines(text, items, [&builder](int first) { builder.Feed(first); });
  return builder.Finish();
}

int32_t TRPCore::BuildLines(TRPItems& items, TRPLines& work, TRPLines& lines) {
  TStatementBuilder builder(*this, items, work, lines);
  builder.Feed(0);
  return builder.Finish();
}

}  // namespace frozen
