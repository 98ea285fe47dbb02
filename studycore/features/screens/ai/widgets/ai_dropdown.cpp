/*
 * Opens a drop-down menu beside an anchor widget and builds the quality selector that uses it.
 * AiDropdown::show measures the anchor in its overlay host's coordinates, has the rows built for
 * the window's layout, wraps them in a painted frame and hands that frame to the host with one
 * callback for its place and one for its appearance. A tap on a quality row closes the menu with
 * the level's id. That value comes back through the PushResult, where the selector compares it
 * with the level that was active at opening and passes a different one to its source.
 */
#include "features/screens/ai/widgets/ai_dropdown.h"

#include <gtkmm/eventbox.h>

#include <algorithm>
#include <cmath>

#include "core/async/lifetime.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"

namespace pexaro::aichat {

namespace {

constexpr char32_t kMenuIconSparkles = 0xE412;
constexpr char32_t kMenuIconChevronDown = 0xE06D;
constexpr char32_t kMenuIconCheck = 0xE06C;
constexpr uint32_t kAccentViolet = palette::kLightPurple.argb();
constexpr uint32_t kMenuFill = palette::kGrey22.argb();
constexpr uint32_t kMenuBorder = palette::kDivider.argb();
constexpr double kMenuRadius = 16;
// Room around the frame for its shadow (24 px blur, 8 px down): the layer is this much larger.
constexpr int kMenuShadowPad = 32;
// Marks the frame widget through set_data; frameOf searches the ancestors for this key, so both
// must use the same one.
constexpr const char* kMenuKey = "pexaro-ai-dropdown";

// A line height above 0 also turns wrapping on, so titles (0) do not wrap and subtitles (1.3) do.
Gtk::Label* menuLabel(const std::string& text, double size, int weight, Color colour,
                      double lineHeight = 0) {
  LabelStyle style;
  style.size = size;
  style.weight = weight;
  style.colour = colour;
  style.lineHeight = lineHeight;
  style.wrap = lineHeight > 0;
  return styledLabel(text, style);
}

// The menu's frame: shadow, dark rounded fill and border, its rows clipped to that shape and cut
// off at its bottom edge when they need more than the height it was given. It fades and grows
// from 96 % about the edge next to the anchor while it appears.
class DropdownSurface : public Gtk::EventBox {
 public:
  // `width` is the frame's width without the shadow margin; `growFromBottom` is set when the menu
  // opens above its anchor.
  DropdownSurface(Gtk::Widget& rows, double width, bool growFromBottom)
      : width_(width), fromBottom_(growFromBottom) {
    set_visible_window(false);
    set_name("ai-dropdown");
    set_data(kMenuKey, this);
    add(rows);
    add_events(Gdk::BUTTON_RELEASE_MASK);
    signal_button_release_event().connect([this](GdkEventButton* e) {
      // The shadow's margin is outside the menu: a click there is a click beside it.
      if (!inMenu(e->x, e->y)) AiDropdown::close(*this);
      return false;
    });
  }

