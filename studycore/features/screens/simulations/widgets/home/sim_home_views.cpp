/*
 * Builds the hub's tiles, cards, history rows, mode shortcuts and evolution panel. A widget
 * composes its children when constructed, taking its strings and colours from the text functions;
 * the ongoing tile also rebuilds itself when its state changes. Hoverable faces are made by a
 * callback that gets the hover's LookMotion, and their painters read its value at draw time. Taps
 * and deletions run as coroutines through SimHomeActions; where one touches its widget after the
 * wait, it first checks a lifetime observer, as the widget may be gone by then. Rows never take
 * themselves off the list: they report a deletion through onDeleted_.
 */
#include "features/screens/simulations/widgets/home/sim_home_views.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/label.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"
#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

constexpr Color kHvPanel{palette::kPanel};
constexpr Color kHvRaised{palette::kTile};
constexpr Color kHvBorder{palette::kTileBorder};
constexpr Color kHvMuted{palette::kGrey9E};
constexpr Color kHvDark{palette::kPageBackground};
constexpr Color kHvPurple{palette::kLightPurple};
constexpr Color kHvRed{palette::kErrorRed};
constexpr Color kHvAmber{palette::kWarning};

Gtk::Label* hvLabel(const std::string& text, double size, int weight, Color colour,
                    bool ellipsize = true) {
  return styledLabel(text, {size, weight, colour, 0, 0, false, ellipsize});
}

Gtk::Box* hvRow(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
}

Gtk::Box* hvColumn(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

// The soft glow of the accent that a hovered card takes; nothing at rest.
constexpr int kHvHoverShadowClip = 24;
// Has to be drawn before the card's own fill, which covers the part under the card. The opacity
// follows t, so a card half way into its hover has 0.11 of the accent and a full one 0.22. Faces
// that use it also set the shadow clip.
void hvHoverShadow(cairo_t* c, double w, double h, double radius, Color colour, double t) {
  if (t <= 0) return;
  canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(radius),
                    BoxShadow{colour.withOpacity(0.22 * t), 16, 0, 4 * t, 0});
}

// A small icon button: the glyph in `colour`, a round tint of `hoverTint` while hovered.
Surface* hvIconButton(char32_t icon, Color colour, Color hoverTint, const std::string& tooltip,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->setPadding(EdgeInsets::all(7));
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, colour), Gtk::PACK_SHRINK);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setOnTap(std::move(onTap));
  // Asks the button for its hover state at draw time; the tint has no fade of its own.
  b->setPainter([b, hoverTint](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    canvas::roundedRect(c, 0, 0, w, h, std::min(w, h) / 2);
    canvas::setColour(c, hoverTint.withOpacity(0.16));
    cairo_fill(c);
  });
  // The glyph carries no readable text, so the tooltip's words also serve as the name for
  // assistive tools.
  b->get_accessible()->set_name(tooltip);
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

// The tile's action: the glyph (or a spinner while busy) and the text, dark on the colour.
Gtk::Widget* hvCtaButton(const SimOngoingLook& look, bool busy, bool expand,
                         std::function<void()> onTap) {
  Color colour = look.colour;
  auto* button = Gtk::make_managed<SimTappable>(
      [look, busy, expand](LookMotion& hover) -> Gtk::Widget* {
        auto* row = hvRow(8);
        row->set_halign(Gtk::ALIGN_CENTER);
        row->set_valign(Gtk::ALIGN_CENTER);
        if (busy)
          row->pack_start(*Gtk::make_managed<ArcSpinner>(15, 2, kHvDark), Gtk::PACK_SHRINK);
        else
          row->pack_start(*Gtk::make_managed<GlyphIcon>(look.icon, 16, kHvDark), Gtk::PACK_SHRINK);
        row->pack_start(*hvLabel(look.button, 14, 700, kHvDark), Gtk::PACK_SHRINK);
        auto* face = Gtk::make_managed<Surface>();
        face->setPadding(EdgeInsets::symmetric(16, 0));
        face->set_size_request(-1, expand ? 46 : 40);
        face->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
        const Color colour = look.colour;
        // Holds the hover by reference, so that LookMotion must live as long as the face. The
        // colour moves at most 12% towards white, which keeps the dark text readable on it.
        face->setPainter([colour, &hover](cairo_t* c, double w, double h) {
          canvas::roundedRect(c, 0, 0, w, h, 12);
          canvas::setColour(c, Color::lerp(colour, palette::kWhite, 0.12 * hover.value()));
          cairo_fill(c);
        });
        return face;
      },
      busy ? std::function<void()>() : std::move(onTap), simhome::kOngoingHover);
  // The name stays the button's words even while busy, when the spinner has taken the glyph's
  // place.
  button->set_name("sim-ongoing-cta");
  button->get_accessible()->set_name(look.button);
  (void)colour;
  if (!expand) button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The line, the percentage and the bar come from the same pair of numbers: 7 of 20 gives "7 de 20
// marcadas", "35%" and a bar filled to 0.35.
Gtk::Widget* hvAnsweredBar(int64_t answered, int64_t questions, Color colour) {
  auto* col = hvColumn(6);
  auto* line = hvRow(8);
  line->pack_start(*hvLabel(simAnsweredLine(answered, questions), 12, 500, kHvMuted),
                   Gtk::PACK_EXPAND_WIDGET);
  line->pack_end(*hvLabel(simAnsweredPercent(answered, questions), 12, 700, colour),
                 Gtk::PACK_SHRINK);
  col->pack_start(*line, Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<SimStatBar>(simAnsweredRatio(answered, questions), colour, 6),
                  Gtk::PACK_SHRINK);
  return col;
}

Gtk::Widget* hvRoomLine(const SimulationListItem& item) {
  auto* row = hvRow(14);
  auto add = [row](char32_t icon, Color iconColour, Gtk::Label* text) {
    auto* part = hvRow(5);
    part->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 13, iconColour), Gtk::PACK_SHRINK);
    part->pack_start(*text, Gtk::PACK_SHRINK);
    row->pack_start(*part, Gtk::PACK_SHRINK);
  };
  add(simhome::kHashIcon, kHvMuted,
      styledLabel(item.roomCode.value_or("------"), {12, 700, palette::kWhite, 1.6}));
  add(simhome::kUsersIcon, kHvMuted,
      hvLabel(std::to_string(item.roomMembersCount.value_or(0)) + " de " +
                  std::to_string(item.roomMaxMembers.value_or(0)),
              12, 500, kHvMuted));
  if (item.isHost) add(simhome::kCrownIcon, kHvAmber, hvLabel("você criou", 12, 500, kHvMuted));
  return row;
}

}  // namespace

