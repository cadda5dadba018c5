#pragma once
// Starting the editor on behalf of the spreadsheet.
#include <string>
#include <string_view>

enum class TEditorStart { Started, NotFound, InvalidParameters };

// Starts the editor at exePath (a code page 932 path as the editor stored it)
// in its own folder, detached, with params split into arguments by the
// command-line rules and passed on unchanged. NotFound when exePath is empty,
// names no existing file or the editor could not be started;
// InvalidParameters when an argument is no code page 932 text (the editor
// could not be handed it), and then nothing is started.
TEditorStart StartEditor(std::string_view exePath, std::string_view params);

// The message for a failed start: where the editor can be downloaded.
std::string EditorNotFoundMessage();
// The message for parameters that cannot be handed to the editor.
std::string InvalidParametersMessage();
