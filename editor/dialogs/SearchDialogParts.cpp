// The find and replace dialogs' history combos, direction group, options, frame and replaceable runner.
#include "editor/dialogs/SearchDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/core/LibCSV.h"
#include "editor/core/PaneSearch.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {
namespace {

// A function-local static, built on first use, so the setter and RunSearchDialog share one
// instance whatever the order of static initialisation.
TSearchDialogRunner& Runner() {
  static TSearchDialogRunner runner;
  return runner;
}

// The stored bytes of an item; a text typed in has none until accepted.
constexpr int BytesRole = Qt::UserRole;
// The last text of the field that code page 932 could hold.
constexpr const char* GoodTextProperty = "tabuloGoodText";

// An item without byte data gives an empty string, since an invalid QVariant converts to an empty
// QByteArray.
std::string ItemBytes(const QComboBox* combo, int index) {
  const QByteArray bytes = combo->itemData(index, BytesRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The captions of the platform's OK and Cancel buttons.
QString OkCaption() { return QCoreApplication::translate("QPlatformTheme", "OK"); }
// Looked up in Qt's "QPlatformTheme" context so the captions follow any installed Qt translation;
// without one they stay "OK" and "Cancel".
QString CancelCaption() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

// `bad` indexes the first refused UTF-16 unit. A high surrogate takes two units, so the whole
// character is quoted. The code point is shown in upper-case hex padded to four digits, e.g. 0xE9
// gives "00E9".
void RefuseCharacter(QLineEdit* edit, const QString& text, qsizetype bad) {
  const QString ch = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
  const QString code = QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  forms::MessageBox(edit->window(),
                    QStringLiteral("「%1」(U+%2) は Shift_JIS で表せない文字のため、入力できません。").arg(ch, code),
                    QStringLiteral("エラー"), QMessageBox::Warning);
}

}  // namespace

TSearchDialogRunner SetSearchDialogRunner(TSearchDialogRunner runner) {
  // The current runner is moved out before the new one is installed, so a caller can put the old
  // one back. An empty function makes RunSearchDialog fall back to exec().
  TSearchDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int RunSearchDialog(QDialog& dialog) {
  // Whatever the runner returns is taken as the dialog's result code, so a test can answer
  // Accepted or ResultAll without a modal loop.
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

QComboBox* MakeHistoryCombo(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  // With NoInsert, Enter adds no item; only AcceptHistoryText and LoadHistory rebuild the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Case-sensitive completion matches the case-sensitive findText in AcceptHistoryText.
  combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
  QLineEdit* edit = combo->lineEdit();
  // The last good text starts empty, so a refused first edit leaves the field empty.
  edit->setProperty(GoodTextProperty, QString());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    const qsizetype bad = forms::FirstNonCp932Char(text);
    // A text that converts whole is remembered as the last good one.
    if (bad < 0) {
      edit->setProperty(GoodTextProperty, text);
      return;
    }
    // A stored item that no longer converts may be shown; only what the user
    // types or pastes is refused.
    if (!edit->isModified()) return;
    const QString good = edit->property(GoodTextProperty).toString();
    // setText clears the modified flag and emits textChanged with the good text. That text
    // converts, so the handler does not loop, and the message appears after the field is restored.
    edit->setText(good);
    RefuseCharacter(edit, text, bad);
  });
  return combo;
}

void LoadHistory(QComboBox* combo, const std::string& csvLine) {
  TCSVList list;
  list.SetCSVText(csvLine);
  // Clearing first keeps a second load from duplicating items. Each item shows its decoded text
  // and keeps its stored bytes in BytesRole.
  combo->clear();
  for (const std::string& item : list.Items)
    combo->addItem(forms::FromCp932(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
}

std::string StoredHistory(const QComboBox* combo) {
  TCSVList list;
  for (int i = 0; i < combo->count(); ++i) list.Items.push_back(ItemBytes(combo, i));
  // An empty history is stored as an empty string.
  return list.Items.empty() ? std::string() : list.GetCSVText();
}

bool AcceptHistoryText(QComboBox* combo, std::string& text) {
  text.clear();
  const QString shown = combo->currentText();
  // For an empty field, the history and the field are left untouched.
  if (shown.isEmpty()) return false;
  // The bytes of the item shown unchanged, else those of what was typed.
  const int same = combo->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  // The stored bytes are reused only when they decode back to exactly the shown text. Otherwise
  // the shown text is converted, and a text code page 932 cannot hold answers false with the
  // history unchanged.
  if (same >= 0 && forms::FromCp932(ItemBytes(combo, same)) == shown) {
    text = ItemBytes(combo, same);
  } else if (!forms::ToCp932(shown, text)) {
    return false;
  }
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(ItemBytes(combo, i));
  AddToHistory(items, text);
  // The combo is rebuilt from the reordered byte list, which also empties its edit text, so the
  // accepted text is put back afterwards.
  combo->clear();
  for (const std::string& item : items)
    combo->addItem(forms::FromCp932(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
  SetHistoryEditText(combo, text);
  return true;
}

void SetHistoryEditText(QComboBox* combo, const std::string& bytes) { combo->setEditText(forms::FromCp932(bytes)); }

TDirectionGroup::TDirectionGroup(QWidget* parent) : QGroupBox(QStringLiteral(" 検索方向 "), parent) {
  setObjectName(QStringLiteral("GrpDirection"));
  buttons_ = new QButtonGroup(this);
  auto* row = new QHBoxLayout(this);
  const QString captions[2] = {QStringLiteral("後方(&B)"), QStringLiteral("前方(&D)")};
  // Button ids equal their index, so ItemIndex gives the value kept in INIRec and tested in
  // GetSearchOptions.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(captions[i], this);
    button->setObjectName(QStringLiteral("GrpDirectionItem%1").arg(i));
    buttons_->addButton(button, i);
    row->addWidget(button);
  }
}

// Returns -1 when no button is checked.
int TDirectionGroup::ItemIndex() const { return buttons_->checkedId(); }

// Any index without a button, such as -1 or 2 from the options record, unchecks all. Exclusivity
// is lifted for a moment because an exclusive group will not let its checked button be unchecked.
void TDirectionGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = buttons_->button(index)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_->checkedButton()) {
    buttons_->setExclusive(false);
    checked->setChecked(false);
    buttons_->setExclusive(true);
  }
}

QCheckBox* AddOptionCheck(QGridLayout* options, const char* name, const QString& caption, int row, int col) {
  // The grid's parent widget becomes the check box's parent, which is the group box when the grid
  // is GrpOption's layout.
  auto* field = new QCheckBox(caption, options->parentWidget());
  field->setObjectName(QString::fromLatin1(name));
  options->addWidget(field, row, col);
  return field;
}

TSearchFormBase::TSearchFormBase(QWidget* owner, const char* name, const QString& title, const TKeptFields& kept,
                                 bool wholeWordFirst)
    : TFormEx<QDialog>(owner), kept_(kept) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(title);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);

  Label1 = new QLabel(QStringLiteral("検索する文字列(&T):"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  CmbFindItem = MakeHistoryCombo("CmbFindItem", this);
  Label1->setBuddy(CmbFindItem);

  btnOK = new QPushButton(OkCaption(), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(CancelCaption(), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  GrpDirection = new TDirectionGroup(this);
  GrpOption = new QGroupBox(QStringLiteral(" ｵﾌﾟｼｮﾝ "), this);
  GrpOption->setObjectName(QStringLiteral("GrpOption"));
  optionGrid_ = new QGridLayout(GrpOption);
  // Match case takes column 1 with wholeWordFirst, else column 0; whole word takes the other. The
  // creation order sets their default tab order.
  const int matchCaseCol = wholeWordFirst ? 1 : 0;
  auto addMatchCase = [&] {
    chkMatchCase = AddOptionCheck(optionGrid_, "chkMatchCase", QStringLiteral("大/小文字の区別(&C)"), 0, matchCaseCol);
  };
  auto addWholeWord = [&] {
    chkWholeWord =
        AddOptionCheck(optionGrid_, "chkWholeWord", QStringLiteral("単語単位で探す(&W)"), 0, 1 - matchCaseCol);
  };
  if (wholeWordFirst) {
    addWholeWord();
    addMatchCase();
  } else {
    addMatchCase();
    addWholeWord();
  }
  chkNoMatchZenkaku =
      AddOptionCheck(optionGrid_, "chkNoMatchZenkaku", QStringLiteral("全角・半角を区別しない(&Z)"), 1, 0);
  chkIncludeCRLF = AddOptionCheck(optionGrid_, "chkIncludeCRLF", QStringLiteral("改行・スペースを無視(&L)"), 1, 1);
}

// shown_ makes FormShow run only on the first show, after the base class has handled the event.
void TSearchFormBase::showEvent(QShowEvent* event) {
  TFormEx<QDialog>::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TSearchFormBase::LoadSearchSettings() {
  // Pointers to members pick each dialog's own INIRec fields, so the find and replace dialogs keep
  // separate settings.
  chkMatchCase->setChecked(INIRec.*kept_.MatchCase);
  chkWholeWord->setChecked(INIRec.*kept_.WholeWord);
  chkNoMatchZenkaku->setChecked(INIRec.*kept_.NoMatchZenkaku);
  chkIncludeCRLF->setChecked(INIRec.*kept_.IncludeCRLF);
  GrpDirection->SetItemIndex(INIRec.*kept_.Direction);
  LoadHistory(CmbFindItem, INIRec.*kept_.SearchItems);
}

void TSearchFormBase::SaveSearchSettings() {
  INIRec.*kept_.MatchCase = chkMatchCase->isChecked();
  INIRec.*kept_.WholeWord = chkWholeWord->isChecked();
  INIRec.*kept_.NoMatchZenkaku = chkNoMatchZenkaku->isChecked();
  INIRec.*kept_.IncludeCRLF = chkIncludeCRLF->isChecked();
  // Stores -1 when no direction is checked.
  INIRec.*kept_.Direction = GrpDirection->ItemIndex();
  INIRec.*kept_.SearchItems = StoredHistory(CmbFindItem);
}

uint16_t TSearchFormBase::GetSearchOptions() const {
  uint16_t bits = 0;
  if (chkWholeWord->isChecked()) bits |= SearchWholeWord;
  if (chkMatchCase->isChecked()) bits |= SearchMatchCase;
  if (chkNoMatchZenkaku->isChecked()) bits |= SearchNoZenHan;
  // Only index 1 sets the forward bit; 0 and -1 both search toward the start.
  if (GrpDirection->ItemIndex() == 1) bits |= SearchForward;
  // The one box sets both the line-break bit and the space bit.
  if (chkIncludeCRLF->isChecked()) bits |= SearchIgnoreLineBreaks | SearchIgnoreSpaces;
  return bits;
}

void TSearchFormBase::ShowFindField() {
  // Index 0 is the newest item; the caller's text, when given, replaces it. Selecting all lets
  // typing overwrite the field.
  if (CmbFindItem->count() > 0) CmbFindItem->setCurrentIndex(0);
  if (!FInitText.empty()) SetHistoryEditText(CmbFindItem, FInitText);
  CmbFindItem->lineEdit()->selectAll();
  CmbFindItem->setFocus();
}

}  // namespace editor
