/*
 * Draws the waiting lobby of an exam room and passes the actions of host and members to a room
 * controller. The free functions build single pieces from plain values; the screen puts them
 * together from the controller's state. onControllerUpdate is the centre: it first decides whether
 * to leave, then queues an error message, and rebuilds the page only when viewKey differs from the
 * key of the last build. Actions that wait are coroutines, which check a lifetime observer after
 * waiting before they touch the screen. The countdown lies over the page and is kept apart from
 * its rebuilds.
 */
#include "features/screens/simulations/screens/simulation_wait_screen.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <glibmm/main.h>

#include "core/app/my_app.h"
#include "core/app/profile_routes.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/qr/pexaro_qr_code.h"
#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/lobby/lobby_rules.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

namespace pexaro {

namespace {

constexpr Color kLobbyViolet{palette::kBrandPurple};
constexpr Color kLobbyGold{palette::kAccentGold};
constexpr Color kLobbyGreen{palette::kSuccess};
constexpr Color kLobbyBlue{palette::kInfo};
constexpr Color kLobbyRed{palette::kErrorRed};
constexpr Color kLobbyGrey{palette::kGrey9A};
constexpr Color kLobbyCard{palette::kSurface};
constexpr Color kLobbyLine{palette::kDivider};
// How long the lobby's hover looks take to change (each through the motion rule).
constexpr std::chrono::milliseconds kLobbyMemberHover{160};
constexpr std::chrono::milliseconds kLobbyKickHover{140};
constexpr std::chrono::milliseconds kLobbyCodeActionHover{150};
constexpr std::chrono::milliseconds kLobbyOptionHover{150};

// Lucide glyphs.
constexpr char32_t kIcUsers = 0xE1A4, kIcUser = 0xE19F, kIcCrown = 0xE1D6, kIcUserMinus = 0xE1A1,
                   kIcUserPlus = 0xE1A2, kIcCopy = 0xE09E, kIcSend = 0xE152, kIcQr = 0xE1DF,
                   kIcLink = 0xE102, kIcRefresh = 0xE145, kIcPlay = 0xE13C, kIcHash = 0xE0EF,
                   kIcMessage = 0xE117, kIcClock = 0xE087, kIcTrophy = 0xE373, kIcBook = 0xE05F,
                   kIcSettings = 0xE154, kIcInfo = 0xE0F9, kIcAlert = 0xE193, kIcArrowLeft = 0xE048,
                   kIcTimer = 0xE1E0, kIcX = 0xE1B2, kIcLogOut = 0xE10E, kIcChevron = 0xE06F,
                   kIcPencil = 0xE1F9;

Gtk::Label* lobbyText(const std::string& text, LabelStyle style) {
  return styledLabel(text, style);
}

// Markup over a styled label: GTK lays the label's own attributes over its markup's, so the
// markup's (a bold pair) go on top of them instead.
void lobbySetMarkup(Gtk::Label& label, const std::string& markup) {
  PangoAttrList* parsed = nullptr;
  char* plain = nullptr;
  // Text that does not parse as markup is shown as it stands, tags included. This return comes
  // before anything has to be released.
  if (!pango_parse_markup(markup.c_str(), -1, 0, &parsed, &plain, nullptr, nullptr)) {
    label.set_text(markup);
    return;
  }
  // The parsed attributes count byte positions in the plain text, so the label must show exactly
  // that text for them to fit.
  label.set_text(plain);
  PangoAttrList* attrs = gtk_label_get_attributes(label.gobj());
  // The list returned by the label belongs to the label, so a copy is extended. A label without
  // attributes gives null and starts from an empty list.
  attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
  // The filter serves as a loop here. Returning FALSE leaves each attribute in parsed, and the
  // copy inserted into attrs belongs to attrs. Inserting after the label's own attributes is what
  // lets bold win over the style's weight.
  pango_attr_list_filter(
      parsed,
      [](PangoAttribute* a, gpointer into) {
        pango_attr_list_insert(static_cast<PangoAttrList*>(into), pango_attribute_copy(a));
        return FALSE;
      },
      attrs);
  // The label takes its own reference, so this function still has to drop both lists and free the
  // plain text.
  gtk_label_set_attributes(label.gobj(), attrs);
  pango_attr_list_unref(attrs);
  pango_attr_list_unref(parsed);
  g_free(plain);
}

// Centring takes two settings: xalign places the text block in the label, and the justification
// centres wrapped lines against each other. The style is taken by value, so the caller's stays as
// it was.
Gtk::Label* lobbyCentred(const std::string& text, LabelStyle style) {
  style.wrap = true;
  style.xalign = 0.5;
  auto* l = styledLabel(text, style);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  return l;
}

Surface* lobbyCard(Gtk::Orientation o, int spacing, Color tint = kLobbyCard,
                   Color border = kLobbyLine) {
  auto* card = Gtk::make_managed<Surface>(o, spacing);
  card->setPadding(EdgeInsets::all(16));
  // The colours are captured by value because the painter runs at draw time, long after this
  // function has returned.
  card->setPainter([tint, border](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, tint, border);
  });
  return card;
}

Surface* lobbyPill(const std::string& text, Color colour) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  pill->setPadding(EdgeInsets::symmetric(10, 3));
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->setPainter([colour](cairo_t* c, double w, double h) {
    // One colour gives the text, a 15 % fill and a 40 % border. The radius is far larger than half
    // of any pill's height, which asks for fully round ends.
    canvas::borderedRect(c, w, h, 999, colour.withOpacity(0.15), colour.withOpacity(0.4));
  });
  pill->box().pack_start(*lobbyText(text, {12, 700, colour}), Gtk::PACK_SHRINK);
  return pill;
}

// Expects a fraction from 0 to 1, as lobbyFraction returns it; a larger one would draw past the
// track. The value is fixed at build time, so a new count needs a new bar.
Gtk::Widget* lobbyProgressBar(double fraction, Color value) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  bar->set_size_request(-1, 6);
  bar->set_valign(Gtk::ALIGN_CENTER);
  bar->signal_draw().connect([bar, fraction, value](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
    canvas::roundedRect(cr->cobj(), 0, 0, w, h, h / 2);
    canvas::setColour(cr->cobj(), kLobbyLine);
    cairo_fill(cr->cobj());
    if (fraction > 0) {
      // The filled part is at least as wide as it is high, so its round ends keep their shape. On
      // a bar 300 wide and 6 high, a fraction of 0.01 would give 3 and is drawn as 6. A fraction
      // of 0 skips this and leaves the bare track.
      canvas::roundedRect(cr->cobj(), 0, 0, std::max(h, w * fraction), h, h / 2);
      canvas::setColour(cr->cobj(), value);
      cairo_fill(cr->cobj());
    }
    return true;
  });
  return bar;
}

double lobbyFraction(int64_t count, int64_t max) {
  // A room without a positive limit counts as full, which also avoids a division by zero.
  // Otherwise 3 of 4 gives 0.75, and 5 of 4 is held at 1.
  if (max <= 0) return 1;
  return std::clamp(static_cast<double>(count) / static_cast<double>(max), 0.0, 1.0);
}

// The breathing badge: opacity between 60 % and 100 % every 1.4 s.
class LobbyPulseBadge : public Gtk::DrawingArea {
 public:
  // The icon itself is not drawn by this class. It only selects the form: 0 gives a bare dot, any
  // other value gives the rings, over which the caller lays a glyph.
  LobbyPulseBadge(char32_t icon, Color accent, double side) : icon_(icon), accent_(accent) {
    set_size_request(static_cast<int>(side), static_cast<int>(side));
    set_halign(Gtk::ALIGN_CENTER);
    start_ = g_get_monotonic_time();
    // Asks for a redraw on each frame; returning true keeps the callback installed. The phase is
    // worked out from the clock in on_draw, so skipped frames do not slow the breathing.
    add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      queue_draw();
      return true;
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    // A bare dot (no icon) breathes between 40 % and 100 % every 1.2 s.
    const bool dot = icon_ == 0;
    const double period = dot ? 1200000.0 : 1400000.0, low = dot ? 0.4 : 0.6;
    // With reduced motion t stays at 1, which gives phase 1, eased 1 and pulse 1: the badge stands
    // still at full strength.
    const double t = AppMotion::isReduced(MotionPreferences::contextFor(this))
                         ? 1.0
                         : std::fmod((g_get_monotonic_time() - start_) / period, 2.0);
    // t runs from 0 to 2 and is folded into a rise and a fall, each one period long, so there is
    // no jump where it wraps. An icon badge 2.1 s after its start has t = 1.5 and phase 0.5, on
    // the way down.
    const double phase = t < 1 ? t : 2 - t;
    // Eases in and out with a quadratic curve. Phase 0.25 gives 0.125, and for an icon badge that
    // is a pulse of 0.6 + 0.4 * 0.125 = 0.65.
    const double eased = phase < 0.5 ? 2 * phase * phase : 1 - std::pow(-2 * phase + 2, 2) / 2;
    const double pulse = low + (1 - low) * eased;
    cairo_t* c = cr->cobj();
    if (dot) {
      cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 2 * M_PI);
      canvas::setColour(c, accent_.withOpacity(pulse));
      cairo_fill(c);
      return true;
    }
    // The rings are collected in a group and painted once with the pulse as alpha. It multiplies
    // with the pulse already in their colours: at 0.6 the outer disc ends at 0.12 * 0.6 * 0.6,
    // about 0.043.
    cairo_push_group(c);
    // Leaves room for the outer disc, which is 4 larger. A side of 76 gives r = 32 and an outer
    // radius of 36, inside the 38 available.
    const double r = std::min(w, h) / 2 - 6;
    cairo_arc(c, w / 2, h / 2, r + 4, 0, 2 * M_PI);
    canvas::setColour(c, accent_.withOpacity(0.12 * pulse));
    cairo_fill(c);
    cairo_arc(c, w / 2, h / 2, r, 0, 2 * M_PI);
    canvas::setColour(c, accent_.withOpacity(0.18));
    cairo_fill_preserve(c);
    canvas::setColour(c, accent_.withOpacity(0.5 * pulse));
    cairo_set_line_width(c, 2);
    cairo_stroke(c);
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, pulse);
    return Gtk::DrawingArea::on_draw(cr);
  }

 private:
  char32_t icon_;
  Color accent_;
  // Microseconds of the monotonic clock, so a change of the system time does not make the
  // animation jump.
  gint64 start_;
};

