/*
 * Shows the page behind an invitation code: a spinner first, then either a card describing the
 * room with one main action, or an error view. loadPreview runs when the page is built and
 * handleJoin when the join button is tapped; both are coroutines that change loading_, error_,
 * preview_ or joining_ and then call rebuild, which replaces the content of column_ to match. The
 * room requests, the sign-in check and navigation go through JoinRoomScreenDeps. Which action or
 * error to show is decided by joinPreviewView and joinErrorView, and the build methods turn that
 * decision into widgets.
 */
#include "features/screens/simulations/screens/join_room_screen.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "core/app/my_app.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/svg_image.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/join/join_room_rules.h"

namespace pexaro {

namespace {

constexpr Color kJoinScreenGold{palette::kAccentGold};
constexpr Color kJoinScreenGrey{palette::kGrey9A};
constexpr Color kJoinScreenOrange{palette::kWarning};
constexpr Color kJoinScreenRed{palette::kErrorRed};

// With mono set the text turns bold and monospaced, as used for the room code; the other details
// keep the medium weight of the default family.
Gtk::Widget* joinDetailItem(char32_t icon, const std::string& text, Color colour, bool mono) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 14, colour), Gtk::PACK_SHRINK);
  LabelStyle style{13, mono ? 700 : 500, colour};
  if (mono) style.family = "Monospace";
  row->pack_start(*styledLabel(text, style), Gtk::PACK_SHRINK);
  return row;
}

// The word selects the chip's label and colour through joinChipStyle, while the icon is chosen
// here: "full" gets one glyph and any other word gets the second.
Gtk::Widget* joinStatusChip(const std::string& word) {
  const JoinChipStyle s = joinChipStyle(word);
  const Color colour(s.argb);
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->setPadding(EdgeInsets::symmetric(10, 5));
  chip->set_halign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because the painter runs on later draws, long after this
  // function's locals are gone.
  chip->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 999, colour.withOpacity(0.12), colour.withOpacity(0.3));
  });
  chip->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(word == "full" ? 0xE1A4 : 0xE087, 12, colour),
      Gtk::PACK_SHRINK);
  chip->box().pack_start(*styledLabel(s.label, {12, 600, colour}), Gtk::PACK_SHRINK);
  chip->set_name("join-status-chip");
  return chip;
}

// Fill and glow of the gold button ease over this (through the motion rule).
constexpr std::chrono::milliseconds kJoinPrimaryHover{160};

// The large gold button; grey and inert without an action or while loading.
Surface* joinPrimaryButton(char32_t icon, const std::string& label, std::function<void()> onTap,
                           bool loading) {
  // An empty std::function converts to false, so a caller disables the button just by passing no
  // action. Loading disables it too, which keeps a second tap from starting the same work again.
  const bool enabled = static_cast<bool>(onTap) && !loading;
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("join-primary");
  b->setPadding(EdgeInsets::symmetric(22, 14));
  b->setHoverable(enabled);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  const Color text = enabled ? palette::kPageBackground : palette::kGrey8A;
  if (loading)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, text), Gtk::PACK_SHRINK);
  else
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, text), Gtk::PACK_SHRINK);
  inner->pack_start(*styledLabel(loading ? "Entrando..." : label, {15, 700, text}),
                    Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  LookMotion& hover = LookMotion::hover(*b, kJoinPrimaryHover);
  // The painter reads the hover value afresh on each draw. At t = 0.5 the glow has opacity 0.175
  // and the fill 0.95; at t = 1 they are 0.35 and 0.9. A disabled button pins t to 0, so it
  // neither glows nor fades.
  b->setPainter([&hover, enabled](cairo_t* c, double w, double h) {
    Color fill = enabled ? kJoinScreenGold : palette::kDivider;
    const double t = enabled ? hover.value() : 0;
    if (t > 0) {
      BoxShadow glow;
      glow.color = kJoinScreenGold.withOpacity(0.35 * t);
      glow.blurRadius = 14;
      // The shadow is painted before the rectangle so that the fill covers its middle and just the
      // outer glow shows.
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(14), glow);
      fill = fill.withOpacity(1 - 0.1 * t);
    }
    canvas::roundedRect(c, 0, 0, w, h, 14);
    canvas::setColour(c, fill);
    cairo_fill(c);
  });
  b->setShadowClip(20);
  if (enabled) b->setOnTap(std::move(onTap));
  b->setEnabled(enabled);
  return b;
}

