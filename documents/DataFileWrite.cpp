// Writing of data files, always in the newest version.
#include "DataFileFormat.h"
#include "DefConst.h"
#include "LibConv.h"
#include "LibTabulo.h"
#include "SysText.h"
#include "UnitXMLTag.h"

namespace {

std::string ElementText(const TDocElement& e, const TINIDoc& doc) {
  switch (e.Kind) {
    case TDocValueKind::Text: return doc.*e.TextField;
    case TDocValueKind::Flag: return BoolToFlag(doc.*e.FlagField);
    case TDocValueKind::PositiveInt16: return IntToText(doc.*e.ShortField);
    default: return IntToText(doc.*e.IntField);
  }
}

}  // namespace

std::string BoolToFlag(bool flag) { return flag ? "1" : "0"; }

bool WriteDataFile(const std::string& fileName, const TINIDoc& doc, const std::string& text, std::string& errorText) {
  errorText.clear();
  try {
    static const std::string lineBreak = "\r\n";
    TXMLTag xml;
    TDomNode root = xml.NewDocument();
    xml.AddChild(root, lineBreak, "");
    TDomNode data = xml.AddPath(root, {"Data"});
    xml.AddChild(data, lineBreak, "");
    xml.WriteText(data, PGVerItems()[0].Text, "Version");
    xml.AddChild(data, lineBreak, "");
    xml.WriteText(data, text, "Sansiki");
    xml.AddChild(data, lineBreak, "");
    for (const TDocElement& e : DocElements) {
      xml.WriteText(data, ElementText(e, doc), e.Name);
      xml.AddChild(data, lineBreak, "");
    }
    xml.AddChild(root, lineBreak, "");
    xml.SaveToFile(fileName);
    return true;
  } catch (...) {
    errorText = JText("ファイル書き込み中にエラーが発生しました。");
    return false;
  }
}
