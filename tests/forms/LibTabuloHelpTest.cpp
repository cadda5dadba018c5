// Help: the file beside the program, the message for a missing one, and the
// viewer's argument list with and without a map id.
#include <QDir>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FakePrompts.h"
#include "forms/LibTabuloHelp.h"

namespace {

// One recorded call of the help starter: the program, its argument list and its working folder,
// captured instead of launching a process.
struct TStart {
  QString program;
  QStringList arguments;
  QString folder;
};

}  // namespace

class LibTabuloHelpTest : public QObject {
  Q_OBJECT

  std::vector<TStart> starts_;
  // The viewer in effect before each slot, put back in cleanup so that later slots and tests do
  // not inherit the fixed test viewer.
  forms::THelpViewer savedViewer_;

 private slots:
  void init() {
    starts_.clear();
    // The stub records every launch and reports success, so no real viewer is started during the
    // tests.
    forms::SetHelpStarter([this](const QString& program, const QStringList& arguments, const QString& folder) {
      starts_.push_back({program, arguments, folder});
      return true;
    });
    // A fixed viewer "hh" with the option "-mapid" keeps the expected argument lists independent
    // of the build's default viewer.
    savedViewer_ = forms::SetHelpViewer({QStringLiteral("hh"), QStringLiteral("-mapid")});
  }
  void cleanup() {
    forms::SetHelpStarter({});
    forms::SetHelpViewer(savedViewer_);
  }

  void HelpFileIsBesideTheProgram() {
    const QString folder = forms::ProgramFolder();
    // ProgramFolder ends in "/", so HelpFilePath can append the file name directly, as the next
    // comparison expects.
    QVERIFY(folder.endsWith(u'/'));
    QCOMPARE(QDir(folder).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    QCOMPARE(forms::HelpFilePath(), folder + QStringLiteral("TabuloHelp.chm"));
  }

  void Arguments_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<QStringList>("expected");
    const QString path = QStringLiteral("/opt/タブロ/TabuloHelp.chm");
    // With both an option and an id, those two come before the path; an empty id gives only the
    // path; an empty option drops the id even when one, such as "10074", is given.
    QTest::newRow("map id") << "-mapid"
                            << "10070" << QStringList{"-mapid", "10070", path};
    QTest::newRow("contents") << "-mapid"
                              << "" << QStringList{path};
    QTest::newRow("viewer without map ids") << ""
                                            << "10074" << QStringList{path};
  }
  void Arguments() {
    QFETCH(QString, option);
    QFETCH(QString, mapId);
    QFETCH(QStringList, expected);
    QCOMPARE(
        forms::HelpArguments({QStringLiteral("viewer"), option}, mapId, QStringLiteral("/opt/タブロ/TabuloHelp.chm")),
        expected);
  }

  // The path goes to the viewer as one argument, blanks and quotes included.
  void ExistingFileStartsTheViewer() {
    // The folder name contains blanks and double quotes, so the path must reach the viewer as a
    // single argument, neither split nor re-quoted.
    const QString folder = QString::fromStdString(MakeTestDir("help")) + QStringLiteral("/a \"b\" c");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/TabuloHelp.chm");
    // The file only has to exist for ShowHelpFile to start the viewer, with the file's own folder
    // as the working folder.
    WriteWholeFile(path.toStdString(), "ITSF");
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scope(prompts);

    forms::ShowHelpFile(path, QStringLiteral("10111"));
    QCOMPARE(prompts.Messages().size(), size_t(0));
    QCOMPARE(starts_.size(), size_t(1));
    QCOMPARE(starts_[0].program, QStringLiteral("hh"));
    QCOMPARE(starts_[0].arguments, (QStringList{"-mapid", "10111", path}));
    QCOMPARE(starts_[0].folder, folder);
  }

  void MissingFileIsToldAndNothingStarts_data() {
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("no file") << false;
    // A folder that has the help file's name must also count as missing, so a bare existence check
    // would not pass this row.
    QTest::newRow("a folder of that name") << true;
  }
  void MissingFileIsToldAndNothingStarts() {
    QFETCH(bool, isFolder);
    const QString path = QString::fromStdString(MakeTestDir("nohelp")) + QStringLiteral("/TabuloHelp.chm");
    if (isFolder) QVERIFY(QDir().mkpath(path));
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scope(prompts);

    forms::ShowHelpFile(path, QStringLiteral("10070"));
    QCOMPARE(starts_.size(), size_t(0));
    QCOMPARE(prompts.Messages().size(), size_t(1));
    const forms::TMessageRequest& m = prompts.Messages()[0];
    QCOMPARE(m.Caption, QStringLiteral("エラー"));
    QCOMPARE(m.Icon, QMessageBox::Critical);
    QCOMPARE(m.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The message puts the full path on its own line, followed by the Japanese notice.
    QCOMPARE(m.Text, path + QStringLiteral("\nヘルプファイルが見つかりませんでした。"));
  }

  // The test program has no help file beside it: ShowHelp tells so.
  void ShowHelpLooksBesideTheProgram() {
    // Precondition: no help file beside the test binary; if one were there, ShowHelp would call
    // the stubbed starter and no message would be recorded.
    QVERIFY(!QFileInfo::exists(forms::HelpFilePath()));
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scope(prompts);
    forms::ShowHelp(QString());
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QVERIFY(prompts.Messages()[0].Text.startsWith(forms::HelpFilePath() + u'\n'));
  }

  // The exact viewer depends on the build setting, so the only requirement is a non-empty program.
  void DefaultViewerIsTheBuildSetting() { QVERIFY(!forms::DefaultHelpViewer().Program.isEmpty()); }
};

TABULO_QTEST_MAIN(LibTabuloHelpTest)
#include "LibTabuloHelpTest.moc"
