#pragma once
// Fonts for the panes and the menus.
#include <QFont>
#include <QStringList>

namespace forms {

// Qt misreports the pitch of CJK monospace fonts; a font counts as fixed-pitch
// when "i", "W", "M" and "0" advance equally.
bool IsFixedPitchFont(const QFont& font);

// Of `families`, those that are fixed-pitch, in the given order; never a name
// beginning with "@" (the vertical-writing variants on other systems), nor one
// the options store could not keep (characters code page 932 cannot hold).
QStringList FixedPitchFamilies(const QStringList& families);

// Clears `list` and fills it with the installed fixed-pitch families.
void GetFixedPitchFonts(QStringList& list);

// The menu font of the style in use: its family and size (in points, whole) go
// into `font`, and bold, italic, underline and strike-out are added when the
// menu font has them. False, with `font` unchanged, without an application.
bool GetMenuFont(QFont& font);

}  // namespace forms
