// Whole-note evaluation through CalcText, as the editor runs it after every
// change: generated notes of 1,000 to 20,000 lines in both arithmetic modes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "platform/SysText.h"

namespace {

// A note of Lines lines: assignments with + - * /, functions, comments,
// printed notes and blank lines, each variable built from earlier ones. The
// values stay between about 1 and 1000, so the note evaluates without error.
std::string MakeNote(int Lines) {
  const std::string note = JText("“小計”");
  const std::string comment = JText("# 単価と数量の見直し #");
  std::string text = "120.5 = v0\r\n3 = v1\r\n";
  int n = 2;
  // Appends the pieces, where "@" stands for the new variable, "a" and "b"
  // for the two before it.
  auto line = [&text, &n](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) {
      if (piece == "@" || piece == "a" || piece == "b") {
        text += 'v';
        text += std::to_string(n - (piece == "a" ? 1 : piece == "b" ? 2 : 0));
      } else {
        text += piece;
      }
    }
    ++n;
  };
  for (int i = 2; i < Lines; ++i) {
    switch (i % 10) {
      case 0:
        line({"a", " * 0.5 + 12.25 = ", "@"});
        break;
      case 1:
        line({"(", "a", " + ", "b", ") / 2 + 1 = ", "@"});
        break;
      case 2:
        text += comment;
        break;
      case 3:
        line({"round(", "a", " * 1.08, 2) = ", "@"});
        break;
      case 4:
        line({note, " ", "a", " - ", "b", " / 4 + 50 = ", "@"});
        break;
      case 5:
        line({"sqrt(", "a", " + 1) * 2 = ", "@"});
        break;
      case 6:
        break;  // an empty line
      case 7:
        line({"if(", "a", " > 100, ", "a", " - 10, ", "a", " + 10) = ", "@"});
        break;
      case 8:
        line({"$ ", "@", " = 1.05 * ", "a", " - ", "b", " / 3"});
        break;
      default:
        line({"(", "a", " + 7.5) * 3 / 4 = ", "@"});
        break;
    }
    text += "\r\n";
  }
  return text;
}

void BM_CalcText(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool binary = state.range(1) != 0;
  TINIDoc saved = INIDoc;
  // A new note's settings on a fresh installation.
  INIDoc = TINIDoc();
  INIDoc.CalClm = 3;
  INIDoc.UmeZeroClm = 3;
  INIDoc.StrFixedCnt = 10;
  INIDoc.NoDispIF = INIDoc.NoDispROUND = INIDoc.NoDispROUNDUP = INIDoc.NoDispROUNDDOWN = true;
  INIDoc.AddinDsp = INIDoc.AddinAns = 1;
  INIDoc.SisuFlg = binary;
  CreateCalcEngine();
  const std::string text = MakeNote(lines);
  std::string result, error;
  if (!CalcText(text, result, error, false, 1000)) state.SkipWithError("the generated note does not evaluate");
  for (auto _ : state) {
    bool ok = CalcText(text, result, error, false, 1000);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(binary ? "binary" : "decimal");
  FreeCalcEngine();
  INIDoc = saved;
}

// Shared machines are noisy: with --benchmark_repetitions the fastest run is
// reported beside the mean and median.
BENCHMARK(BM_CalcText)
    ->ArgNames({"lines", "binary"})
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
