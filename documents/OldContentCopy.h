#pragma once
// The names of the copies a save in place keeps of a file's old content in
// the user's cache folder. A copy is named after the file (its stem, a mark,
// a drawn number, its extension), so it opens like the file. The mark is
// drawn from the file's device and inode, which a save in place keeps: every
// name of the file, a further hard link or a link to it, finds its copies.
//
// A removed file's inode may be given to a later file, whose copies would
// then bear the same mark. A copy is written once, when the save begins, so
// its modification time is never before the birth of the file it was made
// from: a copy older than the file's birth (in whole seconds, as the cache
// folder may lie on a file system of coarser times) belongs to a file that
// had the inode before, and is neither found nor removed for this one. Where
// the file system records no birth time, the mark alone decides.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

// Which file a copy was made from.
struct TCopyKey {
  dev_t device = 0;
  ino_t inode = 0;
  bool born = false;  // the file system gave the birth time
  int64_t birthSeconds = 0;
};

// The key of the file open as fd, or that a native path leads to (links
// followed); false when there is no such file.
bool CopyKeyOf(int fd, TCopyKey& key);
bool CopyKeyOf(const std::string& nativePath, TCopyKey& key);

// A name for a new copy of the file named `fileName` (a name or a path) with
// that key; `draw` makes it one of many.
std::string NewCopyName(const std::string& fileName, const TCopyKey& key, unsigned draw);

// Calls each(name, status) for each copy in the folder open as folderFd (a
// listable descriptor): the user's regular files named as copies of the file
// with key `key` (none when null), or, as earlier versions named them by the
// file's resolved path, of `resolvedPath` (none when empty); with a key that
// knows the file's birth, copies made before it are passed over.
void ForEachCopy(int folderFd, const TCopyKey* key, const std::string& resolvedPath,
                 const std::function<void(const std::string& name, const struct stat& st)>& each);
