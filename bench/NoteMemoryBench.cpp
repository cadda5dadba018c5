// Peak memory of one CalcText on a long note: the growth of the process's
// peak resident size over what it held before the call (the note's text
// included), per line of the note. Usage: NoteMemoryBench [lines] [binary 0/1]
// [warm]: with "warm" a first call fills the engine objects, as the editor's
// earlier evaluations have, and the second is measured. MeasuredCall is the
// call to profile (valgrind --collect-atstart=no --toggle-collect=MeasuredCall*).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/BenchNotes.h"
#include "engine/LibTabuloCalc.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, field.size() + 1, field + ":") == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// Sets the peak resident size back to the current one.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

__attribute__((noinline)) bool MeasuredCall(const std::string& text, std::string& result, std::string& error) {
  return CalcText(text, result, error, false, 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bool binary = argc > 2 && std::atoi(argv[2]) != 0;
  INIDoc = BenchSettings(binary);
  const std::string text = MakeNote(lines);
  std::string result, error;
  const bool warm = argc > 3 && std::string(argv[3]) == "warm";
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
