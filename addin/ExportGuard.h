#pragma once
// The frame around every export call: calls from several threads of the host
// run one after the other, the host's floating-point environment is left as it
// was, nothing of the call stays in the calling thread, and nothing thrown
// inside crosses into the host.
#include <cfenv>
#include <cstdint>
#include <mutex>

// While it lives: holds the process-wide export lock and runs with the default
// floating-point environment; the caller's environment comes back at its end,
// and the caches the functions keep in the calling thread are freed.
class ExportScope {
 public:
  ExportScope();
  ~ExportScope();
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

 private:
  std::unique_lock<std::mutex> lock_;
  std::fenv_t env_;
  bool saved_ = false;
};

// Stores the message of an unexpected failure by the text-buffer rule and
// gives -1; never throws.
int32_t UnexpectedFailure(char* msgBuf, int32_t* msgLen) noexcept;

// Runs body inside an ExportScope and returns its result. Anything thrown, in
// the body or while the scope is set up, gives -1 and the message in msgBuf.
// A template, so that nothing is allocated outside the try.
template <class Body>
int32_t RunExport(char* msgBuf, int32_t* msgLen, Body&& body) noexcept {
  try {
    ExportScope scope;
    return body();
  } catch (...) {
  }
  return UnexpectedFailure(msgBuf, msgLen);
}
