// The hand-over frame encoded and read back piece by piece within its limit; the one-time hand-over flag.
#include "editor/core/InstanceFrame.h"

#include <algorithm>

namespace editor {

namespace {
constexpr std::string_view Magic = "TABU";
}

// Clears `frame` first, so every refusal leaves it empty. Otherwise it appends the magic, the kind
// byte, a four-byte big-endian length and the path. Example: Open with "/a" gives "TABU", 'O', 0,
// 0, 0, 2, "/a", which is 11 bytes.
bool EncodeInstanceFrame(const TInstanceRequest& request, std::string& frame) {
  frame.clear();
  if (request.Kind == TInstanceRequestKind::Front && !request.Path.empty()) return false;
  if (request.Kind != TInstanceRequestKind::Front && request.Kind != TInstanceRequestKind::Open) return false;
  // The path may take at most 65536 - 9 = 65527 bytes, so the whole frame fits InstanceFrameMax
  // and the length fits the uint32_t below.
  if (request.Path.size() > InstanceFrameMax - InstanceFrameHeader) return false;
  if (request.Path.find('\0') != std::string::npos) return false;
  const auto length = static_cast<uint32_t>(request.Path.size());
  frame.append(Magic);
  frame.push_back(static_cast<char>(request.Kind));
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
  frame.append(request.Path);
  return true;
}

TInstanceFrameReader::TState TInstanceFrameReader::Feed(std::string_view bytes) {
  if (state_ != TState::Incomplete) return state_;
  // Never hold more than one frame's worth, whatever the peer sends.
  const size_t room = InstanceFrameMax - buffer_.size();
  buffer_.append(bytes.substr(0, room));
  state_ = Check();
  if (state_ == TState::Incomplete && bytes.size() > room) state_ = TState::Malformed;
  return state_;
}

TInstanceFrameReader::TState TInstanceFrameReader::Check() {
  // Only the part of the magic received so far is compared, so a wrong first byte is rejected at
  // once without waiting for the whole header. Example: a buffer holding "TX" is compared with
  // "TA" and is Malformed.
  const size_t magicSeen = std::min(buffer_.size(), Magic.size());
  if (buffer_.compare(0, magicSeen, Magic.substr(0, magicSeen)) != 0) return TState::Malformed;
  if (buffer_.size() < InstanceFrameHeader) return TState::Incomplete;
  const auto kind = static_cast<TInstanceRequestKind>(static_cast<unsigned char>(buffer_[4]));
  uint32_t length = 0;
  // Bytes 5 to 8 are read high byte first, undoing the encoder's shifts of 24, 16, 8 and 0.
  for (int i = 5; i < 9; ++i) length = (length << 8) | static_cast<unsigned char>(buffer_[i]);
  if (kind != TInstanceRequestKind::Front && kind != TInstanceRequestKind::Open) return TState::Malformed;
  if (kind == TInstanceRequestKind::Front && length != 0) return TState::Malformed;
  if (length > InstanceFrameMax - InstanceFrameHeader) return TState::Malformed;
  const size_t total = InstanceFrameHeader + length;
  if (buffer_.size() < total) return TState::Incomplete;
  // Bytes beyond the declared payload make the frame Malformed rather than being kept for later.
  if (buffer_.size() > total) return TState::Malformed;  // one frame per connection
  std::string path = buffer_.substr(InstanceFrameHeader);
  if (path.find('\0') != std::string::npos) return TState::Malformed;
  request_ = TInstanceRequest{kind, std::move(path)};
  return TState::Complete;
}

// Only the first caller after an idle pass gets true; the flag stays 1 until IdlePass clears it.
bool TakeHandOver(uint8_t& busy) {
  if (busy != 0) return false;
  busy = 1;
  return true;
}

}  // namespace editor
