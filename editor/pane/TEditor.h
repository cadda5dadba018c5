#pragma once
// The text pane of the editor: a fixed-pitch, byte-cell editor over the
// Qt-free pane core. Every character sits in its cells (a double-byte
// character exactly two), rows wrap by cells, offsets count a line break as 2.
// Texts cross this boundary as code page 932 bytes; what the user types,
// pastes or commits by an input method is converted here and refused with a
// message when code page 932 cannot hold it.
#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QStaticText>
#include <QList>
#include <QUrl>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/PaneCore.h"
#include "editor/core/PaneHighlight.h"
#include "editor/pane/TEditorFontStyle.h"
#include "editor/pane/TEditorGlyphs.h"
#include "editor/core/PaneSearch.h"

class QPainter;

namespace editor {

// Colour and style of one class of text; an invalid colour means the pane's own.
struct TEditorColor {
  QColor Color;
  QColor BkColor;
  int Style = 0;  // TFontStyle flags
};

struct TEditorViewColors {
  TEditorColor Int;      // numbers
  TEditorColor Str;      // quoted text (the "#" comments of the input pane)
  TEditorColor Reserve;  // reserved words
  TEditorColor Select;   // selection: Color on BkColor
};

struct TEditorView {
  TEditorViewColors Colors;
  char Quotation = 0;                      // quotation character, 0 for none
  std::vector<std::string> ReservedWords;  // code page 932, compared regardless of case
};

struct TEditorCaret : PaneCaretOption {
  bool RowSelect = true;  // a press in the left margin selects whole rows
};

struct TEditorMark {
  bool Visible = false;
  QColor Color = QColor(128, 128, 128);
};

struct TEditorMarks {
  TEditorMark EofMark;
  TEditorMark RetMark;
};

enum TNumberMode { nmRow, nmLine };

struct TEditorLeftbar {
  bool Visible = false;
  TNumberMode ShowNumberMode = nmRow;
  int Column = 4;
  QColor BkColor = QColor(240, 240, 240);
  QColor Color = QColor(0, 0, 0);
};

struct TEditorRuler {
  bool Visible = true;
  int GaugeRange = 10;
  QColor BkColor = QColor(240, 240, 240);
  QColor Color = QColor(0, 0, 0);
};

struct TEditorMargin {
  int Left = 4;
  int Top = 2;
};

using TEditorWrapOption = PaneWrapOption;

// What the row-painting hook is told about a row just painted.
struct TEditorDrawLineArgs {
  std::string Text;  // the row's bytes
  int X = 0;         // where the row's first cell starts (viewport coordinates)
  int Y = 0;         // top of the row
  int Row = 0;
  QRect Rect;             // the row's text area
  bool Selected = false;  // some of the row (or its line break) is selected
};

class TEditor : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Scroll codes of VScroll, as the wheel handlers send them.
  enum ScrollCode { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3 };

  explicit TEditor(QWidget* parent = nullptr);
  ~TEditor() override;

  // Property groups.
  const TEditorCaret& Caret() const { return caret_; }
  void SetCaret(const TEditorCaret& caret);
  const TEditorWrapOption& WrapOption() const { return core_.WrapOption(); }
  void SetWrapOption(const TEditorWrapOption& option);
  const TEditorMarks& Marks() const { return marks_; }
  void SetMarks(const TEditorMarks& marks);
  const TEditorLeftbar& Leftbar() const { return leftbar_; }
  void SetLeftbar(const TEditorLeftbar& leftbar);
  const TEditorRuler& Ruler() const { return ruler_; }
  void SetRuler(const TEditorRuler& ruler);
  const TEditorView& View() const { return view_; }
  void SetView(const TEditorView& view);
  const TEditorMargin& Margin() const { return margin_; }
  void SetMargin(const TEditorMargin& margin);

  bool WordWrap() const { return core_.WordWrap(); }
  void SetWordWrap(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  QColor Color() const { return color_; }  // background
  void SetColor(const QColor& color);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& color);
  int UndoListMax() const { return core_.UndoLimit(); }
  void SetUndoListMax(int steps) { core_.SetUndoLimit(steps); }
  // Qt always paints through a back buffer; kept so that callers can say it.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }

  // The whole text: every line followed by CR LF. Setting it replaces
  // everything, puts the caret at 0, clears undo and the modified flag, keeps
  // the top row (within the new row count) and reports a change.
  std::string Text() const { return core_.Text(); }
  void SetText(std::string_view text);
  // The text without a copy, valid until the next change of it.
  std::string_view TextView() { return core_.TextView(); }
  // As SetText, keeping the text's storage where it can (no second copy of a
  // long reference text).
  void TakeText(std::string&& text);

  // Selection as offsets (a line break counts 2). Setting the start moves the
  // caret there and clears the selection; setting the length selects from the
  // caret on. Neither scrolls (ScrollCaret does), so a reference pane whose
  // caret is put back at 0 after every recalculation keeps its rows in view.
  // Assigning the selected text replaces the selection (or inserts at the
  // caret), leaves the caret after the new text and scrolls to it.
  int SelStart() const { return core_.SelStart(); }
  void SetSelStart(int offset);
  int SelLength() const { return core_.SelLength(); }
  void SetSelLength(int length);
  std::string SelText() const { return core_.SelText(); }
  void SetSelText(std::string_view text);
  // Scrolls the caret into view.
  void ScrollCaret();

