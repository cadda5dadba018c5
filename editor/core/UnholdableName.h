#pragma once
// The error box for a file the user named (on the command line, by a second
// start, a drop or a file dialog) that exists under a name the system cannot
// hold: the read or write error as its first line, and the reason naming the
// file as far as it can be shown. Texts are code page 932.
#include <string>

namespace editor {

struct TNameErrorBox {
  std::string Text;
  std::string Caption;
};

enum class TNameUse { Read, Write };

// `shown` is the name as plat::ShownNativeName gives it.
TNameErrorBox UnholdableNameError(TNameUse use, const std::string& shown);

}  // namespace editor
