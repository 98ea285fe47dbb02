/*
 * Turns the statistics of one finished group exam into GTK widgets and lays them out as a
 * scrolling page. RoomView asks roomBlocks which blocks to show, builds them through
 * roomBlockWidget, and places them in two columns from 1024 wide or in a single list below that.
 * The blocks are filled in their constructors from the data passed in, and some stay empty when
 * that data is missing. Shared helpers give them the same chips, medals, ringed avatars and
 * entrance motion. After construction only the podium growth, the row hover and the opening of the
 * answer key change what is shown.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glib.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_format.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/svg_image.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/simulations/widgets/history/room/room_gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kRoomOpenProfileIcon = 0xE049;  // arrow-right

// Returns the wrapper that plays the entrance, and that wrapper is what the caller must pack, not
// the child. The index gives the place in the sequence, and dy and dx the starting offset.
Gtk::Widget* roomEnter(Gtk::Widget& child, int index, double dy, double dx = 0) {
  return Gtk::make_managed<SimEntrance>(child, index, dy, dx);
}

// Anything other than 1 or 2 comes out bronze, so this is only meant for the three podium places.
Color roomPlaceColour(int place) {
  if (place == 1) return kGold;
  if (place == 2) return kSilver;
  return kBronze;
}

Gtk::Widget* roomSvg(const std::string& path, double size) {
  // When the asset yields no data the image is built from an empty string, so the caller still
  // gets a widget with its name and size.
  auto bytes = readAsset(path);
  auto* svg = Gtk::make_managed<SvgImage>(bytes.value_or(""), statsPx(size), statsPx(size));
  svg->set_name("room-medal");
  return svg;
}

// Treats a non-object and an empty object alike as no configuration, so the avatar widget receives
// nullopt instead of an object with nothing in it.
std::optional<Json> roomAvatarConfig(const LeaderboardEntry& e) {
  if (!e.avatarConfig.is_object() || e.avatarConfig.empty()) return std::nullopt;
  return e.avatarConfig;
}

// The avatar inside a painted ring with a soft glow.
Gtk::Widget* roomRingedAvatar(const LeaderboardEntry& e, double size, Color ring, Color glow) {
  auto* frame = Gtk::make_managed<Surface>();
  frame->set_name("room-avatar");
  // The padding leaves room for the ring. A 46 px avatar makes a 54 px frame with an outer radius
  // of 27; the 3 px stroke is centred at 25.5 and covers 24 to 27, which leaves 1 px free around
  // the avatar's own radius of 23.
  const double pad = 4;
  frame->setPadding(EdgeInsets::all(pad));
  frame->set_halign(Gtk::ALIGN_CENTER);
  // Same 14 as the blur radius of the glow painted below; the glow reaches past the frame, so keep
  // the two numbers together.
  frame->setShadowClip(14);
  frame->setPainter([ring, glow](cairo_t* c, double w, double h) {
    const double rr = std::min(w, h) / 2;
    BoxShadow g;
    g.color = glow.withOpacity(0.35);
    g.blurRadius = 14;
    canvas::boxShadow(c, w / 2 - rr, h / 2 - rr, 2 * rr, 2 * rr, canvas::Radii::all(rr), g);
    cairo_arc(c, w / 2, h / 2, rr - 1.5, 0, 2 * M_PI);
    canvas::setColour(c, ring);
    cairo_set_line_width(c, 3);
    cairo_stroke(c);
  });
  UserAvatarOptions o;
  o.avatarConfig = roomAvatarConfig(e);
  frame->box().pack_start(*Gtk::make_managed<UserAvatarWidget>(e.userId, e.name, size, o),
                          Gtk::PACK_SHRINK);
  return frame;
}

// The lower bound belongs to the better band: 39 is red, 40 is amber, 60 is gold and 80 is green.
// The question rundown uses its own three-colour scale without amber.
Color roomBandColour(int64_t pct) {
  if (pct < 40) return kRed;
  if (pct < 60) return kAmber;
  if (pct < 80) return kGold;
  return kGreen;
}

Gtk::Widget* roomFactChip(const Responsive& r, char32_t icon, const std::string& text) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->set_name("room-fact-chip");
  chip->setPadding(EdgeInsets::symmetric(10 * r.scaleFactor(), 5 * r.scaleFactor()));
  chip->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, palette::kWhiteA14);
    cairo_fill(c);
  });
  auto* glyph = statsIcon(icon, r.icon(13), kLightGrey);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  chip->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* l = statsLabel(text, r.text(11.5), 500, kLightGrey);
  // With ellipsizing off, the label asks for the width of its whole text; otherwise the row could
  // squeeze it down to a few characters.
  l->set_ellipsize(Pango::ELLIPSIZE_NONE);
  chip->box().pack_start(*l, Gtk::PACK_SHRINK);
  return chip;
}

// A row whose children wrap onto new lines when the width runs out. Selection is off because the
// chips are only read, not picked.
Gtk::FlowBox* roomWrapRow(int spacing) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_column_spacing(spacing);
  flow->set_row_spacing(spacing);
  // GTK stops at 7 children per line by default; 30 lets the available width decide where the row
  // breaks.
  flow->set_max_children_per_line(30);
  flow->set_min_children_per_line(1);
  return flow;
}

}  // namespace

// medalMark decides between picture and text for a place. The size applies only to the picture,
// and textStyle only to the text, where the grey default is used if none is given.
Gtk::Widget* medalWidget(int64_t place, double size, std::optional<LabelStyle> textStyle) {
  const MedalMark mark = medalMark(place);
  if (mark.asset) return roomSvg(*mark.asset, size);
  LabelStyle s;
  s.size = 12;
  s.weight = 700;
  s.colour = kGrey;
  s.xalign = 0.5;
  auto* l = styledLabel(mark.text, textStyle.value_or(s));
  l->set_name("room-medal-text");
  return l;
}

// ---- Header card

std::string RoomHeaderCard::startText(int64_t startedAtMs) {
  // The stamp is in milliseconds and GLib takes whole seconds, so the division drops the fraction.
  // A time GLib cannot represent gives null and an empty result.
  GDateTime* utc = g_date_time_new_from_unix_utc(startedAtMs / 1000);
  if (!utc) return {};
  GDateTime* local = g_date_time_to_local(utc);
  // Hour and minute are padded to two digits, so seven past nine reads 09:07, while the day is
  // left unpadded.
  const std::string text =
      fmt::format("{} de {} às {:02}:{:02}", g_date_time_get_day_of_month(local),
                  fmtMonthLong(g_date_time_get_month(local)), g_date_time_get_hour(local),
                  g_date_time_get_minute(local));
  // The conversion to local time returned a second object, so both references are released, and
  // only after the text has been formatted from the local one.
  g_date_time_unref(local);
  g_date_time_unref(utc);
  return text;
}

RoomHeaderCard::RoomHeaderCard(const Responsive& r, const RoomInfo& room)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-header-card");
  const double s = r.scaleFactor();
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(12 * s));
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(12 * s));
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(statsPx(42 * s), statsPx(42 * s));
  tile->set_valign(Gtk::ALIGN_CENTER);
  tile->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, kPurple.withOpacity(0.18));
    cairo_fill(c);
  });
  auto* trophy = statsIcon(0xE373, r.icon(20), kPurple);
  trophy->set_halign(Gtk::ALIGN_CENTER);
  trophy->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*trophy, Gtk::PACK_EXPAND_WIDGET);
  top->pack_start(*tile, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = statsLabel(room.title, r.text(r.width() >= 600 ? 19 : 16.5), 800, kWhite);
  title->set_name("room-title");
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  auto* olympiad = statsLabel(room.olympiadName, r.text(12), 600, kPurple);
  olympiad->set_name("room-olympiad");
  texts->pack_start(*olympiad, Gtk::PACK_SHRINK);
  top->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  inner->pack_start(*top, Gtk::PACK_SHRINK);
  // The facts sit in a wrapping row, so on a narrow screen they move to further lines instead of
  // widening the card.
  auto* chips = roomWrapRow(statsPx(8 * s));
  chips->set_name("room-fact-chips");
  chips->add(*roomFactChip(r, 0xE106, fmt::format("{} questões", room.totalQuestions)));
  chips->add(*roomFactChip(r, 0xE1E0, roomFmtDuration(room.durationSeconds)));
  chips->add(*roomFactChip(r, 0xE1A4,
                           room.membersCount == 1
                               ? std::string("solo")
                               : fmt::format("{} participantes", room.membersCount)));
  // The start time is optional; without it the chip is left out and the row simply ends earlier.
  if (room.startedAtMs) chips->add(*roomFactChip(r, 0xE063, startText(*room.startedAtMs)));
  inner->pack_start(*chips, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<StatsLipCard>(*inner, kCardFace, kPurple.withOpacity(0.55),
                                              kPurple.withOpacity(0.5), std::nullopt, 20, 5),
             Gtk::PACK_SHRINK);
}

// ---- Podium

RoomPodiumStep::RoomPodiumStep(const Responsive& r, const LeaderboardEntry& e, int place,
                               double stepHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), stepHeight_(stepHeight) {
  set_name("room-podium-step");
  // Steps are aligned to the bottom, so columns of different height stand on one common floor.
  set_valign(Gtk::ALIGN_END);
  const Color colour = roomPlaceColour(place);
  const bool first = place == 1;
  if (first) {
    auto* crown = statsIcon(0xE1D6, r.icon(18), kGold);
    crown->set_halign(Gtk::ALIGN_CENTER);
    pack_start(*crown, Gtk::PACK_SHRINK);
  }
  // The student's own ring is purple, but the glow keeps the colour of the place, so both facts
  // stay readable on one avatar.
  pack_start(
      *roomRingedAvatar(e, (first ? 58 : 46) * r.scaleFactor(), e.isMe ? kPurple : colour, colour),
      Gtk::PACK_SHRINK);
  auto* label = statsLabel(podiumLabel(e), r.text(first ? 13 : 12), 700, e.isMe ? kPurple : kWhite,
                           false, 0.5);
  label->set_name("room-podium-label");
  pack_start(*label, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = r.text(first ? 20 : 16);
  st.weight = 800;
  st.colour = colour;
  st.xalign = 0.5;
  auto* score = SimCountUp::percent(e.scorePct, st);
  score->set_name("room-podium-score");
  pack_start(*score, Gtk::PACK_SHRINK);

  // The ticker provider has to exist before the controller, which is handed a reference to it. It
  // is tied to this widget.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  grow_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900));
  auto* step = Gtk::make_managed<Surface>();
  step->set_name("room-podium-block");
  // The full height is requested from the start and the growth is only painted inside it, so the
  // avatar and score above do not move during the animation.
  step->set_size_request(-1, statsPx(stepHeight));
  const double medal = (first ? 30 : 24) * r.scaleFactor();
  step->setPainter([this, colour](cairo_t* c, double w, double h) {
    const double shown = stepShown();
    // The block grows upward from the bottom edge. With a height of 112 and 28 shown, y is 84 and
    // the upper 84 px stay unpainted.
    const double y = h - shown;
    canvas::roundedRect(c, 0, y, w, shown, canvas::Radii{12, 12, 0, 0});
    // The gradient starts at the current top edge rather than at 0, so the strong tint travels up
    // with the block as it grows.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, h);
    const Color a = statsTint(colour, 0.22), b = statsTint(colour, 0.06);
    cairo_pattern_add_color_stop_rgb(g, 0, a.redF(), a.greenF(), a.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, b.redF(), b.greenF(), b.blueF());
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    // The 3 px coloured cap is held back until more than 2 px of the block show, so no bare stripe
    // appears on the floor before the step starts to rise.
    if (shown > 2) {
      canvas::roundedRect(c, 0, y, w, 3, canvas::Radii{12, 12, 0, 0});
      canvas::setColour(c, colour);
      cairo_fill(c);
    }
  });
  auto* medalView = medalWidget(place, medal);
  medalView->set_halign(Gtk::ALIGN_CENTER);
  medalView->set_valign(Gtk::ALIGN_START);
  medalView->set_margin_top(statsPx(10 * r.scaleFactor()));
  step->box().pack_start(*medalView, Gtk::PACK_SHRINK);
  grow_->signalValue().connect([step, medalView, this] {
    // The medal comes in late: it stays invisible for the first third of the controller's range,
    // is at half opacity at two thirds (1.0 - 0.5), and is full only at 1.
    medalView->set_opacity(std::clamp(grow_->value() * 1.5 - 0.5, 0.0, 1.0));
    step->queue_draw();
  });
  pack_start(*step, Gtk::PACK_SHRINK);
  // The growth starts when the widget is mapped, not when it is built, so it is not spent before
  // the step can be seen. The check for a dismissed controller keeps a later remap from playing it
  // again.
  signal_map().connect([this] {
    if (grow_->isDismissed()) grow_->animateTo(1, std::nullopt, curves::easeOutQuart);
  });
  // With reduced motion the value goes straight to its end. The map handler then no longer finds
  // the controller at its start, so the block is drawn at full height with no movement.
  if (AppMotion::isReduced(MotionPreferences::contextFor(this))) grow_->setValue(1);
}

// Defined here, where the ticker and controller types held by the unique_ptr members are complete.
RoomPodiumStep::~RoomPodiumStep() = default;

// Turns the controller's value into the painted height in pixels. The clamp keeps the input of the
// curve within 0 and 1.
double RoomPodiumStep::stepShown() const {
  return stepHeight_ * curves::easeOutQuart(std::clamp(grow_->value(), 0.0, 1.0));
}

RoomPodium::RoomPodium(const Responsive& r, const std::vector<LeaderboardEntry>& lb)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-podium");
  // A podium needs at least two people; below that the widget stays an empty box with no panel.
  if (lb.size() < 2) return;
  auto* inner =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(12 * r.scaleFactor()));
  inner->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                        r, "Pódio", fmt::format("{} participantes", lb.size()), 0xE04F, kGold),
                    Gtk::PACK_SHRINK);
  auto* row =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(10 * r.scaleFactor()));
  // Equal column widths keep the winner in the middle whatever the length of the names.
  row->set_homogeneous(true);
  row->set_name("room-podium-row");
  const double base = (r.width() >= 600 ? 112 : 92) * r.scaleFactor();
  // Both arrays run in display order, left to right: second, first, third. With a base of 112 the
  // steps become about 69, 112 and 47 px high, so a change in one array needs the same change in
  // the other.
  const int places[] = {2, 1, 3};
  const double factors[] = {0.62, 1.0, 0.42};
  for (int k = 0; k < 3; ++k) {
    const int place = places[k];
    Gtk::Widget* slot;
    // Place n is read from index n - 1, so the leaderboard must arrive with the best entry first;
    // nothing is sorted here.
    if (static_cast<std::size_t>(place) <= lb.size()) {
      auto* step = Gtk::make_managed<RoomPodiumStep>(r, lb[static_cast<std::size_t>(place - 1)],
                                                     place, base * factors[k]);
      // The winner gets index 0 and the others their own place, 2 and 3, so the middle step leads
      // the entrance although it is built second.
      slot = roomEnter(*step, place == 1 ? 0 : place, 22);
    } else {
      // With only two participants an empty box holds the third column; without it the row would
      // split in two and the winner would leave the centre.
      slot = Gtk::make_managed<Gtk::Box>();
      slot->set_name("room-podium-empty");
    }
    slot->set_valign(Gtk::ALIGN_END);
    // Stored left to right, so the winner's slot is the middle element. What is kept is the
    // entrance wrapper or the placeholder, not the step itself, and the widgets belong to the row.
    slots_.push_back(slot);
    row->pack_start(*slot, Gtk::PACK_EXPAND_WIDGET);
  }
  inner->pack_start(*row, Gtk::PACK_SHRINK);
  inner->pack_start(*StatsTakeaway::of(r, roomPodiumTakeaway(lb)), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<StatsPanel>(r, *inner, std::nullopt, kGold), Gtk::PACK_SHRINK);
}

// ---- Standings

RoomStandingTile::RoomStandingTile(const Responsive& r, const LeaderboardEntry& e, int64_t position,
                                   OpenProfile openProfile)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 10), entry_(e) {
  set_name("room-standing-tile");
  const Color band = roomBandColour(e.scorePct);
  const bool own = e.isMe;
  // A row opens a profile only if it is someone else's, carries a non-empty username, and a
  // callback was supplied. This one flag also decides on the icon and the pointer cursor, so a row
  // never looks tappable without being so.
  const bool tappable = !own && e.username && !e.username->empty() && openProfile;
  setPadding(EdgeInsets::symmetric(10, 8));
  setHoverable(true);
  // The frame and the name's icon ease between rest and hover over 160 ms.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 0.0);
  hover_->signalValue().connect([this] {
    // The icon exists only on tappable rows, hence the check; other rows just repaint their frame.
    if (hoverIcon_) hoverIcon_->set_opacity(hover_->value());
    queue_draw();
  });
  // Every other member's row takes the hover look; only a tappable one shows the icon and hand.
  signalHover().connect([this, own](bool on) {
    if (!own) hover_->setTarget(on ? 1.0 : 0.0);
  });
  setPainter([this, own](cairo_t* c, double w, double h) {
    // The inset is half of the 1.5 px border of the student's own row, so the stroke lies inside
    // the widget and is not cut at its edges.
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    if (own) {
      canvas::setColour(c, kPurple.withOpacity(0.08));
      cairo_fill_preserve(c);
      canvas::setColour(c, kPurple.withOpacity(0.55));
      cairo_set_line_width(c, 1.5);
    } else {
      const double t = hover_->value();
      // The fill goes from 0.55 opacity at rest to 1.0 at full hover, and the border blends with
      // the same t, so the two arrive together.
      canvas::setColour(c, kRaised.withOpacity(0.55 + 0.45 * t));
      cairo_fill_preserve(c);
      canvas::setColour(c, Color::lerp(kHairline, kHoverGrey, t));
      cairo_set_line_width(c, 1);
    }
    cairo_stroke(c);
  });
  LabelStyle mark;
  mark.size = 12;
  mark.weight = 700;
  mark.colour = kGrey;
  mark.xalign = 0.5;
  auto* markBox = Gtk::make_managed<Gtk::Box>();
  // A fixed minimum width for the mark column, so avatars line up below one another whether the
  // mark is a medal or a short text.
  markBox->set_size_request(26, -1);
  auto* m = medalWidget(position, 20, mark);
  m->set_halign(Gtk::ALIGN_CENTER);
  m->set_valign(Gtk::ALIGN_CENTER);
  markBox->pack_start(*m, Gtk::PACK_EXPAND_WIDGET);
  box().pack_start(*markBox, Gtk::PACK_SHRINK);
  UserAvatarOptions o;
  o.avatarConfig = roomAvatarConfig(e);
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(e.userId, e.name, 34, o);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 5);
  mid->set_valign(Gtk::ALIGN_CENTER);
  auto* name = own ? statsLabel(e.name + " (você)", r.text(13), 700, kPurple)
                   : statsLabel(e.name, r.text(13), 600, kWhite);
  name->set_name("room-standing-name");
  if (tappable) {
    // Kept in the row so the name does not move; it shows as the hover comes in.
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
    line->pack_start(*name, Gtk::PACK_SHRINK);
    auto* icon = statsIcon(kRoomOpenProfileIcon, 12, kGrey);
    icon->set_name("room-standing-open");
    icon->set_valign(Gtk::ALIGN_CENTER);
    icon->set_opacity(0);
    line->pack_start(*icon, Gtk::PACK_SHRINK);
    hoverIcon_ = icon;
    mid->pack_start(*line, Gtk::PACK_SHRINK);
  } else {
    mid->pack_start(*name, Gtk::PACK_SHRINK);
  }
  // The bar's length comes from correct answers over questions, while its colour comes from
  // scorePct. An entry without questions gets an empty bar instead of a division by zero.
  const double fraction = e.totalQuestions < 1 ? 0.0
                                               : static_cast<double>(e.totalCorrect) /
                                                     static_cast<double>(e.totalQuestions);
  mid->pack_start(*Gtk::make_managed<SimStatBar>(fraction, band, 7), Gtk::PACK_SHRINK);
  box().pack_start(*mid, Gtk::PACK_EXPAND_WIDGET);
  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  right->set_valign(Gtk::ALIGN_CENTER);
  auto* score = statsLabel(fmt::format("{}%", e.scorePct), 15, 800, band, false, 1);
  score->set_ellipsize(Pango::ELLIPSIZE_NONE);
  score->set_name("room-standing-score");
  right->pack_start(*score, Gtk::PACK_SHRINK);
  // Shows the time spent if it is known, otherwise the raw result, such as 18/30.
  auto* sub = statsLabel(e.timeSpent ? formatDuration(*e.timeSpent)
                                     : fmt::format("{}/{}", e.totalCorrect, e.totalQuestions),
                         10.5, 400, kGrey, false, 1);
  sub->set_ellipsize(Pango::ELLIPSIZE_NONE);
  sub->set_name("room-standing-detail");
  right->pack_start(*sub, Gtk::PACK_SHRINK);
  box().pack_end(*right, Gtk::PACK_SHRINK);
  if (tappable) {
    // The username is copied into the handler because the tap comes long after this constructor,
    // when the caller's entry may be gone.
    const std::string username = *e.username;
    setOnTap([openProfile, username] { openProfile(username); });
    setCursorName("pointer");
  }
}

RoomStandingTile::~RoomStandingTile() = default;

double RoomStandingTile::hoverT() const {
  return hover_->value();
}

RoomStandings::RoomStandings(const Responsive& r, const std::vector<LeaderboardEntry>& lb,
                             RoomStandingTile::OpenProfile openProfile)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-standings");
  // Without entries no panel or heading is built.
  if (lb.empty()) return;
  auto* inner =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(8 * r.scaleFactor()));
  inner->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Classificação", std::string("Nota primeiro, tempo desempata"), 0xE1D1, kGold),
      Gtk::PACK_SHRINK);
  // The position is just the index plus one. The order promised in the heading, score first and
  // then time, must already be in the list, and tied entries still get different numbers.
  for (std::size_t i = 0; i < lb.size(); ++i) {
    auto* tile =
        Gtk::make_managed<RoomStandingTile>(r, lb[i], static_cast<int64_t>(i + 1), openProfile);
    inner->pack_start(*roomEnter(*tile, static_cast<int>(i), 10), Gtk::PACK_SHRINK);
  }
  pack_start(*Gtk::make_managed<StatsPanel>(r, *inner), Gtk::PACK_SHRINK);
}

// ---- Rundown

double RoomQuestionRundown::roomAverage(const std::vector<QuestionStat>& stats) {
  // Averages the percentages of the questions, so one with few answers weighs as much as one with
  // many. Questions nobody answered are skipped: 80, 40 and an unanswered one give 60, not 40.
  // With no answers at all the result is 0.
  double sum = 0;
  int n = 0;
  for (const auto& s : stats)
    if (s.totalAnswers > 0) {
      sum += static_cast<double>(s.accuracyPct);
      ++n;
    }
  return n == 0 ? 0 : sum / n;
}

std::vector<QuestionPoint> RoomQuestionRundown::points(const std::vector<QuestionStat>& stats,
                                                       const std::vector<MyAnswer>& mine) {
  // Holds pointers into the caller's answers, which is enough because the map does not outlive
  // this call. If a question number occurs twice, emplace keeps the first answer.
  std::map<int64_t, const MyAnswer*> byOrder;
  for (const auto& a : mine) byOrder.emplace(a.questionOrder, &a);
  std::vector<QuestionPoint> out;
  for (const auto& s : stats) {
    QuestionPoint p;
    p.number = s.questionOrder;
    p.value = static_cast<double>(s.accuracyPct);
    // 39 is red, 40 to 79 gold and 80 or more green. The legend under the chart spells out these
    // same limits, so change both together.
    p.color = s.accuracyPct >= 80 ? kGreen : s.accuracyPct >= 40 ? kGold : kRed;
    const auto it = byOrder.find(s.questionOrder);
    // False both for a wrong answer and for no answer; the text line added below is what tells the
    // two apart.
    p.correct = it != byOrder.end() && it->second->isCorrect;
    p.lines.push_back(fmt::format("{} de {} acertaram", s.correctCount, s.totalAnswers));
    p.lines.push_back(it == byOrder.end()     ? "você não respondeu"
                      : it->second->isCorrect ? "você acertou"
                                              : "você errou");
    // The line with the right option appears only when its label is known, so a point carries two
    // or three lines.
    if (s.correctLabel) p.lines.push_back("gabarito " + *s.correctLabel);
    out.push_back(std::move(p));
  }
  return out;
}

RoomQuestionRundown::RoomQuestionRundown(const Responsive& r,
                                         const std::vector<QuestionStat>& stats,
                                         const std::vector<MyAnswer>& mine)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-rundown");
  // With no question statistics the block stays empty, and the average and chart are not computed.
  if (stats.empty()) return;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  inner->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                        r, "O que derrubou a sala", std::string("Acerto da turma em cada questão"),
                        0xE2A3, kLightBlue),
                    Gtk::PACK_SHRINK);
  // One average feeds both the reference line and its caption, so the two cannot disagree. The
  // chart's scale is fixed at 100, which keeps exams comparable by eye.
  const double avg = roomAverage(stats);
  inner->pack_start(
      *Gtk::make_managed<StatsQuestionBarChart>(
          r, points(stats, mine), [](double v) { return fmt::format("{}%", statsNearest(v)); },
          100.0, avg, fmt::format("média {}%", statsNearest(avg)), r.width() >= 600 ? 210 : 170),
      Gtk::PACK_SHRINK);
  inner->pack_start(*statsLegendRow({Gtk::make_managed<StatsLegendDot>(r, kRed, "menos de 40%"),
                                     Gtk::make_managed<StatsLegendDot>(r, kGold, "40 a 79%"),
                                     Gtk::make_managed<StatsLegendDot>(r, kGreen, "80% ou mais")}),
                    Gtk::PACK_SHRINK);
  auto* takeaway = StatsTakeaway::of(r, roomRundownTakeaway(stats, mine));
  takeaway->set_margin_top(statsPx(12 * r.scaleFactor()));
  inner->pack_start(*takeaway, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<StatsPanel>(r, *inner), Gtk::PACK_SHRINK);
}

// ---- Head-to-head

namespace {

// Builds one titled set of chips in a single colour, used for both the won and the missed
// questions. A chip reads like Q7 25%, the second part being othersPct, and the longer explanation
// is in its tooltip.
Gtk::Widget* roomDuelGroup(const Responsive& r, const std::string& title, Color colour,
                           char32_t icon, const std::vector<RoomDuel>& duels) {
  auto* group = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  group->set_name("room-duel-group");
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  head->pack_start(*statsIcon(icon, r.icon(14), colour), Gtk::PACK_SHRINK);
  head->pack_start(*statsLabel(title, r.text(12.5), 700, colour), Gtk::PACK_EXPAND_WIDGET);
  group->pack_start(*head, Gtk::PACK_SHRINK);
  auto* chips = roomWrapRow(6);
  for (const auto& d : duels) {
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
    chip->set_name("room-duel-chip");
    chip->setPadding(EdgeInsets::symmetric(9, 4));
    chip->setPainter([colour](cairo_t* c, double w, double h) {
      // The half-pixel inset places the 1 px border on whole pixels, so it stays sharp and inside
      // the chip.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 8);
      canvas::setColour(c, colour.withOpacity(0.10));
      cairo_fill_preserve(c);
      canvas::setColour(c, colour.withOpacity(0.32));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    auto* q = statsLabel(fmt::format("Q{}", d.stat.questionOrder), r.text(12), 700, colour);
    q->set_ellipsize(Pango::ELLIPSIZE_NONE);
    chip->box().pack_start(*q, Gtk::PACK_SHRINK);
    auto* pct = statsLabel(fmt::format("{}%", d.othersPct), r.text(11), 500, kGrey);
    pct->set_ellipsize(Pango::ELLIPSIZE_NONE);
    chip->box().pack_start(*pct, Gtk::PACK_SHRINK);
    OverlayHost::attachTooltip(*chip, roomDuelTooltip(d));
    chips->add(*chip);
  }
  group->pack_start(*chips, Gtk::PACK_SHRINK);
  return group;
}

}  // namespace

RoomHeadToHead::RoomHeadToHead(const Responsive& r, const std::vector<MyAnswer>& mine,
                               const std::vector<QuestionStat>& stats)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-head-to-head");
  // buildRoomDuels picks which questions count as won or missed against the room; this constructor
  // only displays the two lists.
  const RoomDuels duels = buildRoomDuels(mine, stats);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const double gap = 12 * r.scaleFactor();
  // Without any duel the panel is still shown, only without its subtitle and chip groups, because
  // the takeaway at the end has something to say in that case too.
  if (duels.missed.empty() && duels.won.empty()) {
    inner->pack_start(*Gtk::make_managed<StatsPanelHeader>(r, "Você contra a sala", std::nullopt,
                                                           0xE2B4, kPurple),
                      Gtk::PACK_SHRINK);
  } else {
    inner->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                          r, "Você contra a sala",
                          std::string("Onde você destoou do resto da turma"), 0xE2B4, kPurple),
                      Gtk::PACK_SHRINK);
    // Wins come before misses, and an empty list drops its whole group, heading included.
    if (!duels.won.empty()) {
      auto* g =
          roomDuelGroup(r, "Você acertou e a maioria dos outros errou", kGreen, 0xE191, duels.won);
      g->set_margin_bottom(statsPx(gap));
      inner->pack_start(*g, Gtk::PACK_SHRINK);
    }
    if (!duels.missed.empty()) {
      auto* g =
          roomDuelGroup(r, "A maioria dos outros acertou e você errou", kRed, 0xE190, duels.missed);
      g->set_margin_bottom(statsPx(gap));
      inner->pack_start(*g, Gtk::PACK_SHRINK);
    }
  }
  inner->pack_start(*StatsTakeaway::of(r, roomHeadToHeadTakeaway(duels)), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<StatsPanel>(r, *inner), Gtk::PACK_SHRINK);
}

// ---- Answer key

RoomAnswerKeyCard::RoomAnswerKeyCard(const Responsive& r, const GabaritoQuestion& row,
                                     const std::optional<MyAnswer>& mine)
    : Surface(Gtk::ORIENTATION_VERTICAL, 7) {
  set_name("room-answer-key-card");
  // Grey means the student has no answer for this question, which is kept apart from a wrong one
  // in red.
  const Color tone = !mine ? kGrey : mine->isCorrect ? kGreen : kRed;
  setPadding(EdgeInsets::all(12));
  setPainter([tone](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, kRaised);
    cairo_fill_preserve(c);
    canvas::setColour(c, tone.withOpacity(0.45));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* q = statsLabel(fmt::format("Q{}", row.questionOrder), r.text(13), 800, kWhite);
  q->set_ellipsize(Pango::ELLIPSIZE_NONE);
  top->pack_start(*q, Gtk::PACK_EXPAND_WIDGET);
  // The student's own option is shown only when it was wrong; after a right answer it would repeat
  // the key. Children packed from the end run right to left, so this chip stands at the far right
  // and the key to its left.
  if (mine && !mine->isCorrect && mine->selectedLabel)
    top->pack_end(*Gtk::make_managed<StatsChip>(r, "Você " + *mine->selectedLabel, kRed),
                  Gtk::PACK_SHRINK);
  if (row.correctLabel)
    top->pack_end(*Gtk::make_managed<StatsChip>(r, "Gab. " + *row.correctLabel, kGreen),
                  Gtk::PACK_SHRINK);
  box().pack_start(*top, Gtk::PACK_SHRINK);
  const int64_t total = gabaritoTotalAnswers(row);
  // No distribution means there are no bars to draw, so the card ends with a short note.
  if (row.distribution.empty()) {
    box().pack_start(*statsLabel("Ninguém respondeu.", r.text(11), 400, kGrey), Gtk::PACK_SHRINK);
    return;
  }
  for (const auto& alt : row.distribution) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* label = statsLabel(alt.label, r.text(11.5), 700, alt.isCorrect ? kGreen : kLightGrey);
    // Minimum widths for the label here and the count below keep the bars of different options
    // starting and ending at the same place.
    label->set_size_request(16, -1);
    label->set_ellipsize(Pango::ELLIPSIZE_NONE);
    line->pack_start(*label, Gtk::PACK_SHRINK);
    // The share of the answers to this question: 6 out of 24 fills a quarter of the bar. A total
    // of zero gives an empty bar rather than a division by zero.
    const double fraction =
        total < 1 ? 0.0 : static_cast<double>(alt.count) / static_cast<double>(total);
    auto* bar = Gtk::make_managed<SimStatBar>(fraction, alt.isCorrect ? kGreen : kGrey, 5);
    bar->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
    auto* count = statsLabel(std::to_string(alt.count), r.text(11), 500, kLightGrey, false, 1);
    count->set_ellipsize(Pango::ELLIPSIZE_NONE);
    count->set_size_request(20, -1);
    line->pack_start(*count, Gtk::PACK_SHRINK);
    box().pack_start(*line, Gtk::PACK_SHRINK);
  }
}

RoomAnswerKeyGrid::RoomAnswerKeyGrid(const Responsive& r, const std::vector<GabaritoQuestion>& key,
                                     const std::vector<MyAnswer>& mine)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("room-answer-key-grid");
  // Finds the student's answer by question number, not by position, since the two lists need not
  // have the same length or order. The first answer wins if a number repeats.
  std::map<int64_t, MyAnswer> byOrder;
  for (const auto& a : mine) byOrder.emplace(a.questionOrder, a);
  const double gap = 10 * r.scaleFactor();
  // The column layout is worked out from the width the grid really gets, through this callback.
  // The gap is captured by value because the callback is used after the constructor has returned.
  grid_ = Gtk::make_managed<StatsFlowGrid>([gap](double w) { return answerKeyGridLayout(w, gap); },
                                           gap);
  for (const auto& row : key) {
    const auto it = byOrder.find(row.questionOrder);
    grid_->append(*Gtk::make_managed<RoomAnswerKeyCard>(
        r, row, it == byOrder.end() ? std::nullopt : std::optional<MyAnswer>(it->second)));
  }
  pack_start(*grid_, Gtk::PACK_SHRINK);
}

RoomAnswerKey::RoomAnswerKey(const Responsive& r, std::vector<GabaritoQuestion> gabarito,
                             std::vector<MyAnswer> myAnswers)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      wide_(r.width() >= 1024),
      gabarito_(std::move(gabarito)),
      myAnswers_(std::move(myAnswers)) {
  set_name("room-answer-key");
  // With an empty key nothing is built, so there is no header to tap and the toggle cannot be
  // reached from here.
  if (gabarito_.empty()) return;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* header = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_name("room-answer-key-header");
  header->setPadding(EdgeInsets::all(18));
  header->setOnTap([this] { toggle(); });
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(30, 30);
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 8);
    canvas::setColour(c, kGold.withOpacity(0.14));
    cairo_fill(c);
  });
  auto* key = statsIcon(0xE219, 15, kGold);
  key->set_halign(Gtk::ALIGN_CENTER);
  key->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*key, Gtk::PACK_EXPAND_WIDGET);
  header->box().pack_start(*badge, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*statsLabel("Gabarito da prova", 14, 700, kWhite), Gtk::PACK_SHRINK);
  texts->pack_start(*statsLabel(fmt::format("{} questões · o que cada um marcou", gabarito_.size()),
                                11, 400, kGrey),
                    Gtk::PACK_SHRINK);
  header->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // Wide: a chevron that turns half a turn as the key opens and closes.
  chevron_ =
      wide_ ? Gtk::make_managed<TurningGlyph>(0xE06D, 18, kGrey, std::chrono::milliseconds(220))
            : statsIcon(0xE06F, 18, kGrey);
  // On a narrow screen this is a plain icon that does not turn, because a tap opens a sheet
  // instead of expanding the card.
  chevron_->set_name("room-answer-key-chevron");
  chevron_->set_valign(Gtk::ALIGN_CENTER);
  header->box().pack_end(*chevron_, Gtk::PACK_SHRINK);
  inner->pack_start(*header, Gtk::PACK_SHRINK);
  // Only the wide form builds the grid in place. The narrow one has no reveal at all and hands the
  // stored key and answers to the sheet, which is why the widget keeps its own copies.
  if (wide_) {
    reveal_ = Gtk::make_managed<AnimatedReveal>(std::chrono::milliseconds(240),
                                                Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
    reveal_->set_name("room-answer-key-reveal");
    auto* grid = Gtk::make_managed<RoomAnswerKeyGrid>(r, gabarito_, myAnswers_);
    grid->set_margin_start(18);
    grid->set_margin_end(18);
    grid->set_margin_bottom(18);
    reveal_->add(*grid);
    inner->pack_start(*reveal_, Gtk::PACK_SHRINK);
  }
  // The panel gets no padding of its own, so the tappable header reaches its edges; the header and
  // the grid bring their own 18 px.
  pack_start(*Gtk::make_managed<StatsPanel>(r, *inner, EdgeInsets{}, kGold), Gtk::PACK_SHRINK);
}

// Opens the sheet on a narrow screen and leaves expanded_ untouched there; on a wide one it flips
// the state and moves the grid and the chevron with it.
void RoomAnswerKey::toggle() {
  if (!wide_) {
    showGabaritoSheet(*this, gabarito_, myAnswers_);
    return;
  }
  expanded_ = !expanded_;
  // The two casts hold only because wide_ is fixed at construction and the same flag chose the
  // types of reveal_ and chevron_. Move the early return above, or change what is built, and they
  // would point to the wrong type.
  static_cast<AnimatedReveal*>(reveal_)->setShown(expanded_);
  static_cast<TurningGlyph*>(chevron_)->setTurns(expanded_ ? 0.5 : 0);
}

// ---- Blocks and layouts

Gtk::Widget* roomBlockWidget(const Responsive& r, const RoomStats& s, RoomBlock block) {
  // The answer key leaves the switch and is built by the final return, so the function returns a
  // widget on all paths. A new RoomBlock value without its own case would also end up as an answer
  // key.
  switch (block) {
    case RoomBlock::header:
      return Gtk::make_managed<RoomHeaderCard>(r, s.room);
    case RoomBlock::podium:
      return Gtk::make_managed<RoomPodium>(r, s.leaderboard);
    case RoomBlock::rundown:
      return Gtk::make_managed<RoomQuestionRundown>(r, s.questionStats, s.myAnswers);
    case RoomBlock::headToHead:
      return Gtk::make_managed<RoomHeadToHead>(r, s.myAnswers, s.questionStats);
    case RoomBlock::answerKey:
      break;
  }
  return Gtk::make_managed<RoomAnswerKey>(r, s.gabarito, s.myAnswers);
}

RoomView::RoomView(const Responsive& r, const RoomStats& stats,
                   RoomStandingTile::OpenProfile openProfile)
    : wide_(r.width() >= 1024) {
  // The layout is chosen once from the width given here, so crossing 1024 later needs a new view.
  // RoomAnswerKey tests the same limit with the same Responsive, so its inline grid goes with the
  // two-column layout.
  set_name("room-view");
  // Scrolls only vertically; the content has to fit the width.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  const double pad = 16 * r.scaleFactor();
  const auto blocks = roomBlocks(stats, true);
  if (wide_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(pad));
    row->set_name("room-desktop-layout");
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    left->set_name("room-left-column");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Gaps are added before a block, except the first, so none is left over at the top or
      // bottom.
      if (i > 0) left->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      left->pack_start(*roomEnter(*roomBlockWidget(r, stats, blocks[i]), static_cast<int>(i), 16),
                       Gtk::PACK_SHRINK);
    }
    // Without a leaderboard there is no right column, and the blocks take the full width instead
    // of leaving a blank strip.
    if (stats.leaderboard.empty()) {
      row->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
    } else {
      auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      right->set_name("room-right-column");
      // The standings come in from the side (dy 0, dx 16) while the left column's blocks move
      // vertically, and index 1 puts them in step with the second block.
      right->pack_start(
          *roomEnter(*Gtk::make_managed<RoomStandings>(r, stats.leaderboard, openProfile), 1, 0,
                     16),
          Gtk::PACK_SHRINK);
      // The columns share the width left after the gap as 7 to 4: out of 1100 px the blocks get
      // 700 and the standings 400.
      auto* split = Gtk::make_managed<StatsFlexRow>(std::vector<double>{7, 4}, pad);
      split->append(*left);
      split->append(*right);
      row->pack_start(*split, Gtk::PACK_EXPAND_WIDGET);
    }
    row->set_margin_start(statsPx(pad));
    row->set_margin_end(statsPx(pad));
    row->set_margin_top(statsPx(pad));
    row->set_margin_bottom(statsPx(pad));
    // Caps the content at 1240, margins included, so that on very wide windows the lines and
    // charts do not stretch without limit.
    add(*Gtk::make_managed<MaxWidthBox>(*row, 1240));
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->set_name("room-mobile-layout");
    column->set_border_width(static_cast<guint>(statsPx(pad)));
    // The widgets are collected first so that the standings, which are not among the blocks, are
    // numbered and spaced like the rest and come last in the list.
    std::vector<Gtk::Widget*> items;
    for (auto b : blocks) items.push_back(roomBlockWidget(r, stats, b));
    if (!stats.leaderboard.empty())
      items.push_back(Gtk::make_managed<RoomStandings>(r, stats.leaderboard, openProfile));
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) column->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      column->pack_start(*roomEnter(*items[i], static_cast<int>(i), 16), Gtk::PACK_SHRINK);
    }
    add(*column);
  }
}

}  // namespace pexaro
