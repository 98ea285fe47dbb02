/*
 * Draws the tour's mock-ups with cairo and Pango, and hosts each one in a widget that scales it to
 * fit. The stagekit functions paint single pieces at given coordinates. StageCanvas calls the
 * subclass's paintContent into a kept picture, which on_draw copies to the window until redraw()
 * marks it dirty or the size changes. The blurred card beneath is kept in a second picture, so an
 * animated frame repaints just the content. fitScale() links everything: painting, widgetPoint and
 * the click handling use the same scale and centring, so they must change together.
 */
#include "features/user/presentation/presentation_stage_kit.h"

#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "features/user/presentation/presentation_rules.h"

namespace pexaro {

namespace stagekit {

// Lays the text out and measures it once, so width() and height() are ready before anything is
// shown. A width of 0 sets no limit, so the text is neither cut nor wrapped to fit.
Text::Text(cairo_t* cr, const std::string& text, const Ink& ink, double width, bool wrap)
    : ink_(ink) {
  layout_ = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, ink.family);
  // An absolute size ignores the screen's font resolution, so the text keeps its proportion to the
  // shapes around it.
  pango_font_description_set_absolute_size(desc, ink.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(ink.weight));
  pango_layout_set_font_description(layout_, desc);
  pango_font_description_free(desc);
  if (ink.spacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes over the attribute, which covers the whole text by default. Spacing is in
    // Pango units: 0.2 becomes 204.8, rounded to 205.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                      static_cast<int>(std::lround(ink.spacing * PANGO_SCALE))));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
  }
  if (ink.lineHeight > 0)
    pango_layout_set_line_spacing(layout_, static_cast<float>(ink.lineHeight));
  if (width > 0) {
    pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
    if (wrap)
      pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    else
      pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
  }
  // Without wrapping, a line break inside the text does not start a new line.
  if (!wrap) pango_layout_set_single_paragraph_mode(layout_, TRUE);
  pango_layout_set_text(layout_, text.c_str(), -1);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout_, nullptr, &logical);
  width_ = logical.width;
  height_ = logical.height;
}

Text::~Text() {
  // Drops the one reference taken in the constructor; copying is deleted, so no second object can
  // drop it again.
  g_object_unref(layout_);
}

void Text::show(cairo_t* cr, double x, double y) const {
  show(cr, x, y, ink_.colour);
}

void Text::show(cairo_t* cr, double x, double y, Color colour) const {
  canvas::setColour(cr, colour);
  // The point is the top left of the layout, not the baseline, which lets callers centre with
  // height().
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout_);
}

std::string glyphText(char32_t codePoint) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator, so the zeroed buffer supplies
  // the end of the string.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(codePoint), buf);
  return buf;
}

void glyph(cairo_t* cr, char32_t codePoint, double size, Color colour, double cx, double cy) {
  Text t(cr, glyphText(codePoint), {size, 400, colour, 0, 0, "lucide"});
  t.show(cr, cx - t.width() / 2, cy - t.height() / 2);
}

void paintPanel(cairo_t* cr, double w, double h, std::optional<Color> glow) {
  const Color g = glow.value_or(kPurple);
  // The shadows go down first, so the card's opaque fill covers the part that falls under it.
  canvas::boxShadows(cr, 0, 0, w, h, canvas::Radii::all(20),
                     {BoxShadow{palette::kBlack.withOpacity(0.45), 32, 0, 16, 0},
                      BoxShadow{g.withOpacity(0.16), 28, 0, 10, 0}});
  canvas::roundedRect(cr, 0, 0, w, h, 20);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(fill, 0, kSurface.redF(), kSurface.greenF(), kSurface.blueF());
  cairo_pattern_add_color_stop_rgb(fill, 1, kInk.redF(), kInk.greenF(), kInk.blueF());
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // A one-pixel stroke straddles its path, so half a pixel of inset keeps the rim inside the card
  // and on whole pixels. The radius shrinks by the same half to stay concentric.
  canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 19.5);
  canvas::setColour(cr, kRim);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

