/*
 * Draws a user's avatar as a circle holding a picture, a spinner or initials, and keeps that
 * choice in step with asynchronous loading. A config comes in through the options or is fetched by
 * loadConfig(); both paths meet in useConfig(), which turns it into an address for loader_, whose
 * callbacks ask for a redraw. showing() derives what to paint from config_, loading_, error_ and
 * the loader's picture, so a change to these has to be followed by updateSpinner() and
 * queue_draw(). loadGeneration_ lets a late answer be recognised and dropped.
 */
#include "core/user/user_avatar_widget.h"

#include "core/widgets/canvas.h"

#include <gdkmm/frameclock.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <map>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_cache_service.h"
#include "core/widgets/interaction.h"

namespace pexaro {

namespace {

using canvas::setColour;

// The brand gradient from the top-left to the bottom-right of a box.
cairo_pattern_t* brandGradient(double x, double y, double w, double h) {
  // The caller owns the returned pattern. cairo_set_source() takes its own reference, so the paint
  // methods can destroy theirs right after filling.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0x3D / 255.0, 0x1E / 255.0, 0x4D / 255.0);
  return p;
}

// The first UTF-8 character of a word, whatever its byte length. g_utf8_find_next_char() gives
// null once it reaches the end, so a word of one character comes back whole.
std::string firstChar(const std::string& word) {
  if (word.empty()) return {};
  const char* start = word.c_str();
  const char* next = g_utf8_find_next_char(start, start + word.size());
  return word.substr(0, next ? static_cast<size_t>(next - start) : word.size());
}

// The initials' layouts by text and size: a list of students paints the same few over and
// over as rows are bound, and a layout made afresh looks its font up and shapes it each time.
// Only touched from the main loop.
PangoLayout* initialsLayout(cairo_t* cr, const std::string& text, double size) {
  struct Key {
    std::string text;
    long size;
    bool operator<(const Key& o) const { return size != o.size ? size < o.size : text < o.text; }
  };
  static std::map<Key, PangoLayout*> layouts;
  // Sizes are compared in whole Pango units, so nearly equal doubles share a layout: a 40 pixel
  // circle asks for 14 pixels, stored as 14 * 1024 = 14336.
  const Key key{text, std::lround(size * PANGO_SCALE)};
  if (auto it = layouts.find(key); it != layouts.end()) {
    // The layout may have been made for another cairo context, so it is matched to this one's
    // transform and font options first.
    pango_cairo_update_layout(cr, it->second);
    return it->second;
  }
  // The map owns one reference to each layout and callers only borrow it. At 256 entries all are
  // released at once, so a borrowed layout must not be kept past the next call.
  if (layouts.size() >= 256) {
    for (auto& [k, l] : layouts) g_object_unref(l);
    layouts.clear();
  }
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Poppins Bold");
  pango_font_description_set_absolute_size(font, static_cast<double>(key.size));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(0.5 * PANGO_SCALE)));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layouts[key] = layout;
}

}  // namespace

// Splits on Unicode white space, so leading, trailing and repeated spaces add no parts. "ana maria
// souza" gives three parts and "AS"; "ana" gives one part and "A".
std::string UserAvatarWidget::initials(const std::string& name) {
  std::vector<std::string> parts;
  std::string current;
  const char* p = name.c_str();
  const char* end = p + name.size();
  while (p < end) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    const char* next = g_utf8_find_next_char(p, end);
    if (!next) next = end;
    // Bytes that do not decode come back as -1 or -2. They are ruled out before the space test and
    // stay in the current word.
    if (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && g_unichar_isspace(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.append(p, next);
    }
    p = next;
  }
  if (!current.empty()) parts.push_back(std::move(current));
  if (parts.empty() || parts.front().empty()) return "?";
  std::string out = firstChar(parts.front());
  if (parts.size() > 1) out += firstChar(parts.back());
  // Upper-casing can change the length ("ß" becomes "SS"), so it works on the whole string and
  // returns a new one to free.
  gchar* upper = g_utf8_strup(out.c_str(), static_cast<gssize>(out.size()));
  std::string result = upper ? upper : out;
  g_free(upper);
  return result;
}

