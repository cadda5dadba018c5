// The few connections read at a time, each with its deadline, kept in the order their time runs out.
#include "editor/core/HandOverSlots.h"

#include <algorithm>
#include <cassert>

namespace editor {

THandOverSlots::THandOverSlots(int cap, std::chrono::milliseconds limit)
    : cap_(static_cast<size_t>(std::max(cap, 1))), limit_(limit) {
  assert(cap > 0);
}

std::optional<THandOverSlots::TTicket> THandOverSlots::Take(TTime now) {
  if (open_.size() >= cap_) return std::nullopt;
  assert(open_.empty() || open_.back().Deadline <= now + limit_);
  open_.push_back({next_, now + limit_});
  return next_++;
}

void THandOverSlots::Give(TTicket ticket) {
  // Tickets are handed out in order, so the open ones are sorted by ticket.
  const auto at = std::lower_bound(open_.begin(), open_.end(), ticket,
                                   [](const TSlot& slot, TTicket wanted) { return slot.Ticket < wanted; });
  if (at != open_.end() && at->Ticket == ticket) open_.erase(at);
}

std::vector<THandOverSlots::TTicket> THandOverSlots::Expire(TTime now) {
  std::vector<TTicket> expired;
  while (!open_.empty() && open_.front().Deadline <= now) {
    expired.push_back(open_.front().Ticket);
    open_.pop_front();
  }
  return expired;
}

std::optional<THandOverSlots::TTime> THandOverSlots::NextDeadline() const {
  if (open_.empty()) return std::nullopt;
  return open_.front().Deadline;
}

}  // namespace editor
