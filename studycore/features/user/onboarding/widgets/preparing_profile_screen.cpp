#include "features/user/onboarding/widgets/preparing_profile_screen.h"

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <cmath>

#include "core/log/log.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/services/onboarding_service.h"
#include "features/user/onboarding/widgets/athlete_card.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace preparing_view {

constexpr const char* kOffline =
    "Não deu para salvar seu perfil. Confira a internet e tente de novo.";
const char* const kRows[] = {"Lendo suas respostas", "Montando seu cartão",
                             "Separando suas competições", "Guardando tudo"};

void emptyBox(Gtk::Box& b) {
  for (auto* c : b.get_children()) {
    b.remove(*c);
    delete c;
  }
}

}  // namespace preparing_view
using namespace preparing_view;

PreparingProfileScreen::PreparingProfileScreen(AthleteCardData card, Json answers, SaveAction save,
                                               std::function<void()> done,
                                               std::function<void(int)> fixStep)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0),
      card_(std::move(card)),
      answers_(std::move(answers)),
      save_(std::move(save)),
      doneAction_(std::move(done)),
      fixStep_(std::move(fixStep)) {
  set_name("preparing-profile");
  setPainter([this](cairo_t* c, double w, double h) {
    canvas::setColour(c, kPage);
    cairo_paint(c);
    Color glow = (done_ ? kGold : kPurple).withOpacity(0.16);
    double cx = w / 2, cy = h * 0.42, r = std::max(w, h) * 0.55;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, glow.redF(), glow.greenF(), glow.blueF(),
                                      glow.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, glow.redF(), glow.greenF(), glow.blueF(), 0);
    cairo_set_source(c, g);
    cairo_paint(c);
    cairo_pattern_destroy(g);
  });
  // Tapping on the backdrop must not reach the wizard below.
  setOnTap([] {});
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    bool wide = a.get_width() >= 820;
    if (get_data("wide") != GINT_TO_POINTER(wide ? 2 : 1)) {
      set_data("wide", GINT_TO_POINTER(wide ? 2 : 1));
      Glib::signal_idle().connect_once([this] { rebuild(); });
    }
  });
  rebuild();
}

PreparingProfileScreen::~PreparingProfileScreen() {
  stopShine();
  leaveTimer_.cancel();
  lifetime_.invalidate();
}

void PreparingProfileScreen::start() {
  if (started_) return;
  started_ = true;
  startShine();
  spawn(run(++generation_));
}

void PreparingProfileScreen::retry() {
  errorTitle_.reset();
  errorMessage_.reset();
  errorFix_.reset();
  activeRow_ = -1;
  startShine();
  rebuild();
  spawn(run(++generation_));
}

