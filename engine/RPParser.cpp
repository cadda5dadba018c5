#include "LibRPCore.h"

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
    explicit TStatementSplitter(TRPLines& Work) : FWork(Work) {}

    // Splits the items from First to the end of the list.
    template <class Done>
    void Feed(TRPItems& items, int First, Done done) {
        for (int i = First; i < items.Count(); ++i) {
            TRPItem* item = items.GetItem(i);
            if (IsPassedOver(item->Kind)) continue;
            items.Current = item;
            if (!FCurrent || StartsStatement(item, FPrev)) Start(done);
            // A line that starts with "-" continues the statement above unless
            // that one is a "$" statement or ends in an assignment to a name.
            if (FPrev && item->Kind == rkBinary && item->Text == "-" && item->Line != FPrev->Line) {
                if (FCurrent->Count() > 0 && FCurrent->GetItem(0)->Kind == rkStatement) Start(done);
                int n = FCurrent->Count();
                if (n >= 2 && FCurrent->GetItem(n - 1)->Kind == rkIdent && FCurrent->GetItem(n - 2)->Kind == rkLet)
                    Start(done);
            }
            FCurrent->AddItem(item);
            FPrev = item;
        }
    }
    // Hands over the last statement.
    template <class Done>
    void Finish(Done done) {
        if (FCurrent) done(*FCurrent);
    }

private:
    template <class Done>
    void Start(Done& done) {
        if (FCurrent) done(*FCurrent);
        FCurrent = FWork.NewLinks();
    }

    TRPLines& FWork;
    TRPLinks* FCurrent = nullptr;
    TRPItem* FPrev = nullptr;
};

// Step A: "$ name = expression" becomes "expression = name". Returns the
// position where "= name" went in, or -1.
int RewriteStatementMark(TRPLinks& st) {
    int removed = 0;
    while (st.Count() > 0 && st.GetItem(0)->Kind == rkStatement) {
        st.DeleteItem(0);
        ++removed;
    }
    if (removed == 0 || st.Count() < 2 || st.GetItem(0)->Kind != rkIdent || st.GetItem(1)->Kind != rkLet)
        return -1;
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
    TStatementBuilder(TRPCore& Core, TRPItems& Items, TRPLines& Work, TRPLines& Lines)
        : FCore(Core), FItems(Items), FLines(Lines), FSplitter(Work) {
        Work.Clear();
        Lines.Clear();
        // Phase 3: reverse-Polish order by an operator stack on which operands
        // wait too, until an item of lower or equal priority arrives. It runs
        // only when every statement passed steps A to C, and stops at the first
        // statement it cannot convert; each statement is converted right after
        // its own steps, while its items are at hand.
        if (const TRPFunc* operand = Core.Funcs.Find("")) FSentinelFunc = *operand;
        FSentinelFunc.Priority = -1;
        FSentinel.Func = &FSentinelFunc;
        FCompare = Core.Funcs.Find("==");
    }

    // Splits the items from First on; nothing once a statement failed steps A to C.
    void Feed(int First) {
        if (FFailed) return;
        Guard([&] { FSplitter.Feed(FItems, First, [this](TRPLinks& st) { Complete(st); }); });
    }

    // Completes the last statement; the code of the first failure, or 0.
    int32_t Finish() {
        if (!FFailed) Guard([&] { FSplitter.Finish([this](TRPLinks& st) { Complete(st); }); });
        if (!FFailed && FFailedAt) FItems.Current = FFailedAt;
        if (FCode != 0) FItems.SetError(FCode);
        return FCode;
    }

private:
    template <class Work>
    void Guard(Work work) {
        try {
            work();
        } catch (...) {
            // A statement that fails steps A to C leaves nothing converted.
            FCode = RPERR_PARSE;
            FLines.Clear();
            FFailed = true;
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
            FItems.Current = item;
            if (!compares) {
                if (item->Kind != rkIdent && item->Kind != rkLet) compares = true;
            } else if (item->Kind == rkLet) {
                item->Kind = rkCompare;
                item->Func = FCompare;
            }
            if (item->Kind == rkBinary && IsSignPosition(st, j)) FCore.SetUnarySign(item);
        }
        MarkTargets(st);
        if (FConverting) Convert(st);
    }

    void Convert(TRPLinks& st) {
        TRPLinks& out = *FLines.NewLinks();
        FOps.Clear();
        FOps.Push(&FSentinel);
        try {
            for (int j = 0; j < st.Count(); ++j) {
                TRPItem* item = st.GetItem(j);
                FItems.Current = item;
                if (!item->Func) throw EListError("statement item without table entry");
                while (FOps.Top()->Kind != rkOpen && item->Func->Priority <= FOps.Top()->Func->Priority)
                    out.Push(FOps.Pop());
                if (item->Kind == rkClose) {
                    TRPItem* open = FOps.Pop();
                    if (open == &FSentinel || open->Text != item->Func->Pair) {
                        FCode = RPERR_PARSEBRACKET;
                        break;
                    }
                    out.Push(item);
                    out.Push(open);
                } else {
                    FOps.Push(item);
                    // Signs in a row wait together, so --3 keeps both.
                    if (item->Kind == rkUnary)
                        while (j + 1 < st.Count() && st.GetItem(j + 1)->Kind == rkUnary) {
                            ++j;
                            FItems.Current = st.GetItem(j);
                            FOps.Push(st.GetItem(j));
                        }
                }
            }
        } catch (...) {
            if (FCode == 0) FCode = RPERR_PARSE;
        }
        for (TRPItem* item = FOps.Pop(); item; item = FOps.Pop())
            if (item != &FSentinel) out.Push(item);
        if (FCode != 0) {
            FConverting = false;
            FFailedAt = FItems.Current;
        }
    }

    TRPCore& FCore;
    TRPItems& FItems;
    TRPLines& FLines;
    TStatementSplitter FSplitter;
    TRPFunc FSentinelFunc;
    TRPItem FSentinel;
    TRPFunc* FCompare = nullptr;
    TRPLinks FOps;
    int32_t FCode = 0;
    bool FConverting = true;
    bool FFailed = false;              // a statement failed steps A to C
    TRPItem* FFailedAt = nullptr;      // Current when the conversion failed
};

}  // namespace

void TRPCore::SetUnarySign(TRPItem* Item) {
    if (Item->Text == "+") {
        Item->Kind = rkUnary;
        Item->Func = Funcs.Find("++");
    } else if (Item->Text == "-") {
        Item->Kind = rkUnary;
        Item->Func = Funcs.Find("--");
    }
}

int32_t TRPCore::Parse(TRPItems& Items, TRPLines& Lines) {
    Items.SetError(0);
    return BuildLines(Items, FParseWork, Lines);
}

int32_t TRPCore::TokenizeAndParse(const std::vector<std::string_view>& Text, TRPItems& Items, TRPLines& Lines) {
    Items.SetError(0);
    // The builder clears the statements; the tokenizer clears the items.
    TStatementBuilder builder(*this, Items, FParseWork, Lines);
    TokenizeLines(Text, Items, [&builder](int First) { builder.Feed(First); });
    return builder.Finish();
}

int32_t TRPCore::BuildLines(TRPItems& Items, TRPLines& Work, TRPLines& Lines) {
    TStatementBuilder builder(*this, Items, Work, Lines);
    builder.Feed(0);
    return builder.Finish();
}
