/*
 * Builds the sections of a finished exam's result page from one SimulationResultModel and keeps
 * the changing ones up to date. The sections that stay as they are read the model once, in their
 * constructor. The next steps and the question strip keep a copy, because they rebuild their
 * children when a request starts or ends or when statistics arrive. Their coroutines copy what
 * they need into locals before awaiting and check a LifetimeObserver before touching the widget
 * again. The reveal step and the counting score animate through an ImplicitValue whose changes
 * only queue a redraw, so the page is not laid out again on each frame.
 */
#include "features/screens/simulations/widgets/results/result_views.h"

#include <gtkmm.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"
#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

namespace rc = result_colours;
namespace ri = result_icons;

constexpr Color kRvSurface{palette::kPlumSurface};
constexpr Color kRvTrack{palette::kPlumGridLine};
constexpr Color kRvTile{palette::kPlumRaised};
constexpr Color kRvMuted{palette::kSecondaryText};
constexpr Color kRvWhite{palette::kWhite};
// How long the result's hover looks take to change (each through the motion rule).
constexpr std::chrono::milliseconds kRvStepTileHover{160};
constexpr std::chrono::milliseconds kRvNavLinkHover{140};
constexpr std::chrono::milliseconds kRvStripCellHover{140};

// A label that does not wrap is ellipsized, so it can shrink below its text instead of widening
// its parent. Callers that need the full text at any width have to switch that off, as the
// question numbers do.
Gtk::Label* rvLabel(const std::string& text, double size, int weight, Color colour,
                    bool wrap = false, float xalign = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.xalign = xalign;
  auto* l = styledLabel(text, st);
  if (!wrap) {
    l->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return l;
}

GlyphIcon* rvIcon(char32_t icon, double size, Color colour) {
  auto* g = Gtk::make_managed<GlyphIcon>(icon, size, colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  return g;
}

// A missing text and an empty one are treated alike: no tooltip is attached.
void rvTooltip(Gtk::Widget& w, const std::optional<std::string>& text) {
  if (text && !text->empty()) OverlayHost::attachTooltip(w, *text);
}

// Children on lines as wide as the width allows, `gap` apart both ways; lines start at the left
// or are centred. Its minimum width is its widest child, so it never widens its column.
class RvWrap : public Gtk::Container {
 public:
  // The container has no window of its own and draws on its parent's, so children are placed in
  // the parent window's coordinates. items_ holds plain pointers in display order; the link to a
  // child is made in append and ended in on_remove or the destructor.
  RvWrap(int gap, bool centred) : gap_(gap), centred_(centred) { set_has_window(false); }
  ~RvWrap() override {
    // Walks a copy, so a change to items_ while a child is being unparented cannot invalidate the
    // loop.
    for (auto* c : std::vector<Gtk::Widget*>(items_)) c->unparent();
  }
  // Children have to come in through here: the class does not override on_add, so a plain add()
  // would not put them in items_ and they would be neither measured nor placed.
  void append(Gtk::Widget& child) {
    items_.push_back(&child);
    child.set_parent(*this);
    queue_resize();
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  // The natural width is that of one single line: children of 60, 80 and 50 with a gap of 8 ask
  // for 206. The minimum is the widest child's minimum, since a line can hold one child alone.
  // Hidden children count for nothing, here as in lines().
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    int sum = 0;
    for (auto* c : items_) {
      if (!c->get_visible()) continue;
      int m = 0, n = 0;
      c->get_preferred_width(m, n);
      minimum = std::max(minimum, m);
      sum += n + (sum > 0 ? gap_ : 0);
    }
    natural = std::max(minimum, sum);
  }
  // Adds up the lines that this width leads to: two lines of 26 with a gap of 8 make 60. Minimum
  // and natural are equal because the breaks are fixed once the width is known.
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    int h = 0;
    for (const auto& line : lines(width)) h += line.height + (h > 0 ? gap_ : 0);
    minimum = natural = h;
  }
  // Asked for a height without a width, it answers for its natural width, which is the height of
  // one line.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int m = 0, n = 0;
    get_preferred_width_vfunc(m, n);
    get_preferred_height_for_width_vfunc(n, minimum, natural);
  }
  // Breaks the lines again with the same function that gave the height, so the children take the
  // room that was requested. A child gets its natural height, centred in its line. When centred, a
  // line of 206 in a width of 300 starts 47 px in.
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    int y = a.get_y();
    for (const auto& line : lines(a.get_width())) {
      int x = a.get_x() + (centred_ ? std::max(0, (a.get_width() - line.width) / 2) : 0);
      for (const auto& [child, w] : line.items) {
        int m = 0, n = 0;
        child->get_preferred_height_for_width(w, m, n);
        Gtk::Allocation ca(x, y + (line.height - n) / 2, w, n);
        child->size_allocate(ca);
        x += w + gap_;
      }
      y += line.height + gap_;
    }
  }
  // GTK reaches the children through this, for drawing among other things. It walks a copy because
  // a callback may remove the child it is given. The flag for internal children is ignored, as
  // there are none.
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override {
    for (auto* c : std::vector<Gtk::Widget*>(items_)) callback(c->gobj(), data);
  }
  // A widget that is not in items_ is left alone. The entry goes together with the parent link, so
  // no line is computed with a removed child.
  void on_remove(Gtk::Widget* child) override {
    auto it = std::find(items_.begin(), items_.end(), child);
    if (it == items_.end()) return;
    child->unparent();
    items_.erase(it);
    queue_resize();
  }

 private:
  struct Line {
    std::vector<std::pair<Gtk::Widget*, int>> items;
    int width = 0, height = 0;
  };
  // Greedy line breaking, shared by the height request and the allocation. A child takes its
  // natural width, cut to the available width but not below its own minimum. With a width of 200
  // and a gap of 8, children of 90 and 80 share a line (178); one of 60 would bring it to 246 and
  // opens the next line.
  std::vector<Line> lines(int width) const {
    std::vector<Line> out;
    for (auto* c : items_) {
      if (!c->get_visible()) continue;
      int m = 0, n = 0;
      c->get_preferred_width(m, n);
      const int w = std::min(n, std::max(m, width));
      if (out.empty() || (out.back().width + gap_ + w > width && !out.back().items.empty()))
        out.emplace_back();
      Line& line = out.back();
      line.width += (line.items.empty() ? 0 : gap_) + w;
      line.items.push_back({c, w});
      int hm = 0, hn = 0;
      c->get_preferred_height_for_width(w, hm, hn);
      line.height = std::max(line.height, hn);
    }
    return out;
  }
  int gap_;
  bool centred_;
  std::vector<Gtk::Widget*> items_;
};

RvWrap* rvWrap(int gap, bool centred) {
  return Gtk::make_managed<RvWrap>(gap, centred);
}

void rvWrapAdd(RvWrap& wrap, Gtk::Widget& child) {
  wrap.append(child);
}

// The app icon drawn faintly, turned, as a card's watermark.
class RvWatermark : public Gtk::DrawingArea {
 public:
  // Drawn over the whole card, its centre near the bottom right corner so that it runs off it.
  RvWatermark(double size, double angle) : size_(size), angle_(angle) {
    // handle_ stays null when the asset cannot be read or parsed, and on_draw then paints nothing.
    set_can_focus(false);
    if (auto svg = readAsset("assets/app_icons/icon_svg/icon.svg")) {
      // The stream borrows the bytes of svg without copying them. That works because the handle is
      // loaded synchronously, before svg goes out of scope.
      GInputStream* stream = g_memory_input_stream_new_from_data(
          svg->data(), static_cast<gssize>(svg->size()), nullptr);
      handle_ = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr,
                                                 nullptr);
      g_object_unref(stream);
    }
  }
  ~RvWatermark() override {
    if (handle_) g_object_unref(handle_);
    if (image_) cairo_surface_destroy(image_);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!handle_) return true;
    cairo_t* c = cr->cobj();
    // The art is rendered once; every frame after that paints the cached image.
    if (!image_) {
      // Rounded up so that a fractional size does not lose its last row and column.
      const int side = static_cast<int>(std::ceil(size_));
      image_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
      cairo_t* ic = cairo_create(image_);
      RsvgRectangle viewport{0, 0, size_, size_};
      rsvg_handle_render_document(handle_, ic, &viewport, nullptr);
      cairo_destroy(ic);
    }
    const double w = get_allocated_width(), h = get_allocated_height();
    // The calls apply to the image from the last to the first: its centre moves to the origin, it
    // is turned about that point and then put in place. At size 240 on a card of 800 x 300 the
    // centre lands at (728, 240), so part of the art falls outside.
    cairo_translate(c, w - size_ * 0.3, h - size_ * 0.25);
    cairo_rotate(c, angle_);
    cairo_translate(c, -size_ / 2, -size_ / 2);
    cairo_set_source_surface(c, image_, 0, 0);
    cairo_paint_with_alpha(c, 0.06);
    return true;
  }

 private:
  double size_, angle_;
  RsvgHandle* handle_ = nullptr;
  cairo_surface_t* image_ = nullptr;
};

