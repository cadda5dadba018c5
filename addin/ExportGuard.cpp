// ExportScope: one lock for all exports, the host's floating-point settings kept; the unexpected-failure message.
#include "addin/ExportGuard.h"

#include "engine/number/RPRoundedFuncs.h"
#include "platform/SysText.h"
#include "addin/TextResultBuffer.h"

namespace {

std::mutex& ExportLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

ExportScope::ExportScope() : lock_(ExportLock()) {
  saved_ = std::fegetenv(&env_) == 0;
  // The engine's results must not depend on rounding, precision or traps the host set.
  std::fesetenv(FE_DFL_ENV);
}

ExportScope::~ExportScope() {
  // The functions' caches are kept per thread: the host's thread may end
  // after this call, and would take them with it unfreed.
  RPFreeRoundedCaches();
  if (saved_) std::fesetenv(&env_);
}

int32_t UnexpectedFailure(char* msgBuf, int32_t* msgLen) noexcept {
  try {
    TextResultBuffer(JText("処理中に予期しないエラーが発生しました。"), msgBuf, msgLen);
  } catch (...) {
  }
  return -1;
}
