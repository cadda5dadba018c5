#pragma once
// Button presses as the xcb connection hands them over, and which of them are
// one press of the hand. Where the server has XInput 2, a press reaches a
// window from the master pointer and, as well, from the physical (slave)
// device behind it, in no fixed order with the releases; a server may also
// send a core event beside the XInput 2 one. Every copy carries the server
// time of the press and its button.
#include <cstdint>
#include <optional>

namespace forms {

struct TXcbButtonPress {
  uint32_t Button = 0;     // 1 left, 2 middle, 3 right, 4 to 7 the wheel, ...
  uint32_t Time = 0;       // server time in milliseconds
  uint32_t Window = 0;     // the window the event was reported to
  bool FromSlave = false;  // an XInput 2 event of a physical device
};

// The press that `event` (an xcb_generic_event_t) is: a core ButtonPress or
// an XInput 2 XI_ButtonPress; nothing for any other event.
std::optional<TXcbButtonPress> ReadXcbButtonPress(const void* event);

// Tells the first copy of each press from the others: the physical device's
// copy never counts (its master pointer's does), and a press with the time
// and button of the last one counted is that press again.
class TPressRepeats {
 public:
  bool IsNewPress(const TXcbButtonPress& press);

 private:
  std::optional<TXcbButtonPress> last_;
};

}  // namespace forms
