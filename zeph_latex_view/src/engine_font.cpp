/*
 * Draws single math glyphs through cairo's glyph calls, from an in-memory copy of the formula font
 * in which glyph n sits at code point 0xF0000 + n. EngineFont::of makes an entry on a font's first
 * use. The constructor starts a detached worker that builds the bytes, and a main-loop timer later
 * turns them into a FreeType and a cairo face. Until then GlyphText::draw returns false and the
 * caller has to paint the glyph another way. A successful load bumps loadedFonts(), whose
 * listeners can repaint. There are no locks, so everything except the worker's part of Build
 * belongs on the main-loop thread.
 */
#include "zeph_latex_view/engine_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <cairo.h>
#include <glib.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zeph_latex/font/font_copy_request.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/opentype_font.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex_view/font_copy.h"

namespace zeph::latex {

// Ids only grow, so the id of a removed listener is not handed out again and a second
// removeListener with it erases nothing.
int FontsLoaded::addListener(std::function<void()> fn) {
  listeners_[++next_] = std::move(fn);
  return next_;
}
void FontsLoaded::removeListener(int id) {
  listeners_.erase(id);
}
void FontsLoaded::bump() {
  // Raised before the callbacks run, so a listener that reads the generation already sees the new
  // one.
  ++generation_;
  auto copy = listeners_;  // a listener may remove itself
  for (auto& [id, fn] : copy) fn();
}

FontsLoaded& EngineFont::loadedFonts() {
  static FontsLoaded n;
  return n;
}

// Shared with the worker thread; the worker only fills bytes and sets done.
struct EngineFont::Build {
  std::vector<std::uint8_t> bytes;
  // The worker writes bytes and failed before it stores done, and the loop reads them only after
  // it has seen done. That order is what makes the plain fields visible without a lock.
  std::atomic<bool> done{false};
  bool failed = false;
  // Set on the loop side by finish(), whether or not the face could be made; done only says that
  // the worker has ended.
  bool settled = false;
};

namespace {
FT_Library library() {
  // Initialised once; a failure is kept as null, and finish() then gives up for every font.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}
int nextFamily = 0;

// "wght=650,opsz=12": the font's axes in its own order, written for a machine.
std::string variationSettings(const MathFont& font) {
  std::string out;
  for (const auto& [tag, value] : font.variations()) {
    if (tag.size() != 4) continue;
    if (!out.empty()) out += ',';
    out += tag;
    out += '=';
    char buf[32];
    // to_chars writes '.' in any locale; a decimal comma would read as the separator between two
    // axes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec == std::errc()) out.append(buf, end);
  }
  return out;
}
}  // namespace

EngineFont::EngineFont(const MathFont& font) {
  family_ = "zeph_latex_math_" + std::to_string(nextFamily++);
  unitsPerEm_ = font.font().unitsPerEm();
  auto request = FontCopyRequest::of(font.font());
  // Without a request build_ stays null, so settled() is true at once and no face is ever made.
  if (!request) return;
  glyphCount_ = request->glyphCount;
  build_ = std::make_shared<Build>();
  auto build = build_;
  std::thread([build, req = std::move(*request)] {
    // An exception leaving a thread function ends the process. Caught here, it becomes failed, and
    // done is still set, so the timer does not poll for ever.
    try {
      build->bytes = buildFontCopy(req);
    } catch (...) {
      build->failed = true;
    }
    build->done = true;
  }).detach();
  // Registration happens on the UI loop; poll the worker from there.
  g_timeout_add(
      5,
      [](gpointer self) -> gboolean {
        auto* f = static_cast<EngineFont*>(self);
        if (!f->build_->done) return G_SOURCE_CONTINUE;
        f->finish();
        return G_SOURCE_REMOVE;
      },
      this);
}

EngineFont::~EngineFont() = default;  // engine fonts live for the whole process

void EngineFont::finish() {
  // Set before the checks, so every early return below also counts as settled and waitSettled()
  // can end.
  build_->settled = true;
  if (build_->failed || build_->bytes.empty() || !library()) return;
  FT_Face face = nullptr;
  // FreeType reads from this buffer for as long as the face exists and takes no copy, so build_
  // has to keep its bytes after loading.
  if (FT_New_Memory_Face(library(), build_->bytes.data(),
                         static_cast<FT_Long>(build_->bytes.size()), 0, &face) != 0)
    return;
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cf) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cf);
    FT_Done_Face(face);
    return;
  }
  ftFace_ = face;
  face_ = cf;
  // Comes after both pointers are set, so a listener that repaints at once can use the new face.
  loadedFonts().bump();
}

bool EngineFont::settled() const {
  return !build_ || build_->settled;
}

// Runs the default main context while it waits, so other timers and handlers can run inside this
// call.
void EngineFont::waitSettled() {
  while (!settled()) g_main_context_iteration(nullptr, TRUE);
}

// Glyph 5 is looked up as U+F0005, which the group added by cmapGroups maps back to 5. Returns 0
// when no face is loaded or the code point is not mapped.
unsigned EngineFont::copyIndex(int glyph) const {
  if (!ftFace_) return 0;
  return FT_Get_Char_Index(static_cast<FT_Face>(ftFace_), 0xF0000u + static_cast<unsigned>(glyph));
}

EngineFont& EngineFont::of(const MathFont& font) {
  // Fonts of one buffer share it; the head offset tells them apart.
  static std::map<std::pair<const void*, std::uint32_t>, std::unique_ptr<EngineFont>> faces;
  std::pair<const void*, std::uint32_t> key{font.font().bytes().data,
                                            font.font().tableOffset("head").value_or(0)};
  auto& slot = faces[key];
  if (!slot) slot.reset(new EngineFont(font));
  return *slot;
}

bool GlyphText::draw(cairo_t* cr, const MathFont& font, int glyph, const Affine& t,
                     std::uint32_t argb) {
  auto& ef = EngineFont::of(font);
  if (!ef.isLoaded()) return false;
  if (glyph < 1 || glyph >= ef.glyphCount() || 0xF0000u + static_cast<unsigned>(glyph) > 0x10FFFDu)
    return false;
  // The root of the determinant is the mean scale: 0.02 per font unit at 1000 units per em gives
  // size 20. A zero or non-finite size is turned away because a singular matrix would put the
  // cairo context into a lasting error state.
  double size = std::sqrt(std::abs(t.a * t.d - t.b * t.c)) * ef.unitsPerEm();
  if (!(size > 0) || !std::isfinite(size)) return false;
  unsigned index = ef.copyIndex(glyph);
  if (index == 0) return false;
  cairo_save(cr);
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr, &m);
  cairo_set_font_face(cr, ef.face());
  // Glyph space is y down in em; user space here is font units, y up.
  cairo_matrix_t fm;
  cairo_matrix_init_scale(&fm, ef.unitsPerEm(), -ef.unitsPerEm());
  cairo_set_font_matrix(cr, &fm);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  // An instance of a variable font shares its base's copy: its axes go with each draw.
  const std::string axes = variationSettings(font);
  if (!axes.empty()) cairo_font_options_set_variations(opts, axes.c_str());
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0,
                        (argb & 255) / 255.0, ((argb >> 24) & 255) / 255.0);
  cairo_glyph_t g{index, 0, 0};
  cairo_show_glyphs(cr, &g, 1);
  cairo_restore(cr);
  return true;
}

}  // namespace zeph::latex