// ---- Status header -------------------------------------------------------------------------

Gtk::Widget* lobbyStatusHeader(const SimulationRoom& room, bool isHost, bool isSolo,
                               int64_t memberCount) {
  const auto colourKey = room.color();
  // The room's own colour tints the badge, the glyph and the message box; a room without one takes
  // violet.
  const Color accent = colourKey ? AppTheme::roomColor(*colourKey) : kLobbyViolet;
  char32_t icon = simkit::roomStyleIcon(room.icon(), room.mode());
  // Finds out whether the room's icon key is recognised by comparing its glyph with the one given
  // for no key at all, both in classic mode. A key that leads to that same default glyph therefore
  // counts as not recognised.
  const bool known =
      room.icon() && simkit::roomStyleIcon(room.icon(), SimulationMode::classic) !=
                         simkit::roomStyleIcon(std::nullopt, SimulationMode::classic);
  // Only a classic room without a recognised icon gets the person or group glyph. The other modes
  // keep the glyph that roomStyleIcon chose for them.
  if (!known && room.mode() == SimulationMode::classic) icon = isSolo ? kIcUser : kIcUsers;

  auto* card = lobbyCard(Gtk::ORIENTATION_VERTICAL, 10);
  card->set_name("lobby-status-header");
  auto* badgeStack = Gtk::make_managed<Gtk::Overlay>();
  badgeStack->set_halign(Gtk::ALIGN_CENTER);
  // The badge paints the breathing rings, and the glyph is a separate widget on top, so the glyph
  // itself keeps a steady opacity.
  badgeStack->add(*Gtk::make_managed<LobbyPulseBadge>(icon, accent, 76));
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 30, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  badgeStack->add_overlay(*glyph);
  card->box().pack_start(*badgeStack, Gtk::PACK_SHRINK);
  if (room.mode() != SimulationMode::classic) {
    auto* chip = Gtk::make_managed<SimModeChip>(room.mode());
    chip->set_halign(Gtk::ALIGN_CENTER);
    card->box().pack_start(*chip, Gtk::PACK_SHRINK);
  }
  auto* title = lobbyCentred(room.title, {20, 700});
  // A long title is cut with an ellipsis after two lines, so it cannot push the rest of the card
  // down.
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_name("lobby-title");
  card->box().pack_start(*title, Gtk::PACK_SHRINK);
  card->box().pack_start(
      *lobbyCentred(lobbyStatusLine(isSolo, isHost), {13, 400, palette::kGreyC8}),
      Gtk::PACK_SHRINK);
  std::string message = room.message().value_or("");
  // Trims blanks and line breaks at both ends. For "  oi \n" the first kept index is 2 and the
  // last is 3, which gives "oi". A message of blanks alone becomes empty and gets no box.
  const auto b = message.find_first_not_of(" \t\r\n");
  message =
      b == std::string::npos ? "" : message.substr(b, message.find_last_not_of(" \t\r\n") - b + 1);
  if (!message.empty()) {
    auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    box->setPadding(EdgeInsets::all(12));
    box->setPainter([accent](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 12, accent.withOpacity(0.1), accent.withOpacity(0.3));
    });
    auto* ic = Gtk::make_managed<GlyphIcon>(kIcMessage, 16, accent);
    ic->set_valign(Gtk::ALIGN_START);
    box->box().pack_start(*ic, Gtk::PACK_SHRINK);
    // Bold and italic pairs are drawn; every other character is shown as typed.
    auto* text = lobbyText("", {13, 400, palette::kGreyE0, 0, 1.4, true});
    lobbySetMarkup(*text, lobbyMessageMarkup(message));
    text->set_name("lobby-message");
    box->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    card->box().pack_start(*box, Gtk::PACK_SHRINK);
  }
  const auto rules = lobbyRules(room);
  if (!rules.empty()) {
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_halign(Gtk::ALIGN_CENTER);
    flow->set_column_spacing(6);
    flow->set_row_spacing(6);
    flow->set_max_children_per_line(6);
    // A single rule asks for one child per line and more rules for at least two, so the minimum is
    // not above the number of chips.
    flow->set_min_children_per_line(static_cast<guint>(std::min<size_t>(rules.size(), 2)));
    for (const auto& rule : rules) {
      auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
      chip->setPadding(EdgeInsets::symmetric(10, 4));
      chip->setPainter([](cairo_t* c, double w, double h) {
        canvas::roundedRect(c, 0, 0, w, h, 999);
        canvas::setColour(c, palette::kTileBorder);
        cairo_fill(c);
      });
      chip->box().pack_start(*lobbyText(rule, {11, 500, palette::kGreyC8}), Gtk::PACK_SHRINK);
      flow->add(*chip);
    }
    card->box().pack_start(*flow, Gtk::PACK_SHRINK);
  }
  if (!isSolo) {
    // The count here comes from the caller, which passes the size of the loaded member list. The
    // desktop banner shows the count stored in the room instead. A solo room skips this whole
    // block, so its count is not drawn.
    const bool full = memberCount >= room.maxMembers;
    card->box().pack_start(*lobbyProgressBar(lobbyFraction(memberCount, room.maxMembers),
                                             full ? kLobbyGreen : kLobbyViolet),
                           Gtk::PACK_SHRINK);
    card->box().pack_start(
        *lobbyCentred(full ? "Sala cheia! O host pode iniciar."
                           : std::to_string(memberCount) + " de " +
                                 std::to_string(room.maxMembers) + " participantes",
                      {12, full ? 600 : 400, full ? kLobbyGreen : kLobbyGrey}),
        Gtk::PACK_SHRINK);
  }
  return card;
}

// ---- Configuration card --------------------------------------------------------------------

Gtk::Widget* lobbyConfigCard(const SimulationRoom& room,
                             const std::optional<std::string>& olympiad) {
  auto* card = lobbyCard(Gtk::ORIENTATION_VERTICAL, 0);
  card->set_name("lobby-config-card");
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(18);
  flow->set_row_spacing(8);
  flow->set_max_children_per_line(8);
  flow->set_min_children_per_line(3);
  // Without a colour the icon is grey and the text light; a given colour is used for both.
  auto entry = [flow](char32_t icon, const std::string& label, std::optional<Color> colour) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 14, colour.value_or(kLobbyGrey)),
                    Gtk::PACK_SHRINK);
    row->pack_start(*lobbyText(label, {13, 600, colour.value_or(palette::kGreyE0)}),
                    Gtk::PACK_SHRINK);
    flow->add(*row);
  };
  // The two kinds exclude each other. An olympiad whose name is missing or empty falls back to the
  // general word, so the entry is not blank.
  if (room.isEnem())
    entry(kIcBook, "ENEM", kLobbyBlue);
  else
    entry(kIcTrophy, olympiad && !olympiad->empty() ? *olympiad : "Olimpíada", kLobbyGold);
  entry(kIcHash, std::to_string(room.questionCount()) + " questões", std::nullopt);
  entry(kIcClock, room.durationLabel(), std::nullopt);
  // Level and stage use 0 for not set and are then left out. The year is a real optional, so it is
  // tested for presence.
  if (room.levelConfig() != 0)
    entry(kIcInfo, "N" + std::to_string(room.levelConfig()), std::nullopt);
  if (room.stageConfig() != 0)
    entry(kIcInfo, std::to_string(room.stageConfig()) + "ª Fase", std::nullopt);
  if (room.yearConfig()) entry(kIcClock, std::to_string(*room.yearConfig()), std::nullopt);
  card->box().pack_start(*flow, Gtk::PACK_SHRINK);
  return card;
}

// ---- Members -------------------------------------------------------------------------------

Gtk::Widget* lobbyKickButton(std::function<void()> onTap, bool busy) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name("lobby-kick");
  b->setPadding(EdgeInsets::all(7));
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  setPointerCursor(*b);
  GlyphIcon* icon = nullptr;
  // While a removal is running the button shows a spinner and gets no tap handler, so a second
  // press does nothing.
  if (busy) {
    b->box().pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, kLobbyRed), Gtk::PACK_SHRINK);
  } else {
    icon = Gtk::make_managed<GlyphIcon>(kIcUserMinus, 16, kLobbyGrey);
    b->box().pack_start(*icon, Gtk::PACK_SHRINK);
    b->setOnTap(std::move(onTap));
  }
  LookMotion& hover = LookMotion::hover(*b, kLobbyKickHover);
  // The painter reads the hover value at each draw, so the colour follows the motion without new
  // widgets.
  b->setPainter([&hover](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(
        c, Color::lerp(palette::kRaisedSurface, kLobbyRed.withOpacity(0.18), hover.value()));
    cairo_fill(c);
  });
  // The glyph is a widget of its own and is not coloured by the button's painter, so it follows
  // the hover through onStep. The busy form has no glyph, hence the test.
  if (icon)
    hover.onStep(
        [icon, &hover] { icon->setColour(Color::lerp(kLobbyGrey, kLobbyRed, hover.value())); });
  return b;
}

