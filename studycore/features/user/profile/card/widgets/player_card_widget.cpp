/*
 * Draws the whole player card with cairo through one paint(), on screen with its entrance and for
 * the capture in its finished state. The constructor picks the highlight, loads the artwork,
 * encodes the QR code and requests the avatar, whose arrival queues a redraw. on_draw() starts the
 * clock at the first draw, fits the fixed 400 x 640 layout to the allocation and keeps redrawing
 * until the entrance is over. paint() works downwards with a running y that each section moves on,
 * while the footer is placed from the bottom and the figures centre in what is left. The parts
 * that enter are wrapped in a PartScope, which moves and fades them.
 */
#include "features/user/profile/card/widgets/player_card_widget.h"

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/motion/curves.h"
#include "core/qr/qr_matrix.h"
#include "core/theme/palette.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_svg_view.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_assets.h"
#include "core/utils/level_utils.h"
#include "core/widgets/canvas.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "features/user/profile/card/widgets/card_painters.h"
#include "features/user/profile/card/widgets/player_card_rules.h"
#include "features/user/profile/widgets/shared/frame_level_badge.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

namespace {

namespace pc = player_card;

constexpr Color kCwWhite{palette::kWhite}, kCwGrey{palette::kSecondaryText},
    kCwDim{palette::kTertiaryText}, kCwGold{palette::kAccentGold}, kCwInk{palette::kPageBackground};
constexpr double kCwRim = 2.5, kCwPadL = 22, kCwPadT = 18, kCwPadR = 22, kCwPadB = 26;
// With the rim and the side padding taken off, the content is 351 wide and starts at 24.5.
constexpr double kCwContentX = kCwRim + kCwPadL,
                 kCwContentW = pc::kWidth - 2 * kCwRim - kCwPadL - kCwPadR;

// Filled by position throughout paint(), as in {23, 800, kCwWhite, 0.2, 1.15}, so the order of the
// fields must not change.
struct Ink {
  double size = 12;
  int weight = 400;
  Color colour = kCwWhite;
  double spacing = 0;
  double lineHeight = 0;  // 0: the font's own
  const char* family = "Poppins";
};

// One line of text, cut with an ellipsis at `maxWidth` (≤ 0: uncut).
class Line {
 public:
  // Lays the text out and measures it at once, so callers can size and centre boxes before drawing
  // anything.
  Line(cairo_t* cr, const std::string& text, const Ink& ink, double maxWidth = 0) : ink_(ink) {
    layout_ = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, ink.family);
    // An absolute size is in the context's own units and ignores the screen's font resolution, so
    // the text keeps its proportion to the card.
    pango_font_description_set_absolute_size(desc, ink.size * PANGO_SCALE);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(ink.weight));
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    if (ink.spacing != 0) {
      PangoAttrList* attrs = pango_attr_list_new();
      // The list takes ownership of the attribute, and the layout holds its own reference to the
      // list, so only the list is released here.
      pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                        static_cast<int>(std::lround(ink.spacing * PANGO_SCALE))));
      pango_layout_set_attributes(layout_, attrs);
      pango_attr_list_unref(attrs);
    }
    // Keeps a line break inside a user's name from starting a second line, which the layout has no
    // room for.
    pango_layout_set_single_paragraph_mode(layout_, TRUE);
    if (maxWidth > 0) {
      pango_layout_set_width(layout_, static_cast<int>(maxWidth * PANGO_SCALE));
      pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
    }
    pango_layout_set_text(layout_, text.c_str(), -1);
    PangoRectangle logical;
    // Takes the logical box, not the inked one, so lines with and without descenders have the same
    // height.
    pango_layout_get_pixel_extents(layout_, nullptr, &logical);
    width_ = logical.width;
    natural_ = logical.height;
  }
  ~Line() { g_object_unref(layout_); }
  // A copy would release the same layout twice.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  double width() const { return width_; }
  // A set line height is a multiple of the font size: 23 at 1.15 gives 26.45, whatever the font's
  // natural height is.
  double height() const { return ink_.lineHeight > 0 ? ink_.size * ink_.lineHeight : natural_; }
  // Draws with its box's top left at (x, y), the glyphs centred in a set line height.
  void show(cairo_t* cr, double x, double y) const { show(cr, x, y, ink_.colour); }
  void show(cairo_t* cr, double x, double y, Color colour) const {
    canvas::setColour(cr, colour);
    // The offset turns negative when the set height is the smaller one: 26.45 against a natural 34
    // lifts the text by about 3.8.
    cairo_move_to(cr, x, y + (height() - natural_) / 2);
    pango_cairo_show_layout(cr, layout_);
  }
  // Adds the glyph outlines to the current path without painting, so that the caller can fill them
  // with a gradient. The caller has to clear the path first.
  void path(cairo_t* cr, double x, double y) const {
    cairo_move_to(cr, x, y + (height() - natural_) / 2);
    pango_cairo_layout_path(cr, layout_);
  }

 private:
  Ink ink_;
  PangoLayout* layout_ = nullptr;
  double width_ = 0, natural_ = 0;
};

