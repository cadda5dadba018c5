// The user's base folders: the home folder and the XDG folders below it, and making a private folder.
#pragma once
#include <string>

namespace plat {

// $HOME when it is absolute, else the home folder of the user's account
// entry when that is absolute; empty when neither is.
std::string HomeFolder();

// The XDG base folder named by the environment variable Variable when it is
// absolute, else the home folder + "/" + InHome (".config", ".cache"); empty
// when there is no home folder either.
std::string XdgBaseFolder(const char* variable, const char* inHome);
// The program's own folder in the user's cache: $XDG_CACHE_HOME/Tabulo, else
// ~/.cache/Tabulo; empty when there is no home folder.
std::string ProgramCacheFolder();

// Makes each missing folder of the absolute Path with mode 0700. False when
// one cannot be made or Path is no folder at the end, with errno set.
bool MakePrivateFolders(const std::string& path);

}  // namespace plat
