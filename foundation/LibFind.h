#pragma once
// Binary search over an index range; the caller's callback compares the
// element at Index with the key (negative: element sorts before the key).
#include <functional>

using TFindCompare = std::function<int(void* list, int index, const void* key)>;

int BinarySearch(void* list, int count, const void* key, const TFindCompare& compare);
