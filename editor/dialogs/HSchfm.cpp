// TFrmSearch: the find dialog's controls, the options and history loaded and stored, and ExecSearchDialog.
#include "editor/dialogs/HSchfm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/core/PaneSearch.h"

namespace editor {

// Passes the find dialog's own fields of INIRec; false keeps match case first in the option row
// and in the tab order.
TFrmSearch::TFrmSearch(QWidget* owner)
    : TSearchFormBase(owner, "TFrmSearch", QStringLiteral("検索"),
                      {&TINIRec::SCHFM_MatchCase, &TINIRec::SCHFM_WholeWord, &TINIRec::SCHFM_NoMatchZenkaku,
                       &TINIRec::SCHFM_IncludeCRLF, &TINIRec::SCHFM_Direction, &TINIRec::SCHFM_SearchItems},
                      false) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(CmbFindItem, 0, 1);
  grid->addWidget(GrpDirection, 1, 0, 1, 2);
  grid->addWidget(GrpOption, 2, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  // The button column spans the three grid rows at column 2.
  grid->addLayout(buttons, 0, 2, 3, 1);
  setTabOrder(CmbFindItem, btnOK);
  setTabOrder(btnOK, btnCancel);
  setTabOrder(btnCancel, GrpDirection);
  setTabOrder(GrpDirection, chkMatchCase);

  // The client area the form gives, or what the layout needs when more.
  const QSize need = grid->sizeHint();
  setFixedSize(std::max(520, need.width()), std::max(159, need.height()));

  // btnOKClick runs before accept(), so FFindText and the history are set when the dialog's loop
  // returns.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    btnOKClick();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs once, on the first show. It clears any earlier text, loads the options and history, then
// places the newest history item or the caller's text.
void TFrmSearch::FormShow() {
  FFindText.clear();
  LoadSearchSettings();
  ShowFindField();
}

void TFrmSearch::btnOKClick() {
  std::string text;
  // FFindText is set only for a field that is not empty and converts to code page 932; otherwise
  // it stays empty. The settings are saved either way.
  if (AcceptHistoryText(CmbFindItem, text)) FFindText = text;
  SaveSearchSettings();
}

bool ExecSearchDialog(std::string& searchText, uint16_t& options, const std::string& initText, QWidget* owner) {
  searchText.clear();
  options = 0;
  TFrmSearch form(owner);
  form.FInitText = initText;
  form.CenterOnWorkArea();
  const int result = RunSearchDialog(form);
  // Cancel, the close box, or an empty or unconvertible text answers false with both outputs left
  // empty.
  if (result != QDialog::Accepted || form.FFindText.empty()) return false;
  searchText = form.FFindText;
  options = form.GetSearchOptions();
  return true;
}

}  // namespace editor
