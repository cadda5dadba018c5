// Document commands: new, open, save, save as, insert at the caret, save and
// exit, exit; the save question; dropped files and handed-over paths.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "editor/UnitMain.h"

namespace editor {

void TFrmMain::MINewClick() {
  // Filled in with the document commands.
}

void TFrmMain::MIOpenClick() {
  // Filled in with the document commands.
}

void TFrmMain::MIUpdateClick() {
  // Filled in with the document commands.
}

void TFrmMain::MINewNameClick() {
  // Filled in with the document commands.
}

void TFrmMain::MICursorReadClick() {
  // Filled in with the document commands.
}

void TFrmMain::MISaveEndClick() {
  // Filled in with the document commands.
}

// Closing the window runs the save question (FormCloseQuery).
void TFrmMain::MIEndClick() { close(); }

void TFrmMain::OpenDataFile(const std::string& path) {
  // Filled in with the document commands.
}

bool TFrmMain::FormCloseQuery() {
  // Filled in with the document commands: the save question.
  return true;
}

void TFrmMain::WMDropFiles(const QList<QUrl>& urls) {
  // Filled in with the document commands.
}

// Step 5 of taking a handed-over path: the save question, then the file is
// opened under the hourglass.
void TFrmMain::OpenHandedOverFile(const std::string& path) {
  // Filled in with the document commands.
}

void TFrmMain::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFrmMain::dropEvent(QDropEvent* e) {
  if (!e->mimeData()->hasUrls()) return;
  e->acceptProposedAction();
  WMDropFiles(e->mimeData()->urls());
}

}  // namespace editor
