// The temporary folder (the private runtime folder), new temporary files under drawn hexadecimal names, and the
// trailing "/".
#include "foundation/LibFile.h"

#include <charconv>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LibStr.h"
#include "platform/NativePath.h"
#include "platform/PrivateFolder.h"
#include "platform/UniqueFile.h"

std::string GetTempDir() {
  // Another user can neither take names nor plant files in a folder only the
  // user can reach, so no name they take can stop a load or a save.
  std::string dir;
  const std::string native = plat::UserRuntimeFolder();
  if (native.empty() || !plat::SystemPath(native, dir)) return {};
  return AppendBackslash(dir);
}

std::string GetTempFile(std::string_view dir, std::string_view prefix, std::string_view extension) {
  return GetTempFileDrawing(dir, prefix, extension, [] { return plat::DrawNumber() % 0xFFFF + 1; });
}

std::string GetTempFileDrawing(std::string_view dir, std::string_view prefix, std::string_view extension,
                               const std::function<unsigned()>& draw) {
  if (dir.empty()) return {};
  const std::string shortPrefix = SjisLeft(prefix, 3);
  // The name must stay a file directly in dir.
  if (SjisPosOfAny(shortPrefix, "/") || SjisPosOfAny(extension, "/")) return {};
  const std::string head = AppendBackslash(dir) + shortPrefix;
  const std::string_view tail = extension.empty() ? std::string_view(".TMP") : extension;
  std::string name, native;
  const int fd = plat::CreateUniqueFile(
      [&] {
        char hex[8];
        auto r = std::to_chars(hex, hex + sizeof hex, draw() & 0xFFFF, 16);
        for (char* p = hex; p < r.ptr; ++p)
          if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        name = head;
        name.append(hex, r.ptr).append(tail);
        std::string path;
        return plat::NativePath(name, path) ? path : std::string();
      },
      0600, native);
  if (fd < 0) return {};
  fchmod(fd, 0600);  // independent of the umask
  close(fd);
  return name;
}

std::string AppendBackslash(std::string_view path) {
  std::string result(path);
  size_t last = 0;
  bool any = false;
  for (size_t i = 0; i < path.size(); i += (SjisIsLead(static_cast<unsigned char>(path[i])) ? 2 : 1)) {
    last = i;
    any = true;
  }
  if (!any || path.substr(last) != "/") result.push_back('/');
  return result;
}
