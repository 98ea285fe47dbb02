/*
 * Builds and paints the hub's first card in a wide and a narrow form. Helpers in the unnamed
 * namespace create managed widgets, the shared base turns them into the eyebrow, the streak line
 * and the buttons, and each layout's constructor packs them once. Later statistics arrive through
 * setStats, which rewrites the streak line and hands the figures to the statistics child; that
 * child rebuilds its widgets only when a figure it shows has changed. Button painters read an
 * eased hover value from HubHoverSurface, so hovering repaints without touching the layout. The
 * base keeps plain pointers to the buttons and the line, which belong to the containers they are
 * packed in.
 */
#include "features/screens/simulations/widgets/hub/hub_hero.h"

#include <librsvg/rsvg.h>

#include <cmath>

#include <gtkmm/label.h>

#include "core/app/my_app.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/svg_image.h"
#include "features/screens/simulations/widgets/hub/hub_weekly_rules.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"

namespace pexaro {

namespace {

constexpr char32_t kHubHeroTargetIcon = 0xE180;    // target
constexpr char32_t kHubHeroFlameIcon = 0xE0D2;     // flame
constexpr char32_t kHubHeroSparklesIcon = 0xE412;  // sparkles
constexpr char32_t kHubHeroPlusIcon = 0xE13D;      // plus
constexpr char32_t kHubHeroJoinIcon = 0xE10D;      // log-in
constexpr const char* kHubHeroAppIcon = "assets/app_icons/icon_svg/icon.svg";
constexpr Color kHubHeroGold{palette::kAccentGold};
constexpr Color kHubHeroTileFill{0x38000000};  // One-off: the hero's shaded tile.
constexpr Color kHubHeroTileBorder{palette::kWhiteA14};

// The app icon for the faint watermark, parsed once.
RsvgHandle* hubHeroWatermarkHandle() {
  // The static runs its initialiser once, so a missing or unparsable icon is remembered as null
  // too and is not tried again. Callers must test for null. The handle is never released; it is
  // shared by every hero for the life of the process.
  static RsvgHandle* handle = [] {
    auto svg = readAsset(kHubHeroAppIcon);
    if (!svg) return static_cast<RsvgHandle*>(nullptr);
    return rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg->data()), svg->size(),
                                     nullptr);
  }();
  return handle;
}

// markRight and markTop are the watermark's distances from the card's right and top edges;
// negative values push it over them. With markSize 240, markRight -36 and markTop -40 its centre
// lands at x = w + 36 - 120 = w - 84 and y = -40 + 120 = 80.
void hubHeroPaintCard(cairo_t* c, double w, double h, double markSize, double markRight,
                      double markTop) {
  // The shadow goes first so that the card's fill covers the part lying under it.
  canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(24),
                    BoxShadow{palette::kBrandPurple.withOpacity(0.28), 28, 0, 10, -6});
  canvas::roundedRect(c, 0, 0, w, h, 24);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0x5A / 255.0, 0x27 / 255.0, 0x72 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0x3D / 255.0, 0x1E / 255.0, 0x4D / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x22 / 255.0, 0x14 / 255.0, 0x2B / 255.0);
  cairo_set_source(c, g);
  // The path is kept after the fill so that the stroke below outlines the same rounded shape.
  cairo_fill_preserve(c);
  // The context holds its own reference to the pattern, so ours can be dropped here.
  cairo_pattern_destroy(g);
  canvas::setColour(c, palette::kWhiteA1F);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  if (RsvgHandle* mark = hubHeroWatermarkHandle()) {
    // The save and the restore below bracket the clip, the move and the rotation, so none of them
    // leaks into what is drawn on this context next.
    cairo_save(c);
    canvas::roundedRect(c, 0, 0, w, h, 24);
    // Without the clip the watermark's overhang would show outside the rounded corners.
    cairo_clip(c);
    const double cx = w - markRight - markSize / 2, cy = markTop + markSize / 2;
    // Moving the origin to the watermark's centre first makes the rotation turn it in place; this
    // is also why the viewport starts at minus half its size.
    cairo_translate(c, cx, cy);
    cairo_rotate(c, -0.24);
    // The icon is drawn whole into a group and then faded as one image. Fading each of its shapes
    // separately would let the lower ones show through the upper ones.
    cairo_push_group(c);
    RsvgRectangle viewport{-markSize / 2, -markSize / 2, markSize, markSize};
    rsvg_handle_render_document(mark, c, &viewport, nullptr);
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, 0.07);
    cairo_restore(c);
  }
}

