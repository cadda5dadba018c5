// The prompt interface: the scripted fake answers in order and records what was
// asked; the Qt implementation shows Japanese standard buttons and reports the
// pressed one.
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "tests/support/QtTestMain.h"
#include "forms/AppSetup.h"
#include "tests/support/FakePrompts.h"
#include "forms/Prompts.h"

using forms::TFakePrompts;

// A box left open by a failing check is closed after ten seconds, so no test hangs.
static void CloseModalAfterTenSeconds(QTimer& guard) {
  // Single-shot, so the guard fires at most once; it closes whatever modal widget is active at
  // that moment, which ends an exec() that a failed check left waiting.
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  guard.start(10000);
}

class PromptsTest : public QObject {
  Q_OBJECT

 private slots:
  // SetUpApplication must succeed once before any slot runs, because the real message box tests
  // depend on the configured application.
  void initTestCase() { QVERIFY(forms::SetUpApplication(*qApp)); }

  void FakeAnswersInOrderAndRecords() {
    TFakePrompts fake;
    forms::TScopedPrompts scope(fake);
    // Answers are used first in, first out for each kind: the two message answers go to the two
    // MessageBox calls in order, and the two file answers go to the two ChooseFile calls.
    fake.QueueMessage(QMessageBox::No);
    fake.QueueMessage(QMessageBox::Yes);
    fake.QueueFile(QStringLiteral("/tmp/a.kqd"));
    // A queued std::nullopt stands for a cancelled file dialog, so the second ChooseFile yields
    // nullopt.
    fake.QueueFile(std::nullopt);
    fake.QueueColor(QColor(1, 2, 3));

    QCOMPARE(forms::MessageBox(nullptr, QStringLiteral("本文"), QStringLiteral("保存確認"), QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel),
             QMessageBox::No);
    QCOMPARE(forms::MessageBox(nullptr, QStringLiteral("二"), QStringLiteral("確認"), QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No),
             QMessageBox::Yes);
    forms::TFileRequest open;
    open.Title = QStringLiteral("開く");
    open.Filter = QStringLiteral("*.kqd (*.kqd)");
    QCOMPARE(forms::Prompts().ChooseFile(nullptr, open), std::optional<QString>(QStringLiteral("/tmp/a.kqd")));
    QCOMPARE(forms::Prompts().ChooseFile(nullptr, open), std::nullopt);
    QCOMPARE(forms::Prompts().ChooseColor(nullptr, QString(), Qt::red), std::optional<QColor>(QColor(1, 2, 3)));

    // Each request is recorded with its caption, text, icon and default button, whatever answer it
    // received.
    QCOMPARE(fake.Messages().size(), size_t(2));
    const forms::TMessageRequest& first = fake.Messages()[0];
    QCOMPARE(first.Caption, QStringLiteral("保存確認"));
    QCOMPARE(first.Text, QStringLiteral("本文"));
    QCOMPARE(first.Icon, QMessageBox::Question);
    QCOMPARE(first.DefaultButton, QMessageBox::Cancel);
    QCOMPARE(fake.Files().size(), size_t(2));
    QCOMPARE(fake.Files()[0].Title, QStringLiteral("開く"));
    QCOMPARE(fake.Colors().size(), size_t(1));
    QCOMPARE(fake.Colors()[0].Initial, QColor(Qt::red));
    // Every call found a queued answer and every queued answer was used, so both counters end at
    // zero.
    QCOMPARE(fake.Unanswered(), 0);
    QCOMPARE(fake.PendingAnswers(), size_t(0));
  }