std::string utf8(char32_t cp) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed buffer supplies it.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(cp), buf);
  return buf;
}

// A Lucide glyph centred in a `size` square at (x, y).
void glyph(cairo_t* cr, char32_t cp, double size, Color colour, double x, double y) {
  Line l(cr, utf8(cp), {size, 400, colour, 0, 0, "lucide"});
  l.show(cr, x + (size - l.width()) / 2, y + (size - l.height()) / 2);
}

// The ribbon's glyph: the rule's Font Awesome glyph in its style, or the achievement's own
// picture from the Lucide set.
void highlightGlyph(cairo_t* cr, const CardHighlight& h, double size, Color colour, double x,
                    double y) {
  // Icon 0 marks a highlight without a glyph of its own: it takes the achievement's picture, or a
  // fixed glyph when there is none.
  if (h.icon == 0) {
    glyph(cr, h.picture ? achievementGlyph(*h.picture) : char32_t{0xE04F}, size, colour, x, y);
    return;
  }
  // In this font the weight selects the style: 400 is the regular set, 900 the solid one.
  Line l(cr, utf8(h.icon), {size, h.regular ? 400 : 900, colour, 0, 0, "Font Awesome 6 Free"});
  l.show(cr, x + (size - l.width()) / 2, y + (size - l.height()) / 2);
}

// The gradient's ends are fractions of the box: 0 to 1 across a box at 24.5 and 351 wide runs from
// 24.5 to 375.5. Fills and uses up the current path, so the shape has to be built before the call.
void fillGradient(cairo_t* cr, const GradientSpec& g, double x, double y, double w, double h) {
  cairo_pattern_t* p =
      cairo_pattern_create_linear(x + g.x0 * w, y + g.y0 * h, x + g.x1 * w, y + g.y1 * h);
  for (const auto& [at, c] : g.stops)
    cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.alpha() / 255.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Color border) {
  cairo_new_path(cr);
  canvas::roundedRect(cr, x, y, w, h, radius);
  canvas::setColour(cr, palette::kBlack.withOpacity(0.28));
  cairo_fill(cr);
  cairo_new_path(cr);
  // Half a unit in on each side, so the 1 wide border lies within the box; the radius shrinks by
  // the same half to stay parallel to the fill.
  canvas::roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius - 0.5);
  cairo_set_line_width(cr, 1);
  canvas::setColour(cr, border);
  cairo_stroke(cr);
}

// One entering part: fades in after its delay while it moves into place about its box.
struct Enter {
  // Times are in milliseconds. The meaning of `from` depends on the move: for the slides it is a
  // share of the box's height, for grow and widen the scale it starts at.
  double delay, fade;
  enum Move { none, slideDown, grow, widen, slideUp } move = none;
  double from = 0, moveMs = 0;
  double (*curve)(double) = curves::easeOut;
};

