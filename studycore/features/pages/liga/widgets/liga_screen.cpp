/*
 * Runs the tab as a loop around one controller: taps in the pages call closures from
 * `bindActions`, these call the controller, and its notifications return through `scheduleUpdate`
 * as a single page update before the next frame. The page is chosen when the widget first gets a
 * width; each layout is created on first use and then kept. Work that finishes later, such as
 * awaited calls and sheet results, carries a lifetime observer that is checked before the screen
 * is touched again. The free coroutines at the top pair a controller call with its toast or its
 * refusal.
 */
#include "features/pages/liga/widgets/liga_screen.h"

#include <gtkmm/clipboard.h>

#include <any>
#include <map>

#include "core/app/profile_routes.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/pages/liga/utils/liga_texts.h"
#include "features/pages/liga/widgets/liga_sheets.h"
#include "features/pages/study/br_state_picker.h"
#include "features/pages/today/widgets/today_kit.h"

namespace pexaro {

namespace {

constexpr const char* kWebAppAddress = "https://pexaro.com.br";

// An empty username counts as no username, so callers see one "no own name" case whether the
// profile is absent or just unnamed.
std::optional<std::string> ownUsername() {
  if (auto profile = UserProfileService::instance().currentProfile()) {
    std::optional<std::string> name;
    name = profile->username;
    if (name && !name->empty()) return name;
  }
  return std::nullopt;
}

// The freshest code of a league: the one in the reloaded list, else the one given.
std::string codeLabelOf(const LigaSnapshot& s, const PrivateLeague& league) {
  // After a code is rotated, the league object a sheet still holds carries the old code, so the
  // snapshot's copy wins. With neither code present the result is empty, and the copy and share
  // actions then do nothing.
  for (const auto& l : s.myLeagues)
    if (l.id == league.id && l.code && !l.code->empty()) return l.codeLabel();
  if (league.code && !league.code->empty()) return league.codeLabel();
  return {};
}

// Wide windows pick the state in the dialog; narrow ones in a sheet around the same body.
PushResult showLigaStatePicker(Gtk::Widget& context, const std::optional<std::string>& current,
                               const std::optional<std::string>& own) {
  if (dialogApplies(context)) return showBrStatePickerDialog(context, current, own);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 12);
  frame->set_name("liga-state-sheet");
  frame->setPadding(EdgeInsets::symmetric(20, 18));
  frame->setPainter([](cairo_t* cr, double w, double h) {
    // The rectangle is 24 taller than the surface, which pushes the lower rounded corners out of
    // view: at h = 300 they lie between 300 and 324, so only the top corners look round.
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill(cr);
  });
  frame->box().pack_start(*todayText("Escolher estado", 18, 700, palette::kWhite), false, false);
  // The sheet closes with the code as a `std::string`, the exact type `pickState` casts to;
  // another type would be read there as a dismissal.
  auto* body = Gtk::make_managed<BrStatePickerBody>(current, own, [frame](const std::string& code) {
    OverlayHost::closeModalOf(*frame, std::any(code));
  });
  frame->box().pack_start(*body, true, true);
  frame->show_all();
  SheetOptions options;
  options.snapPoints = {0.75, 1.0};
  return OverlayHost::of(context)->showSheet(*frame, options);
}

// The controller's private-league call, refused once the screen is gone.
Task<PrivateLeague> leagueCall(LifetimeObserver alive, LigaController* c, bool create,
                               std::string text) {
  // The check comes before `c` is used, because the controller goes away with the screen. The
  // exception type is the one the form catches and shows as its note.
  if (!alive) throw LeagueException("unknown");
  if (create) co_return co_await c->createLeague(std::move(text));
  co_return co_await c->joinLeague(std::move(text));
}

// Coroutines of their own (a lambda's captures would die with the callback that ran it).
Task<void> rotateThenSay(Gtk::Widget* screen, LifetimeObserver alive, LigaController* c,
                         std::string id) {
  // No catch here: a failed rotation travels on to `ManageBody::run`, which shows it inside the
  // sheet that is still open.
  co_await c->rotateLeagueCode(id);
  if (alive) AppMessage::success(*screen, "Código novo gerado.");
}

Task<void> kickThenSay(Gtk::Widget* screen, LifetimeObserver alive, LigaController* c,
                       std::string leagueId, std::string userId) {
  // The member menu has already closed when this runs and the task is spawned, not awaited, so a
  // league error is reported here as a toast instead of in a sheet.
  try {
    co_await c->kickMember(leagueId, userId);
    if (alive) AppMessage::success(*screen, "Membro removido.");
  } catch (const LeagueException& e) {
    if (alive) AppMessage::error(*screen, e.message());
  }
}

}  // namespace

