#include <cstring>

#include "LibFind.h"
#include "LibRPCore.h"
#include "LibSort.h"

int RPCompareText(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;   // memcmp compares unsigned bytes
    if (c != 0) return c;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {

// Shell sort of any of the lists by the text each element yields.
template <class List, class TextOf>
void SortByText(List& list, TextOf textOf) {
    ShellSort(&list, list.Count(), [&textOf](void* l, int i, int j) {
        auto& self = *static_cast<List*>(l);
        if (RPCompareText(textOf(self.Get(i)), textOf(self.Get(j))) <= 0) return false;
        self.Exchange(i, j);
        return true;
    });
}

}  // namespace

// ---- TRPFuncs

TRPFunc* TRPFuncs::NewFunc() {
    auto* func = new TRPFunc;
    Add(func);
    return func;
}

void TRPFuncs::SetFunc(TRPFunc* Func, std::string_view Name, int32_t Priority, std::string_view Pair,
                       std::string_view DispText, bool Disp, int32_t Kind, TRPProc Proc) {
    Func->Name = Name;
    Func->Priority = Priority;
    Func->Pair = Pair;
    Func->DispText = DispText;
    Func->Disp = Disp;
    Func->Kind = Kind;
    Func->Proc = Proc;
}

TRPFunc* TRPFuncs::Find(std::string_view Name) {
    KeyName = Name;
    int i = BinarySearch(this, Count(), nullptr, [](void* l, int index, const void*) {
        auto* self = static_cast<TRPFuncs*>(l);
        return RPCompareText(self->Get(index)->Name, self->KeyName);
    });
    return i < 0 ? nullptr : Get(i);
}

void TRPFuncs::Sort() {
    SortByText(*this, [](const TRPFunc* f) -> std::string_view { return f->Name; });
}

void TRPFuncs::Clear() {
    for (TRPFunc* func : FList) delete func;
    TRPList::Clear();
}

// ---- TRPItems

TRPItem* TRPItems::NewItem() {
    auto* item = new TRPItem;
    Add(item);
    return item;
}

void TRPItems::DeleteItem(int i) {
    TRPItem* item = Get(i);
    Delete(i);
    delete item;
}

int TRPItems::Find(const TRPItem* KeyItem) {
    Key = KeyItem;
    return BinarySearch(this, Count(), nullptr, [](void* l, int index, const void*) {
        auto* self = static_cast<TRPItems*>(l);
        return RPCompareText(self->Get(index)->Text, self->Key->Text);
    });
}

void TRPItems::Sort() {
    SortByText(*this, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

void TRPItems::SetError(int32_t Code) {
    if (Code != 0) {
        ErrItem = Current;
        ErrCode = Code;
    } else {
        ErrItem = nullptr;
        ErrCode = 0;
    }
}

void TRPItems::Clear() {
    // References into the list die with it.
    Key = nullptr;
    Current = nullptr;
    ErrItem = nullptr;
    for (TRPItem* item : FList) delete item;
    TRPList::Clear();
}

// ---- TRPLinks

void TRPLinks::AddAll(const TRPItems& Items) {
    for (int i = 0; i < Items.Count(); ++i) Add(Items.Get(i));
}

TRPItem* TRPLinks::Pop() {
    if (FList.empty()) return nullptr;
    TRPItem* item = FList.back();
    FList.pop_back();
    return item;
}

int TRPLinks::Find(const TRPItem* KeyItem) {
    Key = KeyItem;
    return BinarySearch(this, Count(), nullptr, [](void* l, int index, const void*) {
        auto* self = static_cast<TRPLinks*>(l);
        return RPCompareText(self->Get(index)->Text, self->Key->Text);
    });
}

void TRPLinks::Sort() {
    SortByText(*this, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

// ---- TRPLines

TRPLinks* TRPLines::NewLinks() {
    auto* links = new TRPLinks;
    Add(links);
    return links;
}

void TRPLines::Clear() {
    for (TRPLinks* links : FList) delete links;
    TRPList::Clear();
}
