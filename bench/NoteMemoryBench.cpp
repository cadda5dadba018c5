// Peak memory of one CalcText on a long note: the growth of the process's
// peak resident size over what it held before the call (the note's text
// included), per line of the note. Usage: NoteMemoryBench [lines] [binary 0/1]
// [warm|dsp|ans|-] [functions]: with "warm" a first call fills the engine
// objects, as the editor's earlier evaluations have, and the second is
// measured; "dsp" and "ans" measure the add-in's TabuloGetDsp and TabuloGetAns
// on the note as a data file instead (the output buffer is there before, its
// pages untouched). With "functions" the note has a function call on every
// line, whose results the engine keeps in its table.
// MeasuredCall is the call to profile (valgrind --collect-atstart=no
// --toggle-collect=MeasuredCall*).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "addin/TabuloDLL.h"
#include "bench/BenchNotes.h"
#include "bench/ProcStatus.h"
#include "documents/LibTabulo.h"
#include "engine/LibTabuloCalc.h"

namespace {

__attribute__((noinline)) bool MeasuredCall(const std::string& text, std::string& result, std::string& error) {
  return CalcText(text, result, error, false, 1000);
}

// The add-in's call: the reference text into Buffer, or the last variable's value.
__attribute__((noinline)) bool MeasuredAddinCall(bool dsp, const std::string& file, const std::string& name,
                                                 char* buffer, int32_t size) {
  int32_t len = size;
  if (dsp) return TabuloGetDsp(file.c_str(), buffer, &len, 0) == 0;
  double answer = 0;
  return TabuloGetAns(file.c_str(), name.c_str(), &answer, buffer, &len) == 0;
}

// The add-in on the note written as a data file into a private folder, which
// also holds the options the add-in reads.
int AddinPeak(int lines, bool binary, bool dsp, bool functions) {
  char folder[] = "/tmp/tabulo-bench-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  setenv("XDG_CONFIG_HOME", folder, 1);
  const std::string file = std::string(folder) + "/note.kqd";
  std::string error;
  bool ok = WriteDataFile(file, BenchSettings(binary), functions ? MakeFunctionNote(lines) : MakeNote(lines), error);
  const std::string name = functions ? FunctionNoteLastVariable(lines) : NoteLastVariable(lines);
  constexpr int32_t size = 64 << 20;
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  long before = 0, peak = 0;
  if (!ResetPeak()) {
    std::fprintf(stderr, "the peak resident size cannot be reset\n");
    ok = false;
  } else if (ok) {
    before = StatusKb("VmRSS");
    ok = MeasuredAddinCall(dsp, file, name, buffer.get(), size);
    peak = StatusKb("VmHWM");
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::printf("%s, %s, %d lines: peak growth %ld kB, %.0f bytes per line%s\n", dsp ? "TabuloGetDsp" : "TabuloGetAns",
              binary ? "binary" : "decimal", lines, peak - before, (peak - before) * 1024.0 / lines,
              ok ? "" : " (the call failed)");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bool binary = argc > 2 && std::atoi(argv[2]) != 0;
  const std::string mode = argc > 3 ? argv[3] : "";
  const bool functions = argc > 4 && std::string(argv[4]) == "functions";
  if (mode == "dsp" || mode == "ans") return AddinPeak(lines, binary, mode == "dsp", functions);
  INIDoc = BenchSettings(binary);
  const std::string text = functions ? MakeFunctionNote(lines) : MakeNote(lines);
  std::string result, error;
  const bool warm = mode == "warm";
  CreateCalcEngine();
  if (warm) CalcText(text, result, error, false, 1000);
  if (!ResetPeak()) {
    std::fprintf(stderr, "the peak resident size cannot be reset\n");
    return 1;
  }
  const long before = StatusKb("VmRSS");
  const bool ok = MeasuredCall(text, result, error);
  const long peak = StatusKb("VmHWM");
  FreeCalcEngine();
  std::printf("%s, %d lines (%zu bytes of note, %zu of reference text): peak growth %ld kB, %.0f bytes per line%s\n",
              binary ? "binary" : "decimal", lines, text.size(), result.size(), peak - before,
              (peak - before) * 1024.0 / lines, ok ? "" : " (the note failed)");
  return ok ? 0 : 1;
}