// Small SVG art rendered once into an image and painted from it on every frame after.
class RvCachedSvg : public Gtk::DrawingArea {
 public:
  // Only the raster is kept; the SVG handle is released as soon as it has been rendered. If the
  // text does not parse, image_ stays null and the widget keeps its requested size but stays
  // blank.
  RvCachedSvg(const std::string& svg, int width, int height) : width_(width), height_(height) {
    set_size_request(width, height);
    GInputStream* stream =
        g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
    RsvgHandle* handle =
        rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(stream);
    if (!handle) return;
    // Twice the size, for sharp edges on scaled screens.
    image_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * 2, height * 2);
    cairo_t* c = cairo_create(image_);
    RsvgRectangle viewport{0, 0, width * 2.0, height * 2.0};
    rsvg_handle_render_document(handle, c, &viewport, nullptr);
    cairo_destroy(c);
    g_object_unref(handle);
  }
  ~RvCachedSvg() override {
    if (image_) cairo_surface_destroy(image_);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!image_) return true;
    cairo_t* c = cr->cobj();
    // Halving the scale undoes the doubled raster. The offset below is in these halved units,
    // which is why it is not divided by two: an 18 px image in 30 px gets 12, that is 6 px on
    // screen.
    cairo_scale(c, 0.5, 0.5);
    cairo_set_source_surface(c, image_, (get_allocated_width() - width_) * 1.0,
                             (get_allocated_height() - height_) * 1.0);
    cairo_paint(c);
    return true;
  }

 private:
  int width_, height_;
  cairo_surface_t* image_ = nullptr;
};

// A pill with an icon and a text; emphasised chips are tinted and bold in their colour.
Surface* rvChip(const ResultChip& chip) {
  // The painter copies the colour and the emphasis, since it runs on later draws when the chip
  // reference may no longer be valid. Taking half the height as the radius keeps the ends round at
  // whatever height the text leads to.
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->set_name("result-chip");
  s->setPadding({11, 6, 12, 6});
  const Color colour = chip.colour;
  const bool strong = chip.emphasised;
  s->setPainter([colour, strong](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, colour.withOpacity(strong ? 0.16 : 0.08),
                         colour.withOpacity(strong ? 0.5 : 0.22));
  });
  s->box().pack_start(*rvIcon(chip.icon, 14, colour), Gtk::PACK_SHRINK);
  s->box().pack_start(*rvLabel(chip.text, 12.5, strong ? 700 : 500, strong ? colour : kRvWhite),
                      Gtk::PACK_SHRINK);
  rvTooltip(*s, chip.tooltip);
  s->set_valign(Gtk::ALIGN_CENTER);
  return s;
}

Surface* rvMedalChip(const std::string& medal) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->set_name("result-medal-chip");
  s->setPadding({6, 4, 12, 4});
  const Color colour = simkit::medalColour(medal);
  s->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, colour.withOpacity(0.16), colour.withOpacity(0.5));
  });
  // When the image cannot be read the chip carries the medal's word alone.
  if (auto svg = readAsset(resultMedalAsset(medal))) {
    auto* img = Gtk::make_managed<RvCachedSvg>(*svg, 18, 22);
    img->set_valign(Gtk::ALIGN_CENTER);
    s->box().pack_start(*img, Gtk::PACK_SHRINK);
  }
  s->box().pack_start(*rvLabel(resultMedalWord(medal), 12.5, 700, colour), Gtk::PACK_SHRINK);
  OverlayHost::attachTooltip(*s, "Medalha da prova: nota contra o esperado");
  s->set_valign(Gtk::ALIGN_CENTER);
  return s;
}

// A face: the avatar when the user is known, else the initial on a purple disc.
Gtk::Widget* rvFace(const std::optional<std::string>& userId, const std::string& name,
                    double size) {
  // An empty id counts as unknown and falls through to the initial.
  if (userId && !userId->empty()) {
    auto* a = Gtk::make_managed<UserAvatarWidget>(*userId, name, size);
    a->set_valign(Gtk::ALIGN_CENTER);
    return a;
  }
  auto* disc = Gtk::make_managed<Surface>();
  disc->set_size_request(static_cast<int>(size), static_cast<int>(size));
  disc->setPainter([](cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0xAB / 255.0, 0x68 / 255.0, 0xC4 / 255.0);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  // The question mark stays for an empty name and for one that does not start with a valid UTF-8
  // character, which the validating call reports as -1 or -2. A whole character is decoded before
  // it is put in upper case, so "élia" gives "É" and not half of a two-byte sequence.
  std::string initial = "?";
  if (!name.empty()) {
    gunichar c = g_utf8_get_char_validated(name.c_str(), static_cast<gssize>(name.size()));
    if (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2)) {
      char buf[8] = {};
      const int n = g_unichar_to_utf8(g_unichar_toupper(c), buf);
      initial.assign(buf, static_cast<std::size_t>(n));
    }
  }
  auto* l = rvLabel(initial, size * 0.42, 700, kRvWhite, false, 0.5);
  l->set_halign(Gtk::ALIGN_CENTER);
  l->set_valign(Gtk::ALIGN_CENTER);
  disc->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  disc->set_valign(Gtk::ALIGN_CENTER);
  disc->set_halign(Gtk::ALIGN_CENTER);
  return disc;
}

}  // namespace

// ---- reveal step ---------------------------------------------------------------------------

SimRevealStep::SimRevealStep(SimRevealController& controller, int step, Gtk::Widget& child)
    : controller_(controller), step_(step) {
  set_name("sim-reveal-step");
  set_has_window(false);
  // Takes the controller's present state without animating: a step that is already revealed starts
  // at 1 and does not fade in again.
  shown_ = controller_.shows(step_);
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  progress_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(420),
                                              shown_ ? 1.0 : 0.0, curves::easeOutCubic);
  progress_->signalValue().connect([this] { queue_draw(); });
  add(child);
  // Subscribed last, because apply needs progress_ to exist.
  sub_ = controller_.addListener([this] { apply(); });
}

SimRevealStep::~SimRevealStep() = default;

double SimRevealStep::progress() const {
  return progress_->value();
}

// The controller also notifies for changes that concern other steps. Stopping when this step's
// state is the same keeps onChange_ to real flips and leaves a running animation alone.
void SimRevealStep::apply() {
  const bool shown = controller_.shows(step_);
  if (shown == shown_) return;
  shown_ = shown;
  progress_->setTarget(shown ? 1.0 : 0.0);
  if (onChange_) onChange_(shown);
}