// Everything drawn while the object lives belongs to the part: the constructor moves the context
// and opens a group, the destructor paints that group at the part's opacity. Any cairo_save made
// inside must be restored before the scope ends, or the group can't be closed.
class PartScope {
 public:
  PartScope(cairo_t* cr, double t, const Enter& e, double x, double y, double w, double h)
      : cr_(cr) {
    // Returning before cairo_save leaves active_ false, so the destructor does nothing and the
    // capture is drawn directly, with no group.
    if (t < 0) return;  // the capture: finished
    // With a delay of 400 and a fade of 320, the opacity is 0 until 400 ms, 0.5 at 560 and 1 from
    // 720 on.
    const double f = std::clamp((t - e.delay) / e.fade, 0.0, 1.0);
    // The time is clamped but the curve's result is not, so a curve that overshoots can carry the
    // part past its place and back.
    const double m = e.moveMs > 0 ? e.curve(std::clamp((t - e.delay) / e.moveMs, 0.0, 1.0)) : 1;
    opacity_ = f;
    active_ = true;
    cairo_save(cr);
    switch (e.move) {
      case Enter::slideDown:
        // Starts `from` x h above its place and comes down as m reaches 1; slideUp mirrors it from
        // below.
        cairo_translate(cr, 0, -e.from * h * (1 - m));
        break;
      case Enter::slideUp:
        cairo_translate(cr, 0, e.from * h * (1 - m));
        break;
      case Enter::grow: {
        const double s = e.from + (1 - e.from) * m;
        // Moves the box's centre to the origin and back around the scaling; otherwise the part
        // would grow out of the card's top left corner.
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, s, s);
        cairo_translate(cr, -x - w / 2, -y - h / 2);
        break;
      }
      case Enter::widen: {
        const double s = e.from + (1 - e.from) * m;
        cairo_translate(cr, x + w / 2, 0);
        cairo_scale(cr, s, 1);
        cairo_translate(cr, -x - w / 2, 0);
        break;
      }
      case Enter::none:
        break;
    }
    // Grouping lets overlapping shapes fade as one picture, instead of showing through each other
    // while half transparent.
    cairo_push_group(cr);
  }
  ~PartScope() {
    if (!active_) return;
    // Undoes the constructor in reverse: the group was opened after the save, so it is closed
    // before the restore.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity_);
    cairo_restore(cr_);
  }
  bool hidden() const { return active_ && opacity_ <= 0; }

 private:
  cairo_t* cr_;
  bool active_ = false;
  double opacity_ = 1;
};

}  // namespace

// Owns the loaded artwork. Icon, wordmark and QR code may each be missing, and paint() still draws
// the rest of the card.
struct PlayerCardWidget::Art {
  RsvgHandle* icon = nullptr;
  RsvgHandle* wordmark = nullptr;
  std::optional<QrMatrix> qr;
  AvatarSvgLoader avatar;
  bool avatarFailed = false;

  static RsvgHandle* load(const std::string& path) {
    auto bytes = readAsset(path);
    if (!bytes) return nullptr;
    // The stream does not copy the bytes. That holds because the handle is read to the end in the
    // next call, while `bytes` is still alive.
    GInputStream* stream = g_memory_input_stream_new_from_data(
        bytes->data(), static_cast<gssize>(bytes->size()), nullptr);
    GError* error = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    // On failure the handle is null, which draw() skips; on success the reference belongs to Art,
    // whose destructor releases it.
    if (error) g_error_free(error);
    return h;
  }
  static void draw(cairo_t* cr, RsvgHandle* h, double x, double y, double w, double hh) {
    if (!h) return;
    // The document is scaled to fit this box, so the drawing's own size does not matter.
    RsvgRectangle viewport{x, y, w, hh};
    rsvg_handle_render_document(h, cr, &viewport, nullptr);
  }
  ~Art() {
    if (icon) g_object_unref(icon);
    if (wordmark) g_object_unref(wordmark);
  }
};

// The highlight is picked from data_, not from the parameter, which has been moved from by then.
PlayerCardWidget::PlayerCardWidget(PlayerCardData data)
    : data_(std::move(data)),
      highlight_(CardHighlight::pick(data_)),
      art_(std::make_unique<Art>()) {
  set_name("player-card");
  set_size_request(static_cast<int>(pc::kWidth), static_cast<int>(pc::kHeight));
  art_->icon = Art::load("assets/app_icons/icon_svg/icon.svg");
  art_->wordmark = Art::load("assets/app_icons/icon_svg/text_gold.svg");
  art_->qr = encodeQr(pc::qrText(data_.username));
  // The callbacks are set before setAddress(), so a result that comes straight away is not missed.
  // Capturing `this` holds because the loader lives in art_, which belongs to the widget.
  art_->avatar.onChanged = [this] {
    queue_draw();
    if (changed) changed();
  };
  art_->avatar.onError = [this] { art_->avatarFailed = true; };
  // Without a configuration, or with a JSON null, nothing is requested: the avatar counts as
  // failed at once and the card keeps its initials.
  if (data_.avatarConfig && !data_.avatarConfig->is_null())
    art_->avatar.setAddress(buildAvatarUri(&*data_.avatarConfig, data_.userId));
  else
    art_->avatarFailed = true;
}

// Defined here because destroying the unique_ptr needs the full definition of Art.
PlayerCardWidget::~PlayerCardWidget() = default;

