// Writing of formula-library files.
#include "LibTabulo.h"
#include "SysText.h"
#include "UnitXMLTag.h"

bool WriteLibraryFile(const std::string& fileName, const std::string& versionText, const std::string& text,
                      std::string& errorText) {
  errorText.clear();
  try {
    static const std::string lineBreak = "\r\n";
    TXMLTag xml;
    TDomNode root = xml.NewDocument();
    xml.AddChild(root, lineBreak, "");
    TDomNode lib = xml.AddPath(root, {"Lib"});
    xml.AddChild(lib, lineBreak, "");
    xml.WriteText(lib, versionText, "LibVersion");
    xml.AddChild(lib, lineBreak, "");
    xml.WriteText(lib, text, "LibSansiki");
    xml.AddChild(lib, lineBreak, "");
    xml.AddChild(root, lineBreak, "");
    xml.SaveToFile(fileName);
    return true;
  } catch (...) {
    errorText = JText("ファイル書き込み中にエラーが発生しました。");
    return false;
  }
}
