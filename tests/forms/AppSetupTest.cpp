// The start-up both programs share: every caption stands exactly as its window
// gives it, and Qt's own dialogs give sizes, dates and file types in Japanese.
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QtTest>

#include <clocale>
#include <string>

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

  // The file dialogs show a folder through QFileSystemModel, which formats
  // sizes and dates by the system locale and types by the default one; the C
  // library's locale (and what other programs get) is left alone.
  void FileDialogColumnsInJapanese() {
    const std::string clocale = std::setlocale(LC_ALL, nullptr);
    QVERIFY(forms::SetUpApplication(*qApp));
    QCOMPARE(std::string(std::setlocale(LC_ALL, nullptr)), clocale);
    QCOMPARE(QLocale().name(), QString("ja_JP"));
    const QString folder = QString::fromStdString(MakeTestDir("dialog-columns"));
    QFile file(folder + "/a.xml");
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(176, ' ')) == 176);
    file.close();  // written out before the time is set
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(14, 14, 10)), QFileDevice::FileModificationTime));
    file.close();

    QVERIFY(QDir(folder).mkdir("sub"));

    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(folder);
    QTRY_COMPARE(model.rowCount(root), 2);
    const QModelIndex name = model.index(folder + "/a.xml");
    QCOMPARE(model.data(model.index(folder + "/sub", 2)).toString(), QString("フォルダー"));
    QCOMPARE(model.data(name.siblingAtColumn(1)).toString(), QString("176 バイト"));
    QCOMPARE(model.data(name.siblingAtColumn(3)).toString(), QString("2026/12/13 14:14"));
    // The type's name comes from the MIME database, when the machine has one.
    if (QMimeDatabase().mimeTypeForName("application/xml").isValid())
      QCOMPARE(model.data(name.siblingAtColumn(2)).toString(), QString("XML ドキュメント"));
  }
};

TABULO_QTEST_MAIN(AppSetupTest)
#include "AppSetupTest.moc"
