/*
 * Draws a mix of text and formulas into one PNG and remembers the result. A request is first
 * looked up by key; on a miss the segments are gathered into rows, each row is measured against a
 * scratch context, and the rows are then drawn one below the other on a surface of the summed
 * height. Drawing stays on the calling loop, while the PNG encoding goes to a worker. Rows carry
 * their own draw closures, so the measuring pass and the drawing pass share the same layouts and
 * formulas. The finished bytes enter a cache bounded both by entry count and by total size.
 */
#include "features/exports/booklet/pdf_math_rasterizer.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>

#include "core/async/loop_turn.h"
#include "core/async/worker.h"
#include "core/theme/palette.h"
#include "core/utils/math_line_breaker.h"
#include "features/exports/booklet/questions_pdf_models.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_cache.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/math_view.h"
#include "zeph_latex_view/render_math.h"

namespace pexaro {

namespace {

using namespace zeph::latex;

// The list owns the keys and PNG bytes in order of use, and the map finds a list node by key. List
// iterators stay valid when other nodes are added, moved or removed, which is what lets the map
// store them. Each change must touch the list, the map and the byte total together.
struct Cache {
  std::list<std::pair<std::string, std::string>> order;  // oldest first
  std::map<std::string, decltype(order)::iterator> index;
  // Sum of the PNG sizes in the list; the keys are not counted.
  std::size_t bytes = 0;
  // Drawings begun, not pictures kept: a hit leaves it alone, and a drawing that yields nothing
  // still counts.
  int renders = 0;
};
// One instance for the process, built on first use. There is no lock, so it must be used from the
// main loop only; the worker gets a surface and never comes here.
Cache& cache() {
  static Cache c;
  return c;
}

// Input that is not valid UTF-8 makes the conversion return null, which becomes an empty string
// here. The result is copied before the GLib buffer is freed.
std::u16string utf16(const std::string& s) {
  gunichar2* u =
      g_utf8_to_utf16(s.c_str(), static_cast<glong>(s.size()), nullptr, nullptr, nullptr);
  std::u16string out = u ? reinterpret_cast<const char16_t*>(u) : u"";
  g_free(u);
  return out;
}

// Rounds to hundredths, so 13.5 gives "13.50" and widths of 300.001 and 300.004 both give "300.00"
// and share a key.
std::string fixed2(double v) {
  char buf[32];
  // Locale-free: the key is a machine text.
  const long long cents = std::llround(v * 100);
  std::snprintf(buf, sizeof buf, "%lld.%02lld", cents / 100, std::llabs(cents % 100));
  return buf;
}

// One typeset formula at its natural size.
struct Formula {
  // The box draws a layout that lives inside the prepared formula, so these are kept together for
  // as long as the formula may be painted.
  std::shared_ptr<const ParseResult> result;
  std::shared_ptr<PreparedFormula> prepared;
  std::unique_ptr<RenderMath> box;
  double width = 0, ascent = 0, descent = 0;
};

// Returns null when the source has parse errors, when its layout throws, or when it comes out with
// no width. Callers take null as the sign to show the source text instead, so a bad formula never
// stops the rest of the picture.
std::unique_ptr<Formula> typeset(const std::string& src, bool display, double size) {
  MathView::Style style;
  style.displayMode = display;
  style.fontSize = size;
  auto f = std::make_unique<Formula>();
  f->result = MathCache::parse(utf16(src), style.options);
  if (!f->result || f->result->hasErrors()) return nullptr;
  auto& painter = MathCache::painterFor(style.textFonts);
  MathPainter::preloadFont(MathFont::latinModern());
  auto options = style.theme.apply().copyWith(display);
  f->prepared = MathCache::prepared(f->result, options, style.textFonts, nullptr);
  const MathLayout* layout = nullptr;
  try {
    layout = &f->prepared->layoutAt();
  } catch (const std::exception&) {
    return nullptr;
  }
  RenderMath::Args a;
  // An aliasing pointer: it points at the layout but shares ownership of the prepared formula that
  // contains it, so the layout cannot be freed while the box still uses it.
  a.layout = std::shared_ptr<const MathLayout>(f->prepared, layout);
  a.result = f->result;
  a.fontSize = size;
  a.color = palette::kBlack.argb();
  a.painter = &painter;
  a.devicePixelRatio = PdfMathRasterizerService::kPixelRatio;
  f->box = std::make_unique<RenderMath>(std::move(a));
  f->width = f->box->naturalWidth();
  f->ascent = f->box->ascent();
  f->descent = f->box->descent();
  if (f->width <= 0) return nullptr;
  // The box is laid out at exactly its natural size. Fitting to a column is done later by scaling
  // the cairo context, so the stored width, ascent and descent stay unscaled.
  f->box->performLayout(f->width, f->ascent + f->descent);
  return f;
}

// Paragraph text is joined into Pango markup, where a bare "&" or "<" would make the whole string
// fail to parse. The returned copy lets the GLib buffer be freed here.
std::string markupEscape(const std::string& s) {
  gchar* e = g_markup_escape_text(s.c_str(), static_cast<gssize>(s.size()));
  std::string out = e;
  g_free(e);
  return out;
}

// The caller owns the returned layout and must unref it. The absolute size is in cairo units
// rather than points, so the screen's font resolution does not change it. Wrapping may break
// inside a word when that word alone is wider than the column.
PangoLayout* textLayout(cairo_t* cr, double size, double width) {
  PangoLayout* l = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_from_string("Poppins");
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  return l;
}

// A paragraph of text spans and inline formulas.
struct Paragraph {
  // For a formula piece the text is its LaTeX source, which is also what gets printed if it cannot
  // be typeset.
  struct Piece {
    bool formula = false;
    std::string text;  // plain text, or the formula source
  };
  std::vector<Piece> pieces;
};

// What one piece of a column draws, with its height, at a top.
struct Row {
  double height = 0;
  std::function<void(cairo_t*, double y)> draw;
};

// Builds one wrapped paragraph in which each typeset formula is stood in for by the character
// U+FFFC. Pango reserves a box of the formula's size at that character, wraps the line around it,
// and the draw closure later paints the formula into the gap.
Row paragraphRow(cairo_t* cr, const Paragraph& p, double size, double width) {
  auto formulas = std::make_shared<std::vector<std::pair<int, std::unique_ptr<Formula>>>>();
  std::string markup;
  for (const auto& piece : p.pieces) {
    if (!piece.formula) {
      // The placeholder character is the formulas' own.
      std::string text = piece.text;
      // Placeholders are matched to formulas by order alone, so one left in the plain text would
      // take the first formula's box and shift the rest. The search resumes at the same offset
      // because the erase pulls the following text into it.
      for (size_t at = text.find("\xEF\xBF\xBC"); at != std::string::npos;
           at = text.find("\xEF\xBF\xBC", at))
        text.erase(at, 3);
      markup += markupEscape(text);
      continue;
    }
    auto f = typeset(piece.text, false, size);
    if (!f) {
      // The source as written, in monospace, inside the line.
      markup += "<span font_family=\"monospace\">" + markupEscape(piece.text) + "</span>";
      continue;
    }
    // A placeholder that takes the formula's box once the markup is parsed.
    markup += "\xEF\xBF\xBC";
    // The index is unknown until the markup is parsed, so 0 only holds the place. Formulas that
    // fell back to source text are not listed and have no placeholder.
    formulas->push_back({0, std::move(f)});
  }
  PangoLayout* layout = textLayout(cr, size, width);
  pango_layout_set_markup(layout, markup.c_str(), -1);
  // The placeholders in the plain text, in order, take their formula's box.
  const char* text = pango_layout_get_text(layout);
  std::vector<int> indices;
  // These are byte offsets in the UTF-8 text, as Pango attributes expect; the placeholder takes
  // three bytes.
  for (const char* at = strstr(text, "\xEF\xBF\xBC"); at; at = strstr(at + 3, "\xEF\xBF\xBC"))
    indices.push_back(static_cast<int>(at - text));
  PangoAttrList* attrs = pango_layout_get_attributes(layout);
  // The copy keeps what the markup parse produced, such as the monospace spans. Setting a fresh
  // list on the layout would replace those and lose them.
  attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_line_height_new(1.55));
  for (size_t i = 0; i < formulas->size() && i < indices.size(); ++i) {
    const Formula& f = *(*formulas)[i].second;
    // A formula wider than the column is shrunk to fit: 450 wide in a column of 300 gives 2/3. The
    // draw closure computes the same scale again, and both must agree or the picture will not
    // match its reserved box.
    const double scale = f.width > width ? width / f.width : 1.0;
    // The rectangle is relative to the baseline, so its top is minus the ascent and the formula's
    // baseline falls on that of the text. Width and height are rounded up to whole Pango units.
    PangoRectangle r{0, static_cast<int>(-f.ascent * scale * PANGO_SCALE),
                     static_cast<int>(std::ceil(f.width * scale * PANGO_SCALE)),
                     static_cast<int>(std::ceil((f.ascent + f.descent) * scale * PANGO_SCALE))};
    PangoAttribute* shape = pango_attr_shape_new(&r, &r);
    shape->start_index = indices[i];
    shape->end_index = indices[i] + 3;
    pango_attr_list_insert(attrs, shape);
    (*formulas)[i].first = indices[i];
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  Row row;
  row.height = h / static_cast<double>(PANGO_SCALE);
  std::shared_ptr<PangoLayout> held(layout, g_object_unref);
  // A std::function must be copyable and the formulas are move-only, so they are held through a
  // shared pointer. The layout is shared too, and lives until the last copy of the row is gone.
  row.draw = [held, formulas, width](cairo_t* cr, double y) {
    PangoLayout* l = held.get();
    // The layout was made for the measuring context; this brings it up to date with the one now
    // being drawn on.
    pango_cairo_update_layout(cr, l);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, y);
    pango_cairo_show_layout(cr, l);
    for (const auto& [index, f] : *formulas) {
      int line = 0, xPos = 0;
      pango_layout_index_to_line_x(l, index, false, &line, &xPos);
      PangoLayoutIter* it = pango_layout_get_iter(l);
      // Pango gives the line number of an index but not that line's baseline, so an iterator is
      // walked down to it.
      for (int i = 0; i < line && pango_layout_iter_next_line(it); ++i) {
      }
      const double baseline = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
      pango_layout_iter_free(it);
      PangoRectangle pos;
      pango_layout_index_to_pos(l, index, &pos);
      const double scale = f->width > width ? width / f->width : 1.0;
      const double x = pos.x / double(PANGO_SCALE);
      cairo_save(cr);
      // Puts the formula's top one scaled ascent above the line's baseline. With y 40, a baseline
      // at 18 and an ascent of 12, the origin is at 46 and the formula's baseline at 58, level
      // with the words.
      cairo_translate(cr, x, y + baseline - f->ascent * scale);
      cairo_scale(cr, scale, scale);
      f->box->paint(cr, 0, 0);
      cairo_restore(cr);
    }
  };
  return row;
}

// Lays a display formula out as one or more centred rows of pieces. Pieces that cannot be typeset
// are shown as monospace source and take part in the same row packing, with the width, ascent and
// descent of their text.
Row displayRow(cairo_t* cr, const std::string& source, double size, double width) {
  // The formula cut at its relations when long; the pieces share centred rows.
  auto pieces = splitDisplayMath(source);
  if (pieces.empty()) pieces.push_back(source);
  struct Piece {
    std::unique_ptr<Formula> formula;
    std::shared_ptr<PangoLayout> fallback;
    double w = 0, ascent = 0, descent = 0;
  };
  auto laid = std::make_shared<std::vector<Piece>>();
  for (const auto& src : pieces) {
    Piece p;
    p.formula = typeset(src, true, size + 2);
    if (p.formula) {
      p.w = p.formula->width;
      p.ascent = p.formula->ascent;
      p.descent = p.formula->descent;
    } else {
      PangoLayout* l = textLayout(cr, size, width);
      PangoFontDescription* d = pango_font_description_from_string("monospace");
      pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
      pango_layout_set_font_description(l, d);
      pango_font_description_free(d);
      pango_layout_set_text(l, src.c_str(), -1);
      int w = 0, h = 0;
      pango_layout_get_size(l, &w, &h);
      p.w = std::min(width, w / double(PANGO_SCALE));
      p.ascent = pango_layout_get_baseline(l) / double(PANGO_SCALE);
      p.descent = h / double(PANGO_SCALE) - p.ascent;
      p.fallback.reset(l, g_object_unref);
    }
    laid->push_back(std::move(p));
  }
  const double gap = 0.45 * size;
  // Greedy rows by natural width inside width / 0.85, then all scaled to the width.
  const double room = width / 0.85;
  std::vector<std::pair<size_t, size_t>> rows;
  size_t begin = 0;
  double used = 0;
  for (size_t i = 0; i < laid->size(); ++i) {
    const double w = (*laid)[i].w;
    // The first piece of a row is accepted whatever its width, so a single piece wider than the
    // room gets its own row, and no empty row is produced.
    if (i > begin && used + gap + w > room) {
      rows.push_back({begin, i});
      begin = i;
      used = 0;
    }
    used += (i > begin ? gap : 0) + w;
  }
  rows.push_back({begin, laid->size()});
  double widest = 0, total = 0;
  for (auto [b, e] : rows) {
    double w = 0, a = 0, d = 0;
    for (size_t i = b; i < e; ++i) {
      w += (i > b ? gap : 0) + (*laid)[i].w;
      a = std::max(a, (*laid)[i].ascent);
      d = std::max(d, (*laid)[i].descent);
    }
    widest = std::max(widest, w);
    total += a + d + (total > 0 ? gap : 0);
  }
  // One scale, taken from the widest row, serves every row, so the parts of a formula keep the
  // same letter size.
  const double scale = widest > width ? width / widest : 1.0;
  Row row;
  // The 10 units above and below are not scaled; the closure starts at the same offset.
  row.height = 10 + total * scale + 10;
  row.draw = [laid, rows, gap, scale, width](cairo_t* cr, double y) {
    cairo_save(cr);
    double top = y + 10;
    for (auto [b, e] : rows) {
      double w = 0, a = 0, d = 0;
      for (size_t i = b; i < e; ++i) {
        w += (i > b ? gap : 0) + (*laid)[i].w;
        a = std::max(a, (*laid)[i].ascent);
        d = std::max(d, (*laid)[i].descent);
      }
      double x = (width - w * scale) / 2;
      for (size_t i = b; i < e; ++i) {
        const Piece& p = (*laid)[i];
        cairo_save(cr);
        // Pieces in a row share a baseline: one with a smaller ascent than the row's tallest is
        // moved down by the difference.
        cairo_translate(cr, x, top + (a - p.ascent) * scale);
        cairo_scale(cr, scale, scale);
        if (p.formula) {
          p.formula->box->paint(cr, 0, 0);
        } else {
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_move_to(cr, 0, 0);
          pango_cairo_show_layout(cr, p.fallback.get());
        }
        cairo_restore(cr);
        x += (p.w + gap) * scale;
      }
      top += (a + d + gap) * scale;
    }
    cairo_restore(cr);
  };
  return row;
}

std::shared_ptr<cairo_surface_t> render(const std::vector<RichContentSegment>& segments,
                                        double size, double width) {
  // Laid out on a scratch surface, then drawn on one of the height found.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* measure = cairo_create(scratch);
  cairo_scale(measure, PdfMathRasterizerService::kPixelRatio,
              PdfMathRasterizerService::kPixelRatio);
  std::vector<Row> rows;
  Paragraph run;
  // Text and inline formulas pile up in one run until a display formula or the end closes it. An
  // empty run adds no row, so two display formulas in a row get no blank paragraph between them.
  auto endRun = [&] {
    if (!run.pieces.empty()) rows.push_back(paragraphRow(measure, run, size, width));
    run = {};
  };
  for (const auto& s : segments) {
    switch (s.type) {
      // An image is passed over without closing the run, so the text on either side of it joins
      // into one paragraph.
      case RichContentSegmentType::image:
        break;
      case RichContentSegmentType::latexBlock:
        endRun();
        rows.push_back(displayRow(measure, s.content, size, width));
        break;
      case RichContentSegmentType::latexInline:
        run.pieces.push_back({true, s.content});
        break;
      case RichContentSegmentType::text: {
        const std::string cleaned = pdfCleanTextForCapture(s.content);
        // Blank text between two display formulas would otherwise become an empty line of its own.
        if (cleaned.find_first_not_of(" \t\r\n") != std::string::npos)
          run.pieces.push_back({false, cleaned});
        break;
      }
    }
  }
  endRun();
  double height = 0;
  for (const auto& r : rows) height += r.height;
  std::shared_ptr<cairo_surface_t> out;
  if (height > 0 && width > 0) {
    const int pw = static_cast<int>(std::ceil(width * PdfMathRasterizerService::kPixelRatio));
    const int ph = static_cast<int>(
        std::ceil(std::min(height, 20000.0) * PdfMathRasterizerService::kPixelRatio));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, PdfMathRasterizerService::kPixelRatio, PdfMathRasterizerService::kPixelRatio);
    double y = 0;
    for (const auto& r : rows) {
      r.draw(cr, y);
      y += r.height;
    }
    cairo_destroy(cr);
    // Completes pending drawing before the pixels are read directly by the encoder.
    cairo_surface_flush(surface);
    out.reset(surface, cairo_surface_destroy);
  }
  rows.clear();
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);
  return out;
}