namespace {
constexpr Ink kChipInk{10, 600, kWhite, 0.2};
}

double chipWidth(cairo_t* cr, const std::string& label, char32_t icon) {
  Text t(cr, label, kChipInk);
  // 9 of padding on each side, and 16 for an icon: 11 of glyph and 5 of gap. Text 40 wide with an
  // icon gives 74. paintChip repeats this sum, and the two must agree for layouts measured
  // beforehand.
  return 18 + t.width() + (icon ? 16 : 0);
}

double paintChip(cairo_t* cr, double x, double y, const std::string& label, Color colour,
                 bool solid, char32_t icon) {
  Text t(cr, label, kChipInk);
  const double w = 18 + t.width() + (icon ? 16 : 0), h = kChipHeight;
  canvas::roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, h / 2);
  canvas::setColour(cr, solid ? colour : colour.withOpacity(0.10));
  // Keeps the path so that the outline can be stroked along the same pill.
  cairo_fill_preserve(cr);
  canvas::setColour(cr, solid ? colour : colour.withOpacity(0.32));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const Color ink = solid ? kWhite : colour;
  double tx = x + 9;
  if (icon) {
    glyph(cr, icon, 11, ink, tx + 5.5, y + h / 2);
    tx += 16;
  }
  t.show(cr, tx, y + (h - t.height()) / 2, ink);
  return w;
}

double paintLabel(cairo_t* cr, double x, double y, const std::string& text, double maxWidth) {
  // Upper-cases by Unicode rules, so accented letters change too. The result is a new string;
  // Pango copies it during layout, so it can be freed before the text is shown.
  gchar* up = g_utf8_strup(text.c_str(), -1);
  Text t(cr, up, {9, 600, kHint, 0.9}, maxWidth);
  g_free(up);
  t.show(cr, x, y);
  return t.height();
}

void paintBar(cairo_t* cr, double x, double y, double w, double h, double fraction) {
  canvas::roundedRect(cr, x, y, w, h, h / 2);
  canvas::setColour(cr, kWhite.withOpacity(0.07));
  cairo_fill(cr);
  const double fw = std::max(w * fraction, 0.0);
  if (fw <= 0) return;
  // A fill narrower than the bar's height gets a smaller radius: 4 wide in a bar 8 high uses 2,
  // not 4.
  canvas::roundedRect(cr, x, y, fw, h, std::min(h / 2, fw / 2));
  // The gradient spans the filled part rather than the track, so the orange end sits at the tip
  // whatever the fraction.
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + fw, y);
  cairo_pattern_add_color_stop_rgb(g, 0, kWarmGold.redF(), kWarmGold.greenF(), kWarmGold.blueF());
  cairo_pattern_add_color_stop_rgb(g, 1, kWarmOrange.redF(), kWarmOrange.greenF(),
                                   kWarmOrange.blueF());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void paintPulseDot(cairo_t* cr, double cx, double cy, double size, Color colour, double t) {
  // From t = 0 to 1 the glow's spread grows from 1 to 3, its blur from 3 to 8 and its opacity from
  // 0.25 to 0.70, while the dot keeps its size.
  const double spread = 1 + 2 * t, blur = 3 + 5 * t;
  const double r = size / 2 + spread;
  canvas::boxShadow(cr, cx - size / 2, cy - size / 2, size, size, canvas::Radii::all(size / 2),
                    BoxShadow{colour.withOpacity(0.25 + 0.45 * t), blur, 0, 0, spread});
  (void)r;
  cairo_arc(cr, cx, cy, size / 2, 0, 2 * M_PI);
  canvas::setColour(cr, colour);
  cairo_fill(cr);
}

