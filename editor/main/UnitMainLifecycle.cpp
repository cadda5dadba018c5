// The main window's bounds, its idle pass and the hand-over from a second
// program start, closing, and the options stored at destruction.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QSplitter>
#include <QTimer>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitMain.h"
#include "editor/main/UnitRPView.h"
#include "editor/main/WindowBounds.h"
#include "editor/core/DocumentCommands.h"
#include "engine/LibTabuloCalc.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"
#include "foundation/LibConv.h"
#include "platform/OptionsStore.h"

namespace editor {

namespace {

constexpr int MinWidth = 640;
constexpr int MinHeight = 320;

}  // namespace

void TFrmMain::UpdateTitle() { setWindowTitle(forms::FromCp932(TitleOf(FDispName))); }

// Steps 11 to 14 of the creation: the window's bounds and the view mode.
void TFrmMain::RestoreBounds() {
  // 11. This window.
  PlaceWindow(this, StartBounds(this, StoredBounds(INIRec.INIT_Top, INIRec.INIT_Left, INIRec.INIT_Width,
                                                   INIRec.INIT_Height, 800, 600)));
  // 12. The detached reference window, in the same way.
  if (FRPView)
    PlaceWindow(FRPView, StartBounds(FRPView, StoredBounds(INIRec.INIT_ViewTop, INIRec.INIT_ViewLeft,
                                                           INIRec.INIT_ViewWidth, INIRec.INIT_ViewHeight, 400, 300)));
  // 13. The variable list's size; its place is taken at each opening.
  if (FAutoComp) FAutoComp->RestoreSize();
  // 14. The view mode.
  switch (ViewModeOf(INIRec.INIT_DspMode)) {
    case TViewMode::InpOnly:
      ShowInpOnly();
      break;
    case TViewMode::DspOnly:
      ShowDspOnly();
      break;
    case TViewMode::DivJ:
      ShowDivJ();
      pendingSplit_ = PositiveIntDef(INIRec.INIT_InpHeight, 300);
      break;
    case TViewMode::DivS:
      ShowDivS();
      pendingSplit_ = PositiveIntDef(INIRec.INIT_InpWidth, 400);
      break;
  }
}

// The least size is that of the outer frame; Qt keeps it for the client area.
void TFrmMain::UpdateMinimumSize() {
  const QSize frame = frameGeometry().size() - size();
  const QSize least(MinWidth - frame.width(), MinHeight - frame.height());
  if (least != minimumSize()) setMinimumSize(least);
}

void TFrmMain::ApplyPendingSplit() {
  if (!pendingSplit_ || !PnlMain->isVisible()) return;
  const bool vertical = PnlMain->orientation() == Qt::Vertical;
  const int total = vertical ? PnlMain->height() : PnlMain->width();
  if (total <= 0) return;
  const int handle = PnlMain->handleWidth();
  const int inp = std::clamp(*pendingSplit_, 0, std::max(0, total - handle));
  pendingSplit_.reset();
  PnlMain->setSizes({inp, std::max(0, total - handle - inp)});
}

bool TFrmMain::event(QEvent* e) {
  const bool handled = TFormEx<QMainWindow>::event(e);
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
      UpdateMinimumSize();
      break;
    default:
      break;
  }
  return handled;
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PnlMain && (e->type() == QEvent::Resize || e->type() == QEvent::Show) && pendingSplit_) {
    // After the splitter has laid out its new size.
    QMetaObject::invokeMethod(this, &TFrmMain::ApplyPendingSplit, Qt::QueuedConnection);
  }
  return TFormEx<QMainWindow>::eventFilter(watched, e);
}

// The idle pass: the zero-time timer runs once the events pending when it
// was armed are handled. It is armed at creation and after each request.
void TFrmMain::Idle() {
  IdlePass(Busy);
  TakeQueuedRequest();
}

void TFrmMain::QueueInstanceRequest(const TInstanceRequest& request) {
  queuedRequests_.push_back(request);
  if (!idleTimer_->isActive()) idleTimer_->start();
}