// Shared by the texts that need only size, weight and colour. An ellipsised label is also put in
// single-line mode, which makes its height follow the font rather than the text it holds.
Gtk::Label* hubHeroLabel(const std::string& text, double size, int weight, Color colour,
                         bool ellipsize = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = ellipsize;
  auto* l = styledLabel(text, st);
  if (ellipsize) l->set_single_line_mode(true);
  return l;
}

// A dark tile of the statistics area.
Surface* hubHeroTile(Gtk::Orientation o, int spacing, EdgeInsets padding) {
  auto* tile = Gtk::make_managed<Surface>(o, spacing);
  tile->setPadding(padding);
  tile->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, kHubHeroTileFill, kHubHeroTileBorder);
  });
  return tile;
}

// The glyph carries the figure's tone, while the number goes through statValueColour and is white
// or, without data, light grey. A student with no exams thus gets a grey glyph over a light grey
// "–".
Surface* hubHeroStatBlock(char32_t icon, const hubhero::StatFigure& f) {
  auto* tile = hubHeroTile(Gtk::ORIENTATION_VERTICAL, 2, EdgeInsets{14, 12, 14, 12});
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, f.tone);
  glyph->set_halign(Gtk::ALIGN_START);
  glyph->set_margin_bottom(6);
  tile->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* value = hubHeroLabel(f.value, 24, 700, hubhero::statValueColour(f.tone));
  value->set_name("hero-stat-value");
  tile->box().pack_start(*value, Gtk::PACK_SHRINK);
  tile->box().pack_start(*hubHeroLabel(f.label, 12, 500, palette::kSecondaryText, true),
                         Gtk::PACK_SHRINK);
  return tile;
}

// The medal's name goes into both the widget name and the asset file name: "gold" gives
// hero-medal-gold and medal-gold.svg. A new name therefore needs a matching file; if the file
// can't be read, the image is given an empty string.
Gtk::Box* hubHeroMiniMedal(const char* medal, int64_t count, int size) {
  const auto look = hubhero::medalLook(count);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  box->set_name(std::string("hero-medal-") + medal);
  auto* img = Gtk::make_managed<SvgImage>(
      readAsset(std::string("assets/bradges/medal-") + medal + ".svg").value_or(""), size, size);
  img->set_opacity(look.opacity);
  img->set_valign(Gtk::ALIGN_CENTER);
  box->pack_start(*img, Gtk::PACK_SHRINK);
  // The count's text follows the medal's size: 15 beside the 30-pixel medals of the desktop shelf,
  // 13 beside the 22-pixel ones of the narrow row.
  auto* n = hubHeroLabel(std::to_string(count), size >= 30 ? 15 : 13, 700, look.countColour);
  n->set_valign(Gtk::ALIGN_CENTER);
  box->pack_start(*n, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Box* hubHeroMedalRow(const IndividualStats& s, int size, int spacing) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
  row->pack_start(*hubHeroMiniMedal("gold", s.gold, size), Gtk::PACK_SHRINK);
  row->pack_start(*hubHeroMiniMedal("silver", s.silver, size), Gtk::PACK_SHRINK);
  row->pack_start(*hubHeroMiniMedal("bronze", s.bronze, size), Gtk::PACK_SHRINK);
  return row;
}

// Walks a copy of the child list, so removing from the box does not disturb the loop. Pointers to
// former children must not be used after this call, which is why the statistics widgets keep none.
void hubHeroClear(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

// Content of a button: icon then label; compact rows centre and ellipsise rather than overflow.
Gtk::Box* hubHeroButtonRow(char32_t icon, const std::string& text, Color colour, bool compact,
                           GlyphIcon** iconOut = nullptr, Gtk::Label** labelOut = nullptr) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 17, colour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*glyph, Gtk::PACK_SHRINK);
  // Only the compact form may ellipsise, since its button shares a limited width; the wide form
  // keeps its text whole.
  auto* label = hubHeroLabel(text, 14, 600, colour, compact);
  label->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*label, compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  // Centring keeps the icon and the text together in the middle of a stretched button, and the
  // zero xalign keeps the text next to the icon when the label gets more width than it needs.
  if (compact) {
    row->set_halign(Gtk::ALIGN_CENTER);
    label->set_xalign(0);
  }
  // Both out-pointers are optional and are written only when given.
  if (iconOut) *iconOut = glyph;
  if (labelOut) *labelOut = label;
  return row;
}

}  // namespace

