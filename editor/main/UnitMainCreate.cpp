// The main window's components as its form lays them out, and its creation.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitMain.h"
#include "engine/LibTabuloCalc.h"
#include "forms/LibTabuloMenu.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"
#include "foundation/DefConst.h"
#include "platform/SysText.h"

namespace editor {

namespace {

// Turns a stored colour value into a QColor through forms::ColorToQColor, so that SetUpPane can
// use the cl* colour constants directly.
QColor Rgb(int32_t value) { return forms::ColorToQColor(value); }

}  // namespace

// The window owns each new action as its parent. The object name comes from the Latin-1 name so
// the action can be found by name. An icon is loaded only when one is given, from the resource
// path built from it: "save" gives ":/editor/icons/save.svg".
QAction* TFrmMain::NewAction(const char* name, const QString& caption, const char* icon) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (icon) action->setIcon(QIcon(QStringLiteral(":/editor/icons/%1.svg").arg(QLatin1String(icon))));
  return action;
}

// Separators get object names just as the items do, so each one can be looked up by name.
QAction* TFrmMain::NewSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

// The order matters: CreateToolBar inserts its band into the central widget's layout, and only
// CreatePanes sets that layout. CreatePanes must therefore run before CreateToolBar.
void TFrmMain::CreateComponents() {
  QFont windowFont(QStringLiteral("ＭＳ ゴシック"));
  windowFont.setPixelSize(12);
  setFont(windowFont);
  resize(800, 600);
  // The least size the user can give the window (the outer frame's, once
  // the frame is known).
  setMinimumSize(640, 320);
  // Lets the window's dragEnterEvent and dropEvent receive dropped files, which reach WMDropFiles.
  setAcceptDrops(true);

  CreateMenus();
  CreatePanes();
  CreateToolBar();
  CreateStatusBar();

  // Three dialogs. The open dialog accepts only an existing file. The save and library dialogs ask
  // before overwriting. The library dialog works with "kql" files instead of "kqd".
  OpenDialog = new TFileDialog(TFileDialog::TKind::Open, "OpenDialog", this);
  OpenDialog->DefaultExt = QStringLiteral("kqd");
  OpenDialog->Filter = QStringLiteral("*.kqd (*.kqd)");
  OpenDialog->MustExist = true;
  SaveDialog = new TFileDialog(TFileDialog::TKind::Save, "SaveDialog", this);
  SaveDialog->DefaultExt = QStringLiteral("kqd");
  SaveDialog->Filter = QStringLiteral("*.kqd (*.kqd)");
  SaveDialog->ConfirmOverwrite = true;
  LibDialog = new TFileDialog(TFileDialog::TKind::Save, "LibDialog", this);
  LibDialog->DefaultExt = QStringLiteral("kql");
  LibDialog->Filter = QStringLiteral("*.kql (*.kql)");
  LibDialog->ConfirmOverwrite = true;

  // AppEv is the receiver object of this connection, so the connection ends when the window
  // destroys AppEv. Any application state other than active hides the variable list through
  // AppEvDeactivate.
  AppEv = new QObject(this);
  AppEv->setObjectName(QStringLiteral("AppEv"));
  connect(qApp, &QGuiApplication::applicationStateChanged, AppEv, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) AppEvDeactivate();
  });

  // Qt passes the widget that now has the focus, and that widget may be null when the focus leaves
  // the application, so ControlFocused can receive nullptr.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ControlFocused(now); });

  // Closing the session may end the program without destroying the window.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TFrmMain::FormDestroy);

  // A single-shot timer with a zero interval fires once control is back in the event loop.
  // FormCreate starts it so that Idle runs at the first idle pass.
  idleTimer_ = new QTimer(this);
  idleTimer_->setSingleShot(true);
  idleTimer_->setInterval(0);
  connect(idleTimer_, &QTimer::timeout, this, &TFrmMain::Idle);
}

