// The print command: its messages, the report on the options' paper and font,
// the preview, and a note printed to a PDF file and read back.
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "documents/LibINI.h"
#include "editor/printing/MyPreview.h"
#include "editor/printing/UnitPrint.h"
#include "engine/LibTabuloCalc.h"
#include "forms/AppSetup.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/QtTestMain.h"

using namespace editor;

namespace {

// Prints to the PDF file it is given, as a user would choose in the dialog;
// the printer setup chooses the paper and orientation in Setup, if any.
class TPdfPrinterDialogs : public TPrinterDialogs {
 public:
  // `onlyPage` > 0 prints that page alone.
  explicit TPdfPrinterDialogs(QString path, int onlyPage = 0) : path_(std::move(path)), onlyPage_(onlyPage) {}
  // Called by PrinterSetup; while it is empty PrinterSetup returns false, so the preview's printer
  // setup behaves as if the user cancelled it.
  std::function<void(QPrinter&)> Setup;
  // It runs before the PDF format and file name are set, so a change made here cannot send the
  // output anywhere but path_.
  std::function<void(QPrinter&)> PrintSetup;  // what the print dialog changes
  // Stands in for the printer setup dialog: it either applies Setup and accepts, or cancels when
  // no Setup is given.
  bool PrinterSetup(QWidget*, QPrinter& printer) override {
    if (!Setup) return false;
    Setup(printer);
    return true;
  }
  QString Path() const { return path_; }
  // Stands in for the print dialog and always accepts. The test's change is applied first, then
  // output is forced to the PDF file at path_.
  bool PrintDialog(QWidget*, QPrinter& printer) override {
    if (PrintSetup) PrintSetup(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    // The range is one-based and covers a single page; with onlyPage_ 0 the printer's own range is
    // left as it is.
    if (onlyPage_ > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(onlyPage_, onlyPage_);
    }
    return true;
  }

 private:
  QString path_;
  int onlyPage_;
};

// Only visible previews count, so a preview that was closed but not yet deleted is not found.
QList<TQRMyPreview*> OpenPreviews() {
  QList<TQRMyPreview*> previews;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* preview = qobject_cast<TQRMyPreview*>(widget); preview && preview->isVisible()) previews << preview;
  return previews;
}

// The text of each page of a PDF file, blanks run together.
QStringList PdfPages(const QString& path) {
  // pdftotext writes the text to standard output ("-"), and -layout keeps each line's horizontal
  // arrangement.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A tool that fails to start, runs past 30 seconds or exits with an error yields no pages, so
  // page-count checks fail instead of hanging.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  QString text = QString::fromUtf8(process.readAllStandardOutput());
  // Runs of spaces and tabs become one space, so contains() checks do not depend on how wide the
  // layout spaced the columns.
  text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
  // Pages are split at the form feeds that separate them. A blank piece after the last form feed
  // is dropped so that it is not counted as an extra page.
  QStringList pages = text.split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The footer "page / pages" on a page's text; the layout puts the number
// right against the "/", so the reading may join them.
bool HasFooter(const QString& page, int number, int count) {
  // For number 2 and count 3 this matches "2 / 3", "2/3" or "2 /3", but not "12 / 3", because the
  // number must follow whitespace or the start of the text.
  return page.contains(QRegularExpression(QStringLiteral("(^|\\s)%1 ?/ ?%2(\\s|$)").arg(number).arg(count)));
}

void ClosePreviews() {
  for (TQRMyPreview* preview : OpenPreviews()) preview->close();
  // Posted deferred deletions are delivered now, so objects that close() scheduled for deletion
  // are gone before the next test looks for previews.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestPrint : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all tests; the calc engine created here is freed in cleanupTestCase.
  void initTestCase() {
    forms::SetUpApplication(*qApp);
    CreateCalcEngine();
  }
  void cleanupTestCase() { FreeCalcEngine(); }
  // Runs before each test. The tests set INIRec fields such as margins, font size and orientation
  // without restoring them, and rely on this call.
  void init() { LoadOptions(INIRec); }
  // Each test therefore starts with no preview open, so the counts from OpenPreviews start at
  // zero.
  void cleanup() { ClosePreviews(); }

  // An empty note gives exactly one information message. It opens no preview, leaves FrmPrint null
  // and leaves the command enabled.
  void EmptyNoteOnlySaysSo() {
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    QAction command;
    ExecPrint(nullptr, "", SJ("(無題)"), {&command});
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(prompts.Messages()[0].Text, QStringLiteral("印刷する情報はありません。"));
    QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("情報"));
    QCOMPARE(prompts.Messages()[0].Icon, QMessageBox::Information);
    QVERIFY(OpenPreviews().isEmpty());
    QVERIFY(!FrmPrint);
    QVERIFY(command.isEnabled());
  }

  void UntitledNoteOfTwoPagesPrintsToPdf() {
    const QString pdf = QString::fromStdString(MakeTestDir("print-pdf")) + QStringLiteral("/note.pdf");
    TPdfPrinterDialogs dialogs(pdf);
    SetPrinterDialogs(&dialogs);
    QAction command;
    // Two breaks follow each other with no line between them; the expected result is two pages,
    // not three.
    ExecPrint(nullptr, "1 = a\r\n<P>\r\n<P>\r\n2 = b\r\n", SJ("(無題)"), {&command});

    const QList<TQRMyPreview*> previews = OpenPreviews();
    QCOMPARE(previews.size(), 1);
    TQRMyPreview* preview = previews.first();
    QCOMPARE(preview->PageCount(), 2);  // no empty page between the two breaks
    QCOMPARE(GetPrintPageCount(), 2);
    // While the preview is open, the command passed to ExecPrint stays disabled.
    QVERIFY(!command.isEnabled());

    // Page navigation.
    preview->LastPage->trigger();
    QCOMPARE(preview->CurrentPage(), 2);
    // On the last page, the next-page action is disabled.
    QVERIFY(!preview->NextPage->isEnabled());
    preview->PrevPage->trigger();
    QCOMPARE(preview->CurrentPage(), 1);
    preview->ZoomTo100->trigger();
    QCOMPARE(preview->QRPreview->zoomFactor(), 1.0);

    // Printing goes through the dialogs set above, so the pages are written to the PDF file and
    // not to a real printer.
    preview->Print->trigger();
    // dialogs is a local object, so it is unregistered before it goes out of scope.
    SetPrinterDialogs(nullptr);
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages[0].contains(QStringLiteral("(無題)")) && pages[0].contains(QStringLiteral("1 = a")),
             qPrintable(pages[0]));
    QVERIFY2(HasFooter(pages[0], 1, 2), qPrintable(pages[0]));
    QVERIFY2(pages[1].contains(QStringLiteral("(無題)")) && pages[1].contains(QStringLiteral("2 = b")),
             qPrintable(pages[1]));
    QVERIFY2(HasFooter(pages[1], 2, 2), qPrintable(pages[1]));

    // A second print command while the preview is open opens nothing.
    ExecPrint(nullptr, "3 = c\r\n", SJ("(無題)"), {&command});
    QCOMPARE(OpenPreviews().size(), 1);

    // Closing the preview clears FrmPrint and enables the command again once the deferred
    // deletions have run.
    preview->ExitButton->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(OpenPreviews().isEmpty());
    QVERIFY(!FrmPrint);
    QVERIFY(command.isEnabled());
  }

