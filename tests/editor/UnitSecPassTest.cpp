// The password prompt: the check as a table, then the prompt itself: the two
// refusals with their messages, the right password, Enter moving on instead of
// confirming, Escape doing nothing, and the launch's result.
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs/UnitSecPass.h"
#include "tests/support/FakePrompts.h"
#include "tests/editor/DialogTestSupport.h"
#include "tests/support/QtTestMain.h"

using namespace editor;

// Each test gets a fresh fake prompt object in place of real message boxes, and must use up every
// answer it queues.
class UnitSecPassTest : public QObject {
  Q_OBJECT

  forms::TFakePrompts prompts_;
  // While this object lives, message boxes go to prompts_. It is reset last in cleanup, after the
  // pending check.
  std::unique_ptr<forms::TScopedPrompts> scope_;

 private slots:
  void init() {
    // A new fake object, so queued answers and recorded messages never carry over between tests.
    prompts_ = forms::TFakePrompts();
    scope_ = std::make_unique<forms::TScopedPrompts>(prompts_);
  }
  void cleanup() {
    // Every queued answer must have been used. A refusal that showed no message would leave one
    // pending and fail here.
    QCOMPARE(int(prompts_.PendingAnswers()), 0);
    scope_.reset();
  }

  // An empty typed text is Empty even when the stored password is empty too. Otherwise the match
  // is exact: case, a trailing blank or a missing last letter each give Wrong.
  void Check() {
    const struct {
      const char* typed;
      const char* expected;
      TSecPassCheck result;
    } cases[] = {
        {"", "", TSecPassCheck::Empty},        {"", "abc", TSecPassCheck::Empty},
        {"abc", "abc", TSecPassCheck::Ok},     {"ABC", "abc", TSecPassCheck::Wrong},
        {"abc ", "abc", TSecPassCheck::Wrong}, {"ab", "abc", TSecPassCheck::Wrong},
    };
    for (const auto& c : cases) QCOMPARE(CheckSecPass(c.typed, c.expected), c.result);
  }

  void RefusalsKeepThePromptOpen() {
    TFrmSecPass prompt(nullptr);
    prompt.SetPassword("Secret");
    prompt.show();
    QCOMPARE(prompt.windowTitle(), QStringLiteral("パスワードを入力してください。"));
    auto* field = Control<QLineEdit>(&prompt, "EdtSecPass");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->maxLength(), 32);
    auto* ok = Control<QPushButton>(&prompt, "BtnOK");

    // Each click that raises a message box needs one queued Ok, which the fake returns as the
    // user's answer.
    prompts_.QueueMessage(QMessageBox::Ok);
    // The field is still empty, so the first refusal is the empty-field message with a critical
    // icon.
    ok->click();
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompts_.Messages().back().Text, QStringLiteral("パスワードを入力してください。"));
    QCOMPARE(prompts_.Messages().back().Caption, QStringLiteral("パスワード入力エラー"));
    QCOMPARE(prompts_.Messages().back().Icon, QMessageBox::Critical);

    // "secret" differs from "Secret" only in case, which is enough for the wrong-password message.
    // The typed text is kept, and focus goes back to the field.
    TypeInto(field, QStringLiteral("secret"));
    prompts_.QueueMessage(QMessageBox::Ok);
    ok->click();
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompts_.Messages().back().Text, QStringLiteral("入力されたパスワードは間違っています。"));
    QCOMPARE(prompts_.Messages().back().Caption, QStringLiteral("パスワード入力エラー"));
    QCOMPARE(field->text(), QStringLiteral("secret"));
    QCOMPARE(prompt.focusWidget(), field);
    // No message ever shows the password.
    for (const forms::TMessageRequest& m : prompts_.Messages()) QVERIFY(!m.Text.contains(QStringLiteral("ecret")));

    // No answer is queued, because the right password raises no message; cleanup would fail on a
    // leftover answer.
    TypeInto(field, QStringLiteral("Secret"));
    ok->click();
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QVERIFY(!prompt.isVisible());
  }

  void EmptyFieldIsRefusedEvenForAnEmptyPassword() {
    TFrmSecPass prompt(nullptr);
    // Even with an empty stored password, an empty field is refused, and the dialog's result stays
    // Rejected.
    prompt.SetPassword("");
    prompts_.QueueMessage(QMessageBox::Ok);
    Control<QPushButton>(&prompt, "BtnOK")->click();
    QCOMPARE(prompts_.Messages().back().Text, QStringLiteral("パスワードを入力してください。"));
    QCOMPARE(prompt.result(), int(QDialog::Rejected));
  }

  void TooLongPasswordCannotBeTyped() {
    // The stored password has 40 characters, but the field takes at most 32, so setText keeps 32
    // and the check gives Wrong rather than Ok.
    const std::string stored(40, 'x');
    TFrmSecPass prompt(nullptr);
    prompt.SetPassword(stored);
    auto* field = Control<QLineEdit>(&prompt, "EdtSecPass");
    field->setText(QString::fromStdString(stored));
    QCOMPARE(field->text().size(), 32);
    prompts_.QueueMessage(QMessageBox::Ok);
    Control<QPushButton>(&prompt, "BtnOK")->click();
    QCOMPARE(prompts_.Messages().back().Text, QStringLiteral("入力されたパスワードは間違っています。"));
  }

  void EnterMovesOnAndEscapeDoesNothing() {
    TFrmSecPass prompt(nullptr);
    prompt.SetPassword("pw");
    prompt.show();
    // The prompt is made the active window so the simulated keys take the dialog's own key
    // handling.
    QApplication::setActiveWindow(&prompt);
    auto* field = Control<QLineEdit>(&prompt, "EdtSecPass");
    auto* ok = Control<QPushButton>(&prompt, "BtnOK");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("pw"));
    // Return in the field moves focus on to OK instead of confirming; the prompt stays open.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompt.focusWidget(), ok);
    // Escape neither rejects nor closes the prompt.
    QTest::keyClick(&prompt, Qt::Key_Escape);
    QVERIFY(prompt.isVisible());
    // Return with focus on OK accepts and hides the prompt.
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QVERIFY(!prompt.isVisible());
  }

  void ExecSecPassResult() {
    QWidget main;
    main.setGeometry(0, 0, 600, 400);
    main.show();
    TFrmSecPass right(&main);
    right.SetPassword("Key");
    // RunModal is given the call that shows the prompt modally over main and the actions to take
    // on that prompt. Its result is compared with the dialog codes.
    const int accepted = RunModal([&] { return right.ExecSecPass(&main); },
                                  [](QWidget* prompt) {
                                    TypeInto(Control<QLineEdit>(prompt, "EdtSecPass"), QStringLiteral("Key"));
                                    Control<QPushButton>(prompt, "BtnOK")->click();
                                  });
    QCOMPARE(accepted, int(QDialog::Accepted));
    TFrmSecPass cancelled(&main);
    cancelled.SetPassword("Key");
    // Clicking BtnCancel ends ExecSecPass with Rejected.
    QCOMPARE(RunModal([&] { return cancelled.ExecSecPass(&main); },
                      [](QWidget* prompt) { Control<QPushButton>(prompt, "BtnCancel")->click(); }),
             int(QDialog::Rejected));
  }
};

TABULO_QTEST_MAIN(UnitSecPassTest)
#include "UnitSecPassTest.moc"