// Takes the style by value, so the changes below stay local. Both settings are needed: xalign
// centres the text block inside the label, while justify centres the wrapped lines against each
// other.
Gtk::Label* joinCentred(const std::string& text, LabelStyle style) {
  style.wrap = true;
  style.xalign = 0.5;
  auto* l = styledLabel(text, style);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  return l;
}

}  // namespace

// Binds the functions to the app's singletons. Each lambda looks its service up when it is called,
// not when the deps are built, so building them touches no service.
JoinRoomScreenDeps JoinRoomScreenDeps::production() {
  JoinRoomScreenDeps d;
  d.preview = [](std::string code) {
    return SimulationService::instance().getRoomPreviewByCode(std::move(code));
  };
  d.join = [](std::string code) { return SimulationService::instance().joinRoom(std::move(code)); };
  // hasInstance is asked first, so an app without a client counts as signed out and instance() is
  // not reached.
  d.signedIn = [] {
    return SupabaseClient::hasInstance() &&
           SupabaseClient::instance().auth().currentUser().has_value();
  };
  d.savePendingDeepLink = [](const std::string& l) {
    AuthGuardProvider::instance().savePendingDeepLink(l);
  };
  d.go = [](const std::string& l) { appRouter().go(l); };
  return d;
}

// Lays out the fixed frame once: page_ paints the background and column_ holds the part that
// rebuild replaces. loading_ starts out true, so the first rebuild shows the spinner before the
// preview request is started.
JoinRoomScreen::JoinRoomScreen(std::string code, JoinRoomScreenDeps deps)
    : code_(std::move(code)), deps_(std::move(deps)) {
  set_name("join-room-screen");
  // No horizontal scrolling: the content has to fit the width given, which is why the long texts
  // wrap.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Connected to run before the default draw handler (the false argument), so the background lies
  // under the children. The handler returns false to let the drawing go on; returning true would
  // leave the page blank.
  page_.signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        return false;
      },
      false);
  column_.set_margin_top(28);
  column_.set_margin_bottom(28);
  column_.set_margin_start(20);
  column_.set_margin_end(20);
  page_.pack_start(*Gtk::make_managed<MaxWidthBox>(column_, 520), Gtk::PACK_EXPAND_WIDGET);
  add(page_);
  page_.show_all();
  rebuild();
  spawn(loadPreview());
}

JoinRoomScreen::~JoinRoomScreen() = default;

// Also serves as the retry of the error view. It clears the old error and rebuilds before
// awaiting, so a retry goes back to the spinner at once.
Task<void> JoinRoomScreen::loadPreview() {
  // Taken before the first suspension: the page can be closed while the request is under way, and
  // after that no member may be touched.
  auto alive = widgetLifetime(*this);
  loading_ = true;
  error_.reset();
  rebuild();
  auto result = co_await deps_.preview(code_);
  if (!alive) co_return;
  // A result that reports success but carries no data is treated as a failure. When it has no
  // error code either, "network_error" stands in, so error_ is set whenever the preview is not.
  if (result.ok() && result.data)
    preview_ = std::move(result.data);
  else
    error_ = result.error.value_or("network_error");
  loading_ = false;
  rebuild();
}

// Joins the room and moves on to it. A failure here is shown as a message and does not set error_,
// so the preview stays on the page and the button can be tapped again.
Task<void> JoinRoomScreen::handleJoin() {
  // One request at a time. joining_ is set before the await, so a further call made while the
  // first is waiting ends here.
  if (joining_) co_return;
  auto alive = widgetLifetime(*this);
  joining_ = true;
  rebuild();
  // Starts as a failure so that an exception from the request, swallowed below, leaves a usable
  // "network_error" result in place.
  SimulationResult<JoinRoomData> result = SimulationResult<JoinRoomData>::failure("network_error");
  try {
    result = co_await deps_.join(code_);
  } catch (const std::exception&) {
  }
  if (!alive) co_return;
  joining_ = false;
  if (result.ok() && result.data) {
    // Navigation may take this page away, so the coroutine ends right after it and touches no
    // member. No rebuild happens on this path.
    deps_.go("/simulations/room/" + result.data->roomId);
    co_return;
  }
  AppMessageOptions o;
  o.title = "Não foi possível entrar";
  AppMessage::error(*this, toSimulationErrorMessage(result.error), o);
  // joining_ is false again by now, so the rebuilt button swaps its spinner for the normal label.
  rebuild();
}

// The location is saved before navigating, so it is already stored when the sign-in page opens and
// can be taken up afterwards.
void JoinRoomScreen::handleGoToAuth() {
  deps_.savePendingDeepLink(joinPendingLocation(code_));
  deps_.go("/auth");
}

