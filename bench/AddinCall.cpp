// One call of the add-in's TabuloGetDsp or TabuloGetAns in a process of its
// own, timed inside the process, so that it can be set beside
// bench/decimal_note.py doing the same arithmetic (see bench/README.md):
//   AddinCall write LINES BINARY FILE   writes the benchmark's note as a data
//                                       file and prints its last variable's name
//   AddinCall dsp FILE                  the reference text, to standard output
//   AddinCall ans FILE NAME             the value of the variable NAME
//   AddinCall time dsp|ans FILE [NAME]  the same call, printing only the
//                                       seconds the export took
//   AddinCall write-ln colliding|random LINES FILE
//                                       writes a note of ln calls aimed at one
//                                       place of the functions' table by its
//                                       former unkeyed hash, or drawn; prints
//                                       the variable's name
//   AddinCall calls N FILE NAME [after FILE0 NAME0]
//                                       N calls of TabuloGetAns, after one on
//                                       FILE0 when given: prints the seconds
//                                       of the first and the fastest and the
//                                       median of the later ones (the shared
//                                       table of function results carries
//                                       from FILE0 to FILE, as in a host that
//                                       read both)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "addin/TabuloDLL.h"
#include "bench/BenchNotes.h"
#include "documents/LibTabulo.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: AddinCall write LINES BINARY FILE | [time] dsp FILE | [time] ans FILE NAME | write-ln "
               "colliding|random LINES FILE | calls N FILE NAME [after FILE0 NAME0]\n");
  return 2;
}

// Seconds since Start.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One TabuloGetAns, its seconds in Seconds; false with the message printed.
bool TimedAns(const std::string& file, const std::string& name, double& seconds) {
  char error[1024];
  int32_t len = sizeof error;
  double answer = 0;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = TabuloGetAns(file.c_str(), name.c_str(), &answer, error, &len) == 0;
  seconds = Since(start);
  if (!ok) std::fprintf(stderr, "%s\n", error);
  return ok;
}

int Calls(int count, const std::string& file, const std::string& name, const char* before, const char* beforeName) {
  double seconds = 0;
  if (before != nullptr && !TimedAns(before, beforeName, seconds)) return 1;
  std::vector<double> later;
  double first = 0;
  for (int i = 0; i < std::max(count, 2); ++i) {
    if (!TimedAns(file, name, seconds)) return 1;
    if (i == 0) {
      first = seconds;
    } else {
      later.push_back(seconds);
    }
  }
  std::sort(later.begin(), later.end());
  std::printf("first %.6f later min %.6f median %.6f\n", first, later.front(), later[later.size() / 2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With "time", the seconds of the call alone take the place of its result.
  const bool timed = argc > 1 && std::string(argv[1]) == "time";
  if (timed) {
    --argc;
    ++argv;
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "write-ln" && argc == 5) {
    const int lines = std::atoi(argv[3]);
    const bool colliding = std::string(argv[2]) == "colliding";
    std::string error;
    if (!WriteDataFile(argv[4], BenchSettings(false), colliding ? MakeCollidingLnNote(lines) : MakeRandomLnNote(lines),
                       error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", kLnNoteVariable);
    return 0;
  }
  if (command == "calls" && (argc == 5 || (argc == 8 && std::string(argv[5]) == "after")))
    return Calls(std::atoi(argv[2]), argv[3], argv[4], argc == 8 ? argv[6] : nullptr, argc == 8 ? argv[7] : nullptr);
  const std::string file = argv[command == "write" && argc == 5 ? 4 : 2];
  if (command == "write" && argc == 5) {
    const int lines = std::atoi(argv[2]);
    std::string error;
    if (!WriteDataFile(file, BenchSettings(std::atoi(argv[3]) != 0), MakeNote(lines), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", NoteLastVariable(lines).c_str());
    return 0;
  }
  if (command == "dsp") {
    // Room for any reference text, its pages untouched until written.
    constexpr int32_t size = 64 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    int32_t len = size;
    const auto start = std::chrono::steady_clock::now();
    const int32_t rc = TabuloGetDsp(file.c_str(), buffer.get(), &len, 0);
    if (timed && rc == 0) {
      std::printf("%.9f\n", Since(start));
      return 0;
    }
    std::fwrite(buffer.get(), 1, len > 0 ? static_cast<size_t>(len - 1) : 0, rc == 0 ? stdout : stderr);
    return rc == 0 ? 0 : 1;
  }
  if (command == "ans" && argc == 4) {
    const std::string name = argv[3];
    char error[1024];
    int32_t len = sizeof error;
    double answer = 0;
    const auto start = std::chrono::steady_clock::now();
    if (TabuloGetAns(file.c_str(), name.c_str(), &answer, error, &len) != 0) {
      std::fprintf(stderr, "%s\n", error);
      return 1;
    }
    if (timed) {
      std::printf("%.9f\n", Since(start));
      return 0;
    }
    std::printf("%s = %.17g\n", name.c_str(), answer);
    return 0;
  }
  return Usage();
}