Gtk::Widget* lobbyMemberTile(const RoomMember& m, bool isMe, bool isHost, bool canKick,
                             bool kickBusy, std::function<void()> onKick,
                             std::function<void()> onOpen) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name(isMe ? "lobby-member-me" : "lobby-member");
  tile->setPadding(EdgeInsets::symmetric(12, 10));
  tile->setHoverable(true);
  LookMotion& hover = LookMotion::hover(*tile, kLobbyMemberHover);
  // The border marks the viewer's own tile at all times; hovering changes only the fill.
  tile->setPainter([&hover, isMe](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12,
                         Color::lerp(palette::kGrey22, palette::kGrey2C, hover.value()),
                         isMe ? kLobbyViolet : kLobbyLine);
  });
  auto* avatarStack = Gtk::make_managed<Gtk::Overlay>();
  UserAvatarOptions ao;
  // An empty configuration leaves the option unset instead of passing an empty value on.
  if (!m.avatarConfig.empty()) ao.avatarConfig = m.avatarConfig;
  ao.showBorder = true;
  if (isHost) ao.borderColor = kLobbyGold;
  avatarStack->add(*Gtk::make_managed<UserAvatarWidget>(m.userId, m.displayName(), 38, ao));
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(11, 11);
  dot->set_halign(Gtk::ALIGN_END);
  dot->set_valign(Gtk::ALIGN_END);
  // A disc of radius 5.5 in the tile's resting grey lies under the green one of radius 4, which
  // leaves a ring of 1.5 that sets the dot off from the avatar. The dot looks the same on each
  // tile; it reads nothing from the member.
  dot->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_arc(cr->cobj(), 5.5, 5.5, 5.5, 0, 2 * M_PI);
    canvas::setColour(cr->cobj(), palette::kGrey22);
    cairo_fill(cr->cobj());
    cairo_arc(cr->cobj(), 5.5, 5.5, 4, 0, 2 * M_PI);
    canvas::setColour(cr->cobj(), kLobbyGreen);
    cairo_fill(cr->cobj());
    return true;
  });
  avatarStack->add_overlay(*dot);
  avatarStack->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*avatarStack, Gtk::PACK_SHRINK);

  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  LabelStyle nameStyle{14, 600};
  nameStyle.ellipsize = true;
  auto* name = lobbyText(m.displayName(), nameStyle);
  name->set_name("lobby-member-name");
  nameRow->pack_start(*name, Gtk::PACK_SHRINK);
  if (isMe) nameRow->pack_start(*lobbyPill("Você", kLobbyViolet), Gtk::PACK_SHRINK);
  col->pack_start(*nameRow, Gtk::PACK_SHRINK);
  const std::string username = m.username.value_or("");
  // The second line is dropped when it would repeat the display name above it.
  if (!username.empty() && username != m.displayName())
    col->pack_start(*lobbyText("@" + username, {12, 400, kLobbyGrey}), Gtk::PACK_SHRINK);
  tile->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  if (isHost) {
    auto* crown = Gtk::make_managed<GlyphIcon>(kIcCrown, 18, kLobbyGold);
    crown->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*crown, Gtk::PACK_SHRINK);
  }
  // Must agree with the removable test in lobbyFillMembers, which decides whether a kick function
  // exists. Loosened here alone, the button would appear with nothing behind it.
  if (canKick && !isMe && !isHost)
    tile->box().pack_start(*lobbyKickButton(std::move(onKick), kickBusy), Gtk::PACK_SHRINK);
  // Without an open function the tile still reacts to hovering but has neither a tap handler nor
  // the pointer cursor.
  if (onOpen) {
    tile->setOnTap(std::move(onOpen));
    setPointerCursor(*tile);
  }
  return tile;
}

Gtk::Widget* lobbyEmptySlot() {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name("lobby-empty-slot");
  tile->setPadding(EdgeInsets::symmetric(12, 10));
  tile->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12, palette::kPanel, palette::kGrey2C);
  });
  auto* circle = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  circle->setPadding(EdgeInsets::all(10));
  circle->setPainter([](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, palette::kTile);
    cairo_fill(c);
  });
  circle->box().pack_start(*Gtk::make_managed<GlyphIcon>(kIcUserPlus, 18, palette::kGrey6A),
                           Gtk::PACK_SHRINK);
  tile->box().pack_start(*circle, Gtk::PACK_SHRINK);
  auto* text = lobbyText("", {13, 400, palette::kGrey7A});
  text->set_markup("<i>Aguardando jogador...</i>");
  text->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*text, Gtk::PACK_SHRINK);
  return tile;
}

struct LobbyMembersInput {
  // Borrowed from the controller and read only while lobbyFillMembers runs. The tiles must not
  // keep it, as the list can change before a tile is pressed.
  const std::vector<RoomMember>* members;
  int64_t maxMembers;
  std::string hostId, currentUserId;
  // kickBusy is one flag for the whole room: while one removal runs, each removable member's
  // button shows the spinner.
  bool canKick, kickBusy;
  std::function<void(std::string)> onKick;
};

// Another member's profile, on the next frame (never inside the tile's own handler).
void lobbyOpenProfile(const std::string& username) {
  // The name is captured by value, since the tile it came from may be gone by the next frame.
  beforeNextFrame([username] { ProfileRoutes::open(appRouter(), username); });
}

void lobbyFillMembers(Gtk::Box& into, const LobbyMembersInput& in) {
  for (const auto& m : *in.members) {
    const bool me = m.userId == in.currentUserId, host = m.userId == in.hostId;
    // The host cannot be removed, and nobody can remove themselves, whatever canKick says.
    const bool removable = in.canKick && !me && !host;
    std::function<void()> kick;
    // Copies of the function and the user id go into the closure. A reference to m would point
    // into the controller's list, which may have changed by the time of the press.
    if (removable) kick = [f = in.onKick, id = m.userId] { f(id); };
    std::function<void()> open;
    // The viewer's own tile and members without a username stay without a profile action, since
    // the profile is opened by username.
    if (!me && m.username && !m.username->empty())
      open = [username = *m.username] { lobbyOpenProfile(username); };
    into.pack_start(
        *lobbyMemberTile(m, me, host, in.canKick, removable && in.kickBusy, kick, std::move(open)),
        Gtk::PACK_SHRINK);
  }
  // lobbyFreeSeats splits the free places into a number of placeholder tiles and, when it gives
  // one, a line of text that follows them.
  const auto seats = lobbyFreeSeats(in.maxMembers, static_cast<int64_t>(in.members->size()));
  for (int i = 0; i < seats.tiles; ++i) into.pack_start(*lobbyEmptySlot(), Gtk::PACK_SHRINK);
  if (seats.moreLine) {
    auto* more = lobbyCentred(*seats.moreLine, {12, 500, kLobbyGrey});
    more->set_name("lobby-more-seats");
    into.pack_start(*more, Gtk::PACK_SHRINK);
  }
}

Gtk::Widget* lobbyMembersHeader(int64_t count, int64_t max) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*Gtk::make_managed<GlyphIcon>(kIcUsers, 18, kLobbyViolet), Gtk::PACK_SHRINK);
  row->pack_start(*lobbyText("Participantes", {15, 700}), Gtk::PACK_SHRINK);
  // Violet while places are free and green from count >= max on, the same rule as in the header's
  // progress bar.
  auto* badge = lobbyPill(std::to_string(count) + " / " + std::to_string(max),
                          count >= max ? kLobbyGreen : kLobbyViolet);
  badge->set_name("lobby-count-badge");
  row->pack_end(*badge, Gtk::PACK_SHRINK);
  return row;
}

// ---- Code panel ----------------------------------------------------------------------------

Gtk::Widget* lobbyCodeAction(char32_t icon, const std::string& label, std::function<void()> onTap,
                             Color accent, bool busy, bool primary) {
  // An empty function is enough to disable the button: it loses hover, cursor and tap handler and
  // turns grey. Callers use this to switch an action off without a separate flag.
  const bool enabled = static_cast<bool>(onTap) && !busy;
  const Color fg = !enabled ? kLobbyGrey : primary ? palette::kWhite : accent;
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  b->set_name("lobby-code-action");
  b->setPadding(EdgeInsets::symmetric(12, 8));
  b->setHoverable(enabled);
  if (busy)
    b->box().pack_start(*Gtk::make_managed<ArcSpinner>(14, 2, fg), Gtk::PACK_SHRINK);
  else
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 15, fg), Gtk::PACK_SHRINK);
  b->box().pack_start(*lobbyText(label, {12, 600, fg}), Gtk::PACK_SHRINK);
  LookMotion& hover = LookMotion::hover(*b, kLobbyCodeActionHover);
  b->setPainter([&hover, enabled, primary, accent](cairo_t* c, double w, double h) {
    // These are the colours of a disabled button. A primary button goes from 85 % fill to 100 % on
    // hover, so halfway it has 92.5 %. The others fade a 14 % fill in and raise the border from 35
    // % to 70 %.
    Color fill = palette::kTransparent, border = kLobbyGrey.withOpacity(0.5);
    const double t = hover.value();
    if (enabled && primary) {
      fill = accent.withOpacity(0.85 + 0.15 * t);
      border = accent;
    } else if (enabled) {
      fill = accent.withOpacity(0.14 * t);
      border = accent.withOpacity(0.35 + 0.35 * t);
    }
    canvas::borderedRect(c, w, h, 10, fill, border);
  });
  if (enabled) {
    setPointerCursor(*b);
    b->setOnTap(std::move(onTap));
  }
  return b;
}

// Both layouts fill this struct by position, with code, the two flags and then five empty
// functions, and set the functions by name afterwards. A field added or moved here must be matched
// in both places.
struct LobbyCodeInput {
  std::string code;
  bool isHost, regenerateBusy;
  std::function<void()> onRegenerate, onCopyLink, onShowQr, onShare, onInviteFriends;
};

