#pragma once
// The printed report of a note: its print-mode reference text in page groups,
// laid out on the paper, orientation and margins of the options, with the
// note's name in the header and "page / pages" in the footer. One routine
// paints the pages, for the preview and for the printer alike.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "editor/core/PrintLayout.h"

class QAction;
class QPainter;
class QPrinter;
class QWidget;

namespace editor {

// A band of the report: shown or not, and its height in report pixels.
struct TReportBand {
  bool Enabled = true;
  double Height = 0;
};

// The report of one print command. Never shown itself; it lives from the
// command until its preview closes.
class TFrmPrint : public QObject {
  Q_OBJECT

 public:
  explicit TFrmPrint(QObject* owner);
  ~TFrmPrint() override;

  // The printer the report is laid out on (paper, orientation, margins); the
  // preview shows it and the print dialog sets it up.
  QPrinter* QuickRep() const { return quickRep_.get(); }
  TReportBand QRBandHead{true, kHeadBandHeight};
  TReportBand QRBandLine{true, kLineTextHeight};
  TReportBand QRBandFoot{true, kFootBandHeight};
  // The detail lines' font; the header and footer keep their own.
  QFont Font;
  QFont BandFont;
  QString QRLblFileName;
  QString QRTotalPage;
  // The note's print-mode reference text with no line cut, and how the
  // reference pane wraps: the lines are cut from them for each band.
  std::string RefText;
  bool WordWrap = false;
  int32_t WrapByte = 0;
  // The records of RefText cut at CutWidth bytes (0: not cut yet, or no room).
  std::vector<TPrintRecord> CDataSet;
  int CutWidth = 0;

  // Paper, orientation and margins (mm); the margins are kept on the paper
  // and outside what the printer cannot print.
  void SetPage(TPrtPaper paper, bool landscape, const TPrtMargins& margins);
  // The bytes of a detail line on `printer` (the report's own when null).
  int CharsPerLine(bool wordWrap, int32_t wrapByte, QPrinter* printer = nullptr) const;
  // Cuts RefText into CDataSet for the detail band of `printer` (the
  // report's own when null), again whenever its width in bytes changed with
  // the paper or orientation; false when not even one "X" fits.
  bool CutForBand(QPrinter* printer = nullptr);
  // The pages of the data on `printer`; none when a page has no room for a line.
  std::vector<TPrintPage> Pages(QPrinter* printer = nullptr) const;
  // Paints every page (those the printer's page range asks for) on `printer`,
  // its lines cut for that printer's band; the footer's count is the pages of
  // this pass. False, with nothing painted, when a page has no room for a line.
  bool PrintReport(QPrinter* printer);

 private:
  struct TMetrics;
  TMetrics Metrics(QPrinter& printer) const;
  void PaintPage(QPainter& painter, const TMetrics& metrics, const TPrintPage& page, int number) const;

  std::unique_ptr<QPrinter> quickRep_;
};

// The report of the print command while its preview is open, else null.
extern QPointer<TFrmPrint> FrmPrint;

// The number of pages of FrmPrint's report with its current data and layout.
int GetPrintPageCount();

// The print command on a note (code page 932 text, its display name): builds
// the report and opens its preview; `commands` stay disabled until the preview
// closes, so print commands never nest. Messages go through the prompts.
void ExecPrint(QWidget* owner, const std::string& noteText, const std::string& dispName,
               const std::vector<QAction*>& commands);

}  // namespace editor
