/*
 * Paints the share card with cairo, Pango and librsvg from a model that the constructor builds
 * once, together with the parsed art and the QR matrix. On screen, on_draw fits the card into the
 * widget and hands over to paintCapture, which works in the card's own logical pixels and can also
 * be called directly for an image. paintCapture goes from the backdrop down through the sections,
 * carrying a running y that grows by the measured height of what was painted; the footer hangs
 * from the bottom edge instead. Painting reads the model and art without changing them.
 */
#include "features/screens/simulations/widgets/results/result_share_card.h"

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/qr/qr_matrix.h"
#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/results/result_rules.h"
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

namespace pexaro {

namespace {

// One-off: the share card's purple fall.
constexpr Color kCardTop{0xFF34124A}, kCardMiddle{0xFF23112F},
    kCardBottom{palette::kPageBackground};
constexpr Color kCardWhite{palette::kWhite}, kCardLightGrey{palette::kGreyBD},
    kCardGold{palette::kAccentGold};
// Lengths in the card's logical pixels; on_draw's scale turns them into screen pixels.
constexpr double kCardLeft = 26, kCardTopInset = 30, kCardRight = 26, kCardBottomInset = 24;
constexpr double kCardRing = 196, kCardRingStroke = 14, kCardPillHeight = 34, kCardQr = 62;

// Size and spacing are in card units. The weight is a number on Pango's own scale, so 400 is
// regular and 700 is bold.
struct CardText {
  double size = 14;
  int weight = 400;
  Color colour = kCardWhite;
  double letterSpacing = 0;
  const char* family = "Poppins";
};

// Returns a new reference: the caller has to g_object_unref it. The style's colour is not stored
// in the layout; showLayout sets it when painting.
PangoLayout* cardLayout(cairo_t* cr, const std::string& text, const CardText& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, style.family);
  // An absolute size ignores the font resolution, so text keeps its proportion to the card on a
  // high-DPI screen and in the captured image.
  pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(style.weight));
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // Pango wants whole units of 1/1024: a spacing of 1.4 becomes 1434. The list takes over the
    // attribute, and the layout holds its own reference to the list, so only the list is released
    // here.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(
                                      std::lround(style.letterSpacing * PANGO_SCALE))));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// Whole pixels of the logical box, which includes the font's line height and not just the ink.
double layoutWidth(PangoLayout* layout) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  return w;
}

double layoutHeight(PangoLayout* layout) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  return h;
}

void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y, Color colour) {
  canvas::setColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

// One line of text at (x, y); returns its width and height.
std::pair<double, double> cardLine(cairo_t* cr, const std::string& text, const CardText& style,
                                   double x, double y, bool paint = true) {
  // With paint false this only measures. Callers that align right or centre measure first, because
  // the position depends on the size, then call again to paint.
  PangoLayout* layout = cardLayout(cr, text, style);
  // A line break inside the text must not start a second line, or the height used for centring
  // would grow.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  const double w = layoutWidth(layout), h = layoutHeight(layout);
  if (paint) showLayout(cr, layout, x, y, style.colour);
  g_object_unref(layout);
  return {w, h};
}

// A Lucide glyph in a square of `size` at (x, y).
void cardGlyph(cairo_t* cr, char32_t codePoint, double size, Color colour, double x, double y) {
  // g_unichar_to_utf8 writes at most 6 bytes and no terminator; the zeroed buffer supplies it.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(codePoint), buf);
  PangoLayout* layout = cardLayout(cr, buf, {size, 400, colour, 0, "lucide"});
  // The glyph's box may be larger than the square, so half the difference is taken off on both
  // axes: an 18 high box in a 12 square starts 3 above y.
  const double w = layoutWidth(layout), h = layoutHeight(layout);
  showLayout(cr, layout, x + (size - w) / 2, y + (size - size) / 2 - (h - size) / 2, colour);
  g_object_unref(layout);
}

// The result screen's headline: its title, tone and icon.
ShareHeadline shareHeadlineOf(const SimulationResultModel& r) {
  const ResultHeadline h = ResultHeadline::of(r);
  return {h.title, h.colour, h.icon};
}

}  // namespace