// ---- hover

HubHoverSurface::HubHoverSurface(Gtk::Orientation orientation, int spacing,
                                 std::chrono::milliseconds duration)
    : Surface(orientation, spacing),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      hover_(std::make_unique<ImplicitValue>(*ticks_, duration, 0.0)) {
  // The step callback runs before the redraw is queued, so whatever it changes is in place when
  // the painter next reads hoverT(). The value uses the ticker provider, which is declared before
  // it and so is built earlier and destroyed later.
  hover_->signalValue().connect([this] {
    if (step_) step_(hover_->value());
    queue_draw();
  });
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1.0 : 0.0); });
}

// Defined here because the header only forward-declares ImplicitValue, and unique_ptr needs the
// complete type to delete it.
HubHoverSurface::~HubHoverSurface() = default;

void HubHoverSurface::setOnTap(std::function<void()> onTap) {
  // Read before the move below, which may leave onTap empty.
  const bool tappable = static_cast<bool>(onTap);
  Surface::setOnTap(std::move(onTap));
  setHoverable(tappable);
  // With hover tracking off no leave event would bring the value down, so a surface that loses its
  // action under the pointer is put back at rest here.
  if (!tappable) hover_->jumpTo(0);
}

double HubHoverSurface::hoverT() const {
  return hover_->value();
}

// Holds one callback: a second call replaces the first, and an empty function switches it off. It
// is not run at once, so the caller sets the resting look itself.
void HubHoverSurface::onHoverStep(std::function<void(double)> step) {
  step_ = std::move(step);
}

// ---- statistics

SimStatsCluster::SimStatsCluster(std::optional<IndividualStats> stats)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), stats_(std::move(stats)) {
  set_name("sim-stats-cluster");
  rebuild();
}

// Compares before storing, because the move replaces the old figures. The new value is stored even
// when the figures match, so that fields the comparison ignores stay current without a rebuild.
void SimStatsCluster::setStats(std::optional<IndividualStats> stats) {
  // The hub hands the statistics again on every change of its own.
  const bool same = hubhero::sameFigures(stats ? &*stats : nullptr, stats_ ? &*stats_ : nullptr);
  stats_ = std::move(stats);
  if (!same) rebuild();
}

