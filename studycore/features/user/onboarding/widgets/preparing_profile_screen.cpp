/*
 * Plays a four-row progress sequence over the student's card, saves the answers during it, and
 * ends either in a done state that leaves by button or timer, or in an error view with a retry.
 * start() launches the coroutine run(), which moves activeRow_, done_ and the error fields along.
 * rebuild() makes the widget tree those fields call for, and refresh() puts the current progress
 * onto a tree that already exists. Both retry() and a change between narrow and wide layout go
 * through rebuild(), so the state lives in the members and not in the widgets.
 */
#include "features/user/onboarding/widgets/preparing_profile_screen.h"

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <cmath>

#include "core/log/log.h"
#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/paint_cache.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/services/onboarding_service.h"
#include "features/user/onboarding/widgets/athlete_card.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace preparing_view {

// Shown for a failure that is not an OnboardingException, whatever its cause; the real text goes
// to the log only.
constexpr const char* kOffline =
    "Não deu para salvar seu perfil. Confira a internet e tente de novo.";
// Their number matches the four steps of rowMotion_ and the loops over rows_. run() saves while
// the third row is active, so the last one lights up only after the save has succeeded.
const char* const kRows[] = {"Lendo suas respostas", "Montando seu cartão",
                             "Separando suas competições", "Guardando tudo"};

void emptyBox(Gtk::Box& b) {
  // The vector is a copy, so removing children does not disturb the loop. gtkmm's remove() keeps a
  // managed widget alive, hence the delete.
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
      fixStep_(std::move(fixStep)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("preparing-profile");
  scaleIn_ = std::make_unique<AnimationController>(*ticks_, CardScaleIn::kDuration);
  scaleIn_->signalValue().connect([this] { applyCardScale(); });
  // Starts at -1, before the first row, so that no row is active or done until run() moves it.
  rowMotion_ =
      std::make_unique<StepProgressMotion>(*ticks_, 4, -1, std::chrono::milliseconds(300),
                                           std::chrono::milliseconds(300), curves::easeOutCubic);
  // Kept as an image per look: the card's scale-in and the steps animate over it.
  setPainter([this](cairo_t* c, double w, double h) {
    // The key after the size tells the purple and gold images apart. done_ is the only state the
    // inner painter reads; anything else it came to depend on would need a place in that key.
    backdrop_.paint(c, static_cast<int>(w), static_cast<int>(h), done_ ? 1 : 0,
                    [this](cairo_t* cr, double bw, double bh) {
                      canvas::setColour(cr, kPage);
                      cairo_paint(cr);
                      Color glow = (done_ ? kGold : kPurple).withOpacity(0.16);
                      paintcache::radialGlow(cr, bw / 2, bh * 0.42, std::max(bw, bh) * 0.55,
                                             glow.redF(), glow.greenF(), glow.blueF(),
                                             glow.opacity());
                    });
  });
  // Tapping on the backdrop must not reach the wizard below.
  setOnTap([] {});
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    bool wide = a.get_width() >= 820;
    // The layout is stored as 1 or 2 because unset data reads as null, which would look the same
    // as a stored 0. The first allocation therefore differs from both and gets a rebuild with the
    // real width; later ones do so only when crossing 820 px.
    if (get_data("wide") != GINT_TO_POINTER(wide ? 2 : 1)) {
      set_data("wide", GINT_TO_POINTER(wide ? 2 : 1));
      // The rebuild waits for an idle call because it replaces children, which must not happen in
      // the middle of their allocation. The screen may be gone by then, so the observer is tested
      // first.
      auto alive = lifetime_.observer();
      Glib::signal_idle().connect_once(
          [this, alive] {
            if (alive) rebuild();
          },
          kBeforeNextFrame);
    }
  });
  rebuild();
}

// Invalidating the token first makes a waiting run() or idle rebuild stop at its next check. The
// signal, ticker and timer are then cut off before the members they use are destroyed.
PreparingProfileScreen::~PreparingProfileScreen() {
  lifetime_.invalidate();
  rowRedraw_.disconnect();
  shineArea_ = nullptr;
  shineTicker_.reset();
  leaveTimer_.cancel();
}

// A second call does nothing, so the sequence and the card's scale-in cannot be started twice from
// here.
void PreparingProfileScreen::start() {
  if (started_) return;
  started_ = true;
  scaleIn_->forward();
  startShine();
  spawn(run(++generation_));
}

// Clearing errorTitle_ is what makes rebuild() choose the progress view again. The sequence
// restarts before the first row and sends the same answers_, but the scale-in is not replayed. The
// new generation number ends any older run at its next check.
void PreparingProfileScreen::retry() {
  errorTitle_.reset();
  errorMessage_.reset();
  errorFix_.reset();
  activeRow_ = -1;
  rowMotion_->setCurrent(-1);
  startShine();
  rebuild();
  spawn(run(++generation_));
}