// ---- ongoing tile

SimOngoingTile::SimOngoingTile(SimulationListItem item, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), item_(std::move(item)), compact_(compact) {
  set_name("sim-ongoing-tile");
  build();
}

// Opens the item once per tap: opening_ turns further calls away until the action has finished. It
// is set before build(), which reads it to show the spinner and to leave the taps without a
// handler.
void SimOngoingTile::open() {
  if (opening_) return;
  opening_ = true;
  build();
  auto alive = widgetLifetime(*this);
  SimOngoingTile* self = this;
  // The coroutine takes what it needs as parameters and captures nothing. Parameters are copied
  // into its frame, while captures would belong to this local lambda, which is gone once open()
  // returns and the action may still be waiting.
  auto run = [](SimOngoingTile* tile, LifetimeObserver alive,
                SimulationListItem item) -> Task<void> {
    co_await SimHomeActions::open(*tile, std::move(item));
    // The tile may have been destroyed while the action ran; from here on its fields are touched
    // only if it still exists.
    if (!alive) co_return;
    tile->opening_ = false;
    tile->build();
  };
  spawn(run(self, alive, item_));
}

// Replaces the tile's whole content from item_ and opening_, then sets up the countdown's timer to
// match. The callback below works on copies of the look, mode and item.
void SimOngoingTile::build() {
  // get_children() returns a list of its own, so taking children out does not disturb the loop.
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  const SimOngoingLook look = simOngoingLook(item_);
  const SimulationMode mode = parseSimulationMode(item_.mode);
  const bool compact = compact_;
  const bool busy = opening_;
  SimulationListItem item = item_;
  Gtk::Widget* tile = nullptr;
  auto content = [this, look, mode, compact, busy, item](LookMotion& hover) -> Gtk::Widget* {
    auto* col = hvColumn(12);
    auto* main = hvRow(12);
    main->pack_start(
        *Gtk::make_managed<RoomStyleBadge>(item.color, item.icon, mode, compact ? 42 : 46),
        Gtk::PACK_SHRINK);
    auto* text = hvColumn(4);
    auto* tag = Gtk::make_managed<SimTag>(look.tag, look.colour, std::nullopt, look.pulse);
    tag->set_halign(Gtk::ALIGN_START);
    text->pack_start(*tag, Gtk::PACK_SHRINK);
    text->pack_start(*hvLabel(item.displayTitle(), compact ? 15 : 16, 700, palette::kWhite),
                     Gtk::PACK_SHRINK);
    text->pack_start(*hvLabel(simOngoingMeta(item), 12, 400, kHvMuted), Gtk::PACK_SHRINK);
    text->set_valign(Gtk::ALIGN_CENTER);
    main->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    // The action's place depends on the form: at the end of the main row in the full tile, or
    // below everything at full width in the compact one.
    if (!compact)
      main->pack_end(*hvCtaButton(look, busy, false, [this] { open(); }), Gtk::PACK_SHRINK);
    col->pack_start(*main, Gtk::PACK_SHRINK);
    // The label of an earlier build went with its children, so the pointer is cleared before a new
    // one may be set; the timer writes through it each second.
    countdown_ = nullptr;
    if (item.isStartingRoom()) {
      countdown_ = hvLabel(item.statusLabel(), 12.5, 600, look.colour);
      countdown_->set_name("sim-ongoing-countdown");
      col->pack_start(*countdown_, Gtk::PACK_SHRINK);
    }
    // The answered bar takes precedence over the room line. An item with neither a bar to show nor
    // a room code gets no extra line.
    if (simShowsAnsweredBar(item))
      col->pack_start(*hvAnsweredBar(*item.myAnswered, item.totalQuestions, look.colour),
                      Gtk::PACK_SHRINK);
    else if (item.roomCode)
      col->pack_start(*hvRoomLine(item), Gtk::PACK_SHRINK);
    if (compact)
      col->pack_start(*hvCtaButton(look, busy, true, [this] { open(); }), Gtk::PACK_SHRINK);
    auto* face = Gtk::make_managed<Surface>();
    face->setPadding(EdgeInsets::all(compact ? 14 : 16));
    face->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    const Color colour = look.colour;
    face->setShadowClip(kHvHoverShadowClip);
    face->setPainter([colour, &hover](cairo_t* c, double w, double h) {
      const double t = hover.value();
      // Painting goes from back to front: shadow, fill, outline.
      hvHoverShadow(c, w, h, 18, colour, t);
      // The half-pixel inset puts the 1-pixel outline on whole pixels; on the edge itself it would
      // blur over two.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 18);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
      // The accent tints the left edge by 9% at rest and 13% when hovered, and fades into the
      // plain panel colour at 60% of the width. Past that last stop the gradient stays at the
      // panel's colour.
      const Color tint = Color::lerp(kHvPanel, colour, 0.09 + 0.04 * t);
      cairo_pattern_add_color_stop_rgb(g, 0, tint.red() / 255.0, tint.green() / 255.0,
                                       tint.blue() / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 0.6, kHvPanel.red() / 255.0, kHvPanel.green() / 255.0,
                                       kHvPanel.blue() / 255.0);
      cairo_set_source(c, g);
      // Keeps the path, which the outline below strokes.
      cairo_fill_preserve(c);
      cairo_pattern_destroy(g);
      canvas::setColour(c, colour.withOpacity(0.35 + 0.35 * t));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    hover.onStep([face, &hover] { face->setDrawTransform(1, 2 * hover.value()); });
    return face;
  };
  // The full card opens on a tap anywhere; the compact one only through its button.
  tile = Gtk::make_managed<SimTappable>(
      content,
      compact || busy ? std::function<void()>() : std::function<void()>([this] { open(); }),
      simhome::kOngoingHover);
  pack_start(*tile, Gtk::PACK_SHRINK);
  show_all();
  // Stops the timer of the previous build first, so a tile has one countdown at most and a tile
  // that is no longer starting has none.
  tick_.cancel();
  if (item_.isStartingRoom())
    tick_.startPeriodic(std::chrono::seconds(1), [this] {
      // The item is asked again on each tick; once it has left the starting state the tile needs
      // another tag, button and colour, not just another text. The deferred call asks once more
      // and also checks that the tile still exists at the next frame.
      if (!item_.isStartingRoom()) {
        // Rebuilt outside the timer's own call: the rebuild restarts the timer.
        beforeNextFrame([this, alive = widgetLifetime(*this)] {
          if (alive && !item_.isStartingRoom()) build();
        });
        return;
      }
      // While the room is still starting only the text changes, so the hover and the other widgets
      // are left as they are.
      if (countdown_) countdown_->set_text(item_.statusLabel());
    });
}

// ---- invite card

SimInviteCard::SimInviteCard(const RoomInvite& invite, std::function<void()> onView,
                             std::function<void()> onDismiss)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("sim-invite-card");
  const Color accent = simInviteAccent(invite);
  // The scale is read once, here. A card that should follow a new window size has to be built
  // again.
  const Responsive r = responsiveFor(*this);
  auto* face = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  face->setPadding(EdgeInsets::all(14 * r.scaleFactor()));
  // An 8% wash of the accent over the panel with a 35% outline, so rematches and plain invites
  // differ in tone at a glance.
  face->setPainter([accent](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, Color::lerp(kHvPanel, accent, 0.08),
                         accent.withOpacity(0.35));
  });
  auto* icon = Gtk::make_managed<Surface>();
  icon->set_size_request(40, 40);
  icon->set_valign(Gtk::ALIGN_CENTER);
  icon->setPainter([accent](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, accent.withOpacity(0.16));
    cairo_fill(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(
      invite.isRematch() ? simhome::kRematchIcon : simhome::kUsersIcon, 20, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  icon->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  face->box().pack_start(*icon, Gtk::PACK_SHRINK);

  auto* text = hvColumn(3);
  text->set_valign(Gtk::ALIGN_CENTER);
  text->pack_start(*hvLabel(simInviteHeadline(invite), r.text(14), 700, palette::kWhite),
                   Gtk::PACK_SHRINK);
  // The line limit works only on a label that both wraps and ellipsizes, hence the wrapping style
  // here and the ellipsis set below.
  auto* details = styledLabel(simInviteDetails(invite), {r.text(12), 400, kHvMuted, 0, 0, true});
  details->set_lines(2);
  details->set_ellipsize(Pango::ELLIPSIZE_END);
  text->pack_start(*details, Gtk::PACK_SHRINK);
  face->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);

  auto* view = Gtk::make_managed<SimTappable>(
      [accent](LookMotion& hover) -> Gtk::Widget* {
        auto* b = Gtk::make_managed<Surface>();
        b->setPadding(EdgeInsets::symmetric(14, 8));
        b->box().pack_start(*hvLabel("Ver sala", 13, 700, kHvDark), Gtk::PACK_SHRINK);
        b->setPainter([accent, &hover](cairo_t* c, double w, double h) {
          canvas::roundedRect(c, 0, 0, w, h, 10);
          canvas::setColour(c, Color::lerp(accent, palette::kWhite, 0.12 * hover.value()));
          cairo_fill(c);
        });
        return b;
      },
      std::move(onView), simhome::kOngoingHover);
  view->set_name("sim-invite-view");
  view->set_valign(Gtk::ALIGN_CENTER);
  face->box().pack_start(*view, Gtk::PACK_SHRINK);
  // Dismissing just calls onDismiss. The card does not hide or remove itself, so its owner has to
  // take it away.
  auto* dismiss = hvIconButton(simhome::kCloseIcon, kHvMuted, palette::kWhite, "Dispensar convite",
                               std::move(onDismiss));
  dismiss->set_name("sim-invite-dismiss");
  face->box().pack_start(*dismiss, Gtk::PACK_SHRINK);
  pack_start(*face, Gtk::PACK_SHRINK);
  show_all();
}

// ---- history rows

SimHistoryHeaderDesktop::SimHistoryHeaderDesktop() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  // The widths have to agree with the cells of SimHistoryRowDesktop: 52 is the badge of 40 plus
  // its margin of 12, then 96, 84, 92 and 64, and the side margins match the row's padding. The
  // fixed columns take 388 pixels and the title gets the rest, so a header 800 wide leaves it 800
  // - 24 - 388 = 388. Change a width in both places or the titles drift off their columns.
  set_name("sim-history-header");
  set_margin_start(12);
  set_margin_end(12);
  auto title = [](const char* text, int width, float xalign) {
    auto* l = styledLabel(text, {11, 600, kHvMuted, 1.0, 0, false, true, xalign});
    if (width > 0) l->set_size_request(width, -1);
    return l;
  };
  auto* lead = Gtk::make_managed<Gtk::Box>();
  lead->set_size_request(52, -1);
  pack_start(*lead, Gtk::PACK_SHRINK);
  pack_start(*title("PROVA", 0, 0), Gtk::PACK_EXPAND_WIDGET);
  pack_start(*title("QUANDO", 96, 0), Gtk::PACK_SHRINK);
  pack_start(*title("ACERTOS", 84, 0), Gtk::PACK_SHRINK);
  // Centred, unlike the other titles, because the dial below is centred in its cell.
  pack_start(*title("NOTA", 92, 0.5), Gtk::PACK_SHRINK);
  auto* tail = Gtk::make_managed<Gtk::Box>();
  tail->set_size_request(64, -1);
  pack_start(*tail, Gtk::PACK_SHRINK);
  show_all();
}

SimHistoryRowDesktop::SimHistoryRowDesktop(SimulationListItem item, std::function<void()> onDeleted)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      item_(std::move(item)),
      onDeleted_(std::move(onDeleted)) {
  set_name("sim-history-row");
  const SimulationListItem& it = item_;
  const SimulationMode mode = parseSimulationMode(it.mode);
  // Rounds to the nearest whole point, halves upwards: 79.5 shows as 80.
  const int score = static_cast<int>(std::lround(it.finalScore));
  auto content = [this, mode, score](LookMotion& hover) -> Gtk::Widget* {
    const SimulationListItem& it = item_;
    auto* face = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    face->setPadding(EdgeInsets::symmetric(12, 8));
    // Draws nothing at rest, so the panel behind shows through; the raised colour then comes in
    // with the hover.
    face->setPainter([&hover](cairo_t* c, double w, double h) {
      if (hover.value() <= 0) return;
      canvas::roundedRect(c, 0, 0, w, h, 12);
      canvas::setColour(c, kHvRaised.withOpacity(hover.value()));
      cairo_fill(c);
    });
    auto* badge = Gtk::make_managed<RoomStyleBadge>(it.color, it.icon, mode, 40);
    badge->set_margin_end(12);
    face->box().pack_start(*badge, Gtk::PACK_SHRINK);
    auto* text = hvColumn(2);
    text->set_valign(Gtk::ALIGN_CENTER);
    auto* titleRow = hvRow(6);
    auto* title = hvLabel(it.displayTitle(), 14, 600, palette::kWhite);
    titleRow->pack_start(*title, Gtk::PACK_SHRINK);
    if (it.medal)
      titleRow->pack_start(*Gtk::make_managed<SimMedalBadge>(it.medal, 15), Gtk::PACK_SHRINK);
    text->pack_start(*titleRow, Gtk::PACK_SHRINK);
    text->pack_start(*hvLabel(simHistoryDesktopLine(it), 12, 400, kHvMuted), Gtk::PACK_SHRINK);
    face->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    // A size request is only a minimum. The columns stay in line because the labels in these cells
    // ellipsize instead of asking for the room of their whole text.
    auto cell = [](Gtk::Widget* w, int width) {
      w->set_size_request(width, -1);
      w->set_valign(Gtk::ALIGN_CENTER);
      return w;
    };
    // The relative date is worked out when the row is built and does not move on by itself; a row
    // kept on screen needs a rebuild to show a later wording.
    face->box().pack_start(
        *cell(hvLabel(simRelativeDate(simHistoryDateMs(it), Clock::instance().nowMs()), 13, 400,
                      palette::kGreyCC),
              96),
        Gtk::PACK_SHRINK);
    face->box().pack_start(*cell(hvLabel(it.scoreLabel(), 13, 600, palette::kWhite), 84),
                           Gtk::PACK_SHRINK);
    auto* dialBox = hvRow(0);
    auto* dial = Gtk::make_managed<SimScoreDial>(score, 40);
    dial->set_halign(Gtk::ALIGN_CENTER);
    dialBox->pack_start(*dial, Gtk::PACK_EXPAND_WIDGET);
    face->box().pack_start(*cell(dialBox, 92), Gtk::PACK_SHRINK);
    auto* actions = hvRow(2);
    actions->set_halign(Gtk::ALIGN_END);
    if (it.isDeletable()) {
      // Seen and active only while the row is hovered; it fades over its own time.
      auto* del = hvIconButton(simhome::kTrashIcon, kHvRed, kHvRed, "Apagar do histórico",
                               [this] { requestDelete(); });
      del->set_name("sim-history-delete");
      LookMotion& shown =
          LookMotion::attach(*del, "shown", simhome::kHistoryDeleteFade, curves::easeOut, 0);
      // Called once by hand as well as on each step, since the button must be invisible before the
      // first step ever comes.
      auto apply = [del, &shown] { del->setDrawFade(shown.value()); };
      shown.onStep(apply);
      apply();
      // Reads the hover's target, not its value, so the button starts to appear as soon as the
      // pointer enters and to go as soon as it leaves. It runs on each hover step, and the early
      // return leaves it idle while the direction is unchanged. Clicks are switched at once; only
      // the look takes time.
      auto follow = [del, &shown, &hover] {
        const bool on = hover.target() > 0.5;
        if (on == (shown.target() > 0.5)) return;
        del->setEnabled(on);
        del->setHoverable(on);
        shown.setTarget(on ? 1 : 0);
      };
      // Matches the invisible start: without this a click could hit a button nobody sees.
      del->setEnabled(false);
      del->setHoverable(false);
      hover.onStep(follow);
      actions->pack_start(*del, Gtk::PACK_SHRINK);
    } else {
      // As wide as the delete button, a glyph of 18 with 7 of padding on either side, so rows with
      // and without one ask for the same space.
      auto* gap = Gtk::make_managed<Gtk::Box>();
      gap->set_size_request(32, -1);
      actions->pack_start(*gap, Gtk::PACK_SHRINK);
    }
    auto* chevron = Gtk::make_managed<GlyphIcon>(simhome::kChevronIcon, 18, kHvMuted);
    hover.onStep(
        [chevron, &hover] { chevron->setColour(Color::lerp(kHvMuted, kHvPurple, hover.value())); });
    actions->pack_start(*chevron, Gtk::PACK_SHRINK);
    face->box().pack_start(*cell(actions, 64), Gtk::PACK_SHRINK);
    return face;
  };
  SimulationListItem copy = item_;
  std::function<void()> tap;
  // A row that cannot be navigated keeps an empty handler, so it still takes the hover but opens
  // nothing.
  if (it.isHistoryNavigable()) tap = [this, copy] { spawn(SimHomeActions::open(*this, copy)); };
  pack_start(*Gtk::make_managed<SimTappable>(content, tap, simhome::kHistoryRowHover),
             Gtk::PACK_SHRINK);
  show_all();
}

void SimHistoryRowDesktop::requestDelete() {
  // One request at a time: deleting_ stays set while the action runs and is cleared on refusal
  // too, so the user can ask again later.
  if (deleting_ || !item_.isDeletable()) return;
  deleting_ = true;
  auto run = [](SimHistoryRowDesktop* row, LifetimeObserver alive,
                SimulationListItem item) -> Task<void> {
    const bool deleted = co_await SimHomeActions::remove(*row, std::move(item));
    if (!alive) co_return;
    row->deleting_ = false;
    // The last step on purpose: the callback may make the owner drop this row, so nothing may
    // touch the row after it.
    if (deleted && row->onDeleted_) row->onDeleted_();
  };
  spawn(run(this, widgetLifetime(*this), item_));
}

SimHistoryRowMobile::SimHistoryRowMobile(SimulationListItem item, std::function<void()> onDeleted)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 12),
      item_(std::move(item)),
      onDeleted_(std::move(onDeleted)) {
  set_name("sim-history-row-mobile");
  // Two values drive a deletion one after the other. slide_ is the row's horizontal offset in
  // pixels, 0 at rest and negative to the left; close_ runs from 0 to 1 and takes the height away.
  // The slide's handler starts the close only once leaving_ is set, so a row springing back after
  // a refusal does not collapse.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  slide_ = std::make_unique<ImplicitValue>(*ticks_, simhome::kHistoryRowSlide, 0.0,
                                           curves::easeOutCubic);
  slide_->signalValue().connect([this] {
    queue_draw();
    // Slid out: the space closes next.
    if (leaving_ && slide_->value() == slide_->target()) close();
  });
  close_ = std::make_unique<ImplicitValue>(*ticks_, simhome::kHistoryRowClose, 0.0,
                                           curves::easeOutCubic);
  close_->signalValue().connect([this] {
    // The height depends on close_, so each step needs a new layout and not just a redraw.
    queue_resize();
    // closed_ lets the end be reported once, even if the value signals again at 1.
    if (close_->value() < 1 || closed_) return;
    closed_ = true;
    // Off the frame's handler: the list drops this row.
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (alive && onDeleted_) onDeleted_();
    });
  });
  const SimulationListItem& it = item_;
  const SimulationMode mode = parseSimulationMode(it.mode);
  const int score = static_cast<int>(std::lround(it.finalScore));
  setPadding(EdgeInsets::symmetric(14, 10));
  setHoverable(true);
  // Always paints an opaque background, pressed or not: the row is drawn over the red strip and
  // has to hide the part it covers.
  setPainter([this](cairo_t* c, double w, double h) {
    canvas::setColour(c, pressed() ? kHvRaised : kHvPanel);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
  });
  box().pack_start(*Gtk::make_managed<RoomStyleBadge>(it.color, it.icon, mode, 42),
                   Gtk::PACK_SHRINK);
  auto* text = hvColumn(2);
  text->set_valign(Gtk::ALIGN_CENTER);
  auto* titleRow = hvRow(6);
  titleRow->pack_start(*hvLabel(it.displayTitle(), 14, 600, palette::kWhite), Gtk::PACK_SHRINK);
  if (it.medal)
    titleRow->pack_start(*Gtk::make_managed<SimMedalBadge>(it.medal, 14), Gtk::PACK_SHRINK);
  text->pack_start(*titleRow, Gtk::PACK_SHRINK);
  text->pack_start(*hvLabel(simHistoryMobileLine(it, Clock::instance().nowMs()), 12, 400, kHvMuted),
                   Gtk::PACK_SHRINK);
  box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* dial = Gtk::make_managed<SimScoreDial>(score, 42);
  dial->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*dial, Gtk::PACK_SHRINK);
  if (it.isHistoryNavigable()) {
    SimulationListItem copy = item_;
    setOnTap([this, copy] {
      // A row that was just swiped, or is still sliding back, ignores the tap. Opening needs the
      // row exactly at rest.
      if (claimed_ || offset() != 0) return;
      spawn(SimHomeActions::open(*this, copy));
    });
  }
  show_all();
}