  // The height granted by the placement. It drives the fill, the clip, the hit test and the least
  // height of the rows.
  void setVisibleHeight(double h) { height_ = h; }
  // `v` runs from 0 (hidden) to 1 (fully shown); clamping keeps opacity and scale in range should
  // the animation overshoot.
  void setAppearance(double v) {
    appearance_ = v;
    set_opacity(std::clamp(v, 0.0, 1.0));
    queue_draw();
  }
  // Natural height of the rows at the menu's width, before any limit; 0 without rows. The
  // placement uses it to decide how tall the frame gets.
  double rowsHeight() const {
    int minH = 0, natH = 0;
    if (auto* c = get_child())
      c->get_preferred_height_for_width(static_cast<int>(width_), minH, natH);
    return natH;
  }
  double width() const { return width_; }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    // The base class gives the rows the whole layer, shadow margin included; the second allocation
    // below moves them into the frame, so it has to come after this call.
    Gtk::EventBox::on_size_allocate(a);
    auto* c = get_child();
    if (!c || !c->get_visible()) return;
    // The rows keep the height they need; what passes the frame's bottom is clipped.
    int minH = 0, natH = 0;
    c->get_preferred_height_for_width(static_cast<int>(width_), minH, natH);
    // With a minimum of 300 and a granted height of 200 the rows get 300 and on_draw cuts off the
    // last 100; with 400 granted they get 400. The final 1 keeps the allocation from being empty.
    Gtk::Allocation rows(a.get_x() + kMenuShadowPad, a.get_y() + kMenuShadowPad,
                         static_cast<int>(width_),
                         std::max({minH, static_cast<int>(std::lround(height_)), 1}));
    c->size_allocate(rows);
  }
  // Minimum and natural are equal, so the layer has one fixed width: a 280 px menu asks for 280 +
  // 2 * 32 = 344.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = static_cast<int>(width_) + 2 * kMenuShadowPad;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double x = kMenuShadowPad, y = kMenuShadowPad, w = width_, h = height_;
    cairo_save(c);
    // 0.96 at appearance 0, 0.98 halfway, 1 at the end. The pivot is the middle of the edge next
    // to the anchor, so that edge stays put: a 200 px menu growing from its bottom starts with its
    // top edge 8 px low.
    const double scale = 0.96 + 0.04 * std::clamp(appearance_, 0.0, 1.0);
    const double px = x + w / 2, py = fromBottom_ ? y + h : y;
    cairo_translate(c, px, py);
    cairo_scale(c, scale, scale);
    cairo_translate(c, -px, -py);
    canvas::boxShadow(c, x, y, w, h, canvas::Radii::all(kMenuRadius),
                      BoxShadow{palette::kBlackA66, 24, 0, 8, 0});
    canvas::roundedRect(c, x, y, w, h, kMenuRadius);
    canvas::setColour(c, Color(kMenuFill));
    cairo_fill(c);
    // The clip lasts for the rows only. It must be undone before the border is stroked, and the
    // border comes last so that a highlighted row does not paint over it.
    cairo_save(c);
    canvas::roundedRect(c, x, y, w, h, kMenuRadius);
    cairo_clip(c);
    if (auto* child = get_child()) propagate_draw(*child, cr);
    cairo_restore(c);
    // A 1 px stroke is centred on its path, so the path lies half a pixel inside the frame, and
    // its radius shrinks by the same half to stay parallel to the fill.
    canvas::roundedRect(c, x + 0.5, y + 0.5, w - 1, h - 1, kMenuRadius - 0.5);
    canvas::setColour(c, Color(kMenuBorder));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    cairo_restore(c);
    // The base handler is not called: it would draw the rows a second time, without the clip and
    // the scale.
    return true;
  }

 private:
  // Takes coordinates from the layer's corner and leaves out the shadow margin: a 280 px wide
  // frame covers x from 32 up to, but not including, 312.
  bool inMenu(double ex, double ey) const {
    return ex >= kMenuShadowPad && ex < kMenuShadowPad + width_ && ey >= kMenuShadowPad &&
           ey < kMenuShadowPad + height_;
  }
  double width_;
  double height_ = 1;
  double appearance_ = 0;
  bool fromBottom_;
};

// A result that is already complete with an empty value, so a caller of show() can attach its
// handler the same way whether or not a menu opened.
PushResult closedAtOnce() {
  auto slot = std::make_shared<PushResult::Slot>();
  slot->complete({});
  return PushResult(slot);
}

}  // namespace

