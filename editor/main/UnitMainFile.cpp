// Document commands: new, open, save, save as, insert at the caret, save and
// exit, exit; the save question; dropped files and handed-over paths. The
// commands themselves are TDocumentCommands; this file hands them the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "editor/main/MainDocumentHost.h"
#include "editor/main/UnitMain.h"
#include "platform/NativePath.h"

namespace editor {

void TFrmMain::MINewClick() {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).New();
}

void TFrmMain::MIOpenClick() {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).Open();
}

void TFrmMain::MIUpdateClick() {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).Save();
}

void TFrmMain::MINewNameClick() {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).SaveAs();
}

void TFrmMain::MICursorReadClick() {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).CursorRead();
}

// Closes only once the note was written; the close query then finds nothing
// to ask.
void TFrmMain::MISaveEndClick() {
  bool saved;
  {
    TMainDocumentHost host(*this);
    saved = TDocumentCommands(host, FFileName, FDispName).SaveEnd();
  }
  if (saved) close();
}

// Closing the window runs the save question (FormCloseQuery).
void TFrmMain::MIEndClick() { close(); }

void TFrmMain::OpenDataFile(const std::string& path) {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).OpenCommandLine({TGivenPath::TKind::Path, path});
}

void TFrmMain::OpenCommandLineFile(const std::string& nativePath) {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).OpenCommandLine(GivenPathOf(nativePath));
}

bool TFrmMain::FormCloseQuery() {
  TMainDocumentHost host(*this);
  return TDocumentCommands(host, FFileName, FDispName).CloseQuery();
}

// The steps of the document commands, for callers outside them (no scope of
// their own: they run inside a command or at its request).
bool TFrmMain::SaveFile() {
  TMainDocumentHost host(*this);
  return TDocumentCommands(host, FFileName, FDispName).SaveFile();
}

bool TFrmMain::SaveFileAs() {
  TMainDocumentHost host(*this);
  return TDocumentCommands(host, FFileName, FDispName).SaveFileAs();
}

bool TFrmMain::SaveDataFile(const std::string& path) {
  TMainDocumentHost host(*this);
  return TDocumentCommands(host, FFileName, FDispName).SaveDataFile(path);
}

void TFrmMain::InsertDataFile(const std::string& path) {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).InsertDataFile(path);
}

void TFrmMain::WMDropFiles(const QList<QUrl>& urls) {
  std::vector<TDroppedFile> files;
  for (const QUrl& url : urls) {
    TDroppedFile file;
    file.Local = url.isLocalFile();
    if (file.Local) {
      // The name's own bytes, which the address carries percent-encoded: Qt's
      // text of a name that is not UTF-8 would have lost them.
      QByteArray native = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
      if (!url.host().isEmpty()) native.prepend(QByteArray("//") + url.host(QUrl::FullyEncoded).toLatin1());
      plat::TNativeName name = plat::ClassifyNativePath(std::string_view(native.constData(), native.size()));
      if (name.Kind == plat::TNativeKind::Holdable) file.Path = std::move(name.Path);
      file.Shown = std::move(name.Shown);
    }
    files.push_back(std::move(file));
  }
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).DropFiles(files);
}

// Step 5 of taking a handed-over path: the save question, then the file is
// opened under the hourglass.
void TFrmMain::OpenHandedOverFile(const std::string& nativePath) {
  TMainDocumentHost host(*this);
  TDocumentCommands(host, FFileName, FDispName).HandOver(GivenPathOf(nativePath));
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
