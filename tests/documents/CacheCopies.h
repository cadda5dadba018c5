#pragma once
// The copies of old content in the test's cache folder.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// The files in the cache folder (the work files' own folder "run" may lie there too).
inline std::vector<std::string> CacheCopies() {
  const std::string cache = TestRoot() + "/cache/Tabulo";
  std::vector<std::string> copies;
  if (std::filesystem::exists(cache))
    for (const std::string& name : FolderNames(cache))
      if (!std::filesystem::is_directory(cache + "/" + name)) copies.push_back(name);
  return copies;
}
