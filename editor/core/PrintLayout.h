#pragma once
// Printing without a printer: the paper and orientation chosen in the
// options, the margins kept on the paper, the characters that fit on a
// printed line, the records of a print-mode reference text and the pages they
// fill. Lengths are in whatever unit the caller measures the page in (the
// printer's pixels); "report pixels" are 1/96 inch, the unit of the bands.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class TPrtPaper { A3, A4, A4Small, A5, B4, B5 };

// The paper of the option text (code page 932): exactly "A3", "A4", "A4Small",
// "A5", "B4" or "B5"; any other text is A4.
TPrtPaper PrtPaperOf(std::string_view prtSize);
// True for landscape: only "横" is; "縦" and any other text are portrait.
bool PrtLandscapeOf(std::string_view prtMuki);

struct TPrtMargins {
  double Top = 0;
  double Bottom = 0;
  double Left = 0;
  double Right = 0;

  bool operator==(const TPrtMargins&) const = default;
};

// The margins kept on a paper of the given width and height: none below the
// printer's least margin (`minimum`, itself at least 0), none beyond the paper,
// and the right and bottom ones cut so that the two of a pair never overlap.
TPrtMargins ClampMargins(const TPrtMargins& wanted, double paperWidth, double paperHeight,
                         const TPrtMargins& minimum = {});

// The bytes of a printed line: the largest k for which k capital letters "X"
// stay strictly narrower than the line (`widthOfXs(k)` measures them), at most
// `wrapByte` when the reference pane wraps its lines. 0 when not even one "X"
// fits. The search stops at kMaxPrintChars.
inline constexpr int kMaxPrintChars = 10000;
int CharsPerLine(const std::function<double(int)>& widthOfXs, double lineWidth, bool wordWrap, int32_t wrapByte);

// The width at which printing evaluates a note: no line is cut, so that
// CutLines can cut the one reference text for whatever band it is printed on.
inline constexpr int kUncutWidth = std::numeric_limits<int>::max();

// A reference text (lines ending in CR LF) with every line longer than `width`
// bytes cut into pieces of at most `width` bytes, each the longest run of
// whole characters that fits, as the engine cuts its lines: the same text as
// an evaluation at `width` gives. Like the engine, a width below 2 counts as 2,
// and a page break's line "<p>" stays whole.
std::string CutLines(std::string_view refText, int width);

// One output line of the print-mode reference text and its page group: 1 for
// the lines before the first page break, one more after each.
struct TPrintRecord {
  int32_t QRPageGrp = 1;
  std::string QRTxtLine;

  bool operator==(const TPrintRecord&) const = default;
};

// The records of a print-mode reference text: the lines of its pages as
// ReferencePages cuts them, each page a group of its own.
std::vector<TPrintRecord> MakePrintRecords(std::string_view refText);

// The heights of a page and its bands, in the unit the pages are laid out in.
struct TPageGeometry {
  double PageHeight = 0;   // between the top and bottom margins
  double HeadHeight = 0;   // header band at the top of every page; 0 when off
  double FootHeight = 0;   // footer band at the bottom of every page; 0 when off
  double GroupHeight = 0;  // the band that opens each page group
  double LinePitch = 0;    // one detail line
};

// The band heights of the report in report pixels.
inline constexpr double kHeadBandHeight = 23;
inline constexpr double kFootBandHeight = 25;
inline constexpr double kGroupBandHeight = 1;
inline constexpr double kLineTextHeight = 13;

// The pitch of the detail lines: the text's own 13 report pixels, or the
// font's height when that is larger, so a large font never overlaps its
// lines. The font's height is its size (`fontSize`, in the unit of
// `reportPixel`) in whole report pixels, as a font of that size is on the
// screen (10 points: 13); the extra spacing a font asks for between its lines
// is not added.
double DetailPitch(double reportPixel, double fontSize);

// Records [First, First + Count) on one page.
struct TPrintPage {
  size_t First = 0;
  size_t Count = 0;

  bool operator==(const TPrintPage&) const = default;
};

// The pages the records fill: every new group starts a new page, and a page
// breaks where the next line would reach into the footer. No records give one
// empty page (header and footer only). No pages at all when a page has no
// room for one line between its header and footer.
std::vector<TPrintPage> LayoutPages(const std::vector<TPrintRecord>& records, const TPageGeometry& geometry);

// Left edges, in report pixels, of the footer's page number (20 wide), its
// "/" (13 wide) and the page count: the number ends 2 pixels left of the
// band's centre, the "/" starts at the centre, the count 2 pixels after it.
struct TFooterLayout {
  int ExprLeft = 0;
  int LabelLeft = 0;
  int TotalLeft = 0;

  bool operator==(const TFooterLayout&) const = default;
};
inline constexpr int kExprWidth = 20;
inline constexpr int kSlashWidth = 13;
TFooterLayout FooterLayout(int bandWidth);

}  // namespace editor