// The SVG art of the card, parsed once per card.
struct ResultShareCard::Art {
  // Owned references, null when the asset could not be read or parsed; draw then paints nothing
  // and the rest of the card still appears.
  RsvgHandle* icon = nullptr;
  RsvgHandle* wordmark = nullptr;
  // Keyed by asset path. A failed load stays as a null entry, hence the check in the destructor.
  std::map<std::string, RsvgHandle*> medals;
  std::optional<QrMatrix> qr;

  static RsvgHandle* load(const std::string& appPath) {
    auto bytes = readAsset(appPath);
    if (!bytes) return nullptr;
    // The stream borrows the bytes without copying them, so they have to outlive the parse. The
    // synchronous call below finishes before they go out of scope.
    GInputStream* stream = g_memory_input_stream_new_from_data(
        bytes->data(), static_cast<gssize>(bytes->size()), nullptr);
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    if (error) g_error_free(error);
    return handle;
  }

  ~Art() {
    if (icon) g_object_unref(icon);
    if (wordmark) g_object_unref(wordmark);
    for (auto& [_, h] : medals)
      if (h) g_object_unref(h);
  }

  // Without a tint the art keeps its own colours. With one, only its transparency survives and
  // every visible part takes the tint.
  static void draw(cairo_t* cr, RsvgHandle* handle, double x, double y, double w, double h,
                   std::optional<Color> tint = std::nullopt) {
    if (!handle) return;
    RsvgRectangle viewport{x, y, w, h};
    if (!tint) {
      rsvg_handle_render_document(handle, cr, &viewport, nullptr);
      return;
    }
    // The art is rendered into an off-screen group whose alpha then serves as a stencil for the
    // tint.
    cairo_push_group(cr);
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    canvas::setColour(cr, *tint);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  }
};

// All loading and encoding happens here, so that repaints touch no files. The headline is worked
// out from the same result before the model is built.
ResultShareCard::ResultShareCard(SimulationResultModel result)
    : model_(ShareCardModel::of(result, shareHeadlineOf(result))), art_(std::make_unique<Art>()) {
  set_name("result-share-card");
  art_->icon = Art::load("assets/app_icons/icon_svg/icon.svg");
  art_->wordmark = Art::load("assets/app_icons/icon_svg/text_gold.svg");
  for (const auto& pill : model_.pills)
    if (pill.kind == ShareCardPill::Kind::medal && !art_->medals.count(pill.medalAsset))
      art_->medals[pill.medalAsset] = Art::load(pill.medalAsset);
  art_->qr = encodeQr(model_.qrText);
}

// Defined here because the header only declares Art, and unique_ptr needs the complete type to
// delete it.
ResultShareCard::~ResultShareCard() = default;

void ResultShareCard::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  queue_draw();
}

bool ResultShareCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A 720 x 640 box gives min(2, 1) = 1, so the card is painted at its own size with 180 pixels
  // free on either side.
  const double w = get_allocated_width(), h = get_allocated_height();
  // Contain: the whole card, centred, at the largest scale that fits.
  const double scale = std::min(w / ShareCardModel::kWidth, h / ShareCardModel::kHeight);
  // A box without area would give a singular matrix, which puts the cairo context into an error
  // state.
  if (scale <= 0) return true;
  cairo_t* c = cr->cobj();
  cairo_save(c);
  // Clipped before the translate and scale, so the radius stays in screen pixels and rounds the
  // widget's box rather than the card.
  if (cornerRadius_ > 0) {
    canvas::roundedRect(c, 0, 0, w, h, cornerRadius_);
    cairo_clip(c);
  }
  cairo_translate(c, (w - ShareCardModel::kWidth * scale) / 2,
                  (h - ShareCardModel::kHeight * scale) / 2);
  cairo_scale(c, scale, scale);
  paintCapture(c);
  cairo_restore(c);
  return true;
}