void TFrmMain::CreateMenus() {
  MainMenu = menuBar();
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // Names the menu, and names its menu action with "Action" appended: "MIMnuFile" gives
  // "MIMnuFileAction".
  auto topMenu = [this](const char* name, const QString& title) {
    QMenu* menu = MainMenu->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    return menu;
  };
  // Stores the new action in the referenced field before connecting it. An empty shortcut leaves
  // the action without one. Because the slot is declared auto, any TFrmMain member function can be
  // passed as the handler.
  auto item = [this](QMenu* menu, QAction*& field, const char* name, const QString& caption, auto slot,
                     const char* icon = nullptr, const QKeySequence& shortcut = {}) {
    field = NewAction(name, caption, icon);
    if (!shortcut.isEmpty()) field->setShortcut(shortcut);
    connect(field, &QAction::triggered, this, slot);
    menu->addAction(field);
  };

  MIMnuFile = topMenu("MIMnuFile", QStringLiteral("ファイル(&F)"));
  item(MIMnuFile, MINew, "MINew", QStringLiteral("新規作成(&N)"), &TFrmMain::MINewClick, "new");
  item(MIMnuFile, MIOpen, "MIOpen", QStringLiteral("開く(&O)"), &TFrmMain::MIOpenClick, "open");
  item(MIMnuFile, MIUpdate, "MIUpdate", QStringLiteral("上書き保存(&S)"), &TFrmMain::MIUpdateClick, "save");
  item(MIMnuFile, MINewName, "MINewName", QStringLiteral("名前を付けて保存(&A)"), &TFrmMain::MINewNameClick);
  item(MIMnuFile, MICursorRead, "MICursorRead", QStringLiteral("カーソル位置への読み込み(&I)"),
       &TFrmMain::MICursorReadClick);
  N8 = NewSeparator(MIMnuFile, "N8");
  item(MIMnuFile, MIMakeLibrary, "MIMakeLibrary", QStringLiteral("算式ライブラリの作成(&L)"),
       &TFrmMain::MIMakeLibraryClick);
  N3 = NewSeparator(MIMnuFile, "N3");
  item(MIMnuFile, MIPrint, "MIPrint", QStringLiteral("印刷(&P)"), &TFrmMain::MIPrintClick, "print");
  N6 = NewSeparator(MIMnuFile, "N6");
  item(MIMnuFile, MISaveEnd, "MISaveEnd", QStringLiteral("保存して終了(&E)"), &TFrmMain::MISaveEndClick);
  item(MIMnuFile, MIEnd, "MIEnd", QStringLiteral("終了(&X)"), &TFrmMain::MIEndClick);

  MIMnuEdit = topMenu("MIMnuEdit", QStringLiteral("編集(&E)"));
  item(MIMnuEdit, MIUndo, "MIUndo", QStringLiteral("元に戻す(&U)"), &TFrmMain::MIUndoClick, "undo");
  item(MIMnuEdit, MIRedo, "MIRedo", QStringLiteral("やり直し(&R)"), &TFrmMain::MIRedoClick);
  N4 = NewSeparator(MIMnuEdit, "N4");
  item(MIMnuEdit, MICut, "MICut", QStringLiteral("切り取り(&T)"), &TFrmMain::MICutClick, "cut");
  item(MIMnuEdit, MICopy, "MICopy", QStringLiteral("コピー(&C)"), &TFrmMain::MICopyClick, "copy");
  item(MIMnuEdit, MIPaste, "MIPaste", QStringLiteral("貼り付け(&P)"), &TFrmMain::MIPasteClick, "paste");
  item(MIMnuEdit, MIAllSelect, "MIAllSelect", QStringLiteral("すべて選択(&A)"), &TFrmMain::MIAllSelectClick);
  N7 = NewSeparator(MIMnuEdit, "N7");
  item(MIMnuEdit, MIIndent, "MIIndent", QStringLiteral("インデント(&V)"), &TFrmMain::MIIndentClick, nullptr,
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  item(MIMnuEdit, MIUnIndent, "MIUnIndent", QStringLiteral("アンインデント(&W)"), &TFrmMain::MIUnIndentClick, nullptr,
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
  N10 = NewSeparator(MIMnuEdit, "N10");
  item(MIMnuEdit, MIOverWrite, "MIOverWrite", QStringLiteral("挿入/上書き(&I)"), &TFrmMain::MIOverWriteClick, nullptr,
       QKeySequence(Qt::Key_Insert));

  MIMnuFind = topMenu("MIMnuFind", QStringLiteral("検索(&S)"));
  item(MIMnuFind, MIFind, "MIFind", QStringLiteral("検索(&F)"), &TFrmMain::MIFindClick, "find",
       QKeySequence(Qt::CTRL | Qt::Key_F));
  item(MIMnuFind, MINextFind, "MINextFind", QStringLiteral("前方再検索(&N)"), &TFrmMain::MINextFindClick, nullptr,
       QKeySequence(Qt::Key_F3));
  item(MIMnuFind, MIPrev, "MIPrev", QStringLiteral("後方再検索(&P)"), &TFrmMain::MIPrevClick, nullptr,
       QKeySequence(Qt::Key_F4));
  N2 = NewSeparator(MIMnuFind, "N2");
  item(MIMnuFind, MIReplace, "MIReplace", QStringLiteral("置き換え(&R)"), &TFrmMain::MIReplaceClick, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_R));
  N9 = NewSeparator(MIMnuFind, "N9");
  item(MIMnuFind, MIErrFind, "MIErrFind", QStringLiteral("エラー箇所検索"), &TFrmMain::MIErrFindClick, nullptr,
       QKeySequence(Qt::Key_F5));
  item(MIMnuFind, MIAutoComp, "MIAutoComp", QStringLiteral("変数一覧"), &TFrmMain::MIAutoCompClick, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_Space));

  MIMnuDsp = topMenu("MIMnuDsp", QStringLiteral("表示(&V)"));
  item(MIMnuDsp, MIInp, "MIInp", QStringLiteral("算式入力表示(&I)"), &TFrmMain::MIInpClick, "inp");
  item(MIMnuDsp, MIDsp, "MIDsp", QStringLiteral("算式参照表示(&D)"), &TFrmMain::MIDspClick, "dsp");
  item(MIMnuDsp, MIDivJ, "MIDivJ", QStringLiteral("上下分割表示(&T)"), &TFrmMain::MIDivJClick, "divj");
  item(MIMnuDsp, MIDivS, "MIDivS", QStringLiteral("左右分割表示(&L)"), &TFrmMain::MIDivSClick, "divs");
  // The group is exclusive, so checking one of the four view modes unchecks the other three. The
  // toolbar's view buttons are separate actions and are not in this group.
  viewGroup_ = new QActionGroup(this);
  viewGroup_->setExclusive(true);
  for (QAction* a : {MIInp, MIDsp, MIDivJ, MIDivS}) {
    a->setCheckable(true);
    viewGroup_->addAction(a);
  }
  // The input-only view is the checked mode at start.
  MIInp->setChecked(true);
  item(MIMnuDsp, MIView, "MIView", QStringLiteral("別の算式参照を開く(&O)"), &TFrmMain::MIViewClick, "view");
  N1 = NewSeparator(MIMnuDsp, "N1");
  item(MIMnuDsp, MISameScroll, "MISameScroll", QStringLiteral("スクロール同期(&S)"), &TFrmMain::MISameScrollClick,
       "samescroll");
  item(MIMnuDsp, MIFrontAlways, "MIFrontAlways", QStringLiteral("常に前面に表示(&F)"), &TFrmMain::MIFrontAlwaysClick,
       "front");
  // These three are checkable as well, but each is independent of the others and of the view
  // group.
  for (QAction* a : {MIView, MISameScroll, MIFrontAlways}) a->setCheckable(true);

  // The template and library menus are created empty. FormCreate fills the template menu through
  // BuildTemplateMenu.
  MITemp = topMenu("MITemp", QStringLiteral("テンプレート(&P)"));
  MILibrary = topMenu("MILibrary", QStringLiteral("算式ライブラリ(&L)"));

  MITool = topMenu("MITool", QStringLiteral("ツール(&T)"));
  item(MITool, MIOption, "MIOption", QStringLiteral("データファイルごとの設定(&S)"), &TFrmMain::MIOptionClick,
       "option");
  item(MITool, MIConfig, "MIConfig", QStringLiteral("環境設定(&O)"), &TFrmMain::MIConfigClick, "config");

  MIHelp = topMenu("MIHelp", QStringLiteral("ヘルプ(&H)"));
  item(MIHelp, MIHelpContents, "MIHelpContents", QStringLiteral("目次(&C)"), &TFrmMain::MIHelpContentsClick, "help");
  N5 = NewSeparator(MIHelp, "N5");
  item(MIHelp, MIHomePage, "MIHomePage", QStringLiteral("サポートホームページ(&S)"), &TFrmMain::MIHomePageClick);
  item(MIHelp, MIVer, "MIVer", QStringLiteral("バージョン情報(&A)"), &TFrmMain::MIVerClick);

  // Opening a top menu first brings its items' states up to date. The
  // template and library menus hold nothing that depends on the state.
  for (QMenu* menu : {MIMnuFile, MIMnuEdit, MIMnuFind, MIMnuDsp, MITool, MIHelp})
    connect(menu, &QMenu::aboutToShow, this, &TFrmMain::UpdateMenuState);
}

