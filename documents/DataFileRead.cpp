// Reading of data files, with the upgrade of the older versions.
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>

#include "documents/DataFileFormat.h"
#include "foundation/DefConst.h"
#include "foundation/LibConv.h"
#include "foundation/LibStr.h"
#include "documents/LibTabulo.h"
#include "documents/ReplaceFile.h"
#include "platform/ErrorReason.h"
#include "platform/SysText.h"
#include "documents/UnitXMLTag.h"

namespace {

std::string TrimBlanks(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string VersionKey(std::string_view text) { return MapString(TrimBlanks(text), LCMAP_UPPERCASE); }

// The whole part of the number that text starts with, as the loose integer
// conversion reads it; nullopt for a text that holds no number.
std::optional<long double> WholeNumber(std::string_view text) {
  long double value = 0;
  if (text.empty() || !IsFloatStr(NumericChars(text), value)) return std::nullopt;
  return std::trunc(value);
}

bool Fits(long double whole, long double lo, long double hi) { return whole >= lo && whole <= hi; }

// A positive value of the 16-bit field; a number the field cannot hold is
// refused, whatever its low bits say; other texts give the default.
int16_t PermissionValue(std::string_view text, int16_t def) {
  const std::optional<long double> whole = WholeNumber(text);
  if (whole && !Fits(*whole, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()))
    return kPermissionRefused;
  return static_cast<int16_t>(PositiveIntDef(text, def));
}

// The elements under "Data", looked up by name after one walk over them.
class TDataElements {
 public:
  TDataElements(TXMLTag& xml, TDomNode data) : xml_(xml), elements_(xml.ChildElements(data)) {}
  // The element's text; empty when it is missing or has no text.
  std::string Read(std::string_view name) const {
    auto it = elements_.find(name);
    return it == elements_.end() ? std::string() : xml_.ReadString(it->second, "", "");
  }

 private:
  TXMLTag& xml_;
  std::map<std::string, TDomNode, std::less<>> elements_;
};

void ReadElement(const TDataElements& data, const TDocElement& e, TINIDoc& doc) {
  std::string text = data.Read(e.Name);
  switch (e.Kind) {
    case TDocValueKind::Text:
      doc.*e.TextField = text;
      break;
    case TDocValueKind::Flag:
      doc.*e.FlagField = FlagToBool(text, e.Default != 0);
      break;
    case TDocValueKind::CalType:
      doc.*e.IntField = CalTypeDef(text, e.Default);
      break;
    case TDocValueKind::CalClm:
      doc.*e.IntField = CalClmDef(text, e.Default);
      break;
    case TDocValueKind::UmeZeroClm:
      doc.*e.IntField = UmeZeroClmDef(text, e.Default);
      break;
    case TDocValueKind::PositiveInt:
      doc.*e.IntField = PositiveIntDef(text, e.Default);
      break;
    case TDocValueKind::Permission:
      doc.*e.ShortField = PermissionValue(text, static_cast<int16_t>(e.Default));
      break;
  }
}

// The hidden functions that files of version Since brought take their defaults.
void NoDispDefaults(TINIDoc& doc, int32_t since) {
  for (const TNoDispFunc& f : NoDispFuncs)
    if (f.Since == since) doc.*f.DocField = f.Default;
}

// Each step gives the settings that the next newer version added the values a
// file of the older version stood for.
void UpgradeDoc0100(TINIDoc1040& r) {
  r.Doc.CalType = 0;
  r.Doc.CalClm = 3;
}

void UpgradeDoc0110(TINIDoc1040& r) {
  for (std::string* s : {&r.Doc.ReplaceAdd, &r.Doc.ReplaceSub, &r.Doc.ReplaceMul, &r.Doc.ReplaceDiv, &r.Doc.ReplaceEql,
                         &r.Doc.ReplacePai, &r.Doc.ReplaceSqr, &r.Doc.ReplaceCbr})
    s->clear();
  NoDispDefaults(r.Doc, 0x0200);
}

void UpgradeDoc0200(TINIDoc1040&) {}

void UpgradeDoc1000(TINIDoc1040& r) { r.Doc.CalFlg = true; }

void UpgradeDoc1010(TINIDoc1040& r) {
  r.Doc.SecPass.clear();
  r.Doc.AddinDsp = 1;
  r.Doc.AddinAns = 1;
  r.Doc.AnsHensu.clear();
}

void UpgradeDoc1020(TINIDoc1040&) {}

void UpgradeDoc1030(TINIDoc1040& r) {
  r.Doc.SisuFlg = true;
  r.Doc.UmeZeroFlg = false;
  r.Doc.UmeZeroClm = 3;
  r.Doc.KanmaFlg = false;
  r.Doc.StrFixedFlg = false;
  r.Doc.StrFixedCnt = 10;
  r.Doc.StrRightFlg = false;
  NoDispDefaults(r.Doc, 0x1040);
}

void UpgradeDoc(int32_t code, TINIDoc1040& r) {
  switch (code) {
    case 0x0100:
      UpgradeDoc0100(r);
      break;
    case 0x0110:
      UpgradeDoc0110(r);
      break;
    case 0x0200:
      UpgradeDoc0200(r);
      break;
    case 0x1000:
      UpgradeDoc1000(r);
      break;
    case 0x1010:
      UpgradeDoc1010(r);
      break;
    case 0x1020:
      UpgradeDoc1020(r);
      break;
    case 0x1030:
      UpgradeDoc1030(r);
      break;
    default:
      break;
  }
}

// The elements of the version's layout, then the upgrade steps from that
// version up to the newest, oldest step first. Elements of newer versions in
// an older file are never looked at.
TINIDoc1040 ReadVersion(const TDataElements& data, int index) {
  const int32_t code = PGVerItems()[index].Code;
  TINIDoc1040 record;
  record.Sansiki = data.Read("Sansiki");
  for (const TDocElement& e : DocElements)
    if (e.Since <= code) ReadElement(data, e, record.Doc);
  for (int row = index; row >= 1; --row) UpgradeDoc(PGVerItems()[row].Code, record);
  return record;
}

}  // namespace

int FindDataVersion(TPGVerItem& item) {
  const std::string key = VersionKey(item.Text);
  const auto& rows = PGVerItems();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[i].Code == item.Code || VersionKey(rows[i].Text) == key) {
      item = rows[i];
      return i;
    }
  }
  return -1;
}

