// TFileDialog::Execute: a file request from the component's settings; a name kept if code page 932 holds it,
// else the error box that says why not.
#include "editor/main/FileDialogs.h"

#include <QFile>

#include "forms/Prompts.h"
#include "forms/QtCp932.h"
#include "platform/NativePath.h"

namespace editor {

TFileDialog::TFileDialog(TKind kind, const char* name, QObject* parent) : QObject(parent), Kind(kind) {
  setObjectName(QString::fromLatin1(name));
}

bool TFileDialog::Execute(QWidget* parent, TNameErrorBox& refusal) {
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
  const QByteArray native = QFile::encodeName(*chosen);
  const std::string_view nativeName(native.constData(), static_cast<size_t>(native.size()));
  std::string path;
  if (Kind == TKind::Open) {
    // Only a name that leads back to the same file opens it; one the
    // toolkit could not even show (bytes that are not UTF-8) comes here
    // with those bytes lost, and is refused too.
    plat::TNativeName name = plat::ClassifyNativePath(nativeName);
    if (name.Kind != plat::TNativeKind::Holdable) {
      refusal = UnholdableNameError(TNameUse::Read, plat::ShownNativeName(nativeName));
      return false;
    }
    path = std::move(name.Path);
  } else if (!forms::ToCp932(*chosen, path)) {
    refusal = UnholdableNameError(TNameUse::Write, plat::ShownNativeName(nativeName));
    return false;
  }
  FileName = path;
  return true;
}

}  // namespace editor
