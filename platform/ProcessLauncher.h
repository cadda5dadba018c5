#pragma once
// Starting another program without a shell. The parameters of a start request
// arrive as one text in the Windows command-line form; they are split here into
// a list and handed to the program as they are, so nothing in them is ever
// interpreted by a shell.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits a code page 932 parameter text into arguments the way the Microsoft C
// run time does: blanks and tabs separate arguments, double quotes group (and
// may start or stop inside an argument), inside quotes "" is one literal quote,
// 2n backslashes before a quote give n backslashes and the quote groups, 2n+1
// give n backslashes and a literal quote, other backslashes are literal. A
// double-byte character is stepped over whole, so a trail byte 0x5C is no
// backslash.
std::vector<std::string> SplitCommandLine(std::string_view params);

// Starts the program at the code page 932 path `program` with the code page 932
// arguments `args` in the folder `workDir` (the current folder when empty),
// detached: in a session of its own and not a child of this process, so nothing
// is left to reap. Only an absolute path of a regular executable file is
// started; there is no shell and no search along PATH. True once the program
// image has been loaded; false when the path or an argument cannot be converted,
// the file is not an executable regular file, the folder cannot be entered or
// the system refuses to start it.
bool LaunchDetached(std::string_view program, const std::vector<std::string>& args, std::string_view workDir);

}  // namespace plat
