#pragma once
// Small file fixtures for the document tests: packed containers made here with
// zlib directly, and a look at the temporary folder for leftover work files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestSupport.h"

// "PXML", reserved bytes, declaredLength, then the zlib stream of xml.
inline std::string PackedBytes(std::string_view xml, int64_t declaredLength, uint32_t reserved = 0) {
  uLongf size = compressBound(xml.size());
  std::vector<Bytef> z(size);
  EXPECT_EQ(compress2(z.data(), &size, reinterpret_cast<const Bytef*>(xml.data()), xml.size(), Z_DEFAULT_COMPRESSION),
            Z_OK);
  std::string out = "PXML";
  for (int i = 0; i < 4; ++i) out += static_cast<char>((reserved >> (8 * i)) & 0xFF);
  uint64_t len = static_cast<uint64_t>(declaredLength);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((len >> (8 * i)) & 0xFF);
  out.append(reinterpret_cast<const char*>(z.data()), size);
  return out;
}

inline std::string PackedBytes(std::string_view xml) { return PackedBytes(xml, static_cast<int64_t>(xml.size())); }

// A packed file of head, count times unit, then tail, compressed as it goes
// so that a text of many megabytes never sits in memory.
inline std::string PackedRepeat(std::string_view head, std::string_view unit, int64_t count, std::string_view tail) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
  std::string packed;
  std::vector<Bytef> out(1 << 16);
  auto feed = [&](std::string_view bytes, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    int rc;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&z, flush);
      packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  };
  std::string block;
  const int64_t perBlock = std::max<int64_t>(1, 65536 / static_cast<int64_t>(unit.size()));
  for (int64_t i = 0; i < perBlock; ++i) block += unit;
  feed(head, Z_NO_FLUSH);
  int64_t left = count;
  for (; left >= perBlock; left -= perBlock) feed(block, Z_NO_FLUSH);
  for (; left > 0; --left) feed(unit, Z_NO_FLUSH);
  feed(tail, Z_FINISH);
  deflateEnd(&z);
  const uint64_t len = head.size() + static_cast<uint64_t>(count) * unit.size() + tail.size();
  std::string file = "PXML";
  file.append(4, '\0');
  for (int i = 0; i < 8; ++i) file += static_cast<char>((len >> (8 * i)) & 0xFF);
  return file + packed;
}

// The XML text inside a packed file, after checking its header; empty on failure.
inline std::string UnpackedText(const std::string& file) {
  if (file.size() < 16 || file.compare(0, 4, "PXML") != 0) return "";
  uint64_t len = 0;
  for (int i = 15; i >= 8; --i) len = (len << 8) | static_cast<unsigned char>(file[i]);
  std::string out(len, '\0');
  uLongf outLen = len;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, reinterpret_cast<const Bytef*>(file.data() + 16),
                 file.size() - 16) != Z_OK ||
      outLen != len)
    return "";
  return out;
}

// Names of the work files ("XT$...") left in a folder.
inline std::vector<std::string> WorkFilesIn(const std::string& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("XT$", 0) == 0) found.push_back(name);
  }
  return found;
}

inline std::string TempFolder() { return TestRoot() + "/tmp"; }

// Every name "XT$1.$$$" to "XT$FFFF.$$$" taken in a folder, as another user
// can take them in a shared temporary folder, for the object's lifetime.
class TTakenWorkFileNames {
 public:
  explicit TTakenWorkFileNames(const std::string& folder) : folder_(folder) {
    char name[32];
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
      std::snprintf(name, sizeof name, "/XT$%X.$$$", n);
      const int fd = ::open((folder_ + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      EXPECT_GE(fd, 0) << name;
      if (fd >= 0) ::close(fd);
    }
  }
  ~TTakenWorkFileNames() {
    char name[32];
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
      std::snprintf(name, sizeof name, "/XT$%X.$$$", n);
      ::unlink((folder_ + name).c_str());
    }
  }
  TTakenWorkFileNames(const TTakenWorkFileNames&) = delete;
  TTakenWorkFileNames& operator=(const TTakenWorkFileNames&) = delete;

 private:
  std::string folder_;
};

// A test whose every load and save must leave no work file behind.
class NoLeftoverTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDir("files"); }
  void TearDown() override {
    EXPECT_TRUE(WorkFilesIn(TempFolder()).empty()) << "work file left in the temporary folder";
    EXPECT_TRUE(WorkFilesIn(dir_).empty()) << "work file left beside the target";
  }
  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }
  std::string dir_;
};
