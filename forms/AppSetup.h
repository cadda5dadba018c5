#pragma once
// What both Qt programs do once, right after the application object exists
// and before any widget: Japanese texts, sizes and dates in Qt's own buttons
// and dialogs, the font names the system's forms and settings use mapped to
// the IPA fonts, and captions that stand exactly as each window gives them.
class QCoreApplication;

namespace forms {

// Makes Japanese (Japan) the default locale, installs Qt's Japanese
// translations (qtbase_ja) on the application and the font substitutions
// "ＭＳ ゴシック" -> IPAGothic and "ＭＳ Ｐゴシック" -> IPAPGothic, and leaves the
// application without a display name, which Qt would append to every caption
// on X11 ("検索 — タブロ"). False when the translations could not be loaded
// (the programs then run with Qt's English button texts).
bool SetUpApplication(QCoreApplication& app);

}  // namespace forms
