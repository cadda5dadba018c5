// TListObject: owned records in a vector, indexes checked (out_of_range), records released by FreeItem.
#include "foundation/LibList.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The destructor releases every record still in the list through Clear, so a record handed back by
// Delete or Remove must not be freed twice by the caller and the list.
TListObject::~TListObject() { Clear(); }

void TListObject::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
}

void* TListObject::Items(int32_t index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)];
}

// The new index is the old count: a list of 3 records returns 3.
int32_t TListObject::Add(void* p) {
  items_.push_back(p);
  return Count() - 1;
}

void TListObject::Insert(int32_t index, void* p) {
  // Index may equal Count here (append), which CheckIndex would refuse, so the bound is tested
  // here.
  if (index < 0 || index > Count()) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, p);
}

void TListObject::Delete(int32_t index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

// Only the first record equal to p is taken out; a later copy of the same pointer stays.
int32_t TListObject::Remove(void* p) {
  auto it = std::find(items_.begin(), items_.end(), p);
  if (it == items_.end()) return -1;
  const auto index = static_cast<int32_t>(it - items_.begin());
  items_.erase(it);
  return index;
}

void TListObject::Clear() {
  // Every record is released while all of them are still in the list.
  for (int32_t i = 0; i < Count(); ++i) FreeItem(i);
  items_.clear();
}

// The pointer stays in the list; Clear empties the list after releasing them all.
void TListObject::FreeItem(int32_t index) { std::free(Items(index)); }

void* TListObject::GetItem(int32_t index) { return Items(index); }

void* TListObject::NewItem() { return nullptr; }

int32_t TListObject::AddItem(void* p) { return Add(p); }
