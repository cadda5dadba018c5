#pragma once
// Temporary folder and files, and the trailing path separator. Paths are code
// page 932 texts with "/" as separator; they become native only at the system call.
#include <functional>
#include <string>
#include <string_view>

// The folder for temporary files, ending in "/": the user's private runtime
// folder ($XDG_RUNTIME_DIR when only the user can reach it, else
// "tabulo-<uid>" in $TMPDIR or /tmp, made private). The empty text when there
// is no such folder (GetTempFile then gives the empty name).
std::string GetTempDir();
// A new empty file in dir named prefix (first three characters), hexadecimal
// digits and extension (".TMP" when extension is empty); created race-free with
// mode 0600. Empty text when no file could be created.
std::string GetTempFile(std::string_view dir, std::string_view prefix, std::string_view extension);
// GetTempFile with its numbers (1 to 0xFFFF) taken from `draw` instead of at
// random, so that a test can make a drawn name collide.
std::string GetTempFileDrawing(std::string_view dir, std::string_view prefix, std::string_view extension,
                               const std::function<unsigned()>& draw);
// Path with one "/" at its end (a trail byte is never taken for a separator).
std::string AppendBackslash(std::string_view path);