// `bindActions` may run before the controller exists, because its closures read `controller_` only
// when they are called. The listener is added last, once the stack that updates end up in is in
// place.
LigaScreen::LigaScreen(Deps deps) : deps_(std::move(deps)) {
  set_name("liga-screen");
  set_visible_window(true);
  override_background_color(Gdk::RGBA("#1A1A1A"));
  if (!deps_.copyText)
    deps_.copyText = [](const std::string& t) { Gtk::Clipboard::get()->set_text(t); };
  bindActions();
  controller_ = deps_.makeController ? deps_.makeController() : std::make_unique<LigaController>();
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // A homogeneous stack asks for the width of its widest child, even a hidden one. With that on, a
  // wide page built earlier would keep the tab from shrinking to the narrow layout.
  stack_.set_hhomogeneous(false);
  add(stack_);
  subscription_ = controller_->addListener([this] { scheduleUpdate(); });
  show_all();
}

// Order matters: observers are invalidated first so that late callbacks stop, then the queued
// update and the listener go, and only then is the controller disposed, so nothing it announces
// can reach this half-destroyed object.
LigaScreen::~LigaScreen() {
  lifetime_.invalidate();
  pending_.disconnect();
  subscription_.reset();
  controller_->dispose();
}

// Null until the first allocation has picked a layout.
LigaPage* LigaScreen::page() const {
  if (!chosen_) return nullptr;
  return wide_ ? widePage_ : narrowPage_;
}