// Rows light up at 750, 1500 and 2250 ms, and the save starts with the third. Once it returns, the
// last row follows 750 ms later and the done state 500 ms after that: 3500 ms in all plus the time
// of the save. A failure ends the coroutine; only retry() starts another.
Task<void> PreparingProfileScreen::run(std::uint64_t generation) {
  auto alive = lifetime_.observer();
  for (int row = 0; row < 4; ++row) {
    co_await delay(std::chrono::milliseconds(750));
    // The screen may have been destroyed or the run replaced during the wait, so no member is
    // touched after a co_await before this check.
    if (!alive || generation != generation_) co_return;
    activeRow_ = row;
    refresh();
    if (row != 2) continue;
    // The handlers only fill these locals, as the screen may be gone when the save returns. The
    // log line needs no member either and so runs before the check, which records a failure even
    // then.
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
      // With a step here the error view offers the way back to it; without one it offers the retry
      // alone.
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
  // One past the last row, so that each row counts as done.
  activeRow_ = 4;
  done_ = true;
  stopShine();
  refresh();
  // The button may be pressed before the time is up; leave() then cancels the timer.
  leaveTimer_.start(std::chrono::milliseconds(2200), [this] { leave(); });
}

bool PreparingProfileScreen::shining() const {
  return shineTicker_ && shineTicker_->isActive();
}

void PreparingProfileScreen::startShine() {
  // With reduced motion no ticker is made, so shining() stays false and the band is not painted at
  // all.
  if (shining() || AppMotion::isReduced(MotionPreferences::contextFor(this))) return;
  shineTicker_ = ticks_->createTicker();
  // Negative means no frame yet, which lets the first one through the rate limit.
  lastShine_ = std::chrono::milliseconds(-1);
  shineTicker_->start([this](std::chrono::milliseconds elapsed) { onShineFrame(elapsed); });
}

void PreparingProfileScreen::stopShine() {
  if (shineTicker_) shineTicker_->stop();
  // The draw handler paints nothing once the ticker has stopped, so this last redraw wipes the
  // band away.
  if (shineArea_) shineArea_->queue_draw();
}

void PreparingProfileScreen::onShineFrame(std::chrono::milliseconds elapsed) {
  // About 30 steps a second are plenty for a band this faint; frames in between cost nothing.
  if (lastShine_.count() >= 0 && elapsed - lastShine_ < std::chrono::milliseconds(33)) return;
  lastShine_ = elapsed;
  // The remainder makes the phase run from 0 up to 1 and start over. With a cycle of 1800 ms, 2250
  // ms leaves 450 and gives 0.25.
  const auto cycle = CardShine::kCycle.count();
  const double phase = static_cast<double>(elapsed.count() % cycle) / static_cast<double>(cycle);
  // The old strips are repainted to erase the band and the new ones to draw it, so shinePhase_
  // changes between the two calls.
  invalidateBand(shinePhase_);
  shinePhase_ = phase;
  invalidateBand(shinePhase_);
}

void PreparingProfileScreen::invalidateBand(double phase) {
  if (!shineArea_) return;
  const double w = shineArea_->get_allocated_width(), h = shineArea_->get_allocated_height();
  // While the card still scales in, the band's strips move with it: repaint the card.
  if (cardScale() != 1) return shineArea_->queue_draw();
  for (const PixelRect& r : CardShine::coveredStrips(phase, w, h))
    shineArea_->queue_draw_area(r.x, r.y, r.width, r.height);
}

double PreparingProfileScreen::cardScale() const {
  // The literal 1.0 after completion is what lets invalidateBand() compare with 1 exactly.
  return scaleIn_->isCompleted() ? 1.0 : CardScaleIn::scaleAt(scaleIn_->value());
}

void PreparingProfileScreen::applyCardScale() {
  if (cardView_) cardView_->setDrawTransform(cardScale());
  if (shineArea_) shineArea_->queue_draw();
}

// The button and the timer both end here; left_ lets doneAction_ run once. The callback comes
// last, with nothing of the screen read after it.
void PreparingProfileScreen::leave() {
  if (left_) return;
  left_ = true;
  leaveTimer_.cancel();
  if (doneAction_) doneAction_();
}

void PreparingProfileScreen::rebuild() {
  // The row signal and the plain pointers are cleared before emptyBox() deletes the widgets, since
  // motion frames and refresh() would otherwise reach freed ones. In the error view they stay
  // null, which those callers test for.
  rowRedraw_.disconnect();
  rows_ = {};
  cardView_ = nullptr;
  shineArea_ = nullptr;
  headline_ = nullptr;
  line_ = nullptr;
  go_ = nullptr;
  goFade_ = nullptr;
  emptyBox(box());
  bool wide = get_allocated_width() >= 820;
  if (errorTitle_) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    // The window width less 40 px, held between 280 and 420: 360 gives 320, 300 gives 280, and 820
    // gives 420.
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
    LabelStyle ts{24, 800, palette::kWhite};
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
      // Copied so that the button does not depend on errorFix_, which retry() resets.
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
  cardView_ = card;
  // While working, a faint light band sweeps the card once per 1800 ms.
  auto* shined = Gtk::make_managed<Gtk::Overlay>();
  shined->add(*card);
  auto* shine = Gtk::make_managed<Gtk::DrawingArea>();
  shine->set_name("card-shine");
  shine->signal_draw().connect([this, shine](const Cairo::RefPtr<Cairo::Context>& cr) {
    if (!shining()) return true;
    cairo_t* c = cr->cobj();
    const double w = shine->get_allocated_width(), h = shine->get_allocated_height();
    // The band scales with the card while it comes in.
    const double s = cardScale();
    // Scales about the centre rather than the corner. At w 380 and s 0.9, the left edge lands on
    // 19 and the right one on 361.
    cairo_translate(c, w / 2, h / 2);
    cairo_scale(c, s, s);
    cairo_translate(c, -w / 2, -h / 2);
    canvas::roundedRect(c, 0, 0, w, h, 24);
    cairo_clip(c);
    const double x = CardShine::bandX(shinePhase_, w), band = CardShine::kBandFraction * w;
    // The band leans: its centre line runs from (x, 0) to (x - kLean h, h).
    cairo_pattern_t* g = cairo_pattern_create_linear(x - band / 2, 0, x + band / 2, 0);
    // Both ends are transparent, and cairo extends a gradient's end colours outwards, so painting
    // the whole clip tints the band alone.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, CardShine::kOpacity);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_matrix_t m;
    // A pattern matrix maps drawing coordinates to pattern ones: a point (x, y) takes the colour
    // at x + kLean y, which moves the band left as y grows.
    cairo_matrix_init(&m, 1, 0, CardShine::kLean, 1, 0, 0);  // shear along x as y grows
    cairo_pattern_set_matrix(g, &m);
    cairo_set_source(c, g);
    cairo_paint(c);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(g);
    return true;
  });
  shined->add_overlay(*shine);
  shined->set_overlay_pass_through(*shine, true);
  shined->set_valign(Gtk::ALIGN_CENTER);
  shineArea_ = shine;
  // Needs cardView_ and shineArea_ set: a card rebuilt during the scale-in picks up the present
  // scale.
  applyCardScale();
  layout->pack_start(*shined, Gtk::PACK_SHRINK);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  panel->set_valign(Gtk::ALIGN_CENTER);
  panel->set_size_request(wide ? 360 : std::min(400, std::max(280, get_allocated_width() - 40)),
                          -1);
  // Left empty here; refresh() sees that it has no child and puts in the headline for the current
  // state.
  headline_ = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(300));
  headline_->set_name("preparing-headline");
  headlineDone_ = false;
  panel->pack_start(*headline_, Gtk::PACK_SHRINK);
  LabelStyle ls{14, 400, kLightGrey};
  ls.wrap = true;
  ls.lineHeight = 1.45;
  line_ = styledLabel("", ls);
  panel->pack_start(*line_, Gtk::PACK_SHRINK);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  rows->set_margin_top(8);
  rowRedraw_.disconnect();
  for (int i = 0; i < 4; ++i) {
    RowView& view = rows_[static_cast<size_t>(i)];
    auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* disc = Gtk::make_managed<Gtk::Overlay>();
    auto* bg = Gtk::make_managed<Gtk::DrawingArea>();
    bg->set_size_request(28, 28);
    bg->signal_draw().connect([this, i](const Cairo::RefPtr<Cairo::Context>& cr) {
      // Dark ahead, purple-tinted while active, gold once done, easing between them.
      // One-off: a waiting row.
      Color fill = Color::lerp(Color(0xFF26222A), kPurple.withOpacity(0.25), rowMotion_->active(i));
      fill = Color::lerp(fill, kGold, rowMotion_->done(i));
      cairo_arc(cr->cobj(), 14, 14, 14, 0, 2 * M_PI);
      canvas::setColour(cr->cobj(), fill);
      cairo_fill(cr->cobj());
      return true;
    });
    disc->add(*bg);
    auto* check = Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(300), 0.0);
    check->set_halign(Gtk::ALIGN_CENTER);
    check->set_valign(Gtk::ALIGN_CENTER);
    check->add(*Gtk::make_managed<GlyphIcon>(0xE06C, 15, palette::kPlumInk));
    disc->add_overlay(*check);
    disc->set_overlay_pass_through(*check, true);
    auto* sp = Gtk::make_managed<ArcSpinner>(14, 2, kLightPurple);
    sp->set_size_request(14, 14);
    sp->set_halign(Gtk::ALIGN_CENTER);
    sp->set_valign(Gtk::ALIGN_CENTER);
    // Keeps show_all() from revealing the spinners of all rows; refresh() alone decides which one
    // is visible.
    sp->set_no_show_all(true);
    disc->add_overlay(*sp);
    r->pack_start(*disc, Gtk::PACK_SHRINK);
    auto* l = styledLabel(kRows[i], {14.5, 500, kGrey});
    l->set_valign(Gtk::ALIGN_CENTER);
    r->pack_start(*l, Gtk::PACK_SHRINK);
    rows->pack_start(*r, Gtk::PACK_SHRINK);
    view = RowView{bg, check, sp, l};
  }
  // The connection is kept so that the next rebuild() can cut it before these discs are deleted.
  rowRedraw_ = rowMotion_->signalChanged().connect([this] {
    for (auto& v : rows_)
      if (v.disc) v.disc->queue_draw();
  });
  panel->pack_start(*rows, Gtk::PACK_SHRINK);
  auto* go = kitButton(
      "Bora treinar", KitButtonKind::filled, [this] { leave(); }, 15);
  go->set_name("preparing-go");
  go->set_margin_top(12);
  go->set_halign(Gtk::ALIGN_START);
  go->set_size_request(220, 50);
  go->box().pack_end(*Gtk::make_managed<GlyphIcon>(0xE049, 16, palette::kWhite), Gtk::PACK_SHRINK);
  go_ = go;
  // Held in place while working, fading in over 300 ms once the card is ready.
  goFade_ = Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(300), done_ ? 1.0 : 0.0);
  goFade_->set_halign(Gtk::ALIGN_START);
  goFade_->add(*go);
  panel->pack_start(*goFade_, Gtk::PACK_SHRINK);
  layout->pack_start(*panel, Gtk::PACK_SHRINK);
  scroll->add(*layout);
  box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  box().show_all();
  refresh();
}

