#pragma once
// The variable table of an evaluation: one item reference per folded name,
// hashed, with names kept for the next evaluation of the same note.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TRPItem;
class TRPItems;

// The variables known to the statement being evaluated, one reference per
// folded name. Every use of a variable looks it up and a long note assigns
// thousands of names, so the names lie one after another in one buffer, in
// the order they were entered, and the hash slots hold only indexes. A note
// evaluated again assigns its names in the order it did the last time, and
// reads mostly names assigned a few lines before: Slot tries the name after
// the one it gave last, and Find the few names given last, before the slots,
// whose places are spread over the whole table. The byte-ordered walk that
// storing the variables needs is made on demand by SortedEntries.
class TRPVarTable {
 public:
  using TEntry = std::pair<std::string_view, TRPItem*>;  // name and item

  TRPItem* Find(std::string_view name) const;
  // Enters Item under its Text, replacing an entry of the same name.
  void Put(TRPItem* item);
  // The entry of Name, made empty (null) when there is none. The reference
  // holds until the next name is entered.
  TRPItem*& Slot(std::string_view name);
  void AddAll(const TRPItems& items);
  void Clear();
  // Empties the table for one that is filled again with mostly the same
  // names, as the next evaluation of a note is: the names stay, as empty
  // entries that Find and the walks pass over, so that they are not
  // made again one by one. A table holding far more names than it had
  // variables is emptied for good.
  void Forget();

  // The entries whose item Keep accepts, in byte order of their names
  // (compared as unsigned bytes). The names stay valid until the table changes.
  template <class Keep>
  std::vector<TEntry> SortedEntries(Keep keep) const {
    std::vector<TEntry> entries;
    for (const TName& n : names_)
      if (n.Item && keep(n.Item)) entries.emplace_back(NameOf(n), n.Item);
    SortEntries(entries);
    return entries;
  }
  std::vector<TEntry> SortedEntries() const {
    return SortedEntries([](const TRPItem*) { return true; });
  }

 private:
  struct TName {
    uint32_t Offset;  // in text_
    uint32_t Length;
    TRPItem* Item;
  };
  // A slot: the name's hash beside its index, so that most slots of other
  // names are passed over without reading their names.
  struct TSlot {
    uint32_t Hash;
    uint32_t Index;  // in names_, plus one; 0 for an empty slot
  };

  std::string_view NameOf(const TName& n) const { return {text_.data() + n.Offset, n.Length}; }
  // N is Name.
  bool Is(const TName& n, std::string_view name) const;
  // A name given lately, by its hash.
  struct TRecent {
    uint32_t Hash = 0;
    uint32_t Index = 0;  // in names_, plus one; 0 for none
  };
  static constexpr size_t kRecent = 16;

  // The slot of Name: its own, or the empty one where it would go.
  size_t Probe(std::string_view name, uint32_t hash) const;
  // The index of Name among the names given lately, or -1.
  ptrdiff_t Recent(std::string_view name, uint32_t hash) const;
  void Remember(uint32_t hash, size_t index) const {
    recent_[hash % kRecent] = {hash, static_cast<uint32_t>(index + 1)};
  }
  void Grow();
  static void SortEntries(std::vector<TEntry>& entries);

  std::string text_;
  std::vector<TName> names_;
  // A power of two of them, at most three quarters used: a slot is 8 bytes,
  // so the probes past a taken one mostly stay in its cache line.
  std::vector<TSlot> slots_;
  size_t next_ = 0;  // the name after the one Slot gave last
  mutable TRecent recent_[kRecent];
};