bool FlagToBool(std::string_view text, bool def) {
  if (text.empty()) return def;
  // Beyond 32 bits the loose conversion keeps only the low bits (4294967297
  // would read as 1): such a number is no flag value.
  const std::optional<long double> whole = WholeNumber(text);
  if (whole && !Fits(*whole, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) return def;
  return StrToIntLoose(text) == 1;
}

bool ReadDataFile(const std::string& fileName, TINIDoc& doc, std::string& text, std::string& errorText) {
  text.clear();
  errorText.clear();
  INIRecToINIDoc(INIRec, doc);
  if (!DataFileExists(fileName)) {
    errorText = JText("読み込みファイルが見つかりません。");
    return false;
  }
  try {
    TXMLTag xml;
    xml.LoadFromFile(fileName);
    TDomNode root = xml.FindRoot();
    if (root == nullptr) {
      errorText = JText("タブロの算式ファイル(*.kqd)ではありません。");
      return false;
    }
    TDomNode data = xml.FindPath(root, {"Data"});
    if (data == nullptr) {
      if (xml.FindPath(root, {"Lib"}) != nullptr)
        errorText =
            JText("このファイルは、算式ライブラリファイル(*.kql)です。\r\n算式ファイル(*.kqd)を指定してください。");
      else
        errorText = JText("タブロの算式ファイル(*.kqd)ではありません。");
      return false;
    }
    const TDataElements elements(xml, data);
    TPGVerItem item{0, elements.Read("Version")};
    const std::string versionText = item.Text;
    int index = FindDataVersion(item);
    if (index < 0) {
      errorText = FormatVersionMessage(
          JText("このファイルのバージョン(Ver%s)には対応していません。\r\nタブロを最新バージョンに更新してください。"),
          versionText);
      return false;
    }
    TINIDoc1040 record = ReadVersion(elements, index);
    text = std::move(record.Sansiki);
    doc = std::move(record.Doc);
    return true;
  } catch (...) {
    text.clear();
    INIRecToINIDoc(INIRec, doc);
    errorText = plat::WithReason(JText("ファイル読み込み中にエラーが発生しました。"), CurrentFailureReason());
    // A save killed half-way leaves a damaged file: the user is told where its old content is.
    errorText += UnfinishedSaveNotice(fileName);
    return false;
  }
}
