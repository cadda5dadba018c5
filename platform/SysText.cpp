// JText: each UTF-8 literal converted to code page 932 once and kept in a locked map for the life of the process.
#include "platform/SysText.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/Cp932.h"

const std::string& JText(std::string_view utf8) {
  // Node-based map: references handed out stay valid while others are added.
  static std::mutex lock;
  static std::map<std::string, std::string, std::less<>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(utf8);
  if (it != cache.end()) return it->second;
  std::string sjis;
  if (!plat::Utf8ToCp932(utf8, sjis)) {
    std::fprintf(stderr, "JText: not convertible to CP932: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return cache.emplace(std::string(utf8), std::move(sjis)).first->second;
}
