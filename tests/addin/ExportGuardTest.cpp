// The export frame: results passed, throws turned into -1 with a message, host FPU settings kept, calls in turn.
#include "addin/ExportGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cfenv>
#include <fenv.h>
#include <fpu_control.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

TEST(RunExport, PassesTheResultAndLeavesTheBufferAlone) {
  std::string buf(16, '#');
  int32_t len = 16;
  EXPECT_EQ(RunExport(buf.data(), &len, [] { return 0; }), 0);
  EXPECT_EQ(RunExport(buf.data(), &len, [] { return -1; }), -1);
  EXPECT_EQ(buf, std::string(16, '#'));
  EXPECT_EQ(len, 16);
}

TEST(RunExport, TurnsAnythingThrownIntoMinusOneWithAMessage) {
  const std::function<int32_t()> bodies[] = {
      []() -> int32_t { throw std::runtime_error("boom"); },
      []() -> int32_t { throw 42; },
  };
  for (const auto& body : bodies) {
    std::string buf(256, '#');
    int32_t len = 256;
    EXPECT_EQ(RunExport(buf.data(), &len, body), -1);
    const std::string message = buf.substr(0, buf.find('\0'));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(len, static_cast<int32_t>(message.size()) + 1) << U8(message);
  }
}

TEST(RunExport, RunsWithDefaultRoundingAndRestoresTheCallers) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  int inside = -1;
  RunExport(nullptr, nullptr, [&] {
    inside = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    return 0;
  });
  const int afterReturn = std::fegetround();
  RunExport(nullptr, nullptr, []() -> int32_t {
    std::fesetround(FE_DOWNWARD);
    throw std::runtime_error("boom");
  });
  const int afterThrow = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(inside, FE_TONEAREST);
  EXPECT_EQ(afterReturn, FE_UPWARD);
  EXPECT_EQ(afterThrow, FE_UPWARD);
}

// A Windows-style host runs the x87 unit at double precision and may unmask
// exceptions; the engine still computes with the 64-bit mantissa and without
// traps, and the host gets its own settings back.
TEST(RunExport, HostPrecisionAndTrapsStayOutside) {
  volatile long double one = 1, three = 3, zero = 0;
  const long double third = one / three;  // at the default extended precision
  fpu_control_t saved;
  _FPU_GETCW(saved);
  const fpu_control_t doublePrecision = static_cast<fpu_control_t>((saved & ~_FPU_EXTENDED) | _FPU_DOUBLE);
  _FPU_SETCW(doublePrecision);
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  fpu_control_t host;
  _FPU_GETCW(host);

  long double insideThird = 0, insideInf = 0;
  RunExport(nullptr, nullptr, [&] {
    insideThird = one / three;
    insideInf = one / zero;  // would trap with the host's exceptions unmasked
    return 0;
  });
  fpu_control_t after;
  _FPU_GETCW(after);
  const int trapsAfter = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  _FPU_SETCW(saved);
  std::feclearexcept(FE_ALL_EXCEPT);

  EXPECT_EQ(insideThird, third);
  EXPECT_TRUE(std::isinf(insideInf));
  EXPECT_EQ(after, host);
  EXPECT_EQ(trapsAfter, FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

TEST(RunExport, CallsFromSeveralThreadsDoNotOverlap) {
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  auto body = [&] {
    if (running.fetch_add(1) != 0) overlapped = true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    running.fetch_sub(1);
    return 0;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int k = 0; k < 25; ++k) RunExport(nullptr, nullptr, body);
    });
  for (auto& th : threads) th.join();
  EXPECT_FALSE(overlapped);
}

}  // namespace
