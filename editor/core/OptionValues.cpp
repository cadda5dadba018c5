// Document settings as list positions and field texts, the replacement lists, and the note's record exchange.
#include "editor/core/OptionValues.h"

#include <algorithm>

#include "foundation/LibConv.h"
#include "platform/SysText.h"

namespace editor {

// Maps the note's setting values to the positions of the dialog's lists and back, and moves every
// setting between a TINIDoc and a TOptionFields. Each ...ToIndex function has an IndexTo...
// counterpart that returns the values it recognises, and any other value falls to a fixed position
// or value. OptionFieldsFromDoc fills the fields when the dialog opens. StoreOptionFields writes
// them back only after PasswordsMatch, then copies the defaults into the record when Def is set.
// Replacement rows are walked by position, so ReplaceChecked and ReplaceIndex follow the order of
// ReplaceRows.
int CalcTypeToIndex(int32_t calType) { return calType == 1 || calType == 2 ? calType : 0; }
// Positions 0..21 stand for -6..15, so -6 is item 0 and 3 is item 9; an unknown value shows item
// 9, which IndexToCalcClm turns back into 3.
int CalcClmToIndex(int32_t calClm) { return calClm >= -6 && calClm <= 15 ? calClm + 6 : 9; }
// Values 1..15 sit at positions 0..14; any other value shows position 2, the same value 3 that
// IndexToUmeZeroClm gives for an unknown position.
int UmeZeroClmToIndex(int32_t umeZeroClm) { return umeZeroClm >= 1 && umeZeroClm <= 15 ? umeZeroClm - 1 : 2; }
int StrRightToIndex(bool strRight) { return strRight ? 1 : 0; }
int AddinDspToIndex(int32_t addinDsp) { return addinDsp == 9 ? 1 : 0; }
// Stored 2 is item 1 and 9 is item 2; every other value, 1 included, is item 0, which
// IndexToAddinAns writes back as 1.
int AddinAnsToIndex(int32_t addinAns) { return addinAns == 2 ? 1 : addinAns == 9 ? 2 : 0; }
int CalcModeToIndex(bool sisuFlg) { return sisuFlg ? 1 : 0; }
int32_t IndexToCalcType(int index) { return index == 1 || index == 2 ? index : 0; }
int32_t IndexToCalcClm(int index) { return index >= 0 && index <= 21 ? index - 6 : 3; }
int32_t IndexToUmeZeroClm(int index) { return index >= 0 && index <= 14 ? index + 1 : 3; }
bool IndexToStrRight(int index) { return index == 1; }
// Any position but 1 stores 1, so a value other than 1 or 9 that AddinDspToIndex showed as item 0
// comes back as 1.
int16_t IndexToAddinDsp(int index) { return index == 1 ? 9 : 1; }
int16_t IndexToAddinAns(int index) { return index == 1 ? 2 : index == 2 ? 9 : 1; }
bool IndexToCalcMode(int index) { return index == 1; }

int ComboIndexOf(const std::vector<std::string>& items, std::string_view text) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return int(i);
  }
  return -1;
}

// Only an out-of-range number is replaced; a number in range keeps the text as typed rather than a
// reformatted number.
std::string StrFixedCntTextOnExit(const std::string& text) {
  const int32_t value = StrToIntLoose(text);
  if (value < kStrFixedCntMin) return IntToText(kStrFixedCntMin);
  if (value > kStrFixedCntMax) return IntToText(kStrFixedCntMax);
  return text;
}

// Built once on first use and returned by reference; the order of the rows is the order of
// ReplaceChecked and ReplaceIndex in TOptionFields.
const std::vector<TReplaceRow>& ReplaceRows() {
  static const std::vector<TReplaceRow> rows = {
      {"ReplaceAdd", "加算", {"+", JText("＋")}, &TINIDoc::ReplaceAdd},
      {"ReplaceSub", "減算", {"-", JText("－")}, &TINIDoc::ReplaceSub},
      {"ReplaceMul", "乗算", {"*", JText("＊"), JText("×")}, &TINIDoc::ReplaceMul},
      {"ReplaceDiv", "除算", {"/", JText("／"), JText("÷")}, &TINIDoc::ReplaceDiv},
      {"ReplaceEql", "代入", {"=", JText("＝")}, &TINIDoc::ReplaceEql},
      {"ReplacePai", "円周率", {JText("π"), "PAI", "pai"}, &TINIDoc::ReplacePai},
      {"ReplaceSqr", "平方根", {JText("√"), "SQRT", "sqrt"}, &TINIDoc::ReplaceSqr},
      {"ReplaceCbr", "立方根", {JText("3√"), "CBR", "cbr"}, &TINIDoc::ReplaceCbr},
  };
  return rows;
}

