#pragma once
// Helpers shared by the test programs.
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

// The code page 932 bytes of a UTF-8 text written in a test; fails the test
// program at once when the text cannot be converted.
std::string SJ(std::string_view utf8);
// The UTF-8 form of code page 932 bytes, for readable failure messages.
std::string U8(std::string_view sjis);
// Bytes in hexadecimal ("81 40 "), for failure messages about arbitrary bytes.
std::string Hex(std::string_view bytes);

// The private folder of this test process; XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
// XDG_CACHE_HOME and TMPDIR point into it, so no test touches the user's real files.
const std::string& TestRoot();
// Makes that folder and points the variables into it; false when it cannot.
bool SetUpPrivateFolders();

// A fresh empty folder below TestRoot() for one test.
std::string MakeTestDir(std::string_view name);

std::string ReadWholeFile(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& dir);
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A small deterministic generator (xorshift64) for tests that sweep many values.
class XorShift64 {
 public:
  explicit XorShift64(uint64_t seed) : state_(seed) {}
  uint64_t operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  uint64_t state_;
};
