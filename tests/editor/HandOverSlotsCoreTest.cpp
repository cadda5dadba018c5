// The connections read at a time: the cap, and the one deadline that serves
// them all in the order their time runs out.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/HandOverSlots.h"

using namespace editor;
using namespace std::chrono_literals;

namespace {
const THandOverSlots::TTime T0{};
}

TEST(HandOverSlots, AtMostTheCapAreOpenAndAnEndedOneFreesItsSlot) {
  THandOverSlots slots(2, 5s);
  const auto a = slots.Take(T0);
  const auto b = slots.Take(T0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_FALSE(slots.Take(T0));
  slots.Give(*a);
  slots.Give(*a);  // given twice: the second is ignored
  EXPECT_EQ(slots.Open(), 1u);
  const auto c = slots.Take(T0);
  ASSERT_TRUE(c);
  EXPECT_NE(*c, *a) << "a ticket is never handed out again";
  EXPECT_FALSE(slots.Take(T0));
}

TEST(HandOverSlots, TheOldestSetsTheDeadlineAndTheLateOnesExpireInOrder) {
  THandOverSlots slots(8, 5s);
  EXPECT_FALSE(slots.NextDeadline());
  std::vector<THandOverSlots::TTicket> taken;
  for (const auto at : {0s, 1s, 2s, 3s}) taken.push_back(*slots.Take(T0 + at));
  EXPECT_EQ(slots.NextDeadline(), T0 + 5s);
  // The oldest ends early: the next one's time sets the deadline.
  slots.Give(taken[0]);
  EXPECT_EQ(slots.NextDeadline(), T0 + 6s);
  EXPECT_TRUE(slots.Expire(T0 + 5999ms).empty());
  // One ended in the middle is not reported, nor kept.
  slots.Give(taken[2]);
  EXPECT_EQ(slots.Expire(T0 + 8s), (std::vector<THandOverSlots::TTicket>{taken[1], taken[3]}));
  EXPECT_EQ(slots.Open(), 0u);
  EXPECT_FALSE(slots.NextDeadline());
  // An expired ticket given back later (its connection deleted) changes nothing.
  slots.Give(taken[1]);
  EXPECT_EQ(slots.Open(), 0u);
}
