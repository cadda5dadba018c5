#pragma once
// Binary search over an index range; the caller's callback compares the
// element at Index with the key (negative: element sorts before the key).
#include <functional>

using TFindCompare = std::function<int(void* list, int index, const void* key)>;

int BinarySearch(void* list, int count, const void* key, const TFindCompare& compare);

// The same search with the comparison inlined, for hot lists: compareAt(i)
// compares element i with the key. Probes the same indexes as BinarySearch.
template <class CompareAt>
int BinarySearchBy(int count, CompareAt compareAt) {
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int c = compareAt(middle);
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}
