/*
 * Shows a name either as a plain label or as text with a moving gradient. UserNameWidget holds one
 * of the two views and swaps it in rebuild() when the style starts or stops being animated.
 * AnimatedNameArea runs an animation whose value places the gradient, and each step invalidates
 * the area of the letters. Drawing is split in two: on_draw() renders the letters into a cached
 * mask when text, width, scale or font change, and paintThrough() paints the current gradient
 * through it.
 */
#include "core/user/user_name_widget.h"

#include <fmt/format.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>
#include <pango/pangocairo.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

namespace {

// Fewer steps mean fewer redraws but a coarser slide; paceOf() divides the cycle by this.
constexpr int kShineStepsPerCycle = 16;

std::chrono::milliseconds cycleOf(NameSpeed speed) {
  return std::chrono::milliseconds(static_cast<long long>(nameCycleSeconds(speed) * 1000.0));
}

// Whole milliseconds, with the remainder cut: a cycle of 2500 ms would give 2500 / 16 = 156 ms a
// step.
std::chrono::milliseconds paceOf(NameSpeed speed) {
  return cycleOf(speed) / kShineStepsPerCycle;
}

// Takes the colour as 0xRRGGBB: 0xFF8000 becomes red 1.0, green about 0.5 and blue 0.
void addStop(cairo_pattern_t* p, double at, unsigned rgb) {
  cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                   (rgb & 0xFF) / 255.0);
}

// The settings' own size and weight, over the class's text style.
void applyOwnFont(Gtk::Widget& widget, const NameTextSettings& settings) {
  // The weight counts only together with a size; without one the class's style stands unchanged.
  if (!settings.fontSize) return;
  std::string css =
      fmt::format("* {{ font-family: \"Poppins\"; font-size: {:.2f}px;", *settings.fontSize);
  if (settings.fontWeight > 0) css += fmt::format(" font-weight: {};", settings.fontWeight);
  css += " }";
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  // Added to this widget's own style context, so other widgets are untouched, and one step above
  // application priority so that it wins over the class's rules there.
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

AnimatedNameArea::AnimatedNameArea(std::string name, NameStyleConfig config,
                                   NameTextSettings settings)
    : name_(std::move(name)), config_(config), settings_(std::move(settings)) {
  if (!settings_.cssClass.empty()) get_style_context()->add_class(settings_.cssClass);
  applyOwnFont(*this, settings_);
  // The controller is built on this provider, so it must exist first. It is also declared before
  // anim_, so it is destroyed after it.
  ticks_ = tickerProviderFor(*this);
  anim_ = std::make_unique<AnimationController>(*ticks_, cycleOf(config_.speed));
  // The shine slides one text width a cycle through stops a quarter width apart: a step of a
  // sixteenth of the width moves a shade a quarter of the way to the next stop, which a soft
  // shine does not show (about six frames a second at the normal speed, not every frame: each
  // frame walks the page's widgets under the name).
  anim_->setPace(paceOf(config_.speed));
  anim_->signalValue().connect([this] {
    // The box is empty until the first draw has measured the letters, so until then the whole
    // widget is repainted.
    if (boxWidth_ > 0 && boxHeight_ > 0)
      queue_draw_area(boxX_, 0, boxWidth_, boxHeight_);
    else
      queue_draw();
  });
  settingsChanged_ =
      Gtk::Settings::get_default()->property_gtk_enable_animations().signal_changed().connect(
          [this] { updateMotion(); });
}

AnimatedNameArea::~AnimatedNameArea() {
  // The settings object is shared and outlives this widget, and its handler holds this, so the
  // connection has to be cut here.
  settingsChanged_.disconnect();
  anim_.reset();
}

double AnimatedNameArea::animationValue() const {
  return anim_->value();
}

void AnimatedNameArea::on_map() {
  Gtk::DrawingArea::on_map();
  updateMotion();
}

void AnimatedNameArea::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  // Only the text of the font is dropped. The next draw reads it again, and the mask is rebuilt
  // only if it really differs.
  font_.clear();
}

// With reduced motion the gradient rests at the middle of its cycle. Otherwise running_ keeps a
// repeated call, such as a second mapping, from sending the shine back to its start.
void AnimatedNameArea::updateMotion() {
  if (AppMotion::isReduced(MotionPreferences::contextFor(this))) {
    anim_->stop();
    anim_->setValue(0.5);
    running_ = false;
  } else if (!running_) {
    anim_->setValue(0.0);
    anim_->repeat();
    running_ = true;
  }
  queue_draw();
}

