/*
 * Lays out the Today page in a wide two-column or a narrow single-column form and keeps it in step
 * with the latest snapshot. The constructor builds the lasting frame once, with empty texts, and
 * update() then fills it and stores the snapshot, which the streak pill and the Enter key read
 * later. League, events and news live in holder boxes whose content is replaced only when their
 * data changes, and whose entrance wrappers are hidden while there is nothing to show. Navigation
 * is checked against the routes the actions allow, and a closed route mostly leaves a control
 * visible but without a callback.
 */
#include "features/pages/today/widgets/today_layouts.h"

#include <gdk/gdk.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <fmt/format.h>

#include "core/motion/app_entrance.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/today/widgets/today_cards.h"
#include "features/pages/today/widgets/today_goal_views.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_plan_views.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

using namespace today_colour;

namespace {

constexpr double kLayoutMaxWidth = 1180;
// The left column takes what remains beside this one and the gap of 22, so at most 1180 - 360 - 22
// = 798.
constexpr double kLayoutRightColumn = 360;

Gtk::Widget* layoutStreakIcon(Color colour, double size) {
  auto* g = Gtk::make_managed<GlyphIcon>(today_icon::kStreak, size, colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  return g;
}

// A round dot on the top-right corner of its child.
class LayoutBadged : public Gtk::Overlay {
 public:
  // The dot is handed back through the reference so that the layout can show or hide it later; the
  // overlay itself keeps no pointer to it.
  LayoutBadged(Gtk::Widget& child, Gtk::Widget*& dot) {
    add(child);
    auto* d = Gtk::make_managed<Gtk::DrawingArea>();
    d->set_name("today-news-dot");
    d->set_size_request(10, 10);
    d->set_halign(Gtk::ALIGN_END);
    d->set_valign(Gtk::ALIGN_START);
    d->set_margin_end(1);
    d->set_margin_top(1);
    d->signal_draw().connect([d](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double w = d->get_allocated_width();
      // In the 10 by 10 area the radius is 4 and the 1.5-wide outline adds 0.75, so the dot ends
      // at 4.75 and is not cut at the edge. The outline has the page colour, which separates the
      // dot from the circle beneath it.
      cairo_arc(cr->cobj(), w / 2, w / 2, w / 2 - 1, 0, 2 * M_PI);
      canvas::setColour(cr->cobj(), kAccent);
      cairo_fill_preserve(cr->cobj());
      canvas::setColour(cr->cobj(), kPage);
      cairo_set_line_width(cr->cobj(), 1.5);
      cairo_stroke(cr->cobj());
      return true;
    });
    // Keeps the dot hidden through the show_all() that ends the layout's constructor; update()
    // shows it once a snapshot reports news.
    d->set_no_show_all(true);
    add_overlay(*d);
    // Lets pointer events through the dot, so that corner of the button still reacts.
    set_overlay_pass_through(*d, true);
    dot = d;
    child.show();
  }
};

}  // namespace

TodayLayout::TodayLayout(bool wide, const TodayActions& actions, RefreshFn refresh,
                         Gtk::Widget* avatar)
    : wide_(wide), actions_(actions), refresh_(std::move(refresh)) {
  set_name(wide ? "today-desktop" : "today-mobile");
  // The event box paints no window of its own, so the page background stays visible behind the
  // content.
  set_visible_window(false);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, wide ? 22 : 14);
  if (wide)
    buildWide();
  else
    buildNarrow(avatar);
  // The list scrolls even when it is shorter than the page, so pulling always works.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroller_.set_overlay_scrolling(true);
  // The wide page is held to the maximum width; for the narrow one 10000 is in effect no limit.
  auto* centre = Gtk::make_managed<CentredColumn>(
      *content_, wide ? kLayoutMaxWidth : 10000,
      wide ? EdgeInsets{32, 28, 32, 40} : EdgeInsets{16, 14, 16, 24});
  scroller_.add(*centre);
  // Pulling always needs a task to wait for, so without a refresh function an empty coroutine that
  // finishes at once stands in.
  pull_ = Gtk::make_managed<PullToRefresh>(scroller_, [this]() -> Task<void> {
    return refresh_ ? refresh_() : []() -> Task<void> { co_return; }();
  });
  add(*pull_);
  if (wide) {
    // An event box does not take the keyboard by default, and without focus inside the page the
    // Enter handler below would not be reached.
    set_can_focus(true);
    passFocusInside(*this);
    add_events(Gdk::KEY_PRESS_MASK);
    signal_key_press_event().connect(
        [this](GdkEventKey* e) {
          // Only real modifiers are masked in, so Enter still works with Caps Lock or Num Lock on,
          // while Ctrl+Enter or Shift+Enter is left to others.
          const unsigned mods = e->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK |
                                            GDK_SUPER_MASK | GDK_META_MASK | GDK_HYPER_MASK);
          if ((e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter) && mods == 0 &&
              enterHeard()) {
            // The key counts as handled even when startNext() finds no step it may open.
            startNext();
            return true;
          }
          return false;
        },
        false);
  }
  show_all();
}

