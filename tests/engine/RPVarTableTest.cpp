// The variable table: lookups across growth, replacing, forgetting and emptying, the sorted walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LibRPCore.h"

namespace {

// The variables the table holds: the entries the sorted walk gives.
int Count(const TRPVarTable& table) { return static_cast<int>(table.SortedEntries().size()); }

TEST(RPVarTableTest, NamesFoundAcrossGrowthAndForgotten) {
  TRPItems items;
  TRPVarTable table;
  // Many names, so that the slots grow several times; names that are
  // prefixes of others, and the empty name.
  std::vector<TRPItem*> made;
  for (int i = 0; i < 5000; ++i) {
    TRPItem* item = items.NewItem();
    item->Text = i == 0 ? std::string() : "v" + std::to_string(i);
    made.push_back(item);
    TRPItem*& slot = table.Slot(item->Text);
    EXPECT_EQ(slot, nullptr);
    slot = item;
  }
  auto var = [&made](int i) { return made[static_cast<size_t>(i)]; };
  EXPECT_EQ(Count(table), 5000);
  for (int i = 0; i < 5000; i += 7) EXPECT_EQ(table.Find(var(i)->Text), var(i));
  EXPECT_EQ(table.Find("v5000"), nullptr);
  EXPECT_EQ(table.Find("v"), nullptr);

  // Put replaces the entry of the same name.
  TRPItem* other = items.NewItem();
  other->Text = "v12";
  table.Put(other);
  EXPECT_EQ(table.Find("v12"), other);
  EXPECT_EQ(Count(table), 5000);

  // Entered again mostly in the order of before, with a stretch reversed
  // and new names in between, each read back a few names later: every
  // name keeps one entry.
  table.Forget();
  EXPECT_EQ(Count(table), 0);
  EXPECT_EQ(table.Find("v12"), nullptr);
  EXPECT_TRUE(table.SortedEntries().empty());
  for (int i = 0; i < 5000; ++i) {
    const int k = i >= 100 && i < 200 ? 299 - i : i;
    TRPItem*& slot = table.Slot(var(k)->Text);
    EXPECT_EQ(slot, nullptr) << var(k)->Text;
    slot = var(k);
    if (i % 1000 == 0) table.Slot("new" + std::to_string(i)) = other;
    if (i >= 3 && (i < 100 || i >= 203)) {
      EXPECT_EQ(table.Find(var(i - 3)->Text), var(i - 3));
    }
  }
  EXPECT_EQ(Count(table), 5005);
  for (int i = 0; i < 5000; i += 3) EXPECT_EQ(table.Find(var(i)->Text), var(i));
  EXPECT_EQ(table.Find("new2000"), other);

  // A few names after many: the entries not given again are passed over.
  table.Forget();
  table.Slot("v9") = var(9);
  table.Slot("w") = other;
  EXPECT_EQ(table.Find("v9"), var(9));
  EXPECT_EQ(table.Find("v10"), nullptr);
  EXPECT_EQ(table.Find("w"), other);
  const auto entries = table.SortedEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "v9");
  EXPECT_EQ(entries[1].first, "w");

  // Forgetting a table of far more names than variables empties it for good.
  table.Forget();
  EXPECT_EQ(Count(table), 0);
  EXPECT_EQ(table.Find("v9"), nullptr);
  table.Slot("x") = other;
  EXPECT_EQ(table.Find("x"), other);
  table.Clear();
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_EQ(Count(table), 0);
}

// Names of every length up to three words, each beside names that differ from
// it in one byte only, at every place, and the same bytes one shorter: each
// is its own entry, found again after the others are entered.
TEST(RPVarTableTest, NamesDifferingInOneByteAreDistinct) {
  TRPItems items;
  TRPVarTable table;
  std::vector<TRPItem*> made;
  for (size_t length = 1; length <= 24; ++length) {
    const std::string base(length, 'a');
    std::vector<std::string> names{base, base.substr(0, length - 1)};
    for (size_t at = 0; at < length; ++at) {
      std::string other = base;
      other[at] = 'b';
      names.push_back(other);
    }
    for (const std::string& name : names) {
      TRPItem*& slot = table.Slot(name);
      if (slot) continue;  // the shorter name of one length is the base of the one before
      TRPItem* item = items.NewItem();
      item->Text = name;
      slot = item;
      made.push_back(item);
    }
  }
  EXPECT_EQ(Count(table), static_cast<int>(made.size()));
  for (const TRPItem* item : made) EXPECT_EQ(table.Find(item->Text), item) << item->Text;
  EXPECT_EQ(table.Find(std::string(25, 'a')), nullptr);
  EXPECT_EQ(table.Find(std::string(12, 'c')), nullptr);
}

}  // namespace