void TFrmMain::TakeQueuedRequest() {
  // While Busy, the idle pass that clears it comes back here.
  if (queuedRequests_.empty() || Busy != 0) return;
  // A prompt of another file command runs this loop: asked again shortly.
  if (TDocumentCommands::Running()) {
    if (!queueRetry_) {
      queueRetry_ = true;
      QTimer::singleShot(100, this, [this] {
        queueRetry_ = false;
        TakeQueuedRequest();
      });
    }
    return;
  }
  const TInstanceRequest request = queuedRequests_.front();
  queuedRequests_.pop_front();
  InstanceRequest(request);
  if (!queuedRequests_.empty() && !idleTimer_->isActive()) idleTimer_->start();
}

void TFrmMain::BringToFront() {
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void TFrmMain::InstanceRequest(const TInstanceRequest& request) {
  BringToFront();
  if (request.Kind == TInstanceRequestKind::Open) WMCopyData(request.Path);
}

void TFrmMain::WMCopyData(const std::string& path) {
  if (!TakeHandOver(Busy)) return;
  idleTimer_->start();
  emit HandOverTaken(QFile::decodeName(path.c_str()));
  if (!path.empty()) OpenHandedOverFile(path);
}

void TFrmMain::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  e->accept();
}

void TFrmMain::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // 1. - 2.
  FreeCalcEngine();
  FLibPathList.clear();
  FLibMenuList.clear();
  // 3. The window's outer frame (not whether it is maximised or minimised).
  const QRect frame = frameGeometry();
  INIRec.INIT_Top = IntToText(frame.y());
  INIRec.INIT_Left = IntToText(frame.x());
  INIRec.INIT_Width = IntToText(frame.width());
  INIRec.INIT_Height = IntToText(frame.height());
  // 4. The detached reference window.
  if (FRPView) {
    const QRect view = FRPView->frameGeometry();
    INIRec.INIT_ViewTop = IntToText(view.y());
    INIRec.INIT_ViewLeft = IntToText(view.x());
    INIRec.INIT_ViewWidth = IntToText(view.width());
    INIRec.INIT_ViewHeight = IntToText(view.height());
  }
  // 5. The variable list's size, also when it was never opened.
  if (FAutoComp) FAutoComp->StoreSize();
  // 6.
  if (MIInp->isChecked())
    INIRec.INIT_DspMode = 1;
  else if (MIDsp->isChecked())
    INIRec.INIT_DspMode = 2;
  else if (MIDivJ->isChecked())
    INIRec.INIT_DspMode = 3;
  else if (MIDivS->isChecked())
    INIRec.INIT_DspMode = 4;
  else
    INIRec.INIT_DspMode = 1;
  // 7. Both sizes of the input panel, whatever the mode; a split that never
  // reached the screen keeps the size it was given.
  int inpWidth = PnlInp->width();
  int inpHeight = PnlInp->height();
  if (pendingSplit_) (MIDivJ->isChecked() ? inpHeight : inpWidth) = *pendingSplit_;
  INIRec.INIT_InpWidth = IntToText(inpWidth);
  INIRec.INIT_InpHeight = IntToText(inpHeight);
  // 8. - 9.
  INIRec.INIT_OpenPath = OpenDialog->InitialDir;
  INIRec.INIT_SavePath = SaveDialog->InitialDir;
  std::string exePath;
  if (forms::ToCp932(QCoreApplication::applicationFilePath(), exePath)) INIRec.INIT_ExePath = exePath;
  // 10. The only place where the options are written.
  std::string errorText;
  if (!SaveOptions(INIRec, errorText)) {
    QString text = forms::FromCp932(errorText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qWarning("Tabulo: %s", qUtf8Printable(text));
    // The caption names what failed: a key that could not be read is left as it is.
    forms::MessageBox(this, text, forms::FromCp932(plat::OptionsStore::FailureCaption(errorText)),
                      QMessageBox::Critical);
  }
  // 11.
  if (FRPView) {
    delete FRPView;
    FRPView = nullptr;
  }
}

}  // namespace editor
