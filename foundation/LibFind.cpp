#include "LibFind.h"

int BinarySearch(void* list, int count, const void* key, const TFindCompare& compare) {
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int c = compare(list, middle, key);
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}
