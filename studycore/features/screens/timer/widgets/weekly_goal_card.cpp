#include "features/screens/timer/widgets/weekly_goal_card.h"

#include <any>

#include "core/async/lifetime.h"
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
const Color kCardWhite(0xFFFFFFFF), kCardGold(0xFFECC855), kCardLine(0xFF3D3D3D),
    kCardFill(0xFF2E2E2E);
constexpr char32_t kGoalGlyph = 0xE180;
}  // namespace

WeeklyGoalCard::WeeklyGoalCard(bool bare) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), bare_(bare) {
  set_name("weekly-goal-card");
  auto& cockpit = FocusCockpitService::instance();
  cockpitSub_ = cockpit.notifier().addListener([this] { rebuild(); });
  cockpit.ensure();
  rebuild();
}

void WeeklyGoalCard::rebuild() {
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  const auto cockpit = FocusCockpitService::instance().value();
  if (!cockpit) {
    hide();
    return;
  }
  auto* hero = Gtk::make_managed<FocusWeekHero>(
      responsiveFor(*this), cockpit->week, 0, [this] { editGoal(); }, true,
      focus_panels::studyDayToday());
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
    if (!alive || !saved || !*saved) return;
    AppMessage::success(*this, "Meta semanal atualizada");
  });
}

}  // namespace pexaro
