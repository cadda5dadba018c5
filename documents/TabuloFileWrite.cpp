// WriteTabuloFile: one element's texts saved as an XML file; failures say why and name where the old content is.
#include "documents/TabuloFileWrite.h"

#include "platform/ErrorReason.h"
#include "platform/NativePath.h"
#include "platform/SysText.h"
#include "documents/ReplaceFile.h"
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
  } catch (const EOldContentKept& e) {
    errorText = plat::WithReason(JText("ファイル書き込み中にエラーが発生しました。"), e.Reason());
    // The file may be damaged: the user is told where its old content is.
    std::string copy;
    if (!plat::SystemPath(e.Copy(), copy)) copy = e.Copy();
    errorText += "\r\n" + JText("元の内容は次のファイルに残してあります。") + "\r\n" + copy;
    return false;
  } catch (...) {
    errorText = plat::WithReason(JText("ファイル書き込み中にエラーが発生しました。"), CurrentFailureReason());
    return false;
  }
}
