// One call of the add-in's TabuloGetDsp or TabuloGetAns in a process of its
// own, timed inside the process, so that it can be set beside
// bench/decimal_note.py doing the same arithmetic (see bench/README.md):
//   AddinCall write LINES BINARY FILE   writes the benchmark's note as a data
//                                       file and prints its last variable's name
//   AddinCall dsp FILE                  the reference text, to standard output
//   AddinCall ans FILE NAME             the value of the variable NAME
//   AddinCall time dsp|ans FILE [NAME]  the same call, printing only the
//                                       seconds the export took
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "addin/TabuloDLL.h"
#include "bench/BenchNotes.h"
#include "documents/LibTabulo.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: AddinCall write LINES BINARY FILE | [time] dsp FILE | [time] ans FILE NAME\n");
  return 2;
}

// Seconds since Start.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
