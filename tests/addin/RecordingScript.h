#pragma once
// A small program for the start tests: a shell script that records the folder
// it runs in, its session id and its arguments, NUL-separated, in a file.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

struct RecordingScript {
  std::string path;    // the script (native path, also valid CP932: ASCII only)
  std::string record;  // the file it writes
};

inline RecordingScript MakeRecordingScript(const std::string& dir) {
  RecordingScript s{dir + "/record.sh", dir + "/record.out"};
  WriteWholeFile(s.path,
                 "#!/bin/sh\n"
                 "out='" +
                     s.record +
                     "'\n"
                     "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
                     "printf '%s\\0' \"$(pwd -P)\" \"$sid\" \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
  chmod(s.path.c_str(), 0755);
  return s;
}

// The recorded fields (folder, session id, arguments...), waiting a bounded
// time for the script to finish; empty when it never wrote its record.
inline std::vector<std::string> WaitForRecord(const RecordingScript& s) {
  for (int i = 0; i < 500 && !std::filesystem::exists(s.record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<std::string> fields;
  if (!std::filesystem::exists(s.record)) return fields;
  const std::string content = ReadWholeFile(s.record);
  size_t start = 0;
  for (size_t nul; (nul = content.find('\0', start)) != std::string::npos; start = nul + 1)
    fields.push_back(content.substr(start, nul - start));
  return fields;
}
