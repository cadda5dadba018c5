// TFileDialog::Execute: a file request from the component's settings; a name kept if code page 932 holds it.
#include "editor/main/FileDialogs.h"

#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {

TFileDialog::TFileDialog(TKind kind, const char* name, QObject* parent) : QObject(parent), Kind(kind) {
  setObjectName(QString::fromLatin1(name));
}

bool TFileDialog::Execute(QWidget* parent) {
  forms::TFileRequest request;
  request.Kind = Kind == TKind::Open ? forms::TFileDialogKind::Open : forms::TFileDialogKind::Save;
  request.Title = Title;
  request.Filter = Filter;
  request.DefaultSuffix = DefaultExt;
  request.Folder = forms::FromCp932(InitialDir);
  request.FileName = forms::FromCp932(FileName);
  request.MustExist = MustExist;
  request.ConfirmOverwrite = ConfirmOverwrite;
  const std::optional<QString> chosen = forms::Prompts().ChooseFile(parent, request);
  if (!chosen) return false;
  std::string path;
  if (!forms::ToCp932(*chosen, path)) {
    forms::MessageBox(parent, *chosen + QStringLiteral("\r\nこのファイル名は使えません。"), QStringLiteral("エラー"),
                      QMessageBox::Critical);
    return false;
  }
  FileName = path;
  return true;
}

}  // namespace editor
