#pragma once
// A plain list of token pointers with the members of TRPRefs that the statement
// steps use, for the one-pass evaluator: its room is made once per statement,
// so neither an index nor a push is checked (a debug build checks each push
// against the room made).
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

template <class T>
class TRPTokenStack;

template <class T>
class TRPTokenRefs {
 public:
  TRPTokenRefs() { Allocate(15); }

  // Makes room for N pointers, dropping the ones held; no step puts more
  // pointers into a list than its statement has tokens, plus one.
  void Reset(int n) {
    if (n > limit_ - begin_) Allocate(static_cast<size_t>(n) * 2);
    end_ = begin_;
    NoteRoom(begin_ + n);
  }
  void Clear() { end_ = begin_; }
  void Swap(TRPTokenRefs& other) {
    list_.swap(other.list_);
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(limit_, other.limit_);
#ifndef NDEBUG
    std::swap(room_, other.room_);
#endif
  }
  // A push that makes more room when the list is full, for a list filled
  // without a bound known ahead.
  void Append(T* item) {
    if (end_ == limit_) Grow(Count() < 8 ? 16 : 2 * static_cast<size_t>(Count()));
    *end_++ = item;
    NoteRoom(limit_);
  }
  // Makes room for N more pointers after the ones held, which stay.
  void Reserve(int n) {
    if (n > limit_ - end_) Grow(2 * static_cast<size_t>(Count() + n));
    NoteRoom(end_ + n);
  }
  // Moves every pointer by Delta places, when the array they point into moves.
  void Shift(std::ptrdiff_t delta) {
    for (T** p = begin_; p < end_; ++p) *p += delta;
  }
  int Count() const { return static_cast<int>(end_ - begin_); }
  T* GetItem(int i) const { return begin_[i]; }
  T* Push(T* item) {
    assert(end_ < room_);
    *end_++ = item;
    return item;
  }
  T* InsertItem(int i, T* item) {
    assert(end_ < room_);
    T** at = begin_ + i;
    for (T** p = end_; p > at; --p) *p = p[-1];
    *at = item;
    ++end_;
    return item;
  }
  void DeleteItem(int i) {
    for (T** p = begin_ + i; p + 1 < end_; ++p) *p = p[1];
    --end_;
  }
  // The null before the first pointer makes the top of an empty list null.
  T* Top() const { return end_[-1]; }
  T* Pop() { return end_ == begin_ ? nullptr : *--end_; }

 private:
  friend class TRPTokenStack<T>;
  // Room for N pointers after the null, the list emptied.
  void Allocate(size_t n) {
    list_ = std::make_unique<T*[]>(n + 1);  // all null
    begin_ = end_ = list_.get() + 1;
    limit_ = begin_ + n;
    NoteRoom(limit_);
  }
  void Grow(size_t n) {
    const size_t count = static_cast<size_t>(end_ - begin_);
    const std::unique_ptr<T*[]> old = std::move(list_);
    T* const* from = old.get() + 1;
    Allocate(n);
    for (size_t i = 0; i < count; ++i) begin_[i] = from[i];
    end_ = begin_ + count;
  }

  std::unique_ptr<T*[]> list_;
  T** begin_ = nullptr;
  T** end_ = nullptr;
  T** limit_ = nullptr;  // the end of the room
#ifndef NDEBUG
  // The end of the room the last Reset or Reserve promised: the unchecked
  // pushes stay below it. Kept by debug builds only, which check them.
  T** room_ = nullptr;
  void NoteRoom(T** end) { room_ = end; }
#else
  void NoteRoom(T**) {}
#endif
};

// A list's pushes and pops through pointers of its own, put back into the
// list when it goes: a step that fills two lists at once keeps both ends at
// hand, where the lists' own ends would be read again after every store
// into the other one. The list is not used meanwhile.
template <class T>
class TRPTokenStack {
 public:
  explicit TRPTokenStack(TRPTokenRefs<T>& list) : list_(list), begin_(list.begin_), end_(list.end_) {}
  TRPTokenStack(const TRPTokenStack&) = delete;
  TRPTokenStack& operator=(const TRPTokenStack&) = delete;
  ~TRPTokenStack() { list_.end_ = end_; }

  void Clear() { end_ = begin_; }
  int Count() const { return static_cast<int>(end_ - begin_); }
  T* GetItem(int i) const { return begin_[i]; }
  T* Push(T* item) {
    assert(end_ < list_.room_);
    *end_++ = item;
    return item;
  }
  T* Top() const { return end_[-1]; }
  T* Pop() { return end_ == begin_ ? nullptr : *--end_; }

 private:
  TRPTokenRefs<T>& list_;
  T** const begin_;
  T** end_;
};
