/*
 * Builds a centred column over a backdrop, with a sentence made from the guardian's name and
 * limit, a button to check again and a link to sign out. The constructor keeps the three callbacks
 * in the private state, asks for the info once and lays everything out. A tap spawns the matching
 * task and leaves what follows to that task; the page does not navigate by itself. One flag in the
 * state keeps a second check from starting while the first is running.
 */
#include "features/screens/time_up/time_up_screen.h"

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/widgets/interaction.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace status_kit;

// Splits the minutes into whole hours and a rest: 90 gives h = 1 and rest = 30, so "1 h 30 min",
// while 120 leaves no rest and reads "2 horas".
std::string timeUpLimitText(std::optional<int> minutes) {
  if (!minutes) return "um limite";
  int m = *minutes;
  if (m < 60) return std::to_string(m) + (m == 1 ? " minuto" : " minutos");
  int h = m / 60, rest = m % 60;
  if (rest == 0) return h == 1 ? "1 hora" : std::to_string(h) + " horas";
  return std::to_string(h) + " h " + std::to_string(rest) + " min";
}

// A missing name and an empty one are treated alike, so the sentence never starts with a blank.
std::string timeUpSentence(const TimeUpInfo& info) {
  std::string who =
      info.guardianName && !info.guardianName->empty() ? *info.guardianName : "Seu responsável";
  return who + " definiu " + timeUpLimitText(info.dailyLimitMinutes) +
         " de Pexaro por dia. O app volta amanhã, e o que você estudou hoje já está salvo.";
}

struct TimeUpScreen::State {
  std::function<TimeUpInfo()> info;
  std::function<Task<void>()> check, signOut;
  // One-off: green night of the backdrop.
  StatusBackdrop base{nullptr, {palette::kPageBackground, Color(0xFF14211F)}};
  Gtk::ScrolledWindow scroller;
  bool checking = false;
};

TimeUpScreen::TimeUpScreen(std::function<TimeUpInfo()> info, std::function<Task<void>()> checkAgain,
                           std::function<Task<void>()> signOut)
    : state_(std::make_unique<State>()) {
  set_name("time-up-screen");
  state_->info = std::move(info);
  state_->check = std::move(checkAgain);
  state_->signOut = std::move(signOut);
  add(state_->base);
  // Read once, here: the sentence below keeps these values for as long as the page lives. Without
  // a callback the default info gives the generic wording.
  TimeUpInfo now = state_->info ? state_->info() : TimeUpInfo{};
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_size_request(300, -1);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(24);
  column->set_margin_bottom(24);
  auto* b = badge(icon::hourglass, 88, kTeal, 1, 40.0 / 88);
  column->pack_start(*b, Gtk::PACK_SHRINK);
  auto* title = text("O tempo de hoje acabou", 26, palette::kWhite, 700, 0.5);
  title->set_margin_top(24);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  auto* sentence = text(timeUpSentence(now), 15, palette::kSecondaryText, 400, 0.5, 1.45);
  sentence->set_margin_top(12);
  sentence->set_max_width_chars(46);
  column->pack_start(*sentence, Gtk::PACK_SHRINK);
  auto* more = text(
      "Precisa de mais tempo hoje? Fale com seu responsável: ele muda o limite no painel "
      "e o app libera na hora.",
      15, palette::kSecondaryText, 400, 0.5, 1.45);
  more->set_margin_top(8);
  more->set_max_width_chars(46);
  column->pack_start(*more, Gtk::PACK_SHRINK);
  auto* again = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  again->set_name("time-up-check");
  again->set_margin_top(32);
  again->setPadding(EdgeInsets::symmetric(20, 12));
  again->set_halign(Gtk::ALIGN_CENTER);
  again->setHoverable(true);
  // Traces a rounded outline corner by corner. The half-pixel inset centres the 1-wide stroke on
  // pixels, which keeps the line sharp. The hover state is read at each draw, so the edge colour
  // follows the pointer.
  again->setPainter([again](cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    double r = 12;
    cairo_arc(cr, r + 0.5, r + 0.5, r, G_PI, 1.5 * G_PI);
    cairo_arc(cr, w - r - 0.5, r + 0.5, r, 1.5 * G_PI, 2 * G_PI);
    cairo_arc(cr, w - r - 0.5, h - r - 0.5, r, 0, 0.5 * G_PI);
    cairo_arc(cr, r + 0.5, h - r - 0.5, r, 0.5 * G_PI, G_PI);
    cairo_close_path(cr);
    Color edge = again->hovered() ? kTeal : kTeal.withAlpha(160);
    cairo_set_source_rgba(cr, edge.redF(), edge.green() / 255.0, edge.blue() / 255.0,
                          edge.opacity());
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  again->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon::refresh, 16, kTeal),
                          Gtk::PACK_SHRINK);
  again->box().pack_start(*text("Conferir de novo", 15, kTeal, 600), Gtk::PACK_SHRINK);
  again->setOnTap([this] { this->checkAgain(); });
  column->pack_start(*again, Gtk::PACK_SHRINK);
  auto* out = linkButton("Sair da conta", 0, palette::kSecondaryText, 14, [this] {
    if (state_->signOut) spawn(state_->signOut());
  });
  out->set_name("time-up-sign-out");
  out->set_halign(Gtk::ALIGN_CENTER);
  out->set_margin_top(8);
  column->pack_start(*out, Gtk::PACK_SHRINK);
  state_->scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The column expands inside the holder but is aligned to the centre: in a tall window it sits in
  // the middle, and in a short one the scroller takes over.
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_vexpand(true);
  holder->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  state_->scroller.add(*holder);
  add_overlay(state_->scroller);
  show_all();
}

// Defined here because State is complete only in this file, and the unique_ptr needs the full type
// to delete it.
TimeUpScreen::~TimeUpScreen() = default;

void TimeUpScreen::checkAgain() {
  if (state_->checking || !state_->check) return;
  state_->checking = true;
  auto alive = widgetLifetime(*this);
  // The lambda captures nothing and takes its data as parameters, which the coroutine frame
  // copies. Captures would live in the temporary closure, gone after the first suspension.
  spawn([](TimeUpScreen* self, LifetimeObserver alive,
           std::function<Task<void>()> check) -> Task<void> {
    try {
      co_await check();
    } catch (const std::exception&) {
      // The page stays as it was; the user may try again.
    }
    // The page may have been destroyed during the wait, so the observer is tested before self is
    // touched.
    if (alive) self->state_->checking = false;
  }(this, alive, state_->check));
}

Gtk::Widget* makeTimeUpScreen(std::function<TimeUpInfo()> info,
                              std::function<Task<void>()> checkAgain,
                              std::function<Task<void>()> signOut) {
  return Gtk::make_managed<TimeUpScreen>(std::move(info), std::move(checkAgain),
                                         std::move(signOut));
}

}  // namespace pexaro
