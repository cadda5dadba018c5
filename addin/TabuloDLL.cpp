// TabuloStart, TabuloGetDsp and TabuloGetAns: file checks, per-call engine setup and results in buffers.
#include "addin/TabuloDLL.h"

#include <cmath>
#include <string>
#include <string_view>

#include "addin/AddinPermission.h"
#include "addin/CalcAnswer.h"
#include "addin/EditorStart.h"
#include "addin/ExportGuard.h"
#include "addin/FunctionResults.h"
#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "engine/LibTabuloCalc.h"
#include "platform/ErrorReason.h"
#include "platform/NativePath.h"
#include "engine/RPErrors.h"
#include "platform/SysText.h"
#include "addin/TextResultBuffer.h"

namespace {

constexpr int32_t kReferenceWidth = 1000;

int32_t Fail(std::string_view message, char* buf, int32_t* len) {
  TextResultBuffer(message, buf, len);
  return -1;
}

// The engine objects of one call, set up from the note's settings with the
// calls' shared table of function results, and freed however the call ends.
class CallEngine {
 public:
  CallEngine() {
    CreateCalcEngine();
    CalcEngine->UseFunctionResults(SharedFunctionResults());
    CalcEngine->ApplyDocSettings();
  }
  ~CallEngine() { FreeCalcEngine(); }
  CallEngine(const CallEngine&) = delete;
  CallEngine& operator=(const CallEngine&) = delete;
};

// Every call starts from the stored options and a new note's settings, so
// nothing carries over from one call to the next.
void PrepareCall() {
  LoadOptions(INIRec);
  INIRecToINIDoc(INIRec, INIDoc);
}

// The first checks of both data exports: a file is named and is there. Only a
// regular file counts, so the reader can never block on a pipe or a device.
bool FileNamed(const std::string& fileName, std::string& errorText) {
  if (fileName.empty()) {
    errorText = JText("読み込みファイルを設定してください。");
    return false;
  }
  if (plat::PathKind(fileName) != plat::TPathKind::RegularFile) {
    errorText = JText("読み込みファイルが見つかりません。");
    // A name that is no code page 932 text, or a file whose own name is
    // not UTF-8 (copied with its Shift_JIS name): the user is told why.
    std::string shown;
    if (plat::UnnamableFileFor(fileName, shown))
      errorText = plat::WithReason(errorText, plat::UnrepresentableNameReason(shown));
    return false;
  }
  return true;
}

const std::string& RefusedMessage() { return JText("この処理は許可されていません。"); }

}  // namespace

extern "C" {

int32_t TabuloStart(const char* Param, char* MsgBuf, int32_t* MsgLen) {
  return RunExport(MsgBuf, MsgLen, [&]() -> int32_t {
    const std::string param = Param != nullptr ? Param : "";
    // The editor stores its own path at every shut-down, so the options are read anew.
    LoadOptions(INIRec);
    switch (StartEditor(INIRec.INIT_ExePath, param)) {
      case TEditorStart::Started:
        return 0;
      case TEditorStart::InvalidParameters:
        return Fail(InvalidParametersMessage(), MsgBuf, MsgLen);
      case TEditorStart::NotFound:
        break;
    }
    return Fail(EditorNotFoundMessage(), MsgBuf, MsgLen);
  });
}

int32_t TabuloGetDsp(const char* FileName, char* OutBuf, int32_t* OutLen, int32_t Page) {
  return RunExport(OutBuf, OutLen, [&]() -> int32_t {
    const std::string fileName = FileName != nullptr ? FileName : "";
    PrepareCall();
    std::string formula, message;
    if (!FileNamed(fileName, message)) return Fail(message, OutBuf, OutLen);
    if (!ReadDataFile(fileName, INIDoc, formula, message)) return Fail(message, OutBuf, OutLen);
    if (!DisplayAllowed(INIDoc.AddinDsp)) return Fail(RefusedMessage(), OutBuf, OutLen);

    std::string reference;
    {
      CallEngine engine;
      if (!CalcText(formula, reference, message, Page > 0, kReferenceWidth)) return Fail(message, OutBuf, OutLen);
    }
    if (Page > 0) reference = SelectPage(reference, Page);
    TextResultBuffer(reference, OutBuf, OutLen);
    return 0;
  });
}

int32_t TabuloGetAns(const char* FileName, const char* VarName, double* Answer, char* ErrBuf, int32_t* ErrLen) {
  return RunExport(ErrBuf, ErrLen, [&]() -> int32_t {
    if (Answer != nullptr) *Answer = 0.0;
    const std::string fileName = FileName != nullptr ? FileName : "";
    const std::string varName = VarName != nullptr ? VarName : "";
    PrepareCall();
    std::string formula, message;
    if (!FileNamed(fileName, message)) return Fail(message, ErrBuf, ErrLen);
    if (varName.empty()) return Fail(JText("答えを求める変数を設定してください。"), ErrBuf, ErrLen);
    if (!ReadDataFile(fileName, INIDoc, formula, message)) return Fail(message, ErrBuf, ErrLen);
    if (!AnswerAllowed(INIDoc.AddinAns, INIDoc.AnsHensu, varName)) return Fail(RefusedMessage(), ErrBuf, ErrLen);

    long double value = 0;
    {
      CallEngine engine;
      if (!CalcAnswer(formula, varName, value, message)) return Fail(message, ErrBuf, ErrLen);
    }
    // A value beyond the range of a double cannot be handed over: that is a
    // failure of the arithmetic, not an infinite answer.
    const double answer = static_cast<double>(value);
    if (!std::isfinite(answer)) return Fail(RPErrorText(RPERR_MATH), ErrBuf, ErrLen);
    if (Answer != nullptr) *Answer = answer;
    return 0;
  });
}

}  // extern "C"