// The tool bar sits inside a plain band widget with zero margins, and it cannot be floated or
// moved.
void TFrmMain::CreateToolBar() {
  CoolBar = new QWidget(this);
  CoolBar->setObjectName(QStringLiteral("CoolBar"));
  auto* band = new QHBoxLayout(CoolBar);
  band->setContentsMargins(0, 0, 0, 0);
  ToolBar = new QToolBar(CoolBar);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setFloatable(false);
  ToolBar->setMovable(false);
  band->addWidget(ToolBar);

  // The caption also serves as the tooltip. When pressable is true the button is checkable; that
  // is the case for the view modes, the other reference view and the two switches. The 25-pixel
  // least height applies only when the tool bar made a widget for the action.
  auto button = [this](QAction*& field, const char* name, const QString& hint, auto slot, const char* icon,
                       bool pressable = false) {
    field = NewAction(name, hint, icon);
    field->setToolTip(hint);
    field->setCheckable(pressable);
    connect(field, &QAction::triggered, this, slot);
    ToolBar->addAction(field);
    if (QWidget* w = ToolBar->widgetForAction(field)) w->setMinimumHeight(25);
  };
  auto separator = [this](QAction*& field, const char* name) {
    field = ToolBar->addSeparator();
    field->setObjectName(QString::fromLatin1(name));
  };

  button(TBNew, "TBNew", QStringLiteral("新規作成"), &TFrmMain::MINewClick, "new");
  button(TBOpen, "TBOpen", QStringLiteral("開く"), &TFrmMain::MIOpenClick, "open");
  button(TBUpdate, "TBUpdate", QStringLiteral("上書き保存"), &TFrmMain::MIUpdateClick, "save");
  separator(TBSep3, "TBSep3");
  button(TBPrint, "TBPrint", QStringLiteral("印刷"), &TFrmMain::MIPrintClick, "print");
  separator(TBSep1, "TBSep1");
  button(TBCut, "TBCut", QStringLiteral("切り取り"), &TFrmMain::MICutClick, "cut");
  button(TBCopy, "TBCopy", QStringLiteral("コピー"), &TFrmMain::MICopyClick, "copy");
  button(TBPaste, "TBPaste", QStringLiteral("貼り付け"), &TFrmMain::MIPasteClick, "paste");
  separator(TBSep5, "TBSep5");
  button(TBUndo, "TBUndo", QStringLiteral("元に戻す"), &TFrmMain::MIUndoClick, "undo");
  separator(TBSep6, "TBSep6");
  button(TBInp, "TBInp", QStringLiteral("算式入力表示"), &TFrmMain::MIInpClick, "inp", true);
  button(TBDsp, "TBDsp", QStringLiteral("算式参照表示"), &TFrmMain::MIDspClick, "dsp", true);
  button(TBDivJ, "TBDivJ", QStringLiteral("上下分割表示"), &TFrmMain::MIDivJClick, "divj", true);
  button(TBDivS, "TBDivS", QStringLiteral("左右分割表示"), &TFrmMain::MIDivSClick, "divs", true);
  button(TBView, "TBView", QStringLiteral("別の算式参照を開く"), &TFrmMain::MIViewClick, "view", true);
  separator(TBSep7, "TBSep7");
  button(TBSameScroll, "TBSameScroll", QStringLiteral("スクロール同期"), &TFrmMain::MISameScrollClick, "samescroll",
         true);
  button(TBFrontAlways, "TBFrontAlways", QStringLiteral("常に前面に表示"), &TFrmMain::MIFrontAlwaysClick, "front",
         true);
  separator(TBSep2, "TBSep2");
  button(TBFind, "TBFind", QStringLiteral("検索"), &TFrmMain::MIFindClick, "find");
  separator(TBSep4, "TBSep4");
  button(TBOption, "TBOption", QStringLiteral("データファイルごとの設定"), &TFrmMain::MIOptionClick, "option");
  button(TBConfig, "TBConfig", QStringLiteral("環境設定"), &TFrmMain::MIConfigClick, "config");
  button(TBHelp, "TBHelp", QStringLiteral("ヘルプ"), &TFrmMain::MIHelpContentsClick, "help");

  // The tool bar's band on top of the panels.
  auto* column = static_cast<QVBoxLayout*>(centralWidget()->layout());
  column->insertWidget(0, CoolBar);
}