// Starts from an empty box each time, so it serves the first build, the change from skeletons to
// figures and the way back when the statistics become empty.
void SimStatsCluster::rebuild() {
  hubHeroClear(*this);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // Gives the two tiles, or their two skeletons, equal widths whatever their texts need.
  top->set_homogeneous(true);
  pack_start(*top, Gtk::PACK_SHRINK);
  if (!stats_) {
    top->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 104, 16),
                    Gtk::PACK_EXPAND_WIDGET);
    top->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 104, 16),
                    Gtk::PACK_EXPAND_WIDGET);
    pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 68, 16), Gtk::PACK_SHRINK);
    // New children start hidden, and the cluster may already be on screen, so each way out of the
    // rebuild shows them itself.
    show_all_children();
    return;
  }
  top->pack_start(*hubHeroStatBlock(kHubHeroTargetIcon, hubhero::averageFigure(*stats_, true)),
                  Gtk::PACK_EXPAND_WIDGET);
  top->pack_start(*hubHeroStatBlock(kHubHeroFlameIcon, hubhero::weeksFigure(*stats_, true)),
                  Gtk::PACK_EXPAND_WIDGET);
  auto* shelf = hubHeroTile(Gtk::ORIENTATION_HORIZONTAL, 8, EdgeInsets{14, 12, 12, 12});
  shelf->set_name("hero-medal-shelf");
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  words->set_valign(Gtk::ALIGN_CENTER);
  words->pack_start(*hubHeroLabel("Medalhas", 14, 700, palette::kWhite, true), Gtk::PACK_SHRINK);
  // Two-digit counts leave less room: the note takes a second line rather than losing words.
  auto* note = hubHeroLabel("nota acima do esperado", 11.5, 400, palette::kSecondaryText);
  // The limit of two lines works only with both wrapping and ellipsising on; dropping either makes
  // set_lines have no effect.
  note->set_line_wrap(true);
  note->set_line_wrap_mode(Pango::WRAP_WORD);
  note->set_ellipsize(Pango::ELLIPSIZE_END);
  note->set_lines(2);
  // Caps the width the note asks for, so that its full one-line length does not widen the shelf.
  note->set_max_width_chars(16);
  words->pack_start(*note, Gtk::PACK_SHRINK);
  // The words take the spare width while the medals, packed from the end, keep their natural size;
  // when space is short it is the text that gives way.
  shelf->box().pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  auto* medals = hubHeroMedalRow(*stats_, 30, 7);
  medals->set_valign(Gtk::ALIGN_CENTER);
  shelf->box().pack_end(*medals, Gtk::PACK_SHRINK);
  pack_start(*shelf, Gtk::PACK_SHRINK);
  show_all_children();
}

SimStatsRow::SimStatsRow(std::optional<IndividualStats> stats)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), stats_(std::move(stats)) {
  set_name("sim-stats-row");
  rebuild();
}

// Same order as in SimStatsCluster::setStats: compare, store, then rebuild only on a difference.
// Two empty values count as equal, so the skeleton is not rebuilt while waiting.
void SimStatsRow::setStats(std::optional<IndividualStats> stats) {
  // The hub hands the statistics again on every change of its own.
  const bool same = hubhero::sameFigures(stats ? &*stats : nullptr, stats_ ? &*stats_ : nullptr);
  stats_ = std::move(stats);
  if (!same) rebuild();
}

void SimStatsRow::rebuild() {
  hubHeroClear(*this);
  if (!stats_) {
    pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 44, 12), Gtk::PACK_EXPAND_WIDGET);
    show_all_children();
    return;
  }
  // Unlike the desktop tiles, the number itself takes the figure's tone here, since the average
  // has no icon to carry it.
  auto inlineStat = [](const hubhero::StatFigure& f, std::optional<char32_t> icon) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (icon) {
      auto* g = Gtk::make_managed<GlyphIcon>(*icon, 15, f.tone);
      g->set_valign(Gtk::ALIGN_CENTER);
      line->pack_start(*g, Gtk::PACK_SHRINK);
    }
    auto* v = hubHeroLabel(f.value, 18, 700, f.tone);
    v->set_name("hero-stat-value");
    line->pack_start(*v, Gtk::PACK_SHRINK);
    col->pack_start(*line, Gtk::PACK_SHRINK);
    col->pack_start(*hubHeroLabel(f.label, 11, 500, palette::kSecondaryText, true),
                    Gtk::PACK_SHRINK);
    return col;
  };
  // Makes a new widget on each call, because a widget can have only one parent and the row needs
  // two dividers.
  auto divider = [] {
    auto* d = Gtk::make_managed<Surface>();
    d->set_size_request(1, 28);
    d->set_valign(Gtk::ALIGN_CENTER);
    d->setPainter([](cairo_t* c, double w, double h) {
      canvas::setColour(c, Color(0x26FFFFFF));  // One-off: the hero's track.
      cairo_rectangle(c, 0, 0, w, h);
      cairo_fill(c);
    });
    return d;
  };
  // The false asks for the short labels: "média" here and "semana" or "semanas" below, instead of
  // "nota média" and "semanas seguidas".
  pack_start(*inlineStat(hubhero::averageFigure(*stats_, false), std::nullopt), Gtk::PACK_SHRINK);
  pack_start(*divider(), Gtk::PACK_SHRINK);
  pack_start(*inlineStat(hubhero::weeksFigure(*stats_, false), kHubHeroFlameIcon),
             Gtk::PACK_SHRINK);
  pack_start(*divider(), Gtk::PACK_SHRINK);
  auto* medals = hubHeroMedalRow(*stats_, 22, 8);
  medals->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*medals, Gtk::PACK_SHRINK);
  show_all_children();
}

