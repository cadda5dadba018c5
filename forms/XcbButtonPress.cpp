// Core and XInput 2 button presses read from xcb events, and copies of one press told apart by server time and button.
#include "forms/XcbButtonPress.h"

#include <cstring>

namespace forms {
namespace {

// The wire layouts, as xcb lays them out in memory (an XInput 2 event has
// xcb's full sequence number inserted after its first 32 bytes).
struct TCorePress {
  uint8_t responseType;
  uint8_t detail;
  uint16_t sequence;
  uint32_t time;
  uint32_t root;
  uint32_t event;
};
struct TInputPress {
  uint8_t responseType;
  uint8_t extension;
  uint16_t sequence;
  uint32_t length;
  uint16_t eventType;
  uint16_t deviceId;
  uint32_t time;
  uint32_t detail;
  uint32_t root;
  uint32_t event;
  uint32_t child;
  uint32_t fullSequence;
  int32_t rootX, rootY, eventX, eventY;
  uint16_t buttonsLength;
  uint16_t valuatorsLength;
  uint16_t sourceId;
};
constexpr uint8_t kCorePress = 4;
constexpr uint8_t kGenericEvent = 35;
constexpr uint16_t kInputPress = 4;

template <class T>
T Read(const void* event) {
  T value;
  std::memcpy(&value, event, sizeof value);
  return value;
}

}  // namespace

std::optional<TXcbButtonPress> ReadXcbButtonPress(const void* event) {
  // The high bit marks an event sent by another client.
  const uint8_t type = static_cast<const uint8_t*>(event)[0] & 0x7F;
  if (type == kCorePress) {
    const auto core = Read<TCorePress>(event);
    return TXcbButtonPress{core.detail, core.time, core.event, false};
  }
  if (type == kGenericEvent) {
    const auto input = Read<TInputPress>(event);
    if (input.eventType != kInputPress) return std::nullopt;
    // A master device's event names the slave it came from; a slave's names itself.
    return TXcbButtonPress{input.detail, input.time, input.event, input.deviceId == input.sourceId};
  }
  return std::nullopt;
}

bool TPressRepeats::IsNewPress(const TXcbButtonPress& press) {
  if (press.FromSlave) return false;
  if (last_ && last_->Button == press.Button && last_->Time == press.Time) return false;
  last_ = press;
  return true;
}

}  // namespace forms
