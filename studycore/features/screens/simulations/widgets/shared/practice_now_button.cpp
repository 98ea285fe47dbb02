/*
 * Draws a single tappable tile that asks the simulation service for a practice exam and then
 * navigates to its room. A tap runs go(), which sets busy_ and rebuilds the tile with a spinner
 * and no tap handler. The run() coroutine awaits the service, rebuilds the idle tile, then either
 * reports the error or moves on. The tile's look depends on busy_ at build time, so a change of
 * busy_ shows only after another build().
 */
#include "features/screens/simulations/widgets/shared/practice_now_button.h"

#include "core/utils/app_message.h"
#include "core/utils/tag_label.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"

namespace pexaro {

namespace {

constexpr char32_t kPnIcon = 0xE1B4;  // zap

}  // namespace

PracticeNowButton::PracticeNowButton(std::optional<std::string> source, Color colour)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), source_(std::move(source)), colour_(colour) {
  set_name("practice-now");
  build();
}

void PracticeNowButton::build() {
  // get_children() returns a separate list, so removing children inside the loop does not disturb
  // it.
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("practice-now-button");
  button->setPadding(EdgeInsets::symmetric(16, 11));
  // A local copy lets the painter capture the colour by value instead of reaching through this.
  const Color colour = colour_;
  button->setHoverable(!busy_);
  button->setPainter([button, colour](cairo_t* c, double w, double h) {
    // The half-pixel inset centres the 1 px stroke on whole pixels, which keeps the border sharp.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, colour.withOpacity(button->hovered() ? 0.14 : 0.06));
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.7));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  if (busy_)
    row->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, colour_), Gtk::PACK_SHRINK);
  else
    row->pack_start(*Gtk::make_managed<GlyphIcon>(kPnIcon, 16, colour_), Gtk::PACK_SHRINK);
  row->pack_start(*styledLabel("Treinar agora", {14, 700, colour_}), Gtk::PACK_SHRINK);
  button->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  if (!busy_) button->setOnTap([this] { go(); });
  button->get_accessible()->set_name("Treinar agora");
  pack_start(*button, Gtk::PACK_SHRINK);
  show_all();
}

void PracticeNowButton::go() {
  if (busy_) return;
  busy_ = true;
  build();
  // run() receives a copy of source_, so the button can be tapped again with the same source.
  spawn(run(this, source_));
}

Task<void> PracticeNowButton::run(PracticeNowButton* self, std::optional<std::string> source) {
  // Taken before the await: the widget may be destroyed during the request, and self must not be
  // touched until this has been checked.
  auto alive = widgetLifetime(*self);
  auto result = co_await SimulationService::instance().createPracticeNow(std::move(source));
  if (!alive) co_return;
  self->busy_ = false;
  self->build();
  if (!result.ok() || !result.data) {
    AppMessage::error(*self, toSimulationErrorMessage(result.error));
    co_return;
  }
  SimulationListCache::instance().clear();
  // Focus tags are joined with commas, so two tags give "A, B". An empty focus only skips the
  // message; the room still opens.
  if (!result.data->focus.empty()) {
    std::string tags;
    for (const auto& t : result.data->focus) {
      if (!tags.empty()) tags += ", ";
      tags += tagLabel(t);
    }
    AppMessage::success(*self, "Treino montado em: " + tags + ".");
  }
  SimHomeActions::push("/simulations/room/" + result.data->roomId);
}

}  // namespace pexaro