Gtk::Widget* lobbyCodeDisplay(Gtk::Widget& context, const LobbyCodeInput& in, bool wide) {
  auto* card = lobbyCard(Gtk::ORIENTATION_VERTICAL, 14, kLobbyViolet.withOpacity(0.08),
                         kLobbyViolet.withOpacity(0.5));
  card->set_name("lobby-code-display");
  // Paints a diagonal gradient from faint violet to fainter gold with a violet outline, in place
  // of the flat card look.
  card->setPainter([](cairo_t* c, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    const Color a = kLobbyViolet.withOpacity(0.14), b = kLobbyGold.withOpacity(0.06);
    cairo_pattern_add_color_stop_rgba(p, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
    cairo_pattern_add_color_stop_rgba(p, 1, b.redF(), b.greenF(), b.blueF(), b.opacity());
    // The inset of 0.5 centres the line of width 1 on the pixel row, so it is drawn sharp and is
    // not cut off at the edge.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
    cairo_set_source(c, p);
    cairo_fill_preserve(c);
    // The context holds its own reference to the pattern, so this one can be dropped here.
    cairo_pattern_destroy(p);
    canvas::setColour(c, kLobbyViolet.withOpacity(0.5));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* caption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  caption->set_halign(Gtk::ALIGN_CENTER);
  caption->pack_start(*Gtk::make_managed<GlyphIcon>(kIcHash, 13, kLobbyGrey), Gtk::PACK_SHRINK);
  caption->pack_start(*lobbyText("CÓDIGO DA SALA", {11, 700, kLobbyGrey, 1.2}), Gtk::PACK_SHRINK);
  card->box().pack_start(*caption, Gtk::PACK_SHRINK);

  const int side = wide ? 46 : 38;
  auto* digits = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  digits->set_halign(Gtk::ALIGN_CENTER);
  digits->set_name("lobby-code-digits");
  // One box is made for each byte, so the loop relies on a code made of single-byte characters
  // such as plain letters and digits.
  for (char ch : in.code) {
    auto* d = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    d->set_size_request(side, side + 10);
    d->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 10, palette::kGrey1C, kLobbyViolet.withOpacity(0.8));
    });
    LabelStyle s{wide ? 24.0 : 20.0, 800, kLobbyGold};
    s.family = "Monospace";
    s.xalign = 0.5;
    auto* l = lobbyText(std::string(1, ch), s);
    l->set_valign(Gtk::ALIGN_CENTER);
    d->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
    digits->pack_start(*d, Gtk::PACK_SHRINK);
  }
  card->box().pack_start(*digits, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::FlowBox>();
  actions->set_selection_mode(Gtk::SELECTION_NONE);
  actions->set_halign(Gtk::ALIGN_CENTER);
  actions->set_column_spacing(8);
  actions->set_row_spacing(8);
  actions->set_max_children_per_line(6);
  actions->set_min_children_per_line(wide ? 3 : 2);
  actions->set_homogeneous(false);
  const std::string code = in.code;
  Gtk::Widget* ctx = &context;
  // The tap handler keeps a raw pointer to the context for its message; this observer tells it
  // whether that widget still exists.
  auto alive = widgetLifetime(context);
  actions->add(*lobbyCodeAction(
      kIcCopy, "Copiar código",
      [ctx, alive, code] {
        if (!alive) return;
        Gtk::Clipboard::get()->set_text(code);
        AppMessageOptions o;
        o.duration = std::chrono::seconds(2);
        AppMessage::success(*ctx, "Código copiado!", o);
      },
      kLobbyViolet, false, true));
  actions->add(*lobbyCodeAction(kIcSend, "Enviar convite", in.onShare, kLobbyGreen, false, false));
  actions->add(*lobbyCodeAction(kIcUserPlus, "Convidar quem sigo", in.onInviteFriends, kLobbyBlue,
                                false, false));
  actions->add(*lobbyCodeAction(kIcQr, "QR code", in.onShowQr, kLobbyBlue, false, false));
  actions->add(*lobbyCodeAction(kIcLink, "Copiar link", in.onCopyLink, kLobbyBlue, false, false));
  // Shown to the host only. While a new code is being made the action gets an empty function,
  // which disables it, together with the spinner and the changed label.
  if (in.isHost && in.onRegenerate)
    actions->add(*lobbyCodeAction(kIcRefresh, in.regenerateBusy ? "Regenerando..." : "Novo código",
                                  in.regenerateBusy ? std::function<void()>() : in.onRegenerate,
                                  kLobbyGold, in.regenerateBusy, false));
  // The flow box wraps each button in a child of its own, and those wrappers are what get_children
  // returns here. Centring them keeps a button at its natural width instead of stretching it over
  // its column.
  for (auto* child : actions->get_children()) child->set_halign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*actions, Gtk::PACK_SHRINK);
  return card;
}

// ---- Start bar -----------------------------------------------------------------------------

Gtk::Widget* lobbyHostControls(bool isHost, bool canStart, bool isSolo, bool startBusy,
                               bool membersLoaded, std::function<void()> onStart) {
  auto* bar = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  bar->set_name("lobby-host-controls");
  bar->setPadding(EdgeInsets{16, 12, 16, 16});
  bar->setPainter([](cairo_t* c, double w, double h) {
    canvas::setColour(c, palette::kPanel);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    canvas::setColour(c, kLobbyLine);
    cairo_rectangle(c, 0, 0, w, 1);
    cairo_fill(c);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  if (isHost) {
    // Both conditions are needed: canStart is the controller's permission, and startBusy blocks a
    // second press while the first start is under way.
    const bool enabled = canStart && !startBusy;
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    b->set_name("lobby-start");
    b->setPadding(EdgeInsets::symmetric(20, 14));
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->set_halign(Gtk::ALIGN_CENTER);
    const Color fg = enabled ? palette::kWhite : palette::kGrey8A;
    if (startBusy)
      content->pack_start(*Gtk::make_managed<ArcSpinner>(18, 2, fg), Gtk::PACK_SHRINK);
    else
      content->pack_start(*Gtk::make_managed<GlyphIcon>(kIcPlay, 18, fg), Gtk::PACK_SHRINK);
    content->pack_start(*lobbyText(lobbyStartLabel(isSolo, startBusy), {15, 700, fg}),
                        Gtk::PACK_SHRINK);
    b->box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    b->setHoverable(enabled);
    b->setPainter([b, enabled](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 14);
      canvas::setColour(c, enabled ? (b->hovered() ? palette::kLobbyPurpleHover : kLobbyViolet)
                                   : palette::kDivider);
      cairo_fill(c);
    });
    // A disabled button gets no tap handler at all, so the grey look and the behaviour cannot
    // drift apart.
    if (enabled) {
      setPointerCursor(*b);
      b->setOnTap(std::move(onStart));
    } else {
      setPointerCursor(*b, "not-allowed");
    }
    inner->pack_start(*b, Gtk::PACK_SHRINK);
    // membersLoaded arrives as "the member list is not empty". The hint is therefore for the host
    // of a group room whose list is still empty, and it disappears as soon as the start is
    // running.
    if (!isSolo && !membersLoaded && !startBusy) {
      auto* hint = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      hint->set_halign(Gtk::ALIGN_CENTER);
      hint->pack_start(*Gtk::make_managed<GlyphIcon>(kIcInfo, 12, kLobbyGrey), Gtk::PACK_SHRINK);
      hint->pack_start(
          *lobbyText("Você pode iniciar a qualquer momento, mesmo sozinho", {11, 400, kLobbyGrey}),
          Gtk::PACK_SHRINK);
      inner->pack_start(*hint, Gtk::PACK_SHRINK);
    }
  } else {
    // A member gets a waiting line where the host has the button; onStart and canStart are not
    // used on this branch.
    auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    box->set_name("lobby-waiting-host");
    box->setPadding(EdgeInsets::symmetric(16, 14));
    box->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 14, kLobbyViolet.withOpacity(0.1),
                           kLobbyViolet.withOpacity(0.3));
    });
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    content->set_halign(Gtk::ALIGN_CENTER);
    content->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, kLobbyViolet), Gtk::PACK_SHRINK);
    // One-off: the waiting line.
    content->pack_start(*lobbyText("Aguardando o host iniciar...", {14, 600, Color(0xFFD8C2E0)}),
                        Gtk::PACK_SHRINK);
    box->box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    inner->pack_start(*box, Gtk::PACK_SHRINK);
  }
  bar->box().pack_start(*Gtk::make_managed<MaxWidthBox>(*inner, 560), Gtk::PACK_SHRINK);
  return bar;
}

// ---- Dialogs -------------------------------------------------------------------------------

struct LobbyDialogButton {
  std::string label;
  std::optional<Color> fill;  // none: a text button
  char32_t icon = 0;
  // What lobbyAsk returns when this button is pressed. The callers go on only with true, so a
  // button left at the default counts as a refusal.
  bool answer = false;
};

