// The add-in's TabuloGetDsp on a data file of 20,000 lines, as a spreadsheet
// calls it: the options and the file are read, the note evaluated and the
// reference text copied out on every call.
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

void BM_TabuloGetDsp(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  const std::string file = Folder().path + "/note" + std::to_string(lines) + (binary ? "b" : "d") + ".kqd";
  std::string error;
  if (!WriteDataFile(file, BenchSettings(binary), MakeNote(lines), error)) {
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
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(binary ? "binary" : "decimal");
}

BENCHMARK(BM_TabuloGetDsp)
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{20000}, {0, 1}})
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