TodayLayout::~TodayLayout() = default;

// Tells whether Enter belongs to the page. With no window or no focused widget the casts give
// null, and the key is accepted.
bool TodayLayout::enterHeard() {
  // A dialog or sheet over the page has the keys, and so does a text field (its Enter is its own).
  if (OverlayHost* host = OverlayHost::of(*this); host && host->modalCount() > 0) return false;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return !dynamic_cast<Gtk::Entry*>(focus) && !dynamic_cast<Gtk::TextView*>(focus);
}

void TodayLayout::on_map() {
  // The wide page takes the keyboard when first shown, so Enter starts the next step.
  Gtk::EventBox::on_map();
  // Again after a resize brought it back, when the keyboard went nowhere meanwhile.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // The first time the page is mapped it takes the focus unconditionally. Later it does so only if
  // no widget in the window has it, so coming back after a resize does not pull the keyboard out
  // of a field in use.
  if (wide_ && (!focused_ || (window && !window->get_focus()))) {
    focused_ = true;
    grab_focus();
  }
}

// Returns the wrapper, not the child: the wrapper is what has to be packed, and what has to be
// hidden when a section is empty. The index gives the place in the page's entrance sequence.
Gtk::Widget* TodayLayout::entrance(Gtk::Widget& child, int index) {
  auto* e = Gtk::make_managed<AppEntrance>(child, index);
  child.show();
  return e;
}

Gtk::Widget* TodayLayout::searchButton() {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->setPadding({14, 0, 10, 0});
  row->set_size_request(280, 44);
  row->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, kPanel, kPanelBorder);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(today_icon::kSearch, 16, kMuted);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*icon, Gtk::PACK_SHRINK);
  // A first text only; update() replaces it according to whether the AI chat is on offer. The
  // pointer stays null in the narrow layout, which has no search button.
  searchText_ = todayText("Buscar no Pexaro", 13, 400, kMuted);
  searchText_->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*searchText_, Gtk::PACK_EXPAND_WIDGET);
  row->box().pack_start(*todayKeyCap("Ctrl K"), Gtk::PACK_SHRINK);
  auto open = actions_.openSearch;
  // A pressable counts as enabled when its callback is not empty, so a missing action has to be
  // passed on as an empty function. Wrapping it regardless would give a button that looks alive
  // and calls an empty function.
  auto* button = Gtk::make_managed<TodayPressable>(
      *row, open ? std::function<void()>([open] { open(); }) : std::function<void()>(), 12,
      "Buscar");
  button->set_name("today-search");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// A non-null badge asks for a dot on the circle and receives the pointer to it. An empty onTap