// An alert on the dialog grey; answers the pressed button's value, or none when dismissed.
Task<std::optional<bool>> lobbyAsk(Gtk::Widget& context, const std::string& title,
                                   const std::string& text,
                                   std::vector<LobbyDialogButton> buttons) {
  auto* host = OverlayHost::of(context);
  // Without an overlay host there is nowhere to show the question. Callers treat the missing
  // answer as a refusal, so nothing is done unasked.
  if (!host) co_return std::nullopt;
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("lobby-dialog");
  box->setPadding(EdgeInsets::all(22));
  box->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, kLobbyCard, palette::kGrey44);
  });
  box->box().pack_start(*lobbyText(title, {17, 700}), Gtk::PACK_SHRINK);
  box->box().pack_start(*lobbyText(text, {14, 400, palette::kGreyC8, 0, 1.5, true}),
                        Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_END);
  for (const auto& bt : buttons) {
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    b->set_name("lobby-dialog-button");
    b->setPadding(EdgeInsets::symmetric(16, 10));
    b->setHoverable(true);
    setPointerCursor(*b);
    const Color fg = bt.fill ? palette::kWhite : palette::kGreyC8;
    if (bt.icon)
      b->box().pack_start(*Gtk::make_managed<GlyphIcon>(bt.icon, 16, fg), Gtk::PACK_SHRINK);
    b->box().pack_start(*lobbyText(bt.label, {14, 600, fg}), Gtk::PACK_SHRINK);
    // The loop's button data ends with this function, so the fill and the answer are copied into
    // the closures that outlive it.
    const auto fill = bt.fill;
    b->setPainter([b, fill](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 10);
      canvas::setColour(c, fill ? (b->hovered() ? fill->withOpacity(0.85) : *fill)
                                : (b->hovered() ? palette::kWhiteA22 : palette::kTransparent));
      cairo_fill(c);
    });
    const bool answer = bt.answer;
    // The press closes the dialog that contains the button and passes the answer along, which is
    // what the wait below receives.
    b->setOnTap([b, answer] { OverlayHost::closeModalOf(*b, answer); });
    row->pack_start(*b, Gtk::PACK_SHRINK);
  }
  box->box().pack_start(*row, Gtk::PACK_SHRINK);
  box->show_all();
  DialogOptions o;
  o.maxWidth = 440;
  // The coroutine rests here until the dialog is closed. The calling screen can be destroyed
  // meanwhile, which is why the callers check their observer before using the answer.
  std::any result = co_await host->showDialog(*box, o);
  // The pointer form of any_cast gives null instead of throwing when the result holds no bool, as
  // after a dismissal without a button.
  if (const bool* v = std::any_cast<bool>(&result)) co_return *v;
  co_return std::nullopt;
}

}  // namespace

// ---- Screen --------------------------------------------------------------------------------

SimulationWaitScreenDeps SimulationWaitScreenDeps::production() {
  // Connects the screen to the app's services, its router and the clipboard. A caller can hand the
  // constructor another set instead.
  SimulationWaitScreenDeps d;
  d.calls = SimulationRoomCalls::production();
  d.invite = InviteFriendsCalls::production();
  d.extendRoom = [](std::string id) {
    return SimulationService::instance().extendRoom(std::move(id));
  };
  d.updateRoomConfig = [](std::string id, Json patch) {
    return SimulationService::instance().updateRoomConfig(std::move(id), std::move(patch));
  };
  d.go = [](const std::string& l) { appRouter().go(l); };
  d.copyText = [](const std::string& t) { Gtk::Clipboard::get()->set_text(t); };
  return d;
}

SimulationWaitScreen::SimulationWaitScreen(std::string roomId, SimulationWaitScreenDeps deps)
    : roomId_(std::move(roomId)), deps_(std::move(deps)) {
  set_name("simulation-wait-screen");
  // The handler runs before the box's own drawing and returns false, so the children are still
  // drawn over the background. Returning true would stop the drawing after the plain colour.
  page_.signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        return false;
      },
      false);
  add(page_);
  // The room calls are moved into the controller, so deps_.calls must not be used after this line.
  // The other members of deps_ stay with the screen.
  ctrl_ = std::make_unique<SimulationRoomController>(
      roomId_, [this] { onCountdownEnd(); }, std::move(deps_.calls));
  ctrlSub_ = ctrl_->addListener([this] { onControllerUpdate(); });
  // The countdown has a listener of its own. A tick changes just the number on the overlay and
  // does not go through the view key or a rebuild.
  countdownSub_ = ctrl_->countdown().addListener([this] {
    if (overlay_) overlay_->setSeconds(static_cast<int>(ctrl_->secondsUntilStart()));
  });
  // Draws the state the controller has at this moment; later states arrive through the listener
  // above.
  rebuild();
}

SimulationWaitScreen::~SimulationWaitScreen() {
  // The listeners go before dispose(), so nothing the controller reports while closing can reach a
  // screen that is being taken down.
  ctrlSub_.reset();
  countdownSub_.reset();
  ctrl_->dispose();
}

void SimulationWaitScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Overlay::on_size_allocate(allocation);
  const double w = windowMetricsOf(*this).width;
  // Three classes: 2 from 1024 on, 1 from 600 on, 0 below. A width of 1023 is still class 1.
  // rebuild repeats these limits, and both places must agree.
  const int cls = w >= 1024 ? 2 : w >= 600 ? 1 : 0;
  // Against the width the page was built for: a lobby loaded before it had a window was built
  // narrow.
  if (cls != widthClass_) {
    // The class is stored at once, so further allocations at the same width do not queue another
    // rebuild. The rebuild waits for the next frame because replacing children inside a size
    // allocation would upset the layout pass that is running.
    widthClass_ = cls;
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  }
  widthClass_ = cls;
}

// Runs a step on the next frame, and not at all if the screen has gone by then. It lets the
// controller finish its notice before a message or a change of page follows.
void SimulationWaitScreen::afterFrame(std::function<void()> step) {
  auto alive = lifetime_.observer();
  beforeNextFrame([alive, step = std::move(step)] {
    if (alive) step();
  });
}

void SimulationWaitScreen::leaveWith(std::function<void()> toast) {
  // The first reason to leave wins. The flag also makes onControllerUpdate return at its top, so
  // later notices bring neither a second message nor a rebuild.
  if (leaving_) return;
  leaving_ = true;
  afterFrame([this, toast = std::move(toast)] {
    // The message comes first because it uses this screen as its context, and the navigation may
    // take the screen away.
    if (toast) toast();
    deps_.go("/simulations");
  });
}

void SimulationWaitScreen::onControllerUpdate() {
  if (leaving_) return;
  // Tested before the room's state, so somebody who was removed is told that, even if the room has
  // ended as well.
  if (ctrl_->removedFromRoom()) {
    leaveWith([this] {
      AppMessageOptions o;
      o.title = "Fora da sala";
      AppMessage::error(*this, "O anfitrião tirou você desta sala.", o);
    });
    return;
  }
  const auto& room = ctrl_->room();
  // An expired room can never start: it leaves like a closed one.
  if (room && (room->isFinished() || room->isExpired()) && !ctrl_->isHost()) {
    leaveWith([this] { AppMessage::info(*this, "O anfitrião encerrou a sala."); });
    return;
  }
  if (room && room->isExpired() && ctrl_->isHost()) {
    leaveWith([this] { AppMessage::info(*this, "A sala expirou e foi encerrada."); });
    return;
  }
  if (ctrl_->actionError()) {
    afterFrame([this] {
      // Several notices can arrive before the next frame and each queues this step. The first one
      // shows the message and clears the error, and the others then find nothing to show.
      if (!ctrl_->actionError()) return;
      AppMessage::error(*this, toSimulationErrorMessage(*ctrl_->actionError()));
      ctrl_->clearActionError();
    });
  }
  // A poll or a pushed row that changes nothing on the page keeps it as it is: a rebuild would
  // take the control under a press away before its release, and the scroll back to the top.
  if (viewKey() == builtKey_) {
    // The overlay is not part of page_, so it is matched to the state even when the page stays as
    // it is.
    syncCountdownOverlay();
    return;
  }
  rebuild();
}

// Puts the state the page is drawn from into one string, so that two states can be compared at
// once. Anything new that the page draws must be added here; otherwise a change in it alone would
// not bring a rebuild.
std::string SimulationWaitScreen::viewKey() const {
  const SimulationRoomController& c = *ctrl_;
  Json key = Json::array();
  key.push_back(static_cast<int>(c.loadState()));
  if (const auto& room = c.room())
    key.push_back(Json{room->id, room->hostId, room->code, room->title, room->status,
                       room->maxMembers, room->currentMembersCount, room->expiresAtMs.value_or(-1),
                       room->startedAtMs.value_or(-1), room->simulationConfig, room->isStarting()});
  // The members are written in list order, so a changed order counts as a change, as it does on
  // the page.
  for (const auto& m : c.members())
    key.push_back(Json{m.id, m.userId, m.status, m.joinedAtMs, m.name.value_or(""),
                       m.username.value_or(""), m.avatarUrl.value_or(""), m.avatarConfig});
  // The busy flags belong to the key because they switch buttons to spinners and back.
  key.push_back(Json{c.starting(), c.kicking(), c.regenerating(), c.closing(), c.leaving(),
                     c.isHost(), c.canStart(), c.currentUserId(), c.olympiadName().value_or("")});
  // Crossing a width limit must change the key as well, since it selects another layout for the
  // same room.
  key.push_back(widthClass_);
  return key.dump();
}

void SimulationWaitScreen::rebuild() {
  // The whole page is replaced, not patched. Widget pointers from the former build are invalid
  // after this loop, so the screen keeps none of them; the countdown is outside page_ and is not
  // affected.
  for (auto* child : page_.get_children()) {
    page_.remove(*child);
    delete child;
  }
  const double w = windowMetricsOf(*this).width;
  // Set before viewKey is called below, so builtKey_ records the width class this build was really
  // made for.
  widthClass_ = w >= 1024 ? 2 : w >= 600 ? 1 : 0;
  page_.pack_start(*buildAppBar(), Gtk::PACK_SHRINK);
  page_.pack_start(*buildBody(), Gtk::PACK_EXPAND_WIDGET);
  page_.show_all();
  builtKey_ = viewKey();
  syncCountdownOverlay();
}

