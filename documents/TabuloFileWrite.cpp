#include "documents/TabuloFileWrite.h"

#include "platform/SysText.h"
#include "documents/UnitXMLTag.h"

bool WriteTabuloFile(const std::string& fileName, std::string_view element,
                     const std::function<void(const TPutElement& put)>& fill, std::string& errorText) {
  errorText.clear();
  try {
    static const std::string lineBreak = "\r\n";
    TXMLTag xml;
    TDomNode root = xml.NewDocument();
    xml.AddChild(root, lineBreak, "");
    TDomNode node = xml.AddPath(root, {element});
    xml.AddChild(node, lineBreak, "");
    fill([&](std::string_view text, std::string_view name) {
      xml.WriteText(node, text, name);
      xml.AddChild(node, lineBreak, "");
    });
    xml.AddChild(root, lineBreak, "");
    xml.SaveToFile(fileName);
    return true;
  } catch (...) {
    errorText = JText("ファイル書き込み中にエラーが発生しました。");
    return false;
  }
}
