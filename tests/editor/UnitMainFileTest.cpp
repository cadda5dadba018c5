// The main window's document commands, offscreen, with the prompts answered
// from a script: the save question, open, save, insert, protected notes,
// drops, hand-overs, and a note that comes back as it was saved.
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/LibTabulo.h"
#include "editor/main/MainDocumentHost.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtCp932.h"
#include "tests/editor/MainWindowParts.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"

using editor::TFrmMain;

namespace {

using forms::TActingPrompts;

QString Q(const std::string& sjis) { return forms::FromCp932(sjis); }

// Answers the next modal dialog once it shows.
void WhenModal(std::function<void(QWidget*)> answer, int tries = 300) {
  QTimer::singleShot(10, [answer, tries] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      answer(dialog);
    else if (tries > 0)
      WhenModal(answer, tries - 1);
  });
}

void Drop(QWidget* target, const QList<QUrl>& urls) {
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  // A drop goes to the widget that took the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  delete mime;
}

}  // namespace

class TestUnitMainFile : public QObject {
  Q_OBJECT

  std::unique_ptr<TActingPrompts> prompts_;
  std::unique_ptr<forms::TScopedPrompts> scoped_;
  std::unique_ptr<TFrmMain> window_;
  std::vector<std::string> passwordsAsked_;
  bool passwordAnswer_ = false;
  std::string dir_;

  TFrmMain& W() { return *window_; }
  std::string Text() { return W().MemInp->Text(); }
  // A data file written by the documents library.
  std::string DataFile(const std::string& name, const std::string& text, const TINIDoc& doc) {
    const std::string path = dir_ + "/" + name;
    std::string errorText;
    if (!WriteDataFile(path, doc, text, errorText)) qFatal("cannot write %s: %s", path.c_str(), errorText.c_str());
    return path;
  }
  TINIDoc ProtectedDoc() {
    TINIDoc doc;
    INIRecToINIDoc(INIRec, doc);
    doc.SecPass = "Key";
    return doc;
  }
  void Edit(const std::string& text) {
    W().MemInp->SelectAll();
    W().MemInp->SetSelText(text);
    QVERIFY(W().MemInp->Modified());
  }
  // A window given `native` (its bytes as the system names the file) on its
  // command line, or handed it over by a second start after its first idle
  // pass.
  std::unique_ptr<TFrmMain> Started(const std::string& native, bool handedOver) {
    if (!handedOver) return std::make_unique<TFrmMain>(std::vector<std::string>{native});
    auto window = std::make_unique<TFrmMain>();
    if (!QTest::qWaitFor([] { return editor::Busy == 0; })) qFatal("no idle pass");
    window->WMCopyData(native);
    return window;
  }
  forms::TMessageRequest LastMessage() {
    return prompts_->Messages().empty() ? forms::TMessageRequest() : prompts_->Messages().back();
  }

  // The last message asked whether to save over the note's file at path,
  // which is no longer as it was read or last saved (`how`), No being the
  // default.
  bool LastIsChangedFileQuestion(const std::string& path, const QString& how) {
    const forms::TMessageRequest question = LastMessage();
    return question.Caption == QStringLiteral("保存確認") && question.Text == Q(path) + QStringLiteral("\n") + how &&
           question.Buttons == (QMessageBox::Yes | QMessageBox::No) && question.DefaultButton == QMessageBox::No;
  }
  bool LastIsReplacedFileQuestion(const std::string& path) {
    return LastIsChangedFileQuestion(
        path, QStringLiteral(" は開いたときとは別のファイルに置き換えられています。上書きしますか？"));
  }

 private slots:
  void init() {
    prompts_ = std::make_unique<TActingPrompts>();
    scoped_ = std::make_unique<forms::TScopedPrompts>(*prompts_);
    passwordsAsked_.clear();
    passwordAnswer_ = false;
    editor::SetSecPassPrompt([this](QWidget*, const std::string& password) {
      passwordsAsked_.push_back(password);
      return passwordAnswer_;
    });
    static int n = 0;
    dir_ = MakeTestDir("file" + std::to_string(++n));
    window_ = std::make_unique<TFrmMain>();
  }
  void cleanup() {
    window_.reset();
    editor::SetSecPassPrompt({});
    scoped_.reset();
    prompts_.reset();
  }