void SimulationWaitScreen::syncCountdownOverlay() {
  const auto& room = ctrl_->room();
  // A room counts as starting only once it has been loaded, so no countdown appears over the
  // spinner or the error view.
  const bool starting = ctrl_->loadState() == RoomLoadState::ready && room && room->isStarting();
  if (starting && !overlay_) {
    auto alive = lifetime_.observer();
    // The end callback leads to the same onCountdownEnd that the controller was given in the
    // constructor. Whichever reports the end, the screen goes to the same exam location.
    overlay_ = Gtk::make_managed<FullscreenCountdownOverlay>(
        static_cast<int>(ctrl_->secondsUntilStart()), 30,
        [this, alive] {
          if (alive) onCountdownEnd();
        },
        true, Color(0xE6000000));  // One-off: the countdown's shade.
    overlay_->set_name("lobby-countdown");
    add_overlay(*overlay_);
    overlay_->show_all();
  } else if (!starting && overlay_ && !(room && room->isStarted())) {
    Gtk::Container::remove(*overlay_);
    delete overlay_;
    // Reset because the countdown listener and the test above both use this pointer to tell
    // whether an overlay exists.
    overlay_ = nullptr;
  }
}

Gtk::Widget* SimulationWaitScreen::buildAppBar() {
  const auto& room = ctrl_->room();
  const bool starting = room && room->isStarting();
  // A limit of one member is what marks a solo room, here and in the layouts below.
  const bool solo = room && room->maxMembers == 1;
  CustomAppBarConfig c;
  c.title = room ? room->title : "Sala";
  // Once the countdown runs, the bar offers no way back, no AI button and none of the actions
  // below.
  c.showBackButton = !starting;
  c.showAiButton = !starting;
  c.featureIcon = kIcUsers;
  c.featureColor = kLobbyViolet;
  c.router = &appRouter();
  std::vector<DesktopAppBarAction> desktop;
  // The wide bar takes plain descriptions and the narrow one takes functions that build a widget.
  // Both lists are filled whatever the width is, so an action added to one has to be added to the
  // other. A solo room has nobody to invite and gets no link.
  if (room && !solo && !starting) {
    desktop.push_back({kIcLink, "Compartilhar", [this] { handleCopyLink(); }});
    c.actions.push_back([this]() -> Gtk::Widget* {
      auto* b = lobbyCodeAction(
          kIcLink, "", [this] { handleCopyLink(); }, palette::kWhite, false, false);
      OverlayHost::attachTooltip(*b, "Copiar link de convite");
      return b;
    });
  }
  // solo is false while there is no room, so the options button is also offered on the loading and
  // error views.
  if (!starting && (!room || !solo)) {
    desktop.push_back({kIcSettings, "Opções da sala", [this] { showRoomOptions(); }});
    c.actions.push_back([this]() -> Gtk::Widget* {
      auto* b = lobbyCodeAction(
          kIcSettings, "", [this] { showRoomOptions(); }, palette::kWhite, false, false);
      b->set_name("lobby-options-button");
      OverlayHost::attachTooltip(*b, "Opções da sala");
      return b;
    });
  }
  c.desktopActions = std::move(desktop);
  return Gtk::make_managed<CustomAppBar>(std::move(c));
}

Gtk::Widget* SimulationWaitScreen::buildBody() {
  switch (ctrl_->loadState()) {
    case RoomLoadState::loading: {
      auto* s = Gtk::make_managed<ArcSpinner>(36, 3, kLobbyViolet);
      s->set_halign(Gtk::ALIGN_CENTER);
      s->set_valign(Gtk::ALIGN_CENTER);
      return s;
    }
    case RoomLoadState::error:
      return buildError();
    case RoomLoadState::ready:
      break;
  }
  // A later read that found no room leaves nothing to draw: the error view stands for it.
  if (!ctrl_->room()) return buildError();
  return buildLobby();
}

// The text is the same for a failed read and for a room that was not found; the cause is not
// shown.
Gtk::Widget* SimulationWaitScreen::buildError() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  col->set_name("lobby-error");
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_start(24);
  col->set_margin_end(24);
  auto* icon = Gtk::make_managed<GlyphIcon>(kIcAlert, 56, palette::kGrey6A);
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  col->pack_start(*lobbyCentred("Não foi possível carregar a sala.", {16, 600, palette::kGreyC8}),
                  Gtk::PACK_SHRINK);
  auto* back = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  back->set_name("lobby-error-back");
  back->set_halign(Gtk::ALIGN_CENTER);
  back->setPadding(EdgeInsets::symmetric(20, 12));
  back->setHoverable(true);
  setPointerCursor(*back);
  back->box().pack_start(*Gtk::make_managed<GlyphIcon>(kIcArrowLeft, 16, palette::kWhite),
                         Gtk::PACK_SHRINK);
  back->box().pack_start(*lobbyText("Voltar", {14, 700}), Gtk::PACK_SHRINK);
  back->setPainter([back](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, back->hovered() ? palette::kLobbyPurpleHover : kLobbyViolet);
    cairo_fill(c);
  });
  // Goes at once instead of through leaveWith, as this is a press by the user with no message to
  // show first.
  back->setOnTap([this] { deps_.go("/simulations"); });
  col->pack_start(*back, Gtk::PACK_SHRINK);
  return col;
}

Gtk::Widget* SimulationWaitScreen::buildLobby() {
  // Needs a room; buildBody has already tested for one.
  const auto& room = *ctrl_->room();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The limit must stay equal to that of width class 2. With another number, a window could cross
  // it without a change of class, and the old layout would remain.
  const bool desktop = windowMetricsOf(*this).width >= 1024;
  col->pack_start(desktop ? *buildDesktopLayout() : *buildMobileLayout(), Gtk::PACK_EXPAND_WIDGET);
  // The start bar disappears as soon as the countdown begins, so the room cannot be started twice
  // from here.
  if (!room.isStarting() && !room.isStarted()) {
    auto alive = lifetime_.observer();
    // The member count handed over for the hint is reduced to whether the list has any entry.
    col->pack_start(*lobbyHostControls(ctrl_->isHost(), ctrl_->canStart(), room.maxMembers == 1,
                                       ctrl_->starting(), !ctrl_->members().empty(),
                                       [this, alive] {
                                         if (alive) spawn(handleStart());
                                       }),
                    Gtk::PACK_SHRINK);
  }
  return col;
}

Gtk::Widget* SimulationWaitScreen::buildMobileLayout() {
  const auto& room = *ctrl_->room();
  const bool solo = room.maxMembers == 1;
  const auto r = responsiveFor(*this);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(r.space(16)));
  const int pad = static_cast<int>(r.space(16));
  col->set_margin_top(pad);
  col->set_margin_bottom(pad);
  col->set_margin_start(pad);
  col->set_margin_end(pad);
  col->pack_start(*lobbyStatusHeader(room, ctrl_->isHost(), solo,
                                     static_cast<int64_t>(ctrl_->members().size())),
                  Gtk::PACK_SHRINK);
  col->pack_start(*lobbyConfigCard(room, ctrl_->olympiadName()), Gtk::PACK_SHRINK);
  // A solo room ends with the configuration card: without other members there is no code to pass
  // on and no list to show.
  if (!solo) {
    LobbyCodeInput in{room.code, ctrl_->isHost(), ctrl_->regenerating(), {}, {}, {}, {}, {}};
    // Left empty for a member, which hides the action; lobbyCodeDisplay tests isHost as well.
    if (ctrl_->isHost()) in.onRegenerate = [this] { spawn(handleRegenerateCode()); };
    in.onCopyLink = [this] { handleCopyLink(); };
    in.onShowQr = [this] { showQr(); };
    in.onShare = [this] { handleShare(); };
    in.onInviteFriends = [this] { handleInviteFriends(); };
    // The larger digits begin at 600, the same number as width class 1, so a window that crosses
    // it is rebuilt with the fitting size.
    col->pack_start(*lobbyCodeDisplay(*this, in, r.width() >= 600), Gtk::PACK_SHRINK);
    auto* members = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    members->set_name("lobby-members");
    members->pack_start(
        *lobbyMembersHeader(static_cast<int64_t>(ctrl_->members().size()), room.maxMembers),
        Gtk::PACK_SHRINK);
    // The list is passed as a pointer that has to hold only during this call. The function gives
    // the id by value, so handleKick owns its copy while it waits.
    lobbyFillMembers(*members, {&ctrl_->members(), room.maxMembers, room.hostId,
                                ctrl_->currentUserId(), ctrl_->isHost(), ctrl_->kicking(),
                                [this](std::string id) { spawn(handleKick(std::move(id))); }});
    col->pack_start(*members, Gtk::PACK_SHRINK);
  }
  scroll->add(*Gtk::make_managed<MaxWidthBox>(*col, 640));
  return scroll;
}

