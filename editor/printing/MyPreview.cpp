// TQRMyPreview: the report's pages with page navigation, printer setup and print; its replaceable dialogs.
#include "editor/printing/MyPreview.h"

#include <QAction>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include "forms/Prompts.h"

namespace editor {

namespace {

// Page setup serves as printer setup, and the print dialog also offers printing to file and a page
// range. Each returns true only when accepted.
class TQtPrinterDialogs : public TPrinterDialogs {
 public:
  bool PrinterSetup(QWidget* parent, QPrinter& printer) override {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
  bool PrintDialog(QWidget* parent, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
  }
};

TQtPrinterDialogs qtPrinterDialogs;
// The replacement set by SetPrinterDialogs, or null to use the Qt dialogs.
TPrinterDialogs* currentPrinterDialogs = nullptr;

TQRMyPreviewInterface standardPreview;
// The replacement set by SetPreviewInterface, or null to use standardPreview.
TQRMyPreviewInterface* currentPreview = nullptr;

}  // namespace

void NoRoomMessage(QWidget* owner) {
  forms::MessageBox(owner, QStringLiteral("余白が大きすぎるため、印刷できません。"), QStringLiteral("情報"),
                    QMessageBox::Warning);
}

// The installed dialogs when set, otherwise the Qt ones.
TPrinterDialogs& PrinterDialogs() { return currentPrinterDialogs ? *currentPrinterDialogs : qtPrinterDialogs; }

// Returns the previous replacement so a caller can put it back; nullptr brings the Qt dialogs
// back.
TPrinterDialogs* SetPrinterDialogs(TPrinterDialogs* dialogs) {
  TPrinterDialogs* previous = currentPrinterDialogs;
  currentPrinterDialogs = dialogs;
  return previous;
}

TQRMyPreviewInterface& PreviewInterface() { return currentPreview ? *currentPreview : standardPreview; }

// Returns the previous interface so a caller can put it back; nullptr brings standardPreview back.
TQRMyPreviewInterface* SetPreviewInterface(TQRMyPreviewInterface* preview) {
  TQRMyPreviewInterface* previous = currentPreview;
  currentPreview = preview;
  return previous;
}

// Builds the toolbar, then the preview widget, whose paintRequested calls paint_. The dialog
// deletes itself on close.
TQRMyPreview::TQRMyPreview(QPrinter* printer, TPaintReport paint, QWidget* parent)
    : QDialog(parent), printer_(printer), paint_(std::move(paint)) {
  setObjectName(QStringLiteral("QRMyPreview"));
  setWindowTitle(QStringLiteral("印刷プレビュー"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(800, 600);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  // Adds one named toolbar action and connects it to slot, which may be a lambda or a member of
  // this dialog.
  auto button = [this](const char* name, const QString& caption, auto slot) {
    QAction* action = ToolBar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  ZoomToFit = button("ZoomToFit", QStringLiteral("ページ全体"), [this] { QRPreview->fitInView(); });
  ZoomTo100 = button("ZoomTo100", QStringLiteral("100%"), [this] {
    QRPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    QRPreview->setZoomFactor(1.0);
  });
  ZoomToWidth = button("ZoomToWidth", QStringLiteral("幅に合わせる"), [this] { QRPreview->fitToWidth(); });
  ToolBar->addSeparator()->setObjectName(QStringLiteral("Separator1"));
  FirstPage = button("FirstPage", QStringLiteral("先頭"), [this] { GoToPage(1); });
  PrevPage = button("PrevPage", QStringLiteral("前へ"), [this] { GoToPage(CurrentPage() - 1); });
  NextPage = button("NextPage", QStringLiteral("次へ"), [this] { GoToPage(CurrentPage() + 1); });
  LastPage = button("LastPage", QStringLiteral("最後"), [this] { GoToPage(PageCount()); });
  ToolBar->addSeparator()->setObjectName(QStringLiteral("Separator2"));
  PrintSetup = button("PrintSetup", QStringLiteral("プリンタの設定"), &TQRMyPreview::PrinterSetupClick);
  Print = button("Print", QStringLiteral("印刷"), &TQRMyPreview::PrintClick);
  ToolBar->addSeparator()->setObjectName(QStringLiteral("Separator3"));
  ExitButton = button("ExitButton", QStringLiteral("閉じる"), &QWidget::close);
  PageLabel = new QLabel(this);
  PageLabel->setObjectName(QStringLiteral("PageLabel"));
  ToolBar->addSeparator();
  ToolBar->addWidget(PageLabel);

  QRPreview = new QPrintPreviewWidget(printer_, this);
  QRPreview->setObjectName(QStringLiteral("QRPreview"));
  // painted_ keeps paint_'s result for the latest render, for the setup and print handlers to
  // read.
  connect(QRPreview, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* target) { painted_ = paint_(target); });
  connect(QRPreview, &QPrintPreviewWidget::previewChanged, this, &TQRMyPreview::UpdatePageState);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(QRPreview, 1);
  // Builds the pages now, so the page count is known before the window shows.
  QRPreview->updatePreview();
  QRPreview->fitInView();
}

int TQRMyPreview::CurrentPage() const { return QRPreview->currentPage(); }

int TQRMyPreview::PageCount() const { return QRPreview->pageCount(); }

// Clamps to 1..PageCount, so the navigation buttons never leave that range. With no pages nothing
// happens.
void TQRMyPreview::GoToPage(int page) {
  if (PageCount() == 0) return;
  QRPreview->setCurrentPage(qBound(1, page, PageCount()));
  UpdatePageState();
}

// Runs on every preview change. At page 1 of 3, first and previous are off and next and last are
// on.
void TQRMyPreview::UpdatePageState() {
  const int page = CurrentPage();
  const int count = PageCount();
  PageLabel->setText(QStringLiteral(" %1 / %2 ").arg(page).arg(count));
  FirstPage->setEnabled(page > 1);
  PrevPage->setEnabled(page > 1);
  NextPage->setEnabled(page < count);
  LastPage->setEnabled(page < count);
}

// Renders again with the new setup. If the report no longer paints, the old layout is put back and
// the user told.
void TQRMyPreview::PrinterSetupClick() {
  const QPageLayout before = printer_->pageLayout();
  if (!PrinterDialogs().PrinterSetup(this, *printer_)) return;
  QRPreview->updatePreview();
  if (!painted_) KeepLayout(before);
}

// Printing goes through the preview, which runs paint_ again for the printer and so sets painted_.
void TQRMyPreview::PrintClick() {
  const QPageLayout before = printer_->pageLayout();
  if (!PrinterDialogs().PrintDialog(this, *printer_)) return;
  QRPreview->print();
  // Copied now, since the updatePreview below overwrites painted_.
  const bool printed = painted_;
  // The preview shows every page again, on whatever paper the dialog chose.
  printer_->setPrintRange(QPrinter::AllPages);
  printer_->setFromTo(0, 0);
  if (printed)
    QRPreview->updatePreview();
  else
    KeepLayout(before);
}

// Puts back the layout, renders the preview on it and shows the no-room message.
void TQRMyPreview::KeepLayout(const QPageLayout& before) {
  printer_->setPageLayout(before);
  QRPreview->updatePreview();
  NoRoomMessage(this);
}

// Non-modal: shows the dialog and returns it at once; WA_DeleteOnClose frees it on close.
TQRMyPreview* TQRMyPreviewInterface::Show(QPrinter* printer, TPaintReport paint, QWidget* parent) {
  auto* preview = new TQRMyPreview(printer, std::move(paint), parent);
  preview->show();
  return preview;
}

// Modal: exec blocks until the dialog closes, and WA_DeleteOnClose then deletes it, so no pointer
// is returned.
void TQRMyPreviewInterface::ShowModal(QPrinter* printer, TPaintReport paint, QWidget* parent) {
  auto* preview = new TQRMyPreview(printer, std::move(paint), parent);
  preview->exec();
}

}  // namespace editor