std::vector<const char*> CalcClmItems() {
  return {"整数位７桁",     "整数位６桁",     "整数位５桁",     "整数位４桁",    "整数位３桁",     "整数位２桁",
          "整数位１桁",     "小数以下１桁",   "小数以下２桁",   "小数以下３桁",  "小数以下４桁",   "小数以下５桁",
          "小数以下６桁",   "小数以下７桁",   "小数以下８桁",   "小数以下９桁",  "小数以下１０桁", "小数以下１１桁",
          "小数以下１２桁", "小数以下１３桁", "小数以下１４桁", "小数以下１５桁"};
}

std::vector<const char*> UmeZeroClmItems() {
  return {"１桁", "２桁",   "３桁",   "４桁",   "５桁",   "６桁",   "７桁",  "８桁",
          "９桁", "１０桁", "１１桁", "１２桁", "１３桁", "１４桁", "１５桁"};
}

TOptionFields OptionFieldsFromDoc(const TINIDoc& doc) {
  TOptionFields f;
  f.CalFlg = doc.CalFlg;
  f.CalTypeIndex = CalcTypeToIndex(doc.CalType);
  f.CalClmIndex = CalcClmToIndex(doc.CalClm);
  f.UmeZeroFlg = doc.UmeZeroFlg;
  f.UmeZeroClmIndex = UmeZeroClmToIndex(doc.UmeZeroClm);
  f.KanmaFlg = doc.KanmaFlg;
  f.StrFixedFlg = doc.StrFixedFlg;
  // The number becomes text, so StrFixedCntTextOnExit and StoreOptionFields parse it again.
  f.StrFixedCnt = IntToText(doc.StrFixedCnt);
  f.StrRightIndex = StrRightToIndex(doc.StrRightFlg);
  const std::vector<TReplaceRow>& rows = ReplaceRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& stored = doc.*rows[i].Field;
    // An empty stored text means the replacement is off.
    f.ReplaceChecked[i] = !stored.empty();
    // A text that is none of the items (written by other means) shows item 0.
    f.ReplaceIndex[i] = stored.empty() ? 0 : std::max(0, ComboIndexOf(rows[i].Items, stored));
  }
  for (size_t i = 0; i < NoDispFuncs.size(); ++i) f.NoDisp[i] = doc.*NoDispFuncs[i].DocField;
  // Both password fields start with the stored password, so PasswordsMatch holds until one of them
  // is changed.
  f.SecPass1 = doc.SecPass;
  f.SecPass2 = doc.SecPass;
  f.AddinDspIndex = AddinDspToIndex(doc.AddinDsp);
  f.AddinAnsIndex = AddinAnsToIndex(doc.AddinAns);
  f.AnsHensu = doc.AnsHensu;
  f.CalcModeIndex = CalcModeToIndex(doc.SisuFlg);
  f.Def = false;
  return f;
}

bool PasswordsMatch(const TOptionFields& fields) { return fields.SecPass1 == fields.SecPass2; }

bool StoreOptionFields(const TOptionFields& f, TINIDoc& doc, TINIRec& rec) {
  // Checked before any write, so a mismatch leaves doc and rec untouched.
  if (!PasswordsMatch(f)) return false;
  doc.CalFlg = f.CalFlg;
  doc.CalType = IndexToCalcType(f.CalTypeIndex);
  doc.CalClm = IndexToCalcClm(f.CalClmIndex);
  doc.UmeZeroFlg = f.UmeZeroFlg;
  doc.UmeZeroClm = IndexToUmeZeroClm(f.UmeZeroClmIndex);
  doc.KanmaFlg = f.KanmaFlg;
  doc.StrFixedFlg = f.StrFixedFlg;
  // Clamped here as well, since the text may not have passed StrFixedCntTextOnExit; for example
  // "250" stores 100.
  doc.StrFixedCnt = std::clamp(StrToIntLoose(f.StrFixedCnt), kStrFixedCntMin, kStrFixedCntMax);
  doc.StrRightFlg = IndexToStrRight(f.StrRightIndex);
  const std::vector<TReplaceRow>& rows = ReplaceRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& items = rows[i].Items;
    // A position outside the row's items falls back to item 0, so a checked row stores one of its
    // own texts and an unchecked one stores the empty text.
    const int index = f.ReplaceIndex[i] >= 0 && f.ReplaceIndex[i] < int(items.size()) ? f.ReplaceIndex[i] : 0;
    doc.*rows[i].Field = f.ReplaceChecked[i] ? items[size_t(index)] : std::string();
  }
  for (size_t i = 0; i < NoDispFuncs.size(); ++i) doc.*NoDispFuncs[i].DocField = f.NoDisp[i];
  doc.SecPass = f.SecPass1;
  doc.AddinDsp = IndexToAddinDsp(f.AddinDspIndex);
  doc.AddinAns = IndexToAddinAns(f.AddinAnsIndex);
  doc.AnsHensu = f.AnsHensu;
  doc.SisuFlg = IndexToCalcMode(f.CalcModeIndex);
  // Runs after doc holds every new value, so the defaults come from the updated note.
  if (f.Def) INIDocToINIRec(doc, rec);
  return true;
}

}  // namespace editor
