// Code page 932 paths to the system's UTF-8 and back, what kind of file a path names, and the native names the
// system cannot hold: sorted, and shown as far as code page 932 can show them.
#include "platform/NativePath.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "platform/Cp932.h"

namespace plat {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, with
// its code point; 0 when there is none (a stray byte, a cut or overlong form,
// a surrogate).
size_t Utf8Char(std::string_view text, uint32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  // The length, the lead byte's bits and the least code point of that length.
  struct TForm {
    unsigned char First, Last;
    size_t Length;
    uint32_t Mask, Least;
  };
  static constexpr TForm forms[] = {
      {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
  size_t length = 0;
  uint32_t least = 0;
  for (const TForm& form : forms) {
    if (lead < form.First || lead > form.Last) continue;
    length = form.Length;
    cp = lead & form.Mask;
    least = form.Least;
  }
  if (length == 0) return 0;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i) & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

void AppendEscape(std::string& shown, const char* format, uint32_t value) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(value));
  shown.append(buf, static_cast<size_t>(n));
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A code page 932 text that may hold bytes it cannot convert, shown with
// those bytes (and control characters) as "\xNN". A control character is
// never the second byte of a double-byte character.
std::string ShownSystemPath(std::string_view sjis) {
  std::string shown;
  std::string scratch(sjis.size() * 3, '\0');
  while (!sjis.empty()) {
    size_t written = 0;
    const size_t used = Cp932ToUtf8Some(sjis, scratch.data(), written);
    for (const char c : sjis.substr(0, used)) {
      if (IsControl(static_cast<unsigned char>(c)))
        AppendEscape(shown, "\\x%02X", static_cast<unsigned char>(c));
      else
        shown += c;
    }
    sjis.remove_prefix(used);
    if (sjis.empty()) break;
    AppendEscape(shown, "\\x%02X", static_cast<unsigned char>(sjis.front()));
    sjis.remove_prefix(1);
  }
  return shown;
}

// Code page 932 holds `utf8` when its form there gives back the same text.
bool HeldAs(std::string_view utf8, std::string& sjis) {
  std::string back;
  return Utf8ToCp932(utf8, sjis) && Cp932ToUtf8(sjis, back) && back == utf8;
}

}  // namespace

bool NativePath(std::string_view sjisPath, std::string& native) {
  if (sjisPath.find('\0') != std::string_view::npos) return false;
  return Cp932ToUtf8(sjisPath, native);
}

bool SystemPath(std::string_view nativePath, std::string& sjis) { return Utf8ToCp932(nativePath, sjis); }

TPathKind PathKind(std::string_view sjisPath) {
  std::string native;
  struct stat st;
  if (sjisPath.empty() || !NativePath(sjisPath, native) || ::stat(native.c_str(), &st) != 0) return TPathKind::Missing;
  if (S_ISDIR(st.st_mode)) return TPathKind::Folder;
  return S_ISREG(st.st_mode) ? TPathKind::RegularFile : TPathKind::Other;
}

TNativeName ClassifyNativePath(std::string_view nativePath) {
  TNativeName name;
  if (nativePath.empty() || nativePath.find('\0') != std::string_view::npos) return name;
  // A character code page 932 gives back as another would open a file of
  // another name: such a name is not held either.
  if (HeldAs(nativePath, name.Path)) {
    name.Kind = TNativeKind::Holdable;
    return name;
  }
  name.Path.clear();
  struct stat st {};
  if (::stat(std::string(nativePath).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    name.Kind = TNativeKind::Unholdable;
    name.Shown = ShownNativeName(nativePath);
  }
  return name;
}

std::string ShownNativeName(std::string_view nativePath) {
  std::string shown;
  std::string sjis;
  while (!nativePath.empty()) {
    uint32_t cp = 0;
    const size_t length = Utf8Char(nativePath, cp);
    if (length == 0 || IsControl(static_cast<unsigned char>(nativePath.front()))) {
      AppendEscape(shown, "\\x%02X", static_cast<unsigned char>(nativePath.front()));
      nativePath.remove_prefix(1);
      continue;
    }
    if (cp == 0xFFFD)
      shown += '?';
    else if (HeldAs(nativePath.substr(0, length), sjis))
      shown += sjis;
    else
      AppendEscape(shown, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", cp);
    nativePath.remove_prefix(length);
  }
  return shown;
}

bool UnnamableFileFor(std::string_view sjisPath, std::string& shown) {
  std::string native;
  if (!NativePath(sjisPath, native)) {
    shown = ShownSystemPath(sjisPath);
    return true;
  }
  const TNativeName asBytes = ClassifyNativePath(sjisPath);
  if (asBytes.Kind != TNativeKind::Unholdable) return false;
  shown = asBytes.Shown;
  return true;
}

}  // namespace plat