UserAvatarWidget::UserAvatarWidget(std::string userId, std::string name, double size,
                                   UserAvatarOptions options)
    : userId_(std::move(userId)),
      name_(std::move(name)),
      size_(size),
      options_(std::move(options)) {
  // Without a tap handler the ring is added around the picture: size 40 with a border of 2 asks
  // for 44. With one the widget stays at 40, and on_draw() fits the ring inside, leaving 36 for
  // the picture.
  int extent = static_cast<int>(
      std::ceil(options_.showBorder && !options_.onTap ? size_ + 2 * options_.borderWidth : size_));
  set_size_request(extent, extent);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  if (options_.onTap) {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    setPointerCursor(*this);
  } else {
    // Only drawn: on its parent's window, so a card holding it can keep its image.
    set_has_window(false);
  }
  loader_.onChanged = [this] {
    updateSpinner();
    queue_draw();
  };
  loader_.onError = [this] {
    // One failure is enough to switch to the initials; further errors change nothing until error_
    // is cleared.
    if (error_) return;
    error_ = true;
    updateSpinner();
    queue_draw();
  };
  config_ = options_.avatarConfig;
  if (config_)
    useConfig();
  else
    loadConfig();
  // The own avatar was just saved or removed: a view that found its config itself asks again.
  ownChanged_ = Subscription(
      AvatarCacheService::instance().signalOwnChanged().connect([this](const std::string& id) {
        // A config passed in by the owner does not come from the cache, so the signal does not
        // concern it.
        if (id != userId_ || options_.avatarConfig) return;
        error_ = false;
        // Clearing loading_ gets past the guard in loadConfig(). An answer still on its way is
        // dropped by its older generation, and config_ stays in place meanwhile, so a picture
        // already loaded can remain on screen.
        loading_ = false;
        loadConfig();
      }));
}

UserAvatarWidget::~UserAvatarWidget() {
  // A managed avatar is deleted from its widget's own finalisation, when GTK has already let go
  // of the widget and its tick callbacks.
  auto* widget = reinterpret_cast<GtkWidget*>(gobj());
  if (spinnerTick_ && widget && GTK_IS_WIDGET(widget)) remove_tick_callback(spinnerTick_);
}

void UserAvatarWidget::setUser(const std::string& userId, const std::string& name) {
  name_ = name;
  // The initials are worked out from name_ at each paint, so a new name for the same user needs
  // only a redraw.
  if (userId == userId_) {
    queue_draw();
    return;
  }
  userId_ = userId;
  if (options_.avatarConfig) {
    useConfig();  // the fallback seed changed
    return;
  }
  // Everything of the previous user goes before the new load starts, or the old picture would show
  // under the new id.
  config_.reset();
  error_ = false;
  loading_ = false;
  loader_.clear();
  loadConfig();
}

void UserAvatarWidget::setAvatarConfig(std::optional<Json> config) {
  // An equal config returns early, so rebuilding a view with unchanged inputs does not restart the
  // loader.
  if (config == options_.avatarConfig) return;
  options_.avatarConfig = config;
  error_ = false;
  if (config) {
    config_ = config;
    useConfig();
  } else {
    config_.reset();
    loader_.clear();
    loading_ = false;
    loadConfig();
  }
}

void UserAvatarWidget::loadConfig() {
  if (loading_) return;
  loading_ = true;
  // Each load remembers its own number. If load 1 is still waiting when setUser() starts load 2,
  // the answer to 1 finds loadGeneration_ at 2 and is ignored.
  const std::uint64_t generation = ++loadGeneration_;
  updateSpinner();
  // The lambda captures nothing: its parameters are copied into the coroutine frame, while
  // captures would live in the closure, which is gone by the time the coroutine resumes.
  auto run = [](UserAvatarWidget* self, LifetimeObserver alive, std::uint64_t generation,
                std::string userId) -> Task<void> {
    Json config = co_await AvatarCacheService::instance().getConfigForUser(userId);
    // alive has to be tested first, since self may point to a destroyed widget after the wait.
    if (!alive || self->loadGeneration_ != generation) co_return;
    self->loading_ = false;
    self->config_ = std::move(config);
    self->useConfig();
  };
  spawn(run(this, lifetime_.observer(), generation, userId_));
  queue_draw();
}

void UserAvatarWidget::useConfig() {
  if (!config_) return;
  ++loadGeneration_;  // a given config wins over a load still running
  loading_ = false;
  loader_.setAddress(buildAvatarUri(&*config_, userId_));
  updateSpinner();
  queue_draw();
}

// An error outranks a picture. With neither a config nor a load running there is nothing to wait
// for, so the initials show at once.
UserAvatarWidget::Showing UserAvatarWidget::showing() const {
  if (error_ || (!config_ && !loading_)) return Showing::initials;
  if (config_ && loader_.picture()) return Showing::picture;
  return Showing::placeholder;
}

// Keeps at most one tick callback, and only while the placeholder shows and motion is not reduced,
// so an idle avatar asks for no frames. A spinnerTick_ of 0 means none is installed.
void UserAvatarWidget::updateSpinner() {
  bool spinning = showing() == Showing::placeholder &&
                  !AppMotion::isReduced(MotionPreferences::contextFor(this));
  if (spinning && !spinnerTick_) {
    spinnerTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
      // Frame time is in microseconds, so this makes one turn a second: at 1,250,000 the angle is
      // a quarter turn, pi / 2.
      spinnerAngle_ = std::fmod(clock->get_frame_time() / 1e6 * 2 * M_PI, 2 * M_PI);
      queue_draw();
      return true;
    });
  } else if (!spinning && spinnerTick_) {
    remove_tick_callback(spinnerTick_);
    spinnerTick_ = 0;
  }
}

