// Every test process gets a private folder for the options store, the runtime
// folder and temporary files, removed when the process ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {
std::string g_root;

void RemoveRoot() {
  std::error_code ec;
  if (!g_root.empty()) std::filesystem::remove_all(g_root, ec);
}
}  // namespace

const std::string& TestRoot() { return g_root; }

bool SetUpPrivateFolders() {
  std::string base = std::filesystem::temp_directory_path().string() + "/tabulo-test-XXXXXX";
  if (!mkdtemp(base.data())) return false;
  g_root = base;
  for (const char* sub : {"config", "runtime", "tmp"}) std::filesystem::create_directories(g_root + "/" + sub);
  std::filesystem::permissions(g_root + "/runtime", std::filesystem::perms::owner_all);
  setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
  setenv("TMPDIR", (g_root + "/tmp").c_str(), 1);
  // Not made here: the program makes its cache folder itself.
  setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
  std::atexit(RemoveRoot);
  return true;
}
