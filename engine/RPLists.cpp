// The engine's lists: function table, items, a statement's links and variables, sorted and searched by text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/LibRPCore.h"

#include "foundation/LibFind.h"
#include "foundation/LibSort.h"

int RPCompareText(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;  // memcmp compares unsigned bytes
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

// Binary search of a list sorted by text, as BinarySearch does it (the same
// probes, so the same index among equal texts), without a call through a
// function object per probe: every token and every variable read comes here.
template <class List, class TextOf>
int SearchByText(const List& list, std::string_view key, TextOf textOf) {
  return BinarySearchBy(list.Count(), [&](int i) { return RPCompareText(textOf(list.Get(i)), key); });
}

}  // namespace

// ---- TRPFuncs

TRPFunc* TRPFuncs::NewFunc() {
  auto* func = new TRPFunc;
  Add(func);
  return func;
}

void TRPFuncs::SetFunc(TRPFunc* func, std::string_view name, int32_t priority, std::string_view pair,
                       std::string_view dispText, bool disp, int32_t kind, TRPProc proc) {
  func->Name = name;
  func->Priority = priority;
  func->Pair = pair;
  func->DispText = dispText;
  func->Disp = disp;
  func->Kind = kind;
  func->Proc = proc;
}

TRPFunc* TRPFuncs::Find(std::string_view name) {
  KeyName = name;
  int i = SearchByText(*this, name, [](const TRPFunc* f) -> std::string_view { return f->Name; });
  return i < 0 ? nullptr : Get(i);
}

void TRPFuncs::Sort() {
  SortByText(*this, [](const TRPFunc* f) -> std::string_view { return f->Name; });
}

void TRPFuncs::Clear() {
  for (TRPFunc* func : list_) delete func;
  TRPList::Clear();
}

// ---- TRPItems

constexpr size_t kBlockSize = 512;

// NewItem blanks a reused item field by field: a field added to TRPItem must be
// blanked there too.
static_assert(sizeof(TRPItem) == 112, "TRPItem changed: check TRPItems::NewItem");

TRPItem* TRPItems::NewItem() {
  if (used_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<TRPItem[]>(kBlockSize));
  TRPItem* item = &blocks_[used_ / kBlockSize][used_ % kBlockSize];
  ++used_;
  // A blank item again (as a new TRPItem); the texts keep their room.
  item->Text.clear();
  item->OrgText.clear();
  item->Col = 0;
  item->Line = 0;
  item->RoundMode = -1;
  item->RoundDigits = 0;
  item->Value = 0;
  item->State = 0;
  item->Kind = rkNumber;
  item->Mark = rmNone;
  item->Func = nullptr;
  Add(item);
  return item;
}

void TRPItems::DeleteItem(int i) { Delete(i); }

int TRPItems::Find(const TRPItem* keyItem) {
  Key = keyItem;
  return SearchByText(*this, keyItem->Text, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

void TRPItems::Sort() {
  SortByText(*this, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

void TRPItems::SetError(int32_t code) {
  if (code != 0) {
    ErrItem = Current;
    ErrCode = code;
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
  TRPList::Clear();
  used_ = 0;
}

void TRPItems::Release() {
  Clear();
  list_.shrink_to_fit();
  blocks_.clear();
  blocks_.shrink_to_fit();
}

// ---- TRPLinks

void TRPLinks::AddAll(const TRPItems& items) {
  for (int i = 0; i < items.Count(); ++i) Add(items.Get(i));
}

int TRPLinks::Find(const TRPItem* keyItem) {
  Key = keyItem;
  return SearchByText(*this, keyItem->Text, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

void TRPLinks::Sort() {
  SortByText(*this, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

// ---- TRPLines

TRPLinks* TRPLines::NewLinks() {
  if (used_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<TRPLinks[]>(kBlockSize));
  TRPLinks* links = &blocks_[used_ / kBlockSize][used_ % kBlockSize];
  ++used_;
  links->Clear();
  links->Key = nullptr;
  Add(links);
  return links;
}

void TRPLines::Clear() {
  TRPList::Clear();
  used_ = 0;
}

void TRPLines::Release() {
  Clear();
  list_.shrink_to_fit();
  blocks_.clear();
  blocks_.shrink_to_fit();
}