  // Without a queued answer nothing waits: the default button, else the escape
  // button; dialogs are cancelled.
  void FakeWithoutAnswerNeverBlocks_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");
    // Fallback traced by the rows: Yes|No with default Yes gives Yes; Yes|No|Cancel with no
    // default gives Cancel; Yes|No with no default gives No; Ok alone gives Ok.
    QTest::newRow("default given") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                   << int(QMessageBox::Yes);
    QTest::newRow("cancel escapes") << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                    << int(QMessageBox::NoButton) << int(QMessageBox::Cancel);
    QTest::newRow("no escapes") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
                                << int(QMessageBox::No);
    QTest::newRow("ok only") << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
  }
  void FakeWithoutAnswerNeverBlocks() {
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expected);
    TFakePrompts fake;
    forms::TScopedPrompts scope(fake);
    // Buttons and the default travel through the data table as ints and are turned back into Qt's
    // flag and enum types here.
    QCOMPARE(int(forms::MessageBox(nullptr, QStringLiteral("t"), QStringLiteral("c"), QMessageBox::Information,
                                   QMessageBox::StandardButtons::fromInt(buttons),
                                   QMessageBox::StandardButton(defaultButton))),
             expected);
    QCOMPARE(forms::Prompts().ChooseFile(nullptr, {}), std::nullopt);
    QCOMPARE(forms::Prompts().ChooseColor(nullptr, QString(), Qt::black), std::nullopt);
    // None of the three calls had a queued answer, so Unanswered counts three.
    QCOMPARE(fake.Unanswered(), 3);
  }

  void ScopeRestoresThePreviousPrompts() {
    // Scopes nest like a stack: each TScopedPrompts installs its fake and, when it is destroyed,
    // restores what was installed before it, down to the real implementation.
    forms::TPrompts* real = &forms::Prompts();
    {
      TFakePrompts outer;
      forms::TScopedPrompts a(outer);
      {
        TFakePrompts inner;
        forms::TScopedPrompts b(inner);
        QCOMPARE(&forms::Prompts(), static_cast<forms::TPrompts*>(&inner));
      }
      QCOMPARE(&forms::Prompts(), static_cast<forms::TPrompts*>(&outer));
    }
    QCOMPARE(&forms::Prompts(), real);
  }

  // The real message box: Japanese standard buttons, own button captions, the
  // pressed button as the answer. A timer presses it; a second one makes sure
  // the test can never hang.
  void QtMessageBoxReportsThePressedButton() {
    QStringList texts;
    // A zero-delay timer fires only once the box's modal event loop is running, so the box is then
    // the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QStringLiteral("確認"));
      // defaultButton returns a QPushButton* while button returns a QAbstractButton*, so the cast
      // makes the two pointer types comparable.
      QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
      for (QMessageBox::StandardButton b :
           {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::YesToAll})
        texts << box->button(b)->text();
      // Clicking YesToAll ends the box's exec(), so Message returns that button.
      box->button(QMessageBox::YesToAll)->click();
    });
    QTimer guard;
    CloseModalAfterTenSeconds(guard);

    forms::TMessageRequest request;
    request.Caption = QStringLiteral("確認");
    request.Text = QStringLiteral("置換しますか？");
    request.Icon = QMessageBox::Question;
    request.Buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll;
    request.DefaultButton = QMessageBox::No;
    // Only YesToAll gets its own caption; the other three keep the standard ones checked below.
    request.ButtonTexts = {{QMessageBox::YesToAll, QStringLiteral("すべて(&A)")}};
    forms::TQtPrompts prompts;
    QCOMPARE(prompts.Message(nullptr, request), QMessageBox::YesToAll);
    QCOMPARE(texts.size(), 4);
    // Only the start is compared, so anything after the standard caption is accepted.
    QVERIFY2(texts[0].startsWith(QStringLiteral("はい")), qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith(QStringLiteral("いいえ")), qPrintable(texts[1]));
    QVERIFY2(texts[2].startsWith(QStringLiteral("キャンセル")), qPrintable(texts[2]));
    QCOMPARE(texts[3], QStringLiteral("すべて(&A)"));
  }

  // A placed box stands where the placement puts its outer frame: the bottom
  // of the frame, title bar included, ends on the given line.
  void QtMessageBoxPlacedByItsFrame() {
    constexpr int kBottom = 400;
    QSize placedBy;
    QRect frame, inner;
    bool framed = false, placed = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // The window system frames the window some time after it is shown.
      framed = QTest::qWaitFor([box] { return box->frameGeometry() != box->geometry(); }, 2000);
      placed = QTest::qWaitFor([box] { return box->frameGeometry().bottom() + 1 == kBottom; }, 2000);
      frame = box->frameGeometry();
      inner = box->geometry();
      box->button(QMessageBox::Yes)->click();
    });
    QTimer guard;
    CloseModalAfterTenSeconds(guard);

    forms::TMessageRequest request;
    request.Caption = QStringLiteral("確認");
    request.Text = QStringLiteral("置換しますか？");
    request.Buttons = QMessageBox::Yes | QMessageBox::No;
    // Place gets the client size and the frame margins and returns the client's top-left; with
    // margins top 30 and bottom 5 and a height of 100, y = 400 - 5 - 100 = 295, and the frame
    // spans 265 to 399.
    request.Place = [&](const QSize& size, const QMargins& margins) {
      placedBy = size.grownBy(margins);
      return QPoint(120 + margins.left(), kBottom - margins.bottom() - size.height());
    };
    forms::TQtPrompts prompts;
    QCOMPARE(prompts.Message(nullptr, request), QMessageBox::Yes);
    QVERIFY2(framed && placed, "framed and placed in time");
    QVERIFY2(frame.height() > inner.height(), "the window has a frame");
    // The size given to Place, grown by its margins, must match the real frame, so the margins
    // passed in are the window system's own.
    QCOMPARE(placedBy, frame.size());
    QCOMPARE(frame.topLeft(), QPoint(120, kBottom - frame.height()));
  }
};

TABULO_QTEST_MAIN(PromptsTest)
#include "PromptsTest.moc"