void PreparingProfileScreen::refresh() {
  queue_draw();  // the backdrop's glow turns gold when done
  // Null while the error view is up, which has no rows or button to update.
  if (!headline_) return;
  rowMotion_->setCurrent(done_ ? 4 : activeRow_);
  for (int i = 0; i < 4; ++i) {
    const RowView& v = rows_[static_cast<size_t>(i)];
    // With activeRow_ 2, rows 0 and 1 are checked, row 2 spins in bold and row 3 is grey. At -1
    // all four wait.
    const bool rowDone = i < activeRow_ || done_, active = i == activeRow_ && !done_;
    v.check->setOpacity(rowDone ? 1 : 0);
    v.spinner->set_visible(active);
    applyLabelStyle(*v.label,
                    {14.5, active ? 700 : 500, rowDone || active ? palette::kWhite : kGrey});
  }
  // The headline cross-fades to its gold form once; the working form is made first.
  const std::string first = card_.firstName();
  // The comma belongs to the name, so without a first name the text is simply "Quase lá!".
  const std::string name = first.empty() ? "" : ", " + first;
  LabelStyle hs{30, 800, palette::kWhite};
  hs.wrap = true;
  // An empty CrossFade gets the headline for the present state, so a rebuild after completion goes
  // straight to gold. Otherwise headlineDone_ limits the change to gold to one fade, however often
  // refresh() runs.
  if (headline_->get_children().empty())
    headline_->show(done_ ? *styledLabel("Cartão pronto" + name + "!", {30, 800, kGold, 0, 0, true})
                          : *styledLabel("Quase lá" + name + "!", hs));
  else if (done_ && !headlineDone_)
    headline_->show(*styledLabel("Cartão pronto" + name + "!", {30, 800, kGold, 0, 0, true}));
  headlineDone_ = done_;
  line_->set_text(done_ ? "Seu treino já está com a sua cara. Bora para a primeira questão."
                        : "Só um instante enquanto a gente prepara tudo.");
  // Enabled only when done, so the button cannot leave before the save has succeeded.
  go_->setEnabled(done_);
  goFade_->setOpacity(done_ ? 1 : 0);
}

}  // namespace pexaro
