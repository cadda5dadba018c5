#pragma once
// The connections of later starts whose request has not been read yet. Each
// holds a descriptor, and a flood of them (by the same user) would use up the
// program's descriptors, after which the listening socket is lost: only a few
// are read at a time, and one beyond the limit is closed at once (its sender
// tries again). Each may take a while to send its request, and no longer.
//
// Every connection has the same time limit and is taken at a later time than
// the one before, so the order taken is the order in which their time runs
// out: one timer, set for the oldest, serves them all. (A timer per
// connection piles up under a flood of short connections, as each outlives
// its connection, and keeps the program busy long after the flood.)
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace editor {

constexpr int HandOverConnectionCap = 64;
constexpr std::chrono::milliseconds HandOverReadLimit{5000};

class THandOverSlots {
 public:
  using TTime = std::chrono::steady_clock::time_point;
  using TTicket = uint64_t;

  explicit THandOverSlots(int cap = HandOverConnectionCap, std::chrono::milliseconds limit = HandOverReadLimit);

  // A ticket for one more connection, taken at `now` (never earlier than the
  // `now` of the one before); none when `cap` are open.
  std::optional<TTicket> Take(TTime now);
  // The connection has ended; a ticket no longer open is ignored.
  void Give(TTicket ticket);
  // The open connections whose time is up at `now`, oldest first; they are
  // open no longer.
  std::vector<TTicket> Expire(TTime now);
  // When the oldest open connection's time is up; none while none is open.
  std::optional<TTime> NextDeadline() const;
  size_t Open() const { return open_.size(); }

 private:
  struct TSlot {
    TTicket Ticket;
    TTime Deadline;
  };

  size_t cap_;
  std::chrono::milliseconds limit_;
  TTicket next_ = 0;
  std::deque<TSlot> open_;  // oldest first
};

}  // namespace editor
