#pragma once
// Paths inside the system are code page 932 texts with "/" as separator; the
// operating system takes UTF-8. Conversion happens only at the system call.
#include <string>
#include <string_view>

namespace plat {

// False when the path cannot be converted; callers treat that like a missing file.
bool NativePath(std::string_view sjisPath, std::string& native);
// The system's form of a native path; false when it holds characters CP932 lacks.
bool SystemPath(std::string_view nativePath, std::string& sjis);

// What a path of the system names; a path that cannot be converted names nothing.
enum class TPathKind { Missing, Folder, RegularFile, Other };
TPathKind PathKind(std::string_view sjisPath);

// A native path as the system gave it (the command line, a second start, a
// drop), for a program that holds only code page 932 names.
enum class TNativeKind {
  // No name code page 932 holds, and no file there (a folder is no file):
  // nothing the user could have meant to open.
  Missing,
  // Code page 932 holds the name, and its form leads back to the same bytes;
  // whether a file is there is for the caller to ask.
  Holdable,
  // A file is there under a name code page 932 cannot hold: bytes that are
  // not UTF-8, or a character code page 932 lacks or gives back as another.
  Unholdable,
};
struct TNativeName {
  TNativeKind Kind = TNativeKind::Missing;
  std::string Path;   // the code page 932 form, for Holdable
  std::string Shown;  // the name as far as it can be shown, for Unholdable
};
TNativeName ClassifyNativePath(std::string_view nativePath);

// A native name as far as code page 932 can show it: every character it
// holds as it is; a byte that is not part of UTF-8, or a control character,
// as "\xNN"; a character it lacks as "\uNNNN" (or "\UNNNNNNNN"). These are
// the escapes of the shell's $'...', so the name shown can be typed to rename
// the file. U+FFFD, which stands for bytes already lost on the way, shows as "?".
std::string ShownNativeName(std::string_view nativePath);

// For a path of the system that leads to no file: true, with the name as far
// as it can be shown, when the path stands for a file the program cannot
// name: its bytes are no code page 932 text (shown with those bytes as
// "\xNN"), or, taken as the system's own bytes, they name a file whose name
// code page 932 cannot hold (a name written in Shift_JIS, say).
bool UnnamableFileFor(std::string_view sjisPath, std::string& shown);

}  // namespace plat
