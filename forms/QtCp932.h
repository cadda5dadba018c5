#pragma once
// The conversions between Qt's UTF-16 texts and the system's code page 932
// bytes. They happen only at the widget boundary; everything behind it keeps
// the bytes.
#include <QString>
#include <string>
#include <string_view>

namespace forms {

// False (with `out` unspecified) when a character of `text` has no code page 932 form.
bool ToCp932(const QString& text, std::string& out);

// The text of code page 932 bytes. A byte sequence that is no valid character
// becomes U+FFFD, so a damaged text still shows what can be shown.
QString FromCp932(std::string_view sjis);

// The position (in UTF-16 units) of the first character of `text` that code
// page 932 cannot hold, or -1 when every character fits.
qsizetype FirstNonCp932Char(const QString& text);

// The byte offset at a QString position in the code page 932 form of a text,
// where every line break (CR LF, a lone LF or a lone CR) counts 2 bytes; a
// position inside a surrogate pair or between the CR and LF of a break counts
// as the position before it.
int QtPosToCp932Offset(const QString& text, qsizetype pos);

}  // namespace forms
