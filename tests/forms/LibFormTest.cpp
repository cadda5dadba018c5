// The base form: placement on given rectangles and on the offscreen screen,
// the hourglass and beep of a window blocked by a modal dialog, and the Close
// command of the frame.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "tests/support/QtTestMain.h"
#include "forms/LibForm.h"

#include <array>
#include <cstring>

namespace {

class TTestDialog : public forms::TFormEx<QDialog> {
 public:
  using TFormEx::TFormEx;
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    QDialog::closeEvent(event);
  }
};

// Button events as the xcb connection hands them over (32 bytes, or more for
// XInput 2): the core event, and the XInput 2 event from a device.
enum class TWire { Core, Master, Slave };
struct TXEvent {
  TWire Wire;
  bool Press;
  uint8_t Button;
  uint32_t Time;
};

std::array<unsigned char, 80> XcbBytes(const TXEvent& e, uint32_t window) {
  std::array<unsigned char, 80> bytes{};
  const auto put = [&bytes](size_t at, auto value) { std::memcpy(bytes.data() + at, &value, sizeof value); };
  if (e.Wire == TWire::Core) {
    bytes[0] = e.Press ? 4 : 5;
    bytes[1] = e.Button;
    put(4, e.Time);
    put(12, window);
    return bytes;
  }
  bytes[0] = 35;   // a generic event
  bytes[1] = 131;  // the extension's opcode
  put(8, uint16_t(e.Press ? 4 : 5));
  const uint16_t device = e.Wire == TWire::Master ? 2 : 11;
  put(10, device);
  put(12, e.Time);
  put(16, uint32_t(e.Button));
  put(24, window);
  put(56, uint16_t(11));  // the source: the physical device
  return bytes;
}

}  // namespace

class LibFormTest : public QObject {
  Q_OBJECT

