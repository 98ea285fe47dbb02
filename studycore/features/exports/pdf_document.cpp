/*
 * Lays out text with Pango, decodes pictures for print and writes blocks into a PDF held in
 * memory. Text helpers share one layout builder, so a height measured during pagination matches
 * what is drawn later. The writer works in two passes over its blocks: measuring places them
 * through the flow cursor and records slices per page, then drawing replays those slices with
 * header and footer. Drawing needs the finished pagination, because each footer is handed the page
 * total. Finishing releases the Cairo objects and hands the bytes over, so a writer produces one
 * document.
 */
#include "features/exports/pdf_document.h"

#include <cairo-pdf.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "core/async/loop_turn.h"
#include "core/services/image/image_decode.h"

namespace pexaro {

void pdfSet(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.alpha() / 255.0);
}

// The radius is capped at half the shorter side so that the corner arcs cannot overlap: a 30 × 10
// box asked for radius 8 gets 5, a pill. The new sub-path keeps Cairo from joining the current
// point to the first arc.
void pdfRound(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void pdfRect(cairo_t* cr, double x, double y, double w, double h, Color c) {
  cairo_rectangle(cr, x, y, w, h);
  pdfSet(cr, c);
  cairo_fill(cr);
}

// Cairo reads the attribute as a quoted string, so a bare quote in the address would end it early:
// a'b becomes uri='a\'b'.
std::string pdfLinkAttr(const std::string& url) {
  std::string out = "uri='";
  for (char c : url) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

namespace {

PangoLayout* pdfLayout(cairo_t* cr, const std::string& text, const PdfStyle& s, double width) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string("Poppins");
  pango_font_description_set_absolute_size(desc, s.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(s.weight));
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  if (s.singleLine) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, 0);
  } else {
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, s.align);
  PangoAttrList* attrs = pango_attr_list_new();
  if (s.letterSpacing != 0)
    pango_attr_list_insert(
        attrs, pango_attr_letter_spacing_new(static_cast<int>(s.letterSpacing * PANGO_SCALE)));
  if (s.lineHeight > 0)
    pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(
                                      static_cast<int>(s.lineHeight * s.size * PANGO_SCALE)));
  if (s.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (s.lineSpacing > 0)
    pango_layout_set_spacing(layout, static_cast<int>(s.lineSpacing * PANGO_SCALE));
  if (s.markup) {
    // Setting markup replaces the layout's attributes, so the style's are added afterwards. The
    // list read back belongs to the layout, hence the copy before it is changed.
    pango_layout_set_markup(layout, text.c_str(), -1);
    // The markup's own attributes, with the style's laid over them.
    PangoAttrList* own = pango_layout_get_attributes(layout);
    PangoAttrList* merged = own ? pango_attr_list_copy(own) : pango_attr_list_new();
    pango_attr_list_splice(merged, attrs, 0, 0);
    pango_layout_set_attributes(layout, merged);
    pango_attr_list_unref(merged);
  } else {
    pango_layout_set_attributes(layout, attrs);
    pango_layout_set_text(layout, text.c_str(), -1);
  }
  pango_attr_list_unref(attrs);
  return layout;
}

}  // namespace

