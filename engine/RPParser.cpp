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
// Done is called with each statement as soon as it is complete: the decisions
// here look only at the statement being filled and at the item put last.
template <class Done>
void SplitStatements(TRPItems& items, TRPLines& work, Done done) {
    TRPLinks* current = nullptr;
    TRPItem* prev = nullptr;
    auto start = [&] {
        if (current) done(*current);
        current = work.NewLinks();
    };
    for (int i = 0; i < items.Count(); ++i) {
        TRPItem* item = items.GetItem(i);
        if (IsPassedOver(item->Kind)) continue;
        items.Current = item;
        if (!current || StartsStatement(item, prev)) start();
        // A line that starts with "-" continues the statement above unless
        // that one is a "$" statement or ends in an assignment to a name.
        if (prev && item->Kind == rkBinary && item->Text == "-" && item->Line != prev->Line) {
            if (current->Count() > 0 && current->GetItem(0)->Kind == rkStatement) start();
            int n = current->Count();
            if (n >= 2 && current->GetItem(n - 1)->Kind == rkIdent && current->GetItem(n - 2)->Kind == rkLet) start();
        }
        current->AddItem(item);
        prev = item;
    }
    if (current) done(*current);
}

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

int32_t TRPCore::BuildLines(TRPItems& Items, TRPLines& Work, TRPLines& Lines) {
    Work.Clear();
    Lines.Clear();
    int32_t code = 0;

    // Phase 3: reverse-Polish order by an operator stack on which operands
    // wait too, until an item of lower or equal priority arrives. It runs
    // only when every statement passed steps A to C, and stops at the first
    // statement it cannot convert; each statement is converted right after
    // its own steps, while its items are at hand.
    TRPFunc sentinelFunc;
    if (const TRPFunc* operand = Funcs.Find("")) sentinelFunc = *operand;
    sentinelFunc.Priority = -1;
    TRPItem sentinel;
    sentinel.Func = &sentinelFunc;
    TRPLinks ops;
    bool converting = true;
    TRPItem* failedAt = nullptr;   // Current when the conversion failed
    auto convert = [&](TRPLinks& st) {
        TRPLinks& out = *Lines.NewLinks();
        ops.Clear();
        ops.Push(&sentinel);
        try {
            for (int j = 0; j < st.Count(); ++j) {
                TRPItem* item = st.GetItem(j);
                Items.Current = item;
                if (!item->Func) throw EListError("statement item without table entry");
                while (ops.Top()->Kind != rkOpen && item->Func->Priority <= ops.Top()->Func->Priority)
                    out.Push(ops.Pop());
                if (item->Kind == rkClose) {
                    TRPItem* open = ops.Pop();
                    if (open == &sentinel || open->Text != item->Func->Pair) {
                        code = RPERR_PARSEBRACKET;
                        break;
                    }
                    out.Push(item);
                    out.Push(open);
                } else {
                    ops.Push(item);
                    // Signs in a row wait together, so --3 keeps both.
                    if (item->Kind == rkUnary)
                        while (j + 1 < st.Count() && st.GetItem(j + 1)->Kind == rkUnary) {
                            ++j;
                            Items.Current = st.GetItem(j);
                            ops.Push(st.GetItem(j));
                        }
                }
            }
        } catch (...) {
            if (code == 0) code = RPERR_PARSE;
        }
        for (TRPItem* item = ops.Pop(); item; item = ops.Pop())
            if (item != &sentinel) out.Push(item);
        if (code != 0) {
            converting = false;
            failedAt = Items.Current;
        }
    };

    try {
        TRPFunc* compare = Funcs.Find("==");
        SplitStatements(Items, Work, [&](TRPLinks& st) {
            int inserted = RewriteStatementMark(st);
            // Step B, right to left: once something other than a name or "="
            // has been seen, every "=" further left compares; a + or - in an
            // operand's place is a sign.
            bool compares = false;
            for (int j = inserted >= 0 ? inserted - 1 : st.Count() - 1; j >= 0; --j) {
                TRPItem* item = st.GetItem(j);
                Items.Current = item;
                if (!compares) {
                    if (item->Kind != rkIdent && item->Kind != rkLet) compares = true;
                } else if (item->Kind == rkLet) {
                    item->Kind = rkCompare;
                    item->Func = compare;
                }
                if (item->Kind == rkBinary && IsSignPosition(st, j)) SetUnarySign(item);
            }
            MarkTargets(st);
            if (converting) convert(st);
        });
        if (failedAt) Items.Current = failedAt;
    } catch (...) {
        // A statement that fails steps A to C leaves nothing converted.
        code = RPERR_PARSE;
        Lines.Clear();
    }
    if (code != 0) Items.SetError(code);
    return code;
}
