#pragma once
// The program's version information, read the way a version resource is read:
// the first entry of its translation table names the string block
// (language and code page as eight hexadecimal digits, e.g. "041103A4"), and
// each value is looked up as "\StringFileInfo\<block>\<name>". The resource is
// compiled into the program from the project version
// (cmake/TabuloVersionResource.cmake). Values come back as code page 932 texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

// One value of a string block; the texts are UTF-8 in the compiled resource.
struct TVersionString {
  const char* Name;
  const char* Value;
};

struct TVersionStringBlock {
  const char* Name;
  const TVersionString* Strings;
  size_t Count;
};

// The resource as it is compiled in. Each translation entry is a 32-bit value
// with the language in its low word and the code page in its high word.
struct TVersionResourceData {
  const uint32_t* Translations;
  size_t TranslationCount;
  const TVersionStringBlock* Blocks;
  size_t BlockCount;
};

// The running program's version resource.
extern const TVersionResourceData kProgramVersionResource;

// A loaded copy of a resource, whose values are code page 932 texts.
struct TVersionInfoBuffer {
  std::vector<uint32_t> Translations;
  struct TBlock {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
  };
  std::vector<TBlock> Blocks;
};

// The size of the resource's information; 0 when it has none.
size_t GetVersionInfoSize(const TVersionResourceData* resource);
// Loads the resource; false when it has none or a value has no code page 932 form.
bool GetVersionInfo(const TVersionResourceData* resource, TVersionInfoBuffer& buffer);
// The translation table ("\VarFileInfo\Translation"); empty when there is none.
std::vector<uint32_t> QueryTranslations(const TVersionInfoBuffer& buffer);
// A value of a string block, by its path "\StringFileInfo\<block>\<name>" (the
// block name and the value name compare without regard to ASCII case). False
// when there is no such value.
bool QueryStringValue(const TVersionInfoBuffer& buffer, std::string_view path, std::string& value);

// The block name of a translation entry: its eight upper-case hexadecimal
// digits with the language (digits 5 to 8) in front of the code page (digits 1
// to 4).
std::string TranslationBlockName(uint32_t translation);

// The value names in the order the about box keeps them.
constexpr std::array<const char*, 8> kVersionValueNames = {"CompanyName",  "FileDescription", "FileVersion",
                                                           "InternalName", "LegalCopyright",  "OriginalFilename",
                                                           "ProductName",  "ProductVersion"};
enum TVersionValue {
  viCompanyName,
  viFileDescription,
  viFileVersion,
  viInternalName,
  viLegalCopyright,
  viOriginalFilename,
  viProductName,
  viProductVersion
};

// The eight values of a resource (code page 932); a missing resource, a missing
// translation table or a missing or empty value leaves its entries empty.
std::array<std::string, 8> ReadVersionInfo(const TVersionResourceData* resource);

}  // namespace editor