double pdfText(cairo_t* cr, const std::string& text, const PdfStyle& s, double x, double y,
               double width, bool draw, double* used, const std::optional<std::string>& link) {
  PangoLayout* layout = pdfLayout(cr, text, s, width);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  const double h = logical.height / static_cast<double>(PANGO_SCALE);
  double lineW = 0;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoRectangle l;
    pango_layout_iter_get_line_extents(it, nullptr, &l);
    // The line's offset is counted in, so this is its right edge within the layout, not just its
    // length.
    lineW = std::max(lineW, (l.x + l.width) / static_cast<double>(PANGO_SCALE));
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  if (used) *used = std::min(lineW, width);
  if (draw) {
    // The link's area comes from what is drawn between the two tag calls, so they must enclose the
    // text and stay paired.
    if (link) cairo_tag_begin(cr, CAIRO_TAG_LINK, pdfLinkAttr(*link).c_str());
    pdfSet(cr, s.colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    if (link) cairo_tag_end(cr, CAIRO_TAG_LINK);
  }
  g_object_unref(layout);
  return h;
}

// Measures at a width of 10000 points, so that ordinary text does not wrap and the widest line is
// its natural width.
double pdfTextWidth(cairo_t* cr, const std::string& text, const PdfStyle& s) {
  double used = 0;
  pdfText(cr, text, s, 0, 0, 10000, false, &used);
  return used;
}

std::vector<double> pdfTextLineEnds(cairo_t* cr, const std::string& text, const PdfStyle& s,
                                    double width) {
  PangoLayout* layout = pdfLayout(cr, text, s, width);
  std::vector<double> ends;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    int y0 = 0, y1 = 0;
    // The ranges of neighbouring lines meet, with any extra spacing shared between them, so a page
    // cut at a line's end goes through no glyph row's logical box.
    pango_layout_iter_get_line_yrange(it, &y0, &y1);
    ends.push_back(y1 / static_cast<double>(PANGO_SCALE));
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  g_object_unref(layout);
  return ends;
}

std::pair<double, double> pdfChip(cairo_t* cr, const std::string& text, const PdfStyle& s,
                                  Color fill, std::optional<Color> border, double padX, double padY,
                                  double radius, double x, double y, bool draw) {
  const double tw = pdfTextWidth(cr, text, s);
  // The extra point of width keeps rounding to Pango units from wrapping text that was measured to
  // fit exactly. The drawing call below must use the same width.
  const double th = pdfText(cr, text, s, 0, 0, tw + 1, false);
  const double w = tw + 2 * padX, h = th + 2 * padY;
  if (draw) {
    pdfRound(cr, x, y, w, h, radius);
    pdfSet(cr, fill);
    // The path is kept for the border's stroke. Without a border it would still be there
    // afterwards, so it is cleared before the text is drawn.
    cairo_fill_preserve(cr);
    if (border) {
      pdfSet(cr, *border);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    pdfText(cr, text, s, x + padX, y + padY, tw + 1, true);
  }
  return {w, h};
}

// ---- images ----

std::optional<PdfImage> PdfImage::decode(const std::string& bytes) {
  ImageProbe probe;
  try {
    probe = checkImage(bytes, kContentImagePixels);
  } catch (const ImageRefused&) {
    return std::nullopt;
  }
  const bool svg = probe.format == ImageFormat::svg;
  if (probe.format != ImageFormat::png && probe.format != ImageFormat::jpeg &&
      probe.format != ImageFormat::webp && !svg)
    return std::nullopt;
  // Printed at 144 dpi at most 380 points wide: more pixels than this add nothing on paper.
  constexpr int kMaxSide = 1600;
  // A drawing has no pixels of its own: it is drawn at twice its size, so its lines stay sharp
  // on paper.
  const ImageSize natural =
      svg ? ImageSize{probe.size.width * 2, probe.size.height * 2} : probe.size;
  const ImageSize target = fitImageSize(natural, kMaxSide, kMaxSide);
  GdkPixbuf* pb = nullptr;
  try {
    pb = svg ? renderSvgAt(bytes, target) : decodeRasterAt(bytes, probe, target);
  } catch (const ImageRefused&) {
    return std::nullopt;
  }
  if (!pb) return std::nullopt;
  const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  const int channels = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  const bool alpha = gdk_pixbuf_get_has_alpha(pb);
  const guchar* src = gdk_pixbuf_read_pixels(pb);
  // Black ink on a clear ground (a formula run) goes in as its coverage alone: a quarter of the
  // pixel data for the document to compress, drawn as a mask of black.
  bool inkOnly = alpha;
  // One visible pixel with any colour rules the mask out. Pixels of zero alpha are ignored
  // whatever colour they carry, so a wholly clear picture also counts as ink.
  for (int yy = 0; inkOnly && yy < h; ++yy) {
    const guchar* p = src + yy * stride;
    for (int xx = 0; xx < w; ++xx, p += channels)
      if (p[3] != 0 && (p[0] | p[1] | p[2]) != 0) {
        inkOnly = false;
        break;
      }
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(inkOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int dstride = cairo_image_surface_get_stride(surface);
  for (int yy = 0; yy < h; ++yy) {
    const guchar* p = src + yy * stride;
    if (inkOnly) {
      unsigned char* row = dst + yy * dstride;
      for (int xx = 0; xx < w; ++xx, p += channels) row[xx] = p[3];
      continue;
    }
    auto* row = reinterpret_cast<uint32_t*>(dst + yy * dstride);
    for (int xx = 0; xx < w; ++xx, p += channels) {
      const uint32_t a = alpha ? p[3] : 255;
      // Cairo's ARGB32 wants colours multiplied by alpha; adding 127 rounds to the nearest value.
      // A channel of 201 at alpha 128 gives 25855 / 255 = 101, where plain truncation would give
      // 100.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[xx] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
    }
  }
  // The pixels were written behind Cairo's back, so it must be told before it uses the surface.
  cairo_surface_mark_dirty(surface);
  // An opaque picture goes into the document as a JPEG made here, off the main loop: the
  // document then compresses nothing of it where it is drawn. A JPEG kept at its own size goes
  // in as it came.
  std::string* jpeg = nullptr;
  // The original bytes may stand in only while the surface has the same pixel size. If re-encoding
  // below fails, no JPEG is attached and the decoded pixels are used.
  if (probe.format == ImageFormat::jpeg && w == probe.size.width && h == probe.size.height) {
    jpeg = new std::string(bytes);
  } else if (!alpha) {
    gchar* buf = nullptr;
    gsize len = 0;
    char* keys[] = {const_cast<char*>("quality"), nullptr};
    char* values[] = {const_cast<char*>("92"), nullptr};
    if (gdk_pixbuf_save_to_bufferv(pb, &buf, &len, "jpeg", keys, values, nullptr) && buf)
      jpeg = new std::string(buf, len);
    g_free(buf);
  }
  g_object_unref(pb);
  if (jpeg) {
    auto* copy = jpeg;
    // The surface refers to the string's data without copying it, so the string lives on the heap
    // and is deleted by the callback when the surface lets go of it.
    cairo_surface_set_mime_data(
        surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(copy->data()),
        copy->size(), [](void* d) { delete static_cast<std::string*>(d); }, copy);
  }
  PdfImage img;
  // Copies of the image share this surface; the last one destroys it.
  img.surface_ = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
  img.mask_ = inkOnly;
  // The declared size: the print size rules read it, whatever was decoded. A drawing's size is
  // in CSS pixels (96 to the inch), printed as large as on screen.
  img.w_ = svg ? probe.size.width * 3 / 2 : probe.size.width;
  // At 144 dpi the factor of 3/2 restores the 96 dpi size: a drawing 200 pixels wide is decoded
  // from a 400 pixel target but declared as 300, and both 300 / 144 and 200 / 96 come to 2.08
  // inches.
  img.h_ = svg ? probe.size.height * 3 / 2 : probe.size.height;
  return img;
}

void PdfImage::draw(cairo_t* cr, double x, double y, double w, double h) const {
  if (!surface_ || w <= 0 || h <= 0) return;
  // The scale comes from the surface's own size, since the declared size can differ after scaling
  // down. A surface 1600 pixels wide in a 380 point box is scaled by 0.2375.
  const int sw = cairo_image_surface_get_width(surface_.get());
  const int sh = cairo_image_surface_get_height(surface_.get());
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / sw, h / sh);
  if (mask_) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask_surface(cr, surface_.get(), 0, 0);
  } else {
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// ---- flow ----

PdfFlowCursor::PdfFlowCursor(std::function<double(int)> bodyTop, double bodyBottom)
    : top_(std::move(bodyTop)), bottom_(bodyBottom), y_(top_(0)) {}

// The page number moves first, because the top depends on the page: headers may differ in height.
void PdfFlowCursor::newPage() {
  ++page_;
  y_ = top_(page_);
}

// Moves the cursor past the block and returns one slice per page it touches. Only a flowing block
// can return several; a filling block ignores its height.
std::vector<PdfFlowCursor::Slice> PdfFlowCursor::place(double h, bool keepTogether,
                                                       const std::vector<double>& breaks,
                                                       bool fillsPage) {
  std::vector<Slice> out;
  if (fillsPage) {
    out.push_back({page_, y_, y_, bottom_});
    newPage();
    return out;
  }
  if (keepTogether) {
    // A block already at the top stays there even if it is too tall, since another page would give
    // it no more room. With bottom 790, a 120 point block at 700 would reach 820, so it moves on.
    if (y_ + h > bottom_ && !atTop()) newPage();  // it starts on the next page
    out.push_back({page_, y_, 0, 1e9});
    y_ += h;
    return out;
  }
  double offset = 0;
  while (true) {
    const double space = bottom_ - y_;
    if (h - offset <= space + 1e-6) {
      // The origin is raised by what earlier pages have shown, and the clip hides that part. Take
      // h 500 at y 600, bottom 790, breaks every 100 and a next top of 36: the first slice paints
      // 600 to 700, the second has its origin at -64 and paints 36 to 436.
      out.push_back({page_, y_ - offset, y_, y_ + (h - offset)});
      y_ += h - offset;
      return out;
    }
    double cut = offset;
    if (breaks.empty()) {
      cut = offset + space;
    } else {
      // Takes the furthest break that fits. If none does, a partly used page is left without a
      // slice and the block tries again at the next top, where a cut is forced if need be.
      for (double b : breaks)
        if (b > offset + 1e-6 && b <= offset + space + 1e-6) cut = std::max(cut, b);
      if (cut <= offset + 1e-6 && atTop()) cut = offset + space;  // no break fits a whole page
    }
    if (cut > offset + 1e-6) {
      out.push_back({page_, y_ - offset, y_, y_ + (cut - offset)});
      offset = cut;
    }
    newPage();
  }
}

PdfDocumentWriter::PdfDocumentWriter(PdfPageSetup setup, const PdfMetadata& meta) : setup_(setup) {
  // Cairo streams its output into bytes_ through a pointer to this member, so the writer must stay
  // where it is; copying is deleted.
  surface_ = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes_, setup_.width, setup_.height);
  auto set = [this](cairo_pdf_metadata_t key, const std::string& value) {
    if (!value.empty()) cairo_pdf_surface_set_metadata(surface_, key, value.c_str());
  };
  set(CAIRO_PDF_METADATA_TITLE, meta.title);
  set(CAIRO_PDF_METADATA_AUTHOR, meta.author);
  set(CAIRO_PDF_METADATA_CREATOR, meta.creator);
  set(CAIRO_PDF_METADATA_SUBJECT, meta.subject);
  cr_ = cairo_create(surface_);
}

// Does nothing after finish(), which nulls both pointers. Otherwise the closing surface may still
// write to bytes_, which outlives this body.
PdfDocumentWriter::~PdfDocumentWriter() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Places one block per call. The cursor is made on the first call, so header and footer callbacks
// must be set by then. The header's height is asked for repeatedly and must stay the same for a
// given page.
bool PdfDocumentWriter::measureStep() {
  if (!cursor_) {
    const double footer = footerHeight ? footerHeight(cr_) : 0;
    auto top = [this](int i) { return setup_.top + (headerHeight ? headerHeight(cr_, i) : 0); };
    cursor_.emplace(top, setup_.height - setup_.bottom - footer);
    pages_.clear();
  }
  if (measured_ < blocks.size()) {
    const size_t i = measured_++;
    const PdfBlock& b = blocks[i];
    const double h = b.fillsPage ? 0 : b.height(cr_);
    std::vector<double> breaks;
    if (!b.keepTogether && b.breaks) breaks = b.breaks(cr_);
    for (const auto& s : cursor_->place(h, b.keepTogether, breaks, b.fillsPage)) {
      if (pages_.size() <= static_cast<size_t>(s.page)) pages_.resize(s.page + 1);
      // A filling block is never measured; its height is the space left on the page, and drawFill
      // receives it.
      pages_[s.page].push_back({i, s, b.fillsPage ? s.clipBottom - s.clipTop : h});
    }
  }
  if (measured_ < blocks.size()) return true;
  if (pages_.empty() && flowWhenEmpty) pages_.resize(1);
  paginated_ = true;
  return false;
}

// The first call draws all leading pages, each later one a single flow page. It returns whether
// flow pages remain, so a document with only a cover ends after one call.
bool PdfDocumentWriter::drawStep() {
  const int total = static_cast<int>(leadingPages.size() + pages_.size());
  if (!leadDone_) {
    for (auto& lead : leadingPages) {
      lead(cr_);
      cairo_show_page(cr_);
    }
    leadDone_ = true;
    return nextPage_ < pages_.size();
  }
  if (nextPage_ >= pages_.size()) return false;
  const int index = static_cast<int>(nextPage_);
  if (drawHeader) drawHeader(cr_, index);
  for (const Placed& p : pages_[nextPage_]) {
    const PdfBlock& b = blocks[p.block];
    if (b.fillsPage) {
      if (b.drawFill) b.drawFill(cr_, p.slice.clipTop, p.height);
      continue;
    }
    // A flowing block draws itself whole for each of its slices, and the clip lets through only
    // the part belonging to this page.
    const bool clipped = !b.keepTogether;
    if (clipped) {
      cairo_save(cr_);
      cairo_rectangle(cr_, 0, p.slice.clipTop, setup_.width, p.slice.clipBottom - p.slice.clipTop);
      cairo_clip(cr_);
    }
    b.draw(cr_, p.slice.y);
    if (clipped) cairo_restore(cr_);
  }
  // With one cover and three flow pages, flow index 0 is page 2 of 4.
  if (drawFooter) drawFooter(cr_, static_cast<int>(leadingPages.size()) + index + 1, total);
  cairo_show_page(cr_);
  ++nextPage_;
  return nextPage_ < pages_.size();
}

// The status is read while the context still exists. Finishing the surface flushes the rest of the
// PDF into bytes_, so the bytes are complete only after it, and both objects are released before
// any throw.
std::string PdfDocumentWriter::finish() {
  const cairo_status_t status = cairo_status(cr_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  return std::move(bytes_);
}

std::string PdfDocumentWriter::write() {
  while (!paginated_) measureStep();
  while (drawStep()) {
  }
  return finish();
}

// The clock is read between steps, so a block or page is never interrupted halfway. The writer
// must outlive the task, which keeps using its members after every suspension.
Task<std::string> PdfDocumentWriter::writeOnLoop(std::function<void(double)> progress) {
  // A turn holds the loop for a slice of this length at most, a page or two.
  constexpr auto kSlice = std::chrono::milliseconds(12);
  co_await nextLoopTurn();
  auto start = std::chrono::steady_clock::now();
  while (!paginated_ && measureStep()) {
    if (std::chrono::steady_clock::now() - start >= kSlice) {
      co_await nextLoopTurn();
      start = std::chrono::steady_clock::now();
    }
  }
  // At least 1, so that progress never divides by zero. Only drawing is reported: 3 of 12 pages
  // drawn gives 0.25.
  const double pages = std::max<size_t>(1, pages_.size());
  while (drawStep()) {
    if (std::chrono::steady_clock::now() - start >= kSlice) {
      if (progress) progress(nextPage_ / pages);
      co_await nextLoopTurn();
      start = std::chrono::steady_clock::now();
    }
  }
  // Reported before finish(), which can still throw; the task's result decides success.
  if (progress) progress(1.0);
  co_return finish();
}

}  // namespace pexaro
