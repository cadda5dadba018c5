#pragma once
// The main window of the editor: the input pane, the reference pane and every
// command around them. The class is one; its code is split by concern:
//   UnitMainCreate.cpp     components, menus, tool bar, status bar, creation
//   UnitMainLifecycle.cpp  bounds, idle pass and hand-over, closing, destruction
//   UnitMainViews.cpp      view modes, scrolling, wheel, row painting, states
//   UnitMainCalc.cpp       recalculation and the status panels
//   UnitMainFile.cpp       document commands, dropped and handed-over files
//   UnitMainEdit.cpp       edit commands and the variable list
//   UnitMainFind.cpp       find, replace and error search
//   UnitMainTemplate.cpp   template and formula-library menus, help and web
//   UnitMainPrint.cpp      printing
//   UnitMainSettings.cpp   settings dialogs, applying the settings, about box
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/DeferredCalc.h"
#include "editor/core/DocumentCommands.h"
#include "editor/main/FileDialogs.h"
#include "editor/core/InstanceFrame.h"
#include "editor/core/UnitMainRules.h"
#include "forms/LibForm.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QWheelEvent;

namespace editor {

class TEditor;
class TFrmMain;
class TFrmRPView;
class TFrmAutoComp;
struct TEditorDrawLineArgs;

// The one main window of the process (null while there is none).
extern TFrmMain* FrmMain;
// 1 while a hand-over request of a second program start must not be taken:
// from the window's creation and after each request taken, until the next
// idle pass.
extern uint8_t Busy;

class TFrmMain : public forms::TFormEx<QMainWindow> {
  Q_OBJECT

 public:
  // Creates the window and runs its creation steps; `arguments` are the
  // program's arguments without the program name, their bytes as the system
  // gave them (the first is opened).
  explicit TFrmMain(const std::vector<std::string>& arguments = {}, QWidget* parent = nullptr);
  ~TFrmMain() override;

  // ---- the parts that the document host and tests use ----
  // The input pane and the reference pane.
  TEditor* MemInp = nullptr;
  TEditor* MemDsp = nullptr;
  // The file dialogs, which keep their settings between uses.
  TFileDialog* OpenDialog = nullptr;
  TFileDialog* SaveDialog = nullptr;
  TFileDialog* LibDialog = nullptr;

  // The text of a status-bar panel (0 to 3).
  QString PanelText(int panel) const;
  // The detached reference window (null until created).
  TFrmRPView* RPView() const { return FRPView; }
  const std::string& FileName() const { return FFileName; }
  // The file the note was read from or last saved to.
  TFileIdentity& NoteFile() { return FNoteFile; }

  // ---- lifecycle (UnitMainLifecycle.cpp) ----
  // Stores the options once; runs at destruction, or earlier when the
  // application quits without destroying the window.
  void FormDestroy();
  // A request of a second program start: comes to the front, then hands the
  // path (if any) to WMCopyData.
  void InstanceRequest(const editor::TInstanceRequest& request);
  // A request that arrived while the window was being made: taken at a later
  // idle pass, one per pass, never inside another file command.
  void QueueInstanceRequest(const editor::TInstanceRequest& request);
  // The receiver of a handed-over path (as the system names it), under the
  // idle-pass rule.
  void WMCopyData(const std::string& path);
  // Brings the window to the front, restoring it when minimised.
  void BringToFront();
  // Sets the window title from FDispName.
  void UpdateTitle();

  // ---- recalculation and status bar (UnitMainCalc.cpp) ----
  // Evaluates the note, at once or, while a TCalcHold lives, when it ends.
  void ExecCalc();
  // Held by a command that changes the note many times in one go: while one
  // lives, the note is not evaluated after each change (nor each ExecCalc)
  // but once, when the outermost hold ends, if it was asked for since the
  // last evaluation. Settle runs a waiting evaluation at once: before the
  // command shows the user anything.
  class TCalcHold {
   public:
    explicit TCalcHold(TFrmMain& window);
    ~TCalcHold();
    TCalcHold(const TCalcHold&) = delete;
    TCalcHold& operator=(const TCalcHold&) = delete;
    void Settle();

   private:
    TFrmMain& window_;
    int exceptions_;
  };
  void ShowModifiedStatus();
  void ShowOverWriteStatus();
  void ShowCaretStatus();

  // ---- views (UnitMainViews.cpp) ----
  void ShowInpOnly();
  void ShowDspOnly();
  void ShowDivJ();
  void ShowDivS();
  void SyncTopRow(int topRow);
  void WheelScroll(TEditor* pane, int wheelDelta);
  void SetDoubleBuffered(bool on);
  void UpdateMenuState();
  void UpdateToolState();
  TActivePane ActivePane() const;
  // The window's active control: the control that has, or last had, the
  // focus. The menu bar holds the focus only while the menus are worked by
  // keys and never counts; the control before it stays active.
  QWidget* ActiveControl() const;

