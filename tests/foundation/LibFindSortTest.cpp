// BinarySearch and ShellSort through their callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/LibFind.h"
#include "foundation/LibSort.h"

namespace {

// Reads the element at index from the vector behind list and returns -1, 0 or 1 as it is below,
// equal to or above the int key.
int CompareAt(void* list, int index, const void* key) {
  int element = (*static_cast<std::vector<int>*>(list))[index];
  int k = *static_cast<const int*>(key);
  return element < k ? -1 : element > k ? 1 : 0;
}

TEST(LibFind, BinarySearch) {
  std::vector<int> v = {1, 3, 5, 7, 9, 11};
  struct Case {
    int key, want;
  };
  // Hits at the first, a middle and the last index; misses below the first, between two elements
  // and above the last must give -1.
  const Case cases[] = {{1, 0}, {5, 2}, {11, 5}, {0, -1}, {4, -1}, {12, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(BinarySearch(&v, static_cast<int>(v.size()), &c.key, CompareAt), c.want) << c.key;

  // The probes follow the halving: middle of 0..5 is 2, then 3..5 gives 4.
  std::vector<int> probes;
  int key = 9;
  BinarySearch(&v, 6, &key, [&](void* l, int i, const void* k) {
    probes.push_back(i);
    return CompareAt(l, i, k);
  });
  EXPECT_EQ(probes, (std::vector<int>{2, 4}));

  int calls = 0;
  // The comma operator makes the callback report a match, so a count of zero must return -1
  // without ever calling it.
  EXPECT_EQ(BinarySearch(&v, 0, &key, [&](void*, int, const void*) { return ++calls, 0; }), -1);
  EXPECT_EQ(calls, 0);

  // With all elements equal, any index of the run counts as found.
  std::vector<int> same = {2, 2, 2, 2};
  key = 2;
  int found = BinarySearch(&same, 4, &key, CompareAt);
  EXPECT_GE(found, 0);
  EXPECT_LT(found, 4);
}

TEST(LibSort, ShellSortThroughTheCallbackOnly) {
  const std::vector<std::vector<int>> inputs = {
      {}, {1}, {2, 1}, {5, 3, 9, 1, 7, 3, 0, -4, 8, 2, 6}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {4, 4, 4, 1, 1},
  };
  for (auto v : inputs) {
    std::vector<int> want = v;
    std::sort(want.begin(), want.end());
    int calls = 0;
    bool ordered = true;
    // The callback swaps an out-of-order pair and returns whether it swapped; ordered records that
    // every call passes i below j.
    ShellSort(&v, static_cast<int>(v.size()), [&](void* list, int i, int j) {
      ++calls;
      ordered = ordered && i < j;
      auto& l = *static_cast<std::vector<int>*>(list);
      if (l[i] <= l[j]) return false;
      std::swap(l[i], l[j]);
      return true;
    });
    EXPECT_EQ(v, want);
    EXPECT_TRUE(ordered);
    // Lists of fewer than two elements must not reach the callback at all.
    if (want.size() < 2) {
      EXPECT_EQ(calls, 0);
    }
  }
}

}  // namespace