void paintPhoneFrame(cairo_t* cr, double x, double y, double w, cairo_surface_t* screen, Color glow,
                     double opacity) {
  // Proportions follow the width: at w = 180 the phone is 400 high, with a corner radius of 21.6
  // and a bezel of 6.12.
  const double h = w / 0.45, r = 0.12 * w, inset = 0.034 * w;
  // Everything is painted into a group and faded once at the end. Fading each layer separately
  // would let the body show through the screen.
  cairo_push_group(cr);
  canvas::boxShadows(cr, x, y, w, h, canvas::Radii::all(r),
                     {BoxShadow{palette::kBlack.withOpacity(0.70), 44, 0, 22, 0},
                      BoxShadow{glow.withOpacity(0.26), 26, 0, 12, 0}});
  canvas::roundedRect(cr, x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5);
  canvas::setColour(cr, kWhite.withOpacity(0.05));
  cairo_fill(cr);
  cairo_save(cr);
  canvas::roundedRect(cr, x, y, w, h, r);
  // This clip holds until the last restore, so the body, notch and glare stay within the rounded
  // outline.
  cairo_clip(cr);
  cairo_pattern_t* body =
      cairo_pattern_create_linear(x + 0.1 * w, y + 0.1 * h, x + 0.9 * w, y + 0.9 * h);
  cairo_pattern_add_color_stop_rgb(body, 0, 0x2A / 255.0, 0x2A / 255.0, 0x2E / 255.0);
  cairo_pattern_add_color_stop_rgb(body, 0.55, 0x14 / 255.0, 0x14 / 255.0, 0x17 / 255.0);
  cairo_pattern_add_color_stop_rgb(body, 1, 0x0A / 255.0, 0x0A / 255.0, 0x0C / 255.0);
  cairo_set_source(cr, body);
  cairo_paint(cr);
  cairo_pattern_destroy(body);
  // The screen: the picture covering the inset area, from its top centre.
  const double sx = x + inset, sy = y + inset, sw = w - 2 * inset, sh = h - 2 * inset;
  cairo_save(cr);
  canvas::roundedRect(cr, sx, sy, sw, sh, r - inset);
  cairo_clip(cr);
  if (screen && cairo_image_surface_get_width(screen) > 0) {
    const double iw = cairo_image_surface_get_width(screen),
                 ih = cairo_image_surface_get_height(screen);
    // The larger ratio makes the picture cover the screen. For a 100 by 200 screen and a 100 by
    // 100 picture, s is 2 and 50 is cropped from each side; excess height is cropped at the
    // bottom.
    const double s = std::max(sw / iw, sh / ih);
    cairo_translate(cr, sx + (sw - iw * s) / 2, sy);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, screen, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  } else {
    canvas::setColour(cr, kInk);
    cairo_paint(cr);
  }
  // Drops the screen's clip and the picture's scale, so the notch and glare are placed in phone
  // coordinates again.
  cairo_restore(cr);
  // The notch.
  const double nw = 0.34 * w, nh = 0.062 * w;
  canvas::roundedRect(cr, x + (w - nw) / 2, y + inset + 0.024 * w, nw, nh, nh / 2);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  // The glare.
  cairo_pattern_t* glare = cairo_pattern_create_linear(x + 0.15 * w, y, x + 0.85 * w, y + h);
  cairo_pattern_add_color_stop_rgba(glare, 0, 1, 1, 1, 0.12);
  cairo_pattern_add_color_stop_rgba(glare, 0.35, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(glare, 0.7, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(glare, 1, 1, 1, 1, 0.04);
  cairo_set_source(cr, glare);
  cairo_paint(cr);
  cairo_pattern_destroy(glare);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, opacity);
}

}  // namespace stagekit

StageCanvas::StageCanvas(std::optional<Color> glow, double margin, bool panel)
    : glow_(glow),
      margin_(margin),
      panel_(panel),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  // The motion too: a drag of the pages that starts here must reach the page view.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK);
  set_hexpand(true);
  set_vexpand(true);
}