Gtk::Widget* SimulationWaitScreen::buildDesktopLayout() {
  const auto& room = *ctrl_->room();
  const bool host = ctrl_->isHost();
  // The solo form is one centred column. The header is told host, solo and one member outright,
  // because the only member is also the one who starts.
  if (room.maxMembers == 1) {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    col->set_margin_top(24);
    col->set_margin_bottom(24);
    col->pack_start(*lobbyStatusHeader(room, true, true, 1), Gtk::PACK_SHRINK);
    col->pack_start(*lobbyConfigCard(room, ctrl_->olympiadName()), Gtk::PACK_SHRINK);
    scroll->add(*Gtk::make_managed<MaxWidthBox>(*col, 560));
    return scroll;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* mainScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  mainScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* main = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  main->set_margin_top(28);
  main->set_margin_bottom(28);
  main->set_margin_start(32);
  main->set_margin_end(32);

  // Banner: the room as its row counts it.
  auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  banner->set_name("lobby-desktop-banner");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Icon 0 selects the bare dot. With a side of 14 its radius is 14 / 2 - 2 = 5.
  top->pack_start(*Gtk::make_managed<LobbyPulseBadge>(0, kLobbyGreen, 14), Gtk::PACK_SHRINK);
  top->pack_start(*lobbyText("SALA DE ESPERA", {11, 700, kLobbyGrey, 1.2}), Gtk::PACK_SHRINK);
  if (host) {
    auto* hb = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    hb->setPadding(EdgeInsets::symmetric(8, 2));
    hb->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 999, kLobbyGold.withOpacity(0.15), kLobbyGold.withOpacity(0.5));
    });
    hb->box().pack_start(*Gtk::make_managed<GlyphIcon>(kIcCrown, 11, kLobbyGold), Gtk::PACK_SHRINK);
    hb->box().pack_start(*lobbyText("HOST", {10, 800, kLobbyGold, 1}), Gtk::PACK_SHRINK);
    top->pack_start(*hb, Gtk::PACK_SHRINK);
  }
  banner->pack_start(*top, Gtk::PACK_SHRINK);
  LabelStyle ts{28, 800};
  ts.wrap = true;
  auto* title = lobbyText(room.title, ts);
  title->set_name("lobby-title");
  banner->pack_start(*title, Gtk::PACK_SHRINK);
  // The banner uses the count stored in the room, while the header and the side panel use the size
  // of the loaded list. The two are separate values of the controller.
  const bool full = room.currentMembersCount >= room.maxMembers;
  auto* progress = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  progress->pack_start(*lobbyProgressBar(lobbyFraction(room.currentMembersCount, room.maxMembers),
                                         full ? kLobbyGreen : kLobbyViolet),
                       Gtk::PACK_EXPAND_WIDGET);
  progress->pack_start(
      *lobbyText(std::to_string(room.currentMembersCount) + " / " + std::to_string(room.maxMembers),
                 {13, 700, full ? kLobbyGreen : palette::kGreyC8}),
      Gtk::PACK_SHRINK);
  banner->pack_start(*progress, Gtk::PACK_SHRINK);
  main->pack_start(*banner, Gtk::PACK_SHRINK);
  // The header's message and rules also belong to the wide layout: they are the host's words.
  main->pack_start(
      *lobbyStatusHeader(room, host, false, static_cast<int64_t>(ctrl_->members().size())),
      Gtk::PACK_SHRINK);
  main->pack_start(*lobbyConfigCard(room, ctrl_->olympiadName()), Gtk::PACK_SHRINK);
  LobbyCodeInput in{room.code, host, ctrl_->regenerating(), {}, {}, {}, {}, {}};
  if (host) in.onRegenerate = [this] { spawn(handleRegenerateCode()); };
  in.onCopyLink = [this] { handleCopyLink(); };
  in.onShowQr = [this] { showQr(); };
  in.onShare = [this] { handleShare(); };
  in.onInviteFriends = [this] { handleInviteFriends(); };
  main->pack_start(*lobbyCodeDisplay(*this, in, true), Gtk::PACK_SHRINK);
  // A member learns who starts the exam from the start bar below, in either layout.
  mainScroll->add(*Gtk::make_managed<MaxWidthBox>(*main, 760));
  row->pack_start(*mainScroll, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);

  auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  side->set_name("lobby-members");
  // The member column has a fixed width of 320, and the main part takes what is left.
  side->set_size_request(320, -1);
  auto* head = lobbyMembersHeader(static_cast<int64_t>(ctrl_->members().size()), room.maxMembers);
  head->set_margin_top(18);
  head->set_margin_bottom(14);
  head->set_margin_start(16);
  head->set_margin_end(16);
  side->pack_start(*head, Gtk::PACK_SHRINK);
  side->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL),
                   Gtk::PACK_SHRINK);
  // The members scroll on their own, so a long list moves neither the main part nor its heading
  // above.
  auto* listScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  listScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  list->set_margin_top(12);
  list->set_margin_bottom(12);
  list->set_margin_start(12);
  list->set_margin_end(12);
  lobbyFillMembers(
      *list, {&ctrl_->members(), room.maxMembers, room.hostId, ctrl_->currentUserId(), host,
              ctrl_->kicking(), [this](std::string id) { spawn(handleKick(std::move(id))); }});
  listScroll->add(*list);
  side->pack_start(*listScroll, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*side, Gtk::PACK_SHRINK);
  return row;
}

Task<void> SimulationWaitScreen::handleStart() {
  auto alive = lifetime_.observer();
  const auto& room = ctrl_->room();
  // Only a group room asks first, and only with places open. With 10 places and 4 members loaded,
  // open is 6 and the question appears; a full room and a solo room start directly.
  if (room && room->maxMembers != 1) {
    const int64_t open = room->maxMembers - static_cast<int64_t>(ctrl_->members().size());
    if (open > 0) {
      std::vector<LobbyDialogButton> buttons{{"Esperar mais", std::nullopt, 0, false},
                                             {"Começar agora", kLobbyViolet, kIcPlay, true}};
      auto answer = co_await lobbyAsk(*this, "Começar sem esperar?", lobbyEmptySeatsText(open),
                                      std::move(buttons));
      // The comparison with true covers both refusals: the button that answers false and a dialog
      // closed without an answer. room is not read after this wait, because the controller may
      // have replaced it.
      if (!alive || answer != true) co_return;
    }
  }
  // Started without waiting, as nothing here depends on the outcome. The screen follows through
  // the controller's notices, and an action error is shown by onControllerUpdate.
  spawn(ctrl_->startRoom());
}

void SimulationWaitScreen::onCountdownEnd() {
  // Uses the id the screen was opened with, so it does not depend on the room still being loaded.
  deps_.go("/simulations/exam/" + roomId_);
}

// The id is taken by value, because the coroutine still needs it after the dialog, when the
// pressed tile may no longer exist.
Task<void> SimulationWaitScreen::handleKick(std::string userId) {
  auto alive = lifetime_.observer();
  // The name is copied before the first wait. After the removal the member is no longer expected
  // in the list, and the closing message still needs the name. An id that is not found keeps the
  // general wording.
  std::string name = "este usuário";
  for (const auto& m : ctrl_->members())
    if (m.userId == userId) {
      name = m.displayName();
      break;
    }
  std::vector<LobbyDialogButton> buttons{{"Cancelar", std::nullopt, 0, false},
                                         {"Expulsar", kLobbyRed, kIcUserMinus, true}};
  const std::string question = "Tem certeza que deseja expulsar " + name +
                               "?\nEle não poderá entrar novamente com este código.";
  auto answer = co_await lobbyAsk(*this, "Expulsar participante", question, std::move(buttons));
  if (!alive || answer != true) co_return;
  co_await ctrl_->kickMember(userId);
  // The outcome is read from the controller's action error, not from a return value. When one is
  // set, onControllerUpdate shows it, so the success message is left out.
  if (!alive || ctrl_->actionError()) co_return;
  AppMessage::success(*this, name + " foi removido da sala.");
}

Task<void> SimulationWaitScreen::handleRegenerateCode() {
  auto alive = lifetime_.observer();
  const bool ok = co_await ctrl_->regenerateCode();
  // Only success is announced here. An error that the controller records is shown by
  // onControllerUpdate instead.
  if (alive && ok) AppMessage::success(*this, "Novo código gerado com sucesso!");
}

void SimulationWaitScreen::handleCopyLink() {
  const auto& room = ctrl_->room();
  if (!room) return;
  // The link is made from the room's current code at each press, so a press after a regeneration
  // copies the new one.
  deps_.copyText(roomJoinUrl(room->code));
  AppMessageOptions o;
  o.duration = std::chrono::seconds(3);
  AppMessage::success(*this, "Link copiado! Compartilhe com seus amigos.", o);
}

void SimulationWaitScreen::handleShare() {
  const auto& room = ctrl_->room();
  if (!room) return;
  // The desktop has no share sheet: the invitation goes to the clipboard.
  deps_.copyText(
      roomInviteText(room->code, room->durationLabel(), room->questionCount(), room->title));
  AppMessageOptions o;
  o.duration = std::chrono::seconds(3);
  AppMessage::success(*this, "Convite copiado. É só colar no grupo.", o);
}

void SimulationWaitScreen::showQr() {
  const auto& room = ctrl_->room();
  auto* host = OverlayHost::of(*this);
  // Needs both a loaded room and a place for the dialog; without either the press does nothing.
  if (!room || !host) return;
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("lobby-qr-dialog");
  box->setPadding(EdgeInsets::all(24));
  box->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 20, kLobbyCard, palette::kGrey44);
  });
  box->box().pack_start(*lobbyCentred(room->title, {17, 700}), Gtk::PACK_SHRINK);
  // Holds the same join address that handleCopyLink copies. The code is also written out below it
  // for people who type it in.
  auto* qr = Gtk::make_managed<PexaroQrCode>(roomJoinUrl(room->code), 260);
  qr->set_halign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*qr, Gtk::PACK_SHRINK);
  LabelStyle cs{24, 800, kLobbyGold, 2};
  cs.family = "Monospace";
  cs.xalign = 0.5;
  auto* code = lobbyText(roomCodeSpaced(room->code), cs);
  code->set_name("lobby-qr-code");
  box->box().pack_start(*code, Gtk::PACK_SHRINK);
  box->box().pack_start(
      *lobbyCentred("Aponta a câmera ou digita o código em Simulados > Entrar em sala.",
                    {12, 400, kLobbyGrey}),
      Gtk::PACK_SHRINK);
  auto* closeSurface = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  closeSurface->set_name("lobby-qr-close");
  closeSurface->set_halign(Gtk::ALIGN_CENTER);
  closeSurface->setPadding(EdgeInsets::symmetric(18, 8));
  closeSurface->setHoverable(true);
  setPointerCursor(*closeSurface);
  closeSurface->box().pack_start(*lobbyText("Fechar", {14, 600, kLobbyViolet}), Gtk::PACK_SHRINK);
  closeSurface->setOnTap([closeSurface] { OverlayHost::closeModalOf(*closeSurface); });
  box->box().pack_start(*closeSurface, Gtk::PACK_SHRINK);
  box->show_all();
  DialogOptions o;
  o.maxWidth = 360;
  // The dialog gives no answer that matters here, so its result is not awaited.
  host->showDialog(*box, o);
}