// The drawn picture as PNG: pixels only, safe on a worker.
std::string encodePng(cairo_surface_t* surface) {
  const int pw = cairo_image_surface_get_width(surface),
            ph = cairo_image_surface_get_height(surface);
  GdkPixbuf* pb = gdk_pixbuf_get_from_surface(surface, 0, 0, pw, ph);
  if (!pb) throw std::runtime_error("png: the picture could not be read");
  gchar* buf = nullptr;
  gsize len = 0;
  // Fast: the picture is mostly clear ground.
  char* keys[] = {const_cast<char*>("compression"), nullptr};
  char* values[] = {const_cast<char*>("1"), nullptr};
  GError* error = nullptr;
  // On success the buffer belongs to this function and is released after the copy; on failure the
  // GLib error is turned into an exception that carries its message.
  const bool ok = gdk_pixbuf_save_to_bufferv(pb, &buf, &len, "png", keys, values, &error);
  g_object_unref(pb);
  if (!ok) {
    const std::string why = error ? error->message : "unknown";
    if (error) g_error_free(error);
    throw std::runtime_error("png: " + why);
  }
  std::string png(buf, len);
  g_free(buf);
  return png;
}

const char* typeName(RichContentSegmentType t) {
  switch (t) {
    case RichContentSegmentType::text:
      return "text";
    case RichContentSegmentType::latexInline:
      return "latexInline";
    case RichContentSegmentType::latexBlock:
      return "latexBlock";
    case RichContentSegmentType::image:
      break;
  }
  return "image";
}

