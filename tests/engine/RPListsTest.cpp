// The engine's lists: new items, byte-order sorting, links, the stack, index errors, deletes, the function table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"
#include "engine/RPPrefixSort.h"

namespace {

std::vector<std::string> TextsOf(const TRPItems& items) {
  std::vector<std::string> out;
  for (int i = 0; i < items.Count(); ++i) out.push_back(items.GetItem(i)->Text);
  return out;
}

TEST(RPListsTest, NewItemIsABlankNumber) {
  TRPItems items;
  TRPItem* item = items.NewItem();
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(item->Text, "");
  EXPECT_EQ(item->RoundMode, -1);
  EXPECT_EQ(item->RoundDigits, 0);
  EXPECT_EQ(item->Value, 0);
  EXPECT_EQ(item->State, 0);
  EXPECT_EQ(item->Kind, rkNumber);
  EXPECT_EQ(item->Mark, rmNone);
  EXPECT_EQ(item->Func, nullptr);
}

TEST(RPListsTest, SortOrdersByUnsignedBytes) {
  // A lead byte (0x82) sorts after every ASCII letter; upper case before lower.
  TRPItems items;
  for (const char* t : {"abd", "\x82\xA0", "abc", "a", "ab", "B", "z"}) items.NewItem()->Text = t;
  items.Sort();
  EXPECT_EQ(TextsOf(items), (std::vector<std::string>{"B", "a", "ab", "abc", "abd", "z", "\x82\xA0"}));

  TRPItem key;
  for (const char* t : {"B", "abc", "\x82\xA0", "z"}) {
    key.Text = t;
    int i = items.Find(&key);
    ASSERT_GE(i, 0) << t;
    EXPECT_EQ(items.GetItem(i)->Text, t);
  }
  key.Text = "abe";
  EXPECT_EQ(items.Find(&key), -1);
  key.Text = "";
  EXPECT_EQ(items.Find(&key), -1);

  TRPItems empty;
  EXPECT_EQ(empty.Find(&key), -1);
}

// Items sorted as the engine sorts a list whose texts all differ (its
// variables): by RPSortDistinctTexts.
void SortDistinct(std::vector<TRPItem*>& items) {
  RPSortDistinctTexts(items, [](const TRPItem* item) -> std::string_view { return item->Text; });
}

std::vector<std::string> TextsOf(const std::vector<TRPItem*>& items) {
  std::vector<std::string> out;
  for (const TRPItem* item : items) out.push_back(item->Text);
  return out;
}

// SortDistinct of Texts gives the order Sort gives; Distinct (when given) keeps
// the list SortDistinct made, over items of Owner. Returns that order.
std::vector<std::string> ExpectSortDistinctAsSort(const std::vector<std::string>& texts, TRPItems& owner,
                                                  std::vector<TRPItem*>& distinct) {
  TRPItems sorted;
  for (const std::string& t : texts) {
    sorted.NewItem()->Text = t;
    TRPItem* item = owner.NewItem();
    item->Text = t;
    distinct.push_back(item);
  }
  sorted.Sort();
  SortDistinct(distinct);
  EXPECT_EQ(TextsOf(distinct), TextsOf(sorted));
  return TextsOf(sorted);
}

std::vector<std::string> ExpectSortDistinctAsSort(const std::vector<std::string>& texts) {
  TRPItems owner;
  std::vector<TRPItem*> distinct;
  return ExpectSortDistinctAsSort(texts, owner, distinct);
}

TEST(RPListsTest, SortDistinctOrdersAsSortDoes) {
  // Texts that differ only after their eighth byte, proper prefixes, a lead
  // byte and a byte 0 inside a text.
  const std::vector<std::string> texts = {"abcdefghij", "\x82\xA0", "abcdefgh", "abcdefghi",
                                          "B",          "abcdefgi", "z",        std::string("abcdefgh\0x", 10),
                                          "a",          "abcdefg"};
  ExpectSortDistinctAsSort(texts);
}

TEST(RPListsTest, SortDistinctOrdersLongListsAsSortDoes) {
  // Enough texts for the radix passes: runs sharing their first 8 and 16
  // bytes, names of a chain, lead bytes, and texts that differ only by a
  // trailing byte 0, in a scrambled order.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string((i * 7919) % 300);
    texts.push_back("v" + n);
    texts.push_back("quantity" + n);
    texts.push_back("quantity_subtotal" + n);
    texts.push_back("\x82\xA0" + n);
  }
  // Short texts over a few bytes, the byte 0 and a high byte among them,
  // so that the buckets of every byte position are uneven and nested.
  const char alphabet[] = {'a', 'b', '\0', '\xFF', 'z'};
  for (uint32_t i = 0, seed = 1; i < 3000; ++i) {
    std::string t;
    seed = seed * 1103515245u + 12345u;
    for (uint32_t len = 1 + (seed >> 16) % 19, r = seed; len > 0; --len, r = r * 2654435761u + 1u)
      t += alphabet[(r >> 24) % 5];
    texts.push_back(t);
  }
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  std::rotate(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(texts.size() / 3), texts.end());
  texts.push_back("quantity_subtotal");
  texts.push_back(std::string("quantity_subtotal\0", 18));
  texts.push_back("quantity");
  // A sorted list is left as it is.
  TRPItems owner;
  std::vector<TRPItem*> distinct;
  const std::vector<std::string> sorted = ExpectSortDistinctAsSort(texts, owner, distinct);
  SortDistinct(distinct);
  EXPECT_EQ(TextsOf(distinct), sorted);
}