// The options are moved into the member first; everything below reads `options_`, not the emptied
// parameter.
AiDropdownItem::AiDropdownItem(AiDropdownItemOptions options, AiLayout layout)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 12), options_(std::move(options)) {
  set_name("ai-dropdown-item");
  const double vertical = layout == AiLayout::wide ? 10 : 14;
  setPadding({14, vertical, 14, vertical});
  const bool on = options_.enabled;
  // Disabled wins over destructive, in the label as in the icon: a disabled destructive item is
  // grey, not red. Selection changes the icon's colour but only the weight of the label.
  const Color labelColour(!on                    ? palette::kGrey7A
                          : options_.destructive ? palette::kErrorRed
                                                 : palette::kWhite);
  const Color iconColour(!on                    ? palette::kGrey7A.argb()
                         : options_.destructive ? palette::kErrorRed.argb()
                         : options_.selected    ? kAccentViolet
                                                : palette::kGreyD0.argb());
  // A leading widget takes the icon's place when both are given. Either one sits at the top, so it
  // stays beside the label when the subtitle wraps.
  if (options_.leading) {
    options_.leading->set_valign(Gtk::ALIGN_START);
    box().pack_start(*options_.leading, Gtk::PACK_SHRINK);
  } else if (options_.icon) {
    auto* icon = Gtk::make_managed<GlyphIcon>(options_.icon, 17, iconColour);
    icon->set_valign(Gtk::ALIGN_START);
    box().pack_start(*icon, Gtk::PACK_SHRINK);
  }
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*menuLabel(options_.label, 14, options_.selected ? 600 : 500, labelColour),
                    Gtk::PACK_SHRINK);
  if (!options_.subtitle.empty())
    texts->pack_start(*menuLabel(options_.subtitle, 12, 400, palette::kGrey8A, 1.3),
                      Gtk::PACK_SHRINK);
  box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);

  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  // Built on `ticks_`, which must exist first. A selected item starts at 1, so the menu opens with
  // it already lit instead of fading it in.
  highlight_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(120),
                                               options_.selected ? 1.0 : 0.0);
  highlight_->signalValue().connect([this] { queue_draw(); });
  setPainter([this](cairo_t* cr, double w, double h) {
    const double v = highlight_->value();
    if (v <= 0) return;
    // The tint is 16 % at full highlight and 8 % halfway through the fade.
    canvas::setColour(cr, Color(kBrand).withOpacity(0.16 * v));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  setHoverable(true);
  setEnabled(on);
  if (!on) setCursorName("default");
  signalHover().connect([this](bool hover) {
    // A selected item stays lit when the pointer leaves; a disabled one does not react to the
    // pointer.
    highlight_->setTarget(options_.selected || (hover && options_.enabled) ? 1.0 : 0.0);
  });
  // The item does not close the menu itself; its callback has to do that.
  setOnTap([this] {
    if (options_.enabled && options_.onTap) options_.onTap();
  });
}

AiDropdownItem::~AiDropdownItem() = default;

bool AiDropdownItem::highlighted() const {
  // Reads the target rather than the animated value, so the answer changes as soon as the pointer
  // enters or leaves, not when the fade ends.
  return highlight_->target() > 0;
}

Gtk::Widget* aiDropdownDivider() {
  auto* line = Gtk::make_managed<Surface>();
  line->set_name("ai-dropdown-divider");
  line->set_size_request(-1, 1);
  line->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, Color(kMenuBorder).withOpacity(0.7));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  return line;
}