Task<void> PreparingProfileScreen::run(std::uint64_t generation) {
  auto alive = lifetime_.observer();
  for (int row = 0; row < 4; ++row) {
    co_await delay(std::chrono::milliseconds(750));
    if (!alive || generation != generation_) co_return;
    activeRow_ = row;
    rebuild();
    if (row != 2) continue;
    std::optional<OnboardingException> refused;
    std::optional<std::string> failure;
    try {
      co_await save_(answers_);
    } catch (const OnboardingException& e) {
      refused = e;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (failure) debugLog("❌ PreparingProfileScreen save: {}", *failure);
    if (!alive || generation != generation_) co_return;
    if (refused) {
      errorTitle_ = refused->title();
      errorMessage_ = refused->message();
      errorFix_ = refused->fixableAtStep();
      rebuild();
      co_return;
    }
    if (failure) {
      errorTitle_ = "Sem conexão";
      errorMessage_ = kOffline;
      errorFix_.reset();
      rebuild();
      co_return;
    }
  }
  co_await delay(std::chrono::milliseconds(500));
  if (!alive || generation != generation_) co_return;
  activeRow_ = 4;
  done_ = true;
  stopShine();
  rebuild();
  queue_draw();
  leaveTimer_.start(std::chrono::milliseconds(2200), [this] { leave(); });
}

bool PreparingProfileScreen::shining() const {
  return shineTimer_.isActive();
}

void PreparingProfileScreen::startShine() {
  if (shineTimer_.isActive() || AppMotion::isReduced(MotionPreferences::contextFor(this))) return;
  shineStartedAt_ = Clock::instance().steadyMs();
  shineTimer_.startPeriodic(std::chrono::milliseconds(33), [this] {
    if (shineArea_) shineArea_->queue_draw();
  });
}

void PreparingProfileScreen::stopShine() {
  shineTimer_.cancel();
  if (shineArea_) shineArea_->queue_draw();
}

double PreparingProfileScreen::shinePhase() const {
  const auto cycle = CardShine::kCycle.count();
  const auto elapsed = Clock::instance().steadyMs() - shineStartedAt_;
  return static_cast<double>(((elapsed % cycle) + cycle) % cycle) / static_cast<double>(cycle);
}

void PreparingProfileScreen::leave() {
  if (left_) return;
  left_ = true;
  leaveTimer_.cancel();
  if (doneAction_) doneAction_();
}

void PreparingProfileScreen::rebuild() {
  emptyBox(box());
  shineArea_ = nullptr;
  bool wide = get_allocated_width() >= 820;
  if (errorTitle_) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    col->set_size_request(std::min(420, std::max(280, get_allocated_width() - 40)), -1);
    col->set_halign(Gtk::ALIGN_CENTER);
    col->set_valign(Gtk::ALIGN_CENTER);
    col->set_vexpand(true);
    auto* disc = Gtk::make_managed<Gtk::DrawingArea>();
    disc->set_size_request(72, 72);
    disc->set_halign(Gtk::ALIGN_CENTER);
    bool fixable = errorFix_.has_value();
    disc->signal_draw().connect([disc, fixable](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_t* c = cr->cobj();
      cairo_arc(c, 36, 36, 36, 0, 2 * M_PI);
      canvas::setColour(c, kRed.withOpacity(0.14));
      cairo_fill(c);
      auto layout = disc->create_pango_layout(
          Glib::ustring(1, static_cast<gunichar>(fixable ? 0xE1F9 : 0xE1AF)));
      Pango::FontDescription f("lucide");
      f.set_absolute_size(30 * PANGO_SCALE);
      layout->set_font_description(f);
      int w = 0, h = 0;
      layout->get_pixel_size(w, h);
      canvas::setColour(c, kRed);
      cr->move_to(36 - w / 2.0, 36 - h / 2.0);
      layout->show_in_cairo_context(cr);
      return true;
    });
    col->pack_start(*disc, Gtk::PACK_SHRINK);
    LabelStyle ts{24, 800, Color(0xFFFFFFFF)};
    ts.xalign = 0.5;
    ts.wrap = true;
    auto* t = styledLabel(*errorTitle_, ts);
    t->set_justify(Gtk::JUSTIFY_CENTER);
    col->pack_start(*t, Gtk::PACK_SHRINK);
    LabelStyle ms{14, 400, kLightGrey};
    ms.xalign = 0.5;
    ms.wrap = true;
    ms.lineHeight = 1.45;
    auto* m = styledLabel(errorMessage_.value_or(kOffline), ms);
    m->set_justify(Gtk::JUSTIFY_CENTER);
    col->pack_start(*m, Gtk::PACK_SHRINK);
    if (fixable) {
      int step = *errorFix_;
      auto* fix = kitButton(
          "Voltar e corrigir", KitButtonKind::filled,
          [this, step] {
            if (fixStep_) fixStep_(step);
          },
          15);
      fix->set_name("preparing-fix");
      fix->set_margin_top(10);
      col->pack_start(*fix, Gtk::PACK_SHRINK);
      auto* again =
          kitButton("Tentar de novo assim mesmo", KitButtonKind::text, [this] { retry(); });
      again->set_name("preparing-retry");
      col->pack_start(*again, Gtk::PACK_SHRINK);
    } else {
      auto* again = kitButton(
          "Tentar de novo", KitButtonKind::filled, [this] { retry(); }, 15);
      again->set_name("preparing-retry");
      again->set_margin_top(10);
      col->pack_start(*again, Gtk::PACK_SHRINK);
    }
    box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    box().show_all();
    return;
  }

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->get_style_context()->add_class("onboarding-page");
  auto* layout = Gtk::make_managed<Gtk::Box>(
      wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, wide ? 64 : 28);
  layout->set_halign(Gtk::ALIGN_CENTER);
  layout->set_valign(Gtk::ALIGN_CENTER);
  layout->set_margin_top(40);
  layout->set_margin_bottom(40);
  layout->set_margin_start(wide ? 40 : 20);
  layout->set_margin_end(wide ? 40 : 20);
  auto* card = Gtk::make_managed<AthleteCard>(card_, std::nullopt);
  card->set_size_request(wide ? 380 : std::min(400, std::max(280, get_allocated_width() - 40)), -1);
  // While working, a faint light band sweeps the card once per 1800 ms.
  auto* shined = Gtk::make_managed<Gtk::Overlay>();
  shined->add(*card);
  auto* shine = Gtk::make_managed<Gtk::DrawingArea>();
  shine->set_name("card-shine");
  shine->signal_draw().connect([this, shine](const Cairo::RefPtr<Cairo::Context>& cr) {
    if (!shining()) return true;
    cairo_t* c = cr->cobj();
    const double w = shine->get_allocated_width(), h = shine->get_allocated_height();
    canvas::roundedRect(c, 0, 0, w, h, 24);
    cairo_clip(c);
    const double x = CardShine::bandX(shinePhase(), w), band = CardShine::kBandFraction * w;
    // A band leaning 30 degrees: its centre line runs from (x, 0) to (x - 0.58 h, h).
    cairo_pattern_t* g = cairo_pattern_create_linear(x - band / 2, 0, x + band / 2, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, CardShine::kOpacity);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0.58, 1, 0, 0);  // shear along x as y grows
    cairo_pattern_set_matrix(g, &m);
    cairo_set_source(c, g);
    cairo_paint(c);
    cairo_pattern_destroy(g);
    return true;
  });
  shined->add_overlay(*shine);
  shined->set_overlay_pass_through(*shine, true);
  shined->set_valign(Gtk::ALIGN_CENTER);
  shineArea_ = shine;
  layout->pack_start(*shined, Gtk::PACK_SHRINK);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  panel->set_valign(Gtk::ALIGN_CENTER);
  panel->set_size_request(wide ? 360 : std::min(400, std::max(280, get_allocated_width() - 40)),
                          -1);
  std::string first = card_.firstName();
  std::string headline =
      std::string(done_ ? "Cartão pronto" : "Quase lá") + (first.empty() ? "" : ", " + first) + "!";
  LabelStyle hs{30, 800, done_ ? kGold : Color(0xFFFFFFFF)};
  hs.wrap = true;
  auto* h = styledLabel(headline, hs);
  h->set_name("preparing-headline");
  panel->pack_start(*h, Gtk::PACK_SHRINK);
  LabelStyle ls{14, 400, kLightGrey};
  ls.wrap = true;
  ls.lineHeight = 1.45;
  panel->pack_start(*styledLabel(done_ ? "Seu treino já está com a sua cara. Bora para a primeira "
                                         "questão."
                                       : "Só um instante enquanto a gente prepara tudo.",
                                 ls),
                    Gtk::PACK_SHRINK);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  rows->set_margin_top(8);
  for (int i = 0; i < 4; ++i) {
    bool rowDone = i < activeRow_ || done_, active = i == activeRow_ && !done_;
    auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* disc = Gtk::make_managed<Gtk::Overlay>();
    auto* bg = Gtk::make_managed<Gtk::DrawingArea>();
    bg->set_size_request(28, 28);
    bg->signal_draw().connect([rowDone, active](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_arc(cr->cobj(), 14, 14, 14, 0, 2 * M_PI);
      canvas::setColour(cr->cobj(), rowDone  ? kGold
                                    : active ? kPurple.withOpacity(0.25)
                                             : Color(0xFF26222A));
      cairo_fill(cr->cobj());
      return true;
    });
    disc->add(*bg);
    if (rowDone) {
      auto* ck = Gtk::make_managed<GlyphIcon>(0xE06C, 15, Color(0xFF1A1418));
      ck->set_halign(Gtk::ALIGN_CENTER);
      ck->set_valign(Gtk::ALIGN_CENTER);
      disc->add_overlay(*ck);
    } else if (active) {
      auto* sp = Gtk::make_managed<ArcSpinner>(14, 2, kLightPurple);
      sp->set_size_request(14, 14);
      sp->set_halign(Gtk::ALIGN_CENTER);
      sp->set_valign(Gtk::ALIGN_CENTER);
      disc->add_overlay(*sp);
    }
    r->pack_start(*disc, Gtk::PACK_SHRINK);
    auto* l = styledLabel(
        kRows[i], {14.5, active ? 700 : 500, rowDone || active ? Color(0xFFFFFFFF) : kGrey});
    l->set_valign(Gtk::ALIGN_CENTER);
    r->pack_start(*l, Gtk::PACK_SHRINK);
    rows->pack_start(*r, Gtk::PACK_SHRINK);
  }
  panel->pack_start(*rows, Gtk::PACK_SHRINK);
  auto* go = kitButton(
      "Bora treinar", KitButtonKind::filled, [this] { leave(); }, 15);
  go->set_name("preparing-go");
  go->set_margin_top(12);
  go->set_halign(Gtk::ALIGN_START);
  go->set_size_request(220, 50);
  go->box().pack_end(*Gtk::make_managed<GlyphIcon>(0xE049, 16, Color(0xFFFFFFFF)),
                     Gtk::PACK_SHRINK);
  go->setEnabled(done_);
  // Held in place while working, fading in over 300 ms once the card is ready.
  auto* goFade = Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(300), 0.0);
  goFade->set_halign(Gtk::ALIGN_START);
  goFade->add(*go);
  if (done_) goFade->setOpacity(1);
  panel->pack_start(*goFade, Gtk::PACK_SHRINK);
  layout->pack_start(*panel, Gtk::PACK_SHRINK);
  scroll->add(*layout);
  box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  box().show_all();
}

}  // namespace pexaro
