#pragma once
// What the dialog tests share: finding a control by its name, leaving and
// entering a field as the focus would, and a help file beside the test program
// so that the help buttons start the (recorded) viewer.
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <vector>

#include "forms/LibTabuloHelp.h"

template <class T>
T* Control(QWidget* form, const char* name) {
  T* control = form->findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

inline void EnterField(QLineEdit* field) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &in);
}

inline void LeaveField(QLineEdit* field) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &out);
}

// Types into a field as a user would (textEdited fires).
inline void TypeInto(QLineEdit* field, const QString& text) {
  field->selectAll();
  field->del();
  field->insert(text);
}

// Records the map ids the help viewer is started with, while it lives.
class THelpRecorder {
 public:
  THelpRecorder() {
    created_ = !QFile::exists(forms::HelpFilePath());
    if (created_) {
      QFile file(forms::HelpFilePath());
      file.open(QIODevice::WriteOnly);
    }
    savedViewer_ = forms::SetHelpViewer({QStringLiteral("hh"), QStringLiteral("-mapid")});
    forms::SetHelpStarter([this](const QString&, const QStringList& arguments, const QString&) {
      mapIds_ << (arguments.size() == 3 ? arguments[1] : QString());
      return true;
    });
  }
  ~THelpRecorder() {
    forms::SetHelpStarter({});
    forms::SetHelpViewer(savedViewer_);
    if (created_) QFile::remove(forms::HelpFilePath());
  }
  const QStringList& MapIds() const { return mapIds_; }

 private:
  bool created_ = false;
  forms::THelpViewer savedViewer_;
  QStringList mapIds_;
};

// Runs `launch` (which opens a modal dialog) and, once the dialog runs, `act`
// on it; a dialog still open after that is rejected, so a test never hangs.
inline int RunModal(const std::function<int()>& launch, const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    act(dialog);
    QTimer::singleShot(0, [dialog] {
      if (QApplication::activeModalWidget() == dialog) dialog->close();
    });
  });
  return launch();
}
