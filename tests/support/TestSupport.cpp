// The tests' helpers: code page 932 and UTF-8 conversions, a private test folder, and whole-file reads and writes.
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Cp932.h"

// Aborts instead of returning, so no test ever runs on wrongly converted bytes.
std::string SJ(std::string_view utf8) {
  std::string out;
  if (!plat::Utf8ToCp932(utf8, out)) {
    std::fprintf(stderr, "test text not convertible to CP932\n");
    std::abort();
  }
  return out;
}

std::string U8(std::string_view sjis) {
  std::string out;
  // Gives a marker instead of failing, because this only feeds failure messages.
  if (!plat::Cp932ToUtf8(sjis, out)) return "<not CP932>";
  return out;
}

std::string MakeTestDir(std::string_view name) {
  // The counter numbers each folder: two calls with "config" give config-0 then config-1. Being
  // atomic keeps those numbers unique across threads.
  static std::atomic<int> counter{0};
  std::string dir = TestRoot() + "/" + std::string(name) + "-" + std::to_string(counter++);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadWholeFile(const std::string& path) {
  // A missing file and an empty file both read as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Sorted because directory iteration order is unspecified; a missing folder throws.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  // Truncates, so earlier contents never survive a shorter write.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Hex(std::string_view bytes) {
  std::string out;
  // Four bytes fit two digits, a space and the terminator. Bytes 0x81 0x40 give "81 40 ", with the
  // trailing space.
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}