// Moves the child up into place while it fades in: at t = 0.5 and a height of 200 it is drawn 20
// px lower at half opacity. Only the drawing changes, not the allocation, so a hidden step keeps
// its room and the page does not jump when it appears.
bool SimRevealStep::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Widget* child = get_child();
  const double t = std::clamp(progress_->value(), 0.0, 1.0);
  if (!child || t <= 0.0) return true;
  cairo_t* c = cr->cobj();
  cairo_save(c);
  cairo_translate(c, 0, (1.0 - t) * 0.2 * get_allocated_height());
  // While fading, the child is drawn into a group and painted as one picture; otherwise
  // overlapping parts would show through each other. At full progress the extra surface is
  // skipped.
  if (t < 1.0) cairo_push_group(c);
  propagate_draw(*child, cr);
  if (t < 1.0) {
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, t);
  }
  cairo_restore(c);
  return true;
}

// ---- answer split --------------------------------------------------------------------------

ResultAnswerSplit::ResultAnswerSplit(const SimulationResultModel& result)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("result-answer-split");
  const AnswerSplit split = resultAnswerSplit(result);
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  bar->set_size_request(-1, 10);
  bar->set_hexpand(true);
  // The draw handler gets its own copy, as split ends with the constructor.
  auto segments = split.segments;
  bar->signal_draw().connect([bar, segments](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
    // The clip rounds the two ends of the bar, so the segments can be plain rectangles.
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    cairo_clip(c);
    canvas::setColour(c, kRvTrack);
    cairo_paint(c);
    int64_t sum = 0;
    for (const auto& s : segments) sum += s.second;
    // Without any answers the bare track remains. Leaving here also avoids a division by zero and
    // the size() - 1 below, which would wrap around for an empty list.
    if (sum <= 0) return true;
    // The 2 px gaps come off before the width is shared out, so the segments end at the bar's
    // edge. In 304 px the weights 10, 3 and 2 share 300 px as 200, 60 and 40, starting at 0, 202
    // and 264.
    const double gaps = 2.0 * static_cast<double>(segments.size() - 1);
    const double usable = std::max(0.0, w - gaps);
    double x = 0;
    for (const auto& [state, weight] : segments) {
      const double sw = usable * static_cast<double>(weight) / static_cast<double>(sum);
      cairo_rectangle(c, x, 0, sw, h);
      canvas::setColour(c, resultCellColour(state));
      cairo_fill(c);
      x += sw + 2;
    }
    return true;
  });
  pack_start(*bar, Gtk::PACK_SHRINK);
  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  // The legend lists the three kinds whatever their counts are, 0 included.
  for (auto [kind, count] : {std::pair{ResultCellState::right, split.right},
                             std::pair{ResultCellState::wrong, split.wrong},
                             std::pair{ResultCellState::blank, split.blank}}) {
    auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* dot = Gtk::make_managed<Surface>();
    dot->set_size_request(8, 8);
    dot->set_valign(Gtk::ALIGN_CENTER);
    const Color colour = resultCellColour(kind);
    dot->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, w / 2);
      canvas::setColour(cr, colour);
      cairo_fill(cr);
    });
    item->pack_start(*dot, Gtk::PACK_SHRINK);
    item->pack_start(*rvLabel(resultSplitLabel(kind, count), 12, 500, kRvMuted), Gtk::PACK_SHRINK);
    legend->pack_start(*item, Gtk::PACK_SHRINK);
  }
  pack_start(*legend, Gtk::PACK_SHRINK);
}

// ---- standing ------------------------------------------------------------------------------

namespace {

Gtk::Widget* rvPodiumRow(const PodiumRowData& row) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  s->set_name(row.me ? "result-podium-me" : "result-podium-row");
  s->setPadding({10, 7, 12, 7});
  if (row.me)
    s->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, rc::kBrand.withOpacity(0.18), rc::kBrand.withOpacity(0.5));
    });
  auto* pos = rvLabel(fmt::format("{}º", row.position), 13, 800, resultPlaceColour(row.position));
  // A fixed minimum width lines up the faces and names of rows whose places have one or two
  // digits.
  pos->set_size_request(26, -1);
  s->box().pack_start(*pos, Gtk::PACK_SHRINK);
  s->box().pack_start(*rvFace(row.userId, row.name, 24), Gtk::PACK_SHRINK);
  auto* name = rvLabel(resultPodiumName(row), 13, row.me ? 700 : 500, kRvWhite);
  name->set_hexpand(true);
  // Keeps a long name from asking for its full width. The label expands into what the row has left
  // and is ellipsized there. The same setting serves this purpose on the other labels that share a
  // narrow card.
  name->set_max_width_chars(1);
  s->box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  s->box().pack_start(*rvLabel(fmt::format("{}%", row.score), 13, 700, kRvWhite), Gtk::PACK_SHRINK);
  return s;
}

Gtk::Widget* rvVersusSide(const SimulationPodiumEntry& e, bool winner, const std::string& label) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  col->set_hexpand(true);
  auto* crown = rvIcon(ri::kWinner, 16, rc::kGold);
  crown->set_halign(Gtk::ALIGN_CENTER);
  // The losing side keeps an invisible crown, so both columns stay at the same height and their
  // rings line up.
  crown->set_opacity(winner ? 1.0 : 0.0);
  col->pack_start(*crown, Gtk::PACK_SHRINK);
  auto* ring = Gtk::make_managed<Surface>();
  // The 50 px ring less 2 px of padding on either side leaves the 46 px that the face is given
  // below.
  ring->set_size_request(50, 50);
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->setPadding({2, 2, 2, 2});
  ring->setPainter([winner](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
    canvas::setColour(cr, winner ? rc::kGold : Color(0xFF3A3340));  // One-off: a runner-up's bar.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  ring->box().pack_start(*rvFace(e.userId, e.name, 46), Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*ring, Gtk::PACK_SHRINK);
  auto* l = rvLabel(label, 12.5, 600, kRvMuted, false, 0.5);
  l->set_max_width_chars(1);
  col->pack_start(*l, Gtk::PACK_SHRINK);
  col->pack_start(
      *rvLabel(fmt::format("{}%", e.scorePct), 24, 800, winner ? rc::kGold : kRvWhite, false, 0.5),
      Gtk::PACK_SHRINK);
  if (e.timeSpent)
    col->pack_start(*rvLabel(resultFmtTime(*e.timeSpent), 11.5, 500, kRvMuted, false, 0.5),
                    Gtk::PACK_SHRINK);
  return col;
}

}  // namespace

ResultStandingCard::ResultStandingCard(const SimulationResultModel& result)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("result-standing");
  // Without a standing the widget stays an empty box and draws no card.
  if (!result.standing) return;
  const SimulationStanding& st = *result.standing;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  card->setPadding({14, 14, 14, 14});
  card->setPainter([](cairo_t* cr, double w, double h) {
    // One-off: the shaded share tile.
    canvas::borderedRect(cr, w, h, 16, Color(0x33000000), palette::kWhiteA1F);
  });
  // A duel has its own form with the two sides face to face; other standings are listed as a
  // podium. The widget's name is changed to match the form.
  if (resultUsesVersus(result)) {
    set_name("result-versus");
    const VersusData v = resultVersus(st);
    card->box().pack_start(*rvLabel("PLACAR DO DUELO", 11, 700, rc::kGold, false, 0.5),
                           Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_homogeneous(false);
    // One side is marked as the winner in each case: the rival gets the crown whenever meWon is
    // false.
    row->pack_start(*rvVersusSide(v.me, v.meWon, "Você"), Gtk::PACK_EXPAND_WIDGET);
    auto* vs = rvLabel("VS", 14, 800, kRvMuted, false, 0.5);
    vs->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*vs, Gtk::PACK_SHRINK);
    row->pack_start(*rvVersusSide(v.rival, !v.meWon, v.rival.name), Gtk::PACK_EXPAND_WIDGET);
    card->box().pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    set_name("result-podium");
    const PodiumData p = resultPodium(st, result.scorePct.value_or(0));
    card->box().pack_start(*rvLabel(p.header, 11, 700, rc::kGold), Gtk::PACK_SHRINK);
    for (const auto& row : p.rows) card->box().pack_start(*rvPodiumRow(row), Gtk::PACK_SHRINK);
    // The student's own row, when it comes apart from the others, is put after a separator to show
    // that places were skipped.
    if (p.meRow) {
      auto* sep = rvIcon(ri::kSeparator, 14, kRvMuted);
      sep->set_halign(Gtk::ALIGN_CENTER);
      card->box().pack_start(*sep, Gtk::PACK_SHRINK);
      card->box().pack_start(*rvPodiumRow(*p.meRow), Gtk::PACK_SHRINK);
    }
  }
  pack_start(*card, Gtk::PACK_SHRINK);
}

