// The variable table: lookups across growth, replacing, forgetting and emptying, the sorted walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LibRPCore.h"

namespace {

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
  EXPECT_EQ(table.Count(), 5000);
  for (int i = 0; i < 5000; i += 7)
    EXPECT_EQ(table.Find(made[static_cast<size_t>(i)]->Text), made[static_cast<size_t>(i)]);
  EXPECT_EQ(table.Find("v5000"), nullptr);
  EXPECT_EQ(table.Find("v"), nullptr);

  // Put replaces the entry of the same name.
  TRPItem* other = items.NewItem();
  other->Text = "v12";
  table.Put(other);
  EXPECT_EQ(table.Find("v12"), other);
  EXPECT_EQ(table.Count(), 5000);

  // Forgotten names are empty entries: not found, not counted, not walked,
  // and an empty slot again when asked for.
  table.Forget();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.Find("v12"), nullptr);
  EXPECT_TRUE(table.SortedEntries().empty());
  table.Slot("v9") = made[9];
  table.Slot("w") = other;
  EXPECT_EQ(table.Find("v9"), made[9]);
  EXPECT_EQ(table.Find("w"), other);
  const auto entries = table.SortedEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "v9");
  EXPECT_EQ(entries[1].first, "w");

  // Forgetting a table of far more names than variables empties it for good.
  table.Forget();
  table.Forget();
  EXPECT_EQ(table.Count(), 0);
  table.Slot("x") = other;
  EXPECT_EQ(table.Find("x"), other);
  table.Clear();
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_EQ(table.Count(), 0);
}

}  // namespace