// leaves the button visible but disabled, and the label serves as both tooltip and accessible
// name.
Gtk::Widget* TodayLayout::roundButton(char32_t icon, const std::string& label, Color colour,
                                      std::function<void()> onTap, Gtk::Widget** badge) {
  auto* circle = Gtk::make_managed<Surface>();
  const int size = wide_ ? 44 : 40;
  circle->set_size_request(size, size);
  circle->setPainter([](cairo_t* cr, double w, double h) {
    // The radius stops half a unit short so that the 1-wide outline stays inside: at size 44 it is
    // 21.5 and the stroke ends at 22.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * M_PI);
    canvas::setColour(cr, kPanel);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kPanelBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 18, colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Widget* inner = circle;
  if (badge) inner = Gtk::make_managed<LayoutBadged>(*circle, *badge);
  auto* button = Gtk::make_managed<TodayPressable>(*inner, std::move(onTap), size / 2.0, label);
  button->set_valign(Gtk::ALIGN_CENTER);
  OverlayHost::attachTooltip(*button, label);
  return button;
}

// Builds the pill from last_, not from an argument, so the new snapshot must be stored before this
// is called.
TodayPressable* TodayLayout::streakPill(bool large) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("today-streak-pill-body");
  row->setPadding(large ? EdgeInsets{14, 0, 16, 0} : EdgeInsets{10, 0, 12, 0});
  row->set_size_request(-1, large ? 44 : 38);
  const TodayStreakPillLook look =
      todayStreakPill(todayToneOf(last_.streakState), static_cast<int>(last_.streakDays));
  // The look is copied into the painter, so the colours of a finished pill are fixed; a new state
  // needs a new pill.
  row->setPainter([look](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, look.fill);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, look.outline.value_or(kPanelBorder));
    // A look with its own outline gets a thicker line than the ordinary panel border.
    cairo_set_line_width(cr, look.outline ? 1.5 : 1);
    cairo_stroke(cr);
  });
  row->box().pack_start(*layoutStreakIcon(look.icon, large ? 18 : 16), Gtk::PACK_SHRINK);
  auto* number = todayText(look.count, large ? 16 : 14.5, 800, look.number);
  number->set_name("today-streak-count");
  number->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*number, Gtk::PACK_SHRINK);
  auto open = actions_.openStreak;
  auto* pill = Gtk::make_managed<TodayPressable>(
      *row, open ? std::function<void()>([open] { open(); }) : std::function<void()>(), 22,
      look.label);
  pill->set_name("today-streak-pill");
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

// Replaces the pill only when its state or day count changed. The two are joined into a key, for
// example "1:12" for state value 1 and 12 days, so other refreshes leave the widget and any
// running hover animation alone.
void TodayLayout::updateStreakPill(const TodaySnapshot& s) {
  const std::string key = fmt::format("{}:{}", static_cast<int>(s.streakState), s.streakDays);
  if (key == pillKey_ && pill_) return;
  pillKey_ = key;
  if (pill_) {
    pillHolder_->remove(*pill_);
    delete pill_;
  }
  pill_ = streakPill(wide_);
  // The holder keeps the pill's place in the header: packing a new pill into the header itself
  // would put it after the buttons that follow in the narrow layout.
  pillHolder_->pack_start(*pill_, Gtk::PACK_SHRINK);
  // The page is already on screen by the time of a later update, so a new pill has to be shown
  // explicitly.
  pill_->show_all();
}