void LigaScreen::bindActions() {
  Router* router = deps_.router;
  actions_.setPeriod = [this](LigaPeriod p) { controller_->setPeriod(p); };
  actions_.setScope = [this](LigaScope s) { controller_->setScope(s); };
  actions_.selectLeague = [this](const std::string& id) { controller_->selectLeague(id); };
  actions_.loadMore = [this] { spawn(controller_->loadMore()); };
  // The task is returned, not spawned, so the view that asked can wait for the refresh to end.
  actions_.refresh = [this]() -> Task<void> {
    return refreshWithFeedback(this, lifetime_.observer());
  };
  actions_.pickState = [this] {
    const LigaSnapshot s = controller_->snapshot();
    // The picker opens on the state being viewed, else on the player's own: with no `stateCode`
    // and `myState` "SP" it starts at "SP".
    const std::optional<std::string> current = s.stateCode ? s.stateCode : s.myState;
    auto alive = lifetime_.observer();
    showLigaStatePicker(*this, current, s.myState).then([this, alive](const std::any& v) {
      if (!alive) return;
      // Closing the picker without a choice carries no string, so the cast gives null and the
      // state stays as it was.
      if (const auto* code = std::any_cast<std::string>(&v)) controller_->setStateCode(*code);
    });
  };
  // The route table is fixed for the run: "/eu" and a public profile are looked up once each,
  // not on every row bound.
  auto known = std::make_shared<std::map<bool, bool>>();
  actions_.canOpenProfile = [router, known](const RankingEntry& e) {
    if (!router) return false;
    // The target is worked out again for each entry, while the answer of `resolve` is kept under
    // `target->replace`, so binding many rows costs two route lookups at most.
    auto target = ProfileRoutes::targetFor(e.username, ownUsername());
    if (!target) return false;
    auto it = known->find(target->replace);
    if (it == known->end())
      it = known->emplace(target->replace, router->resolve(target->location, {}).error.empty())
               .first;
    return it->second;
  };
  actions_.openProfile = [router](const RankingEntry& e) {
    if (router && !e.username.empty()) ProfileRoutes::open(*router, e.username, ownUsername());
  };
  actions_.copyCode = [this](const PrivateLeague& league) {
    const std::string code = codeLabelOf(controller_->snapshot(), league);
    if (code.empty()) return;
    deps_.copyText(code);
    AppMessage::success(*this, "Código copiado.");
  };
  actions_.shareCode = [this](const PrivateLeague& league) {
    const std::string code = codeLabelOf(controller_->snapshot(), league);
    if (code.empty()) return;
    // The desktop has no system share sheet: the invitation goes to the clipboard.
    deps_.copyText(ligaInvitation(league, code, kWebAppAddress));
    AppMessage::success(*this, "Convite copiado.");
  };
  actions_.openLadder = [this] {
    const LigaSnapshot s = controller_->snapshot();
    LigaController* c = controller_.get();
    auto alive = lifetime_.observer();
    showLigaLadder(
        *this,
        [c, alive](int tier) {
          if (alive) c->setTier(tier);
        },
        ligaShownTier(s), s.summary);
  };
  // The handlers outlive this call, so they copy the league and its id; the `league` reference may
  // be gone by the time a button is pressed.
  actions_.manageLeague = [this](const PrivateLeague& league) {
    auto alive = lifetime_.observer();
    LigaController* c = controller_.get();
    const std::string id = league.id;
    LeagueManageHandlers h;
    h.onRename = [c, id](std::string name) { return c->renameLeague(id, std::move(name)); };
    h.onRotateCode = [this, c, id, alive] { return rotateThenSay(this, alive, c, id); };
    h.onDelete = [c, id] { return c->deleteLeague(id); };
    h.onLeave = [c, id] { return c->leaveLeague(id); };
    h.onCopyCode = actions_.copyCode;
    h.onShareCode = actions_.shareCode;
    h.currentCode = [c, league] { return codeLabelOf(c->snapshot(), league); };
    showManageLeague(*this, std::move(h), league);
  };
  actions_.memberMenu = [this](const RankingEntry& member) {
    const LigaSnapshot s = controller_->snapshot();
    // Members can be managed only while the snapshot shows a private league; elsewhere the menu
    // does not open.
    if (!s.league) return;
    auto alive = lifetime_.observer();
    LigaController* c = controller_.get();
    const std::string leagueId = s.league->id, userId = member.userId;
    auto open = actions_.openProfile;
    showMemberMenu(
        *this, member,
        [this, c, alive, leagueId, userId] {
          return kickThenSay(this, alive, c, leagueId, userId);
        },
        [open, member] {
          if (open) open(member);
        });
  };
  actions_.createLeague = [this] {
    auto alive = lifetime_.observer();
    LigaController* c = controller_.get();
    showCreateLeague(*this, [c, alive](std::string name) {
      return leagueCall(alive, c, true, std::move(name));
    }).then([this, alive](const std::any& v) {
      // The result arrives after the form has closed. It holds a league only on success; a
      // dismissed form leaves the cast null and no code sheet follows.
      if (!alive) return;
      if (const auto* league = std::any_cast<PrivateLeague>(&v))
        showLeagueCode(*this, *league, actions_.copyCode, actions_.shareCode);
    });
  };
  actions_.joinLeague = [this] {
    auto alive = lifetime_.observer();
    LigaController* c = controller_.get();
    showJoinLeague(*this, [c, alive](std::string code) {
      return leagueCall(alive, c, false, std::move(code));
    }).then([this, alive](const std::any& v) {
      if (!alive) return;
      if (const auto* league = std::any_cast<PrivateLeague>(&v))
        AppMessage::success(*this, "Você entrou em " + league->name + ".");
    });
  };
  // A route counts as present when `resolve` reports no error. Actions whose route is absent stay
  // empty functions, so a caller has to test them before calling.
  auto can = [router](const char* location) {
    return router && router->resolve(location, {}).error.empty();
  };
  if (can("/praticar")) actions_.openPractice = [router] { router->go("/praticar"); };
  if (can("/config")) actions_.openSettings = [router] { router->push("/config"); };
  actions_.openFollowing = nullptr;
  if (router) {
    if (auto own = ownUsername(); own && can((ProfileRoutes::of(*own) + "/seguindo").c_str()))
      actions_.openFollowing = [router] {
        // The username is read again at the tap, so the route uses the name of that moment and not
        // the one seen at binding.
        if (auto name = ownUsername()) router->push(ProfileRoutes::of(*name) + "/seguindo");
      };
  }
}

