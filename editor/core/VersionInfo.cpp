// The compiled-in version resource read: its translation table, the string block's name and the values by path.
#include "editor/core/VersionInfo.h"

#include <cstdio>

#include "platform/Cp932.h"

namespace editor {

namespace {

// Texts of different lengths never match; only the bytes 'a' to 'z' fold to upper case, and every
// other byte must be equal.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Both backslashes belong to the prefix, so the text after it starts directly with the block name.
constexpr std::string_view kStringFileInfo = "\\StringFileInfo\\";

}  // namespace

size_t GetVersionInfoSize(const TVersionResourceData* resource) {
  if (resource == nullptr) return 0;
  // Each text is counted with its terminating byte. Example: one translation and one block
  // "041103A4" holding name "A" and value "B" give 4 + 9 + 4 = 17. A null resource, or one without
  // translations and blocks, gives 0.
  size_t size = resource->TranslationCount * sizeof(uint32_t);
  for (size_t b = 0; b < resource->BlockCount; ++b) {
    const TVersionStringBlock& block = resource->Blocks[b];
    size += std::string_view(block.Name).size() + 1;
    for (size_t i = 0; i < block.Count; ++i)
      size += std::string_view(block.Strings[i].Name).size() + std::string_view(block.Strings[i].Value).size() + 2;
  }
  return size;
}

bool GetVersionInfo(const TVersionResourceData* resource, TVersionInfoBuffer& buffer) {
  // The buffer is emptied first and again on a failed conversion, so a false result always leaves
  // it empty.
  buffer = TVersionInfoBuffer();
  if (GetVersionInfoSize(resource) == 0) return false;
  // Names are copied as they are; only values go through the UTF-8 to code page 932 conversion,
  // and one failed value discards everything loaded so far.
  buffer.Translations.assign(resource->Translations, resource->Translations + resource->TranslationCount);
  for (size_t b = 0; b < resource->BlockCount; ++b) {
    const TVersionStringBlock& block = resource->Blocks[b];
    TVersionInfoBuffer::TBlock loaded;
    loaded.Name = block.Name;
    for (size_t i = 0; i < block.Count; ++i) {
      std::string value;
      if (!plat::Utf8ToCp932(block.Strings[i].Value, value)) {
        buffer = TVersionInfoBuffer();
        return false;
      }
      loaded.Values.emplace_back(block.Strings[i].Name, std::move(value));
    }
    buffer.Blocks.push_back(std::move(loaded));
  }
  return true;
}

std::vector<uint32_t> QueryTranslations(const TVersionInfoBuffer& buffer) { return buffer.Translations; }

bool QueryStringValue(const TVersionInfoBuffer& buffer, std::string_view path, std::string& value) {
  if (path.size() < kStringFileInfo.size() || !SameAscii(path.substr(0, kStringFileInfo.size()), kStringFileInfo))
    return false;
  path.remove_prefix(kStringFileInfo.size());
  // Only the first backslash after the block name splits the path; the value name keeps any
  // further backslashes and is compared whole.
  const size_t slash = path.find('\\');
  if (slash == std::string_view::npos) return false;
  const std::string_view blockName = path.substr(0, slash);
  const std::string_view valueName = path.substr(slash + 1);
  // Blocks and their values are searched in order, and the first pair of matching names wins, even
  // when names repeat.
  for (const TVersionInfoBuffer::TBlock& block : buffer.Blocks) {
    if (!SameAscii(block.Name, blockName)) continue;
    for (const auto& [name, text] : block.Values) {
      if (SameAscii(name, valueName)) {
        value = text;
        return true;
      }
    }
  }
  return false;
}

std::string TranslationBlockName(uint32_t translation) {
  char hex[9];
  // Nine bytes hold the eight digits and the terminator snprintf writes.
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(translation));
  const std::string digits(hex, 8);
  // The two halves swap places: 0x03A40411 prints as 03A40411 and becomes 041103A4.
  return digits.substr(4, 4) + digits.substr(0, 4);
}

std::array<std::string, 8> ReadVersionInfo(const TVersionResourceData* resource) {
  std::array<std::string, 8> info;
  if (GetVersionInfoSize(resource) == 0) return info;
  TVersionInfoBuffer buffer;
  if (!GetVersionInfo(resource, buffer)) return info;
  const std::vector<uint32_t> translations = QueryTranslations(buffer);
  if (translations.empty()) return info;
  // Only the first translation's block is read, even when the table holds more.
  const std::string block = TranslationBlockName(translations.front());
  for (size_t i = 0; i < kVersionValueNames.size(); ++i) {
    std::string value;
    const std::string path = std::string(kStringFileInfo) + block + "\\" + kVersionValueNames[i];
    // A missing or empty value leaves its slot empty; slot i belongs to kVersionValueNames[i] and
    // to the TVersionValue at the same position.
    if (QueryStringValue(buffer, path, value) && !value.empty()) info[i] = value;
  }
  return info;
}

}  // namespace editor