void AnimatedNameArea::setName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  // A new name can change the requested size, so a redraw alone would not do. The mask notices the
  // change by comparing names.
  queue_resize();
}

void AnimatedNameArea::setConfig(NameStyleConfig config) {
  bool speedChanged = config.speed != config_.speed;
  config_ = config;
  if (speedChanged) {
    anim_->setDuration(cycleOf(config_.speed));
    anim_->setPace(paceOf(config_.speed));
    // A running animation is started again with the new duration; one stopped for reduced motion
    // stays stopped. The mask is kept, since the style affects only the paint.
    if (running_) anim_->repeat();
  }
  queue_draw();
}

// Measuring and drawing both use this layout, so the size asked for matches what is painted. A
// width of -1 means unconstrained and gives the natural size.
Glib::RefPtr<Pango::Layout> AnimatedNameArea::layoutFor(int width) const {
  auto layout = const_cast<AnimatedNameArea*>(this)->create_pango_layout(name_);
  if (width > 0 && settings_.ellipsize != Pango::ELLIPSIZE_NONE) {
    layout->set_width(width * PANGO_SCALE);
    layout->set_ellipsize(settings_.ellipsize);
  }
  if (settings_.maxLines > 1) {
    layout->set_wrap(Pango::WRAP_WORD_CHAR);
    // Pango reads a negative height as a number of lines per paragraph, so -2 allows two lines
    // before the text is ellipsized.
    layout->set_height(-settings_.maxLines);
    if (width > 0) layout->set_width(width * PANGO_SCALE);
  }
  layout->set_alignment(settings_.xalign >= 0.75f   ? Pango::ALIGN_RIGHT
                        : settings_.xalign >= 0.25f ? Pango::ALIGN_CENTER
                                                    : Pango::ALIGN_LEFT);
  return layout;
}

Gtk::SizeRequestMode AnimatedNameArea::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void AnimatedNameArea::get_preferred_width_vfunc(int& minimum, int& natural) const {
  int w = 0, h = 0;
  layoutFor(-1)->get_pixel_size(w, h);
  natural = w;
  // A name that can be ellipsized may be squeezed: one 180 pixels wide asks for at least 24, while
  // one 15 wide keeps its 15. Without ellipsis the full width is the minimum.
  minimum = settings_.ellipsize != Pango::ELLIPSIZE_NONE ? std::min(w, 24) : w;
}

void AnimatedNameArea::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                            int& natural) const {
  int w = 0, h = 0;
  layoutFor(width)->get_pixel_size(w, h);
  minimum = natural = h;
}

void AnimatedNameArea::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int w = 0, h = 0;
  layoutFor(-1)->get_pixel_size(w, h);
  minimum = natural = h;
}

// The rendered letters together with what they were made for. Name, width, scale and font are the
// key on_draw() compares; the rest is the result. It owns the pattern.
struct AnimatedNameArea::Mask {
  std::string name;
  int width = 0, scale = 1;
  std::string font;
  double x = 0;
  int tw = 0, th = 0;
  cairo_pattern_t* pattern = nullptr;
  ~Mask() {
    if (pattern) cairo_pattern_destroy(pattern);
  }
};

bool AnimatedNameArea::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const int width = get_allocated_width();
  cairo_t* cr = context->cobj();
  const int scale = get_scale_factor();
  if (font_.empty()) font_ = get_style_context()->get_font().to_string();
  const std::string& font = font_;
  if (!mask_ || mask_->name != name_ || mask_->width != width || mask_->scale != scale ||
      mask_->font != font) {
    auto mask = std::make_shared<Mask>();
    mask->name = name_;
    mask->width = width;
    mask->scale = scale;
    mask->font = font;
    auto layout = layoutFor(width);
    layout->get_pixel_size(mask->tw, mask->th);
    if (settings_.maxLines <= 1 && mask->tw < width)
      mask->x = (width - mask->tw) * settings_.xalign;
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(layout->gobj(), &ink, &logical);
    // The box covers both ink and logical extents, as slanted or overhanging glyphs can reach past
    // their advance, plus a pixel for soft edges. With x 0, logical 0 to 80 and ink -1 to 82, left
    // is -2 and right 83; clamped to a wide enough widget, the box is 0 to 83.
    const int left = static_cast<int>(std::floor(mask->x)) + std::min(ink.x, logical.x) - 1;
    const int right = static_cast<int>(std::ceil(mask->x)) +
                      std::max(ink.x + ink.width, logical.x + logical.width) + 1;
    boxX_ = std::max(0, left);
    boxWidth_ = std::min(width, right) - boxX_;
    boxHeight_ = std::min(get_allocated_height(),
                          std::max(ink.y + ink.height, logical.y + logical.height) + 1);
    // Glyphs first, in white, as a mask: the gradient shows only where the letters are.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, mask->x, 0);
    pango_cairo_show_layout(cr, layout->gobj());
    mask->pattern = cairo_pop_group(cr);
    // Drawn under a clip (a shine frame repaints only the letters), the group holds only what
    // the clip let through: keep it only when made over the whole area.
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const bool whole = x1 <= boxX_ && x2 >= boxX_ + boxWidth_ && y1 <= 0 && y2 >= boxHeight_;
    // The local pointer keeps the mask alive for this frame even when mask_ is reset, so a partial
    // draw still paints and the next one renders the letters again.
    mask_ = mask;
    if (!whole) mask_.reset();
    return paintThrough(cr, *mask);
  }
  return paintThrough(cr, *mask_);
}

