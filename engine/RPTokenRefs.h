#pragma once
// A plain list of token pointers with the members of TRPRefs that the statement
// steps use, for the one-pass evaluator: the indices its steps use are their
// own, so nothing is checked, and the room is kept from statement to statement.
#include <vector>

template <class T>
class TRPTokenRefs {
 public:
  int Count() const { return static_cast<int>(list_.size()); }
  T* GetItem(int i) const { return list_[static_cast<size_t>(i)]; }
  T* Push(T* item) {
    list_.push_back(item);
    return item;
  }
  T* InsertItem(int i, T* item) {
    list_.insert(list_.begin() + i, item);
    return item;
  }
  void DeleteItem(int i) { list_.erase(list_.begin() + i); }
  T* Top() const { return list_.empty() ? nullptr : list_.back(); }
  T* Pop() {
    if (list_.empty()) return nullptr;
    T* item = list_.back();
    list_.pop_back();
    return item;
  }
  void Clear() { list_.clear(); }

 private:
  std::vector<T*> list_;
};