void TFrmMain::CreatePanes() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  PnlBase = new QWidget(central);
  PnlBase->setObjectName(QStringLiteral("PnlBase"));
  column->addWidget(PnlBase, 1);
  auto* baseLayout = new QVBoxLayout(PnlBase);
  baseLayout->setContentsMargins(0, 0, 0, 0);

  // The panes cannot be collapsed, so dragging the handle never shrinks either pane to nothing.
  // The panes are redrawn while the handle is being dragged.
  PnlMain = new QSplitter(Qt::Horizontal, PnlBase);
  PnlMain->setObjectName(QStringLiteral("PnlMain"));
  PnlMain->setChildrenCollapsible(false);
  PnlMain->setHandleWidth(3);
  PnlMain->setOpaqueResize(true);
  baseLayout->addWidget(PnlMain);

  // Each pane sits in its own panel, which a zero-margin layout fills. The splitter's index
  // follows the order of the calls: PnlInp is 0 and PnlDsp is 1. The stretch factors below depend
  // on that order.
  auto panel = [this](QWidget*& field, const char* name, TEditor*& pane, const char* paneName) {
    field = new QWidget(PnlMain);
    field->setObjectName(QString::fromLatin1(name));
    auto* fill = new QVBoxLayout(field);
    fill->setContentsMargins(0, 0, 0, 0);
    pane = new TEditor(field);
    pane->setObjectName(QString::fromLatin1(paneName));
    fill->addWidget(pane);
    PnlMain->addWidget(field);
  };
  panel(PnlInp, "PnlInp", MemInp, "MemInp");
  panel(PnlDsp, "PnlDsp", MemDsp, "MemDsp");
  // The input panel keeps its size when the window is resized; the reference
  // panel takes the rest, as a panel filling the remaining room would.
  PnlMain->setStretchFactor(0, 0);
  PnlMain->setStretchFactor(1, 1);
  // The splitter's events first pass through the window's event filter.
  PnlMain->installEventFilter(this);

  SetUpPane(MemInp, true);
  SetUpPane(MemDsp, false);

  // Only the input pane's changes trigger recalculation, through MemInpChange and ExecCalc. Either
  // pane gaining focus refreshes the tool state. Each pane's top-row change goes to its own
  // handler.
  connect(MemInp, &TEditor::Change, this, &TFrmMain::MemInpChange);
  connect(MemInp, &TEditor::CaretMoved, this, &TFrmMain::MemInpCaretMoved);
  connect(MemInp, &TEditor::Enter, this, &TFrmMain::UpdateToolState);
  connect(MemDsp, &TEditor::Enter, this, &TFrmMain::UpdateToolState);
  connect(MemInp, &TEditor::TopRowChange, this, &TFrmMain::MemInpTopRowChange);
  connect(MemDsp, &TEditor::TopRowChange, this, &TFrmMain::MemDspTopRowChange);
  connect(MemInp, &TEditor::FilesDropped, this, &TFrmMain::WMDropFiles);
  connect(MemDsp, &TEditor::FilesDropped, this, &TFrmMain::WMDropFiles);
  // Wheel and line drawing are callbacks rather than signals. The wheel handler's return value
  // goes back to the pane.
  MemInp->OnMouseWheel = [this](TEditor* pane, QWheelEvent* e) { return MemInpMouseWheel(pane, e); };
  MemDsp->OnMouseWheel = [this](TEditor* pane, QWheelEvent* e) { return MemDspMouseWheel(pane, e); };
  MemInp->OnDrawLine = [this](TEditor* pane, QPainter& p, const TEditorDrawLineArgs& a) { PaneDrawLine(pane, p, a); };
  MemDsp->OnDrawLine = [this](TEditor* pane, QPainter& p, const TEditorDrawLineArgs& a) { PaneDrawLine(pane, p, a); };
}

