// Whether a data file exists (anything but a folder), and the version messages with their "%s" filled in.
#include "documents/DataFileFormat.h"

#include "platform/NativePath.h"

bool DataFileExists(const std::string& fileName) {
  const plat::TPathKind kind = plat::PathKind(fileName);
  return kind != plat::TPathKind::Missing && kind != plat::TPathKind::Folder;
}

std::string FormatVersionMessage(std::string_view pattern, std::string_view arg) {
  std::string result(pattern);
  size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, arg);
  return result;
}