// Builds the wide frame: a header across the top, then hero, plan and events on the left, with
// goal, league and news on the right. The labels are empty until the first update().
void TodayLayout::buildWide() {
  // Header.
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_name("today-desktop-header");
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  date_ = todayText("", 13, 500, kMuted);
  greeting_ = todayText("", 30, 800, kText);
  headline_ = todayText("", 14.5, 400, kSecondary, 2);
  texts->pack_start(*date_, Gtk::PACK_SHRINK);
  texts->pack_start(*greeting_, Gtk::PACK_SHRINK);
  texts->pack_start(*headline_, Gtk::PACK_SHRINK);
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  header->pack_start(*searchButton(), Gtk::PACK_SHRINK);
  // The callback is set only if the route is allowed and a handler exists. Otherwise the button
  // keeps its place in the header but cannot be tapped.
  std::function<void()> news;
  if (actions_.can("/noticias-e-avisos") && actions_.openNews) news = actions_.openNews;
  auto* newsButton = roundButton(today_icon::kNews, "Novidades", kSecondary, news, &newsDot_);
  newsButton->set_name("today-news");
  header->pack_start(*newsButton, Gtk::PACK_SHRINK);
  pillHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->pack_start(*pillHolder_, Gtk::PACK_SHRINK);
  content_->pack_start(*entrance(*header, 0), Gtk::PACK_SHRINK);

  // Two columns.
  auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 22);
  left_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  right_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  columns->pack_start(*left_, Gtk::PACK_EXPAND_WIDGET);
  auto* rightColumn =
      Gtk::make_managed<FixedWidthColumn>(*right_, static_cast<int>(kLayoutRightColumn));
  rightColumn->set_valign(Gtk::ALIGN_START);
  columns->pack_start(*rightColumn, Gtk::PACK_SHRINK);
  // Both columns keep their natural height at the top, so the shorter one is not stretched to
  // match the other.
  left_->set_valign(Gtk::ALIGN_START);
  right_->set_valign(Gtk::ALIGN_START);
  hero_ = Gtk::make_managed<TodayHeroCard>(actions_, true);
  // The entrance numbers run across both columns: hero 1, plan and goal 2, events and league 3,
  // news 5. Cards side by side therefore share a turn.
  left_->pack_start(*entrance(*hero_, 1), Gtk::PACK_SHRINK);
  plan_ = Gtk::make_managed<TodayPlanList>(actions_);
  left_->pack_start(*entrance(*plan_, 2), Gtk::PACK_SHRINK);
  eventsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  eventsEntrance_ = entrance(*eventsHolder_, 3);
  left_->pack_start(*eventsEntrance_, Gtk::PACK_SHRINK);
  goal_ = Gtk::make_managed<TodayGoalPanel>(true);
  right_->pack_start(*entrance(*goal_, 2), Gtk::PACK_SHRINK);
  leagueHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  leagueEntrance_ = entrance(*leagueHolder_, 3);
  right_->pack_start(*leagueEntrance_, Gtk::PACK_SHRINK);
  newsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  newsEntrance_ = entrance(*newsHolder_, 5);
  right_->pack_start(*newsEntrance_, Gtk::PACK_SHRINK);
  // The order matters. show_all() first makes the insides visible, because it does nothing on a
  // widget already marked no-show-all; the mark then keeps the constructor's final show_all() from
  // revealing an empty section.
  for (Gtk::Widget* w : {eventsEntrance_, leagueEntrance_, newsEntrance_}) {
    w->show_all();
    w->set_no_show_all(true);
    w->hide();
  }
  content_->pack_start(*columns, Gtk::PACK_SHRINK);
}

// Builds the narrow frame as one column. The search button and the news card of the wide page are
// left out, and the AI chat gets a header button of its own.
void TodayLayout::buildNarrow(Gtk::Widget* avatar) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_name("today-mobile-header");
  // Without an avatar an empty box of the same 40 by 40 takes its place, so the header keeps its
  // shape and the profile can still be reached.
  Gtk::Widget* face = avatar ? avatar : Gtk::make_managed<Gtk::Box>();
  face->set_size_request(40, 40);
  std::function<void()> profile;
  if (actions_.can("/eu") && actions_.openProfile) profile = actions_.openProfile;
  auto* faceButton = Gtk::make_managed<TodayPressable>(*face, profile, 20, "Seu perfil");
  faceButton->set_name("today-profile-button");
  faceButton->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*faceButton, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  greeting_ = todayText("", 17, 700, kText);
  date_ = todayText("", 12.5, 500, kMuted);
  texts->pack_start(*greeting_, Gtk::PACK_SHRINK);
  texts->pack_start(*date_, Gtk::PACK_SHRINK);
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  pillHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->pack_start(*pillHolder_, Gtk::PACK_SHRINK);
  // The route is checked once, here; whether the snapshot also allows the chat is checked on each
  // update. If the route is closed the pointer stays null, which update() tests for.
  if (actions_.can("/ai-chat") && actions_.openAiChat) {
    aiButton_ = roundButton(today_icon::kAi, "Pexaro AI", kAiPurple, actions_.openAiChat, nullptr);
    header->pack_start(*aiButton_, Gtk::PACK_SHRINK);
    // Keeps the button hidden until update() decides. The pressable has already shown its own
    // children, so switching the button itself visible is enough then.
    aiButton_->set_no_show_all(true);
  }
  std::function<void()> news;
  if (actions_.can("/noticias-e-avisos") && actions_.openNews) news = actions_.openNews;
  auto* newsButton = roundButton(today_icon::kNews, "Novidades", kSecondary, news, &newsDot_);
  newsButton->set_name("today-news");
  header->pack_start(*newsButton, Gtk::PACK_SHRINK);
  content_->pack_start(*entrance(*header, 0), Gtk::PACK_SHRINK);
  headline_ = todayText("", 14, 400, kSecondary, 3);
  headline_->set_margin_top(2);
  content_->pack_start(*entrance(*headline_, 1), Gtk::PACK_SHRINK);
  hero_ = Gtk::make_managed<TodayHeroCard>(actions_, false);
  content_->pack_start(*entrance(*hero_, 2), Gtk::PACK_SHRINK);
  plan_ = Gtk::make_managed<TodayPlanList>(actions_);
  content_->pack_start(*entrance(*plan_, 3), Gtk::PACK_SHRINK);
  goal_ = Gtk::make_managed<TodayGoalPanel>(false);
  content_->pack_start(*entrance(*goal_, 4), Gtk::PACK_SHRINK);
  leagueHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  leagueEntrance_ = entrance(*leagueHolder_, 5);
  content_->pack_start(*leagueEntrance_, Gtk::PACK_SHRINK);
  // Created but not packed yet: the events join the column in updateOptional(), the first time
  // there are any. Until then eventsEntrance_ stays null.
  eventsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (Gtk::Widget* w : {leagueEntrance_}) {
    w->show_all();
    w->set_no_show_all(true);
    w->hide();
  }
}

