// The start-up both programs share: every caption stands exactly as its window gives it.
#include <QApplication>
#include <QtTest>

#include <qpa/qplatformwindow.h>

#include "forms/AppSetup.h"
#include "tests/support/QtTestMain.h"

// The title text the X11 platform plugin gives the window system for a caption.
struct TPlatformTitle : QPlatformWindow {
  using QPlatformWindow::formatWindowTitle;
};

class AppSetupTest : public QObject {
  Q_OBJECT

 private slots:
  // On X11 Qt writes each window's title through formatWindowTitle, which
  // appends the application's display name once one was set ("検索 — タブロ").
  void CaptionsStandAsTheWindowsGiveThem() {
    // The name the programs once gave themselves for the desktop.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("タブロ"));
    QVERIFY(forms::SetUpApplication(*qApp));
    const QString xcbSeparator = QStringLiteral(" \u2014 ");
    // The editor's find dialog, an error box, the main window, the detached
    // window, and the setup program's wizard and its question.
    for (const char* caption :
         {"検索", "読み込みエラー", "(無題) - タブロ", "算式参照", "タブロEXCELアドインのセットアップ", "確認"}) {
      const QString text = QString::fromUtf8(caption);
      QCOMPARE(TPlatformTitle::formatWindowTitle(text, xcbSeparator), text);
    }
  }
};

TABULO_QTEST_MAIN(AppSetupTest)
#include "AppSetupTest.moc"