StageCanvas::~StageCanvas() {
  if (picture_) cairo_surface_destroy(picture_);
  if (panelPicture_) cairo_surface_destroy(panelPicture_);
}

void StageCanvas::redraw() {
  // A plain queue_draw() would only copy the kept picture; the flag makes the next draw repaint
  // it.
  dirty_ = true;
  queue_draw();
}

void StageCanvas::measure() {
  // One pixel is enough: drawing outside it is clipped, while the text is still laid out and the
  // content height returned.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  contentHeight_ = paintContent(cr, designWidth() - 2 * margin_);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  // The preferred height depends on the content height, so the container has to ask again.
  queue_resize();
}

double StageCanvas::designWidth() const {
  return panel_ ? presentation::kStageDesignWidth : ownWidth();
}

double StageCanvas::designHeight() const {
  // With a margin of 16, content measured at 200 makes a card 232 high.
  return panel_ ? contentHeight_ + 2 * margin_ : ownHeight();
}

double StageCanvas::fitScale() const {
  // Shadow room is taken off in widget pixels, before scaling: 400 of width offers the card 356.
  const double room = panel_ ? kShadowRoom : 0;
  return presentation::stageFitScale(get_allocated_width() - 2 * room,
                                     get_allocated_height() - 2 * room, designWidth(),
                                     designHeight());
}

void StageCanvas::setActive(bool active) {
  // An unchanged value returns here, so onActiveChanged runs on real changes, and finds active_
  // already updated.
  if (active_ == active) return;
  active_ = active;
  onActiveChanged();
  redraw();
}

bool StageCanvas::reduced() const {
  return AppMotion::isReduced(MotionPreferences::contextFor(const_cast<StageCanvas*>(this)));
}

std::unique_ptr<ImplicitValue> StageCanvas::tween(std::chrono::milliseconds duration,
                                                  double initial, Curve curve) {
  auto v = std::make_unique<ImplicitValue>(*ticks_, duration, initial, curve);
  // The handler captures this canvas, so the returned value, which the caller owns, must not
  // outlive it.
  v->signalValue().connect([this] { redraw(); });
  return v;
}

bool StageCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const int aw = get_allocated_width(), ah = get_allocated_height(), sf = get_scale_factor();
  if (aw <= 0 || ah <= 0) return true;
  // Sizes are compared in device pixels, so a move to a screen with another scale factor also
  // drops both pictures. A 300 by 200 widget at factor 2 keeps 600 by 400.
  if (picture_ && (cairo_image_surface_get_width(picture_) != aw * sf ||
                   cairo_image_surface_get_height(picture_) != ah * sf)) {
    cairo_surface_destroy(picture_);
    picture_ = nullptr;
    if (panelPicture_) cairo_surface_destroy(panelPicture_);
    panelPicture_ = nullptr;
  }
  if (!picture_ || dirty_) {
    if (!picture_) {
      picture_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, aw * sf, ah * sf);
      // Lets the painting below work in widget units while the surface holds device pixels.
      cairo_surface_set_device_scale(picture_, sf, sf);
    }
    cairo_t* pc = cairo_create(picture_);
    // The surface is reused between repaints; without clearing, translucent parts would build up
    // over the last frame.
    cairo_set_operator(pc, CAIRO_OPERATOR_CLEAR);
    cairo_paint(pc);
    cairo_set_operator(pc, CAIRO_OPERATOR_OVER);
    paintStage(pc, aw, ah);
    cairo_destroy(pc);
    dirty_ = false;
  }
  cairo_set_source_surface(context->cobj(), picture_, 0, 0);
  cairo_paint(context->cobj());
  return true;
}

