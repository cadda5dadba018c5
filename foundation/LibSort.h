#pragma once
// Shell sort over an index range; the callback compares the elements at i < j,
// exchanges them when the one at i sorts after the one at j, and says whether it did.
#include <functional>

using TSortCompareExchange = std::function<bool(void* list, int i, int j)>;

void ShellSort(void* list, int count, const TSortCompareExchange& compareExchange);
