// Paper and orientation from the options, margins clamped to the paper, line width, records laid out on pages.
#include "editor/core/PrintLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/LibTabuloCalc.h"
#include "foundation/LibStr.h"
#include "foundation/LineSplit.h"
#include "platform/SysText.h"

namespace editor {

TPrtPaper PrtPaperOf(std::string_view prtSize) {
  if (prtSize == "A3") return TPrtPaper::A3;
  if (prtSize == "A4Small") return TPrtPaper::A4Small;
  if (prtSize == "A5") return TPrtPaper::A5;
  if (prtSize == "B4") return TPrtPaper::B4;
  if (prtSize == "B5") return TPrtPaper::B5;
  return TPrtPaper::A4;
}

bool PrtLandscapeOf(std::string_view prtMuki) { return prtMuki == JText("横"); }

namespace {

// Keeps a pair of opposite margins on a length: each at least its least value
// and the two together no more than the length, the first one taking what is
// left first.
void ClampPair(double& first, double& second, double length, double minFirst, double minSecond) {
  length = std::max(length, 0.0);
  first = std::clamp(first, std::clamp(minFirst, 0.0, length), length);
  const double room = length - first;
  second = std::clamp(second, std::clamp(minSecond, 0.0, room), room);
}

}  // namespace

TPrtMargins ClampMargins(const TPrtMargins& wanted, double paperWidth, double paperHeight, const TPrtMargins& minimum) {
  TPrtMargins margins = wanted;
  ClampPair(margins.Left, margins.Right, paperWidth, minimum.Left, minimum.Right);
  ClampPair(margins.Top, margins.Bottom, paperHeight, minimum.Top, minimum.Bottom);
  return margins;
}

int CharsPerLine(const std::function<double(int)>& widthOfXs, double lineWidth, bool wordWrap, int32_t wrapByte) {
  int width = kMaxPrintChars;
  for (int k = 1; k <= kMaxPrintChars; ++k) {
    if (widthOfXs(k) >= lineWidth) {
      width = k - 1;
      break;
    }
  }
  if (wordWrap && width > wrapByte) width = wrapByte;
  return std::max(width, 0);
}

constexpr std::string_view kPageBreakLine = "<p>";

std::string CutLines(std::string_view refText, int width) {
  const auto limit = static_cast<size_t>(std::max(width, 2));
  std::string cut;
  cut.reserve(refText.size());
  ForEachLine(refText, [&](std::string_view line) {
    // The engine writes a page break's line whole; the records take any line
    // "<p>" for one.
    while (line.size() > limit && line != kPageBreakLine) {
      const size_t piece = SjisLeftBytes(line, static_cast<int>(limit)).size();
      assert(piece > 0 && piece <= limit);
      cut.append(line.substr(0, piece)).append("\r\n");
      line.remove_prefix(piece);
    }
    cut.append(line).append("\r\n");
    return true;
  });
  return cut;
}

std::vector<TPrintRecord> MakePrintRecords(std::string_view refText) {
  std::vector<TPrintRecord> records;
  const std::vector<std::string> pages = ReferencePages(refText);
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto group = static_cast<int32_t>(i + 1);
    ForEachLine(pages[i], [&](std::string_view line) {
      records.push_back({group, std::string(line)});
      return true;
    });
  }
  return records;
}

double DetailPitch(double reportPixel, double fontSize) {
  if (reportPixel <= 0) return 0;
  const double fontHeight = std::round(fontSize / reportPixel);
  return std::max(kLineTextHeight, fontHeight) * reportPixel;
}

std::vector<TPrintPage> LayoutPages(const std::vector<TPrintRecord>& records, const TPageGeometry& geometry) {
  const double body = geometry.PageHeight - geometry.HeadHeight - geometry.FootHeight;
  // Heights come from printer pixels divided down; a hair's difference must
  // not lose a line that fits.
  constexpr double kSlack = 1e-6;
  if (geometry.LinePitch <= 0 || geometry.GroupHeight + geometry.LinePitch > body + kSlack) return {};

  std::vector<TPrintPage> pages;
  if (records.empty()) return {TPrintPage{}};
  double used = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const bool newGroup = i == 0 || records[i].QRPageGrp != records[i - 1].QRPageGrp;
    const double step = (newGroup ? geometry.GroupHeight : 0) + geometry.LinePitch;
    if (newGroup || used + step > body + kSlack) {
      pages.push_back({i, 0});
      used = 0;
    }
    used += step;
    ++pages.back().Count;
  }
  return pages;
}

TFooterLayout FooterLayout(int bandWidth) {
  TFooterLayout layout;
  layout.ExprLeft = bandWidth / 2 - kExprWidth - 2;
  layout.LabelLeft = layout.ExprLeft + kExprWidth + 2;
  layout.TotalLeft = layout.LabelLeft + kSlashWidth + 2;
  return layout;
}

}  // namespace editor