bool AnimatedNameArea::paintThrough(cairo_t* cr, const Mask& mask) {
  const int width = get_allocated_width();
  // An empty name has no text width, so the widget's own size stands in for the gradient's.
  const double w = mask.tw > 0 ? mask.tw : width,
               h = mask.th > 0 ? mask.th : get_allocated_height();
  NameGradient g = nameGradient(config_.style, anim_->value(), w, h);
  // The gradient's coordinates count from the left of the text, so they are moved by the mask's
  // offset.
  cairo_pattern_t* paint = cairo_pattern_create_linear(mask.x + g.x0, g.y0, mask.x + g.x1, g.y1);
  const double stops[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  for (int i = 0; i < 5; ++i) addStop(paint, stops[i], g.colours[i]);
  // The shine slides beyond the five stops, so the pattern repeats to keep the letters covered.
  cairo_pattern_set_extend(paint, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, paint);
  cairo_mask(cr, mask.pattern);
  cairo_pattern_destroy(paint);
  return true;
}

UserNameWidget::UserNameWidget(std::string name, std::optional<NameStyleConfig> nameStyle,
                               NameTextSettings settings)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      name_(std::move(name)),
      style_(nameStyle),
      settings_(std::move(settings)) {
  rebuild();
}

// The name's view is made with new, not managed: the box would drop it without freeing it.
UserNameWidget::~UserNameWidget() {
  // At most one of the two is set, and deleting the null one does nothing.
  delete plain_;
  delete animated_;
}

void UserNameWidget::setName(const std::string& name) {
  name_ = name;
  if (plain_) plain_->set_text(name_);
  if (animated_) animated_->setName(name_);
}

void UserNameWidget::setNameStyle(std::optional<NameStyleConfig> nameStyle) {
  bool wasAnimated = animated_ != nullptr;
  bool animate = nameStyle && nameStyle->isAnimated();
  // Stored before rebuild(), which reads style_ to choose the view.
  style_ = nameStyle;
  // Going from one animated style to another keeps the view and its mask. Plain to plain changes
  // nothing on screen, so only a change of kind rebuilds.
  if (wasAnimated && animate) {
    animated_->setConfig(*nameStyle);
    return;
  }
  if (wasAnimated != animate) rebuild();
}

void UserNameWidget::rebuild() {
  destroyChildren(*this);
  // Both are cleared before one is set again, so setName() and the destructor act on the current
  // view alone.
  plain_ = nullptr;
  animated_ = nullptr;
  if (style_ && style_->isAnimated()) {
    animated_ = new AnimatedNameArea(name_, *style_, settings_);
    pack_start(*animated_, true, true);
    animated_->show();
  } else {
    plain_ = new Gtk::Label(name_);
    if (!settings_.cssClass.empty()) plain_->get_style_context()->add_class(settings_.cssClass);
    applyOwnFont(*plain_, settings_);
    if (settings_.colour) setLabelColour(*plain_, *settings_.colour);
    plain_->set_ellipsize(settings_.ellipsize);
    plain_->set_xalign(settings_.xalign);
    if (settings_.maxLines > 1) {
      plain_->set_line_wrap(true);
      plain_->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
      plain_->set_lines(settings_.maxLines);
    }
    pack_start(*plain_, true, true);
    plain_->show();
  }
}

}  // namespace pexaro