// The picture's PNG bytes, made on a worker.
Task<std::string> encodeOnWorker(std::shared_ptr<cairo_surface_t> surface) {
  // The closure holds its own reference to the surface, so the pixels last until the encoding ends
  // even if the requester has let go.
  return runOnWorker([surface] { return encodePng(surface.get()); });
}

// A picture already drawn, marked as the most recently used.
std::optional<std::string> cachedPng(const std::string& key) {
  Cache& c = cache();
  auto it = c.index.find(key);
  if (it == c.index.end()) return std::nullopt;
  // Moves the node to the recent end without copying the bytes, and the iterator stored in the map
  // still points at it.
  c.order.splice(c.order.end(), c.order, it->second);
  return it->second->second;
}

}  // namespace

std::string PdfMathRasterizerService::cacheKey(const std::vector<RichContentSegment>& segments,
                                               double fontSize, double width) {
  std::string key = fixed2(width) + "|" + fixed2(fontSize) + "|ff000000";
  for (const auto& s : segments)
    key += std::string("|") + typeName(s.type) + ":" + s.content + ":" + s.alt.value_or("");
  return key;
}

Task<std::optional<std::string>> PdfMathRasterizerService::rasterizeSegments(
    std::vector<RichContentSegment> segments, double fontSize, double width) {
  // Text alone is not drawn here; the caller gets none.
  if (std::none_of(segments.begin(), segments.end(), [](const auto& s) { return s.isMath(); }))
    co_return std::nullopt;
  const std::string key = cacheKey(segments, fontSize, width);
  std::optional<std::string> hit = cachedPng(key);
  if (hit) co_return hit;
  // A booklet asks for every formula of every question at once: each drawing waits for a turn
  // of its own, so the window keeps drawing its frames meanwhile.
  co_await nextLoopTurn();
  // Looked up again because another request for the same key may have finished while this one
  // waited its turn.
  hit = cachedPng(key);
  if (hit) co_return hit;
  ++cache().renders;
  // Drawn here, where the window's fonts are; encoded on a worker.
  std::shared_ptr<cairo_surface_t> surface = render(segments, fontSize, width);
  if (!surface) co_return std::nullopt;
  // Built before the await: g++ 12 releases a closure made inside an awaited expression twice
  // when the coroutine has waited before.
  Task<std::string> encoding = encodeOnWorker(surface);
  std::string png = co_await std::move(encoding);
  if (png.empty()) co_return std::nullopt;
  Cache& c = cache();
  // Two requests for one key can both be drawing or encoding at once. The first to finish is
  // stored, and the other returns its own bytes without adding a second node.
  if (!c.index.count(key)) {
    c.order.emplace_back(key, png);
    c.index[key] = std::prev(c.order.end());
    c.bytes += png.size();
    // Oldest entries go until both limits hold. A picture bigger than the byte limit ends up
    // evicting itself too, yet the caller still receives it, since the returned string is separate
    // from the stored copy.
    while (!c.order.empty() && (c.index.size() > kCacheEntries || c.bytes > kCacheBytes)) {
      c.bytes -= c.order.front().second.size();
      c.index.erase(c.order.front().first);
      c.order.pop_front();
    }
  }
  co_return png;
}

int PdfMathRasterizerService::renderCount() {
  return cache().renders;
}

std::size_t PdfMathRasterizerService::cacheSize() {
  return cache().index.size();
}

// The render count is left running, so a caller comparing counts should take a difference across
// the clear.
void PdfMathRasterizerService::clearCache() {
  cache().order.clear();
  cache().index.clear();
  cache().bytes = 0;
}

}  // namespace pexaro
