#pragma once
// Starting the editor on behalf of the spreadsheet.
#include <string>
#include <string_view>

// Starts the editor at exePath (a code page 932 path as the editor stored it)
// in its own folder, detached, with params split into arguments by the
// command-line rules and passed on unchanged. False when exePath is empty,
// names no existing file or the editor could not be started.
bool StartEditor(std::string_view exePath, std::string_view params);

// The message for a failed start: where the editor can be downloaded.
std::string EditorNotFoundMessage();