Task<void> LigaScreen::refreshWithFeedback(LigaScreen* self, LifetimeObserver alive) {
  // The result is the number of seconds still to wait: 12 shows "Aguarde 12s para atualizar.",
  // while anything below 1 means there is no wait to report, and the overtake check runs instead.
  const int64_t wait = co_await self->controller_->refresh();
  if (!alive) co_return;
  if (wait < 1) {
    self->warnIfOvertaken();
  } else {
    AppMessage::warning(*self, "Aguarde " + std::to_string(wait) + "s para atualizar.");
  }
}

Task<void> LigaScreen::revalidateThenWarn(LigaScreen* self, LifetimeObserver alive) {
  co_await self->controller_->revalidate();
  if (alive) self->warnIfOvertaken();
}

void LigaScreen::warnIfOvertaken() {
  RankingService& ranking = deps_.ranking ? *deps_.ranking : RankingService::instance();
  // One warning for one overtake: the flag stays raised for the run.
  if (!ranking.wasOvertaken() || overtakeShown_) return;
  overtakeShown_ = true;
  ++overtakeWarnings_;
  AppMessage::warning(*this, "Alguém te ultrapassou no ranking do Brasil.");
}

// Only a change from false to true revalidates. `active_` starts true, so a first call with true
// does nothing.
void LigaScreen::setActive(bool active) {
  const bool turnedOn = active && !active_;
  active_ = active;
  if (turnedOn) spawn(revalidateThenWarn(this, lifetime_.observer()));
}

// Several notifications before a frame collapse into one update, which reads the snapshot when it
// runs and so shows the latest state.
void LigaScreen::scheduleUpdate() {
  if (pending_.connected()) return;
  pending_ = beforeNextFrame([this] { applyUpdate(); });
}

void LigaScreen::applyUpdate() {
  if (LigaPage* p = page()) p->update(controller_->snapshot());
}

void LigaScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const bool wide = ligaWideLayout(allocation.get_width());
  if (chosen_ && wide == wide_) return;
  // The first page is created inside the layout pass, and the second allocation gives it its size
  // at once. Later switches wait for the next frame, because changing the visible child during
  // allocation would alter the tree being laid out. At 980 the page is wide, at 979 narrow.
  if (!chosen_) {
    choosePage(wide);
    Gtk::EventBox::on_size_allocate(allocation);
    return;
  }
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive, wide] {
    if (alive) choosePage(wide);
  });
}

void LigaScreen::choosePage(bool wide) {
  // Checked again because more than one switch may have been queued before the frame ran.
  if (chosen_ && wide == wide_) return;
  chosen_ = true;
  wide_ = wide;
  // A reference to the member pointer, so the page made below is remembered and found again on the
  // next switch.
  LigaPage*& slot = wide ? widePage_ : narrowPage_;
  if (!slot) {
    slot = Gtk::make_managed<LigaPage>(wide, actions_);
    stack_.add(*slot, wide ? "wide" : "narrow");
    slot->show();
  }
  // Only the visible page receives updates, so one coming back from hiding is brought up to date
  // before it is shown.
  slot->update(controller_->snapshot());
  stack_.set_visible_child(*slot);
  if (wide) slot->grab_focus();
}

}  // namespace pexaro
