// TRPVarTable: names in one buffer, open-addressed slots of indexes, the sorted walk.
#include "engine/RPVarTable.h"

#include <algorithm>
#include <cstring>

#include "engine/LibRPCore.h"
#include "engine/RPPrefixSort.h"

namespace {

uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

uint32_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

// A name read a word at a time, the last word overlapping the one before
// (nothing beyond the name is read): up to eight bytes and the length make a
// distinct word, which most names are. Spread over the high bits, from which
// the slot is taken.
inline uint32_t HashOf(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  uint64_t h;
  if (n > 8) {
    h = n;
    for (size_t i = 0; i + 8 < n; i += 8) h = (h ^ Load64(p + i)) * kMix;
    h ^= Load64(p + n - 8);
  } else if (n >= 4) {
    h = (Load32(p) | uint64_t{Load32(p + n - 4)} << 32) ^ n;
  } else {
    h = n == 0 ? 0
               : static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
                     static_cast<unsigned char>(p[n - 1]) << 16 | n << 24;
  }
  h *= kMix;
  return static_cast<uint32_t>((h ^ (h >> 29)) * kMix >> 32);
}

// The N bytes at A and B are the same: short names without a call.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  if (n > 8) return std::memcmp(a, b, n) == 0;
  if (n >= 4) return Load32(a) == Load32(b) && Load32(a + n - 4) == Load32(b + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

[[gnu::always_inline]] inline bool TRPVarTable::Is(const TName& n, std::string_view name) const {
  return n.Length == name.size() && SameBytes(text_.data() + n.Offset, name.data(), name.size());
}

size_t TRPVarTable::Probe(std::string_view name, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& s = slots_[i];
    if (s.Index == 0) return i;
    if (s.Hash != hash) continue;
    const TName& n = names_[s.Index - 1];
    if (Is(n, name)) return i;
  }
}

[[gnu::always_inline]] inline ptrdiff_t TRPVarTable::Recent(std::string_view name, uint32_t hash) const {
  const TRecent& r = recent_[hash % kRecent];
  if (r.Index == 0 || r.Hash != hash || !Is(names_[r.Index - 1], name)) return -1;
  return static_cast<ptrdiff_t>(r.Index - 1);
}

TRPItem* TRPVarTable::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const uint32_t hash = HashOf(name);
  if (const ptrdiff_t recent = Recent(name, hash); recent >= 0) return names_[static_cast<size_t>(recent)].Item;
  const TSlot& s = slots_[Probe(name, hash)];
  if (s.Index == 0) return nullptr;
  Remember(hash, s.Index - 1);
  return names_[s.Index - 1].Item;
}

TRPItem*& TRPVarTable::Slot(std::string_view name) {
  const uint32_t hash = HashOf(name);
  size_t index;
  if (next_ < names_.size() && Is(names_[next_], name)) {
    index = next_;
  } else {
    if (4 * (names_.size() + 1) > 3 * slots_.size()) Grow();
    TSlot& s = slots_[Probe(name, hash)];
    if (s.Index == 0) {
      names_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size()), nullptr});
      text_.append(name);
      s = {hash, static_cast<uint32_t>(names_.size())};
    }
    index = s.Index - 1;
  }
  next_ = index + 1;
  Remember(hash, index);
  return names_[index].Item;
}

void TRPVarTable::Grow() {
  std::vector<TSlot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 64 : 2 * old.size(), TSlot{0, 0});
  const size_t mask = slots_.size() - 1;
  for (const TSlot& s : old) {
    if (s.Index == 0) continue;
    size_t i = s.Hash & mask;
    while (slots_[i].Index != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void TRPVarTable::Put(TRPItem* item) { Slot(item->Text) = item; }

void TRPVarTable::AddAll(const TRPItems& items) {
  for (int i = 0; i < items.Count(); ++i) Put(items.Get(i));
}

void TRPVarTable::Clear() {
  next_ = 0;
  for (TRecent& r : recent_) r = {};
  text_.clear();
  names_.clear();
  std::fill(slots_.begin(), slots_.end(), TSlot{0, 0});
}

void TRPVarTable::Forget() {
  size_t used = 0;
  for (TName& n : names_) {
    used += n.Item != nullptr;
    n.Item = nullptr;
  }
  next_ = 0;
  if (names_.size() > 2 * used + 4096) {
    Clear();
    // The room of the names goes with them.
    text_.shrink_to_fit();
    names_.shrink_to_fit();
    slots_.clear();
    slots_.shrink_to_fit();
  }
}

void TRPVarTable::SortEntries(std::vector<TEntry>& entries) {
  // Names are unique, so the order is complete.
  RPSortDistinctTexts(entries, [](const TEntry& e) { return e.first; });
}