// Refreshes the sections that may be absent. Each compares its data with what it last showed and
// rebuilds only on a difference, so a refresh with the same data does not make cards flicker or
// lose their hover state.
void TodayLayout::updateOptional(const TodaySnapshot& s) {
  // League: only once its tab's screen exists.
  std::optional<TodayLeague> league;
  // A league in the snapshot counts as none while its route is closed, so the comparison below
  // also notices the route opening between two updates.
  if (s.league && actions_.can("/liga")) league = s.league;
  if (!shownLeague_ || *shownLeague_ != league) {
    shownLeague_ = league;
    for (Gtk::Widget* c : leagueHolder_->get_children()) {
      leagueHolder_->remove(*c);
      delete c;
    }
    if (league) {
      std::function<void()> open = actions_.openLeague;
      leagueHolder_->pack_start(
          *(wide_ ? todayLeagueCard(*league, open) : todayLeagueLine(*league, open)),
          Gtk::PACK_SHRINK);
      leagueHolder_->show_all();
    }
    // The wrapper is hidden, not just emptied, because a box leaves spacing around a visible child
    // even when that child has no content.
    leagueEntrance_->set_visible(league.has_value());
  }
  // Events.
  if (!shownEvents_ || *shownEvents_ != s.events) {
    shownEvents_ = s.events;
    // On the narrow page this runs once, at the first non-empty list, and puts the events at the
    // bottom of the column. Later updates reuse the same wrapper.
    if (!wide_ && !eventsEntrance_ && !s.events.empty()) {
      // Its entrance follows the league line's.
      eventsEntrance_ = entrance(*eventsHolder_, league ? 6 : 5);
      content_->pack_start(*eventsEntrance_, Gtk::PACK_SHRINK);
      eventsEntrance_->show_all();
      eventsEntrance_->set_no_show_all(true);
    }
    for (Gtk::Widget* c : eventsHolder_->get_children()) {
      eventsHolder_->remove(*c);
      delete c;
    }
    if (!s.events.empty()) {
      // The callbacks point at the layout's own actions_, which outlives them because the cards
      // are children of this layout.
      const TodayActions* actions = &actions_;
      // Gives the tap callback for one event, or an empty one when there is no handler or no route
      // that may be opened for its slug.
      auto openFor = [actions](const TodayEvent& e) -> std::function<void()> {
        if (!actions->openEvent) return {};
        if (!todayEventRoute(e.slug, actions->canOpen)) return {};
        // The event is copied because the callback runs long after the snapshot passed to this
        // call may be gone.
        TodayEvent copy = e;
        return [actions, copy] { actions->openEvent(copy); };
      };
      std::function<void()> calendar;
      if (actions_.can("/calendario-olimpico") && actions_.openCalendar)
        calendar = actions_.openCalendar;
      eventsHolder_->pack_start(*todayEventsCard(s.events, openFor, calendar), Gtk::PACK_SHRINK);
      eventsHolder_->show_all();
    }
    // The wrapper is still null on a narrow page that has not had any events.
    if (eventsEntrance_) eventsEntrance_->set_visible(!s.events.empty());
  }
  // News (wide only; the narrow layout reaches news through its header).
  if (wide_ && (!shownNews_ || *shownNews_ != s.newsTitle)) {
    shownNews_ = s.newsTitle;
    for (Gtk::Widget* c : newsHolder_->get_children()) {
      newsHolder_->remove(*c);
      delete c;
    }
    // The news row is shown even when its route is closed; it then just gets an empty callback.
    std::function<void()> news;
    if (actions_.can("/noticias-e-avisos") && actions_.openNews) news = actions_.openNews;
    if (s.newsTitle) {
      newsHolder_->pack_start(*todayNewsRow(*s.newsTitle, news), Gtk::PACK_SHRINK);
      newsHolder_->show_all();
    }
    newsEntrance_->set_visible(s.newsTitle.has_value());
  }
}

