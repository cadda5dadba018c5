// SetUpApplication: the MS Gothic font names mapped to the IPA fonts, Qt's Japanese translation installed, captions
// left as given.
#include "forms/AppSetup.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace forms {

bool SetUpApplication(QCoreApplication& app) {
  // A display name, once set, is added to every caption that does not end
  // with it; an empty one adds nothing.
  QGuiApplication::setApplicationDisplayName(QString());
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));

  // The translator lives as long as the application.
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace forms
