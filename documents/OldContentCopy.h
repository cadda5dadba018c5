#pragma once
// The names of the copies a save in place keeps of a file's old content in
// the user's cache folder. A copy is named after the file (its stem, a mark,
// a drawn number, its extension), so it opens like the file. The mark is
// drawn from the file's device and inode, which a save in place keeps: every
// name of the file, a further hard link or a link to it, finds its copies.
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

struct TFileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

inline TFileIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// A name for a new copy of the file named `fileName` (a name or a path) with
// that identity; `draw` makes it one of many.
std::string NewCopyName(const std::string& fileName, const TFileIdentity& id, unsigned draw);

// Calls each(name, status) for each copy in the folder open as folderFd (a
// listable descriptor): the user's regular files named as copies of the file
// with identity `id` (none when null), or, as earlier versions named them by
// the file's resolved path, of `resolvedPath` (none when empty).
void ForEachCopy(int folderFd, const TFileIdentity* id, const std::string& resolvedPath,
                 const std::function<void(const std::string& name, const struct stat& st)>& each);
