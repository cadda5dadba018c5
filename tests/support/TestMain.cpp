// Test entry point: every test process gets a private folder for the options
// store, the runtime folder and temporary files, removed when it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {
std::string g_root;
}

const std::string& TestRoot() { return g_root; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string base = std::filesystem::temp_directory_path().string() + "/tabulo-test-XXXXXX";
  if (!mkdtemp(base.data())) return 2;
  g_root = base;
  for (const char* sub : {"config", "runtime", "tmp"}) std::filesystem::create_directories(g_root + "/" + sub);
  setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
  setenv("TMPDIR", (g_root + "/tmp").c_str(), 1);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(g_root, ec);
  return rc;
}
