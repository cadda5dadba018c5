// The editor program: one per user. A later start hands its first argument
// (or only the wish to see the editor) to the running one and ends.
#include <QApplication>
#include <QDir>

#include <memory>

#include "editor/TEditor.h"
#include "editor/UnitInstance.h"
#include "editor/UnitMain.h"
#include "forms/AppSetup.h"
#include "forms/Prompts.h"

int main(int argc, char** argv) {
  QString folderError;
  const QString folder = editor::InstanceFolder(folderError);
  std::unique_ptr<editor::TInstanceGuard> guard;
  if (!folder.isEmpty()) {
    guard = std::make_unique<editor::TInstanceGuard>(folder);
    if (guard->Acquire() == editor::TInstanceGuard::TRole::Second) {
      // Ends with 0 whatever the first start did with the request.
      QCoreApplication app(argc, argv);
      const QStringList arguments = QCoreApplication::arguments();
      const QString argument = arguments.value(1);
      editor::SendToFirstInstance(folder, editor::RequestFromArgument(arguments.size() > 1 ? &argument : nullptr));
      return 0;
    }
  } else {
    qWarning("Tabulo: %s; running without the single-instance check", qPrintable(folderError));
  }

  QApplication app(argc, argv);
  forms::SetUpApplication(app);
  QApplication::setApplicationName(QStringLiteral("Tabulo"));
  QApplication::setApplicationDisplayName(QStringLiteral("タブロ"));
  editor::TEditor::SetRefusalPrompt([](QWidget* parent, const QString& caption, const QString& text) {
    forms::MessageBox(parent, text, caption, QMessageBox::Critical);
  });

  editor::TFrmMain window(QCoreApplication::arguments().mid(1));
  window.show();
  window.BringToFront();
  if (guard && guard->Listen())
    QObject::connect(guard.get(), &editor::TInstanceGuard::RequestReceived, &window,
                     &editor::TFrmMain::InstanceRequest);
  return app.exec();
}