// ---- the hero

SimHubHeroBase::SimHubHeroBase(SimHubHeroActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), actions_(std::move(actions)) {
  // A name for the shared part only: both layouts replace it in their own constructors.
  set_name("sim-hub-hero");
  card_.setShadowClip(40);
  // The card is a member and not a managed widget, so the hero owns it and it lives as long as the
  // hero does.
  pack_start(card_, Gtk::PACK_SHRINK);
}

// A reference to the stored text: it changes with the next updateHeroLine and must not outlive the
// hero.
const std::string& SimHubHeroBase::heroLineText() const {
  return lineText_;
}

Gtk::Widget* SimHubHeroBase::eyebrow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* icon = Gtk::make_managed<SvgImage>(readAsset(kHubHeroAppIcon).value_or(""), 20, 20);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 11.5;
  st.weight = 700;
  st.colour = kHubHeroGold;
  st.letterSpacing = 1.6;
  auto* word = styledLabel("SIMULADOS", st);
  word->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*word, Gtk::PACK_SHRINK);
  return row;
}

// Creates the label empty, remembers it in line_ and lets updateHeroLine fill it, so the first
// text and later ones follow one path. Call it once per hero: a second call would move line_ to
// the new label and the first would stop updating.
Gtk::Label* SimHubHeroBase::makeHeroLine(const std::optional<IndividualStats>& stats, double size) {
  LabelStyle st;
  st.size = size;
  st.colour = Color(0xD9FFFFFF);  // One-off: the hero's caption.
  st.wrap = true;
  st.lineHeight = 1.35;
  line_ = styledLabel("", st);
  line_->set_name("sim-hero-line");
  line_->set_max_width_chars(52);
  updateHeroLine(stats);
  return line_;
}

// Keeps the text in lineText_ even when no label has been made yet, hence the null check. Empty
// statistics are passed on as a null pointer, which gives the same invitation as having no exams.
void SimHubHeroBase::updateHeroLine(const std::optional<IndividualStats>& stats) {
  lineText_ = hubhero::heroLine(stats ? &*stats : nullptr);
  if (line_) line_->set_text(lineText_);
}

// The painter and the hover step capture the button itself, which owns them, while the tap
// captures the hero, whose actions it reads. Both layouts call this once, and the result must be
// packed by the caller.
Surface* SimHubHeroBase::makePrimary(bool compact) {
  auto* b = Gtk::make_managed<HubHoverSurface>();
  b->set_name("sim-hero-primary");
  b->setPadding(EdgeInsets::symmetric(20, 13));
  b->setShadowClip(24);
  b->setPainter([b](cairo_t* c, double w, double h) {
    const double t = b->hoverT();
    // The shadow grows with the hover: opacity goes from 0.35 to 0.6, the second value from 16 to
    // 24 and the fourth from 4 to 6. Halfway, at t = 0.5, they are 0.475, 20 and 5.
    auto shadow = [w, h, t](cairo_t* cr) {
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14),
                        BoxShadow{palette::kBrandPurple.withOpacity(0.35 + 0.25 * t), 16 + 8 * t, 0,
                                  4 + 2 * t, 0});
    };
    // During a hover the shadow differs from frame to frame, so caching it would fill the cache
    // with images used once; it is drawn directly instead.
    if (t > 0) {
      shadow(c);
    } else {
      // At rest the blurred shadow is the same image each time: blurring it again cost every
      // frame that paints the hero more than the rest of the hero together.
      constexpr int kPad = 24;
      // Rounded up to whole pixels, with the margin added on both sides: a button 180.4 wide gives
      // 181 + 48 = 229.
      const int iw = static_cast<int>(std::ceil(w)) + 2 * kPad;
      const int ih = static_cast<int>(std::ceil(h)) + 2 * kPad;
      // The key names only the size because t is 0 here and the colours and radius are fixed. If
      // anything else comes to affect the resting shadow, it must join the key, or an old image
      // would be reused.
      paintcache::paintImage(
          c, "sim-hero-primary-shadow:" + std::to_string(iw) + "x" + std::to_string(ih), -kPad,
          -kPad, iw, ih, paintcache::deviceScaleOf(c), [&shadow](cairo_t* cr) {
            // Shifts the button's corner inside the image so that the blur has room on all sides;
            // placing the image at minus kPad cancels the shift on screen.
            cairo_translate(cr, kPad, kPad);
            shadow(cr);
          });
    }
    canvas::roundedRect(c, 0, 0, w, h, 14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0xAB / 255.0, 0x68 / 255.0, 0xC4 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0);
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
  });
  // Because the step comes before the redraw, the transform and the shadow of a frame use the same
  // t.
  b->onHoverStep([b](double t) { b->setDrawTransform(1, 2 * t); });
  auto* content = hubHeroButtonRow(kHubHeroPlusIcon, "Novo simulado", palette::kWhite, compact);
  if (!compact) content->set_halign(Gtk::ALIGN_START);
  b->box().pack_start(*content, compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  b->setOnTap([this] {
    // The callback is tested at the tap and not when the button is built; returning its void call
    // skips the default route below.
    if (actions_.onNewSimulation) return actions_.onNewSimulation();
    appRouter().push("/simulations/config?solo=true&type=olympiad");
  });
  // Not an owning pointer: it stays valid only as long as the button stays in the card.
  primary_ = b;
  return b;
}

