#pragma once
// A plain list of token pointers with the members of TRPRefs that the statement
// steps use, for the one-pass evaluator: its room is made once per statement,
// so neither an index nor a push is checked.
#include <cstddef>
#include <memory>
#include <utility>

template <class T>
class TRPTokenRefs {
 public:
  // Makes room for N pointers, dropping the ones held; no step puts more
  // pointers into a list than its statement has tokens, plus one.
  void Reset(int n) {
    if (static_cast<size_t>(n) > room_) {
      room_ = static_cast<size_t>(n) * 2;
      list_ = std::make_unique<T*[]>(room_);
    }
    end_ = list_.get();
  }
  void Clear() { end_ = list_.get(); }
  // A push that makes more room when the list is full, for a list filled
  // without a bound known ahead.
  void Append(T* item) {
    if (static_cast<size_t>(end_ - list_.get()) == room_) Grow();
    *end_++ = item;
  }
  // Moves every pointer by Delta places, when the array they point into moves.
  void Shift(std::ptrdiff_t delta) {
    for (T** p = list_.get(); p < end_; ++p) *p += delta;
  }
  int Count() const { return static_cast<int>(end_ - list_.get()); }
  T* GetItem(int i) const { return list_[static_cast<size_t>(i)]; }
  T* Push(T* item) {
    *end_++ = item;
    return item;
  }
  T* InsertItem(int i, T* item) {
    T** at = list_.get() + i;
    for (T** p = end_; p > at; --p) *p = p[-1];
    *at = item;
    ++end_;
    return item;
  }
  void DeleteItem(int i) {
    for (T** p = list_.get() + i; p + 1 < end_; ++p) *p = p[1];
    --end_;
  }
  T* Top() const { return end_ == list_.get() ? nullptr : end_[-1]; }
  T* Pop() { return end_ == list_.get() ? nullptr : *--end_; }

 private:
  void Grow() {
    const size_t count = static_cast<size_t>(end_ - list_.get());
    room_ = room_ < 8 ? 16 : room_ * 2;
    std::unique_ptr<T*[]> list = std::make_unique<T*[]>(room_);
    for (size_t i = 0; i < count; ++i) list[i] = list_[i];
    list_ = std::move(list);
    end_ = list_.get() + count;
  }

  std::unique_ptr<T*[]> list_;
  T** end_ = nullptr;
  size_t room_ = 0;
};
