// The main window's print command: the empty note's message, the preview of
// the reference text with the note's name, and the command disabled while the
// preview is open.
#include <QAction>
#include <QApplication>

#include "editor/printing/MyPreview.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/printing/UnitPrint.h"
#include "forms/AppSetup.h"
#include "tests/support/FakePrompts.h"
#include "tests/editor/MainWindowParts.h"
#include "tests/support/QtTestMain.h"

using namespace editor;

class TestMainPrint : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { forms::SetUpApplication(*qApp); }

  void PrintCommandPreviewsTheNote() {
    // The fake prompts record message boxes instead of showing them; declared before the window,
    // they are destroyed after it, so they stay installed for the window's whole life.
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    TFrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // With the input pane still empty, printing only records the one message and makes no print
    // form.
    Action(&window, "MIPrint")->trigger();
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(prompts.Messages()[0].Text, QStringLiteral("印刷する情報はありません。"));
    QVERIFY(!FrmPrint);

    // The "<P>" line between the two statements is expected to split the preview into two pages.
    window.MemInp->SetText("1 = a\r\n<P>\r\n2 = b\r\n");
    Action(&window, "TBPrint")->trigger();
    QVERIFY(FrmPrint);
    auto* preview = window.findChild<TQRMyPreview*>();
    QVERIFY(preview && preview->isVisible());
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(FrmPrint->QRLblFileName, QStringLiteral("(無題)"));
    QVERIFY(!Action(&window, "MIPrint")->isEnabled());
    QVERIFY(!Action(&window, "TBPrint")->isEnabled());
    // The main window stays usable meanwhile.
    window.MemInp->SetText("3 = c\r\n");
    QCOMPARE(window.MemDsp->Text(), std::string("3 = c\r\n"));

    preview->close();
    // Closing only schedules the preview's deletion; flushing deferred deletes destroys it, which
    // is what clears FrmPrint and turns both commands back on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FrmPrint);
    QVERIFY(Action(&window, "MIPrint")->isEnabled());
    QVERIFY(Action(&window, "TBPrint")->isEnabled());
    // Still one message: nothing was reported while the preview was open.
    QCOMPARE(prompts.Messages().size(), size_t(1));
  }
};

TABULO_QTEST_MAIN(TestMainPrint)
#include "UnitMainPrintTest.moc"