// The save and restore around the body leave the caller's transform and clip as they were, whether
// it comes from on_draw or from a capture.
void ResultShareCard::paintCapture(cairo_t* cr) const {
  const ShareCardModel& m = model_;
  const double W = ShareCardModel::kWidth, H = ShareCardModel::kHeight;
  const double contentW = W - kCardLeft - kCardRight;
  cairo_save(cr);
  // The large faint icon reaches past the right edge; this clip keeps it inside the card when the
  // box is wider.
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_clip(cr);

  // Backdrop: the gradient, the headline's glow and the faint rotated icon.
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, H);
  auto stop = [&](double at, Color c) {
    cairo_pattern_add_color_stop_rgba(bg, at, c.redF(), c.greenF(), c.blueF(), c.opacity());
  };
  stop(0, kCardTop);
  stop(0.5, kCardMiddle);
  stop(1, kCardBottom);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);

  const Color tone = m.headline.tone;
  // A circle of radius 150 around (180, 260). Its alpha falls from 0.22 to 0 at the rim, so no
  // edge shows.
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(30 + 150, 110 + 150, 0, 30 + 150, 110 + 150, 150);
  cairo_pattern_add_color_stop_rgba(glow, 0, tone.redF(), tone.greenF(), tone.blueF(), 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, tone.redF(), tone.greenF(), tone.blueF(), 0);
  cairo_set_source(cr, glow);
  cairo_new_path(cr);
  cairo_arc(cr, 30 + 150, 110 + 150, 150, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);

  if (art_->icon) {
    // The square starts at (150, 320) and ends 70 beyond the right edge. Moving the origin to its
    // centre (290, 460) makes the rotation turn it in place.
    const double side = 280, x = W + 70 - side, y = H - 40 - side;
    cairo_save(cr);
    cairo_translate(cr, x + side / 2, y + side / 2);
    cairo_rotate(cr, -0.2);
    // The icon is flattened first so that 6 % applies to it as a whole; fading its shapes one by
    // one would show their overlaps.
    cairo_push_group(cr);
    Art::draw(cr, art_->icon, -side / 2, -side / 2, side, side);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.06);
    cairo_restore(cr);
  }

  double y = kCardTopInset;
  // 1. The brand on the left, the kind of exam on the right.
  Art::draw(cr, art_->icon, kCardLeft, y, 26, 26);
  // The 20 high wordmark is centred in the 26 high brand row, hence the offset of 3.
  Art::draw(cr, art_->wordmark, kCardLeft + 26 + 8, y + 3, 72.13, 20);
  // The model sets the word only for the classic mode; other modes get a chip with their own icon
  // and colour.
  if (m.kindWord) {
    CardText kind{11, 700, kCardLightGrey, 1.4};
    auto [kw, kh] = cardLine(cr, *m.kindWord, kind, 0, 0, false);
    cardLine(cr, *m.kindWord, kind, W - kCardRight - kw, y + (26 - kh) / 2);
  } else {
    const SimModeStyle style = simModeStyle(m.mode);
    CardText word{11, 700, style.colour};
    auto [ww, wh] = cardLine(cr, std::string(style.word), word, 0, 0, false);
    // Padding 8, icon 12, gap 4, word, padding 8: a 40 wide word makes a 72 wide chip.
    const double chipW = 8 + 12 + 4 + ww + 8, chipH = std::max(12.0, wh) + 6;
    const double cx = W - kCardRight - chipW, cy = y + (26 - chipH) / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    canvas::borderedRect(cr, chipW, chipH, 6, style.colour.withOpacity(0.12),
                         style.colour.withOpacity(0.35));
    cairo_restore(cr);
    cardGlyph(cr, style.icon, 12, style.colour, cx + 8, cy + (chipH - 12) / 2);
    cardLine(cr, std::string(style.word), word, cx + 8 + 12 + 4, cy + (chipH - wh) / 2);
  }
  y += 26 + 28;

  // 2. The title, centred, two lines at most.
  {
    PangoLayout* title = cardLayout(cr, m.title, {15, 600, kCardLightGrey});
    // Centring, wrapping and the ellipsis all need a width. The negative height below counts lines
    // instead of units, so a long paragraph ends in an ellipsis on its second line.
    pango_layout_set_width(title, static_cast<int>(contentW * PANGO_SCALE));
    pango_layout_set_alignment(title, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(title, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(title, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(title, -2);
    showLayout(cr, title, kCardLeft, y, kCardLightGrey);
    // The measured height is used, so a title of one line pulls everything below it up, except the
    // footer.
    y += layoutHeight(title) + 18;
    g_object_unref(title);
  }

  // 3. The score ring.
  {
    // The stroke straddles its path: a radius of 91 plus half the 14 stroke reaches 98, exactly
    // half of the ring's 196.
    const double cx = W / 2, cy = y + kCardRing / 2, r = (kCardRing - kCardRingStroke) / 2;
    cairo_set_line_width(cr, kCardRingStroke);
    canvas::setColour(cr, kCardWhite.withOpacity(0.08));
    // Text leaves its current point behind; the arcs must not join it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    // With a round cap even an empty arc would leave a dot at the top, so a score of 0 draws no
    // arc.
    if (m.progress > 0) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      canvas::setColour(cr, m.scoreTone);
      cairo_new_path(cr);
      // Starts at twelve o'clock and runs clockwise, since y grows downwards: a progress of 0.25
      // ends at three o'clock.
      cairo_arc(cr, cx, cy, r, -M_PI / 2, -M_PI / 2 + 2 * M_PI * m.progress);
      cairo_stroke(cr);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    CardText score{58, 800, kCardWhite, -1.5};
    CardText line{14, 400, kCardLightGrey};
    auto [sw, sh] = cardLine(cr, m.scoreText, score, 0, 0, false);
    auto [lw, lh] = cardLine(cr, m.correctLine, line, 0, 0, false);
    // Poppins' line box is tall: the two lines overlap a little so they read as one block.
    const double gap = -10, block = sh + gap + lh, top = cy - block / 2;
    cardLine(cr, m.scoreText, score, cx - sw / 2, top);
    cardLine(cr, m.correctLine, line, cx - lw / 2, top + sh + gap);
    y += kCardRing + 22;
  }

  // 4. The headline.
  {
    CardText head{22, 700, kCardWhite};
    PangoLayout* layout = cardLayout(cr, m.headline.title, head);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    const bool icon = m.headline.icon != 0;
    // The icon takes 22 and its gap 8, which leaves 278 of the 308 content width for the text.
    const double room = contentW - (icon ? 30 : 0);
    pango_layout_set_width(layout, static_cast<int>(room * PANGO_SCALE));
    const double tw = std::min(room, layoutWidth(layout));
    // The width is lifted to learn the natural length, and put back only for a headline too long
    // for the room, where the ellipsis needs it.
    pango_layout_set_width(layout, -1);
    if (layoutWidth(layout) > room)
      pango_layout_set_width(layout, static_cast<int>(room * PANGO_SCALE));
    const double th = layoutHeight(layout);
    const double rowW = (icon ? 30 : 0) + tw;
    // Icon and text are centred together as one row.
    double x = (W - rowW) / 2;
    if (icon) {
      cardGlyph(cr, m.headline.icon, 22, m.headline.tone, x, y + (th - 22) / 2);
      x += 30;
    }
    showLayout(cr, layout, x, y, kCardWhite);
    y += th + 14;
    g_object_unref(layout);
  }

  // 5. The pills, centred and wrapping.
  if (!m.pills.empty()) {
    // Points into the model's pills, which stay unchanged while the card is painted.
    struct Placed {
      const ShareCardPill* pill;
      double width;
    };
    // Starts with one empty row so that rows.back() is valid from the first pill on.
    std::vector<std::vector<Placed>> rows(1);
    double rowWidth = 0;
    for (const auto& pill : m.pills) {
      auto [tw, th] = cardLine(cr, pill.text, {13.5, 700, pill.tone}, 0, 0, false);
      const bool medal = pill.kind == ShareCardPill::Kind::medal;
      const double lead = medal ? 6 + 26 * 0.8 : 12 + 15;  // the art or the icon
      const double width = lead + 6 + tw + 12;
      // With 308 available, two pills of 115 take 238 and a third would need 361, so it opens a
      // new row. The empty check lets a pill wider than the card stand alone without leaving an
      // empty row before it.
      if (!rows.back().empty() && rowWidth + 8 + width > contentW) {
        rows.emplace_back();
        rowWidth = 0;
      }
      rowWidth += (rows.back().empty() ? 0 : 8) + width;
      rows.back().push_back({&pill, width});
    }
    for (const auto& row : rows) {
      double total = 0;
      for (const auto& p : row) total += p.width;
      // No row is empty here, so the unsigned size minus 1 cannot wrap.
      total += 8 * static_cast<double>(row.size() - 1);
      double x = (W - total) / 2;
      for (const auto& p : row) {
        const ShareCardPill& pill = *p.pill;
        const bool medal = pill.kind == ShareCardPill::Kind::medal;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        canvas::borderedRect(cr, p.width, kCardPillHeight, kCardPillHeight / 2,
                             pill.tone.withOpacity(0.15),
                             pill.tone.withOpacity(medal ? 0.5 : 0.45));
        cairo_restore(cr);
        double tx = x;
        if (medal) {
          const double artH = 26, artW = 26 * 0.8;
          auto it = art_->medals.find(pill.medalAsset);
          // Missing art leaves a gap and the text keeps its place. A medal with an unknown code is
          // tinted in the pill's grey.
          Art::draw(cr, it == art_->medals.end() ? nullptr : it->second, x + 6,
                    y + (kCardPillHeight - artH) / 2, artW, artH,
                    pill.greyMedal ? std::optional<Color>(pill.tone) : std::nullopt);
          tx = x + 6 + artW + 6;
        } else {
          cardGlyph(cr, pill.icon, 15, pill.tone, x + 12, y + (kCardPillHeight - 15) / 2);
          tx = x + 12 + 15 + 6;
        }
        auto [tw, th] = cardLine(cr, pill.text, {13.5, 700, pill.tone}, 0, 0, false);
        (void)tw;
        cardLine(cr, pill.text, {13.5, 700, pill.tone}, tx, y + (kCardPillHeight - th) / 2);
        x += p.width + 8;
      }
      y += kCardPillHeight + 8;
    }
    // Takes back the gap after the last row, so the dots' distance counts from the pills' bottom
    // edge.
    y -= 8;
  }

  // 6. The answer dots.
  if (!m.dots.empty() && m.dotSide > 0) {
    y += 20;
    // Has to equal the gap that shareDotRows reckons with; a larger one here would push full rows
    // past the content width.
    const double side = m.dotSide, gap = 5;
    // Runs on across the rows. Their counts add up to the number of dots, so it stays in range.
    std::size_t index = 0;
    for (int count : shareDotRows(m.dots.size(), side, contentW)) {
      const double rowW = count * side + (count - 1) * gap;
      double x = (W - rowW) / 2;
      for (int i = 0; i < count; ++i, ++index) {
        const ShareDot dot = m.dots[index];
        const Color c = dot == ShareDot::correct ? palette::kSuccess
                        : dot == ShareDot::wrong ? palette::kErrorRed
                                                 : kCardWhite.withOpacity(0.14);
        canvas::setColour(cr, c);
        canvas::roundedRect(cr, x, y, side, side, side * 0.28);
        cairo_fill(cr);
        x += side + gap;
      }
      y += side + gap;
    }
  }

  // 7. The footer: the invitation and the address on the left, its QR code on the right.
  {
    // Measured from the bottom right corner and independent of y: the code sits at (272, 554)
    // however tall the sections above are.
    const double qrY = H - kCardBottomInset - kCardQr, qrX = W - kCardRight - kCardQr;
    cairo_save(cr);
    cairo_translate(cr, qrX, qrY);
    QrStyle qr;
    qr.side = kCardQr;
    qr.padding = 4;
    qr.cornerRadius = 10;
    qr.border = kCardGold;
    paintQrCode(cr, art_->qr ? &*art_->qr : nullptr, qr);
    cairo_restore(cr);
    CardText invite{14, 700, kCardWhite};
    CardText address{13, 600, kCardGold};
    auto [iw, ih] = cardLine(cr, m.footerTitle, invite, 0, 0, false);
    auto [aw, ah] = cardLine(cr, m.webAddress, address, 0, 0, false);
    (void)iw;
    (void)aw;
    // Centres the two lines as one block against the QR code.
    const double top = qrY + (kCardQr - ih - ah) / 2;
    cardLine(cr, m.footerTitle, invite, kCardLeft, top);
    cardLine(cr, m.webAddress, address, kCardLeft, top + ih);
  }
  cairo_restore(cr);
}

}  // namespace pexaro