// Returns a result that completes when the menu closes. If the menu cannot be placed or has no
// rows, the result is already complete and empty; the builder runs only once the anchor has passed
// its checks.
PushResult AiDropdown::show(Gtk::Widget& anchor, AiDropdownSide side, Builder build,
                            AiDropdownAlignment alignment, double width) {
  OverlayHost* host = OverlayHost::of(anchor);
  if (!host || !anchor.get_mapped() || !host->get_mapped()) return closedAtOnce();
  const Gtk::Allocation a = anchor.get_allocation();
  int ax = 0, ay = 0;
  // GTK gives a widget that has not been laid out a 1 by 1 allocation, so such a size means there
  // is no real position to attach to.
  if (a.get_width() <= 1 || a.get_height() <= 1 ||
      !anchor.translate_coordinates(*host, 0, 0, ax, ay))
    return closedAtOnce();
  DropdownRequest request;
  request.anchor = {static_cast<double>(ax), static_cast<double>(ay),
                    static_cast<double>(a.get_width()), static_cast<double>(a.get_height())};
  request.side = side;
  request.width = width;
  request.alignment = alignment;
  // A desktop window has no on-screen keyboard or system bars over it: the insets stay 0.

  Gtk::Widget* top = anchor.get_toplevel();
  // The layout follows the whole window's width. get_toplevel() returns the topmost ancestor even
  // when that is no window, hence the check and the host's width as fallback.
  const int windowWidth =
      top && top->get_is_toplevel() ? top->get_allocated_width() : host->get_allocated_width();
  Gtk::Widget* rows = build ? build(layoutForWidth(windowWidth)) : nullptr;
  if (!rows) return closedAtOnce();
  auto* surface = Gtk::make_managed<DropdownSurface>(*rows, width, side == AiDropdownSide::above);
  // GTK widgets start hidden, and the frame skips hidden rows when it allocates.
  rows->show_all();

  AnchoredOptions options;
  options.barrierLabel = "Fechar menu";
  // The request is captured by value because the host keeps this callback after show() has
  // returned. Measuring the rows on each call lets the frame follow their current height.
  options.place = [surface, request](int W, int H) {
    const DropdownPlacement p = placeDropdown(request, W, H, surface->rowsHeight());
    surface->setVisibleHeight(p.frame.height);
    // The frame's rectangle widened by the shadow margin: a frame at (100, 200) of 280 by 300
    // gives a layer at (68, 168) of 344 by 364.
    return Gdk::Rectangle(static_cast<int>(std::lround(p.frame.left)) - kMenuShadowPad,
                          static_cast<int>(std::lround(p.frame.top)) - kMenuShadowPad,
                          static_cast<int>(std::lround(p.frame.width)) + 2 * kMenuShadowPad,
                          static_cast<int>(std::lround(p.frame.height)) + 2 * kMenuShadowPad);
  };
  options.onAppearance = [surface](double v) { surface->setAppearance(v); };
  return host->showAnchored(*surface, std::move(options));
}

// `inside` may be any widget within the menu; `value` is what the handler attached to show()'s
// result receives.
bool AiDropdown::close(Gtk::Widget& inside, std::any value) {
  return OverlayHost::closeModalOf(inside, std::move(value));
}

// Starts with the widget itself, so the frame finds itself too; null when the widget is in no
// drop-down.
Gtk::Widget* AiDropdown::frameOf(Gtk::Widget& inside) {
  for (Gtk::Widget* w = &inside; w; w = w->get_parent())
    if (w->get_data(kMenuKey)) return w;
  return nullptr;
}

AiQualitySelector::AiQualitySelector(AiQualitySource source, AiQualitySelectorVariant variant)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 6), source_(std::move(source)), variant_(variant) {
  // Read once, at construction: the label keeps this level's name for the selector's lifetime.
  // Without a source callback the name is that of a default level.
  const AiQualityLevel active = source_.active ? source_.active() : AiQualityLevel{};
  set_valign(Gtk::ALIGN_CENTER);
  setHoverable(true);
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 0.0);
  hover_->signalValue().connect([this] { queue_draw(); });
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1.0 : 0.0); });
  if (variant_ == AiQualitySelectorVariant::appBar) {
    set_name("ai-quality");
    setPadding({4, 6, 4, 6});
    box().pack_start(*Gtk::make_managed<GlyphIcon>(kMenuIconSparkles, 16, Color(kGold)),
                     Gtk::PACK_SHRINK);
    box().pack_start(*menuLabel("Pexaro AI", 18, 700, palette::kWhite), Gtk::PACK_SHRINK);
    auto* dot = Gtk::make_managed<Surface>();
    dot->set_size_request(3, 3);
    dot->set_valign(Gtk::ALIGN_CENTER);
    dot->setPainter([](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, Color(kGrey).withOpacity(0.7));
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
      cairo_fill(cr);
    });
    box().pack_start(*dot, Gtk::PACK_SHRINK);
    LabelStyle style;
    style.size = 14;
    style.weight = 500;
    style.colour = Color(kGrey);
    style.ellipsize = true;
    // The level's name gives way first when the bar is short, down to its ellipsis: on a phone
    // the bar holds three buttons and the credits chip besides.
    auto* level = styledLabel(active.label, style);
    box().pack_start(*level, Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*Gtk::make_managed<GlyphIcon>(kMenuIconChevronDown, 15, Color(kGrey)),
                     Gtk::PACK_SHRINK);
  } else {
    set_name("ai-quality-composer");
    setPadding({10, 5, 8, 5});
    box().pack_start(*menuLabel(active.label, 12, 600, Color(kGrey)), Gtk::PACK_SHRINK);
    box().pack_start(*Gtk::make_managed<GlyphIcon>(kMenuIconChevronDown, 13, Color(kGrey)),
                     Gtk::PACK_SHRINK);
    // At rest a 5 % white fill with a 10 % white border; under the pointer a 12 % fill and a
    // violet border at 80 %. Halfway the fill is at 8.5 %. The radius of half the height makes it
    // a pill.
    setPainter([this](cairo_t* cr, double w, double h) {
      const double v = hover_->value();
      const Color border =
          Color::lerp(palette::kWhite.withOpacity(0.1), Color(kAccentViolet).withOpacity(0.8), v);
      canvas::borderedRect(cr, w, h, h / 2, palette::kWhite.withOpacity(0.05 + 0.07 * v), border);
    });
  }
  setOnTap([this] { open(); });
}