  // ---- document commands (UnitMainFile.cpp) ----
  // Opens a data file (code page 932 path); a path that does not exist is ignored.
  void OpenDataFile(const std::string& path);
  // The save question; false when the command that asked must stop.
  bool FormCloseQuery();
  // Save under FFileName (save as when untitled), save under a new name, and
  // the write itself; each true when the note was written.
  bool SaveFile();
  bool SaveFileAs();
  bool SaveDataFile(const std::string& path);
  // Inserts a data file's text at the input pane's caret.
  void InsertDataFile(const std::string& path);

  // ---- find (UnitMainFind.cpp) ----
  // Searches the active pane for FSearchText with FSearchOption; true on a hit.
  bool ExecFind();

  // ---- settings (UnitMainSettings.cpp) ----
  void ApplyDocSettings();
  void ApplyConfig();

 signals:
  // A handed-over path was taken (after the idle-pass rule).
  void HandOverTaken(const QString& path);

 public slots:
  // Views.
  void MIInpClick();
  void MIDspClick();
  void MIDivJClick();
  void MIDivSClick();
  void MIViewClick();
  void RPViewClose();
  void MISameScrollClick();
  void MIFrontAlwaysClick();
  // Document commands.
  void MINewClick();
  void MIOpenClick();
  void MIUpdateClick();
  void MINewNameClick();
  void MICursorReadClick();
  void MISaveEndClick();
  void MIEndClick();
  // Edit commands and the variable list.
  void MIUndoClick();
  void MIRedoClick();
  void MICutClick();
  void MICopyClick();
  void MIPasteClick();
  void MIAllSelectClick();
  void MIIndentClick();
  void MIUnIndentClick();
  void MIOverWriteClick();
  void MIAutoCompClick();
  void AppEvDeactivate();
  // Find.
  void MIFindClick();
  void MINextFindClick();
  void MIPrevClick();
  void MIReplaceClick();
  void MIErrFindClick();
  // Template and library menus, help and web.
  void MITempClick();
  void MILibraryClick();
  void MIMakeLibraryClick();
  void MIHelpContentsClick();
  void MIHomePageClick();
  // Printing.
  void MIPrintClick();
  // Settings and the about box.
  void MIConfigClick();
  void MIOptionClick();
  void MIVerClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Creation (UnitMainCreate.cpp).
  void CreateComponents();
  void CreateMenus();
  void CreateToolBar();
  void CreatePanes();
  void CreateStatusBar();
  void SetUpPane(TEditor* pane, bool input);
  QAction* NewAction(const char* name, const QString& caption, const char* icon = nullptr);
  QAction* NewSeparator(QMenu* menu, const char* name);
  void FormCreate(const std::vector<std::string>& arguments);

  // Lifecycle.
  void Idle();
  void TakeQueuedRequest();
  void RestoreBounds();
  void ApplyPendingSplit();
  void UpdateMinimumSize();

  // Views.
  void SetViewMode(TViewMode mode);
  bool InMenuBar(const QWidget* widget) const;
  // Remembers a control of this window that got the focus (see ActiveControl).
  void ControlFocused(QWidget* control);
  TActivePane PaneOf(const QWidget* control) const;
  void MemInpTopRowChange();
  void MemDspTopRowChange();
  bool MemInpMouseWheel(TEditor* pane, QWheelEvent* event);
  bool MemDspMouseWheel(TEditor* pane, QWheelEvent* event);
  void PaneDrawLine(TEditor* pane, QPainter& painter, const TEditorDrawLineArgs& args);
  void SetFrontAlways(bool on);
  // The panes scrolled together: the input and reference panes, and the
  // detached window's pane while it is shown.
  std::vector<TEditor*> SyncedPanes() const;
  // The detached window: its pane (null while there is no window), showing
  // it (with the reference text brought up to date) and hiding it.
  TEditor* RPViewPane() const;
  void CreateRPView();
  void ShowRPView(bool show);
  void HideRPView();

  // Recalculation.
  void Recalculate();
  void MemInpChange();
  void MemInpCaretMoved();

  // Document commands.
  void WMDropFiles(const QList<QUrl>& urls);
  void OpenHandedOverFile(const std::string& nativePath);
  // A path named on the command line, as the system gave it.
  void OpenCommandLineFile(const std::string& nativePath);

  // Template and library menus.
  void BuildTemplateMenu();
  // A template item (a submenu when `isSubmenu`), appended to `parent`.
  QAction* AddTempMenuItem(QMenu* parent, const QString& caption, int tag, bool isSubmenu);
  void ClearLibraryMenu();
  void BuildLibraryMenu(const std::string& folder, QMenu* parent);
  // A library item (a submenu when `isFolder`), appended to `parent` and kept in FLibMenuList.
  QAction* AddLibraryMenuItem(QMenu* parent, const QString& caption, int tag, bool isFolder);
  void InsertLibraryFile(const std::string& path);

