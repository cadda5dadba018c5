// The find and replace dialogs' history combos, direction group, options, frame and replaceable runner.
#include "editor/dialogs/SearchDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "editor/core/LibCSV.h"
#include "editor/core/PaneSearch.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {
namespace {

TSearchDialogRunner& Runner() {
  static TSearchDialogRunner runner;
  return runner;
}

// The stored bytes of an item; a text typed in has none until accepted.
constexpr int BytesRole = Qt::UserRole;
// The last text of the field that code page 932 could hold.
constexpr const char* GoodTextProperty = "tabuloGoodText";

std::string ItemBytes(const QComboBox* combo, int index) {
  const QByteArray bytes = combo->itemData(index, BytesRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void RefuseCharacter(QLineEdit* edit, const QString& text, qsizetype bad) {
  const QString ch = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
  const QString code = QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  forms::MessageBox(edit->window(),
                    QStringLiteral("「%1」(U+%2) は Shift_JIS で表せない文字のため、入力できません。").arg(ch, code),
                    QStringLiteral("エラー"), QMessageBox::Warning);
}

}  // namespace

TSearchDialogRunner SetSearchDialogRunner(TSearchDialogRunner runner) {
  TSearchDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int RunSearchDialog(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

QComboBox* MakeHistoryCombo(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
  QLineEdit* edit = combo->lineEdit();
  edit->setProperty(GoodTextProperty, QString());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    const qsizetype bad = forms::FirstNonCp932Char(text);
    if (bad < 0) {
      edit->setProperty(GoodTextProperty, text);
      return;
    }
    // A stored item that no longer converts may be shown; only what the user
    // types or pastes is refused.
    if (!edit->isModified()) return;
    const QString good = edit->property(GoodTextProperty).toString();
    edit->setText(good);
    RefuseCharacter(edit, text, bad);
  });
  return combo;
}

void LoadHistory(QComboBox* combo, const std::string& csvLine) {
  TCSVList list;
  list.SetCSVText(csvLine);
  combo->clear();
  for (const std::string& item : list.Items)
    combo->addItem(forms::FromCp932(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
}

std::string StoredHistory(const QComboBox* combo) {
  TCSVList list;
  for (int i = 0; i < combo->count(); ++i) list.Items.push_back(ItemBytes(combo, i));
  return list.Items.empty() ? std::string() : list.GetCSVText();
}

bool AcceptHistoryText(QComboBox* combo, std::string& text) {
  text.clear();
  const QString shown = combo->currentText();
  if (shown.isEmpty()) return false;
  // The bytes of the item shown unchanged, else those of what was typed.
  const int same = combo->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (same >= 0 && forms::FromCp932(ItemBytes(combo, same)) == shown) {
    text = ItemBytes(combo, same);
  } else if (!forms::ToCp932(shown, text)) {
    return false;
  }
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(ItemBytes(combo, i));
  AddToHistory(items, text);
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
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(captions[i], this);
    button->setObjectName(QStringLiteral("GrpDirectionItem%1").arg(i));
    buttons_->addButton(button, i);
    row->addWidget(button);
  }
}

int TDirectionGroup::ItemIndex() const { return buttons_->checkedId(); }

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
  auto* field = new QCheckBox(caption, options->parentWidget());
  field->setObjectName(QString::fromLatin1(name));
  options->addWidget(field, row, col);
  return field;
}

void SetUpSearchFrame(QDialog& dialog) {
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  dialog.setFont(font);
}

uint16_t CommonSearchOptions(const QCheckBox* wholeWord, const QCheckBox* matchCase, const QCheckBox* noZenHan,
                             const QCheckBox* ignoreBreaks, const TDirectionGroup* direction) {
  uint16_t bits = 0;
  if (wholeWord->isChecked()) bits |= SearchWholeWord;
  if (matchCase->isChecked()) bits |= SearchMatchCase;
  if (noZenHan->isChecked()) bits |= SearchNoZenHan;
  if (direction->ItemIndex() == 1) bits |= SearchForward;
  if (ignoreBreaks->isChecked()) bits |= SearchIgnoreLineBreaks | SearchIgnoreSpaces;
  return bits;
}

}  // namespace editor
