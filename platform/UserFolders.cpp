// The home folder from $HOME or the account entry, and the XDG base folders below it.
#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

std::string HomeFolder() {
  // A relative or empty $HOME is passed over for the account entry of the effective user.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  // A nonzero return, as when the entry does not fit the 4096-byte buffer, or no entry at all,
  // gives the empty result.
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string XdgBaseFolder(const char* variable, const char* inHome) {
  const char* base = std::getenv(variable);
  if (base != nullptr && base[0] == '/') return base;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + inHome;
}

std::string ProgramCacheFolder() {
  const std::string base = XdgBaseFolder("XDG_CACHE_HOME", ".cache");
  return base.empty() ? std::string() : base + "/Tabulo";
}

bool MakePrivateFolders(const std::string& path) {
  // Each prefix up to a slash is made in turn, skipping the root's slash: "/a/b" makes "/a", then
  // the whole path once find gives npos.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // An existing level passes here even when it is a file; the stat below catches a non-folder at
    // the end.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

}  // namespace plat
