// Reading of data files, with the upgrade of the older versions.
#include <exception>

#include "documents/DataFileFormat.h"
#include "foundation/DefConst.h"
#include "foundation/LibConv.h"
#include "foundation/LibStr.h"
#include "documents/LibTabulo.h"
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

int16_t LowWord(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

void ReadElement(TXMLTag& xml, TDomNode data, const TDocElement& e, TINIDoc& doc) {
  std::string text = xml.ReadString(data, e.Name, "");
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
    case TDocValueKind::PositiveInt16:
      doc.*e.ShortField = LowWord(PositiveIntDef(text, e.Default));
      break;
  }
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
  r.Doc.NoDispIF = true;
  r.Doc.NoDispROUND = true;
  r.Doc.NoDispROUNDUP = true;
  r.Doc.NoDispROUNDDOWN = true;
  r.Doc.NoDispINT = false;
  r.Doc.NoDispFIX = false;
  r.Doc.NoDispABS = false;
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
  r.Doc.NoDispFRAC = false;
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
TINIDoc1040 ReadVersion(TXMLTag& xml, TDomNode data, int index) {
  const int32_t code = PGVerItems()[index].Code;
  TINIDoc1040 record;
  record.Sansiki = xml.ReadString(data, "Sansiki", "");
  for (const TDocElement& e : DocElements)
    if (e.Since <= code) ReadElement(xml, data, e, record.Doc);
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
    TPGVerItem item{0, xml.ReadString(data, "Version", "")};
    const std::string versionText = item.Text;
    int index = FindDataVersion(item);
    if (index < 0) {
      errorText = FormatVersionMessage(
          JText("このファイルのバージョン(Ver%s)には対応していません。\r\nタブロを最新バージョンに更新してください。"),
          versionText);
      return false;
    }
    TINIDoc1040 record = ReadVersion(xml, data, index);
    text = std::move(record.Sansiki);
    doc = std::move(record.Doc);
    return true;
  } catch (...) {
    text.clear();
    INIRecToINIDoc(INIRec, doc);
    errorText = JText("ファイル読み込み中にエラーが発生しました。");
    return false;
  }
}
