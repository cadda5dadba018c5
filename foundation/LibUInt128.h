#pragma once
// 128-bit whole numbers for exact decimal work: powers of ten and the one
// division the processor does directly, 128 bits by 64 into a 64-bit quotient.
#include <array>
#include <cstdint>

using uint128 = unsigned __int128;

// 10^k for k = 0 to 38, the powers below 2^128.
inline constexpr std::array<uint128, 39> kPow10U128 = [] {
  std::array<uint128, 39> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();

// 10^k for k = 0 to 19 in 64 bits.
inline constexpr std::array<uint64_t, 20> kPow10U64 = [] {
  std::array<uint64_t, 20> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();

// (Hi x 2^64 + Lo) / D and its rest, for Hi < D (so the quotient fits 64 bits).
inline uint64_t DivRem128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rest) {
#if defined(__x86_64__)
  uint64_t q, r;
  __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
  rest = r;
  return q;
#else
  const uint128 n = static_cast<uint128>(hi) << 64 | lo;
  rest = static_cast<uint64_t>(n % d);
  return static_cast<uint64_t>(n / d);
#endif
}