// Lets the base class see the press first, then starts to watch the pointer if this may become a
// swipe: primary button, a row that can be swiped, and no confirmation under way.
bool SimHistoryRowMobile::on_button_press_event(GdkEventButton* e) {
  const bool handled = Surface::on_button_press_event(e);
  if (e->button != 1 || !swipeable() || busy_) return handled;
  // The moves go to the window the row is drawn on (its owner holds the press's grab).
  endFollow();
  claimed_ = false;
  drag_ = 0;
  // Screen coordinates, so the distance does not depend on which window reports the moves or on
  // scrolling during the drag.
  pressX_ = e->x_root;
  pressY_ = e->y_root;
  if (auto window = get_window()) {
    // GDK keeps the widget that owns a window as the window's user data. The weak pointer sets
    // motionOwner_ to null if that widget is destroyed during the drag, so endFollow() never
    // disconnects from a dead object.
    gpointer data = nullptr;
    gdk_window_get_user_data(window->gobj(), &data);
    if (auto* owner = static_cast<GtkWidget*>(data)) {
      motionOwner_ = owner;
      g_object_add_weak_pointer(G_OBJECT(owner), reinterpret_cast<gpointer*>(&motionOwner_));
      motionHook_ =
          g_signal_connect(owner, "motion-notify-event", G_CALLBACK(&onOwnerMotion), this);
    }
  }
  // Reported as handled, which stops the press from travelling on to the parent widgets.
  return true;
}

