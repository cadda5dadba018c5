#pragma once
// The system folder: where the setup program puts the add-in library and where
// the spreadsheet's extension loads it from.
#include <string>

// $TABULO_SYSTEM_DIR, else ~/.local/lib, as a code page 932 path without a
// trailing "/". An empty or relative value, the root folder itself, an unknown
// home folder or a path that code page 932 cannot hold give the empty text,
// with the reason (code page 932) in *error when error is given.
std::string GetSystemDir(std::string* error = nullptr);
