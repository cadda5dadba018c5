// TFrmPrint and ExecPrint: the report's page size, margins and font from the options, its pages painted and previewed.
#include "editor/printing/UnitPrint.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "documents/LibINI.h"
#include "editor/printing/MyPreview.h"
#include "engine/LibTabuloCalc.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {

QPointer<TFrmPrint> FrmPrint;

namespace {

const QString kReportFontFamily = QStringLiteral("ＭＳ ゴシック");

QPageSize PageSizeOf(TPrtPaper paper) {
  switch (paper) {
    case TPrtPaper::A3:
      return QPageSize(QPageSize::A3);
    case TPrtPaper::A4Small:
      return QPageSize(QPageSize::A4Small);
    case TPrtPaper::A5:
      return QPageSize(QPageSize::A5);
    case TPrtPaper::B4:
      return QPageSize(QPageSize::JisB4);
    case TPrtPaper::B5:
      return QPageSize(QPageSize::JisB5);
    case TPrtPaper::A4:
      break;
  }
  return QPageSize(QPageSize::A4);
}

// The font's size (its em) in pixels of `dpi`.
double FontSize(const QFont& font, int dpi) {
  if (font.pointSizeF() > 0) return font.pointSizeF() * dpi / 72.0;
  return font.pixelSize() * dpi / 96.0;
}

}  // namespace

// The page in printer pixels: the report pixel, the band width and the heights.
struct TFrmPrint::TMetrics {
  double Px = 1;
  double Width = 0;
  double TextHeight = 0;
  TPageGeometry Geometry;
};

TFrmPrint::TFrmPrint(QObject* owner) : QObject(owner), quickRep_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("FrmPrint"));
  Font = QFont(kReportFontFamily);
  Font.setPointSize(9);
  BandFont = QFont(kReportFontFamily);
  BandFont.setPointSize(9);
  quickRep_->setDocName(QStringLiteral("印刷プレビュー"));
  SetPage(TPrtPaper::A4, false, {10, 10, 10, 10});
}

TFrmPrint::~TFrmPrint() = default;

void TFrmPrint::SetPage(TPrtPaper paper, bool landscape, const TPrtMargins& margins) {
  quickRep_->setPageSize(PageSizeOf(paper));
  quickRep_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPageLayout layout = quickRep_->pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  const QSizeF paperSize = layout.fullRect().size();
  const QMarginsF least = layout.minimumMargins();
  const TPrtMargins minimum{least.top(), least.bottom(), least.left(), least.right()};
  const TPrtMargins kept = ClampMargins(margins, paperSize.width(), paperSize.height(), minimum);
  quickRep_->setPageMargins(QMarginsF(kept.Left, kept.Top, kept.Right, kept.Bottom), QPageLayout::Millimeter);
}

TFrmPrint::TMetrics TFrmPrint::Metrics(QPrinter& printer) const {
  TMetrics metrics;
  const int dpi = printer.resolution();
  metrics.Px = dpi / 96.0;
  const QRect paint = printer.pageLayout().paintRectPixels(dpi);
  metrics.Width = paint.width();
  TPageGeometry& geometry = metrics.Geometry;
  geometry.PageHeight = paint.height();
  geometry.HeadHeight = QRBandHead.Enabled ? QRBandHead.Height * metrics.Px : 0;
  geometry.FootHeight = QRBandFoot.Enabled ? QRBandFoot.Height * metrics.Px : 0;
  geometry.GroupHeight = kGroupBandHeight * metrics.Px;
  geometry.LinePitch = DetailPitch(metrics.Px, FontSize(Font, dpi));
  // The font's own ascent and descent may reach past the pitch; the text is
  // drawn in a box that holds them, so nothing of a glyph is cut.
  metrics.TextHeight = std::max(geometry.LinePitch, QFontMetricsF(Font, &printer).height());
  return metrics;
}

int TFrmPrint::CharsPerLine(bool wordWrap, int32_t wrapByte, QPrinter* printer) const {
  QPrinter& target = printer ? *printer : *quickRep_;
  const QFontMetricsF metrics(Font, &target);
  const auto widthOfXs = [&metrics](int k) { return metrics.horizontalAdvance(QString(k, QLatin1Char('X'))); };
  return editor::CharsPerLine(widthOfXs, Metrics(target).Width, wordWrap, wrapByte);
}

bool TFrmPrint::CutForBand(QPrinter* printer) {
  const int width = CharsPerLine(WordWrap, WrapByte, printer);
  if (width < 1) {
    CDataSet.clear();
    CutWidth = 0;
    return false;
  }
  if (width != CutWidth) {
    CDataSet = MakePrintRecords(CutLines(RefText, width));
    CutWidth = width;
  }
  return true;
}

std::vector<TPrintPage> TFrmPrint::Pages(QPrinter* printer) const {
  if (CutWidth < 1) return {};
  return LayoutPages(CDataSet, Metrics(printer ? *printer : *quickRep_).Geometry);
}

bool TFrmPrint::PrintReport(QPrinter* printer) {
  // The printer setup of the preview or the print dialog may have changed
  // the paper or the orientation since the lines were last cut.
  if (!CutForBand(printer)) return false;
  const TMetrics metrics = Metrics(*printer);
  const std::vector<TPrintPage> pages = LayoutPages(CDataSet, metrics.Geometry);
  if (pages.empty()) return false;
  QRTotalPage = QString::number(pages.size());

  int from = 1;
  int to = static_cast<int>(pages.size());
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    from = std::max(from, printer->fromPage());
    to = std::min(to, printer->toPage() > 0 ? printer->toPage() : to);
  }
  QPainter painter;
  if (from > to || !painter.begin(printer)) return true;
  for (int number = from; number <= to; ++number) {
    if (number > from) printer->newPage();
    PaintPage(painter, metrics, pages[number - 1], number);
  }
  painter.end();
  return true;
}