// Makes column_ match the current state. The order of the tests is the rule: loading wins over an
// error, and an error wins over a preview, so a state left from an earlier load does not show
// through.
void JoinRoomScreen::rebuild() {
  for (auto* child : column_.get_children()) {
    column_.remove(*child);
    delete child;
  }
  if (loading_) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3, kJoinScreenGold);
    spinner->set_margin_top(160);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    column_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (error_) {
    column_.pack_start(*buildError(), Gtk::PACK_SHRINK);
  } else if (preview_) {
    column_.pack_start(*buildPreview(), Gtk::PACK_SHRINK);
  }
  column_.show_all();
}

// Needs preview_ to be set; rebuild calls it just in that case. The sign-in state and the clock
// are read here, so the offered action is the one that held at this rebuild and does not change by
// itself later.
Gtk::Widget* JoinRoomScreen::buildPreview() {
  const RoomPreviewData& p = *preview_;
  // An unset signedIn function counts as signed out.
  const bool signedIn = deps_.signedIn && deps_.signedIn();
  const JoinPreviewView view = joinPreviewView(p, signedIn, SimulationClock::nowMs());
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);

  auto* brand = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  brand->set_halign(Gtk::ALIGN_CENTER);
  // Each picture is added only if its asset can be read; a missing one leaves a gap in the brand
  // line, not an error.
  if (auto svg = readAsset("assets/app_icons/icon_svg/icon.svg"))
    brand->pack_start(*Gtk::make_managed<SvgImage>(*svg, 40, 40), Gtk::PACK_SHRINK);
  if (auto svg = readAsset("assets/app_icons/icon_svg/text_gold.svg"))
    brand->pack_start(*Gtk::make_managed<SvgImage>(*svg, 120, 30), Gtk::PACK_SHRINK);
  brand->set_margin_bottom(24);
  col->pack_start(*brand, Gtk::PACK_SHRINK);

  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  card->set_name("join-invite-card");
  card->setPadding(EdgeInsets::all(22));
  card->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 20, palette::kGrey23, kJoinScreenGold.withOpacity(0.45));
  });
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->setPadding(EdgeInsets::symmetric(12, 5));
  pill->set_halign(Gtk::ALIGN_CENTER);
  pill->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 999, kJoinScreenGold.withOpacity(0.14),
                         kJoinScreenGold.withOpacity(0.35));
  });
  pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1A4, 13, kJoinScreenGold),
                         Gtk::PACK_SHRINK);
  pill->box().pack_start(
      *styledLabel("Convite para simulado multiplayer", {12, 600, kJoinScreenGold}),
      Gtk::PACK_SHRINK);
  card->box().pack_start(*pill, Gtk::PACK_SHRINK);
  // Titles and names are shown as typed, never as markup.
  card->box().pack_start(*joinCentred(p.title, {22, 700, palette::kWhite}), Gtk::PACK_SHRINK);
  card->box().pack_start(*joinCentred(p.olympiadName, {14, 500, kJoinScreenGrey}),
                         Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
  divider->set_size_request(-1, 1);
  divider->signal_draw().connect([divider](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kTileBorder);
    cr->paint();
    (void)divider;
    return true;
  });
  card->box().pack_start(*divider, Gtk::PACK_SHRINK);
  auto* details = Gtk::make_managed<Gtk::FlowBox>();
  details->set_selection_mode(Gtk::SELECTION_NONE);
  // With four details and two to four per line, a wide card shows them in one row and a narrow one
  // in two rows of two.
  details->set_min_children_per_line(2);
  details->set_max_children_per_line(4);
  details->set_column_spacing(16);
  details->set_row_spacing(8);
  details->set_halign(Gtk::ALIGN_CENTER);
  details->add(*joinDetailItem(0xE1D0, view.questionsText, kJoinScreenGrey, false));
  details->add(*joinDetailItem(0xE087, p.durationLabel(), kJoinScreenGrey, false));
  details->add(*joinDetailItem(0xE1A4, view.membersText,
                               view.membersInOrange ? kJoinScreenOrange : kJoinScreenGrey, false));
  details->add(*joinDetailItem(0xE0EF, p.code, kJoinScreenGrey, true));
  card->box().pack_start(*details, Gtk::PACK_SHRINK);
  for (const auto& chip : view.chips)
    card->box().pack_start(*joinStatusChip(chip), Gtk::PACK_SHRINK);
  col->pack_start(*card, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  actions->set_margin_top(22);
  // One branch for each kind of action: sign in first, a notice that the exam has begun, or the
  // join button, live or blocked.
  switch (view.action) {
    case JoinActionKind::signIn:
      actions->pack_start(*joinPrimaryButton(
                              0xE10D, "Criar conta / Entrar", [this] { handleGoToAuth(); }, false),
                          Gtk::PACK_SHRINK);
      actions->pack_start(
          *joinCentred(
              "Você precisa de uma conta para participar.\nEm segundos você já estará na sala!",
              {13, 400, kJoinScreenGrey}),
          Gtk::PACK_SHRINK);
      break;
    case JoinActionKind::running: {
      auto* notice = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
      notice->setPadding(EdgeInsets::all(14));
      notice->setPainter([](cairo_t* c, double w, double h) {
        canvas::borderedRect(c, w, h, 14, kJoinScreenOrange.withOpacity(0.12),
                             kJoinScreenOrange.withOpacity(0.35));
      });
      notice->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE193, 18, kJoinScreenOrange),
                               Gtk::PACK_SHRINK);
      auto* text = styledLabel("A prova já começou. Não é possível entrar agora.",
                               {13, 600, kJoinScreenOrange, 0, 0, true});
      notice->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      actions->pack_start(*notice, Gtk::PACK_SHRINK);
      auto* home =
          kitButton("Ir para Simulados", KitButtonKind::text, [this] { deps_.go("/simulations"); });
      home->set_halign(Gtk::ALIGN_CENTER);
      actions->pack_start(*home, Gtk::PACK_SHRINK);
      break;
    }
    case JoinActionKind::join:
    case JoinActionKind::joinBlocked: {
      // Stays empty for joinBlocked, which makes joinPrimaryButton draw the same button grey and
      // inert. For join, joining_ turns it into the spinner form while the request runs.
      std::function<void()> tap;
      if (view.action == JoinActionKind::join) tap = [this] { spawn(handleJoin()); };
      actions->pack_start(*joinPrimaryButton(0xE10D, "Entrar na Sala", tap, joining_),
                          Gtk::PACK_SHRINK);
      if (view.fullLine)
        actions->pack_start(*joinCentred("Sala cheia. Aguarde uma vaga ou contate o host.",
                                         {12, 500, kJoinScreenOrange}),
                            Gtk::PACK_SHRINK);
      break;
    }
  }
  col->pack_start(*actions, Gtk::PACK_SHRINK);
  auto* footer =
      joinCentred("Pexaro · Plataforma para olimpíadas científicas", {12, 400, palette::kGrey6A});
  footer->set_margin_top(36);
  col->pack_start(*footer, Gtk::PACK_SHRINK);
  return col;
}