bool PlayerCardWidget::avatarSettled() const {
  // Settled means the hero circle will not change any more: either the picture is in, or it is not
  // coming and the initials stay.
  return art_->avatarFailed || art_->avatar.picture() != nullptr;
}

double PlayerCardWidget::captureWidth() const {
  return pc::kWidth;
}
double PlayerCardWidget::captureHeight() const {
  return pc::kHeight;
}

void PlayerCardWidget::paintCapture(cairo_t* cr) const {
  paint(cr, -1);
}

void PlayerCardWidget::paintOnScreen(cairo_t* cr, double elapsedMs) const {
  // Clamped at 0, since a negative time would be taken for the capture and show the finished card.
  paint(cr, std::max(0.0, elapsedMs));
}

bool PlayerCardWidget::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const gint64 now = g_get_monotonic_time();
  // Zero means not shown yet, so the entrance starts with the first frame that is drawn, however
  // long the widget existed before.
  if (!shownAt_) shownAt_ = now;
  // The monotonic clock counts microseconds and is not moved by changes to the system time.
  const double t = (now - shownAt_) / 1000.0;
  // One factor for both directions keeps the proportions: an allocation of 300 x 600 gives
  // min(0.75, 0.9375) = 0.75.
  const double s =
      std::min(get_allocated_width() / pc::kWidth, get_allocated_height() / pc::kHeight);
  cairo_t* c = cr->cobj();
  cairo_scale(c, s, s);
  paint(c, t);
  // Each frame asks for the next one until the entrance is over; after that the card is drawn only
  // when something else requires it.
  if (t < onScreenMs()) queue_draw();
  return true;
}