void TFrmPrint::PaintPage(QPainter& painter, const TMetrics& metrics, const TPrintPage& page, int number) const {
  const double px = metrics.Px;
  const TPageGeometry& geometry = metrics.Geometry;
  painter.setPen(Qt::black);

  if (QRBandHead.Enabled) {
    painter.setFont(BandFont);
    const QRectF band(0, 0, metrics.Width, geometry.HeadHeight);
    painter.save();
    painter.setClipRect(band);
    painter.drawText(band.adjusted(0, 4 * px, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                     QRLblFileName);
    painter.restore();
  }

  double y = geometry.HeadHeight;
  const bool opensGroup =
      page.Count > 0 && (page.First == 0 || CDataSet[page.First].QRPageGrp != CDataSet[page.First - 1].QRPageGrp);
  if (opensGroup) y += geometry.GroupHeight;
  painter.setFont(Font);
  for (size_t i = page.First; i < page.First + page.Count; ++i) {
    // One line, never wrapped; it was cut to fit the band.
    painter.drawText(QRectF(0, y, metrics.Width, metrics.TextHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     forms::FromCp932(CDataSet[i].QRTxtLine));
    y += geometry.LinePitch;
  }

  if (QRBandFoot.Enabled) {
    painter.setFont(BandFont);
    const double top = geometry.PageHeight - geometry.FootHeight + 6 * px;
    const double height = geometry.FootHeight - 6 * px;
    const TFooterLayout footer = FooterLayout(static_cast<int>(metrics.Width / px));
    // The number grows to the left of its place and the count to the right,
    // so long numbers are never cut.
    painter.drawText(QRectF(footer.ExprLeft * px, top, kExprWidth * px, height),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, QString::number(number));
    painter.drawText(QRectF(footer.LabelLeft * px, top, kSlashWidth * px, height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QStringLiteral("/"));
    painter.drawText(QRectF(footer.TotalLeft * px, top, 25 * px, height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QRTotalPage);
  }
}

int GetPrintPageCount() { return FrmPrint ? static_cast<int>(FrmPrint->Pages().size()) : 0; }

void ExecPrint(QWidget* owner, const std::string& noteText, const std::string& dispName,
               const std::vector<QAction*>& commands) {
  // While a preview is open the command is disabled; this also holds when it
  // is reached by another way.
  if (FrmPrint) return;
  if (noteText.empty()) {
    forms::MessageBox(owner, QStringLiteral("印刷する情報はありません。"), QStringLiteral("情報"),
                      QMessageBox::Information);
    return;
  }
  if (!CalcEngine) return;

  // The report is released on every way out until its preview takes it over.
  auto report = std::make_unique<TFrmPrint>(qApp);
  FrmPrint = report.get();
  report->QRBandHead.Enabled = INIRec.CONF_PrtHead;
  report->QRBandFoot.Enabled = INIRec.CONF_PrtFoot;
  report->SetPage(PrtPaperOf(INIRec.CONF_PrtSize), PrtLandscapeOf(INIRec.CONF_PrtMuki),
                  {static_cast<double>(INIRec.CONF_MarginUp), static_cast<double>(INIRec.CONF_MarginDown),
                   static_cast<double>(INIRec.CONF_MarginLeft), static_cast<double>(INIRec.CONF_MarginRight)});
  if (!INIRec.CONF_DspFontType.empty()) report->Font.setFamily(forms::FromCp932(INIRec.CONF_DspFontType));
  report->Font.setPointSize(std::max(INIRec.CONF_DspFontSize, 1));

  report->WordWrap = INIRec.CONF_DspWordWrap;
  report->WrapByte = INIRec.CONF_DspWrapByte;
  if (report->CharsPerLine(report->WordWrap, report->WrapByte) < 1) {
    FrmPrint = nullptr;
    NoRoomMessage(owner);
    return;
  }

  // Printed as far as the engine built it, also when a step failed. The note
  // is evaluated once with no line cut: the preview's printer setup may
  // change the band, and the lines are then cut again from this text.
  std::string errorText;
  CalcText(noteText, report->RefText, errorText, true, kUncutWidth);
  report->CutForBand();
  report->QRLblFileName = forms::FromCp932(dispName);

  const int pageCount = GetPrintPageCount();
  if (pageCount == 0) {
    FrmPrint = nullptr;
    NoRoomMessage(owner);
    return;
  }
  report->QRTotalPage = QString::number(pageCount);

  std::vector<QPointer<QAction>> disabled;
  for (QAction* command : commands)
    if (command) {
      disabled.emplace_back(command);
      command->setEnabled(false);
    }
  TFrmPrint* owned = report.release();
  const auto release = [owned, disabled] {
    if (FrmPrint == owned) FrmPrint = nullptr;
    for (const QPointer<QAction>& command : disabled)
      if (command) command->setEnabled(true);
    owned->deleteLater();
  };
  TQRMyPreview* preview = nullptr;
  try {
    preview = PreviewInterface().Show(
        owned->QuickRep(), [owned](QPrinter* printer) { return owned->PrintReport(printer); }, owner);
  } catch (...) {
    release();
    throw;
  }
  if (preview)
    QObject::connect(preview, &QObject::destroyed, owned, release);
  else
    release();
}

}  // namespace editor
