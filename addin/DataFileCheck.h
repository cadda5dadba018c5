#pragma once
// Whether a data file named by the spreadsheet is there to be read.
#include <string_view>

// True when the code page 932 path names an existing regular file. A folder, a
// device or a path that cannot be converted counts as no file.
bool DataFileExists(std::string_view path);
