// SetUpApplication: the MS Gothic font names mapped to the IPA fonts, the Japanese locale and Qt's Japanese
// translation installed, captions left as given.
#include "forms/AppSetup.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtCore/private/qlocale_p.h>

namespace forms {
namespace {

// Qt's own dialogs take sizes and dates from the system locale (the file
// dialog's "176 bytes", "13 Dec 2026 14:14:10"), which Qt reads from the
// environment once, while the application object is made. Made later, this
// one stands in for it with Japan's formats; the C library's locale, and with
// it what other programs are given, stays the user's.
class TJapaneseSystemLocale : public QSystemLocale {
 public:
  QVariant query(QueryType, QVariant) const override { return {}; }  // nothing of the environment's
  QLocale fallbackLocale() const override { return QLocale(QLocale::Japanese, QLocale::Japan); }
};

// Qt's Japanese catalogue has no entry for the kinds its file dialogs give
// a folder, a drive or a link ("Folder" in the type column): these few, and
// nothing else, are answered here.
class TFileKindTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (qstrcmp(sourceText, "Folder") == 0) return QStringLiteral("フォルダー");
    if (qstrcmp(sourceText, "Drive") == 0) return QStringLiteral("ドライブ");
    if (qstrcmp(sourceText, "Alias") == 0) return QStringLiteral("リンク");
    return {};
  }
};

}  // namespace

bool SetUpApplication(QCoreApplication& app) {
  // A display name, once set, is added to every caption that does not end
  // with it; an empty one adds nothing.
  QGuiApplication::setApplicationDisplayName(QString());
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));

  // Widgets take the default locale when they are made (file types in the
  // file dialogs among it). The system's numbers never go through QLocale, so
  // their texts stay as they are.
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  static const TJapaneseSystemLocale systemLocale;

  // The translator lives as long as the application.
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  QCoreApplication::installTranslator(new TFileKindTranslator(&app));
  return true;
}

}  // namespace forms
