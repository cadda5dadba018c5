#include "TabuloDLL.h"

#include <string>
#include <string_view>

#include "AddinOptions.h"
#include "DataFileCheck.h"
#include "EditorStart.h"
#include "ExportGuard.h"
#include "SysText.h"
#include "TextResultBuffer.h"

namespace {

int32_t Fail(std::string_view message, char* buf, int32_t* len) {
  TextResultBuffer(message, buf, len);
  return -1;
}

// Given while the data-file reader and the engine are not linked into this library.
constexpr std::string_view kDataFilesUnavailable = "Data files cannot be read by this build of the add-in.";

}  // namespace

extern "C" {

int32_t TabuloStart(const char* Param, char* MsgBuf, int32_t* MsgLen) {
  return RunExport(MsgBuf, MsgLen, [&]() -> int32_t {
    const std::string param = Param != nullptr ? Param : "";
    // The options are read again at every call: the editor may have stored a
    // new path since the last one. Once the options record is linked in, this
    // is INIRec.INIT_ExePath after LoadOptions.
    const std::string exePath = EditorExePath();
    if (StartEditor(exePath, param)) return 0;
    return Fail(EditorNotFoundMessage(), MsgBuf, MsgLen);
  });
}

int32_t TabuloGetDsp(const char* FileName, char* OutBuf, int32_t* OutLen, int32_t Page) {
  return RunExport(OutBuf, OutLen, [&]() -> int32_t {
    const std::string fileName = FileName != nullptr ? FileName : "";
    // Not yet linked in: the options and the new-document defaults are loaded
    // here, before any check (LoadOptions, INIRecToINIDoc).
    if (fileName.empty()) return Fail(JText("読み込みファイルを設定してください。"), OutBuf, OutLen);
    if (!DataFileExists(fileName)) return Fail(JText("読み込みファイルが見つかりません。"), OutBuf, OutLen);
    // Not yet linked in, in this order: ReadDataFile into INIDoc (its error
    // text on failure); DisplayAllowed(INIDoc.AddinDsp); the engine set-up
    // (CreateCalcEngine, rounding from CalFlg/CalType/CalClm, ApplyDisplaySettings,
    // FreeCalcEngine however the call ends); CalcText with PrintMode Page > 0 and
    // Width 1000 (its error text on failure); for Page > 0, SelectPage of the
    // reference text; the result by TextResultBuffer and 0.
    return Fail(kDataFilesUnavailable, OutBuf, OutLen);
  });
}

int32_t TabuloGetAns(const char* FileName, const char* VarName, double* Answer, char* ErrBuf, int32_t* ErrLen) {
  return RunExport(ErrBuf, ErrLen, [&]() -> int32_t {
    if (Answer != nullptr) *Answer = 0.0;
    const std::string fileName = FileName != nullptr ? FileName : "";
    const std::string varName = VarName != nullptr ? VarName : "";
    // Not yet linked in: the options and the new-document defaults are loaded
    // here, before any check (LoadOptions, INIRecToINIDoc).
    if (fileName.empty()) return Fail(JText("読み込みファイルを設定してください。"), ErrBuf, ErrLen);
    if (!DataFileExists(fileName)) return Fail(JText("読み込みファイルが見つかりません。"), ErrBuf, ErrLen);
    if (varName.empty()) return Fail(JText("答えを求める変数を設定してください。"), ErrBuf, ErrLen);
    // Not yet linked in, in this order: ReadDataFile into INIDoc (its error
    // text on failure); AnswerAllowed(INIDoc.AddinAns, INIDoc.AnsHensu, varName);
    // the engine set-up as for the reference text; CalcAnswer of the formula text
    // and varName; on success *Answer := the value and 0, else its error text.
    return Fail(kDataFilesUnavailable, ErrBuf, ErrLen);
  });
}

}  // extern "C"
