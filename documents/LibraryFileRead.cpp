// Reading of formula-library files.
#include "documents/DataFileFormat.h"
#include "foundation/DefConst.h"
#include "documents/LibTabulo.h"
#include "documents/ReplaceFile.h"
#include "platform/ErrorReason.h"
#include "platform/SysText.h"
#include "documents/UnitXMLTag.h"

namespace {

// Every older version keeps the formula text as the newer one does.
std::string UpgradeLibText(int32_t code, std::string text) { return text; }

}  // namespace

bool ReadLibraryFile(const std::string& fileName, std::string& text, std::string& errorText) {
  text.clear();
  errorText.clear();
  if (!DataFileExists(fileName)) {
    errorText = JText("算式ライブラリファイルが見つかりません。");
    return false;
  }
  try {
    TXMLTag xml;
    xml.LoadFromFile(fileName);
    TDomNode lib = xml.FindPath(xml.FindRoot(), {"Lib"});
    if (lib == nullptr) {
      errorText = JText("算式ライブラリファイル(*.kql)ではありません。");
      return false;
    }
    TPGVerItem item{0, xml.ReadString(lib, "LibVersion", "")};
    const std::string versionText = item.Text;
    int index = FindDataVersion(item);
    if (index < 0) {
      errorText = FormatVersionMessage(JText("この算式ライブラリファイルのバージョン(Ver%s)には対応していません。\r\n"
                                             "タブロを最新バージョンに更新してください。"),
                                       versionText);
      return false;
    }
    std::string result = xml.ReadString(lib, "LibSansiki", "");
    for (int row = index; row >= 1; --row) result = UpgradeLibText(PGVerItems()[row].Code, std::move(result));
    text = std::move(result);
    return true;
  } catch (...) {
    text.clear();
    errorText =
        plat::WithReason(JText("算式ライブラリファイル読み込み中にエラーが発生しました。"), CurrentFailureReason());
    // A save killed half-way leaves a damaged file: the user is told where its old content is.
    errorText += UnfinishedSaveNotice(fileName);
    return false;
  }
}
