// The editor program: one per user. A later start hands its first argument
// (or only the wish to see the editor) to the running one and ends.
#include <QApplication>
#include <QDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/pane/TEditor.h"
#include "editor/main/UnitInstance.h"
#include "editor/main/UnitMain.h"
#include "forms/AppSetup.h"
#include "forms/Prompts.h"

namespace {

void SetUpEditorApplication(QApplication& app) {
  forms::SetUpApplication(app);
  QApplication::setApplicationName(QStringLiteral("Tabulo"));
}

}  // namespace

int main(int argc, char** argv) {
  const char* argument = argc > 1 ? argv[1] : nullptr;
  QString aloneReason;
  const QString folder = editor::InstanceFolder(aloneReason);
  std::unique_ptr<editor::TInstanceGuard> guard;
  if (!folder.isEmpty()) {
    guard = std::make_unique<editor::TInstanceGuard>(folder);
    switch (guard->Acquire(&aloneReason)) {
      case editor::TInstanceGuard::TRole::First:
        break;
      case editor::TInstanceGuard::TRole::Second: {
        QApplication app(argc, argv);
        SetUpEditorApplication(app);
        const editor::TInstanceRequest request = editor::RequestFromArgument(argument);
        if (editor::SendToFirstInstance(folder, request)) return 0;
        // Held by a program that does not answer: never end without a word.
        editor::TellNoAnswer(request);
        return 1;
      }
      case editor::TInstanceGuard::TRole::Alone:
        guard.reset();
        break;
    }
  }

  QApplication app(argc, argv);
  SetUpEditorApplication(app);
  editor::TEditor::SetRefusalPrompt([](QWidget* parent, const QString& caption, const QString& text) {
    forms::MessageBox(parent, text, caption, QMessageBox::Critical);
  });

  // Listening before the first note opens: a later start is answered while
  // that note's prompts are open, and its request waits for the window.
  if (guard && !guard->Listen(&aloneReason)) guard.reset();
  if (!guard) editor::TellRunningAlone(aloneReason);

  // The arguments' own bytes: Qt's texts would lose those of a name that is
  // not UTF-8, and such a file is to be reported, not missed.
  editor::TFrmMain window(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  window.show();
  window.BringToFront();
  if (guard) {
    for (const editor::TInstanceRequest& request : guard->Release()) window.QueueInstanceRequest(request);
    QObject::connect(guard.get(), &editor::TInstanceGuard::RequestReceived, &window,
                     &editor::TFrmMain::InstanceRequest);
  }
  return app.exec();
}