void StageCanvas::paintStage(cairo_t* cr, double aw, double ah) {
  const double s = fitScale(), w = designWidth(), h = designHeight();
  // The centring offset is in widget units, so it has to come before the scale.
  cairo_translate(cr, (aw - w * s) / 2, (ah - h * s) / 2);
  cairo_scale(cr, s, s);
  if (panel_) {
    if (!panelPicture_) {
      // At the drawn scale, with room for the shadows around the card.
      const double room = kShadowRoom + 16;
      cairo_surface_t* target = cairo_get_target(cr);
      double sx = 1, sy = 1;
      cairo_surface_get_device_scale(target, &sx, &sy);
      // Room is in design units here. For a 372 by 232 card at scale 0.5 and device scale 2, each
      // side adds 38, giving 448 by 308 pixels.
      const int pw = static_cast<int>(std::ceil((w + 2 * room) * s * sx)),
                ph = static_cast<int>(std::ceil((h + 2 * room) * s * sy));
      panelPicture_ =
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pw), std::max(1, ph));
      cairo_surface_set_device_scale(panelPicture_, sx, sy);
      cairo_t* pc = cairo_create(panelPicture_);
      cairo_scale(pc, s, s);
      cairo_translate(pc, room, room);
      stagekit::paintPanel(pc, w, h, glow_);
      cairo_destroy(pc);
    }
    const double room = kShadowRoom + 16;
    cairo_save(cr);
    // The kept card is already at the drawn scale, so the scale is undone before copying it. The
    // offset, 19 at scale 0.5, brings the card's corner back to the origin.
    cairo_scale(cr, 1 / s, 1 / s);
    cairo_set_source_surface(cr, panelPicture_, -room * s, -room * s);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_translate(cr, margin_, margin_);
    paintContent(cr, w - 2 * margin_);
  } else {
    paintContent(cr, w);
  }
}

std::pair<double, double> StageCanvas::widgetPoint(double x, double y) const {
  // Inverse of the mapping in the release handler. In a panel 400 wide at scale 0.5, the 372
  // design width leaves 107 on the left, so x = 100 lands at 157.
  const double s = fitScale();
  return {(get_allocated_width() - designWidth() * s) / 2 + x * s,
          (get_allocated_height() - designHeight() * s) / 2 + y * s};
}

void StageCanvas::tapDesign(double x, double y) {
  // Removing the margin gives onTap the same origin that paintContent draws from. The stage is
  // repainted whether or not the tap hit something.
  onTap(x - (panel_ ? margin_ : 0), y - (panel_ ? margin_ : 0));
  redraw();
}

bool StageCanvas::on_button_press_event(GdkEventButton* event) {
  // Root coordinates measure the pointer's own travel, even if the page moves under it during a
  // drag.
  if (event->button == 1) pressX_ = event->x_root, pressY_ = event->y_root;
  return false;
}

bool StageCanvas::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  // Travel of 5 by 6 is about 7.8 and still a tap; 6 by 6 is about 8.5 and a drag. The far-off
  // starting values rule out a release with no press before it.
  if (std::hypot(event->x_root - pressX_, event->y_root - pressY_) > 8) return false;
  const double s = fitScale();
  if (s <= 0) return false;
  const double aw = get_allocated_width(), ah = get_allocated_height();
  const double x = (event->x - (aw - designWidth() * s) / 2) / s;
  const double y = (event->y - (ah - designHeight() * s) / 2) / s;
  tapDesign(x, y);
  // Both handlers return false even when a tap was used, so the event goes on to the widgets
  // around the stage.
  return false;
}

void StageCanvas::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 60;
  // The natural size is the design size at full scale plus shadow room, 416 for a panel. The small
  // minimum lets the layout shrink the stage, and fitScale() adapts the drawing.
  natural = static_cast<int>(designWidth() + (panel_ ? 2 * kShadowRoom : 0));
}

void StageCanvas::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 60;
  natural = static_cast<int>(designHeight() + (panel_ ? 2 * kShadowRoom : 0));
}

}  // namespace pexaro
