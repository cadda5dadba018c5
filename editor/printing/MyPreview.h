#pragma once
// The print preview: the report's pages with zoom, page navigation, printer
// setup and print (no saving or loading of reports), and the printer dialogs
// behind its buttons, replaceable so that tests never wait in a dialog.
#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPageLayout;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace editor {

// The printer setup and print dialogs. The programs use Qt's; a test puts its
// own in place with SetPrinterDialogs.
class TPrinterDialogs {
 public:
  virtual ~TPrinterDialogs() = default;
  // Paper, orientation and margins of the printer; true when accepted.
  virtual bool PrinterSetup(QWidget* parent, QPrinter& printer) = 0;
  // Printer (or a PDF file), copies and pages; true when the user prints.
  virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The process-wide printer dialogs: Qt's unless replaced.
TPrinterDialogs& PrinterDialogs();
// Puts `dialogs` in place (nullptr: Qt's); returns the one it replaces. The
// caller keeps ownership.
TPrinterDialogs* SetPrinterDialogs(TPrinterDialogs* dialogs);

// Tells the user that the margins leave no room for a printed line.
void NoRoomMessage(QWidget* owner);

// Paints every page of the report on the printer it is given; false when the
// paper and margins of that printer leave no room for a line.
using TPaintReport = std::function<bool(QPrinter* printer)>;

class TQRMyPreview : public QDialog {
  Q_OBJECT

 public:
  // Previews on `printer` (kept by the caller, outliving the window) what
  // `paint` draws.
  TQRMyPreview(QPrinter* printer, TPaintReport paint, QWidget* parent = nullptr);

  QToolBar* ToolBar = nullptr;
  QAction* ZoomToFit = nullptr;
  QAction* ZoomTo100 = nullptr;
  QAction* ZoomToWidth = nullptr;
  QAction* FirstPage = nullptr;
  QAction* PrevPage = nullptr;
  QAction* NextPage = nullptr;
  QAction* LastPage = nullptr;
  QAction* PrintSetup = nullptr;
  QAction* Print = nullptr;
  QAction* ExitButton = nullptr;
  QPrintPreviewWidget* QRPreview = nullptr;
  QLabel* PageLabel = nullptr;

  int CurrentPage() const;
  int PageCount() const;

 private:
  void GoToPage(int page);
  void UpdatePageState();
  void PrinterSetupClick();
  void PrintClick();
  // The paper or margins a dialog chose leave no room for a line: back to
  // the layout `before` it, with a message.
  void KeepLayout(const QPageLayout& before);

  QPrinter* printer_;
  TPaintReport paint_;
  bool painted_ = false;  // the last pass had room for its lines
};

// Opens previews. Every preview of the program goes through the registered
// interface (SetPreviewInterface), which opens a TQRMyPreview unless replaced.
class TQRMyPreviewInterface {
 public:
  virtual ~TQRMyPreviewInterface() = default;
  // Opens the preview and returns at once; the window deletes itself when
  // closed.
  virtual TQRMyPreview* Show(QPrinter* printer, TPaintReport paint, QWidget* parent);
  // Opens the preview and returns when it is closed.
  virtual void ShowModal(QPrinter* printer, TPaintReport paint, QWidget* parent);
};

TQRMyPreviewInterface& PreviewInterface();
// Puts `preview` in place (nullptr: the standard one); returns the one it
// replaces. The caller keeps ownership.
TQRMyPreviewInterface* SetPreviewInterface(TQRMyPreviewInterface* preview);

}  // namespace editor