gboolean SimHistoryRowMobile::onOwnerMotion(GtkWidget*, GdkEventMotion* e, gpointer self) {
  auto* row = static_cast<SimHistoryRowMobile*>(self);
  // A release that went elsewhere: the drag ends where the pointer let go.
  if (!(e->state & GDK_BUTTON1_MASK)) {
    row->endFollow();
    if (row->claimed_) row->release();
    row->claimed_ = false;
    return false;
  }
  // The result is the claim: until the drag counts as a swipe the moves pass on to other handlers,
  // and afterwards the row keeps them to itself.
  row->follow(e->x_root, e->y_root);
  return row->claimed_;
}

// Decides whether the drag is a swipe or belongs to the vertical scroll. It needs 10 pixels
// sideways and at least 1.5 times the vertical distance: 12 across and 6 down is claimed (12
// against 9), 12 across and 9 down is not (12 against 13.5). Once claimed it stays so, whatever
// the later direction.
void SimHistoryRowMobile::follow(double xRoot, double yRoot) {
  const double dx = xRoot - pressX_, dy = yRoot - pressY_;
  if (!claimed_) {
    if (std::abs(dx) < 10 || std::abs(dx) < std::abs(dy) * 1.5) return;
    claimed_ = true;
  }
  // dx is the whole distance since the press, while dragBy() adds to drag_. Without this reset
  // each move would count the earlier ones again.
  drag_ = 0;
  dragBy(dx);
}