// ---- hero ----------------------------------------------------------------------------------

// The score counting up, painted in a box sized for "100%": a new number redraws the box and
// never lays out the page again.
class RvCountUp : public Gtk::DrawingArea {
 public:
  // Starts at 0, and on_map sets it counting. With reduced motion it starts at the final number
  // instead.
  RvCountUp(int value, double size) : value_(value), size_(size) {
    set_name("result-score");
    ticks_ = std::make_unique<WidgetTickerProvider>(*this);
    count_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(900), 0.0,
                                             curves::easeOutCubic);
    count_->signalValue().connect([this] { queue_draw(); });
    if (AppMotion::isReduced(MotionPreferences::contextFor(this)))
      count_->jumpTo(static_cast<double>(value_));
    auto layout = layoutFor("100%");
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    set_size_request(w + 4, h);
    // Read out as the final score.
    if (auto a = get_accessible()) a->set_name(std::to_string(value_) + "%");
  }
  // Changes the animation's target but not value_, so a later mapping counts towards the original
  // score again.
  void countTo(int value) { count_->setTarget(static_cast<double>(value)); }
  int shown() const { return static_cast<int>(std::lround(count_->value())); }

 protected:
  void on_map() override {
    Gtk::DrawingArea::on_map();
    // Counting begins when the widget is mapped rather than when it is built, so the animation is
    // not spent before it can be seen.
    count_->setTarget(static_cast<double>(value_));
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    auto layout = layoutFor(std::to_string(shown()) + "%");
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    cairo_t* c = cr->cobj();
    canvas::setColour(c, kRvWhite);
    cairo_move_to(c, (get_allocated_width() - w) / 2.0, (get_allocated_height() - h) / 2.0);
    pango_cairo_show_layout(c, layout->gobj());
    return true;
  }

 private:
  // Measuring and painting both come through here, so the box reserved for "100%" fits what is
  // drawn. The absolute size makes size_ count in pixels, independent of the font resolution, and
  // the spacing draws the digits 1 px closer together.
  Glib::RefPtr<Pango::Layout> layoutFor(const std::string& text) {
    auto layout = create_pango_layout(text);
    Pango::FontDescription font("Poppins");
    font.set_weight(static_cast<Pango::Weight>(800));
    font.set_absolute_size(size_ * PANGO_SCALE);
    layout->set_font_description(font);
    Pango::AttrList attrs;
    auto spacing =
        Pango::Attribute::create_attr_letter_spacing(static_cast<int>(-1.0 * PANGO_SCALE));
    attrs.insert(spacing);
    layout->set_attributes(attrs);
    return layout;
  }
  int value_;
  double size_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> count_;
};

// Showing runs the ring and the number up together; hiding sends both back to 0, so another reveal
// counts from the start.
void ResultHero::revealed(bool shown) {
  if (ring_) ring_->setPercent(shown ? score_ : 0);
  if (count_) count_->countTo(shown ? score_ : 0);
}

ResultHero::ResultHero(const SimulationResultModel& result, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("result-hero");
  const ResultHeadline h = ResultHeadline::of(result);
  // A result without a score is shown as 0 %, in the ring as well as in the number.
  const int64_t s = result.scorePct.value_or(0);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* card = Gtk::make_managed<Surface>(
      compact ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, compact ? 14 : 28);
  card->setPadding(compact ? EdgeInsets{18, 22, 18, 20} : EdgeInsets{30, 28, 30, 28});
  const Color tone = h.colour;
  card->setPainter([tone](cairo_t* cr, double w, double hh) {
    canvas::roundedRect(cr, 0, 0, w, hh, 24);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, hh);
    // Mixes 14 % of the tone into the dark face by hand, which gives an opaque first stop. For a
    // full red channel that is 0.86 * 34 + 0.14 * 255, about 65 of 255.
    const Color a = tone.withOpacity(0.14);
    cairo_pattern_add_color_stop_rgb(g, 0, 0x22 / 255.0 * 0.86 + a.redF() * 0.14,
                                     0x1E / 255.0 * 0.86 + a.greenF() * 0.14,
                                     0x26 / 255.0 * 0.86 + a.blueF() * 0.14);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x1D / 255.0, 0x1A / 255.0, 0x21 / 255.0);
    cairo_set_source(cr, g);
    // Keeps the path, so the border is stroked along the same rounded shape that was filled.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    canvas::setColour(cr, tone.withOpacity(0.32));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  // The ring with the counting score over the right count.
  const double ringSize = compact ? 150 : 172;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  inner->set_valign(Gtk::ALIGN_CENTER);
  inner->set_halign(Gtk::ALIGN_CENTER);
  // Clamped before the cast to int, so that a huge value cannot wrap. Scores out of range stay
  // recognisable by one step: 250 becomes 101 and -7 becomes -1.
  score_ = static_cast<int>(std::clamp<int64_t>(s, -1, 101));
  auto* count = Gtk::make_managed<RvCountUp>(static_cast<int>(s), compact ? 36 : 42);
  count_ = count;
  count->set_halign(Gtk::ALIGN_CENTER);
  inner->pack_start(*count, Gtk::PACK_SHRINK);
  inner->pack_start(*rvLabel(fmt::format("{} de {}", result.correct.value_or(0), result.total), 13,
                             500, kRvMuted, false, 0.5),
                    Gtk::PACK_SHRINK);
  auto* ring = Gtk::make_managed<SimScoreRing>(score_, resultScoreColour(s), ringSize,
                                               compact ? 12 : 13, inner);
  ring_ = ring;
  ring->set_name("result-ring");
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*ring, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_hexpand(true);
  // Eyebrow: mode chip, kind, hand-in at the end of the time.
  auto* eyebrow = rvWrap(8, compact);
  const SimulationMode mode = parseSimulationMode(result.mode);
  // The classic mode gets no chip; its kind label stands alone on this line.
  if (mode != SimulationMode::classic) rvWrapAdd(*eyebrow, *Gtk::make_managed<SimModeChip>(mode));
  LabelStyle eb;
  eb.size = 11.5;
  eb.weight = 700;
  eb.colour = rc::kGold;
  eb.letterSpacing = 1.4;
  auto* kind = styledLabel(resultEyebrowLabel(result), eb);
  kind->set_valign(Gtk::ALIGN_CENTER);
  rvWrapAdd(*eyebrow, *kind);
  if (result.timedOut)
    rvWrapAdd(*eyebrow, *Gtk::make_managed<SimTag>("Entregue no fim do tempo", rc::kAmber,
                                                   std::optional<char32_t>(ri::kHourglass)));
  column->pack_start(*eyebrow, Gtk::PACK_SHRINK);
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  if (compact) titleRow->set_halign(Gtk::ALIGN_CENTER);
  titleRow->pack_start(*rvIcon(h.icon, compact ? 22 : 26, h.colour), Gtk::PACK_SHRINK);
  auto* title = rvLabel(h.title, compact ? 22 : 28, 800, kRvWhite, true, compact ? 0.5f : 0.f);
  title->set_name("result-headline");
  if (compact) title->set_justify(Gtk::JUSTIFY_CENTER);
  titleRow->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*titleRow, Gtk::PACK_SHRINK);
  if (h.subtitle) {
    auto* sub = rvLabel(*h.subtitle, 14, 500, kRvMuted, true, compact ? 0.5f : 0.f);
    if (compact) sub->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  auto* split = Gtk::make_managed<ResultAnswerSplit>(result);
  split->set_size_request(-1, -1);
  auto* splitCap = Gtk::make_managed<MaxWidthBox>(*split, 460);
  // In the wide form the bar stops at 460 px and stays at the left, under the title. In the
  // compact form it takes the column's width, up to that cap.
  splitCap->set_halign(compact ? Gtk::ALIGN_FILL : Gtk::ALIGN_START);
  column->pack_start(*splitCap, Gtk::PACK_SHRINK);
  auto* chips = rvWrap(8, compact);
  chips->set_name("result-chips");
  for (const auto& chip : resultHeroChips(result)) rvWrapAdd(*chips, *rvChip(chip));
  // The medal is dereferenced on the word of resultShowsMedalChip, which may therefore say yes
  // only for a result that has one.
  if (resultShowsMedalChip(result)) rvWrapAdd(*chips, *rvMedalChip(*result.medal));
  column->pack_start(*chips, Gtk::PACK_SHRINK);
  card->box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  if (result.standing) {
    auto* standing = Gtk::make_managed<ResultStandingCard>(result);
    // The wide card is a row, so the standing becomes a column of at least 300 px at its right.
    // The compact card is a column, and the standing goes below at full width.
    if (!compact) {
      standing->set_size_request(300, -1);
      standing->set_valign(Gtk::ALIGN_CENTER);
    }
    card->box().pack_start(*standing, Gtk::PACK_SHRINK);
  }
  overlay->add(*card);
  auto* mark = Gtk::make_managed<RvWatermark>(compact ? 140 : 240, -0.18);
  overlay->add_overlay(*mark);
  // The mark covers the whole card, so without this it would take the pointer from the chips and
  // tooltips beneath it.
  overlay->set_overlay_pass_through(*mark, true);
  // The watermark stays inside the card's corners.
  overlay->signal_draw().connect(
      [overlay](const Cairo::RefPtr<Cairo::Context>& cr) {
        // The handler is connected to run before the default drawing, so the clip is already set
        // when the card and the mark are painted. Returning false lets that drawing go on. The
        // radius has to match the card's own 24.
        canvas::roundedRect(cr->cobj(), 0, 0, overlay->get_allocated_width(),
                            overlay->get_allocated_height(), 24);
        cairo_clip(cr->cobj());
        return false;
      },
      false);
  pack_start(*overlay, Gtk::PACK_SHRINK);
}

