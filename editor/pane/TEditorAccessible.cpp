// The pane's accessible object: its state and the text interface over the pane's text; its factory installed.
#include "editor/pane/TEditor.h"

#include <QAccessibleWidget>

namespace editor {
namespace {

// Serves the pane to assistive tools as editable text. It answers the text interface itself
// instead of through a second object, and every offset it takes or gives is a QString position.
class TEditorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TEditorAccessible(TEditor* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

  // Returns this same object when the text interface is asked for; any other interface type goes
  // to the widget base.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // Editable and readOnly always take opposite values, both read from the pane's ReadOnly flag at
  // each call.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Pane()->ReadOnly();
    s.readOnly = Pane()->ReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    // The Value text is the whole accessible text, the same string that every text-interface
    // offset indexes into.
    if (t == QAccessible::Value) return Pane()->AccessibleText();
    return QAccessibleWidget::text(t);
  }

  // Text interface: positions are QString positions in AccessibleText().
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // At most one selection exists. With any index but 0, or with an empty selection, both offsets
    // stay 0.
    if (selectionIndex != 0 || Pane()->SelLength() == 0) return;
    *startOffset = Pane()->AccessiblePos(Pane()->SelStart());
    *endOffset = Pane()->AccessiblePos(Pane()->SelStart() + Pane()->SelLength());
  }
  // Counts 1 exactly when the pane's selection has a positive length.
  int selectionCount() const override { return Pane()->SelLength() > 0 ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Pane()->SetSelStart(Pane()->Core().Doc().Offset(Pane()->Core().Caret()));
  }
  // Both positions are turned back into document offsets first, because the pane keeps its
  // selection in those offsets.
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    int a = Pane()->OffsetOfAccessiblePos(startOffset);
    int b = Pane()->OffsetOfAccessiblePos(endOffset);
    Pane()->SetSelStart(a);
    Pane()->SetSelLength(b - a);
  }
  // Maps the caret's document offset into a position in AccessibleText().
  int cursorPosition() const override {
    return Pane()->AccessiblePos(Pane()->Core().Doc().Offset(Pane()->Core().Caret()));
  }
  void setCursorPosition(int position) override { Pane()->SetSelStart(Pane()->OffsetOfAccessiblePos(position)); }
  QString text(int startOffset, int endOffset) const override {
    QString all = Pane()->AccessibleText();
    // A negative start, or an end before the start, gives an empty string. An end past the text is
    // cut short by QString::mid.
    if (startOffset < 0 || endOffset < startOffset) return {};
    return all.mid(startOffset, endOffset - startOffset);
  }
  // Counts QString units of the accessible text, which is built again on each call.
  int characterCount() const override { return static_cast<int>(Pane()->AccessibleText().size()); }
  QRect characterRect(int offset) const override {
    (void)offset;
    // Gives the caret's cell in global coordinates, one column wide and one row high, whatever the
    // offset.
    QPoint p = Pane()->mapToGlobal(Pane()->CaretPos());
    return QRect(p, QSize(Pane()->ColWidth(), Pane()->RowHeight()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    (void)point;
    return -1;
  }
  // Places the selection start at the offset of startIndex; endIndex plays no part.
  void scrollToSubstring(int startIndex, int endIndex) override {
    (void)endIndex;
    Pane()->SetSelStart(Pane()->OffsetOfAccessiblePos(startIndex));
  }
  // No attributes are reported, and the run around offset is empty, with both ends set to offset.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  // The widget passed to the constructor is a TEditor, so the static cast back holds.
  TEditor* Pane() const { return static_cast<TEditor*>(widget()); }
};

// Builds the object only for widgets whose class name is editor::TEditor. Every other object gets
// nullptr, which leaves it to the other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("editor::TEditor") && object != nullptr && object->isWidgetType()) {
    return new TEditorAccessible(static_cast<TEditor*>(object));
  }
  return nullptr;
}

}  // namespace

// Installs the factory once per process; later calls return at once.
void InstallTEditorAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace editor
