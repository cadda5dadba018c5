// Whole-note evaluation through CalcText, as the editor runs it after every
// change: generated notes of 1,000 to 100,000 lines in both arithmetic modes,
// a chain of one assignment a line, each using the line before's name, and a
// note with a function call on every line, evaluated again (as after an edit)
// and on a fresh engine object (the first evaluation); notes of ln calls aimed
// at one place of the functions' table and drawn at random.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "bench/BenchNotes.h"

namespace {

// The time a line and the arithmetic mode, beside each run's figures.
void PerLine(benchmark::State& state, int lines, bool binary) {
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(binary ? "binary" : "decimal");
}

template <std::string (*Note)(int)>
void BM_CalcText(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  TINIDoc saved = INIDoc;
  INIDoc = BenchSettings(binary);
  CreateCalcEngine();
  const std::string text = Note(lines);
  std::string result, error;
  if (!CalcText(text, result, error, false, 1000)) state.SkipWithError("the generated note does not evaluate");
  for (auto _ : state) {
    bool ok = CalcText(text, result, error, false, 1000);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(result.data());
  }
  PerLine(state, lines, binary);
  FreeCalcEngine();
  INIDoc = saved;
}

BENCHMARK(BM_CalcText<MakeNote>)
    ->Name("BM_CalcText")
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{1000, 20000, 100000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CalcText<MakeChainNote>)
    ->Name("BM_CalcTextChain")
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{1000, 20000, 100000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CalcText<MakeFunctionNote>)
    ->Name("BM_CalcTextFunctions")
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{20000, 100000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// A note of ln calls whose arguments were chosen to pile up in one run of
// the table's slots under its former, unkeyed hash, beside a note of drawn
// arguments: with the keyed hash and the bounded walk the two cost alike.
BENCHMARK(BM_CalcText<MakeCollidingLnNote>)
    ->Name("BM_CalcTextCollidingLn")
    ->ArgNames({"lines", "binary"})
    ->Args({100000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CalcText<MakeRandomLnNote>)
    ->Name("BM_CalcTextRandomLn")
    ->ArgNames({"lines", "binary"})
    ->Args({100000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// The first evaluation of a note: the engine object is made afresh (outside
// the timing) before each.
void BM_CalcTextFunctionsFirst(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  TINIDoc saved = INIDoc;
  INIDoc = BenchSettings(binary);
  const std::string text = MakeFunctionNote(lines);
  std::string result, error;
  for (auto _ : state) {
    state.PauseTiming();
    CreateCalcEngine();
    state.ResumeTiming();
    bool ok = CalcText(text, result, error, false, 1000);
    if (!ok) state.SkipWithError("the generated note does not evaluate");
    benchmark::DoNotOptimize(result.data());
  }
  PerLine(state, lines, binary);
  FreeCalcEngine();
  INIDoc = saved;
}
BENCHMARK(BM_CalcTextFunctionsFirst)
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{20000, 100000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
