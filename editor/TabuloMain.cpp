// The editor program. For now it shows a window with the input pane and the
// reference pane; the main window proper takes this place.
#include <QApplication>
#include <QSplitter>

#include "editor/TEditor.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabulo"));
  QApplication::setApplicationDisplayName(QStringLiteral("タブロ"));
  QSplitter window(Qt::Vertical);
  window.setObjectName(QStringLiteral("TFrmMain"));
  window.setWindowTitle(QStringLiteral("(無題) - タブロ"));
  auto* memInp = new editor::TEditor(&window);
  memInp->setObjectName(QStringLiteral("MemInp"));
  auto* memDsp = new editor::TEditor(&window);
  memDsp->setObjectName(QStringLiteral("MemDsp"));
  memDsp->SetReadOnly(true);
  memDsp->SetColor(QColor(192, 220, 192));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