// ---- facts ---------------------------------------------------------------------------------

ResultFacts::ResultFacts(const SimulationResultModel& result)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10) {
  set_name("result-facts");
  // The facts get equal widths however long their values are; the one-character natural widths
  // below keep a long value from pushing for more.
  set_homogeneous(true);
  for (const ResultFact& f : resultFacts(result)) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
    card->set_name("result-fact");
    card->setPadding({14, 14, 14, 14});
    card->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 16, kRvSurface, palette::kWhiteA1A);
    });
    auto* icon = rvIcon(f.icon, 16, f.colour);
    icon->set_halign(Gtk::ALIGN_START);
    card->box().pack_start(*icon, Gtk::PACK_SHRINK);
    // A grey fact keeps its grey icon but shows its value in white, so the number stays readable.
    auto* value = rvLabel(f.value, 20, 800, f.colour == rc::kGrey ? kRvWhite : f.colour);
    value->set_max_width_chars(1);
    card->box().pack_start(*value, Gtk::PACK_SHRINK);
    auto* label = rvLabel(f.label, 12, 500, kRvMuted);
    label->set_max_width_chars(1);
    card->box().pack_start(*label, Gtk::PACK_SHRINK);
    OverlayHost::attachTooltip(*card, f.hint);
    pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  }
}

// ---- next steps ----------------------------------------------------------------------------

namespace {

// The builder copies its arguments, because it is held by the tile and used after this function's
// parameters are gone. A busy tile differs in two ways: a spinner replaces the icon, and an empty
// handler replaces the tap. Both are settled at build time, so a change of state needs a new tile.
Gtk::Widget* rvStepTile(char32_t icon, Color colour, const std::string& title,
                        const std::string& subtitle, bool busy, std::function<void()> onTap,
                        const std::string& name) {
  auto* tap = Gtk::make_managed<SimTappable>(
      [=](LookMotion& hover) -> Gtk::Widget* {
        auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
        s->setPadding({12, 12, 12, 12});
        s->setPainter([colour, &hover](cairo_t* cr, double w, double h) {
          const double t = hover.value();
          // The fill goes from 9 % to 16 % and the border from 28 % to 60 % as the hover goes from
          // 0 to 1.
          canvas::borderedRect(cr, w, h, 16, colour.withOpacity(0.09 + 0.07 * t),
                               colour.withOpacity(0.28 + 0.32 * t));
        });
        auto* box = Gtk::make_managed<Surface>();
        box->set_size_request(42, 42);
        box->set_valign(Gtk::ALIGN_CENTER);
        box->setPainter([colour](cairo_t* cr, double w, double h) {
          canvas::roundedRect(cr, 0, 0, w, h, 12);
          canvas::setColour(cr, colour.withOpacity(0.18));
          cairo_fill(cr);
        });
        if (busy) {
          auto* spin = Gtk::make_managed<ArcSpinner>(18, 2.2, colour);
          spin->set_halign(Gtk::ALIGN_CENTER);
          spin->set_valign(Gtk::ALIGN_CENTER);
          box->box().pack_start(*spin, Gtk::PACK_EXPAND_WIDGET);
        } else {
          auto* g = rvIcon(icon, 20, colour);
          g->set_halign(Gtk::ALIGN_CENTER);
          box->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
        }
        s->box().pack_start(*box, Gtk::PACK_SHRINK);
        auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        texts->set_valign(Gtk::ALIGN_CENTER);
        auto* t = rvLabel(title, 14, 700, kRvWhite);
        texts->pack_start(*t, Gtk::PACK_SHRINK);
        auto* st = rvLabel(subtitle, 12, 400, palette::kGrey9E, true);
        // The subtitle wraps to the width that the tile gives it instead of asking for one long
        // line.
        st->set_max_width_chars(1);
        texts->pack_start(*st, Gtk::PACK_SHRINK);
        texts->set_hexpand(true);
        s->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
        auto* chevron = rvIcon(ri::kChevron, 18, rc::kGrey);
        // The chevron is a widget with a colour of its own that the tile's painter does not reach,
        // so it is recoloured on each step of the hover.
        hover.onStep([chevron, colour, &hover] {
          chevron->setColour(Color::lerp(rc::kGrey, colour, hover.value()));
        });
        s->box().pack_start(*chevron, Gtk::PACK_SHRINK);
        return s;
      },
      busy ? std::function<void()>() : onTap, kRvStepTileHover);
  tap->set_name(name);
  return tap;
}

Gtk::Widget* rvNavLink(char32_t icon, const std::string& label, std::function<void()> onTap) {
  auto* tap = Gtk::make_managed<SimTappable>(
      [=](LookMotion& hover) -> Gtk::Widget* {
        auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
        s->setPadding({10, 10, 10, 10});
        s->setPainter([&hover](cairo_t* cr, double w, double h) {
          // At rest the link has no face at all; the fill fades in with the pointer.
          if (hover.value() <= 0) return;
          canvas::roundedRect(cr, 0, 0, w, h, 12);
          canvas::setColour(cr, kRvTile.withOpacity(hover.value()));
          cairo_fill(cr);
        });
        s->box().pack_start(*rvIcon(icon, 17, kRvMuted), Gtk::PACK_SHRINK);
        auto* l = rvLabel(label, 13.5, 500, kRvWhite);
        l->set_hexpand(true);
        s->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
        s->box().pack_start(*rvIcon(ri::kChevron, 16, rc::kGrey), Gtk::PACK_SHRINK);
        return s;
      },
      std::move(onTap), kRvNavLinkHover);
  tap->set_name("result-nav-link");
  return tap;
}

}  // namespace