// The settings of the two panes that the form fixes; the environment
// settings later overwrite font, colours, bars and wrapping.
void TFrmMain::SetUpPane(TEditor* pane, bool input) {
  // The reference pane is read-only. Its text comes only from Recalculate.
  pane->SetReadOnly(!input);
  pane->SetColor(input ? QApplication::palette().color(QPalette::Base) : Rgb(clMoneyGreen));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  pane->setFont(font);
  pane->SetFontColor(Rgb(clBlack));

  // Caret, marks, leftbar, ruler and view are each read as a copy, changed, and written back with
  // the matching setter. A field changed on the copy without that setter call never reaches the
  // pane.
  TEditorCaret caret = pane->Caret();
  caret.AutoIndent = true;
  caret.BackSpaceUnIndent = true;
  caret.NextLine = true;
  caret.RowSelect = true;
  // Soft tabs with a width of 8, so Tab inserts spaces up to the next multiple of 8.
  caret.SoftTab = true;
  caret.TabIndent = false;
  caret.TabSpaceCount = 8;
  pane->SetCaret(caret);
  pane->SetUndoListMax(64);
  pane->SetMargin(TEditorMargin{4, 2});

  TEditorMarks marks = pane->Marks();
  // End-of-file and line-end marks are shown only in the input pane.
  marks.EofMark.Visible = input;
  marks.RetMark.Visible = input;
  marks.RetMark.Color = Rgb(clGray);
  pane->SetMarks(marks);

  TEditorLeftbar leftbar = pane->Leftbar();
  // The leftbar starts hidden but already has row-number mode and 4 columns. The environment
  // settings decide later whether it is shown.
  leftbar.Visible = false;
  leftbar.ShowNumberMode = nmRow;
  leftbar.Column = 4;
  pane->SetLeftbar(leftbar);
  TEditorRuler ruler = pane->Ruler();
  ruler.Visible = true;
  ruler.GaugeRange = 10;
  pane->SetRuler(ruler);

  TEditorView view = pane->View();
  view.Colors.Select = TEditorColor{Rgb(clWhite), Rgb(clNavy), 0};
  // Only the input pane gets '#' as its quotation character and colours for numbers, reserved
  // words and strings.
  if (input) {
    view.Quotation = '#';
    view.Colors.Int.Color = Rgb(clFuchsia);
    view.Colors.Reserve.Color = Rgb(clBlue);
    view.Colors.Str.Color = Rgb(clGreen);
  }
  pane->SetView(view);
  pane->SetWordWrap(false);
  pane->SetWrapOption(TEditorWrapOption::Defaults());
}

