// The settings dialogs, the about box, and applying the settings to the
// engine and the panes.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPalette>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/dialogs/UnitConfig.h"
#include "editor/main/UnitMain.h"
#include "editor/dialogs/UnitOption.h"
#include "editor/dialogs/UnitTabuloVer.h"
#include "editor/core/DocumentCommands.h"
#include "editor/core/SettingsApply.h"
#include "engine/LibTabuloCalc.h"
#include "forms/LibTabuloFonts.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"

namespace editor {

namespace {

// One pane's bars, wrapping, font, colours and bold styles. "none" and
// "default" leave a colour to the pane (or, for the areas every pane must
// paint, to the palette).
void ApplyPaneConfig(TEditor* pane, const TPaneConfig& config) {
  const QPalette palette = QApplication::palette(pane);

  TEditorLeftbar leftbar = pane->Leftbar();
  leftbar.Visible = config.LeftbarVisible;
  leftbar.ShowNumberMode = config.NumberByLine ? nmLine : nmRow;
  leftbar.BkColor = forms::ColorToQColor(config.ColorLeftBar, palette, palette.color(QPalette::Button));
  pane->SetLeftbar(leftbar);

  TEditorRuler ruler = pane->Ruler();
  ruler.Visible = config.RulerVisible;
  ruler.BkColor = forms::ColorToQColor(config.ColorTopBar, palette, palette.color(QPalette::Button));
  pane->SetRuler(ruler);

  pane->SetWordWrap(config.WordWrap);
  TEditorWrapOption wrap = pane->WrapOption();
  wrap.WrapByte = config.WrapByte;
  pane->SetWrapOption(wrap);

  QFont font = pane->font();
  font.setFamily(forms::FromCp932(config.FontName));
  font.setPointSize(config.FontSize);
  pane->setFont(font);

  pane->SetColor(forms::ColorToQColor(config.ColorBack, palette, palette.color(QPalette::Base)));
  pane->SetFontColor(forms::ColorToQColor(config.ColorText, palette, palette.color(QPalette::Text)));

  TEditorView view = pane->View();
  view.Colors.Int.Color = forms::ColorToQColor(config.ColorInt, palette);
  view.Colors.Int.Style = WithBold(view.Colors.Int.Style, fsBold, config.BoldInt);
  if (config.HasComments) {
    view.Colors.Str.Color = forms::ColorToQColor(config.ColorComment, palette);
    view.Colors.Str.Style = WithBold(view.Colors.Str.Style, fsBold, config.BoldComment);
    view.Colors.Reserve.Color = forms::ColorToQColor(config.ColorReserve, palette);
    view.Colors.Reserve.Style = WithBold(view.Colors.Reserve.Style, fsBold, config.BoldReserve);
  }
  pane->SetView(view);
}

}  // namespace

void TFrmMain::MIConfigClick() {
  TFrmConfig form(this);
  if (form.ExecConfig(this) == QDialog::Accepted) ApplyConfig();
}

// Confirmed settings make the note modified, whether or not a value changed:
// they reach its data file with the next save. While the dialog is open no
// other note may be opened (a hand-over), or the dialog would give this
// note's settings to that one.
void TFrmMain::MIOptionClick() {
  TFileCommandScope scope;
  if (!scope) return;
  TFrmOption form(this);
  if (form.ExecOption(this) != QDialog::Accepted) return;
  MemInp->SetModified(true);
  ShowModifiedStatus();
  ApplyDocSettings();
}

void TFrmMain::MIVerClick() {
  TFrmTabuloVer form(this);
  form.ShowVersionInfo();
  form.ExecVer(this);
}

void TFrmMain::ApplyDocSettings() {
  if (CalcEngine) CalcEngine->ApplyDocSettings();
  ShowCaretStatus();
  ExecCalc();
}

void TFrmMain::ApplyConfig() {
  std::vector<std::string> fonts;
  {
    QStringList families;
    forms::GetFixedPitchFonts(families);
    for (const QString& family : families) {
      std::string name;
      if (forms::ToCp932(family, name)) fonts.push_back(std::move(name));
    }
  }
  ApplyPaneConfig(MemInp, InputPaneConfig(INIRec, fonts));
  const TPaneConfig reference = ReferencePaneConfig(INIRec, fonts);
  ApplyPaneConfig(MemDsp, reference);
  if (TEditor* view = RPViewPane()) ApplyPaneConfig(view, reference);

  ClearLibraryMenu();
  BuildLibraryMenu(INIRec.CONF_LibPath, MILibrary);

  if (CalcEngine) CalcEngine->ApplyDisplaySettings();
  ShowCaretStatus();
  ExecCalc();
}

}  // namespace editor
