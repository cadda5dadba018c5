// ShellSort: gaps halving from count / 2, every exchange made by the caller's compare-and-exchange callback.
#include "foundation/LibSort.h"

void ShellSort(void* list, int count, const TSortCompareExchange& compareExchange) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = 0; i < count - gap; ++i) {
      for (int j = i; j >= 0; j -= gap) {
        if (!compareExchange(list, j, j + gap)) break;
      }
    }
  }
}