TEST(RPListsTest, LinksSortAndFindByTheTextOfTheirItems) {
  TRPItems items;
  for (const char* t : {"y", "x", "\x82\xA0", "b"}) items.NewItem()->Text = t;
  TRPLinks links;
  links.AddAll(items);
  links.Sort();
  std::vector<std::string> order;
  for (int i = 0; i < links.Count(); ++i) order.push_back(links.GetItem(i)->Text);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "x", "y", "\x82\xA0"}));
  TRPItem key;
  key.Text = "x";
  EXPECT_EQ(links.Find(&key), 1);
  // The items themselves stay where they were.
  EXPECT_EQ(items.GetItem(0)->Text, "y");
}

TEST(RPListsTest, StackOperationsOnAnEmptyAndAFilledList) {
  TRPLinks stack;
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_EQ(stack.Pop(), nullptr);
  TRPItem a, b, c;
  stack.SetTop(&a);
  EXPECT_EQ(stack.Count(), 0);

  EXPECT_EQ(stack.Push(&a), &a);
  EXPECT_EQ(stack.AddItem(&b), 1);
  stack.SetTop(&c);
  EXPECT_EQ(stack.Top(), &c);
  stack.InsertItem(0, &b);
  EXPECT_EQ(stack.GetItem(0), &b);
  stack.DeleteItem(0);
  EXPECT_EQ(stack.Pop(), &c);
  EXPECT_EQ(stack.Pop(), &a);
  EXPECT_EQ(stack.Pop(), nullptr);
}

TEST(RPListsTest, IndexOutsideTheListRaisesAListError) {
  TRPLinks links;
  TRPItem a;
  links.Push(&a);
  EXPECT_THROW(links.GetItem(1), EListError);
  EXPECT_THROW(links.GetItem(-1), EListError);
  EXPECT_THROW(links.InsertItem(3, &a), EListError);
  EXPECT_NO_THROW(links.InsertItem(1, &a));
}

TEST(RPListsTest, SetErrorRecordsTheCurrentItemAndZeroClears) {
  TRPItems items;
  TRPItem* a = items.NewItem();
  items.Current = a;
  items.SetError(-5);
  EXPECT_EQ(items.ErrItem, a);
  EXPECT_EQ(items.ErrCode, -5);
  items.SetError(0);
  EXPECT_EQ(items.ErrItem, nullptr);
  EXPECT_EQ(items.ErrCode, 0);
}

TEST(RPListsTest, DeleteItemFreesAndShifts) {
  TRPItems items;
  for (const char* t : {"a", "b", "c"}) items.NewItem()->Text = t;
  items.DeleteItem(1);
  EXPECT_EQ(TextsOf(items), (std::vector<std::string>{"a", "c"}));
}

TEST(RPListsTest, FreeingStatementsLeavesTheirItems) {
  // Run under the address sanitizer, a statement list that freed its items
  // would fail here on the reads that follow.
  TRPItems items;
  for (const char* t : {"1", "2"}) items.NewItem()->Text = t;
  {
    TRPLines lines;
    lines.NewLinks()->AddAll(items);
    lines.NewLinks()->Push(items.GetItem(1));
    EXPECT_EQ(lines.GetLinks(1)->Count(), 1);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    lines.NewLinks()->AddAll(items);
  }
  EXPECT_EQ(items.GetItem(0)->Text, "1");
  EXPECT_EQ(items.GetItem(1)->Text, "2");
}

TEST(RPListsTest, FuncTableFindsByExactName) {
  TRPFuncs funcs;
  TRPFuncs::SetFunc(funcs.NewFunc(), "sin", 8, "", "", true, rkFunction, &TRPCore::FnSin);
  TRPFuncs::SetFunc(funcs.NewFunc(), "", 9, "", "", true, rkNumber, nullptr);
  TRPFuncs::SetFunc(funcs.NewFunc(), "(", 10, ")", "", true, rkOpen, nullptr);
  TRPFunc* blank = funcs.NewFunc();
  EXPECT_EQ(blank->Priority, -1);
  EXPECT_TRUE(blank->Disp);
  EXPECT_EQ(blank->Proc, nullptr);
  TRPFuncs::SetFunc(blank, "sinh", 8, "", "", true, rkFunction, &TRPCore::FnSinh);
  funcs.Sort();
  ASSERT_NE(funcs.Find("sin"), nullptr);
  EXPECT_EQ(funcs.Find("sin")->Proc, &TRPCore::FnSin);
  EXPECT_EQ(funcs.Find("(")->Pair, ")");
  EXPECT_EQ(funcs.Find("")->Kind, rkNumber);
  EXPECT_EQ(funcs.Find("si"), nullptr);
  EXPECT_EQ(funcs.Find("SIN"), nullptr);
}

}  // namespace
