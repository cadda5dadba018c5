#include "ExportGuard.h"

#include <cfenv>
#include <mutex>

#include "SysText.h"
#include "TextResultBuffer.h"

namespace {

std::mutex& ExportLock() {
  static std::mutex lock;
  return lock;
}

// Puts the saved environment back however the call ends.
class FloatEnvScope {
 public:
  FloatEnvScope() {
    saved_ = std::fegetenv(&env_) == 0;
    // The engine's results must not depend on rounding or precision the host set.
    std::fesetenv(FE_DFL_ENV);
  }
  ~FloatEnvScope() {
    if (saved_) std::fesetenv(&env_);
  }
  FloatEnvScope(const FloatEnvScope&) = delete;
  FloatEnvScope& operator=(const FloatEnvScope&) = delete;

 private:
  std::fenv_t env_;
  bool saved_;
};

}  // namespace

int32_t RunExport(char* msgBuf, int32_t* msgLen, const std::function<int32_t()>& body) {
  std::lock_guard<std::mutex> guard(ExportLock());
  FloatEnvScope fenv;
  try {
    return body();
  } catch (...) {
  }
  try {
    TextResultBuffer(JText("処理中に予期しないエラーが発生しました。"), msgBuf, msgLen);
  } catch (...) {
  }
  return -1;
}
