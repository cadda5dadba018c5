#pragma once
// The file dialogs of the main window as components that keep their settings
// between uses (title, filter, default extension, initial folder, chosen
// name). Showing one goes through the replaceable prompts, so tests answer it.
#include <QObject>
#include <QString>

#include <string>

#include "editor/core/UnholdableName.h"

class QWidget;

namespace editor {

class TFileDialog : public QObject {
  Q_OBJECT

 public:
  enum class TKind { Open, Save };

  TFileDialog(TKind kind, const char* name, QObject* parent);

  TKind Kind;
  QString Title;
  QString DefaultExt;  // without the dot, as "kqd"
  QString Filter;      // in Qt's form, as "*.kqd (*.kqd)"
  bool MustExist = false;
  bool ConfirmOverwrite = false;
  // Code page 932 paths, as the system keeps them.
  std::string InitialDir;
  std::string FileName;

  // Shows the dialog; true with FileName set to the chosen path. False when
  // the user cancelled, or chose a name the system cannot hold: then
  // `refusal` is the box to show (the read error for an open dialog, the
  // write error for a save dialog), with the reason naming the file.
  bool Execute(QWidget* parent, TNameErrorBox& refusal);
};

}  // namespace editor
