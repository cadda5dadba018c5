// The add-in's TabuloGetDsp and TabuloGetAns on data files of 5,000 and 20,000
// lines, as a spreadsheet calls them: the options and the file are read, the
// note evaluated and the reference text or the last variable's value copied
// out on every call. Beside them, the reading of the data file alone
// (unpacking, XML, code page 932), the part of every call that is not the
// engine's. The same exports on a note with a function call on every line, and
// on notes of ln calls aimed at one place of the functions' table or drawn.
// Whole processes beside Python's decimal: bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/TabuloDLL.h"
#include "bench/BenchNotes.h"
#include "documents/LibTabulo.h"

namespace {

// A private folder for the options and the data files, removed at exit.
struct BenchFolder {
  BenchFolder() {
    char pattern[] = "/tmp/tabulo-bench-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// The notes: the benchmark's, a function call on every line, ln calls aimed
// at one place of the functions' table by its former unkeyed hash, ln calls
// drawn at random.
enum TNote { kPlain, kFunctions, kCollidingLn, kRandomLn };

// The data file of a note; empty when it cannot be written.
std::string NoteFile(int lines, bool binary, TNote note = kPlain) {
  const std::string file = Folder().path + "/note" + std::to_string(lines) + (binary ? "b" : "d") +
                           std::to_string(static_cast<int>(note)) + ".kqd";
  std::string error;
  const std::string text = note == kFunctions     ? MakeFunctionNote(lines)
                           : note == kCollidingLn ? MakeCollidingLnNote(lines)
                           : note == kRandomLn    ? MakeRandomLnNote(lines)
                                                  : MakeNote(lines);
  return WriteDataFile(file, BenchSettings(binary), text, error) ? file : std::string();
}

// The variable whose value TabuloGetAns asks for.
std::string AnsweredName(int lines, TNote note) {
  switch (note) {
    case kPlain:
      return NoteLastVariable(lines);
    case kFunctions:
      return FunctionNoteLastVariable(lines);
    default:
      return kLnNoteVariable;
  }
}

void PerLine(benchmark::State& state, int lines) {
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <TNote Note>
void BM_TabuloGetDsp(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  const std::string file = NoteFile(lines, binary, Note);
  if (file.empty()) {
    state.SkipWithError("the data file could not be written");
    return;
  }
  std::vector<char> buffer(64u << 20);
  int32_t len = static_cast<int32_t>(buffer.size());
  if (TabuloGetDsp(file.c_str(), buffer.data(), &len, 0) != 0) state.SkipWithError("the note does not evaluate");
  for (auto _ : state) {
    len = static_cast<int32_t>(buffer.size());
    const int32_t rc = TabuloGetDsp(file.c_str(), buffer.data(), &len, 0);
    benchmark::DoNotOptimize(rc);
  }
  PerLine(state, lines);
  state.SetLabel(binary ? "binary" : "decimal");
}

template <TNote Note>
void BM_TabuloGetAns(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  const std::string file = NoteFile(lines, binary, Note);
  if (file.empty()) {
    state.SkipWithError("the data file could not be written");
    return;
  }
  const std::string name = AnsweredName(lines, Note);
  char error[1024];
  double answer = 0;
  int32_t len = sizeof error;
  if (TabuloGetAns(file.c_str(), name.c_str(), &answer, error, &len) != 0) state.SkipWithError(error);
  for (auto _ : state) {
    len = sizeof error;
    const int32_t rc = TabuloGetAns(file.c_str(), name.c_str(), &answer, error, &len);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(answer);
  }
  PerLine(state, lines);
  state.SetLabel(binary ? "binary" : "decimal");
}

void BM_ReadDataFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string file = NoteFile(lines, false);
  if (file.empty()) {
    state.SkipWithError("the data file could not be written");
    return;
  }
  TINIDoc doc;
  std::string text, error;
  for (auto _ : state) {
    const bool ok = ReadDataFile(file, doc, text, error);
    benchmark::DoNotOptimize(ok);
  }
  if (text.empty()) state.SkipWithError("the data file does not read");
  PerLine(state, lines);
}

BENCHMARK(BM_TabuloGetDsp<kPlain>)
    ->Name("BM_TabuloGetDsp")
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{5000, 20000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TabuloGetAns<kPlain>)
    ->Name("BM_TabuloGetAns")
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{5000, 20000}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// The note with a function call on every line: a spreadsheet whose cells
// read one note calls again and again, the first call before the timing.
BENCHMARK(BM_TabuloGetDsp<kFunctions>)
    ->Name("BM_TabuloGetDspFunctions")
    ->ArgNames({"lines", "binary"})
    ->Args({20000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TabuloGetAns<kFunctions>)
    ->Name("BM_TabuloGetAnsFunctions")
    ->ArgNames({"lines", "binary"})
    ->Args({20000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// ln calls aimed at one place of the functions' table beside drawn ones.
// The add-in's table is shared by every call of the process, so each runs in
// a process of its own (--benchmark_filter).
BENCHMARK(BM_TabuloGetAns<kCollidingLn>)
    ->Name("BM_TabuloGetAnsCollidingLn")
    ->ArgNames({"lines", "binary"})
    ->Args({100000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TabuloGetAns<kRandomLn>)
    ->Name("BM_TabuloGetAnsRandomLn")
    ->ArgNames({"lines", "binary"})
    ->Args({100000, 0})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadDataFile)
    ->ArgNames({"lines"})
    ->Arg(20000)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
