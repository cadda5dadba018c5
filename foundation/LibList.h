#pragma once
// An ordered list of heap records that the list owns. Derived lists say how a
// record is made (NewItem) and released (FreeItem); Clear and destruction
// release every record still in the list, in ascending index order. Delete and
// Remove hand a record back to the caller without releasing it.
//
// The base FreeItem releases raw memory obtained with std::malloc. A derived
// list that overrides FreeItem must call Clear() in its own destructor: by the
// time the base destructor runs, only the base FreeItem can be reached.
#include <cstdint>
#include <vector>

class TListObject {
 public:
  TListObject() = default;
  virtual ~TListObject();
  TListObject(const TListObject&) = delete;
  TListObject& operator=(const TListObject&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The pointer at index; std::out_of_range outside 0 .. Count - 1.
  void* Items(int32_t index) const;

  int32_t Add(void* p);
  void Insert(int32_t index, void* p);  // index may be Count (append)
  void Delete(int32_t index);           // the record is not released
  int32_t Remove(void* p);              // index it had, or -1; not released

  // FreeItem(0), FreeItem(1), ... with every record still in the list, then empties it.
  virtual void Clear();
  virtual void FreeItem(int32_t index);
  virtual void* GetItem(int32_t index);
  // Base version: makes nothing and returns nullptr.
  virtual void* NewItem();

  // Appends p, which the list now owns, and returns its index.
  int32_t AddItem(void* p);

 private:
  void CheckIndex(int32_t index) const;

  std::vector<void*> items_;
};
