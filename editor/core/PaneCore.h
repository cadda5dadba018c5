#pragma once
// The editing model of a text pane without any widget: the document, its
// display rows, caret and selection, the edit operations and their undo.
// Widgets translate keys and mouse into these calls and paint what it holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/core/PaneDocument.h"
#include "editor/core/PaneLayout.h"
#include "editor/core/PaneUndo.h"

namespace editor {

struct PaneCaretOption {
  bool AutoIndent = true;         // a new line starts with the blanks that begin the current one
  bool BackSpaceUnIndent = true;  // back space in the leading blanks returns to an outer indent
  bool SoftTab = true;            // the tab key inserts blanks up to the next tab stop
  bool TabIndent = false;         // the tab key indents the selected lines
  bool NextLine = true;           // right at a line's end goes on to the next line
  int TabSpaceCount = 8;          // cells between tab stops
};

enum class PaneMove {
  Left,
  Right,
  Up,
  Down,
  RowStart,
  RowEnd,
  DocStart,
  DocEnd,
  WordLeft,
  WordRight,
  PageUp,
  PageDown
};

class PaneCore {
 public:
  PaneCore();

  // Settings; each keeps the text and the caret and lays the rows out again.
  void SetWordWrap(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWrapOption(const PaneWrapOption& option);
  const PaneWrapOption& WrapOption() const { return wrap_; }
  void SetCaretOption(const PaneCaretOption& option);
  void SetUndoLimit(int limit) { undo_.SetLimit(limit); }
  int UndoLimit() const { return undo_.Limit(); }

  const PaneDocument& Doc() const { return doc_; }
  const PaneLayout& Layout() const { return layout_; }
  int RowCount() const { return layout_.RowCount(); }

  // The whole text (every line followed by CR LF); setting it starts afresh:
  // caret at 0, no undo steps, not modified.
  std::string Text() const { return doc_.Text(); }
  void SetText(std::string_view text);
  // The text without a copy, valid until the next change.
  std::string_view TextView() { return doc_.TextView(); }
  // As SetText, keeping the text's storage where it can.
  void TakeText(std::string&& text);

  // Caret and selection. The selection runs between the anchor and the caret.
  TextPos Caret() const { return caret_; }
  TextPos Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  TextPos SelFrom() const { return std::min(caret_, anchor_); }
  TextPos SelTo() const { return std::max(caret_, anchor_); }
  // Offsets with a line break counted 2. Setting the start moves the caret
  // there and clears the selection; setting the length selects from the caret
  // on and leaves the caret at the selection's end.
  int SelStart() const { return doc_.Offset(SelFrom()); }
  int SelLength() const { return doc_.Offset(SelTo()) - SelStart(); }
  void SetSelStart(int offset);
  void SetSelLength(int length);
  std::string SelText() const { return doc_.Extract(SelFrom(), SelTo()); }
  void SetSelection(TextPos anchor, TextPos caret);
  void MoveCaret(TextPos to, bool extend);
  void SelectAll();
  void SelectWordAt(TextPos pos);
  void SelectRows(int fromRow, int toRow);

  int CaretRow() const { return layout_.RowOfPos(caret_); }
  int CaretCell() const { return layout_.CellOf(doc_, caret_); }
  // Cells from the start of the caret's line, the rows before it included.
  int CaretLineColumn() const;

  void MoveBy(PaneMove move, bool extend, int pageRows = 1);

  // Edits; each returns true when the text changed.
  bool ReplaceSelection(std::string_view text);  // also inserts at the caret
  bool TypeText(std::string_view text, bool overwrite);
  bool NewLine();
  bool BackSpace();
  bool DeleteChar();
  bool TabKey();
  bool IndentLines();
  bool UnIndentLines();
  bool DeleteSelection();

  bool CanUndo() const { return undo_.CanUndo(); }
  bool CanRedo() const { return undo_.CanRedo(); }
  bool Undo();
  bool Redo();
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }

  // Searches from the selection's end (forward) or start (backward); a hit
  // becomes the selection.
  bool Search(std::string_view pattern, uint16_t options);

 private:
  void AfterSetText();
  TextPos Edit(TextPos from, TextPos to, std::string_view text);
  void ReplaceRaw(TextPos from, TextPos to, std::string_view text, TextPos& end);
  void Relayout();
  int LineCells(int line, int col) const;
  std::pair<int, int> SelectedLines() const;
  bool ReplaceLines(int first, int last, const std::string& block);

  PaneDocument doc_;
  PaneLayout layout_;
  PaneUndo undo_;
  PaneWrapOption wrap_ = PaneWrapOption::Defaults();
  PaneCaretOption caretOpt_;
  bool wordWrap_ = false;
  bool modified_ = false;
  TextPos caret_, anchor_;
  int desiredCell_ = -1;
};

}  // namespace editor
