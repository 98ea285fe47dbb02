#pragma once
// The page writer of every PDF the app prints: a Cairo PDF stream, text set by Pango in the
// Poppins faces, links, and a flow of blocks placed in two passes so that each footer knows the
// page count. A block is kept on one page unless it says it may flow; a flowing block is cut at
// the breaks it offers (the lines of a paragraph) and goes on at the next page's top.
//
// Text goes through Cairo's and FreeType's font objects, which the process shares with GTK
// without making them safe between threads: the writer runs on the main loop, a slice of work per
// turn (writeOnLoop), never on a worker.

#include <pango/pango-layout.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace pexaro {

void pdfSet(cairo_t* cr, Color c);
// A rounded-rectangle path.
void pdfRound(cairo_t* cr, double x, double y, double w, double h, double r);
void pdfRect(cairo_t* cr, double x, double y, double w, double h, Color c);
// Cairo's link attribute, with its quotes and backslashes escaped.
std::string pdfLinkAttr(const std::string& url);

struct PdfStyle {
  double size = 9;
  int weight = 400;
  Color colour = palette::kPrintInk;
  double letterSpacing = 0;
  double lineHeight = 0;   // factor of the size; 0: the font's own
  double lineSpacing = 0;  // extra points between lines
  PangoAlignment align = PANGO_ALIGN_LEFT;
  bool underline = false;
  bool singleLine = false;  // cut with an ellipsis instead of wrapping
  bool markup = false;      // the text is Pango markup (the caller escapes it)
};

// Lays a text out at `width` (wrapping, never wider); draws it at (x, y) when `draw`. Returns
// the height and, through `used`, the widest line.
double pdfText(cairo_t* cr, const std::string& text, const PdfStyle& s, double x, double y,
               double width, bool draw, double* used = nullptr,
               const std::optional<std::string>& link = std::nullopt);
double pdfTextWidth(cairo_t* cr, const std::string& text, const PdfStyle& s);
// Where the lines of a laid-out text end, from its top (the last is its height).
std::vector<double> pdfTextLineEnds(cairo_t* cr, const std::string& text, const PdfStyle& s,
                                    double width);
// A chip: text on a fill, with an optional border. Returns {width, height}.
std::pair<double, double> pdfChip(cairo_t* cr, const std::string& text, const PdfStyle& s,
                                  Color fill, std::optional<Color> border, double padX, double padY,
                                  double radius, double x, double y, bool draw);

// An encoded picture (PNG, JPEG, WebP) ready to place: its pixel size and the decoded pixels.
class PdfImage {
 public:
  // None when the bytes are not a picture the app shows or do not decode.
  static std::optional<PdfImage> decode(const std::string& bytes);
  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  // Scaled into the box (x, y, w, h).
  void draw(cairo_t* cr, double x, double y, double w, double h) const;

 private:
  std::shared_ptr<cairo_surface_t> surface_;
  bool mask_ = false;  // coverage only, drawn in black
  int w_ = 0, h_ = 0;
};

// A block of the flow: its height at the content width, and how to draw it at a top.
struct PdfBlock {
  std::function<double(cairo_t*)> height;
  std::function<void(cairo_t*, double y)> draw;
  // Kept on one page unless false; a flowing block may be cut at its breaks.
  bool keepTogether = true;
  // The offsets (from the block's top) where a page may cut it; none: anywhere.
  std::function<std::vector<double>(cairo_t*)> breaks;
  // Takes the rest of its page, whatever it holds, so that the next block starts a new page;
  // drawn with the height it was given.
  bool fillsPage = false;
  std::function<void(cairo_t*, double y, double height)> drawFill;
};

struct PdfPageSetup {
  double width = 595.28, height = 841.89;
  double left = 44, top = 36, right = 44, bottom = 52;
  double contentWidth() const { return width - left - right; }
};

struct PdfMetadata {
  std::string title, author, creator, subject;
};

// Where each block falls: the flow's pagination, shared by the writer and by planners that must
// know the real position a block leaves behind.
class PdfFlowCursor {
 public:
  // `bodyTop(page)` and `bodyBottom` for flow pages counted from 0.
  PdfFlowCursor(std::function<double(int)> bodyTop, double bodyBottom);
  struct Slice {
    int page;
    double y;                    // where the block's drawing origin sits on that page
    double clipTop, clipBottom;  // the part of the page it may paint
  };
  // Places a block of height `h` and returns where its pieces fall.
  std::vector<Slice> place(double h, bool keepTogether, const std::vector<double>& breaks,
                           bool fillsPage);
  double remaining() const { return bottom_ - y_; }
  int page() const { return page_; }
  int pageCount() const { return page_ + 1; }
  bool atTop() const { return y_ <= top_(page_) + 1e-6; }

 private:
  void newPage();
  std::function<double(int)> top_;
  double bottom_;
  int page_ = 0;
  double y_;
};

class PdfDocumentWriter {
 public:
  PdfDocumentWriter(PdfPageSetup setup, const PdfMetadata& meta);
  ~PdfDocumentWriter();
  PdfDocumentWriter(const PdfDocumentWriter&) = delete;
  PdfDocumentWriter& operator=(const PdfDocumentWriter&) = delete;

  // The context blocks are measured and drawn with.
  cairo_t* cr() const { return cr_; }
  const PdfPageSetup& setup() const { return setup_; }

  // Pages drawn before the flow (a cover), counted in the page total.
  std::vector<std::function<void(cairo_t*)>> leadingPages;
  // The running header of flow page `index` (from 0): its height and its drawing.
  std::function<double(cairo_t*, int index)> headerHeight;
  std::function<void(cairo_t*, int index)> drawHeader;
  std::function<double(cairo_t*)> footerHeight;
  // Page number (the leading pages counted) and the total.
  std::function<void(cairo_t*, int page, int total)> drawFooter;
  std::vector<PdfBlock> blocks;
  // Whether the flow gets pages of its own when it has no blocks.
  bool flowWhenEmpty = false;

  // The whole document at once.
  std::string write();
  // The same, a slice per main-loop turn; `progress` (0..1) after each slice.
  Task<std::string> writeOnLoop(std::function<void(double)> progress = {});

 private:
  bool measureStep();  // false when every block is placed
  bool drawStep();     // false when done  // false when done
  std::string finish();

  PdfPageSetup setup_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::string bytes_;
  struct Placed {
    size_t block;
    PdfFlowCursor::Slice slice;
    double height;
  };
  std::vector<std::vector<Placed>> pages_;
  std::optional<PdfFlowCursor> cursor_;
  size_t measured_ = 0;
  size_t nextPage_ = 0;
  bool paginated_ = false;
  bool leadDone_ = false;
};

}  // namespace pexaro