  void newAsksOnlyForAModifiedNote() {
    QCOMPARE(W().windowTitle(), QStringLiteral("(無題) - タブロ"));
    Action(&W(), "MINew")->trigger();
    QCOMPARE(prompts_->Messages().size(), size_t(0));

    Edit("a=1");
    prompts_->QueueMessage(QMessageBox::Cancel);
    Action(&W(), "MINew")->trigger();
    const forms::TMessageRequest question = LastMessage();
    QCOMPARE(question.Caption, QStringLiteral("保存確認"));
    QCOMPARE(question.Text, QStringLiteral("(無題)\n は更新されています。保存しますか？"));
    QCOMPARE(question.Icon, QMessageBox::Question);
    QCOMPARE(question.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(question.DefaultButton, QMessageBox::Cancel);
    QCOMPARE(Text(), std::string("a=1\r\n"));

    // Yes on an untitled note asks for a name; cancelling it cancels New.
    prompts_->QueueMessage(QMessageBox::Yes);
    prompts_->QueueFile(std::nullopt);
    Action(&W(), "MINew")->trigger();
    QCOMPARE(prompts_->Files().back().Title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(Text(), std::string("a=1\r\n"));
    QVERIFY(W().MemInp->Modified());

    prompts_->QueueMessage(QMessageBox::No);
    Action(&W(), "MINew")->trigger();
    QCOMPARE(Text(), std::string());
    QVERIFY(!W().MemInp->Modified());
    QCOMPARE(W().PanelText(1), QString());
    QCOMPARE(W().windowTitle(), QStringLiteral("(無題) - タブロ"));
  }

  // A note saved, closed and started again with its path comes back as it was.
  void roundTripKeepsTheTextBytesAndEverySetting() {
    TINIDoc doc;
    INIRecToINIDoc(INIRec, doc);
    doc.CalFlg = true;
    doc.CalType = 2;
    doc.CalClm = -1;
    doc.KanmaFlg = true;
    doc.ReplaceMul = SJ("×");
    doc.NoDispROUND = true;
    doc.AddinAns = 2;
    doc.AnsHensu = "x";
    const std::string text = SJ("# 計算書\r\n10/3 = x\r\nx*2 = y\r\n");
    const std::string path = DataFile(SJ("計算.kqd"), text, doc);

    prompts_->QueueFile(Q(path));
    Action(&W(), "MIOpen")->trigger();
    QCOMPARE(prompts_->Files().back().Title, QStringLiteral("開く"));
    QCOMPARE(prompts_->Files().back().Filter, QStringLiteral("*.kqd (*.kqd)"));
    QCOMPARE(W().windowTitle(), Q(path) + QStringLiteral(" - タブロ"));
    QCOMPARE(W().PanelText(1), QString());
    QCOMPARE(Text(), text);
    QVERIFY(INIDoc == doc);
    QCOMPARE(W().OpenDialog->InitialDir, dir_ + "/");

    Action(&W(), "MIUpdate")->trigger();  // saved unchanged, under its name
    QCOMPARE(prompts_->Files().size(), size_t(1));
    TINIDoc back;
    std::string backText, errorText;
    QVERIFY(ReadDataFile(path, back, backText, errorText));
    QCOMPARE(backText, text);
    QVERIFY(back == doc);

    // Closed, then started with the file's path.
    Edit(SJ("# 計算書\r\n10/3 = x"));
    Action(&W(), "MISaveEnd")->trigger();
    window_.reset();
    INIDoc = TINIDoc();
    window_ = std::make_unique<TFrmMain>(std::vector<std::string>{QFile::encodeName(Q(path)).toStdString()});
    QCOMPARE(Text(), SJ("# 計算書\r\n10/3 = x\r\n"));
    QVERIFY(INIDoc == doc);
    QCOMPARE(W().FileName(), path);
    QVERIFY(!W().MemInp->Modified());
  }

  // The note's file replaced after it was opened, by a link to another file
  // of the user's (as another user can in a shared folder): 上書き保存 asks
  // first, and No writes nothing.
  void aSaveOverAnotherFilePutInThePlaceOfTheNoteAsksFirst() {
    TINIDoc doc;
    INIRecToINIDoc(INIRec, doc);
    const std::string path = DataFile("a.kqd", "a=1\r\n", doc);
    const std::string other = dir_ + "/private.txt";
    WriteWholeFile(other, "the user's own file");
    prompts_->QueueFile(Q(path));
    Action(&W(), "MIOpen")->trigger();
    Edit("b=2");
    std::filesystem::remove(path);
    std::filesystem::create_symlink(other, path);

    prompts_->QueueMessage(QMessageBox::No);
    Action(&W(), "MIUpdate")->trigger();
    QVERIFY(LastIsReplacedFileQuestion(path));
    QCOMPARE(ReadWholeFile(other), std::string("the user's own file"));
    QVERIFY(W().MemInp->Modified());

    prompts_->QueueMessage(QMessageBox::Yes);
    Action(&W(), "MIUpdate")->trigger();
    QCOMPARE(prompts_->Messages().size(), size_t(2));
    QVERIFY(!W().MemInp->Modified());
    TINIDoc back;
    std::string text, errorText;
    QVERIFY(ReadDataFile(other, back, text, errorText));
    QCOMPARE(text, std::string("b=2\r\n"));
    // Saved: no question the next time.
    Edit("c=3");
    Action(&W(), "MIUpdate")->trigger();
    QCOMPARE(prompts_->Messages().size(), size_t(2));
  }

  // The note's file changed in place by someone else after it was read (its
  // owner grows it with truncate, or touches it; the inode stays): 上書き保存
  // asks the same question, No being the default, and No writes nothing. The
  // user's own saves, in place too (the note has a second name), change size
  // and time without making the next save ask.
  void aSaveOverTheNotesFileChangedByAnotherAsksFirst() {
    TINIDoc doc;
    INIRecToINIDoc(INIRec, doc);
    const std::string path = DataFile("shared.kqd", "a=1\r\n", doc);
    std::filesystem::create_hard_link(path, dir_ + "/second-name.kqd");
    const auto fileStat = [&] {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) qFatal("cannot stat %s", path.c_str());
      return st;
    };
    const ino_t inode = fileStat().st_ino;
    W().OpenDataFile(path);
    for (const char* text : {"b=2", "b=2222222222", "b"}) {
      Edit(text);
      Action(&W(), "MIUpdate")->trigger();
      QVERIFY(!W().MemInp->Modified());
    }
    QCOMPARE(fileStat().st_ino, inode);
    QCOMPARE(prompts_->Messages().size(), size_t(0));

    QCOMPARE(::truncate(path.c_str(), off_t(1) << 20), 0);
    Edit("c=3");
    Action(&W(), "MIUpdate")->trigger();  // unanswered: the default button
    QCOMPARE(prompts_->Messages().size(), size_t(1));
    QVERIFY(
        LastIsChangedFileQuestion(path, QStringLiteral(" は前回保存したときから変更されています。上書きしますか？")));
    QCOMPARE(fileStat().st_size, off_t(1) << 20);
    QVERIFY(W().MemInp->Modified());

    prompts_->QueueMessage(QMessageBox::Yes);
    Action(&W(), "MIUpdate")->trigger();
    QVERIFY(!W().MemInp->Modified());
    TINIDoc back;
    std::string text, errorText;
    QVERIFY(ReadDataFile(path, back, text, errorText));
    QCOMPARE(text, std::string("c=3\r\n"));

    // Touched, size unchanged, within the same second where the file system
    // keeps finer times.
    const struct stat saved = fileStat();
    timespec times[2] = {{0, UTIME_OMIT}, saved.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1'000'000'000;
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    if (fileStat().st_mtim.tv_nsec == saved.st_mtim.tv_nsec) {
      times[1] = saved.st_mtim;
      --times[1].tv_sec;
      QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    Edit("d=4");
    prompts_->QueueMessage(QMessageBox::No);
    Action(&W(), "MIUpdate")->trigger();
    QCOMPARE(prompts_->Messages().size(), size_t(3));
    QVERIFY(W().MemInp->Modified());
    QVERIFY(ReadDataFile(path, back, text, errorText));
    QCOMPARE(text, std::string("c=3\r\n"));
  }

  void openAnsweredNoThenCancelledGivesUpNothing() {
    Edit("a=1");
    prompts_->QueueMessage(QMessageBox::No);
    prompts_->QueueFile(std::nullopt);
    Action(&W(), "MIOpen")->trigger();
    QCOMPARE(Text(), std::string("a=1\r\n"));
    QVERIFY(W().MemInp->Modified());
    QCOMPARE(W().PanelText(1), QStringLiteral("変更あり"));
  }

  void aProtectedNoteOpensOnlyWithItsPassword() {
    const std::string path = DataFile("locked.kqd", "b=2\r\n", ProtectedDoc());
    Edit("a=1");
    const TINIDoc before = INIDoc;
    prompts_->QueueMessage(QMessageBox::No);
    prompts_->QueueFile(Q(path));
    Action(&W(), "MIOpen")->trigger();
    QCOMPARE(passwordsAsked_, std::vector<std::string>{"Key"});
    QCOMPARE(Text(), std::string("a=1\r\n"));
    QVERIFY(INIDoc == before);
    QCOMPARE(W().FileName(), std::string());

    passwordAnswer_ = true;
    prompts_->QueueMessage(QMessageBox::No);
    prompts_->QueueFile(Q(path));
    Action(&W(), "MIOpen")->trigger();
    QCOMPARE(Text(), std::string("b=2\r\n"));
    QCOMPARE(INIDoc.SecPass, std::string("Key"));
  }

  // The password prompt itself, as the program shows it.
  void thePasswordPromptGuardsInsertion() {
    editor::SetSecPassPrompt({});
    const std::string path = DataFile("guarded.kqd", "g=1\r\n", ProtectedDoc());
    const auto answer = [](const char* typed, const char* button) {
      WhenModal([typed, button](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("パスワードを入力してください。"));
        dialog->findChild<QLineEdit*>(QStringLiteral("EdtSecPass"))->setText(QString::fromLatin1(typed));
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
      });
    };
    W().MemInp->SetText("x");
    answer("", "BtnCancel");
    prompts_->QueueFile(Q(path));
    Action(&W(), "MICursorRead")->trigger();
    QCOMPARE(Text(), std::string("x\r\n"));
    answer("Key", "BtnOK");
    prompts_->QueueFile(Q(path));
    Action(&W(), "MICursorRead")->trigger();
    QCOMPARE(Text(), std::string("g=1\r\nx\r\n"));
    QCOMPARE(prompts_->Messages().size(), size_t(0));
  }

  void insertPutsTheCaretAtTheStartOfTheInsertedText() {
    const std::string named = DataFile("named.kqd", "12345\r\n", TINIDoc());
    W().OpenDataFile(named);
    INIDoc.CalClm = 3;
    const TINIDoc before = INIDoc;
    const std::string path = DataFile("piece.kqd", "x=7\r\n", ProtectedDoc());
    W().MemInp->SetSelStart(1);
    W().MemInp->SetSelLength(2);
    passwordAnswer_ = true;
    prompts_->QueueFile(Q(path));
    Action(&W(), "MICursorRead")->trigger();
    QCOMPARE(passwordsAsked_.size(), size_t(1));
    QCOMPARE(Text(), std::string("1x=7\r\n45\r\n"));
    QCOMPARE(W().MemInp->SelStart(), 1);
    QVERIFY(W().MemInp->Modified());
    QVERIFY(INIDoc == before);
    QCOMPARE(W().windowTitle(), Q(named) + QStringLiteral(" - タブロ"));
    QCOMPARE(prompts_->Messages().size(), size_t(0));  // no save question
  }

  void aFailedWriteKeepsTheNoteAndTheWindowOpen() {
    const std::string path = DataFile("gone.kqd", "a=1\r\n", TINIDoc());
    W().OpenDataFile(path);
    W().show();
    Edit("a=2");
    // The note's folder is replaced by a file: the write must fail.
    QVERIFY(QDir(Q(dir_)).removeRecursively());
    WriteWholeFile(dir_, "");

    Action(&W(), "MISaveEnd")->trigger();
    QCOMPARE(LastMessage().Caption, QStringLiteral("書き込みエラー"));
    QCOMPARE(LastMessage().Icon, QMessageBox::Critical);
    QVERIFY(W().isVisible());

    prompts_->QueueMessage(QMessageBox::Yes);
    W().close();
    QVERIFY(W().isVisible());
    QCOMPARE(LastMessage().Caption, QStringLiteral("書き込みエラー"));
    QCOMPARE(W().FileName(), path);
    QCOMPARE(Text(), std::string("a=2\r\n"));
    QVERIFY(W().MemInp->Modified());

    // Save as somewhere writable: renamed, not modified.
    const std::string other = MakeTestDir("file-other") + "/other.kqd";
    prompts_->QueueFile(Q(other));
    Action(&W(), "MINewName")->trigger();
    QCOMPARE(W().windowTitle(), Q(other) + QStringLiteral(" - タブロ"));
    QVERIFY(!W().MemInp->Modified());
    W().close();
    QVERIFY(!W().isVisible());
  }

  void dropsTakeOneLocalDataFile() {
    const std::string data = DataFile("drop.kqd", "c=3\r\n", TINIDoc());
    const std::string text = dir_ + "/plain.txt";
    WriteWholeFile(text, "not a data file");
    const QUrl dataUrl = QUrl::fromLocalFile(Q(data));

    Drop(&W(), {dataUrl, QUrl::fromLocalFile(Q(text))});
    QCOMPARE(LastMessage().Text, QStringLiteral("ドロップできるファイルは１つです。"));
    QCOMPARE(LastMessage().Caption, QStringLiteral("ドロップエラー"));
    QCOMPARE(LastMessage().Icon, QMessageBox::Critical);

    Drop(&W(), {QUrl(QStringLiteral("https://example.invalid/drop.kqd"))});
    Drop(&W(), {QUrl::fromLocalFile(Q(dir_ + "/missing.kqd"))});
    QCOMPARE(prompts_->Messages().size(), size_t(1));

    Drop(W().MemInp, {QUrl::fromLocalFile(Q(text))});
    QCOMPARE(LastMessage().Caption, QStringLiteral("読み込みエラー"));

    Drop(W().MemInp, {dataUrl});
    QCOMPARE(Text(), std::string("c=3\r\n"));
    QCOMPARE(W().FileName(), data);
  }

  void handOversWaitForAnIdlePassAndNeverRunInsideAnotherCommand() {
    const std::string first = DataFile("first.kqd", "f=1\r\n", TINIDoc());
    const std::string second = DataFile("second.kqd", "s=2\r\n", TINIDoc());
    W().WMCopyData(first);  // before the first idle pass
    QCOMPARE(W().FileName(), std::string());
    QTRY_COMPARE(editor::Busy, uint8_t(0));
    W().WMCopyData(first);
    W().WMCopyData(second);  // the same burst
    QCOMPARE(W().FileName(), first);

    // A drop and a hand-over while the save question of Open is on screen.
    Edit("e=5");
    QTRY_COMPARE(editor::Busy, uint8_t(0));
    prompts_->DuringMessage = [&] {
      W().WMCopyData(second);
      Drop(&W(), {QUrl::fromLocalFile(Q(second))});
    };
    prompts_->QueueMessage(QMessageBox::Yes);
    const std::string third = DataFile("third.kqd", "t=3\r\n", TINIDoc());
    prompts_->QueueFile(Q(third));
    Action(&W(), "MIOpen")->trigger();
    QCOMPARE(W().FileName(), third);
    std::string savedText, errorText;
    TINIDoc savedDoc;
    QVERIFY(ReadDataFile(first, savedDoc, savedText, errorText));
    QCOMPARE(savedText, std::string("e=5\r\n"));  // the first note kept its own text
    QVERIFY(ReadDataFile(second, savedDoc, savedText, errorText));
    QCOMPARE(savedText, std::string("s=2\r\n"));
    QCOMPARE(prompts_->Messages().size(), size_t(1));
  }

  // Something that exists but is no readable file, named on the command line
  // or handed over: the reader's error, and never a wait on a pipe. A path
  // that names nothing stays silent.
  void unreadablePathsShowTheReadErrorMissingOnesNothing() {
    const std::string pipe = dir_ + "/pipe.kqd";
    QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
    const QString notAFile = QStringLiteral("\n通常のファイルではありません（パイプや装置など）。");
    for (const std::string& native : {pipe, std::string("/dev/zero")}) {
      for (bool handedOver : {false, true}) {
        const size_t before = prompts_->Messages().size();
        const std::unique_ptr<TFrmMain> window = Started(native, handedOver);
        QVERIFY2(prompts_->Messages().size() == before + 1, native.c_str());
        QCOMPARE(LastMessage().Text, QStringLiteral("ファイル読み込み中にエラーが発生しました。") + notAFile);
        QCOMPARE(LastMessage().Caption, QStringLiteral("読み込みエラー"));
        QCOMPARE(window->FileName(), std::string());
      }
    }
    const size_t before = prompts_->Messages().size();
    const std::string missing = dir_ + "/missing-\xC3\xA9.kqd";
    TFrmMain fromCommandLine({missing});
    QTRY_COMPARE(editor::Busy, uint8_t(0));
    fromCommandLine.WMCopyData(missing);
    fromCommandLine.WMCopyData(dir_ + "/missing.kqd");
    fromCommandLine.WMCopyData(dir_ + "/missing-sj\x82\xA0.kqd");
    QCOMPARE(prompts_->Messages().size(), before);
  }

  // A file there under a name the system cannot hold (Shift_JIS bytes, a
  // character code page 932 lacks), from the command line, a second start, a
  // drop or the open dialog: the read error with a reason naming the file;
  // the note stays untitled and nothing is asked first.
  void aFileWhoseNameCannotBeHeldIsToldWithItsName() {
    const struct {
      std::string name;
      QString shown;
    } cases[] = {
        {"sj\x82\xA0.kqd", QStringLiteral("sj\\x82\\xA0.kqd")},
        {"\xC3\xBC.kqd", QStringLiteral("\\u00FC.kqd")},
    };
    for (const auto& c : cases) {
      const std::string native = dir_ + "/" + c.name;
      WriteWholeFile(native, "x");
      const QString expected = QStringLiteral("ファイル読み込み中にエラーが発生しました。\nファイル名 ") + Q(dir_) +
                               QLatin1Char('/') + c.shown +
                               QStringLiteral(" にはこのプログラムで扱えない文字が含まれています。");
      const auto told = [&](const char* how) {
        QVERIFY2(LastMessage().Text == expected, qPrintable(LastMessage().Text + QLatin1Char(' ') + how));
        QCOMPARE(LastMessage().Caption, QStringLiteral("読み込みエラー"));
        QCOMPARE(LastMessage().Icon, QMessageBox::Critical);
      };
      for (bool handedOver : {false, true}) {
        const size_t before = prompts_->Messages().size();
        const std::unique_ptr<TFrmMain> window = Started(native, handedOver);
        QCOMPARE(prompts_->Messages().size(), before + 1);
        told(handedOver ? "handed over" : "command line");
        QCOMPARE(window->FileName(), std::string());
      }

      Edit("a=1");  // modified: a drop that cannot open asks nothing
      const size_t before = prompts_->Messages().size();
      QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(native).toPercentEncoding("/"));
      Drop(&W(), {url});
      QCOMPARE(prompts_->Messages().size(), before + 1);
      told("dropped");

      // Qt's dialog gives the name as its text: bytes that are not UTF-8
      // come back lost, and a name that is no such file is refused as well.
      prompts_->QueueMessage(QMessageBox::No);
      prompts_->QueueFile(QFile::decodeName(native.c_str()));
      Action(&W(), "MIOpen")->trigger();
      QCOMPARE(LastMessage().Caption, QStringLiteral("読み込みエラー"));
      QVERIFY(LastMessage().Text.contains(QStringLiteral("\nファイル名 ") + Q(dir_) + QLatin1Char('/')));
      QCOMPARE(W().FileName(), std::string());
      QCOMPARE(Text(), std::string("a=1\r\n"));
    }
  }
};

TABULO_QTEST_MAIN(TestUnitMainFile)
#include "UnitMainFileTest.moc"
