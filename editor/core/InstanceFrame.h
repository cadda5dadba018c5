#pragma once
// What a second start of the program tells the one already running, as bytes
// on a local socket: a frame of a fixed header and at most one path.
//
//   "TABU"  kind (1 byte)  payload length (4 bytes, big-endian)  payload
//
// Kind 'F' asks the running program to come to the front (no payload); kind
// 'O' hands it an absolute path to open (its bytes as the system names the
// file, no terminating zero), and brings it to the front as well. A frame is
// never longer than 64 KiB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

constexpr size_t InstanceFrameMax = 64 * 1024;
constexpr size_t InstanceFrameHeader = 9;

enum class TInstanceRequestKind : uint8_t { Front = 'F', Open = 'O' };

struct TInstanceRequest {
  TInstanceRequestKind Kind = TInstanceRequestKind::Front;
  std::string Path;  // as the system names the file; only for Open

  bool operator==(const TInstanceRequest&) const = default;
};

// The frame of a request; false when the path would not fit one frame (or a
// Front request carries a path).
bool EncodeInstanceFrame(const TInstanceRequest& request, std::string& frame);

// Collects the bytes of one connection until a whole frame is there.
class TInstanceFrameReader {
 public:
  enum class TState { Incomplete, Complete, Malformed };

  // Adds bytes; once the state is Complete or Malformed, further bytes are
  // ignored. A header that is not ours, an unknown kind, a length beyond the
  // limit or a path with a zero byte makes the frame Malformed at once.
  TState Feed(std::string_view bytes);
  TState State() const { return state_; }
  // The request of a Complete frame.
  const TInstanceRequest& Request() const { return request_; }

 private:
  TState Check();

  std::string buffer_;
  TState state_ = TState::Incomplete;
  TInstanceRequest request_;
};

// The gate between hand-over requests and the program's idle passes: the
// flag is 1 from the window's creation and after each request taken, and 0
// after an idle pass. A request that finds it 1 is dropped, so at most one
// request is acted on per idle pass.
// True (and the flag set to 1) when a request may be taken now.
bool TakeHandOver(uint8_t& busy);
// An idle pass: the flag becomes 0.
inline void IdlePass(uint8_t& busy) { busy = 0; }

}  // namespace editor