// May be called at any time and repeatedly: with no owner, or one already destroyed, there is
// nothing to disconnect. It does not touch the claim or the offset.
void SimHistoryRowMobile::endFollow() {
  if (motionOwner_) {
    g_signal_handler_disconnect(motionOwner_, motionHook_);
    g_object_remove_weak_pointer(G_OBJECT(motionOwner_),
                                 reinterpret_cast<gpointer*>(&motionOwner_));
  }
  motionOwner_ = nullptr;
  motionHook_ = 0;
}

bool SimHistoryRowMobile::on_button_release_event(GdkEventButton* e) {
  // Read before endFollow(), which clears the pointer this depends on.
  const bool following = motionOwner_ != nullptr;
  endFollow();
  if (e->button == 1 && following && claimed_) release();
  // The tap that ends a swipe opens nothing (its handler reads the claim); the claim ends after.
  const bool handled = Surface::on_button_release_event(e);
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (alive) claimed_ = false;
  });
  return handled || following;
}

void SimHistoryRowMobile::on_unmap() {
  // A row taken off the screen in mid-drag must stop listening to a window it no longer shows on.
  endFollow();
  Surface::on_unmap();
}

SimHistoryRowMobile::~SimHistoryRowMobile() {
  // The handler carries this row as a raw pointer, and the weak pointer is registered on one of
  // its fields; both have to go before the row does.
  endFollow();
}