ResultNextSteps::ResultNextSteps(const SimulationResultModel& result, std::string roomId,
                                 Router* router, ResultNextStepsActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      result_(result),
      roomId_(std::move(roomId)),
      router_(router),
      actions_(std::move(actions)) {
  set_name("result-next-steps");
  // The rematch, practice and cache calls fall back to the app's services when the caller leaves
  // them empty. share has no fallback: without one its tile is shown but does nothing.
  if (!actions_.rematch)
    actions_.rematch = [](std::string id) { return SimulationService::instance().rematchRoom(id); };
  if (!actions_.practice)
    actions_.practice = [](std::string id) {
      return SimulationService::instance().createPracticeFromRoom(id);
    };
  if (!actions_.clearListCache)
    actions_.clearListCache = [] { SimulationListCache::instance().clear(); };
  auto* panel = Gtk::make_managed<SimPanel>(18, 12);
  SimSectionHeaderArgs head;
  head.title = "E agora?";
  head.icon = ri::kNextSteps;
  head.iconColour = rc::kGold;
  panel->column().pack_start(*Gtk::make_managed<SimSectionHeader>(std::move(head)),
                             Gtk::PACK_SHRINK);
  tiles_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  panel->column().pack_start(*tiles_, Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
  divider->set_size_request(-1, 1);
  divider->signal_draw().connect([divider](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_rectangle(cr->cobj(), 0, 0, divider->get_allocated_width(), 1);
    canvas::setColour(cr->cobj(), palette::kWhiteA1F);
    cairo_fill(cr->cobj());
    return true;
  });
  panel->column().pack_start(*divider, Gtk::PACK_SHRINK);
  auto* links = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  links->pack_start(*rvNavLink(ri::kAnswerKey, "Gabarito comentado",
                               [this] {
                                 if (router_)
                                   router_->push("/simulations/results/" + roomId_ + "/gabarito");
                               }),
                    Gtk::PACK_SHRINK);
  links->pack_start(*rvNavLink(ri::kStats, "Estatísticas detalhadas",
                               [this] {
                                 if (router_) router_->push("/simulations/history/" + roomId_);
                               }),
                    Gtk::PACK_SHRINK);
  links->pack_start(*rvNavLink(ri::kHub, "Meus simulados",
                               [this] {
                                 // Goes to the first of the two addresses that resolves without an
                                 // error, and to /hoje when neither does. Without a router the
                                 // link does nothing, like the two links above.
                                 if (!router_) return;
                                 // The list of exams where this build has it.
                                 for (const char* l : {"/simulations", "/simulations/history"})
                                   if (router_->resolve(l, {}).error.empty()) {
                                     router_->go(l);
                                     return;
                                   }
                                 router_->go("/hoje");
                               }),
                    Gtk::PACK_SHRINK);
  panel->column().pack_start(*links, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
  rebuildTiles();
}

ResultNextSteps::~ResultNextSteps() {
  // Tells a creation still under way that the widget is gone, before any member is destroyed;
  // runCreate then stops without touching it.
  lifetime_.invalidate();
}

void ResultNextSteps::rebuildTiles() {
  // The tiles take busy_ as it is when they are built, so it has to be changed before this call.
  for (auto* c : tiles_->get_children()) tiles_->remove(*c), delete c;
  // A rematch is offered only after an exam with several people, and practice only when something
  // was missed. Sharing is offered for each result and has no busy state here.
  if (resultIsMulti(result_))
    tiles_->pack_start(
        *rvStepTile(
            ri::kRematch, rc::kGold, "Revanche", resultRematchSubtitle(result_), busy_ == "rematch",
            [this] { create("rematch"); }, "result-step-rematch"),
        Gtk::PACK_SHRINK);
  if (resultHasMisses(result_))
    tiles_->pack_start(
        *rvStepTile(
            ri::kPractice, rc::kGreen, "Treinar o que errei",
            "Simulado curto com questões novas dos mesmos assuntos.", busy_ == "practice",
            [this] { create("practice"); }, "result-step-practice"),
        Gtk::PACK_SHRINK);
  tiles_->pack_start(*rvStepTile(
                         ri::kShare, rc::kBlue, "Compartilhar",
                         "Card pronto para o story ou o grupo da turma.", false,
                         [this] {
                           if (actions_.share) actions_.share();
                         },
                         "result-step-share"),
                     Gtk::PACK_SHRINK);
  tiles_->show_all();
}

void ResultNextSteps::create(const std::string& kind) {
  // One guard serves both kinds: while a rematch is being created, a request for practice is
  // dropped too, and the other way round.
  if (busy_) return;
  busy_ = kind;
  rebuildTiles();
  spawn(runCreate(this, lifetime_.observer(), kind));
}

Task<void> ResultNextSteps::runCreate(ResultNextSteps* self, LifetimeObserver alive,
                                      std::string kind) {
  // The call and the room id are copied into the coroutine, so they last through the await even if
  // the widget is destroyed meanwhile. After it, alive has to be checked before self is used.
  auto call = kind == "rematch" ? self->actions_.rematch : self->actions_.practice;
  const std::string roomId = self->roomId_;
  SimulationResult<CreateRoomData> reply = co_await call(roomId);
  if (!alive) co_return;
  // The spinner goes away on success and on failure alike, so the student can try again after an
  // error.
  self->busy_.reset();
  self->rebuildTiles();
  if (reply.ok() && reply.data) {
    // Cleared before leaving, so that a list opened later is not filled from entries that lack the
    // new room.
    if (self->actions_.clearListCache) self->actions_.clearListCache();
    if (self->router_) self->router_->go("/simulations/room/" + reply.data->roomId);
    co_return;
  }
  // A reply that is ok but carries no data also ends here; it has no error code of its own and is
  // reported as "unknown".
  AppMessage::error(*self, toSimulationErrorMessage(reply.error.value_or("unknown")));
}

// ---- question strip ------------------------------------------------------------------------

namespace {

// A cell's bar: the room's fill and the expected tick over a narrow track.
class RvStripBar : public Gtk::DrawingArea {
 public:
  RvStripBar(std::optional<int64_t> room, std::optional<int64_t> expected)
      : room_(room), expected_(expected) {}
  void setHover(double hover) {
    // Steps that leave the hover unchanged cost no redraw.
    if (hover == hover_) return;
    hover_ = hover;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    const StripBarGeometry g = resultStripBar(w, h, room_, expected_);
    canvas::roundedRect(c, g.trackX, 0, g.trackW, h, 3);
    canvas::setColour(c, kRvTrack);
    cairo_fill(c);
    // fillTop is measured from the top of the bar: with a height of 60, a fillTop of 15 leaves a
    // fill 45 px tall. Without one, the track stays empty.
    if (g.fillTop) {
      canvas::roundedRect(c, g.trackX, *g.fillTop, g.trackW, h - *g.fillTop, 3);
      canvas::setColour(c, Color::lerp(rc::kBrand, rc::kLightPurple, hover_));
      cairo_fill(c);
    }
    if (g.tickY) {
      // The tick is 2 px thick and centred on y, so it is held 1 px off both ends; at y = 0 half
      // of it would be cut off.
      const double y = std::clamp(*g.tickY, 1.0, h - 1.0);
      cairo_move_to(c, g.tickX0, y);
      cairo_line_to(c, g.tickX1, y);
      cairo_set_line_width(c, 2);
      cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
      canvas::setColour(c, rc::kGold);
      cairo_stroke(c);
    }
    return true;
  }

 private:
  std::optional<int64_t> room_, expected_;
  double hover_ = 0;
};

Gtk::Widget* rvLegend(Color colour, const std::string& label, bool line) {
  auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  auto* mark = Gtk::make_managed<Surface>();
  // The mark copies what it explains: a thin stroke for the tick, a small square for a colour.
  mark->set_size_request(line ? 12 : 9, line ? 2 : 9);
  mark->set_valign(Gtk::ALIGN_CENTER);
  mark->setPainter([colour, line](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, line ? 1 : 3);
    canvas::setColour(cr, colour);
    cairo_fill(cr);
  });
  item->pack_start(*mark, Gtk::PACK_SHRINK);
  item->pack_start(*rvLabel(label, 11.5, 500, palette::kGrey9E), Gtk::PACK_SHRINK);
  return item;
}

}  // namespace

ResultQuestionStrip::ResultQuestionStrip(const SimulationResultModel& result, std::string roomId,
                                         Router* router, ResultStripSources sources)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      result_(result),
      roomId_(std::move(roomId)),
      router_(router),
      sources_(std::move(sources)),
      states_(resultCellStates(result)) {
  set_name("result-question-strip");
  // Empty sources fall back to the history service. They are set before load is spawned, which
  // calls them.
  if (!sources_.insights)
    sources_.insights = [](std::string id) {
      return SimulationHistoryService::instance().getSoloInsights(std::move(id));
    };
  if (!sources_.roomStats)
    sources_.roomStats = [](std::string id) {
      return SimulationHistoryService::instance().getRoomStats(std::move(id));
    };
  auto* panel = Gtk::make_managed<SimPanel>(18, 14);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  cells_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  legend_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->column().pack_start(*header_, Gtk::PACK_SHRINK);
  panel->column().pack_start(*cells_, Gtk::PACK_SHRINK);
  panel->column().pack_start(*legend_, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
  // A first guess of the strip's width (the page's column in either form), so that the cells
  // are usually built once.
  const double window = responsiveFor(*this).width();
  // A window of 1280 counts as 1180 and leaves 700 for the strip; one of 700 leaves 632. The
  // estimate need not be exact, since on_size_allocate works the layout out again from the real
  // width.
  layout_ = resultStripLayout(static_cast<int64_t>(states_.size()),
                              window >= 980 ? std::min(window, 1180.0) - 480 : window - 68);
  // The cells appear at once, without bars, because no statistics are there yet; load rebuilds
  // them with whatever arrives.
  rebuild();
  spawn(load(this, lifetime_.observer()));
}

ResultQuestionStrip::~ResultQuestionStrip() {
  // load may still be waiting, and a rebuild may be queued; both look at this token before they
  // use the strip.
  lifetime_.invalidate();
}

void ResultQuestionStrip::openKey() {
  if (router_) router_->push("/simulations/results/" + roomId_ + "/gabarito");
}

Task<void> ResultQuestionStrip::load(ResultQuestionStrip* self, LifetimeObserver alive) {
  // What the requests need is copied first, because self may be gone once the coroutine has been
  // suspended.
  const std::string roomId = self->roomId_;
  auto insightsCall = self->sources_.insights;
  auto roomCall = self->sources_.roomStats;
  auto insightsTask = SharedTask<std::optional<SoloInsights>>(insightsCall(roomId));
  std::optional<SharedTask<std::optional<RoomStats>>> roomTask;
  // Room statistics are asked for only when more than one person took part.
  if (self->result_.membersTotal > 1) roomTask.emplace(roomCall(roomId));
  // Both requests are started before the first is awaited, so they run side by side and the wait
  // is that of the slower one.
  insightsTask.start();
  if (roomTask) roomTask->start();
  std::optional<SoloInsights> insights;
  std::optional<RoomStats> room;
  // Each request has its own handler, so a failed one is logged and the figures of the other are
  // still shown.
  try {
    insights = co_await insightsTask;
  } catch (const std::exception& e) {
    debugLog("📝 ResultQuestionStrip insights: {}", e.what());
  }
  if (roomTask) {
    try {
      room = co_await *roomTask;
    } catch (const std::exception& e) {
      debugLog("📝 ResultQuestionStrip room stats: {}", e.what());
    }
  }
  if (!alive) co_return;
  self->expected_.clear();
  self->room_.clear();
  if (insights)
    for (const auto& q : insights->questions)
      if (q.globalPct) self->expected_[q.order] = *q.globalPct;
  if (room)
    for (const auto& q : room->questionStats) self->room_[q.questionOrder] = q.accuracyPct;
  self->loaded_ = true;
  // No allocation gives -1, since widths are held at 0 or more, so the next one is sure to work
  // the layout out again.
  self->builtWidth_ = -1;
  self->rebuild();
}

void ResultQuestionStrip::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The panel's padding comes off the width the cells get.
  const int width = std::max(0, allocation.get_width() - 36);
  // A repeated width changes nothing. This also stops the allocation that follows a rebuild from
  // causing another one.
  if (width == builtWidth_) return;
  builtWidth_ = width;
  const StripLayout next = resultStripLayout(static_cast<int64_t>(states_.size()), width);
  // The form is what rebuild fixes into the cells: whether the strip wraps and how tall its bars
  // are. The cells' widths are left to the grid, so dragging the window's edge mostly costs no
  // rebuild.
  const bool reform = next.wrap != layout_.wrap || next.barHeight != layout_.barHeight;
  layout_ = next;
  // The cells follow the width by themselves; only a change of form rebuilds them.
  if (!reform) return;
  // Rebuilding right here would replace the children in the middle of their own allocation, so it
  // waits for the next frame. The observer covers a strip that is destroyed before then.
  LifetimeObserver alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (alive) rebuild();
  });
}

