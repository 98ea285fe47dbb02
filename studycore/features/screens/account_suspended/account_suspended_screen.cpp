/*
 * Shows a suspended user the case, the time left, the appeal and the ways out, in two columns on a
 * wide window and one on a narrow one. rebuild() discards the content of holder and barSlot and
 * makes it anew from the controller; it runs at the start and after service or window width
 * changes. The controller's notifications go to tick(), which rewrites the countdown label while
 * the structure still fits and otherwise calls rebuild(). Once no suspension is held, rebuild()
 * leaves the page empty and navigates to "/" a single time. Work put off to a later frame checks
 * that the page still exists before using it.
 */
#include "features/screens/account_suspended/account_suspended_screen.h"

#include <glibmm/main.h>
#include <glibmm/uriutils.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "core/account/account_status_service.h"
#include "core/account/account_suspended_text.h"
#include "core/build_config.h"
#include "core/theme/app_theme.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/account_suspended/account_suspended_controller.h"
#include "features/screens/account_suspended/appeal_sheet.h"
#include "features/user/auth/widgets/animated_gradient_background.h"

namespace pexaro {

using namespace status_kit;
using namespace canvas;
namespace st = account_suspended_text;

// Members are destroyed in reverse order, which matters here: the width watch and the
// subscriptions go first, then the widgets, and the controller after everything that points to it.
// backdrop must also stay ahead of base, which takes its address.
struct AccountSuspendedScreen::State {
  AccountStatusService* service = nullptr;
  std::unique_ptr<AccountSuspendedController> controller;
  Backdrop backdrop{palette::kPageBackground, kSuspensionRed.withAlpha(26),
                    palette::kBrandPurple.withAlpha(34)};
  // The desktop layout stands on the moving gradient.
  StatusBackdrop base{&backdrop, AnimatedGradientBackground::defaultColors()};
  FadeIn fade{std::chrono::milliseconds(350)};
  Gtk::Overlay layer;
  Gtk::ScrolledWindow scroller;
  std::unique_ptr<PullToRefresh> pull;
  Gtk::Box holder{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box barSlot{Gtk::ORIENTATION_VERTICAL};  // the narrow layout's fixed appeal bar
  // Belongs to the widget tree and is replaced by each rebuild; null whenever no countdown card is
  // on the page.
  Gtk::Label* countdown = nullptr;
  Subscription sub, serviceSub;
  std::unique_ptr<WindowWidthWatch> widthWatch;
  // This flag and the next record what the last rebuild drew, so tick() can tell when the
  // structure is out of date.
  bool hadCountdown = false;
  bool wasSigningOut = false;
  // Set when navigation has been scheduled and not cleared again, so further rebuilds without a
  // suspension don't navigate a second time.
  bool leaving = false;
};

namespace {

void openMail(const std::string& address, const std::string& subject) {
  // The subject goes into a query string, so it is percent-encoded. The last argument keeps raw
  // UTF-8 out: a space becomes %20 and "é" becomes %C3%A9.
  spawn(openURL("mailto:" + address + "?subject=" + Glib::uri_escape_string(subject, "", false)));
}

Gtk::Widget* bullet(char32_t glyph, Color colour, const std::string& line) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* g = Gtk::make_managed<GlyphIcon>(glyph, 14, colour);
  // Aligned to the top so that the glyph stays beside the first line when the text wraps.
  g->set_valign(Gtk::ALIGN_START);
  g->set_margin_top(3);
  row->pack_start(*g, Gtk::PACK_SHRINK);
  row->pack_start(*text(line, 14, palette::kSecondaryText, 400, 0, 1.4), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* chip(const std::string& label) {
  auto* c = Gtk::make_managed<Surface>();
  c->setPadding(EdgeInsets::symmetric(10, 5));
  c->setPainter([](cairo_t* cr, double w, double h) {
    // A 1 px stroke is centred on its path, so the half-pixel inset makes it cover whole pixels.
    // At a width of 80 the path runs from 0.5 to 79.5 and the stroke fills 0 to 1 and 79 to 80.
    // Without the inset the border would blur and lose its outer half.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    setColour(cr, kSuspensionRed.withAlpha(31));
    // Keeps the path, so the stroke below follows the same outline as the fill.
    cairo_fill_preserve(cr);
    setColour(cr, kSuspensionRed.withAlpha(64));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  c->box().pack_start(*text(label, 12.5, palette::kWhite, 600), Gtk::PACK_SHRINK);
  return c;
}

}  // namespace

AccountSuspendedScreen::AccountSuspendedScreen(PageNavigation nav,
                                               std::function<Task<void>()> signOut,
                                               AccountStatusService* service)
    : nav_(std::move(nav)), state_(std::make_unique<State>()) {
  set_name("account-suspended-screen");
  state_->service = service ? service : &AccountStatusService::instance();
  state_->controller =
      std::make_unique<AccountSuspendedController>(*state_->service, std::move(signOut));
  add(state_->base);
  // The wide layout is sized from the window's width; asking that width back as a minimum would
  // keep the window from ever getting narrower while this page is open.
  state_->scroller.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  state_->scroller.add(state_->holder);
  // Pulling the narrow list down re-checks the status.
  auto* controller = state_->controller.get();
  // The raw controller pointer stays good for as long as pull exists, because State declares
  // controller first and so destroys it later.
  state_->pull = std::make_unique<PullToRefresh>(
      state_->scroller, [controller] { return controller->refresh(); }, palette::kAccentGold);
  state_->layer.add(*state_->pull);
  // The bar is laid over the scrolling list instead of inside it, so it holds its place at the
  // bottom while the list moves.
  state_->barSlot.set_valign(Gtk::ALIGN_END);
  state_->layer.add_overlay(state_->barSlot);
  state_->fade.add(state_->layer);
  add_overlay(state_->fade);
  state_->sub = state_->controller->addListener([this] { tick(); });
  // A new status or a busy flag changes the structure; the controller's ticks only the clock.
  state_->serviceSub = state_->service->addListener([this] { rebuild(); });
  // The window tells of its new width while it lays out its children; widgets made then would
  // miss that layout and stay undrawn, so the new layout is built right after it.
  state_->widthWatch = std::make_unique<WindowWidthWatch>(*this, [this] {
    // The page may be gone by the next frame, so the deferred call takes a lifetime observer along
    // and tests it before using this.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  });
  // The listeners report later changes only, so the first build is asked for here.
  rebuild();
  show_all();
}

AccountSuspendedScreen::~AccountSuspendedScreen() {
  // Stops the timer and the controller's own subscription before State is taken apart, so neither
  // can notify a page that is half destroyed.
  state_->controller->dispose();
}

void AccountSuspendedScreen::tick() {
  auto& c = *state_->controller;
  auto remaining = c.remaining();
  // Zero still counts as running. At the first negative value this turns false while hadCountdown
  // is still true, and the mismatch below leads to a rebuild without the card.
  bool wantsCountdown = remaining && *remaining >= 0;
  if (wantsCountdown != state_->hadCountdown || !c.suspension() ||
      c.signingOut() != state_->wasSigningOut || (wantsCountdown && !state_->countdown)) {
    rebuild();
    return;
  }
  state_->countdown->set_text(st::countdown(*remaining));
}

void AccountSuspendedScreen::openAppeal() {
  // Hands over the page's own service, so the appeal goes to the same one whose status is shown
  // here.
  spawn(showAppealSheet(*this, state_->service));
}

void AccountSuspendedScreen::signOut() {
  auto* controller = state_->controller.get();
  // The controller is a parameter and not a capture because the lambda is a temporary: after the
  // first suspension its captures would be gone, while parameters live in the coroutine's frame.
  spawn([](AccountSuspendedController* c) -> Task<void> {
    try {
      // A failed sign-out stops at the handler below. By then the controller has cleared its busy
      // flag and notified, so tick() has already had the chance to rebuild with the link enabled.
      co_await c->signOut();
    } catch (const std::exception&) {
    }
  }(controller));
}

void AccountSuspendedScreen::rebuild() {
  auto& c = *state_->controller;
  // get_children() returns a list of its own, so deleting a widget, which also takes it out of its
  // container, does not disturb the loop.
  for (auto* old : state_->holder.get_children()) delete old;
  for (auto* old : state_->barSlot.get_children()) delete old;
  // The label has just been deleted with its card. Clearing the pointer keeps tick() from writing
  // to freed memory if this build makes no new one.
  state_->countdown = nullptr;
  auto kase = c.suspension();
  if (!kase) {
    if (!state_->leaving) {
      state_->leaving = true;
      auto alive = widgetLifetime(*this);
      // Navigation can take the page down, and this may be running in its constructor or inside a
      // listener, so it waits for the next frame.
      beforeNextFrame([this, alive] {
        if (alive && nav_.go) nav_.go("/");
      });
    }
    return;
  }
  auto r = responsiveFor(*this);
  bool wide = r.isDesktop();
  // The gradient moves only behind the wide layout, and pulling to refresh works only in the
  // narrow one.
  state_->base.setMoving(wide);
  state_->pull->setEnabled(!wide);
  auto appeal = c.appeal();
  auto remaining = c.remaining();
  // tick() compares later states with these two values, so they must come from the same readings
  // the cards are built from. countdownCard() also relies on hadCountdown as proof that remaining
  // holds a value.
  state_->hadCountdown = remaining && *remaining >= 0;
  state_->wasSigningOut = c.signingOut();

  // The builders from here on capture locals by reference, which is fine because they run only
  // within this call. Handlers they attach to widgets outlive it, so those must capture copies or
  // this, not references.
  auto headline = [&](bool start) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Label alignment: 0 puts the text at the left edge for the wide column, 0.5 centres it for
    // the narrow one.
    float x = start ? 0.f : 0.5f;
    box->pack_start(*text(st::title(*kase), wide ? 30 : 22, palette::kWhite, 700, x, 1.25),
                    Gtk::PACK_SHRINK);
    auto* sub = text(st::subtitle(*kase), 15, palette::kSecondaryText, 400, x, 1.5);
    sub->set_margin_top(12);
    box->pack_start(*sub, Gtk::PACK_SHRINK);
    auto* line = text(st::caseLine(*kase), 12.5, palette::kTertiaryText, 400, x);
    line->set_margin_top(8);
    box->pack_start(*line, Gtk::PACK_SHRINK);
    return box;
  };
  // Returns null when the case has no end or the end has passed, so callers must test the result.
  // It also stores the new label in state_->countdown; a second call in one rebuild would leave
  // the first card's digits frozen.
  auto countdownCard = [&]() -> Gtk::Widget* {
    if (!state_->hadCountdown) return nullptr;
    auto* cd = card(0, palette::kWhite, "", 16);
    cd->setPadding(EdgeInsets::symmetric(20, 16));
    cd->set_name("suspension-countdown");
    cd->box().pack_start(*text(st::kCountdownCaption, 12.5, palette::kTertiaryText, 500, 0.5),
                         Gtk::PACK_SHRINK);
    LabelStyle digits;
    digits.size = wide ? 38 : 30;
    digits.weight = 700;
    digits.colour = palette::kAccentGold;
    digits.xalign = 0.5;
    state_->countdown = styledLabel(st::countdown(*remaining), digits);
    // The label's present attributes are read and extended, since setting a fresh list would drop
    // what styledLabel() put there. "tnum" asks the font for digits of equal width, so the clock
    // doesn't shift sideways as the seconds change.
    auto attrs = state_->countdown->get_attributes();
    auto tnum = Pango::Attribute::create_attr_font_features("tnum");
    attrs.insert(tnum);
    state_->countdown->set_attributes(attrs);
    cd->box().pack_start(*state_->countdown, Gtk::PACK_SHRINK);
    cd->box().pack_start(*text(st::endsLine(*kase), 12.5, palette::kTertiaryText, 400, 0.5),
                         Gtk::PACK_SHRINK);
    if (wide) cd->set_size_request(360, -1);
    return cd;
  };
  auto reasonCard = [&] {
    auto* k = card(icon::shieldAlert, kSuspensionRed, st::kReasonTitle);
    if (!kase->reasons.empty()) {
      auto* flow = Gtk::make_managed<Gtk::FlowBox>();
      flow->set_selection_mode(Gtk::SELECTION_NONE);
      flow->set_column_spacing(8);
      flow->set_row_spacing(8);
      flow->set_max_children_per_line(6);
      flow->set_homogeneous(false);
      // The box takes the card's width so the chips share lines; each chip keeps its own width.
      for (const auto& reason : kase->reasons) {
        // FlowBox wraps a plain widget in a child of its own; making that child here allows it to
        // be named and kept from stretching.
        auto* child = Gtk::make_managed<Gtk::FlowBoxChild>();
        child->set_name("suspension-reason-chip");
        child->set_halign(Gtk::ALIGN_START);
        child->add(*chip(reason));
        flow->add(*child);
      }
      k->box().pack_start(*flow, Gtk::PACK_SHRINK);
    }
    if (!kase->publicMessage.empty())
      k->box().pack_start(*text(kase->publicMessage, 14, palette::kSecondaryText, 400, 0, 1.45),
                          Gtk::PACK_SHRINK);
    return k;
  };
  // withButton is false in the narrow layout, where the fixed bar at the bottom carries the button
  // instead. The mail link is added in either case, even when no appeal can be made.
  auto appealCard = [&](bool withButton) {
    auto* k = card(icon::scale, palette::kAccentGold, st::kAppealTitle);
    auto body = [&](const std::string& s, Color colour = palette::kSecondaryText) {
      k->box().pack_start(*text(s, 14, colour, 400, 0, 1.45), Gtk::PACK_SHRINK);
    };
    auto small = [&](const std::string& s) {
      k->box().pack_start(*text(s, 12.5, palette::kTertiaryText), Gtk::PACK_SHRINK);
    };
    // The last appeal picks the text: an open one shows when it was made, a rejected or partly
    // accepted one its outcome, and any other status the invitation or the closed notice. For
    // example, rejected with canAppeal false and a review date gives the outcome, the quoted
    // message if there is one, then the date, and no button.
    if (appeal.lastStatus == AppealStatus::open) {
      body(st::appealOpen(appeal.lastCreatedAtUs));
    } else if (appeal.lastStatus == AppealStatus::rejected ||
               appeal.lastStatus == AppealStatus::partial) {
      body(appeal.lastStatus == AppealStatus::rejected ? st::kAppealRejected : st::kAppealPartial,
           palette::kWhite);
      if (appeal.decisionMessage && !appeal.decisionMessage->empty())
        body("\"" + *appeal.decisionMessage + "\"");
      // The review date matters only while the user has to wait; once a new appeal is allowed it
      // is left out.
      if (appeal.nextReviewAtUs && !appeal.canAppeal)
        small(st::appealNextReview(*appeal.nextReviewAtUs));
    } else {
      body(appeal.canAppeal ? st::kAppealInvite : st::kAppealClosed);
      // A deadline is shown only to someone who can still meet it.
      if (appeal.canAppeal && appeal.deadlineUs) small(st::appealDeadline(*appeal.deadlineUs));
    }
    if (appeal.canAppeal && withButton) {
      auto* b = primaryButton(
          st::kAppealButton, icon::scale, [this] { openAppeal(); }, 46);
      b->set_name("suspension-appeal");
      b->set_margin_top(8);
      k->box().pack_start(*b, Gtk::PACK_SHRINK);
    }
    // Copied because the link can be clicked long after kase, a local of rebuild(), is gone.
    std::string code = kase->code;
    auto* mail = linkButton(std::string(st::kAppealMailPrefix) + build::kAppealEmail, icon::mail,
                            palette::kAccentGold, 12.5,
                            [code] { openMail(build::kAppealEmail, st::appealSubject(code)); });
    mail->set_halign(Gtk::ALIGN_START);
    k->box().pack_start(*mail, Gtk::PACK_SHRINK);
    return k;
  };
  auto scopeCard = [&] {
    auto* k = card(icon::lock, palette::kSecondaryText, st::kScopeTitle);
    for (const char* line : st::kScopeBlocked)
      k->box().pack_start(*bullet(icon::ban, kSuspensionRed, line), Gtk::PACK_SHRINK);
    auto* kept = text(st::kScopeKeptHeading, 15, palette::kWhite, 700);
    kept->set_margin_top(6);
    k->box().pack_start(*kept, Gtk::PACK_SHRINK);
    for (const char* line : st::kScopeKept)
      k->box().pack_start(*bullet(icon::circleCheck, palette::kGreen, line), Gtk::PACK_SHRINK);
    if (kase->usernameReset)
      k->box().pack_start(*text(st::kScopeUsernameNote, 12.5, palette::kTertiaryText),
                          Gtk::PACK_SHRINK);
    return k;
  };
  auto deleteCard = [&] {
    auto* k = card(icon::trash, palette::kSecondaryText, st::kDeleteTitle);
    k->box().pack_start(*text(st::kDeleteBody, 14, palette::kSecondaryText, 400, 0, 1.45),
                        Gtk::PACK_SHRINK);
    // A copy for the same reason as in the appeal card.
    std::string code = kase->code;
    auto* mail =
        linkButton(st::deleteLink(build::kSupportEmail), icon::mail, palette::kAccentGold, 12.5,
                   [code] { openMail(build::kSupportEmail, st::deleteSubject(code)); });
    mail->set_halign(Gtk::ALIGN_START);
    k->box().pack_start(*mail, Gtk::PACK_SHRINK);
    return k;
  };
  auto footer = [&](bool start) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(start ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
    auto* out = linkButton(st::kSignOut, icon::logOut, palette::kSecondaryText, 12.5,
                           [this] { signOut(); });
    out->set_name("suspension-sign-out");
    // Needs no later update in place: tick() rebuilds the page when the busy flag flips, which
    // makes a new link in the right state.
    out->setEnabled(!c.signingOut());
    row->pack_start(*out, Gtk::PACK_SHRINK);
    auto* dot = text(st::kFooterSeparator, 12.5, palette::kTertiaryText);
    dot->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*dot, Gtk::PACK_SHRINK);
    row->pack_start(
        *linkButton(st::kTerms, 0, palette::kTertiaryText, 12.5,
                    [] { spawn(openURL(std::string(build::kWebsiteUrl) + "/termos")); }),
        Gtk::PACK_SHRINK);
    return row;
  };

  if (wide) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 48);
    row->set_margin_start(48);
    row->set_margin_end(48);
    row->set_margin_top(40);
    row->set_margin_bottom(40);
    // The 96 is the two side margins of 48. A window of 1200 gives 1104, one of 1400 is held at
    // 1120, and one of 780 is raised from 684 to 700.
    row->set_size_request(static_cast<int>(std::clamp(r.width() - 96, 700.0, 1120.0)), -1);
    row->set_halign(Gtk::ALIGN_CENTER);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
    left->set_valign(Gtk::ALIGN_CENTER);
    auto* b = badge(icon::ban, 92, kSuspensionRed);
    b->set_halign(Gtk::ALIGN_START);
    left->pack_start(*b, Gtk::PACK_SHRINK);
    left->pack_start(*headline(true), Gtk::PACK_SHRINK);
    // The card is null for a case without a running countdown, and the column then closes up
    // around the gap.
    if (auto* cd = countdownCard()) {
      cd->set_halign(Gtk::ALIGN_START);
      left->pack_start(*cd, Gtk::PACK_SHRINK);
    }
    left->pack_start(*footer(true), Gtk::PACK_SHRINK);
    auto* line = Gtk::make_managed<Gtk::DrawingArea>();
    line->set_size_request(2, -1);
    // The handler captures the very widget that emits the signal, so the pointer is valid whenever
    // it runs.
    line->signal_draw().connect([line](const Cairo::RefPtr<Cairo::Context>& ctx) {
      cairo_t* cr = ctx->cobj();
      double h = line->get_allocated_height();
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
      Color red = kSuspensionRed;
      // Pairs of position and opacity: the red is invisible at both ends and strongest, at 0.55,
      // halfway down.
      const double stops[][2] = {{0, 0}, {0.25, 0.25}, {0.5, 0.55}, {0.75, 0.25}, {1, 0}};
      for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s[0], red.redF(), red.green() / 255.0,
                                          red.blue() / 255.0, s[1]);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, 0, 0, 2, h);
      cairo_fill(cr);
      // The context took its own reference in cairo_set_source(), so this releases just the one
      // from creation. Leaving it out would leak a pattern on every draw.
      cairo_pattern_destroy(p);
      return true;
    });
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    right->pack_start(*reasonCard(), Gtk::PACK_SHRINK);
    right->pack_start(*appealCard(true), Gtk::PACK_SHRINK);
    right->pack_start(*scopeCard(), Gtk::PACK_SHRINK);
    right->pack_start(*deleteCard(), Gtk::PACK_SHRINK);
    // Five parts to six.
    double inner = std::clamp(r.width() - 96, 700.0, 1120.0) - 2 - 96;
    // inner is the row without the 2 px line and the two 48 px gaps beside it. For a window of
    // 1200 that is 1104 - 2 - 96 = 1006, which gives 457 px here and 548 px on the right,
    // fractions dropped. A change to the row's spacing or the line's width has to be repeated in
    // that sum.
    left->set_size_request(static_cast<int>(inner * 5 / 11), -1);
    right->set_size_request(static_cast<int>(inner * 6 / 11), -1);
    row->pack_start(*left, Gtk::PACK_SHRINK);
    row->pack_start(*line, Gtk::PACK_SHRINK);
    row->pack_start(*right, Gtk::PACK_SHRINK);
    state_->holder.pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->set_margin_top(28);
    column->set_margin_start(20);
    column->set_margin_end(20);
    column->set_margin_bottom(24);
    // The 40 is the two side margins of 20. A window of 360 gives 320, one of 290 is raised from
    // 250 to 260, and one of 700 is held at 560.
    column->set_size_request(static_cast<int>(std::clamp(r.width() - 40, 260.0, 560.0)), -1);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->pack_start(*badge(icon::ban, 68, kSuspensionRed), Gtk::PACK_SHRINK);
    column->pack_start(*headline(false), Gtk::PACK_SHRINK);
    if (auto* cd = countdownCard()) column->pack_start(*cd, Gtk::PACK_SHRINK);
    column->pack_start(*reasonCard(), Gtk::PACK_SHRINK);
    // No button in the card, as the bar built below offers it.
    column->pack_start(*appealCard(false), Gtk::PACK_SHRINK);
    column->pack_start(*scopeCard(), Gtk::PACK_SHRINK);
    column->pack_start(*deleteCard(), Gtk::PACK_SHRINK);
    column->pack_start(*footer(false), Gtk::PACK_SHRINK);
    state_->holder.pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // barSlot was emptied at the top of rebuild(), so when no appeal is possible, or the layout
    // has turned wide, no old bar is left behind.
    if (appeal.canAppeal) {
      auto* bar = Gtk::make_managed<Surface>();
      bar->setPadding(EdgeInsets::symmetric(20, 12));
      bar->setPainter([](cairo_t* cr, double w, double h) {
        setColour(cr, palette::kPageBackground);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        // A 1 px strip along the top edge, painted after the fill so that it isn't covered, parts
        // the bar from the list.
        setColour(cr, kCardBorder);
        cairo_rectangle(cr, 0, 0, w, 1);
        cairo_fill(cr);
      });
      auto* b = primaryButton(
          st::kAppealButton, icon::scale, [this] { openAppeal(); }, 48);
      b->set_name("suspension-appeal");
      bar->box().pack_start(*b, Gtk::PACK_SHRINK);
      state_->barSlot.pack_start(*bar, Gtk::PACK_SHRINK);
      // barSlot lies outside holder, so the show_all() at the end doesn't reach it.
      state_->barSlot.show_all();
      // The bar covers 72 px, the 48 px button with 12 px of padding above and below. The extra
      // margin lets the footer scroll clear of it; change these sizes together.
      column->set_margin_bottom(24 + 72);
    }
  }
  // GTK widgets start hidden, and the show_all() in the constructor covers only the first build.
  state_->holder.show_all();
}

// The widget is managed, so the container it is added to owns and deletes it. With no service
// passed, the page uses the shared instance.
Gtk::Widget* makeAccountSuspendedScreen(PageNavigation nav, std::function<Task<void>()> signOut) {
  return Gtk::make_managed<AccountSuspendedScreen>(std::move(nav), std::move(signOut));
}

}  // namespace pexaro