void SimulationWaitScreen::handleEdit() {
  const auto& room = ctrl_->room();
  if (!room) return;
  // The sheet gets the number of loaded members along with the room, and the function it saves
  // through, so it does not need the controller.
  RoomEditSheet::show(*this, *room, static_cast<int64_t>(ctrl_->members().size()),
                      deps_.updateRoomConfig);
}

void SimulationWaitScreen::handleInviteFriends() {
  LobbyInviteActions::inviteFriends(*this, roomId_, deps_.invite);
}

Task<void> SimulationWaitScreen::handleExtend() {
  auto alive = lifetime_.observer();
  auto result = co_await deps_.extendRoom(roomId_);
  if (!alive) co_return;
  // Success needs both the ok flag and the new end time, because the message names that time. A
  // reply without it is handled as an error.
  if (result.ok() && result.data)
    AppMessage::success(*this, "Pronto. A sala espera até " + lobbyLocalTime(*result.data) + ".");
  else
    AppMessage::error(*this, toSimulationErrorMessage(result.error));
}

std::string SimulationWaitScreen::expiryHint() const {
  const auto& room = ctrl_->room();
  // A room that is not loaded and a room without an end time give the same general hint.
  if (!room || !room->expiresAtMs) return lobbyExpiryHint(std::nullopt);
  return lobbyExpiryHint(lobbyLocalTime(*room->expiresAtMs));
}

void SimulationWaitScreen::showRoomOptions() {
  auto* host = OverlayHost::of(*this);
  if (!host) return;
  // Decides three things together: the spacing and colours, the heading, and whether the panel
  // opens as a dialog or as a sheet.
  const bool desktop = DesktopDialog::applies(*this);
  const auto& room = ctrl_->room();
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, desktop ? 8 : 12);
  struct Option {
    char32_t icon;
    std::string title, subtitle;
    bool red, busy;
    std::function<void()> run;
  };
  std::vector<Option> options;
  // The host sees the actions that manage the room, and a member sees only the one to leave.
  // Without a loaded room and without the host role the list stays empty and the panel shows just
  // its heading.
  if (ctrl_->isHost()) {
    options.push_back({kIcPencil, "Editar sala", "Questões, tempo, vagas e regras", false, false,
                       [this] { handleEdit(); }});
    options.push_back({kIcTimer, "Mais 30 min de espera", expiryHint(), false, false,
                       [this] { spawn(handleExtend()); }});
    // The busy flags are read once, when the panel is built. A panel that is already open does not
    // follow later changes.
    options.push_back({kIcRefresh, "Regenerar código",
                       "Gera um código novo. Quem você removeu poderá entrar de novo.", false,
                       ctrl_->regenerating(), [this] { spawn(handleRegenerateCode()); }});
    options.push_back({kIcX, "Encerrar sala", "Todos os participantes serão removidos", true,
                       ctrl_->closing(), [this] { spawn(showCloseRoomDialog()); }});
  } else if (room) {
    options.push_back({kIcLogOut, "Sair da sala",
                       "Libera sua vaga. Dá para voltar enquanto a sala não começar.", true,
                       ctrl_->leaving(), [this] { spawn(showLeaveRoomDialog()); }});
  }
  for (auto& op : options) {
    // Red marks the actions that end something, for the room or for the member. The others take
    // violet in the dialog and white in the sheet.
    const Color colour = op.red ? kLobbyRed : desktop ? kLobbyViolet : palette::kWhite;
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    tile->set_name("lobby-option");
    tile->setPadding(EdgeInsets::all(12));
    tile->setHoverable(true);
    setPointerCursor(*tile);
    LookMotion& hover = LookMotion::hover(*tile, kLobbyOptionHover);
    tile->setPainter([&hover, colour](cairo_t* c, double w, double h) {
      const double t = hover.value();
      canvas::borderedRect(c, w, h, 12, Color::lerp(palette::kPanel, colour.withOpacity(0.1), t),
                           Color::lerp(kLobbyLine, colour.withOpacity(0.5), t));
    });
    auto* square = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    square->setPadding(EdgeInsets::all(8));
    square->set_valign(Gtk::ALIGN_CENTER);
    square->setPainter([colour](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 8);
      canvas::setColour(c, colour.withOpacity(0.15));
      cairo_fill(c);
    });
    if (op.busy)
      square->box().pack_start(*Gtk::make_managed<ArcSpinner>(18, 2, colour), Gtk::PACK_SHRINK);
    else
      square->box().pack_start(*Gtk::make_managed<GlyphIcon>(op.icon, 18, colour),
                               Gtk::PACK_SHRINK);
    tile->box().pack_start(*square, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*lobbyText(op.title, {14, 600, colour}), Gtk::PACK_SHRINK);
    texts->pack_start(*lobbyText(op.subtitle, {12, 400, kLobbyGrey, 0, 0, true}), Gtk::PACK_SHRINK);
    tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* chev = Gtk::make_managed<GlyphIcon>(kIcChevron, 16, colour.withOpacity(0.5));
    chev->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*chev, Gtk::PACK_SHRINK);
    // options lives only as long as this function, so each tile keeps its own copy of the action.
    auto run = op.run;
    auto alive = lifetime_.observer();
    tile->setOnTap([tile, run, alive] {
      // The panel is closed before the action runs, because several actions open a dialog or sheet
      // of their own.
      OverlayHost::closeModalOf(*tile);
      if (alive) run();
    });
    list->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  panel->set_name("lobby-options");
  panel->setPadding(desktop ? EdgeInsets{24, 20, 24, 24} : EdgeInsets::all(16));
  panel->setPainter([desktop](cairo_t* c, double w, double h) {
    if (desktop) {
      canvas::borderedRect(c, w, h, 20, kLobbyCard, palette::kGrey44);
    } else {
      // A sheet rests on the lower window edge, so only its two upper corners are round.
      canvas::roundedRect(c, 0, 0, w, h, canvas::Radii{20, 20, 0, 0});
      canvas::setColour(c, kLobbyCard);
      cairo_fill(c);
    }
  });
  if (!desktop) {
    auto* handle = sheetGrabber(palette::kGrey5A, 36);
    panel->box().pack_start(*handle, Gtk::PACK_SHRINK);
    panel->box().pack_start(*lobbyText("Opções da Sala", {16, 700}), Gtk::PACK_SHRINK);
  } else {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(kIcSettings, 22, kLobbyViolet),
                     Gtk::PACK_SHRINK);
    auto* t = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    t->pack_start(*lobbyText("Opções da sala", {17, 700}), Gtk::PACK_SHRINK);
    if (room) t->pack_start(*lobbyText(room->title, {12, 400, kLobbyGrey}), Gtk::PACK_SHRINK);
    head->pack_start(*t, Gtk::PACK_SHRINK);
    panel->box().pack_start(*head, Gtk::PACK_SHRINK);
  }
  panel->box().pack_start(*list, Gtk::PACK_SHRINK);
  panel->show_all();
  if (desktop) {
    DialogOptions o;
    o.maxWidth = 480;
    host->showDialog(*panel, o);
  } else {
    host->showSheet(*panel, SheetOptions{});
  }
}

Task<void> SimulationWaitScreen::showCloseRoomDialog() {
  auto alive = lifetime_.observer();
  std::vector<LobbyDialogButton> buttons{{"Cancelar", std::nullopt, 0, false},
                                         {"Encerrar", kLobbyRed, 0, true}};
  auto answer = co_await lobbyAsk(*this, "Encerrar sala?",
                                  "Todos os participantes serão removidos e a sala será encerrada.",
                                  std::move(buttons));
  // Anything but a clear yes ends here, as does a screen that was destroyed while the question was
  // open.
  if (!alive || answer != true) co_return;
  const bool ok = co_await ctrl_->closeRoom();
  if (alive && ok) {
    // Set before the navigation, so a notice about the closed room cannot start a second exit with
    // its own message. leaveWith is not used, as the host has just confirmed and needs no
    // explanation. If closing fails, the lobby stays open.
    leaving_ = true;
    deps_.go("/simulations");
  }
}

Task<void> SimulationWaitScreen::showLeaveRoomDialog() {
  auto alive = lifetime_.observer();
  std::vector<LobbyDialogButton> buttons{{"Ficar", std::nullopt, 0, false},
                                         {"Sair", kLobbyRed, 0, true}};
  auto answer = co_await lobbyAsk(*this, "Sair da sala?",
                                  "Você libera sua vaga. Dá para entrar de novo com o mesmo código "
                                  "enquanto a sala não começar.",
                                  std::move(buttons));
  if (!alive || answer != true) co_return;
  const bool ok = co_await ctrl_->leaveRoom();
  // Follows the same pattern as closing: leaving_ keeps a late notice about the lost membership
  // from being shown as a removal by the host. If leaving fails, the member stays in the lobby.
  if (alive && ok) {
    leaving_ = true;
    deps_.go("/simulations");
  }
}

}  // namespace pexaro