  void APageRangePrintsThosePagesAndThePreviewKeepsAll() {
    const QString pdf = QString::fromStdString(MakeTestDir("print-range")) + QStringLiteral("/note.pdf");
    // Only page 2 is printed. Its footer still reads 2 / 3, and the preview keeps all three pages.
    TPdfPrinterDialogs dialogs(pdf, 2);
    SetPrinterDialogs(&dialogs);
    ExecPrint(nullptr, "1 = a\r\n<P>\r\n2 = b\r\n<P>\r\n3 = c\r\n", SJ("(無題)"), {});
    QCOMPARE(OpenPreviews().size(), 1);
    TQRMyPreview* preview = OpenPreviews().first();
    preview->Print->trigger();
    SetPrinterDialogs(nullptr);
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(QStringLiteral("2 = b")) && HasFooter(pages[0], 2, 3), qPrintable(pages[0]));
    QCOMPARE(preview->PageCount(), 3);
  }

  void HeaderAndFooterFollowTheOptions() {
    const QString pdf = QString::fromStdString(MakeTestDir("print-bands")) + QStringLiteral("/note.pdf");
    TPdfPrinterDialogs dialogs(pdf);
    SetPrinterDialogs(&dialogs);
    // With header and footer off and a note made only of breaks, the single page has no text at
    // all.
    INIRec.CONF_PrtHead = false;
    INIRec.CONF_PrtFoot = false;
    // Page breaks only: one page, here without header and footer.
    ExecPrint(nullptr, "<P>\r\n<P>\r\n", SJ("(無題)"), {});
    QCOMPARE(OpenPreviews().size(), 1);
    QCOMPARE(OpenPreviews().first()->PageCount(), 1);
    OpenPreviews().first()->Print->trigger();
    SetPrinterDialogs(nullptr);
    QFileInfo file(pdf);
    QVERIFY(file.exists());
    // The file exists, but its one page holds no header, footer or detail line.
    QCOMPARE(PdfPages(pdf).join(QString()).trimmed(), QString());
  }

  void BreaksOnlyStillGiveOnePageWithHeaderAndFooter() {
    // No printer dialogs are set here. The report keeps the note's name as its file-name label,
    // has no records (breaks alone add none) and counts one page.
    ExecPrint(nullptr, "<P>\r\n", SJ("/home/u/note.kqd"), {});
    QVERIFY(FrmPrint);
    QCOMPARE(FrmPrint->CDataSet.size(), size_t(0));
    QCOMPARE(FrmPrint->QRLblFileName, QStringLiteral("/home/u/note.kqd"));
    QCOMPARE(FrmPrint->QRTotalPage, QStringLiteral("1"));
  }

  void DetailLinesFollowAtThirteenPixels() {
    // The default font of 10 points is 13 pixels high: 76 lines on an A4
    // page with 10 mm margins, header and footer.
    const QString pdf = QString::fromStdString(MakeTestDir("print-pitch")) + QStringLiteral("/note.pdf");
    TPdfPrinterDialogs dialogs(pdf);
    SetPrinterDialogs(&dialogs);
    std::string note;
    // The lines run from "1 = v1" to "100 = v100"; at 76 lines a page the first page holds 1–76
    // and the second holds 77–100.
    for (int i = 1; i <= 100; ++i) note += std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
    ExecPrint(nullptr, note, SJ("(無題)"), {});
    QCOMPARE(OpenPreviews().size(), 1);
    QCOMPARE(GetPrintPageCount(), 2);
    OpenPreviews().first()->Print->trigger();
    SetPrinterDialogs(nullptr);
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages[0].contains(QStringLiteral("76 = v76")) && !pages[0].contains(QStringLiteral("77 = v77")),
             qPrintable(pages[0]));
    QVERIFY2(pages[1].contains(QStringLiteral("77 = v77")) && pages[1].contains(QStringLiteral("100 = v100")),
             qPrintable(pages[1]));
  }

  void PrinterSetupCutsTheLinesAgainForTheNewBand() {
    // Forty lines of 130 characters: whole on a landscape A4 band, in two
    // pieces each on a portrait one. The paper and orientation change in the
    // preview's printer setup or in the print dialog.
    INIRec.CONF_PrtMuki = SJ("横");
    QStringList longLines;
    std::string note;
    for (int i = 1; i <= 40; ++i) {
      // Each line starts with a unique zero-padded label, such as "L01-", and is then filled with
      // letters up to 130 characters. No line can match inside another, so the check below finds
      // each one whole.
      QString line = QStringLiteral("L%1-").arg(i, 2, 10, QLatin1Char('0'));
      for (int k = 0; line.size() < 130; ++k) line += QChar(u'a' + (k + i) % 26);
      longLines << line;
      note += "\"" + line.toStdString() + "\"\r\n";
    }
    const QString pdf = QString::fromStdString(MakeTestDir("print-setup")) + QStringLiteral("/note.pdf");
    TPdfPrinterDialogs dialogs(pdf);
    SetPrinterDialogs(&dialogs);
    ExecPrint(nullptr, note, SJ("(無題)"), {});
    QCOMPARE(OpenPreviews().size(), 1);
    TQRMyPreview* preview = OpenPreviews().first();
    QCOMPARE(preview->PageCount(), 1);
    // On landscape A4 all 40 lines fit uncut, so there is one record per line and one page.
    QCOMPARE(FrmPrint->CDataSet.size(), size_t(40));

    // Records is the count after the lines are cut again: 80 means each 130-character line split
    // in two. On A5 landscape, 80 records at 33 lines a page give 33 + 33 + 14, which is 3 pages.
    const struct {
      QPageSize::PageSizeId Paper;
      QPageLayout::Orientation Orientation;
      bool InPrintDialog;  // else in the printer setup
      size_t Records;
      int Pages;
    } rows[] = {
        {QPageSize::A4, QPageLayout::Portrait, false, 80, 2},   // 76 lines a page
        {QPageSize::A3, QPageLayout::Landscape, false, 40, 1},  //
        {QPageSize::A5, QPageLayout::Landscape, false, 80, 3},  // 33 lines a page
        {QPageSize::A4, QPageLayout::Landscape, true, 40, 1},   //
        {QPageSize::A4, QPageLayout::Portrait, true, 80, 2},    //
    };
    for (const auto& row : rows) {
      // The lambda holds row by reference; row stays valid for the whole loop body in which the
      // lambda is used.
      const auto change = [&row](QPrinter& printer) {
        printer.setPageSize(QPageSize(row.Paper));
        printer.setPageOrientation(row.Orientation);
      };
      if (row.InPrintDialog) {
        dialogs.PrintSetup = change;
      } else {
        dialogs.Setup = change;
        // The action calls PrinterSetup, which applies Setup; Setup stays assigned afterwards, but
        // the print-dialog rows never trigger this action.
        preview->PrintSetup->trigger();
      }
      preview->Print->trigger();
      // Cleared so that a later printer-setup row is not changed again by this row's print dialog.
      dialogs.PrintSetup = nullptr;
      QCOMPARE(FrmPrint->CDataSet.size(), row.Records);
      QCOMPARE(preview->PageCount(), row.Pages);
      QCOMPARE(GetPrintPageCount(), row.Pages);
      // No line is wider than the band.
      const int width = FrmPrint->CharsPerLine(false, 0);
      for (const TPrintRecord& record : FrmPrint->CDataSet) QVERIFY(record.QRTxtLine.size() <= size_t(width));

      const QStringList pages = PdfPages(pdf);
      QCOMPARE(pages.size(), row.Pages);
      // The detail lines in order, without headers and footers.
      const QRegularExpression band(QStringLiteral("^(\\(無題\\)|\\d+ ?/ ?\\d+)$"));
      QString printed;
      for (const QString& page : pages)
        for (const QString& line : page.split(QLatin1Char('\n')))
          if (!band.match(line.trimmed()).hasMatch()) printed += line.trimmed();
      for (const QString& line : longLines) QVERIFY2(printed.contains(line), qPrintable(line));
      QVERIFY2(HasFooter(pages.last(), row.Pages, row.Pages), qPrintable(pages.last()));
    }
    SetPrinterDialogs(nullptr);
  }

  void PrinterSetupWithoutRoomKeepsThePagesAndSaysSo() {
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    TPdfPrinterDialogs dialogs(QString::fromStdString(MakeTestDir("print-noroom")) + QStringLiteral("/note.pdf"));
    dialogs.Setup = [](QPrinter& printer) {
      // The left and right margins together take 209 mm of the width; the test expects the report
      // to refuse this layout.
      printer.setPageMargins(QMarginsF(105, 10, 104, 10), QPageLayout::Millimeter);
    };
    SetPrinterDialogs(&dialogs);
    ExecPrint(nullptr, "1 = a\r\n<P>\r\n2 = b\r\n", SJ("(無題)"), {});
    QCOMPARE(OpenPreviews().size(), 1);
    TQRMyPreview* preview = OpenPreviews().first();
    // The margins in use before either change, for comparing after both have been refused.
    const QMarginsF margins = FrmPrint->QuickRep()->pageLayout().margins(QPageLayout::Millimeter);
    // The same margins chosen in the printer setup, then in the print dialog.
    preview->PrintSetup->trigger();
    dialogs.PrintSetup = dialogs.Setup;
    preview->Print->trigger();
    SetPrinterDialogs(nullptr);
    // One message comes from the printer setup and one from the print dialog. Margins, pages and
    // records are left unchanged, and no PDF is written.
    QCOMPARE(prompts.Messages().size(), size_t(2));
    for (const auto& message : prompts.Messages())
      QCOMPARE(message.Text, QStringLiteral("余白が大きすぎるため、印刷できません。"));
    QCOMPARE(FrmPrint->QuickRep()->pageLayout().margins(QPageLayout::Millimeter), margins);
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(FrmPrint->CDataSet.size(), size_t(2));
    QVERIFY(!QFileInfo::exists(dialogs.Path()));
  }

  void LargeFontsSpaceTheirLinesApart() {
    std::string note;
    for (int i = 1; i <= 60; ++i) note += std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
    const struct {
      int32_t FontSize;
      int Pages;
    } rows[] = {{10, 1}, {30, 3}};
    for (const auto& row : rows) {
      INIRec.CONF_DspFontSize = row.FontSize;
      ExecPrint(nullptr, note, SJ("(無題)"), {});
      QVERIFY(FrmPrint);
      QCOMPARE(FrmPrint->CDataSet.size(), size_t(60));
      QCOMPARE(GetPrintPageCount(), row.Pages);
      // A second ExecPrint while a preview is open opens nothing, so each row closes the previous
      // preview first.
      ClosePreviews();
    }
  }

  void MarginsWithoutRoomPrintNothingAndSaySo() {
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    QAction command;
    // Left and right margins of 150 mm each leave no width. The second call restores them and
    // instead uses top and bottom margins that together reach 290 mm.
    INIRec.CONF_MarginLeft = 150;
    INIRec.CONF_MarginRight = 150;
    ExecPrint(nullptr, "1 = a\r\n", SJ("(無題)"), {&command});
    INIRec.CONF_MarginLeft = 10;
    INIRec.CONF_MarginRight = 10;
    INIRec.CONF_MarginUp = 200;
    INIRec.CONF_MarginDown = 90;
    ExecPrint(nullptr, "1 = a\r\n", SJ("(無題)"), {&command});
    // Each call is refused with a message; no preview stays open, and the command ends up enabled.
    QCOMPARE(prompts.Messages().size(), size_t(2));
    QCOMPARE(prompts.Messages()[0].Text, QStringLiteral("余白が大きすぎるため、印刷できません。"));
    QVERIFY(OpenPreviews().isEmpty());
    QVERIFY(!FrmPrint);
    QVERIFY(command.isEnabled());
  }

  void PaperAndOrientationOfTheOptions() {
    const struct {
      const char* Size;
      const char* Muki;
      QPageSize::PageSizeId Id;
      QPageLayout::Orientation Orientation;
    } rows[] = {
        {"A3", "縦", QPageSize::A3, QPageLayout::Portrait},
        {"A4Small", "横", QPageSize::A4Small, QPageLayout::Landscape},
        {"A5", "", QPageSize::A5, QPageLayout::Portrait},
        {"B4", "縦", QPageSize::JisB4, QPageLayout::Portrait},
        {"B5", "横", QPageSize::JisB5, QPageLayout::Landscape},
        {"Letter", "?", QPageSize::A4, QPageLayout::Portrait},
        {"", "縦", QPageSize::A4, QPageLayout::Portrait},
    };
    for (const auto& row : rows) {
      TFrmPrint report(nullptr);
      // Negative margins are raised to zero. A margin larger than the paper is cut so that the
      // left takes the full width and the right gets nothing, as the checks below show.
      report.SetPage(PrtPaperOf(row.Size), PrtLandscapeOf(SJ(row.Muki)), {-4, 10, 500, 10});
      const QPageLayout layout = report.QuickRep()->pageLayout();
      QCOMPARE(layout.pageSize().id(), row.Id);
      QCOMPARE(layout.orientation(), row.Orientation);
      // Negative and oversized margins are kept on the paper.
      const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
      QCOMPARE(margins.top(), 0.0);
      QCOMPARE(qRound(margins.left()), qRound(layout.fullRect(QPageLayout::Millimeter).width()));
      QCOMPARE(margins.right(), 0.0);
    }
  }

  void CharactersPerLineAreMeasuredOnThePrinterFont() {
    TFrmPrint report(nullptr);
    report.Font.setPointSize(10);
    QPrinter& printer = *report.QuickRep();
    // The printable width in printer pixels, the same unit as the font metrics below, which are
    // built on the printer device.
    const double lineWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    const QFontMetricsF metrics(report.Font, &printer);
    const int width = report.CharsPerLine(false, 80);
    QVERIFY(width > 40);
    // The result is the largest count of 'X' that fits: width characters stay under the line
    // width, and one more reaches it.
    QVERIFY(metrics.horizontalAdvance(QString(width, QLatin1Char('X'))) < lineWidth);
    QVERIFY(metrics.horizontalAdvance(QString(width + 1, QLatin1Char('X'))) >= lineWidth);
    // With true, the count is capped by the second argument: 40 gives 40, while 1000 gives only
    // what fits.
    QCOMPARE(report.CharsPerLine(true, 40), 40);
    QCOMPARE(report.CharsPerLine(true, 1000), width);
    // A larger font puts fewer on a line.
    report.Font.setPointSize(20);
    QVERIFY(report.CharsPerLine(false, 80) < width);
  }
};

TABULO_QTEST_MAIN(TestPrint)
#include "UnitPrintTest.moc"
