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

}  // namespace plat
