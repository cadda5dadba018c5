#pragma once
// The one option the add-in needs before the full options record is loaded:
// where the editor's executable is.
#include <string>

// The editor's executable path as the editor stored it at its last shut-down
// (the option INIT_ExePath); empty when it was never stored. Reads the options
// anew at every call and writes nothing.
std::string EditorExePath();