Surface* SimHubHeroBase::makeJoin(const std::string& label, bool compact) {
  auto* b = Gtk::make_managed<HubHoverSurface>();
  b->set_name("sim-hero-join");
  b->setPadding(EdgeInsets::symmetric(18, 12));
  // The fill's opacity goes from 0.08 to 0.15 and the border's from 0.24 to 0.44 as the hover
  // eases in.
  b->setPainter([b](cairo_t* c, double w, double h) {
    const double t = b->hoverT();
    canvas::borderedRect(c, w, h, 14, palette::kWhite.withOpacity(0.08 + 0.07 * t),
                         palette::kWhite.withOpacity(0.24 + 0.2 * t));
  });
  b->box().pack_start(*hubHeroButtonRow(kHubHeroJoinIcon, label, palette::kWhite, compact),
                      compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  b->setOnTap([this] {
    // A given callback replaces the sheet entirely; the two never both run.
    if (actions_.onJoin) return actions_.onJoin();
    JoinRoomBottomSheet::show(*this);
  });
  join_ = b;
  return b;
}

Surface* SimHubHeroBase::makeAi(bool compact) {
  // Decided once, when the hero is built: changing the permission later needs a new hero. Callers
  // must handle the null.
  if (!actions_.aiAllowed || !actions_.onCreateWithAi) return nullptr;
  auto* b = Gtk::make_managed<HubHoverSurface>();
  b->set_name("sim-hero-ai");
  b->setPadding(EdgeInsets::symmetric(18, 12));
  b->setPainter([b](cairo_t* c, double w, double h) {
    const double t = b->hoverT();
    canvas::borderedRect(c, w, h, 14, kHubHeroGold.withOpacity(0.12 + 0.1 * t),
                         kHubHeroGold.withOpacity(0.34 + 0.24 * t));
  });
  b->box().pack_start(*hubHeroButtonRow(kHubHeroSparklesIcon, compact ? "Com IA" : "Criar com IA",
                                        kHubHeroGold, compact),
                      compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  // Needs no test for an empty callback, since the button is not built without one.
  b->setOnTap([this] { actions_.onCreateWithAi(); });
  OverlayHost::attachTooltip(*b, "Diga tema, nível e quantidade, e a IA monta a prova");
  // Set only on this path, so showsAiAction() is true exactly when the button was made.
  aiAction_ = b;
  return b;
}

SimHubHeroDesktop::SimHubHeroDesktop(std::optional<IndividualStats> stats,
                                     SimHubHeroActions actions)
    : SimHubHeroBase(std::move(actions)) {
  set_name("sim-hub-hero-desktop");
  card_.setPadding(EdgeInsets{32, 30, 28, 30});
  card_.setPainter(
      [](cairo_t* c, double w, double h) { hubHeroPaintCard(c, w, h, 240, -36, -40); });
  // The card's own box serves as the row, so it is turned horizontal rather than nested in another
  // box.
  Gtk::Box& row = card_.box();
  row.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  row.set_spacing(28);

  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  left->set_valign(Gtk::ALIGN_CENTER);
  left->pack_start(*eyebrow(), Gtk::PACK_SHRINK);
  auto* title = hubHeroLabel("Treine no tempo de prova", 30, 700, palette::kWhite);
  title->set_line_wrap(true);
  title->set_margin_top(12);
  left->pack_start(*title, Gtk::PACK_SHRINK);
  // Must come before the statistics are moved into the cluster further down, as it still reads
  // them.
  auto* line = makeHeroLine(stats, 15);
  line->set_margin_top(8);
  left->pack_start(*line, Gtk::PACK_SHRINK);

  // The desktop body is at least 980 wide, so the three actions always fit on one line.
  auto* actionsBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  actionsBox->set_margin_top(22);
  actionsBox->set_halign(Gtk::ALIGN_START);
  // The braces evaluate their elements from left to right, which fixes the order on screen: new
  // exam, join, AI. The last is null when the AI action does not exist, hence the test.
  for (Surface* s : {makePrimary(false), makeJoin("Entrar com código", false), makeAi(false)})
    if (s) actionsBox->pack_start(*s, Gtk::PACK_SHRINK);
  left->pack_start(*actionsBox, Gtk::PACK_SHRINK);
  row.pack_start(*left, Gtk::PACK_EXPAND_WIDGET);

  // Exactly 330 wide, whatever the figures would like.
  cluster_ = Gtk::make_managed<SimStatsCluster>(std::move(stats));
  // The box limits the width from above and the size request holds it from below; only the two
  // together keep the column from shrinking or growing with its figures.
  auto* clusterBox = Gtk::make_managed<MaxWidthBox>(*cluster_, 330);
  clusterBox->set_size_request(330, -1);
  clusterBox->set_valign(Gtk::ALIGN_CENTER);
  row.pack_end(*clusterBox, Gtk::PACK_SHRINK);
  show_all_children();
}

void SimHubHeroDesktop::setStats(std::optional<IndividualStats> stats) {
  // The line reads the statistics first, because the next call moves them away.
  updateHeroLine(stats);
  cluster_->setStats(std::move(stats));
}

SimHubHeroMobile::SimHubHeroMobile(std::optional<IndividualStats> stats, SimHubHeroActions actions)
    : SimHubHeroBase(std::move(actions)) {
  set_name("sim-hub-hero-mobile");
  card_.setPadding(EdgeInsets{18, 18, 18, 18});
  card_.setPainter(
      [](cairo_t* c, double w, double h) { hubHeroPaintCard(c, w, h, 150, -24, -26); });
  Gtk::Box& col = card_.box();
  col.set_spacing(12);
  col.pack_start(*eyebrow(), Gtk::PACK_SHRINK);
  // Reads the statistics before they are moved into the row below.
  col.pack_start(*makeHeroLine(stats, 14), Gtk::PACK_SHRINK);
  row_ = Gtk::make_managed<SimStatsRow>(std::move(stats));
  row_->set_margin_top(2);
  row_->set_margin_bottom(4);
  col.pack_start(*row_, Gtk::PACK_SHRINK);
  col.pack_start(*makePrimary(true), Gtk::PACK_SHRINK);
  auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // Equal halves when both buttons exist; without the AI button the join button fills the whole
  // line.
  pair->set_homogeneous(true);
  pair->pack_start(*makeJoin("Código", true), Gtk::PACK_EXPAND_WIDGET);
  if (Surface* ai = makeAi(true)) pair->pack_start(*ai, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*pair, Gtk::PACK_SHRINK);
  show_all_children();
}

void SimHubHeroMobile::setStats(std::optional<IndividualStats> stats) {
  // As on the desktop, the line is updated before the statistics are moved into the row.
  updateHeroLine(stats);
  row_->setStats(std::move(stats));
}

}  // namespace pexaro
