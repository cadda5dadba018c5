#include "ExportGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <stdexcept>
#include <thread>

#include "TestSupport.h"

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