  // Edit commands.
  bool CanUndo() const { return !readOnly_ && core_.CanUndo(); }
  bool CanRedo() const { return !readOnly_ && core_.CanRedo(); }
  void Undo();
  void Redo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  void SelIndent();
  void SelUnIndent();
  bool OverWrite() const { return overWrite_; }
  void SetOverWrite(bool on);
  bool Modified() const { return core_.Modified(); }
  void SetModified(bool on) { core_.SetModified(on); }
  // Searches with the search option bits; a hit becomes the selection and is scrolled into view.
  bool Search(std::string_view text, uint16_t options);

  // Rows and scrolling.
  int RowCount() const { return core_.RowCount(); }
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);  // limited to 0 .. RowCount() - 1
  void VScroll(int code);   // one of ScrollCode
  int VisibleRows() const;
  int Row() const { return core_.CaretRow(); }   // caret row
  int Col() const { return core_.CaretCell(); }  // caret cell column in its row
  int CaretLine() const { return core_.Caret().line; }
  int CaretLineCol() const { return core_.CaretLineColumn(); }  // cells from the start of the line
  QPoint CaretPos() const;                                      // top left of the caret in this widget's coordinates
  int RowHeight() const { return rowH_; }
  int ColWidth() const { return cellW_; }

  const PaneCore& Core() const { return core_; }

  // Takes the wheel: return true when handled, and the pane does not scroll itself.
  std::function<bool(TEditor*, QWheelEvent*)> OnMouseWheel;
  // Runs after each row is painted, with the painter clipped to the text area.
  std::function<void(TEditor*, QPainter&, const TEditorDrawLineArgs&)> OnDrawLine;

  // Shows the refusal of a character code page 932 cannot hold (caption "エラー");
  // the application sets it to its prompt interface, tests to a recorder.
  using RefusalPrompt = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;
  static void SetRefusalPrompt(RefusalPrompt prompt);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // For the accessibility bridge: the text with "\n" breaks and positions in it.
  QString AccessibleText() const;
  int AccessiblePos(int offset) const;
  int OffsetOfAccessiblePos(int pos) const;

 signals:
  void Change();
  void CaretMoved();
  void Enter();
  void TopRowChange();
  // Files dropped on the pane: the window opens them, the text never takes them.
  void FilesDropped(const QList<QUrl>& urls);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;

 private:
  friend class TEditorPainter;
  // What an operation may change, taken before it to know what to repaint.
  struct Snapshot {
    TextPos caret, anchor;
    int rows = 0;
    int lines = 0;
    int top = 0;
    int hscroll = 0;
  };
  Snapshot Snap() const;
  // Runs an operation of the core and reports what it changed. `scroll`: bring
  // the caret into view afterwards (what the user does); settings made by the
  // program leave the view where it is.
  template <class F>
  void Perform(F&& op, bool scroll = true) {
    Snapshot before = Snap();
    bool changed = op();
    AfterChange(changed, before, scroll);
  }
  void AfterChange(bool textChanged, const Snapshot& before, bool scroll);
  void UpdateRows(int firstRow, int lastRow);
  bool TypeQString(const QString& text, bool overwrite);
  bool ToBytesOrRefuse(const QString& text, std::string& bytes);
  void UpdateMetrics();
  void UpdateScrollBars();
  void EnsureCaretVisible();
  void OnVScroll(int value);
  int TextLeft() const;
  int TextTop() const;
  int LeftbarWidth() const;
  int RulerHeight() const;
  int VisibleCols() const;
  TextPos PosAtPoint(const QPoint& p, bool nearest) const;
  int RowAtY(int y) const;
  QString CellText(std::string_view bytes) const;
  void AfterSetText();
  void NotifyAccessibility(bool textChanged);

  PaneCore core_;
  PaneHighlighter highlighter_;
  TEditorCaret caret_;
  TEditorMarks marks_;
  TEditorLeftbar leftbar_;
  TEditorRuler ruler_;
  TEditorView view_;
  TEditorMargin margin_;
  QColor color_ = QColor(255, 255, 255);
  QColor fontColor_ = QColor(0, 0, 0);
  bool readOnly_ = false;
  bool overWrite_ = false;
  bool doubleBuffered_ = true;
  int topRow_ = 0;
  int cellW_ = 8;
  int rowH_ = 16;
  int ascent_ = 12;
  TEditorGlyphs glyphs_;
  QString preedit_;
  bool dragging_ = false;
  bool rowDragging_ = false;
  int rowAnchor_ = 0;
  mutable QHash<int, QString> glyphCache_;
  mutable QHash<int, QStaticText> labels_;  // numbers of the ruler and the left bar, laid out once
  const QStaticText& Label(int number, bool ruler) const;
  int RulerFontPixels() const;
};

// The pane on the accessibility bus (TEditorAccessible.cpp): an editable text
// with the text interface, so that screen readers can read the note and its
// reference text. Registers the factory once per process; every TEditor calls it.
void InstallTEditorAccessibility();

}  // namespace editor