bool UserAvatarWidget::on_button_release_event(GdkEventButton* event) {
  if (options_.onTap && event->button == 1) {
    options_.onTap();
    return true;
  }
  return false;
}

void UserAvatarWidget::paintInitials(cairo_t* cr, double x, double y, double side) {
  cairo_pattern_t* g = brandGradient(x, y, side, side);
  cairo_arc(cr, x + side / 2, y + side / 2, side / 2, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  PangoLayout* layout = initialsLayout(cr, initials(name_), side * 0.35);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Centred by the logical box, whose height comes from the font, so initials with different
  // letter shapes share a baseline.
  cairo_move_to(cr, x + (side - logical.width) / 2.0, y + (side - logical.height) / 2.0);
  pango_cairo_show_layout(cr, layout);
}

void UserAvatarWidget::paintPlaceholder(cairo_t* cr, double x, double y, double side) {
  cairo_arc(cr, x + side / 2, y + side / 2, side / 2, 0, 2 * M_PI);
  setColour(cr, palette::kRaisedSurface);
  cairo_fill(cr);
  // Half the 2 pixel line lies outside the radius, hence the 1 taken off: a side of 40 gives 14 /
  // 2 - 1 = 6. Very small circles leave no room and get the disc alone.
  double r = side * 0.35 / 2 - 1;
  if (r <= 0) return;
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, palette::kBrandPurple.withOpacity(0.6));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + side / 2, y + side / 2, r, spinnerAngle_, spinnerAngle_ + 1.5 * M_PI);
  cairo_stroke(cr);
}

bool UserAvatarWidget::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const double full = std::min(get_allocated_width(), get_allocated_height());
  const double ox = (get_allocated_width() - full) / 2, oy = (get_allocated_height() - full) / 2;
  const double bw = options_.borderWidth;
  double side = full, x = ox, y = oy;
  if (options_.showBorder) {
    // The ring: brand gradient between the picture and the edge, with an optional solid border.
    cairo_pattern_t* g = brandGradient(ox, oy, full, full);
    cairo_arc(cr, ox + full / 2, oy + full / 2, full / 2, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (options_.borderColor) {
      setColour(cr, *options_.borderColor);
      cairo_set_line_width(cr, bw);
      // A stroke is centred on its path, so the radius is drawn in by half the width: with full 44
      // and a border of 2, radius 21 covers 20 to 22.
      cairo_arc(cr, ox + full / 2, oy + full / 2, full / 2 - bw / 2, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
    side = full - 2 * bw;
    x = ox + bw;
    y = oy + bw;
  }
  // The clip holds drawing inside the circle and must be undone before the badge, which reaches
  // into the corner outside it.
  cairo_save(cr);
  cairo_arc(cr, x + side / 2, y + side / 2, side / 2, 0, 2 * M_PI);
  cairo_clip(cr);
  switch (showing()) {
    case Showing::initials:
      paintInitials(cr, x, y, side);
      break;
    case Showing::picture:
      loader_.picture()->paint(cr, x, y, side);
      break;
    case Showing::placeholder:
      paintPlaceholder(cr, x, y, side);
      break;
  }
  cairo_restore(cr);

  if (options_.showEditBadge) {
    const double badge = size_ * 0.32;
    const double cx = ox + full - badge / 2, cy = oy + full - badge / 2;
    cairo_save(cr);
    // The three discs overlap, so the shadow is strongest beside the badge and fades outwards over
    // 3 pixels.
    for (int i = 3; i >= 1; --i) {  // soft shadow in the fill colour
      setColour(cr, palette::kBrandPurple.withOpacity(0.12));
      cairo_arc(cr, cx, cy + 1, badge / 2 + i, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    setColour(cr, palette::kPageBackground);
    cairo_arc(cr, cx, cy, badge / 2, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, palette::kBrandPurple);
    // Two pixels smaller than the disc beneath, which leaves a rim in the page colour.
    cairo_arc(cr, cx, cy, badge / 2 - 2, 0, 2 * M_PI);
    cairo_fill(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("lucide");
    pango_font_description_set_absolute_size(font, size_ * 0.16 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, "\xEE\x81\xA4", -1);  // U+E064 camera
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // An icon is centred by its ink, not its logical box; ink.x and ink.y are subtracted because
    // the drawn shape need not start at the layout's origin.
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
  }
  return true;
}

}  // namespace pexaro
