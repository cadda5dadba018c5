// BinarySearch over a caller's list: BinarySearchBy with the list and key handed to the compare callback.
#include "foundation/LibFind.h"

int BinarySearch(void* list, int count, const void* key, const TFindCompare& compare) {
  return BinarySearchBy(count, [&](int index) { return compare(list, index, key); });
}
