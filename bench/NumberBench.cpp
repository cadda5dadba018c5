// The per-value primitives every evaluation calls, one call per iteration:
// reading a number token, the 18 significant digits of a value, the value
// texts, exact decimal + - * / and rounding. Memo hits and misses apart.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/LibINI.h"
#include "engine/number/LibRPMath.h"
#include "engine/LibRPSF.h"
#include "engine/number/LibRound.h"
#include "engine/number/RPSFFormat.h"
#include "foundation/LibConv.h"

namespace {

// The number tokens of a note and the results its + - * / give.
const std::vector<std::string>& NoteTokens() {
  static const std::vector<std::string> tokens = {"120.5", "3",   "0.5", "12.25", "1.08", "2",    "4",
                                                  "50",    "1",   "7.5", "100",   "10",   "1.05", "0.125",
                                                  "1000",  "3.5", "42",  "99.99", "0.01", "365"};
  return tokens;
}

// Values as a note holds them: short decimals and quotients, 4096 of them
// (more than any memo keeps).
const std::vector<long double>& NoteValues() {
  static const std::vector<long double> values = [] {
    std::vector<long double> v;
    uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      return x;
    };
    for (int i = 0; i < 4096; ++i) {
      const long double a = static_cast<long double>(next() % 100000) / 100;
      v.push_back(i % 3 == 0 ? a / 3 : (i % 3 == 1 ? a * 1.08L : a));
    }
    return v;
  }();
  return values;
}

void BM_IsFloatStr(benchmark::State& state) {
  const auto& tokens = NoteTokens();
  size_t i = 0;
  for (auto _ : state) {
    long double v;
    benchmark::DoNotOptimize(IsFloatStr(tokens[i], v));
    benchmark::DoNotOptimize(v);
    if (++i == tokens.size()) i = 0;
  }
}
BENCHMARK(BM_IsFloatStr);

// The 20-decimal texts of exact decimal results.
void BM_IsFloatStrLong(benchmark::State& state) {
  const std::vector<std::string> texts = {"40.16666666666666666666", "-1234.50000000000000000000",
                                          "0.33333333333333333333", "98765432109.87654321098765432100"};
  size_t i = 0;
  for (auto _ : state) {
    long double v;
    benchmark::DoNotOptimize(IsFloatStr(texts[i], v));
    benchmark::DoNotOptimize(v);
    if (++i == texts.size()) i = 0;
  }
}
BENCHMARK(BM_IsFloatStrLong);

void BM_FloatDigits18(benchmark::State& state) {
  const auto& values = NoteValues();
  size_t i = 0;
  for (auto _ : state) {
    char digits[18];
    int exponent;
    benchmark::DoNotOptimize(FloatDigits18(values[i], digits, exponent));
    benchmark::DoNotOptimize(digits);
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_FloatDigits18);

void BM_RPPatternDigits(benchmark::State& state) {
  const auto& values = NoteValues();
  size_t i = 0;
  for (auto _ : state) {
    TRPPatternDigits d;
    benchmark::DoNotOptimize(RPPatternDigits(values[i], d));
    benchmark::DoNotOptimize(d);
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_RPPatternDigits);

void BM_RPGeneralText(benchmark::State& state) {
  const auto& values = NoteValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RPGeneralText(values[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_RPGeneralText);

void BM_RPPatternText(benchmark::State& state) {
  const auto& values = NoteValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RPPatternText(values[i], true, 3));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_RPPatternText);

// The note engine's value text with its memo: Arg 0 cycles through more
// values than the memo keeps (misses), Arg 1 through a few (hits).
void BM_FormatValue(benchmark::State& state) {
  TINIDoc doc;
  doc.UmeZeroClm = 3;
  doc.StrFixedCnt = 10;
  doc.SisuFlg = false;
  TRPSF engine(doc);
  const auto& values = NoteValues();
  const size_t mask = state.range(0) ? 15 : 4095;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.FormatValue(values[i]));
    i = (i + 1) & mask;
  }
  state.SetLabel(state.range(0) ? "memo hits" : "memo misses");
}
BENCHMARK(BM_FormatValue)->Arg(0)->Arg(1);

void BM_CoreFormatValue(benchmark::State& state) {
  TRPCore core;
  const auto& values = NoteValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core.TRPCore::FormatValue(values[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_CoreFormatValue);

// DecCalcSmall on the digits of note values, Arg 0 the operation (0 + 1 - 2
// * 3 /), Arg 1 whether the digits' whole number is handed over.
void BM_DecCalcSmall(benchmark::State& state) {
  const auto& values = NoteValues();
  std::vector<TRPPatternDigits> digits(values.size());
  for (size_t k = 0; k < values.size(); ++k) RPPatternDigits(values[k], digits[k]);
  const bool coef = state.range(1) != 0;
  auto operand = [coef](const TRPPatternDigits& d) {
    return TDecOperand{d.Negative, d.Digits, d.Count, d.Exp, coef, d.Coef};
  };
  const int op = static_cast<int>(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    long double v;
    benchmark::DoNotOptimize(DecCalcSmall(op, operand(digits[i]), operand(digits[(i + 1) & 4095]), v));
    benchmark::DoNotOptimize(v);
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_DecCalcSmall)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// RoundValue to 2 decimals half up (Arg 0) and to a whole number down (Arg 1).
void BM_RoundValue(benchmark::State& state) {
  const auto& values = NoteValues();
  const int16_t digits = state.range(0) ? 0 : 2;
  const int16_t mode = state.range(0) ? ROUND_DOWN : ROUND_HALF_UP;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RoundValue(digits, mode, values[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_RoundValue)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
