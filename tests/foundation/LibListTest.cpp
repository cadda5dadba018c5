// TListObject: the order of releases on Clear and destruction, records taken out, raw memory, and index errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/LibList.h"

namespace {

// A list of typed records that logs every release.
struct Rec {
  std::string name;
};

class RecList : public TListObject {
 public:
  explicit RecList(std::vector<std::string>& log) : log_(log) {}
  ~RecList() override { Clear(); }

  void FreeItem(int32_t index) override {
    Rec* r = static_cast<Rec*>(GetItem(index));
    log_.push_back(std::to_string(index) + ":" + r->name + "/" + std::to_string(Count()));
    delete r;
  }
  void* NewItem() override {
    Rec* r = new Rec{"n" + std::to_string(Count())};
    AddItem(r);
    return r;
  }

 private:
  std::vector<std::string>& log_;
};

TEST(LibList, ClearReleasesInAscendingOrderBeforeEmptying) {
  std::vector<std::string> log;
  RecList list(log);
  list.Clear();
  EXPECT_TRUE(log.empty());

  for (int i = 0; i < 3; ++i) list.NewItem();
  ASSERT_EQ(list.Count(), 3);
  list.Clear();
  // Each release sees all three records still in the list.
  EXPECT_EQ(log, (std::vector<std::string>{"0:n0/3", "1:n1/3", "2:n2/3"}));
  EXPECT_EQ(list.Count(), 0);
}

TEST(LibList, DestructionReleasesWhatIsLeftButNotWhatWasTakenOut) {
  std::vector<std::string> log;
  Rec* taken = nullptr;
  {
    RecList list(log);
    list.NewItem();
    taken = static_cast<Rec*>(list.NewItem());
    list.NewItem();
    list.Delete(1);
    EXPECT_EQ(list.Remove(taken), -1);
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"0:n0/2", "1:n2/2"}));
  EXPECT_EQ(taken->name, "n1");
  delete taken;
}

TEST(LibList, BaseListOwnsRawMemory) {
  TListObject list;
  EXPECT_EQ(list.NewItem(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  void* a = std::malloc(16);
  void* b = std::malloc(16);
  EXPECT_EQ(list.AddItem(a), 0);
  EXPECT_EQ(list.AddItem(b), 1);
  EXPECT_EQ(list.GetItem(1), b);
  EXPECT_EQ(list.Remove(a), 0);  // handed back to us
  EXPECT_EQ(list.GetItem(0), b);
  list.Insert(0, a);
  EXPECT_EQ(list.Items(0), a);
  // Both are released by the destructor (the sanitizer build checks it).
}

TEST(LibList, IndexErrors) {
  TListObject list;
  list.AddItem(std::malloc(1));
  for (int32_t bad : {-1, 1, 5}) {
    EXPECT_THROW(list.GetItem(bad), std::out_of_range) << bad;
    EXPECT_THROW(list.FreeItem(bad), std::out_of_range) << bad;
    EXPECT_THROW(list.Delete(bad), std::out_of_range) << bad;
  }
  EXPECT_THROW(list.Insert(2, nullptr), std::out_of_range);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
