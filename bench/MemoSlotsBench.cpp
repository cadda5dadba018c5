// Index slots a look-up visits in the table of function results, for families
// of arguments notes are made of, with the table at its fullest load (its
// index just before it would grow): the calls of each family are made until
// the table holds as many results as its bound allows, then made again.
// Prints, per family, the slots a look-up visited on average while the results
// were new and when they were found again, and the results kept.
// Usage: MemoSlotsBench [log2 of the index's largest size, 18 by default]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/number/RPRoundedFuncs.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct Family {
  const char* name;
  TRPMathFn fn;
  // The k-th call's operands.
  std::function<void(uint32_t, long double&, long double&)> call;
};

const Family kFamilies[] = {
    {"ln of integers", TRPMathFn::Ln, [](uint32_t k, long double& x, long double&) { x = k + 1; }},
    {"ln of steps of 1/1000", TRPMathFn::Ln, [](uint32_t k, long double& x, long double&) { x = (k + 1) / 1000.0L; }},
    {"ln of neighbours of 1", TRPMathFn::Ln,
     [](uint32_t k, long double& x, long double&) { x = 1.0L + std::ldexp(static_cast<long double>(k), -63); }},
    {"2 ^ (k + 0.5)", TRPMathFn::Pow,
     [](uint32_t k, long double& x, long double& y) {
       x = 2;
       y = static_cast<long double>(k) - 65536 + 0.5L;
     }},
    {"ln of cube roots of integers", TRPMathFn::Ln,
     [](uint32_t k, long double& x, long double&) { x = std::cbrt(static_cast<long double>(k + 1)); }},
    {"sin of degrees", TRPMathFn::Sin,
     [](uint32_t k, long double& x, long double&) { x = static_cast<long double>(k) * (kPi / 180.0L); }},
    {"exp of k / 100", TRPMathFn::Exp,
     [](uint32_t k, long double& x, long double&) { x = (static_cast<long double>(k) - 65536) / 100.0L; }},
};

}  // namespace

int main(int argc, char** argv) {
  const int bits = argc > 1 ? std::atoi(argv[1]) : 18;
  const uint32_t slots = 1u << bits;
  const uint32_t count = TRPRoundedMemo::MaxCount(slots);
  std::printf("%-30s %10s %10s %10s\n", "family", "new", "found", "results");
  double worst = 0;
  for (const Family& f : kFamilies) {
    TRPRoundedMemo memo(slots);
    long double x = 0, y = 0;
    uint32_t k = 0;
    for (; memo.Count() < count; ++k) {
      f.call(k, x, y);
      memo.Value(f.fn, x, y);
    }
    const double newSlots = static_cast<double>(memo.SlotsVisited()) / static_cast<double>(memo.Lookups());
    memo.BeginEvaluation();
    const uint64_t visited = memo.SlotsVisited(), lookups = memo.Lookups();
    for (uint32_t i = 0; i < k; ++i) {
      f.call(i, x, y);
      memo.Value(f.fn, x, y);
    }
    const double found =
        static_cast<double>(memo.SlotsVisited() - visited) / static_cast<double>(memo.Lookups() - lookups);
    worst = std::max(worst, found);
    std::printf("%-30s %10.3f %10.3f %10u\n", f.name, newSlots, found, memo.Count());
  }
  std::printf("largest average when found: %.3f slots (index of %u slots, %u results)\n", worst, slots, count);
  return 0;
}
