/*
 * Shows the week's focus against its goal and keeps it current from two sides: cockpit
 * notifications and the live seconds a running session pushes in. Both end in one rebuild, which
 * compares a text key of what would be shown with the last one and replaces the children when they
 * differ. Without a cockpit value the card hides. The goal button opens an editor, whose answer
 * arrives later and so checks that the card still exists.
 */
#include "features/screens/timer/widgets/weekly_goal_card.h"

#include <algorithm>
#include <any>
#include <string>

#include "core/async/lifetime.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/history/widgets/focus_panels.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"

namespace pexaro {

namespace {
const Color kCardWhite(palette::kWhite), kCardGold(palette::kAccentGold),
    kCardLine(palette::kOutline), kCardFill(palette::kRaisedSurface);
constexpr char32_t kGoalGlyph = 0xE180;
}  // namespace

namespace {

std::string heroKey(const FocusWeek& week, int64_t live, FocusDay today) {
  // The goal is put in front so that a new goal alone changes the key, whatever the hero's own key
  // covers.
  return std::to_string(week.goalMinutes) + "#" + FocusWeekHero::viewKey(week, live, today);
}

}  // namespace

WeeklyGoalCard::WeeklyGoalCard(bool bare, int64_t liveSeconds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      bare_(bare),
      live_(std::max<int64_t>(0, liveSeconds)) {
  set_name("weekly-goal-card");
  auto& cockpit = FocusCockpitService::instance();
  // Listening starts before ensure() so that a change it brings reaches the card; the rebuild
  // after it draws a value already there.
  cockpitSub_ = cockpit.notifier().addListener([this] { rebuild(true); });
  cockpit.ensure();
  rebuild(true);
}

void WeeklyGoalCard::setLiveSeconds(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  if (seconds == live_) return;
  live_ = seconds;
  rebuild(false);
}

void WeeklyGoalCard::rebuild(bool grow) {
  const auto cockpit = FocusCockpitService::instance().value();
  const FocusDay today = focus_panels::studyDayToday();
  std::string key = cockpit ? heroKey(cockpit->week, live_, today) : std::string();
  // With no cockpit on the first call both keys are empty; built_ keeps that call from stopping
  // here, so hide() still runs.
  if (built_ && key == shown_) return;
  // Only the first hero grows its ring; later ones follow the figures from where they stand.
  if (!shown_.empty()) grow = false;
  built_ = true;
  // Stored after the test above, which needs the previous key.
  shown_ = key;
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  if (!cockpit) {
    hide();
    return;
  }
  auto* hero = Gtk::make_managed<FocusWeekHero>(
      responsiveFor(*this), cockpit->week, live_, [this] { editGoal(); }, true, today, grow,
      &looks_);
  if (bare_) {
    pack_start(*hero, false, false);
  } else {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
    card->setPadding(EdgeInsets::all(14));
    card->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kCardFill.withOpacity(0.6), kCardLine);
    });
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(kGoalGlyph, 14, kCardGold), false, false);
    LabelStyle st{13, 700, kCardWhite};
    head->pack_start(*styledLabel("Meta da semana", st), false, false);
    card->box().pack_start(*head, false, false);
    card->box().pack_start(*hero, false, false);
    pack_start(*card, false, false);
  }
  show_all();
}

void WeeklyGoalCard::editGoal() {
  const auto cockpit = FocusCockpitService::instance().value();
  const int64_t goal = cockpit ? cockpit->week.goalMinutes : 0;
  auto alive = widgetLifetime(*this);
  GoalEditSheet::show(*this, goal).then([this, alive](const std::any& v) {
    const auto* saved = std::any_cast<bool>(&v);
    // An empty answer or one of another type casts to null, and it ends here just as false does.
    if (!alive || !saved || !*saved) return;
    AppMessage::success(*this, "Meta semanal atualizada");
  });
}

}  // namespace pexaro