double SimHistoryRowMobile::offset() const {
  return slide_->value();
}

// Moves the row by dx within -width and 0, so it goes left only: at -350 in a row 360 wide,
// another -30 stops at -360. The jump skips the animation, which keeps the row under the pointer.
// A width of at least 1 keeps the range valid before the first allocation.
void SimHistoryRowMobile::dragBy(double dx) {
  if (!swipeable() || busy_) return;
  const double width = std::max(1, get_allocated_width());
  drag_ = std::clamp(drag_ + dx, -width, 0.0);
  slide_->jumpTo(drag_);
  queue_draw();
}

// Settles a swipe. Under 35% of the width the row springs back; from there on it asks for the
// deletion. In a row 360 wide the limit is 126 pixels, so 120 returns and 130 asks. The row then
// stays where it was let go, and busy_ blocks new drags until the answer.
void SimHistoryRowMobile::release() {
  if (!swipeable() || busy_) return;
  const double width = std::max(1, get_allocated_width());
  if (-drag_ < width * 0.35) {
    drag_ = 0;
    slide_->setTarget(0);
    return;
  }
  busy_ = true;
  spawn(confirm());
}

Task<void> SimHistoryRowMobile::confirm() {
  // Taken before the wait, while the row surely exists; afterwards it tells whether this may still
  // be used.
  auto alive = widgetLifetime(*this);
  const bool deleted = co_await SimHomeActions::remove(*this, item_);
  if (!alive) co_return;
  busy_ = false;
  drag_ = 0;
  if (!deleted) {
    slide_->setTarget(0);
    co_return;
  }
  // Set before the target, because the slide's handler looks at it to know that reaching the end
  // means closing.
  leaving_ = true;
  slide_->setTarget(-std::max(1, get_allocated_width()));
  // A row already dragged all the way out is at its target and has no movement left to signal the
  // end, so the close starts here.
  if (slide_->value() == slide_->target()) close();
}

void SimHistoryRowMobile::close() {
  // Both the slide's handler and confirm() can get here for the same deletion; the second call
  // changes nothing.
  if (close_->target() == 1) return;
  close_->setTarget(1);
}

// Shrinks the row as it closes, so the rows below move up: a height of 64 is 48 when close_ is at
// 0.25 and 0 at the end. The variant for a given width applies the same factor, as GTK may ask
// through either one.
void SimHistoryRowMobile::get_preferred_height_vfunc(int& minimum, int& natural) const {
  Surface::get_preferred_height_vfunc(minimum, natural);
  const double open = 1 - close_->value();
  minimum = static_cast<int>(minimum * open);
  natural = static_cast<int>(natural * open);
}

void SimHistoryRowMobile::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                               int& natural) const {
  Surface::get_preferred_height_for_width_vfunc(width, minimum, natural);
  const double open = 1 - close_->value();
  minimum = static_cast<int>(minimum * open);
  natural = static_cast<int>(natural * open);
}