// The four panels show the caret's line and column, the modified flag, insert or overwrite, and
// the evaluation result or error. Only the last panel has no maximum width and takes the stretch.
void TFrmMain::CreateStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  const int widths[4] = {100, 60, 50, 50};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(StatusBar1);
    label->setObjectName(QStringLiteral("Panel%1").arg(i));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(widths[i]);
    // The last panel runs to the end of the bar, so that an error message
    // can be read whole.
    if (i < 3) label->setMaximumWidth(widths[i]);
    StatusBar1->addWidget(label, i == 3 ? 1 : 0);
    panels_[i] = label;
  }
  // The same text that ShowOverWriteStatus shows when the pane is not in overwrite mode.
  panels_[2]->setText(QStringLiteral("挿入"));
}

// An index outside 0 to 3 returns an empty string instead of touching panels_: -1 or 4 both give
// "".
QString TFrmMain::PanelText(int panel) const { return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString(); }

void TFrmMain::FormCreate(const std::vector<std::string>& arguments) {
  // 1. Until the first idle pass, no request of a second start is taken.
  Busy = 1;
  idleTimer_->start();
  // 2. An untitled note.
  FFileName.clear();
  // The display name is set before UpdateTitle, so the first title already shows an untitled note.
  FDispName = JText("(無題)");
  UpdateTitle();
  // 3. - 5. The template menu from the element table, its columns aligned.
  forms::AlignConstItemTexts();
  std::vector<std::string> reserved;
  // Only rows with a nonzero Kind become reserved words, which the input pane highlights in blue.
  // Rows with Kind 0 are left out.
  for (const TRPConstItem& row : RPConstItems())
    if (row.Kind != 0) reserved.push_back(row.Name);
  TEditorView view = MemInp->View();
  view.ReservedWords = std::move(reserved);
  MemInp->SetView(view);
  BuildTemplateMenu();
  // 6. The options, and the settings of a new note.
  LoadOptions(INIRec);
  INIRecToINIDoc(INIRec, INIDoc);
  // 7. - 8. The library lists start empty; the engine objects.
  FLibPathList.clear();
  FLibMenuList.clear();
  // The engine must exist before the settings are applied. Those calls recalculate, and
  // Recalculate does nothing while CalcEngine is null, so the reference pane would stay empty.
  CreateCalcEngine();
  // 9. The detached reference window. 10. The variable list, hidden until
  // its command opens it.
  CreateRPView();
  // The variable list is parented to the window and tied to the input pane. MIAutoCompClick and
  // AppEvDeactivate still check it against null.
  FAutoComp = new TFrmAutoComp(this);
  FAutoComp->SetEditor(MemInp);
  // 11. - 14. Bounds and view mode.
  RestoreBounds();
  // 15. Dialog folders.
  if (!INIRec.INIT_OpenPath.empty()) OpenDialog->InitialDir = INIRec.INIT_OpenPath;
  if (!INIRec.INIT_SavePath.empty()) SaveDialog->InitialDir = INIRec.INIT_SavePath;
  // 16. Check marks of the two switches.
  MISameScroll->setChecked(INIRec.CONF_SameScroll);
  TBSameScroll->setChecked(INIRec.CONF_SameScroll);
  MIFrontAlways->setChecked(INIRec.CONF_FrontAlways);
  TBFrontAlways->setChecked(INIRec.CONF_FrontAlways);
  // 17. Settings to the engine and the panes (each recalculates).
  ApplyDocSettings();
  ApplyConfig();
  // 18. A note named on the command line.
  if (!arguments.empty()) OpenCommandLineFile(arguments.front());
  // 19. - 20. Dropped files are taken (setAcceptDrops above); Qt paints every
  // widget through a back buffer, so double buffering needs no switching.
  SetDoubleBuffered(true);
  // 21. Always in front, as stored.
  SetFrontAlways(INIRec.CONF_FrontAlways);
  // 22. To the foreground once shown (the program body shows the window).
}

}  // namespace editor