void ResultQuestionStrip::rebuild() {
  // One of the two series is enough to give each cell a bar, also those that have no figure
  // themselves; this keeps the numbers on one line.
  const bool bars = !expected_.empty() || !room_.empty();
  for (auto* box : {header_, cells_, legend_})
    for (auto* c : box->get_children()) box->remove(*c), delete c;
  SimSectionHeaderArgs head;
  head.title = "Questão a questão";
  head.subtitle = resultStripSubtitle(!room_.empty(), !expected_.empty());
  head.icon = ri::kStrip;
  head.iconColour = rc::kLightPurple;
  head.actionLabel = "Gabarito";
  head.onAction = [this] { openKey(); };
  header_->pack_start(*Gtk::make_managed<SimSectionHeader>(std::move(head)), Gtk::PACK_SHRINK);

  const StripLayout l = layout_;
  const int64_t n = static_cast<int64_t>(states_.size());
  // The grid decides the cells' widths from its own width, never the other way round.
  auto* holder = Gtk::make_managed<StatsFlowGrid>(
      [n](double width) {
        // The layout is worked out again for the width at hand, and only the question count is
        // captured.
        const StripLayout at = resultStripLayout(n, width);
        FlowLayout f;
        f.itemWidth = at.cellWidth;
        // A row of k cells needs k - 1 gaps, so one gap is added to the width before dividing.
        // With cells of 32 and gaps of 6, a width of 700 gives 706 / 38, that is 18 in a row. A
        // strip that does not wrap puts the questions on one row.
        f.perRow = at.wrap
                       ? std::max(1, static_cast<int>((width + at.gap) / (at.cellWidth + at.gap)))
                       : static_cast<int>(std::max<int64_t>(1, n));
        return f;
      },
      l.gap);
  for (std::size_t i = 0; i < states_.size(); ++i) {
    // The states are indexed from 0, while the statistics are keyed by question number from 1.
    const int64_t k = static_cast<int64_t>(i + 1);
    const ResultCellState state = states_[i];
    std::optional<int64_t> p, e;
    // p and e stay empty when there is no figure, so the bar and the tooltip can tell that from a
    // real 0.
    if (auto it = room_.find(k); it != room_.end()) p = it->second;
    if (auto it = expected_.find(k); it != expected_.end()) e = it->second;
    const Color colour = resultCellColour(state);
    const double bh = l.barHeight;
    const bool wrap = l.wrap;
    // The builder works on copies of this question's figures and does not look at the maps again,
    // so new statistics show only after a rebuild.
    auto* cell = Gtk::make_managed<SimTappable>(
        [=](LookMotion& hover) -> Gtk::Widget* {
          auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
          // Runs of a wrapping strip stand 12 apart.
          if (wrap) col->set_margin_bottom(6);
          if (bars) {
            auto* bar = Gtk::make_managed<RvStripBar>(p, e);
            bar->set_size_request(-1, static_cast<int>(bh));
            // The bar is a widget of its own and has to be told about the hover; the number's
            // painter below reads it directly.
            hover.onStep([bar, &hover] { bar->setHover(hover.value()); });
            col->pack_start(*bar, Gtk::PACK_SHRINK);
          }
          auto* num = Gtk::make_managed<Surface>();
          num->set_size_request(-1, 32);
          num->setPainter([colour, &hover](cairo_t* cr, double w, double h) {
            canvas::borderedRect(cr, w, h, 8, colour.withOpacity(0.14 + 0.12 * hover.value()),
                                 colour.withOpacity(0.6));
          });
          auto* num_label = rvLabel(std::to_string(k), 12, 700, colour, false, 0.5);
          // Undoes the ellipsis set by rvLabel: in a narrow cell a three-digit number would
          // otherwise turn into dots.
          num_label->set_ellipsize(Pango::ELLIPSIZE_NONE);
          num_label->set_halign(Gtk::ALIGN_CENTER);
          num_label->set_valign(Gtk::ALIGN_CENTER);
          num->box().pack_start(*num_label, Gtk::PACK_EXPAND_WIDGET);
          col->pack_start(*num, Gtk::PACK_SHRINK);
          return col;
        },
        [this] { openKey(); }, kRvStripCellHover);
    cell->set_name("result-strip-cell");
    OverlayHost::attachTooltip(*cell, resultCellTooltip(k, state, p, e));
    holder->append(*cell);
  }
  holder->set_margin_top(14);
  cells_->pack_start(*holder, Gtk::PACK_SHRINK);

  auto* legend = rvWrap(14, false);
  legend->set_margin_top(14);
  rvWrapAdd(*legend, *rvLegend(rc::kGreen, "Certa", false));
  rvWrapAdd(*legend, *rvLegend(rc::kRed, "Errada", false));
  rvWrapAdd(*legend, *rvLegend(rc::kGrey, "Em branco", false));
  if (!room_.empty())
    rvWrapAdd(*legend, *rvLegend(rc::kBrand, "Barra: quanto da sala acertou", false));
  // The entry for the tick, like the one for the bar, appears only when its series has figures.
  if (!expected_.empty()) rvWrapAdd(*legend, *rvLegend(rc::kGold, "Traço: acerto esperado", true));
  legend_->pack_start(*legend, Gtk::PACK_SHRINK);
  // The children were created after the page may already have been shown, and GTK widgets start
  // out hidden.
  header_->show_all();
  cells_->show_all();
  legend_->show_all();
}

