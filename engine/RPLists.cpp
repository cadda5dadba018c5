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

void TRPItems::SortDistinct() {
  // The first eight bytes of each text as a number that orders as the bytes
  // do, at hand beside the item: most texts differ there, and the items are
  // not visited again for them.
  std::vector<std::pair<uint64_t, TRPItem*>> keyed;
  keyed.reserve(list_.size());
  for (TRPItem* item : list_) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
      prefix = prefix << 8 | (i < item->Text.size() ? static_cast<unsigned char>(item->Text[i]) : 0u);
    keyed.emplace_back(prefix, item);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : RPCompareText(a.second->Text, b.second->Text) < 0;
  });
  for (size_t i = 0; i < keyed.size(); ++i) list_[i] = keyed[i].second;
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

// ---- TRPVarTable

TRPItem* TRPVarTable::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second;
}

void TRPVarTable::Forget() {
  size_t used = 0;
  for (auto& entry : entries_) {
    used += entry.second != nullptr;
    entry.second = nullptr;
  }
  if (entries_.size() > 2 * used + 4096) entries_.clear();
}

int TRPVarTable::Count() const {
  int count = 0;
  for (const auto& entry : entries_) count += entry.second != nullptr;
  return count;
}

TRPItem*& TRPVarTable::Slot(std::string_view name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) it = entries_.emplace(std::string(name), nullptr).first;
  return it->second;
}

void TRPVarTable::Put(TRPItem* item) { entries_.insert_or_assign(item->Text, item); }

void TRPVarTable::AddAll(const TRPItems& items) {
  for (int i = 0; i < items.Count(); ++i) Put(items.Get(i));
}

namespace {

// The first eight bytes of a name as a big-endian number, padded with zeros:
// names whose keys differ are in the order of their keys, so most compares
// of a long list need no walk over the texts.
uint64_t PrefixKey(std::string_view name) {
  uint64_t key = 0;
  const size_t n = name.size() < 8 ? name.size() : 8;
  for (size_t i = 0; i < 8; ++i) key = (key << 8) | (i < n ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

}  // namespace

void TRPVarTable::SortEntries(std::vector<TEntry>& entries) {
  struct Keyed {
    uint64_t Key;
    TEntry Entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (const TEntry& e : entries) keyed.push_back({PrefixKey(e.first), e});
  // Names are unique, so the order is complete.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.Key != b.Key) return a.Key < b.Key;
    return RPCompareText(a.Entry.first, b.Entry.first) < 0;
  });
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].Entry;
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