bool SimHistoryRowMobile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  const double dx = offset();
  cairo_t* c = cr->cobj();
  if (dx < 0) {
    // Behind the row: the red strip with "Apagar" at the end.
    canvas::setColour(c, Color::lerp(kHvPanel, kHvRed, 0.28));
    // Fills the whole row; the row's own background, drawn later at the offset, covers all but the
    // strip the swipe has uncovered.
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    auto layout = create_pango_layout("Apagar");
    Pango::FontDescription font("Poppins 600 10.5");
    layout->set_font_description(font);
    int tw = 0, th = 0;
    layout->get_pixel_size(tw, th);
    canvas::setColour(c, palette::kWhite);
    // Laid out from the right edge: 18 pixels of margin, the word, then a gap of 6 and the glyph
    // to its left. Both are measured first, as their widths depend on the fonts.
    cr->move_to(w - tw - 18, (h - th) / 2);
    layout->show_in_cairo_context(cr);
    Pango::FontDescription icons("lucide 16");
    auto glyph = create_pango_layout("");
    glyph->set_font_description(icons);
    // g_unichar_to_utf8 writes at most 6 bytes and no terminator; the zeroed buffer supplies it.
    char buf[8] = {};
    g_unichar_to_utf8(static_cast<gunichar>(simhome::kTrashIcon), buf);
    glyph->set_text(buf);
    int gw = 0, gh = 0;
    glyph->get_pixel_size(gw, gh);
    cr->move_to(w - tw - 18 - gw - 6, (h - gh) / 2);
    glyph->show_in_cairo_context(cr);
  }
  // The shift applies to the row's own drawing only and is undone before returning to the caller.
  cairo_save(c);
  cairo_translate(c, dx, 0);
  Surface::on_draw(cr);
  cairo_restore(c);
  return true;
}

// ---- mode shortcuts

namespace {

// A width of 0 leaves the size to the parent, which suits the row of equal shares; a positive one
// is requested on the holder around the card, as the strip does.
Gtk::Widget* hvModeCard(SimulationMode mode, double width, std::function<void()> onTap) {
  const Color colour = simModeCardColour(mode);
  auto* card = Gtk::make_managed<SimTappable>(
      [mode, colour](LookMotion& hover) -> Gtk::Widget* {
        auto* face = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
        face->setPadding(EdgeInsets::all(14));
        face->set_size_request(-1, 112);
        face->setShadowClip(kHvHoverShadowClip);
        face->setPainter([colour, &hover](cairo_t* c, double w, double h) {
          const double t = hover.value();
          hvHoverShadow(c, w, h, 16, colour, t);
          // The border passes from the neutral tone to 80% of the mode's colour as the hover comes
          // in.
          canvas::borderedRect(c, w, h, 16, kHvPanel,
                               Color::lerp(kHvBorder, colour.withOpacity(0.8), t));
        });
        hover.onStep([face, &hover] { face->setDrawTransform(1, 2 * hover.value()); });
        auto* top = hvRow(0);
        auto* tile = Gtk::make_managed<Surface>();
        tile->set_size_request(36, 36);
        tile->setPainter([colour, &hover](cairo_t* c, double w, double h) {
          canvas::roundedRect(c, 0, 0, w, h, 10);
          canvas::setColour(c, colour.withOpacity(0.16 + 0.12 * hover.value()));
          cairo_fill(c);
        });
        auto* glyph = Gtk::make_managed<GlyphIcon>(simModeCardIcon(mode), 18, colour);
        glyph->set_halign(Gtk::ALIGN_CENTER);
        glyph->set_valign(Gtk::ALIGN_CENTER);
        tile->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
        top->pack_start(*tile, Gtk::PACK_SHRINK);
        auto* arrow = Gtk::make_managed<GlyphIcon>(simhome::kArrowIcon, 16, colour);
        arrow->set_valign(Gtk::ALIGN_CENTER);
        // The arrow fades on a time of its own, shorter than the card's.
        LookMotion& shown =
            LookMotion::attach(*arrow, "shown", simhome::kModeArrowFade, curves::easeOut, 0);
        shown.onStep(
            [arrow, &shown, colour] { arrow->setColour(colour.withOpacity(shown.value())); });
        // Sets the hidden state at once, as the handler above runs only on a step.
        arrow->setColour(colour.withOpacity(0));
        // Hands over the target instead of the value, so the arrow runs its own fade from the
        // moment the pointer enters or leaves and does not trail the card's.
        hover.onStep([&hover, &shown] { shown.setTarget(hover.target()); });
        top->pack_end(*arrow, Gtk::PACK_SHRINK);
        face->box().pack_start(*top, Gtk::PACK_SHRINK);
        auto* words = hvColumn(1);
        words->set_valign(Gtk::ALIGN_END);
        words->pack_start(*hvLabel(std::string(simModeWord(mode)), 14, 700, palette::kWhite),
                          Gtk::PACK_SHRINK);
        words->pack_start(*hvLabel(std::string(simModeBlurb(mode)), 12, 400, kHvMuted),
                          Gtk::PACK_SHRINK);
        face->box().pack_end(*words, Gtk::PACK_SHRINK);
        return face;
      },
      std::move(onTap), simhome::kModeCardHover);
  card->set_name(std::string("sim-mode-") + std::string(wireName(mode)));
  auto* holder = Gtk::make_managed<Gtk::Box>();
  holder->pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  if (width > 0) holder->set_size_request(static_cast<int>(width), -1);
  return holder;
}

}  // namespace