  // The other components, named as the window's form names them; each is
  // also found by that object name.
  QStatusBar* StatusBar1 = nullptr;
  QMenuBar* MainMenu = nullptr;
  QMenu* MIMnuFile = nullptr;
  QMenu* MIMnuEdit = nullptr;
  QMenu* MIMnuDsp = nullptr;
  QMenu* MITool = nullptr;
  QMenu* MIHelp = nullptr;
  QMenu* MIMnuFind = nullptr;
  QMenu* MITemp = nullptr;
  QMenu* MILibrary = nullptr;
  QWidget* CoolBar = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction *TBNew = nullptr, *TBOpen = nullptr, *TBUpdate = nullptr, *TBUndo = nullptr, *TBCut = nullptr;
  QAction *TBCopy = nullptr, *TBPaste = nullptr, *TBFind = nullptr, *TBHelp = nullptr, *TBSep3 = nullptr;
  QAction *TBSep2 = nullptr, *TBSep4 = nullptr, *TBSep5 = nullptr, *TBInp = nullptr, *TBDsp = nullptr;
  QAction *TBView = nullptr, *TBSep6 = nullptr, *MIView = nullptr, *MIInp = nullptr, *MIDsp = nullptr;
  QAction *MIFind = nullptr, *MINextFind = nullptr, *MIPrev = nullptr, *N2 = nullptr, *MIReplace = nullptr;
  QAction *MIDivJ = nullptr, *MIDivS = nullptr;
  QWidget* PnlBase = nullptr;
  // The splitter between the two panels; its one handle is SplY while the
  // panels stand side by side and SplX while they stand one above the other.
  QSplitter* PnlMain = nullptr;
  QWidget* PnlDsp = nullptr;
  QWidget* PnlInp = nullptr;
  QAction *TBDivJ = nullptr, *TBDivS = nullptr, *MIUndo = nullptr, *MIRedo = nullptr, *N4 = nullptr;
  QAction *MICut = nullptr, *MICopy = nullptr, *MIPaste = nullptr, *MIAllSelect = nullptr, *N7 = nullptr;
  QAction *MIIndent = nullptr, *MIUnIndent = nullptr, *N10 = nullptr, *MIOverWrite = nullptr;
  QAction *MIConfig = nullptr, *TBConfig = nullptr, *TBSameScroll = nullptr, *N1 = nullptr;
  QAction *MISameScroll = nullptr, *MIHelpContents = nullptr, *N5 = nullptr, *MIVer = nullptr;
  QAction *MINew = nullptr, *MIOpen = nullptr, *MIUpdate = nullptr, *MINewName = nullptr;
  QAction *MICursorRead = nullptr, *N6 = nullptr, *MISaveEnd = nullptr, *MIEnd = nullptr;
  QAction *TBOption = nullptr, *MIOption = nullptr, *TBPrint = nullptr, *MIPrint = nullptr, *TBSep1 = nullptr;
  QAction *N3 = nullptr, *MIHomePage = nullptr, *TBFrontAlways = nullptr, *TBSep7 = nullptr;
  QAction *MIFrontAlways = nullptr, *N8 = nullptr, *MIMakeLibrary = nullptr;
  QAction *N9 = nullptr, *MIErrFind = nullptr, *MIAutoComp = nullptr;
  // Stands for the application's events (its deactivation).
  QObject* AppEv = nullptr;

  // Private state, named as the window keeps it.
  TFrmRPView* FRPView = nullptr;
  TFrmAutoComp* FAutoComp = nullptr;
  std::string FFileName;
  std::string FDispName;
  TFileIdentity FNoteFile;
  std::string FReplaceText;
  uint16_t FSearchOption = 0;
  std::string FSearchText;
  std::vector<std::string> FLibPathList;
  QList<QPointer<QAction>> FLibMenuList;

  QLabel* panels_[4] = {};
  QActionGroup* viewGroup_ = nullptr;
  QTimer* idleTimer_ = nullptr;
  std::deque<TInstanceRequest> queuedRequests_;
  bool queueRetry_ = false;
  // The detached window's check mark before the click that changes it.
  bool viewChecked_ = false;
  // The holds on the evaluation and whether one waits.
  TDeferredCalc calcHold_;
  // Set while ExecCalc replaces the reference text, so that the reference
  // pane's scroll does not move the other panes.
  bool calcRunning_ = false;
  // Set while SyncTopRow moves the panes.
  bool syncing_ = false;
  // The control of this window that last had the focus, the menu bar aside.
  QPointer<QWidget> lastControl_;
  bool destroyed_ = false;
  // The input panel's stored size, waiting for the splitter's layout.
  std::optional<int> pendingSplit_;
};

}  // namespace editor
