#pragma once
// The document settings dialog without its widgets: the conversions between
// setting values and list positions, the lists of replacement texts, the
// correction of the fixed-width field, and the exchange between the note's
// settings record and the dialog's fields. Texts are code page 932 unless a
// comment says otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"

namespace editor {

int CalcTypeToIndex(int32_t calType);
int CalcClmToIndex(int32_t calClm);
int UmeZeroClmToIndex(int32_t umeZeroClm);
int StrRightToIndex(bool strRight);
int AddinDspToIndex(int32_t addinDsp);
int AddinAnsToIndex(int32_t addinAns);
int CalcModeToIndex(bool sisuFlg);
int32_t IndexToCalcType(int index);
int32_t IndexToCalcClm(int index);
int32_t IndexToUmeZeroClm(int index);
bool IndexToStrRight(int index);
int16_t IndexToAddinDsp(int index);
int16_t IndexToAddinAns(int index);
bool IndexToCalcMode(int index);

// The position of the first item equal to `text` byte for byte (letter case
// counts: "PAI" and "pai" are different items); -1 when there is none.
int ComboIndexOf(const std::vector<std::string>& items, std::string_view text);

constexpr int32_t kStrFixedCntMin = 0;
constexpr int32_t kStrFixedCntMax = 100;
// What the fixed-width field shows once it is left: below 0 becomes "0",
// above 100 becomes "100", anything else stays as typed.
std::string StrFixedCntTextOnExit(const std::string& text);

// One display replacement: check box Chk<Suffix>, list Cmb<Suffix>.
struct TReplaceRow {
  const char* Suffix;
  const char* Caption;  // UTF-8
  std::vector<std::string> Items;
  std::string TINIDoc::*Field;
};
const std::vector<TReplaceRow>& ReplaceRows();

// The items of the rounding position list (UTF-8), "整数位７桁" to "小数以下１５桁".
std::vector<const char*> CalcClmItems();
// The items of the zero-fill list (UTF-8), "１桁" to "１５桁".
std::vector<const char*> UmeZeroClmItems();

struct TOptionFields {
  bool CalFlg = false;
  int CalTypeIndex = 0;
  int CalClmIndex = 0;
  bool UmeZeroFlg = false;
  int UmeZeroClmIndex = 0;
  bool KanmaFlg = false;
  bool StrFixedFlg = false;
  std::string StrFixedCnt;
  int StrRightIndex = 0;
  std::array<bool, 8> ReplaceChecked{};
  std::array<int, 8> ReplaceIndex{};
  std::array<bool, NoDispFuncs.size()> NoDisp{};  // in the order of NoDispFuncs
  std::string SecPass1;
  std::string SecPass2;
  int AddinDspIndex = 0;
  int AddinAnsIndex = 0;
  std::string AnsHensu;
  int CalcModeIndex = 0;
  bool Def = false;  // "新規作成時に適用する"

  bool operator==(const TOptionFields&) const = default;
};

// The fields as the dialog opens on `doc`; "新規作成時に適用する" starts off.
TOptionFields OptionFieldsFromDoc(const TINIDoc& doc);

// The two password fields must be equal (letter case counts).
bool PasswordsMatch(const TOptionFields& fields);

// OK: when the password fields differ, false and nothing changes. Otherwise
// every field is written into `doc` (a fixed width outside 0..100 is held to
// that range) and, with "新規作成時に適用する" on, the note's calculation,
// display, replacement and hiding settings become the defaults for new notes
// in `rec`.
bool StoreOptionFields(const TOptionFields& fields, TINIDoc& doc, TINIRec& rec);

}  // namespace editor