 private slots:
  void Placement_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("expected");
    const QRect wa(0, 0, 1280, 984);
    QTest::newRow("900x700 centred") << "work" << QRect(5, 5, 900, 700) << QRect() << wa << QRect(190, 142, 900, 700);
    QTest::newRow("too large: work area size and origin")
        << "work" << QRect(5, 5, 1500, 1200) << QRect() << wa << QRect(0, 0, 1280, 984);
    QTest::newRow("odd halves truncate") << "work" << QRect(0, 0, 101, 101) << QRect() << QRect(10, 20, 200, 200)
                                         << QRect(59, 69, 101, 101);
    QTest::newRow("over a window hanging off the left edge")
        << "form" << QRect(0, 0, 300, 200) << QRect(-100, 50, 400, 300) << wa << QRect(0, 100, 300, 200);
    QTest::newRow("larger than the window: left of it, then clamped")
        << "form" << QRect(0, 0, 500, 400) << QRect(300, 300, 400, 300) << wa << QRect(250, 250, 500, 400);
    QTest::newRow("pushed back from the bottom right")
        << "form" << QRect(0, 0, 300, 200) << QRect(1100, 900, 400, 300) << wa << QRect(980, 784, 300, 200);
    QTest::newRow("fit: size first, then the edges")
        << "fit" << QRect(-50, 900, 2000, 300) << QRect() << wa << QRect(0, 684, 1280, 300);
    QTest::newRow("fit: work area not at the origin")
        << "fit" << QRect(0, 0, 100, 100) << QRect() << QRect(40, 30, 500, 400) << QRect(40, 30, 100, 100);
  }
  void Placement() {
    QFETCH(QString, how);
    QFETCH(QRect, bounds);
    QFETCH(QRect, over);
    QFETCH(QRect, workArea);
    QFETCH(QRect, expected);
    QRect got;
    if (how == "work")
      got = forms::CenterOnWorkArea(bounds, workArea);
    else if (how == "form")
      got = forms::CenterOnForm(bounds, over, workArea);
    else
      got = forms::FitToWorkArea(bounds, workArea);
    QCOMPARE(got, expected);
  }

  void CenterOverWindowWithoutWorkAreaIsNotClamped() {
    QCOMPARE(forms::CenterOnForm(QRect(0, 0, 300, 200), QRect(-100, 50, 400, 300), std::nullopt),
             QRect(-50, 100, 300, 200));
  }

  // On a real window: the outer bounds land centred on the screen's available
  // area and over another window.
  void WindowsArePlacedOnTheScreen() {
    const QRect wa = QGuiApplication::primaryScreen()->availableGeometry();
    TTestDialog dialog;
    dialog.resize(300, 200);
    dialog.CenterOnWorkArea();
    QCOMPARE(forms::OuterBounds(&dialog), forms::CenterOnWorkArea(QRect(0, 0, 300, 200), wa));

    QWidget main;
    main.setGeometry(wa.x() + 10, wa.y() + 20, 200, 100);
    dialog.CenterOnForm(&main);
    const QRect main_ = forms::OuterBounds(&main);
    QCOMPARE(forms::OuterBounds(&dialog), forms::CenterOnForm(QRect(0, 0, 300, 200), main_, wa));

    dialog.resize(wa.width() + 100, 50);
    dialog.FitToWorkArea();
    QCOMPARE(forms::OuterBounds(&dialog).width(), wa.width());
  }

  // The launch of a dialog: centred over the main window, then modal.
  void ExecOverCentresAndShowsModally() {
    QWidget main;
    const QRect wa = QGuiApplication::primaryScreen()->availableGeometry();
    main.setGeometry(wa.x() + 40, wa.y() + 30, 400, 300);
    TTestDialog dialog;
    dialog.resize(200, 100);
    QRect seen;
    bool modal = false;
    QTimer::singleShot(0, [&] {
      seen = forms::OuterBounds(&dialog);
      modal = QApplication::activeModalWidget() == &dialog;
      dialog.accept();
    });
    QCOMPARE(dialog.ExecOver(&main), int(QDialog::Accepted));
    QVERIFY(modal);
    // The frame is not known before the first show: placed by the inner size.
    QCOMPARE(seen.topLeft(), forms::CenterOnForm(QRect(0, 0, 200, 100), forms::OuterBounds(&main), wa).topLeft());
  }

  // A window under a modal dialog: hourglass over it, a beep for the left,
  // right and middle buttons only; all back to normal once the dialog closes.
  void BlockedWindowShowsHourglassAndBeeps() {
    int beeps = 0;
    forms::SetBeep([&] { ++beeps; });
    TTestDialog main;
    main.resize(200, 100);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.windowHandle()->cursor().shape() != Qt::WaitCursor);

    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QTRY_VERIFY(forms::IsBlockedByModal(&main));
    QCOMPARE(main.windowHandle()->cursor().shape(), Qt::WaitCursor);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      QVERIFY(forms::NoteBlockedButtonPress(&main, b));
    QVERIFY(!forms::NoteBlockedButtonPress(&main, Qt::BackButton));
    QCOMPARE(beeps, 3);
    // The modal dialog itself is not blocked.
    QVERIFY(!forms::NoteBlockedButtonPress(&modal, Qt::LeftButton));

    modal.close();
    QTRY_VERIFY(!forms::IsBlockedByModal(&main));
    QVERIFY(main.windowHandle()->cursor().shape() != Qt::WaitCursor);
    QVERIFY(!forms::NoteBlockedButtonPress(&main, Qt::LeftButton));
    QCOMPARE(beeps, 3);
    forms::SetBeep({});
  }

  // The X events of the presses on a blocked window: one beep for each press
  // of a button, whether it arrives once or from the master pointer and the
  // physical device, or as a core and an XInput 2 event.
  void BlockedWindowBeepsOncePerXPress() {
    using enum TWire;
    const struct {
      const char* name;
      std::vector<TXEvent> events;
      int beeps;
    } cases[] = {
        {"master only", {{Master, true, 1, 100}, {Master, false, 1, 180}}, 1},
        {"slave, then master",
         {{Slave, true, 1, 100}, {Master, true, 1, 100}, {Slave, false, 1, 180}, {Master, false, 1, 180}},
         1},
        {"releases between",
         {{Slave, true, 1, 100}, {Slave, false, 1, 100}, {Master, true, 1, 100}, {Master, false, 1, 100}},
         1},
        {"master, then slave", {{Master, true, 2, 100}, {Slave, true, 2, 100}}, 1},
        {"core and XInput 2", {{Master, true, 3, 100}, {Core, true, 3, 100}}, 1},
        {"core only", {{Core, true, 3, 100}, {Core, false, 3, 120}}, 1},
        {"each button",
         {{Slave, true, 1, 100},
          {Master, true, 1, 100},
          {Slave, true, 2, 100},
          {Master, true, 2, 100},
          {Master, true, 3, 120},
          {Slave, true, 3, 120}},
         3},
        {"two clicks",
         {{Slave, true, 1, 100},
          {Master, true, 1, 100},
          {Slave, false, 1, 150},
          {Master, false, 1, 150},
          {Slave, true, 1, 300},
          {Master, true, 1, 300}},
         2},
        {"wheel and releases", {{Master, true, 4, 100}, {Slave, true, 4, 100}, {Master, false, 1, 120}}, 0},
    };
    int beeps = 0;
    forms::SetBeep([&] { ++beeps; });
    TTestDialog main;
    main.resize(200, 100);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QTRY_VERIFY(forms::IsBlockedByModal(&main));
    const auto window = uint32_t(main.windowHandle()->winId());
    uint32_t start = 1000;
    for (const auto& c : cases) {
      beeps = 0;
      for (TXEvent e : c.events) {
        e.Time += start;  // each case in its own moment
        auto bytes = XcbBytes(e, window);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", bytes.data(), &result);
      }
      QVERIFY2(beeps == c.beeps, qPrintable(QStringLiteral("%1: %2 beeps").arg(c.name).arg(beeps)));
      start += 1000;
    }
    // A press on another window does not beep.
    auto other = XcbBytes({Master, true, 1, start}, window + 1);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", other.data(), &result);
    QCOMPARE(beeps, 0);
    forms::SetBeep({});
  }

  // Greyed and restored: the flags end as they were; while greyed, a close
  // from the window system is refused and the program's own close works.
  void CloseCommandGreyedAndRestored() {
    TTestDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const Qt::WindowFlags before = dialog.windowFlags();

    dialog.EnableCloseCommand(false);
    QVERIFY(!forms::IsCloseCommandEnabled(&dialog));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!dialog.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(dialog.isVisible());
    dialog.EnableCloseCommand(false);  // twice changes nothing

    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(dialog.windowHandle());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.closes, 0);

    dialog.EnableCloseCommand(true);
    QVERIFY(forms::IsCloseCommandEnabled(&dialog));
    QCOMPARE(dialog.windowFlags(), before);
    QCOMPARE(dialog.windowHandle()->flags(), before);
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(dialog.windowHandle());
    QCOMPARE(dialog.closes, 1);
    QVERIFY(!dialog.isVisible());

    dialog.show();
    dialog.EnableCloseCommand(false);
    dialog.close();  // the program's own close
    QVERIFY(!dialog.isVisible());
  }
};

TABULO_QTEST_MAIN(LibFormTest)
#include "LibFormTest.moc"
