#pragma once
// The content of data files shared by their reader and writer: the settings
// elements under "Data", with the version that brought each and its value rule.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "documents/LibINI.h"

// What a data file of the newest version holds.
struct TINIDoc1040 {
  std::string Sansiki;
  TINIDoc Doc;
};

// One rule for numbers in a file: a value outside what its field can hold is
// never cut to fit; it reads as the field's default, and for the add-in's
// permissions as refused.
enum class TDocValueKind { Text, Flag, CalType, CalClm, UmeZeroClm, PositiveInt, Permission };

// The permission value that refuses the add-in's access.
constexpr int16_t kPermissionRefused = 9;

// One settings element. Exactly one of the field pointers is set, by Kind.
struct TDocElement {
  const char* Name;
  int32_t Since;  // code of the first version whose files have it
  TDocValueKind Kind;
  int32_t Default;  // for a missing or unacceptable text; 0 or 1 for flags
  std::string TINIDoc::*TextField = nullptr;
  bool TINIDoc::*FlagField = nullptr;
  int32_t TINIDoc::*IntField = nullptr;
  int16_t TINIDoc::*ShortField = nullptr;
};

namespace datafile {
constexpr TDocElement Text(const char* name, int32_t since, std::string TINIDoc::*field) {
  return {name, since, TDocValueKind::Text, 0, field};
}
constexpr TDocElement Flag(const char* name, int32_t since, bool TINIDoc::*field, bool def) {
  return {name, since, TDocValueKind::Flag, def ? 1 : 0, nullptr, field};
}
constexpr TDocElement Int(const char* name, int32_t since, TDocValueKind kind, int32_t TINIDoc::*field, int32_t def) {
  return {name, since, kind, def, nullptr, nullptr, field};
}
constexpr TDocElement Permission(const char* name, int32_t since, int16_t TINIDoc::*field, int32_t def) {
  return {name, since, TDocValueKind::Permission, def, nullptr, nullptr, nullptr, field};
}
}  // namespace datafile

namespace datafile {
// The elements before the hidden functions, the hidden functions as
// NoDispFuncs lists them, then the elements after them.
template <size_t Before, size_t After>
constexpr std::array<TDocElement, Before + NoDispFuncs.size() + After> WithNoDisp(
    const std::array<TDocElement, Before>& before, const std::array<TDocElement, After>& after) {
  std::array<TDocElement, Before + NoDispFuncs.size() + After> all{};
  size_t n = 0;
  for (const TDocElement& e : before) all[n++] = e;
  for (const TNoDispFunc& f : NoDispFuncs) all[n++] = Flag(f.Name, f.Since, f.DocField, f.Default);
  for (const TDocElement& e : after) all[n++] = e;
  return all;
}
}  // namespace datafile

// The settings elements in the order written, after "Version" and "Sansiki".
inline constexpr std::array<TDocElement, 30> DocElements = datafile::WithNoDisp<18, 4>(
    {{
        datafile::Flag("CalFlg", 0x1010, &TINIDoc::CalFlg, false),
        datafile::Int("CalType", 0x0110, TDocValueKind::CalType, &TINIDoc::CalType, 0),
        datafile::Int("CalClm", 0x0110, TDocValueKind::CalClm, &TINIDoc::CalClm, 3),
        datafile::Flag("SisuFlg", 0x1040, &TINIDoc::SisuFlg, false),
        datafile::Flag("UmeZeroFlg", 0x1040, &TINIDoc::UmeZeroFlg, false),
        datafile::Int("UmeZeroClm", 0x1040, TDocValueKind::UmeZeroClm, &TINIDoc::UmeZeroClm, 3),
        datafile::Flag("KanmaFlg", 0x1040, &TINIDoc::KanmaFlg, false),
        datafile::Flag("StrFixedFlg", 0x1040, &TINIDoc::StrFixedFlg, false),
        datafile::Int("StrFixedCnt", 0x1040, TDocValueKind::PositiveInt, &TINIDoc::StrFixedCnt, 10),
        datafile::Flag("StrRightFlg", 0x1040, &TINIDoc::StrRightFlg, false),
        datafile::Text("ReplaceAdd", 0x0200, &TINIDoc::ReplaceAdd),
        datafile::Text("ReplaceSub", 0x0200, &TINIDoc::ReplaceSub),
        datafile::Text("ReplaceMul", 0x0200, &TINIDoc::ReplaceMul),
        datafile::Text("ReplaceDiv", 0x0200, &TINIDoc::ReplaceDiv),
        datafile::Text("ReplaceEql", 0x0200, &TINIDoc::ReplaceEql),
        datafile::Text("ReplacePai", 0x0200, &TINIDoc::ReplacePai),
        datafile::Text("ReplaceSqr", 0x0200, &TINIDoc::ReplaceSqr),
        datafile::Text("ReplaceCbr", 0x0200, &TINIDoc::ReplaceCbr),
    }},
    {{
        datafile::Text("SecPass", 0x1020, &TINIDoc::SecPass),
        datafile::Permission("AddinDsp", 0x1020, &TINIDoc::AddinDsp, 1),
        datafile::Permission("AddinAns", 0x1020, &TINIDoc::AddinAns, 1),
        datafile::Text("AnsHensu", 0x1020, &TINIDoc::AnsHensu),
    }});

// A file of that name exists (a folder does not count); a name that is no
// path of this system counts as missing.
bool DataFileExists(const std::string& fileName);

// pattern with its "%s" replaced by arg.
std::string FormatVersionMessage(std::string_view pattern, std::string_view arg);