// The strip has cards of fixed width, 4 times 150 plus 3 gaps of 10, or 630 pixels in all; the row
// splits whatever width it gets into equal parts.
SimModeShortcuts::SimModeShortcuts(bool strip)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, strip ? 10 : 12) {
  set_name(strip ? "sim-mode-strip" : "sim-mode-row");
  set_homogeneous(!strip);
  for (auto mode : {SimulationMode::classic, SimulationMode::lightning, SimulationMode::duel,
                    SimulationMode::official}) {
    Gtk::Widget* card =
        hvModeCard(mode, strip ? 150 : 0, [this, mode] { SimHomeActions::openMode(*this, mode); });
    pack_start(*card, strip ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  }
}

// ---- evolution panel

SimEvolutionPanel::SimEvolutionPanel(const std::optional<IndividualStats>& stats)
    : SimPanel(18, 14) {
  // Reads the statistics during construction and keeps none, so new figures need a new panel. It
  // ends in one of three states: a placeholder without statistics, a message without history, or
  // the bars and facts. The chart's area is 120 high in all three, so it keeps its height when the
  // data arrives.
  set_name("sim-evolution-panel");
  SimSectionHeaderArgs header;
  header.title = "Sua evolução";
  header.icon = simhome::kEvolutionIcon;
  header.iconColour = palette::kSuccess;
  header.actionLabel = std::string("Dashboard");
  header.onAction = [this] { SimHomeActions::dashboard(*this); };
  column().pack_start(*Gtk::make_managed<SimSectionHeader>(header), Gtk::PACK_SHRINK);
  if (!stats) {
    column().pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 120, 12), Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  if (stats->scoreHistory.empty()) {
    auto* empty = Gtk::make_managed<Surface>();
    empty->set_size_request(-1, 120);
    empty->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 12);
      canvas::setColour(c, kHvRaised);
      cairo_fill(c);
    });
    auto* text = styledLabel("Suas notas aparecem aqui a partir do primeiro simulado.",
                             {13, 400, kHvMuted, 0, 0, true, false, 0.5});
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_valign(Gtk::ALIGN_CENTER);
    text->set_margin_start(16);
    text->set_margin_end(16);
    empty->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    column().pack_start(*empty, Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  auto* bars = hvRow(6);
  bars->set_homogeneous(true);
  bars->set_size_request(-1, 120);
  // The bars grow from 0 once, when the panel is first shown.
  LookMotion& grow =
      LookMotion::attach(*this, "grow", simhome::kEvolutionBarGrow, curves::easeOutCubic, 0);
  // Starts on map, not in the constructor, so the growth is not spent before the panel can be
  // seen.
  signal_map().connect([&grow] { grow.setTarget(1); });
  for (const auto& bar : simEvolutionBars(stats->scoreHistory)) {
    auto* slot = hvColumn(4);
    slot->set_valign(Gtk::ALIGN_END);
    // An empty slot is still packed below: in the homogeneous row it holds its share of the width,
    // so two points fill two of six places and do not stretch into two wide bars.
    if (!bar.empty) {
      slot->pack_start(
          *styledLabel(std::to_string(bar.score),
                       {11, bar.latest ? 700 : 500, bar.latest ? palette::kWhite : kHvMuted, 0, 0,
                        false, false, 0.5}),
          Gtk::PACK_SHRINK);
      auto* column = Gtk::make_managed<Gtk::DrawingArea>();
      // Drawn on the panel's window: a window per bar would keep the row from its image.
      gtk_widget_set_has_window(GTK_WIDGET(column->gobj()), FALSE);
      // The full scale is 96 of the row's 120 pixels, which leaves room for the number above. A
      // score of 80 gives 76.8, so 77 pixels, and 0 gives 4. This is the final height: the growth
      // is only drawn inside it, with no new layout per frame.
      const double height = std::round(simEvolutionBarFraction(bar.score) * 96);
      column->set_size_request(-1, static_cast<int>(height));
      const Color colour = simScoreColour(bar.score);
      const bool latest = bar.latest;
      column->signal_draw().connect(
          [colour, latest, column, &grow](const Cairo::RefPtr<Cairo::Context>& cr) {
            const double w = column->get_allocated_width();
            const double full = column->get_allocated_height();
            const double h = full * grow.value();
            if (h <= 0) return true;
            cairo_t* c = cr->cobj();
            // Moves the origin down to the top of the part grown so far, so the bar rises from its
            // base. The gradient is set after this and spans the current height.
            cairo_translate(c, 0, full - h);
            // Halves the height for very low bars, since a radius of 6 would not fit in a bar of 4
            // pixels.
            canvas::roundedRect(c, 0, 0, w, h, std::min(6.0, h / 2));
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            const double top = latest ? 1.0 : 0.75, bottom = latest ? 0.55 : 0.3;
            cairo_pattern_add_color_stop_rgba(g, 0, colour.red() / 255.0, colour.green() / 255.0,
                                              colour.blue() / 255.0, top);
            cairo_pattern_add_color_stop_rgba(g, 1, colour.red() / 255.0, colour.green() / 255.0,
                                              colour.blue() / 255.0, bottom);
            cairo_set_source(c, g);
            cairo_fill(c);
            cairo_pattern_destroy(g);
            return true;
          });
      column->set_tooltip_text(bar.tooltip);
      slot->pack_start(*column, Gtk::PACK_SHRINK);
    }
    bars->pack_start(*slot, Gtk::PACK_EXPAND_WIDGET);
  }
  column().pack_start(*bars, Gtk::PACK_SHRINK);
  auto* facts = hvRow(12);
  facts->set_homogeneous(true);
  auto fact = [](const std::string& value, const char* label) {
    auto* col = hvColumn(1);
    col->pack_start(*hvLabel(value, 18, 700, palette::kWhite), Gtk::PACK_SHRINK);
    col->pack_start(*hvLabel(label, 12, 400, kHvMuted), Gtk::PACK_SHRINK);
    return col;
  };
  // These figures come from the summary and are not worked out from the bars, which hold ten
  // points at most.
  facts->pack_start(*fact(std::to_string(stats->summary.bestScore) + "%", "Melhor nota"),
                    Gtk::PACK_EXPAND_WIDGET);
  facts->pack_start(*fact(std::to_string(stats->summary.totalCorrect) + " de " +
                              std::to_string(stats->summary.totalQuestions),
                          "Acerto geral"),
                    Gtk::PACK_EXPAND_WIDGET);
  column().pack_start(*facts, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace pexaro