// Needs error_ to be set. joinErrorView receives the code, the sign-in state and the ready-made
// message, and returns the texts, the tone and which of the two buttons appear.
Gtk::Widget* JoinRoomScreen::buildError() {
  const bool signedIn = deps_.signedIn && deps_.signedIn();
  const JoinErrorView v = joinErrorView(*error_, signedIn, toSimulationErrorMessage(*error_));
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->set_margin_top(120);
  const Color tone = v.gold ? kJoinScreenGold : kJoinScreenRed;
  auto* emblem = Gtk::make_managed<Surface>();
  emblem->set_size_request(76, 76);
  emblem->set_halign(Gtk::ALIGN_CENTER);
  emblem->setPainter([tone](cairo_t* c, double w, double h) {
    // A full circle: on the 76 by 76 emblem the radius is 38. Taking the smaller side keeps it
    // round and inside if the surface is given more room one way.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
    canvas::setColour(c, tone.withOpacity(0.15));
    cairo_fill(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(v.gold ? 0xE10B : 0xE077, 34, tone);
  glyph->set_vexpand(true);
  emblem->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*emblem, Gtk::PACK_SHRINK);
  col->pack_start(*joinCentred(v.title, {20, 700, palette::kWhite}), Gtk::PACK_SHRINK);
  col->pack_start(*joinCentred(v.body, {14, 400, kJoinScreenGrey}), Gtk::PACK_SHRINK);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  buttons->set_halign(Gtk::ALIGN_CENTER);
  buttons->set_margin_top(10);
  if (v.showHome)
    buttons->pack_start(
        *kitButton(v.homeLabel, KitButtonKind::outlined, [this] { deps_.go("/simulations"); }),
        Gtk::PACK_SHRINK);
  if (v.showRetry)
    buttons->pack_start(
        *kitButton("Tentar novamente", KitButtonKind::outlined, [this] { spawn(loadPreview()); }),
        Gtk::PACK_SHRINK);
  col->pack_start(*buttons, Gtk::PACK_SHRINK);
  return col;
}

}  // namespace pexaro