// t < 0 paints the finished card (the capture); else the card `t` ms after it first showed.
void PlayerCardWidget::paint(cairo_t* cr, double t) const {
  const LeagueSkin& skin = LeagueSkin::of(data_.tier);
  const Color B = skin.baseColor, M = skin.lightColor, D = skin.deepColor;
  const double W = pc::kWidth, H = pc::kHeight;
  const bool still = t < 0 || reduced_;
  cairo_save(cr);

  // Frame: metal rim with its shadows, then the clipped background and the league backdrop.
  canvas::boxShadows(cr, 0, 0, W, H, canvas::Radii::all(24),
                     {BoxShadow{B.withOpacity(0.38), 40, 0, 14},
                      BoxShadow{palette::kBlack.withOpacity(0.55), 22, 0, 8}});
  cairo_new_path(cr);
  canvas::roundedRect(cr, 0, 0, W, H, 24);
  fillGradient(cr, skin.metal(), 0, 0, W, H);
  // Holds the clip for everything up to the end of paint(), so no entering part can spill over the
  // metal rim.
  cairo_save(cr);
  cairo_new_path(cr);
  // The inner radius is the outer 24 less the rim of 2.5, which keeps the rim equally wide round
  // the corners.
  canvas::roundedRect(cr, kCwRim, kCwRim, W - 2 * kCwRim, H - 2 * kCwRim, 21.5);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, kCwRim, kCwRim, W - 2 * kCwRim, H - 2 * kCwRim);
  fillGradient(cr, skin.background(), kCwRim, kCwRim, W - 2 * kCwRim, H - 2 * kCwRim);
  // The backdrop painter draws from (0, 0), so the origin moves inside the rim. It is moved back
  // by hand, because a restore would drop the clip as well.
  cairo_translate(cr, kCwRim, kCwRim);
  CardBackdropPainter(skin).paint(cr, W - 2 * kCwRim, H - 2 * kCwRim);
  cairo_translate(cr, -kCwRim, -kCwRim);

  const double x = kCwContentX, cw = kCwContentW;
  double y = kCwRim + kCwPadT;

  // ---- Top bar
  const std::string label = pc::upper(skin.label);
  // Measured before the part opens, because the plate's size depends on the text and the part
  // needs the size.
  Line plateText(cr, label, {10.5, 800, M, 1.1});
  const int pips = skin.ordinal;
  // A pip is a 4.5 square standing on a corner, so it takes its diagonal, about 6.36. Three pips
  // with gaps of 3 need about 25.1.
  const double pipsW = pips * 4.5 * std::sqrt(2.0) + (pips - 1) * 3;
  // Padding, icon, gap, text, gap, divider, gap, pips and padding, from left to right. The drawing
  // below moves cx by the same numbers, so a change here needs the same change there.
  const double plateInnerW = 9 + 13 + 6 + plateText.width() + 8 + 1 + 7 + pipsW + 10;
  const double plateInnerH = 4.5 + std::max(13.0, plateText.height()) + 4.5;
  const double plateW = plateInnerW + 2.4, plateH = plateInnerH + 2.4;
  {
    PartScope part(cr, t, {0, 320, Enter::slideDown, 0.35, 340, curves::easeOut}, x, y, cw, plateH);
    Art::draw(cr, art_->icon, x, y + (plateH - 17) / 2, 17, 17);
    Art::draw(cr, art_->wordmark, x + 17 + 6, y + (plateH - 14) / 2, 50.494, 14);
    const double px = x + cw - plateW, py = y;
    canvas::boxShadow(cr, px, py, plateW, plateH, canvas::Radii::all(plateH / 2),
                      BoxShadow{B.withOpacity(0.35), 12});
    cairo_new_path(cr);
    canvas::roundedRect(cr, px, py, plateW, plateH, plateH / 2);
    fillGradient(cr, skin.metal(), px, py, plateW, plateH);
    cairo_new_path(cr);
    // The dark pill lies 1.2 inside the metal one, and what stays visible round it is the plate's
    // rim.
    canvas::roundedRect(cr, px + 1.2, py + 1.2, plateInnerW, plateInnerH, plateInnerH / 2);
    canvas::setColour(cr, Color::lerp(kCwInk, D, 0.75));
    cairo_fill(cr);
    double cx = px + 1.2 + 9;
    const double mid = py + plateH / 2;
    glyph(cr, skin.icon, 13, B, cx, mid - 6.5);
    cx += 13 + 6;
    plateText.show(cr, cx, mid - plateText.height() / 2);
    cx += plateText.width() + 8;
    canvas::setColour(cr, B.withOpacity(0.35));
    cairo_rectangle(cr, cx, mid - 5.5, 1, 11);
    cairo_fill(cr);
    cx += 1 + 7;
    const double d = 4.5 * std::sqrt(2.0);
    for (int i = 0; i < pips; ++i) {
      // Pips are placed by their centres, as each is rotated about its own middle.
      const double pcx = cx + d / 2 + i * (d + 3);
      cairo_save(cr);
      cairo_translate(cr, pcx, mid);
      cairo_rotate(cr, 0.785398);
      canvas::boxShadow(cr, -2.25, -2.25, 4.5, 4.5, canvas::Radii{},
                        BoxShadow{B.withOpacity(0.6), 4});
      cairo_new_path(cr);
      cairo_rectangle(cr, -2.25, -2.25, 4.5, 4.5);
      canvas::setColour(cr, B);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  y += plateH + 10;

  // ---- Hero avatar: halo, level ring, avatar and level pill
  {
    const double side = 178, hx = x + (cw - side) / 2;
    PartScope part(cr, t, {120, 380, Enter::grow, 0.6, 640, curves::elasticOut}, hx, y, side, side);
    // This save is inside the part's group, so its restore has to come before the block ends.
    cairo_save(cr);
    cairo_translate(cr, hx, y);
    CardHaloPainter(B).paint(cr, side, side);
    // The 152 ring is centred in the 178 halo, 13 in from each side; from here on, coordinates are
    // relative to the ring.
    const double ring = 152, rx = (side - ring) / 2;
    cairo_translate(cr, rx, rx);
    // The ring fills over the first 900 ms up to the real share of the level, and stands there at
    // once in the capture.
    const double progress = LevelUtils::progressInLevel(data_.xp) *
                            (still ? 1.0 : curves::easeOutQuart(std::clamp(t / 900.0, 0.0, 1.0)));
    ProfileLevelRing::paintRing(cr, ring, progress, B, profile_view::levelRingStroke(ring));
    const double av = profile_view::levelRingAvatar(ring), ax = (ring - av) / 2;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, ax + av / 2, ax + av / 2, av / 2, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    // The picture is null until it has loaded. Initials on a blended disc fill the circle
    // meanwhile, and for good if it never comes.
    if (const auto& pic = art_->avatar.picture()) {
      pic->paint(cr, ax, ax, av);
    } else {
      canvas::setColour(cr, Color::lerp(D, B, 0.35));
      cairo_paint(cr);
      Line initials(cr, UserAvatarWidget::initials(data_.name), {av * 0.36, 700, kCwWhite, 0.5});
      initials.show(cr, ax + (av - initials.width()) / 2, ax + (av - initials.height()) / 2);
    }
    // Ends the round clip before the level pill, which hangs out of the avatar's circle.
    cairo_restore(cr);
    // The level pill over the ring's foot.
    const double ph = FrameLevelBadge::heightFor(ring);
    Line lv(cr, "Nv. " + std::to_string(data_.level), {std::max(10.0, ph * 0.46), 700, kCwWhite});
    // The pill is centred on the ring's bottom edge, half of it inside and half below, and its
    // width follows the text.
    const double pw = lv.width() + ph * 0.9, ppx = (ring - pw) / 2, ppy = ring - ph / 2;
    cairo_new_path(cr);
    canvas::roundedRect(cr, ppx, ppy, pw, ph, ph / 2);
    canvas::setColour(cr, B);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, kCwInk);
    cairo_stroke(cr);
    // The label's colour is chosen against the fill, as the white in its ink could vanish on a
    // light league colour.
    lv.show(cr, ppx + (pw - lv.width()) / 2, ppy + (ph - lv.height()) / 2,
            profile_view::labelOn(B));
    cairo_restore(cr);
    y += side + 6;
  }

  // ---- Title rule
  {
    Line title(cr, pc::upper(skin.title), {11, 800, M, 3.2}, cw - 20);
    const double h = title.height();
    PartScope part(cr, t, {340, 340, Enter::widen, 0.6, 420, curves::easeOutCubic}, x, y, cw, h);
    // The rules share what the title and its two gaps of 10 leave: a title 131 wide leaves (351 -
    // 131 - 20) / 2 = 100 on each side.
    const double rule = (cw - title.width() - 20) / 2, ry = y + h / 2 - 0.5;
    for (int side = 0; side < 2; ++side) {
      const double rx = side == 0 ? x : x + cw - rule;
      cairo_pattern_t* g = cairo_pattern_create_linear(rx, 0, rx + rule, 0);
      // Each rule is transparent at the card's edge and strongest next to the title, so the right
      // one has its stops swapped.
      const double outer = side == 0 ? 0 : 1;
      cairo_pattern_add_color_stop_rgba(g, outer, B.redF(), B.greenF(), B.blueF(), 0);
      cairo_pattern_add_color_stop_rgba(g, 1 - outer, B.redF(), B.greenF(), B.blueF(), 0.55);
      cairo_new_path(cr);
      cairo_rectangle(cr, rx, ry, std::max(0.0, rule), 1);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    title.show(cr, x + rule + 10, y);
    y += h + 8;
  }

  // ---- Identity
  {
    Line name(cr, data_.name, {23, 800, kCwWhite, 0.2, 1.15}, cw);
    Line handle(cr, "@" + data_.username, {12, 500, kCwGrey, 0.3}, cw);
    const double h = name.height() + 1 + handle.height();
    PartScope part(cr, t, {400, 320, Enter::slideUp, 0.16, 320, curves::easeOut}, x, y, cw, h);
    const double nx = x + (cw - name.width()) / 2;
    // The glow: the glyphs blurred in the league colour, under the gradient-filled name.
    {
      // Rendered at twice the card's scale to stay smooth in enlarged captures, with 20 units of
      // margin so the blur is not cut off. A name 200 wide gives a surface 480 wide.
      const int scale = 2, pad = 20;
      const int iw = static_cast<int>((name.width() + 2 * pad) * scale),
                ih = static_cast<int>((name.height() + 2 * pad) * scale);
      cairo_surface_t* glow = cairo_image_surface_create(CAIRO_FORMAT_A8, iw, ih);
      cairo_t* g = cairo_create(glow);
      cairo_scale(g, scale, scale);
      // A layout belongs to the context it was made for, so the name is laid out again with the
      // same ink and width and lands on the same glyphs.
      Line shadow(g, data_.name, {23, 800, kCwWhite, 0.2, 1.15}, cw);
      shadow.show(g, pad, pad);
      cairo_destroy(g);
      // The blur works on the surface's pixels, so the 8 units are multiplied by its scale.
      canvas::blurSurface(glow, 8 * scale);
      cairo_save(cr);
      // Moves back by the margin, so the blurred glyphs lie exactly under the sharp ones.
      cairo_translate(cr, nx - pad, y - pad);
      cairo_scale(cr, 1.0 / scale, 1.0 / scale);
      canvas::setColour(cr, B.withOpacity(0.45));
      // The surface holds coverage without colour; as a mask it lets the league colour through in
      // the shape of the glow.
      cairo_mask_surface(cr, glow, 0, 0);
      cairo_restore(cr);
      cairo_surface_destroy(glow);
    }
    // Drops any leftover path, which would otherwise be filled together with the glyphs.
    cairo_new_path(cr);
    name.path(cr, nx, y);
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, y, 0, y + name.height());
    cairo_pattern_add_color_stop_rgb(mask, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(mask, 1, M.redF(), M.greenF(), M.blueF());
    cairo_set_source(cr, mask);
    cairo_fill(cr);
    cairo_pattern_destroy(mask);
    handle.show(cr, x + (cw - handle.width()) / 2, y + name.height() + 1);
    y += h + 14;
  }

  // ---- Highlight ribbon
  {
    const Color C = highlight_.color;
    // Leaves room for 12 of padding on each side, the 13 glyph and its gap of 9, which makes 305
    // for the text.
    Line text(cr, highlight_.text, {13, 800, C, 0.2}, cw - 24 - 13 - 9);
    const double h = 9 + std::max(13.0, text.height()) + 9;
    PartScope part(cr, t, {500, 340, Enter::grow, 0.9, 360, curves::easeOutBack}, x, y, cw, h);
    canvas::boxShadow(cr, x, y, cw, h, canvas::Radii::all(12), BoxShadow{C.withOpacity(0.10), 14});
    const Color ribbon = palette::kBlack.withOpacity(0.34);
    const Color tinted = Color::lerp(ribbon, C, 0.16);
    cairo_new_path(cr);
    canvas::roundedRect(cr, x, y, cw, h, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + cw, 0);
    for (auto [at, c] : {std::pair{0.0, ribbon}, std::pair{0.5, tinted}, std::pair{1.0, ribbon}})
      cairo_pattern_add_color_stop_rgba(g, at, c.redF(), c.greenF(), c.blueF(), c.alpha() / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    canvas::roundedRect(cr, x + 0.5, y + 0.5, cw - 1, h - 1, 11.5);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, C.withOpacity(0.55));
    cairo_stroke(cr);
    // Glyph and text are centred together as one row, so a short text does not leave the glyph at
    // the edge.
    const double rowW = 13 + 9 + text.width(), rx = x + (cw - rowW) / 2;
    highlightGlyph(cr, highlight_, 13, C, rx, y + (h - 13) / 2);
    text.show(cr, rx + 13 + 9, y + (h - text.height()) / 2);
    y += h;
  }

  // ---- Footer (placed from the bottom), then the flexible area between
  const double footerH = 9 + 56 + 9, footerY = H - kCwRim - kCwPadB - footerH;
  {
    const double statH = 78, stripH = 42, block = statH + 10 + stripH;
    const double top = y + std::max(0.0, (footerY - 12 - y - block) / 2);
    // Stat panel: designed at 351 x 78 and shrunk to fit, never enlarged.
    const double scale = std::min(1.0, cw / 351.0);
    cairo_save(cr);
    cairo_translate(cr, x, top);
    cairo_scale(cr, scale, scale);
    const double cellW = 351.0 / 4;
    {
      // Drawn outside any PartScope, so the panel and its dividers stand from the first frame and
      // only the cells enter.
      panel(cr, 0, 0, 351, statH, 16, B.withOpacity(0.22));
      for (int i = 1; i < 4; ++i) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, (statH - 46) / 2, 0, (statH + 46) / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, B.redF(), B.greenF(), B.blueF(), 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, B.redF(), B.greenF(), B.blueF(), 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, B.redF(), B.greenF(), B.blueF(), 0);
        cairo_new_path(cr);
        cairo_rectangle(cr, i * cellW - 0.5, (statH - 46) / 2, 1, 46);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
    }
    struct Stat {
      char32_t icon;
      double value;
      const char* label;
    };
    // The order matters: statText() picks the format by index, with the percentage at 1 and the
    // plain streak at 3.
    const Stat stats[4] = {{0xE1B4, static_cast<double>(data_.xp), "XP TOTAL"},
                           {0xE180, data_.accuracy, "PRECISÃO"},
                           {0xE05F, static_cast<double>(data_.totalAnswered), "QUESTÕES"},
                           {0xE0D2, static_cast<double>(data_.currentStreak), "OFENSIVA"}};
    for (int i = 0; i < 4; ++i) {
      // The figures count up during the first 1100 ms. Each frame lays the text out again, so it
      // stays centred while it gets wider.
      const double count = still ? 1.0 : curves::easeOutCubic(std::clamp(t / 1100.0, 0.0, 1.0));
      Line value(cr, pc::statText(i, stats[i].value * count), {18, 800, kCwWhite, 0, 1.05},
                 cellW - 8);
      Line lab(cr, stats[i].label, {8, 600, kCwDim, 0.8}, cellW - 8);
      const double colH = 13 + 5 + value.height() + 3 + lab.height();
      const double cx = i * cellW, cy = (statH - colH) / 2;
      // Each cell starts 60 ms after the one to its left, at 580, 640, 700 and 760.
      PartScope part(cr, t, {580.0 + 60 * i, 300, Enter::slideUp, 0.25, 300, curves::easeOut}, cx,
                     cy, cellW, colH);
      glyph(cr, stats[i].icon, 13, B, cx + (cellW - 13) / 2, cy);
      value.show(cr, cx + (cellW - value.width()) / 2, cy + 18);
      lab.show(cr, cx + (cellW - lab.width()) / 2, cy + 18 + value.height() + 3);
    }
    // Back to card coordinates: the rank strip is not scaled, which is why its top uses statH *
    // scale.
    cairo_restore(cr);

    // Rank strip.
    const auto entries = pc::rankEntries(data_);
    const double sy = top + statH * scale + 10;
    PartScope part(cr, t, {760, 320, Enter::slideUp, 0.25, 320, curves::easeOut}, x, sy, cw,
                   stripH);
    // rankEntries() returns one or two plates, so the division is sound: two get 170.5 each, a
    // single one the full 351.
    const double plateW = (cw - 10.0 * (entries.size() - 1)) / entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
      const double px = x + i * (plateW + 10);
      panel(cr, px, sy, plateW, stripH, 12, B.withOpacity(0.22));
      glyph(cr, entries[i].icon, 14, B, px + 12, sy + (stripH - 14) / 2);
      // Takes off 12 of padding at each end, the 14 icon and its gap of 9; longer labels end in an
      // ellipsis.
      const double tw = plateW - 24 - 14 - 9;
      Line value(cr, entries[i].value, {15, 800, kCwWhite, 0, 1.1}, tw);
      Line lab(cr, entries[i].label, {7.5, 600, kCwDim, 0.7, 1.3}, tw);
      const double th = value.height() + lab.height(), ty = sy + (stripH - th) / 2;
      value.show(cr, px + 12 + 14 + 9, ty);
      lab.show(cr, px + 12 + 14 + 9, ty + value.height());
    }
  }

  // ---- Footer
  {
    // Comes in last and only fades, with no move.
    PartScope part(cr, t, {820, 320}, x, footerY, cw, footerH);
    panel(cr, x, footerY, cw, footerH, 16, B.withOpacity(0.22));
    const double qx = x + 10, qy = footerY + 9;
    cairo_save(cr);
    cairo_translate(cr, qx, qy);
    QrStyle qs;
    qs.side = 56;
    qs.padding = 5;
    qs.cornerRadius = 8;
    qs.border = B;
    // Without an encoded matrix a null pointer is passed, so paintQrCode() is called in either
    // case.
    paintQrCode(cr, art_->qr ? &*art_->qr : nullptr, qs);
    cairo_restore(cr);
    // The text column starts at 102.5 and is 259 wide; the first line gives up 19 of that to its
    // glyph and gap.
    const double tx = qx + 56 + 12, tw = x + cw - 14 - tx;
    Line aim(cr, "Aponte a câmera", {12, 700, kCwWhite}, tw - 19);
    Line see(cr, "e veja meu perfil no Pexaro", {11, 400, kCwGrey}, tw);
    Line domain(cr, pc::webDomain(), {10.5, 700, kCwGold, 0.6}, tw);
    const double colH = aim.height() + 2 + see.height() + 5 + domain.height();
    double ty = footerY + (footerH - colH) / 2;
    glyph(cr, 0xE258, 13, B, tx, ty + (aim.height() - 13) / 2);
    aim.show(cr, tx + 19, ty);
    ty += aim.height() + 2;
    see.show(cr, tx, ty);
    ty += see.height() + 5;
    domain.show(cr, tx, ty);
  }
  cairo_restore(cr);  // the clip
  cairo_restore(cr);
}

}  // namespace pexaro