// Brings every part of the page to the given snapshot. It can be called as often as needed, since
// the texts are simply overwritten and the costlier parts check for changes themselves.
void TodayLayout::update(const TodaySnapshot& s) {
  // Stored first because the streak pill below is built from last_, and so that a later Enter acts
  // on what the page shows.
  last_ = s;
  const bool atRisk = s.streakState == TodayStreakState::atRisk;
  if (wide_)
    date_->set_text(todayCapitalised(s.dateLabel()));
  else
    date_->set_text(s.dateLabel());
  greeting_->set_text(todayGreetingLine(s.greeting(), s.firstName));
  headline_->set_text(s.headline());
  // The colour depends on the streak being at risk, so the whole style is applied again each time.
  // Line limit and ellipsis are set after it because this style does not carry them.
  LabelStyle st;
  st.size = wide_ ? 14.5 : 14;
  st.colour = atRisk ? kWarning : kSecondary;
  st.wrap = true;
  applyLabelStyle(*headline_, st);
  headline_->set_lines(wide_ ? 2 : 3);
  headline_->set_ellipsize(Pango::ELLIPSIZE_END);
  // The chat is offered only if both the snapshot and the route allow it; the search text and the
  // narrow header's button follow the same answer.
  const bool aiOffered = s.aiAllowed && actions_.can("/ai-chat");
  if (searchText_) searchText_->set_text(todaySearchPlaceholder(aiOffered));
  if (aiButton_) aiButton_->set_visible(aiOffered);
  if (newsDot_) newsDot_->set_visible(s.newsCount > 0);
  updateStreakPill(s);
  hero_->update(s);
  plan_->update(s);
  goal_->update(s);
  updateOptional(s);
}

// Opens what Enter stands for on the wide page, as chosen by todayStartNext() from whether a next
// step and an optional one exist. The cases dereference those pointers unchecked, so each may be
// returned only when its own flag was true.
void TodayLayout::startNext() {
  const TodayStep* next = last_.nextStep();
  const TodayStep* optional = last_.nextOptional();
  switch (todayStartNext(next != nullptr, optional != nullptr)) {
    case TodayStart::nextStep:
      // If the chosen step's route is closed nothing opens; there is no fallback to the optional
      // step or to practice.
      if (actions_.can(next->route) && actions_.openStep) actions_.openStep(*next);
      break;
    case TodayStart::nextOptional:
      if (actions_.can(optional->route) && actions_.openStep) actions_.openStep(*optional);
      break;
    case TodayStart::practice:
      if (actions_.can("/questions") && actions_.practice) actions_.practice();
      break;
  }
}

}  // namespace pexaro
