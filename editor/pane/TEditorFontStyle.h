#pragma once
// The style flags of a class of text in the pane, shared by the pane's
// colours and its glyph cache.

namespace editor {

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

}  // namespace editor