// ---- ENEM breakdown ------------------------------------------------------------------------

ResultEnemBreakdown::ResultEnemBreakdown(const SimulationResultModel& result)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("result-enem-breakdown");
  const auto scores = result.enemDisciplineScores();
  // Without scores per area the section stays an empty box with no heading.
  if (scores.empty()) return;
  const Responsive r = responsiveFor(*this);
  auto* panel = Gtk::make_managed<SimPanel>(18, 12);
  SimSectionHeaderArgs head;
  head.title = "Por área";
  head.icon = ri::kAreas;
  head.iconColour = rc::kBlue;
  panel->column().pack_start(*Gtk::make_managed<SimSectionHeader>(std::move(head)),
                             Gtk::PACK_SHRINK);
  for (const auto& [slug, score] : scores) {
    const Color colour = AppTheme::enemDisciplineColor(slug);
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
    card->set_name("result-discipline");
    card->setPadding({12, 10, 12, 12});
    card->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kRvTile, colour.withOpacity(0.18));
    });
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    char32_t icon = EnemPalette::iconFor(slug);
    // An area without an icon of its own is marked by a 0 and gets the default one.
    top->pack_start(*rvIcon(icon ? icon : ri::kAreaDefault, r.icon(16), colour), Gtk::PACK_SHRINK);
    auto* name = rvLabel(EnemPalette::labelFor(slug), r.text(13.5), 600, kRvWhite);
    name->set_hexpand(true);
    name->set_max_width_chars(1);
    top->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    top->pack_start(
        *rvLabel(fmt::format("{}/{}", score.correct, score.answered), r.text(13.5), 800, colour),
        Gtk::PACK_SHRINK);
    top->pack_start(*rvLabel(fmt::format("{}%", score.pct()), r.text(12), 500, palette::kGrey9E),
                    Gtk::PACK_SHRINK);
    card->box().pack_start(*top, Gtk::PACK_SHRINK);
    // With nothing answered the bar is empty instead of dividing by zero; 18 right of 24 gives
    // 0.75. The clamp keeps the fill inside the track should the counts disagree.
    const double fraction =
        score.answered < 1
            ? 0.0
            : std::clamp(static_cast<double>(score.correct) / static_cast<double>(score.answered),
                         0.0, 1.0);
    auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
    bar->set_size_request(-1, 6);
    bar->signal_draw().connect([bar, fraction, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
      canvas::roundedRect(cr->cobj(), 0, 0, w, h, h / 2);
      canvas::setColour(cr->cobj(), kRvTrack);
      cairo_fill(cr->cobj());
      // A zero share draws no fill, so no rounded stub is left at the start of the track.
      if (fraction > 0) {
        canvas::roundedRect(cr->cobj(), 0, 0, w * fraction, h, h / 2);
        canvas::setColour(cr->cobj(), colour);
        cairo_fill(cr->cobj());
      }
      return true;
    });
    card->box().pack_start(*bar, Gtk::PACK_SHRINK);
    card->set_margin_bottom(static_cast<int>(r.space(10)));
    panel->column().pack_start(*card, Gtk::PACK_SHRINK);
  }
  pack_start(*panel, Gtk::PACK_SHRINK);
}

// ---- celebration ---------------------------------------------------------------------------

SimulationCelebration::SimulationCelebration(Gtk::Widget& child,
                                             std::optional<CelebrationReason> reason,
                                             SimCelebrationController& controller,
                                             std::function<void(const std::string&)> playSound)
    : reason_(reason), controller_(&controller), playSound_(std::move(playSound)) {
  set_name("result-celebration");
  // The sound is started and not waited for. A caller can pass its own function instead.
  if (!playSound_) playSound_ = [](const std::string& name) { spawn(AudioHelper::play(name)); };
  add(child);
  // The callback refers to this widget, so it has to be cleared before the widget goes away or
  // changes controller; the destructor and update do that.
  controller_->setCallback([this] { play(); });
  ensureConfetti();
}

SimulationCelebration::~SimulationCelebration() {
  if (controller_) controller_->clearCallback();
}

void SimulationCelebration::update(std::optional<CelebrationReason> reason,
                                   SimCelebrationController& controller) {
  reason_ = reason;
  // The old controller is released before the new one is taken, so that a celebration cannot be
  // triggered from both.
  if (&controller != controller_) {
    if (controller_) controller_->clearCallback();
    controller_ = &controller;
    controller_->setCallback([this] { play(); });
  }
  ensureConfetti();
}

void SimulationCelebration::ensureConfetti() {
  // The layer is created on the first reason given and kept from then on, also when a later update
  // takes the reason away.
  if (!reason_ || confetti_) return;
  confetti_ = std::make_unique<ConfettiLayer>(resultConfetti(), 0.5, 0);
  add_overlay(*confetti_);
  // The confetti lies over the whole page, so clicks have to go through it.
  set_overlay_pass_through(*confetti_, true);
  // The layer may be added long after the page was shown, so it has to be shown by itself.
  confetti_->show();
}

void SimulationCelebration::play() {
  const bool mounted = get_mapped() || get_realized();
  const bool reduced = AppMotion::isReduced(MotionPreferences::contextFor(this));
  // state_ decides what happens from three facts: whether the widget is on screen, whether a
  // confetti layer exists and whether motion is reduced. It has to ask for confetti only when told
  // that the layer exists, because the pointer is used below without another check.
  auto effects = state_.play(mounted, confetti_ != nullptr, reduced);
  if (!effects) return;
  if (effects->confetti) confetti_->fire();
  if (effects->sound && playSound_) playSound_("success");
}

}  // namespace pexaro
