#pragma once
// The pane on the accessibility bus: an editable text with the text
// interface, so that screen readers can read the note and its reference text.

namespace editor {

// Registers the factory once per process; every TEditor calls it.
void InstallTEditorAccessibility();

}  // namespace editor