AiQualitySelector::~AiQualitySelector() = default;

// Asks the source for levels and active id at each opening, so the menu shows the current ones
// even if they changed since construction. With no levels nothing opens.
void AiQualitySelector::open() {
  const std::vector<AiQualityLevel> levels =
      source_.levels ? source_.levels() : std::vector<AiQualityLevel>{};
  if (levels.empty()) return;
  const std::string active = source_.active ? source_.active().id : std::string();
  const bool appBar = variant_ == AiQualitySelectorVariant::appBar;
  PushResult result = AiDropdown::show(
      *this, appBar ? AiDropdownSide::below : AiDropdownSide::above,
      [levels, active](AiLayout layout) -> Gtk::Widget* {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        column->set_name("ai-quality-menu");
        for (const AiQualityLevel& level : levels) {
          // Each row gets this 18 px slot, with or without the check mark, so the labels line up.
          auto* slot = Gtk::make_managed<Gtk::Box>();
          slot->set_size_request(18, -1);
          if (level.id == active) {
            auto* check = Gtk::make_managed<GlyphIcon>(kMenuIconCheck, 16, Color(kAccentViolet));
            check->set_valign(Gtk::ALIGN_START);
            slot->pack_start(*check, Gtk::PACK_SHRINK);
          }
          AiDropdownItemOptions o;
          o.label = level.label;
          o.subtitle = level.description;
          o.leading = slot;
          o.selected = level.id == active;
          // Copied because `level` refers to the builder's own list, while the tap handler lives
          // as long as the row.
          const std::string id = level.id;
          // The value must be wrapped as a std::string: the any_cast in the result handler matches
          // that exact type.
          o.onTap = [column, id] { AiDropdown::close(*column, std::any(id)); };
          column->pack_start(*Gtk::make_managed<AiDropdownItem>(std::move(o), layout),
                             Gtk::PACK_SHRINK);
        }
        return column;
      },
      appBar ? AiDropdownAlignment::centreLeft : AiDropdownAlignment::centreRight);
  // Taken before the handler is attached, since the handler captures `this` and may run after the
  // selector is destroyed.
  LifetimeObserver alive = widgetLifetime(*this);
  result.then([this, alive, active](const std::any& value) {
    // The selector may be gone by the time a choice comes back (the bar rebuilt on a resize).
    if (!alive) return;
    const auto* id = std::any_cast<std::string>(&value);
    // A menu closed without a choice brings no string, and picking the level that was active at
    // opening changes nothing; both end here.
    if (!id || *id == active) return;
    if (source_.setQuality) source_.setQuality(*id);
  });
}

}  // namespace pexaro::aichat
