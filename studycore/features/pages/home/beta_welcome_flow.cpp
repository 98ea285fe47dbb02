/*
 * Builds the beta welcome, shows it in a dialog or a bottom sheet, and gates the operators'
 * dialogs at entry. BetaWelcomeFlow asks the acquisition service whether the question is due, puts
 * a BetaWelcomeView in a frame and waits for the modal to close. Inside the view, BetaFlowState
 * holds the answer and the progress: buttons and tiles only change that state, its listener calls
 * rebuild, and rebuild makes the step and the footer anew from it. When the state finishes, its
 * close callback comes back to the view, which closes the modal and so lets the waiting coroutine
 * end.
 */
#include "features/pages/home/beta_welcome_flow.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/widgets/admin_dialog_view.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

namespace {

constexpr Color kBetaGold{palette::kAccentGold};
constexpr Color kBetaPurple{palette::kBrandPurple};
constexpr Color kBetaSurface{palette::kGrey1F};
constexpr Color kBetaBorder{palette::kRaisedSurface};
constexpr Color kBetaGrey{palette::kSecondaryText};
constexpr Color kBetaDim{palette::kDivider};
constexpr Color kBetaRed{palette::kErrorRed};
constexpr Color kBetaWhite{palette::kWhite};

Gtk::Label* betaText(const std::string& text, double size, int weight, Color colour,
                     bool wrap = false) {
  // The zero xalign keeps the text at the left edge when the label is given more width than it
  // needs.
  Gtk::Label* l = todayText(text, size, weight, colour, wrap ? 0 : 1, wrap);
  l->set_xalign(0);
  return l;
}

// Two dots; the current one is wide and gold, the change takes 220 ms.
class BetaStepDots : public Gtk::DrawingArea {
 public:
  // The animated value starts at the given step, so a new widget shows that step at rest until
  // setStep gives it another target. It runs on ticks_, which is therefore declared before t_,
  // created first and destroyed last.
  explicit BetaStepDots(int step)
      : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        t_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(220), double(step))) {
    set_size_request(40, 8);
    set_valign(Gtk::ALIGN_CENTER);
    t_->signalValue().connect([this] { queue_draw(); });
  }
  void setStep(int step) { t_->setTarget(step); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double t = t_->value(), h = 6;
    const double y = (get_allocated_height() - h) / 2;
    // The two widths always add up to 30, so the pair stays centred while it changes: 22 and 8 at
    // step 0, 15 and 15 halfway, 8 and 22 at step 1. With the gap of 6 they take 36 of the 40
    // requested.
    const double w0 = 22 - 14 * t, w1 = 8 + 14 * t;
    double x = (get_allocated_width() - (w0 + w1 + 6)) / 2;
    canvas::roundedRect(cr->cobj(), x, y, w0, h, h / 2);
    canvas::setColour(cr->cobj(), Color::lerp(kBetaGold, kBetaDim, t));
    cairo_fill(cr->cobj());
    x += w0 + 6;
    canvas::roundedRect(cr->cobj(), x, y, w1, h, h / 2);
    canvas::setColour(cr->cobj(), Color::lerp(kBetaDim, kBetaGold, t));
    cairo_fill(cr->cobj());
    return true;
  }

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> t_;
};

Gtk::Widget* betaPoint(char32_t glyph, const std::string& title, const std::string& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 18, kBetaGold);
  // Aligned to the top, the icon stays beside the title however many lines the text below it wraps
  // to.
  icon->set_valign(Gtk::ALIGN_START);
  icon->set_margin_top(2);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*betaText(title, 14, 700, kBetaWhite), Gtk::PACK_SHRINK);
  texts->pack_start(*betaText(text, 12.5, 400, kBetaGrey, true), Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace

BetaWelcomeView::BetaWelcomeView(bool asSheet, BetaFlowState::Submit submit)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 20),
      asSheet_(asSheet),
      stepHolder_(Gtk::ORIENTATION_VERTICAL),
      footerHolder_(Gtk::ORIENTATION_VERTICAL) {
  set_name("beta-welcome");
  state_ = std::make_unique<BetaFlowState>(std::move(submit), [this] { close(); });
  set_margin_start(asSheet ? 20 : 28);
  set_margin_end(asSheet ? 20 : 28);
  set_margin_top(asSheet ? 8 : 26);
  set_margin_bottom(asSheet ? 20 : 24);
  pack_start(stepHolder_, Gtk::PACK_SHRINK);
  pack_start(footerHolder_, Gtk::PACK_SHRINK);
  // The listener runs only on later changes, so the first content needs the explicit rebuild that
  // follows.
  subscription_ = state_->addListener([this] { rebuild(); });
  rebuild();
  show_all();
}

BetaWelcomeView::~BetaWelcomeView() {
  lifetime_.invalidate();
}

void BetaWelcomeView::close() {
  // The modal is found from this widget, so the same call serves both the dialog and the sheet.
  OverlayHost::closeModalOf(*this, std::any(true));
}

void BetaWelcomeView::pressPrimary() {
  if (state_->step() == 0) {
    state_->advance();
    return;
  }
  // The canSend check matters beyond the button's look: without a chosen source, send() would hand
  // finish an empty value, which counts as a skip and closes the flow. The task is spawned because
  // a button callback cannot await it.
  if (state_->canSend()) spawn(state_->send());
}

void BetaWelcomeView::pressSkip() {
  if (state_->canSkip()) spawn(state_->skip());
}

void BetaWelcomeView::pickSource(AcquisitionSource source) {
  // No check is needed here, as choose itself ignores a pick outside step 1 or while an answer is
  // being sent.
  state_->choose(source);
}

Gtk::Widget* BetaWelcomeView::welcomeStep() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  Gtk::Widget* chip = todayIconChip(0xE0D5, kBetaGold, 44);
  top->pack_start(*chip, Gtk::PACK_SHRINK);
  auto* pill = Gtk::make_managed<Surface>();
  pill->setPadding({10, 4, 10, 4});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, kBetaPurple.withOpacity(0.22));
    // The path is preserved by the fill so that the outline can be stroked along the same shape.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kBetaPurple.withOpacity(0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pill->box().pack_start(*todayText("VERSÃO BETA", 10.5, 800, palette::kPaleLilac),
                         Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*pill, Gtk::PACK_SHRINK);
  box->pack_start(*top, Gtk::PACK_SHRINK);
  box->pack_start(*betaText("Bem-vindo ao Pexaro", asSheet_ ? 22 : 24, 800, kBetaWhite),
                  Gtk::PACK_SHRINK);
  box->pack_start(*betaText("Você está testando a versão beta utilizável e é um dos primeiros a "
                            "entrar. O lançamento oficial do Pexaro vem em breve.",
                            13.5, 400, kBetaGrey, true),
                  Gtk::PACK_SHRINK);
  auto* points = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  points->set_margin_top(6);
  points->pack_start(*betaPoint(0xE286, "Já dá para estudar de verdade",
                                "O app e o site funcionam e podem entrar na sua rotina de "
                                "estudos desde hoje."),
                     Gtk::PACK_SHRINK);
  points->pack_start(*betaPoint(0xE1B1, "Ainda estamos polindo",
                                "Pode aparecer algum detalhe para ajustar. Se achar algo "
                                "estranho, conta pra gente pelo suporte."),
                     Gtk::PACK_SHRINK);
  points->pack_start(*betaPoint(0xE0F2, "Você ajuda a moldar",
                                "O que você usa e o que você sugere decide o que melhora "
                                "primeiro."),
                     Gtk::PACK_SHRINK);
  box->pack_start(*points, Gtk::PACK_SHRINK);
  return box;
}

// Reads selection, sending and failure from the state once, while building; a later change shows
// up only because rebuild calls this again.
Gtk::Widget* BetaWelcomeView::sourceStep() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  box->pack_start(
      *betaText("Por onde você conheceu o Pexaro?", asSheet_ ? 20 : 22, 800, kBetaWhite, true),
      Gtk::PACK_SHRINK);
  box->pack_start(*betaText("Leva um toque e ajuda a gente a chegar em mais estudantes.", 13, 400,
                            kBetaGrey, true),
                  Gtk::PACK_SHRINK);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(10);
  grid->set_row_spacing(10);
  const int columns = asSheet_ ? 1 : 2;
  int i = 0;
  for (const AcquisitionSourceInfo& info : acquisitionSources()) {
    const AcquisitionSource value = info.value;
    // An empty source equals no value, so no tile is marked until the first choice.
    const bool selected = state_->source() == value;
    auto* tile = Gtk::make_managed<onboarding_kit::ChoiceSurface>(kBetaPurple, 12, [this, value] {
      if (!state_->sending()) state_->choose(value);
    });
    tile->set_name(std::string("beta-source-") + info.wire);
    tile->setSemanticLabel(info.label);
    tile->setSelected(selected);
    // Tiles are disabled during sending, so the answer on screen stays the one that was submitted.
    tile->setEnabled(!state_->sending());
    tile->setPadding({14, 12, 14, 12});
    tile->box().set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    tile->box().set_spacing(12);
    auto* icon = Gtk::make_managed<GlyphIcon>(info.icon, 18, selected ? kBetaGold : kBetaGrey);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, Gtk::PACK_SHRINK);
    Gtk::Label* label = betaText(info.label, 13.5, selected ? 700 : 500, kBetaWhite);
    label->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    auto* mark = Gtk::make_managed<onboarding_kit::SelectMark>(selected, false, 20);
    mark->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*mark, Gtk::PACK_SHRINK);
    // Tiles fill row by row: with two columns the fourth one (i = 3) lands in column 1 of row 1,
    // while in the sheet's single column i is simply the row.
    grid->attach(*tile, i % columns, i / columns);
    ++i;
  }
  box->pack_start(*grid, Gtk::PACK_SHRINK);
  // The state clears the failure on a new choice or a new attempt, so the message goes away with
  // the next rebuild.
  if (state_->failed()) {
    Gtk::Label* error =
        betaText("Não deu para enviar agora. Tente de novo ou pule.", 12.5, 500, kBetaRed, true);
    error->set_name("beta-failed");
    box->pack_start(*error, Gtk::PACK_SHRINK);
  }
  return box;
}

Gtk::Widget* BetaWelcomeView::footer() {
  const int step = state_->step();
  // Step 0 can always go on; step 1 needs a chosen source and no sending under way, so the button
  // turns grey while its spinner shows.
  const bool enabled = step == 0 || state_->canSend();
  auto* primaryBody = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  primaryBody->setPadding({22, 11, 22, 11});
  primaryBody->setPainter([enabled](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, enabled ? kBetaPurple : palette::kHandle);
    cairo_fill(cr);
  });
  if (step == 1 && state_->sending()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(18, 18);
    spinner->start();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    primaryBody->box().pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  } else {
    Gtk::Label* label = todayText(step == 0 ? "Avançar" : "Enviar", 14, 700,
                                  enabled ? kBetaWhite : palette::kGrey9A);
    label->set_halign(Gtk::ALIGN_CENTER);
    primaryBody->box().pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  }
  // A disabled button gets an empty callback rather than one that checks the state when pressed.
  auto* primary = Gtk::make_managed<TodayPressable>(
      *primaryBody,
      enabled ? std::function<void()>([this] { pressPrimary(); }) : std::function<void()>(), 12,
      std::string(step == 0 ? "Avançar" : "Enviar"));
  primary->set_name("beta-primary");
  Gtk::Widget* skip = nullptr;
  if (step == 1) {
    auto* skipBody = Gtk::make_managed<Surface>();
    skipBody->setPadding({14, 10, 14, 10});
    Gtk::Label* label = todayText("Pular", 13.5, 600, kBetaGrey);
    label->set_halign(Gtk::ALIGN_CENTER);
    skipBody->box().pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    auto* button = Gtk::make_managed<TodayPressable>(
        *skipBody,
        state_->canSkip() ? std::function<void()>([this] { pressSkip(); })
                          : std::function<void()>(),
        10, std::string("Pular"));
    button->set_name("beta-skip");
    skip = button;
  }
  // The footer is new on each rebuild, so the dots start at the step shown before and then move to
  // the current one. Going from 0 to 1 they are created at 0 and animate to 1; on the first build
  // shownStep_ is -1 and they start at rest.
  auto* dots = Gtk::make_managed<BetaStepDots>(shownStep_ < 0 ? step : shownStep_);
  dots->setStep(step);
  if (asSheet_) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    col->pack_start(*primary, Gtk::PACK_SHRINK);
    if (skip) col->pack_start(*skip, Gtk::PACK_SHRINK);
    dots->set_halign(Gtk::ALIGN_CENTER);
    dots->set_margin_top(4);
    col->pack_start(*dots, Gtk::PACK_SHRINK);
    return col;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->pack_start(*dots, Gtk::PACK_SHRINK);
  // The empty expanding box takes the spare width, which keeps the dots at the left and the
  // buttons at the right.
  row->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  if (skip) row->pack_start(*skip, Gtk::PACK_SHRINK);
  primary->set_size_request(140, -1);
  row->pack_start(*primary, Gtk::PACK_SHRINK);
  return row;
}

void BetaWelcomeView::rebuild() {
  // Finishing notifies once more after marking the flow closed and before the modal is closed.
  // Returning here leaves the last content, with its spinner, in place until then.
  if (state_->closed()) return;
  const int step = state_->step();
  for (Gtk::Widget* child : stepHolder_.get_children()) {
    stepHolder_.remove(*child);
    delete child;
  }
  Gtk::Widget* content = step == 0 ? welcomeStep() : sourceStep();
  // Only a change of step fades. Choosing a tile or a failed attempt rebuilds the same step at
  // once, and the first build, with shownStep_ at -1, appears without a fade.
  if (step != shownStep_ && shownStep_ >= 0) {
    // A new step fades in; the frame's height follows.
    auto* fade = Gtk::make_managed<FadeIn>(std::chrono::milliseconds(260));
    fade->add(*content);
    content = fade;
  }
  stepHolder_.pack_start(*content, Gtk::PACK_SHRINK);
  for (Gtk::Widget* child : footerHolder_.get_children()) {
    footerHolder_.remove(*child);
    delete child;
  }
  footerHolder_.pack_start(*footer(), Gtk::PACK_SHRINK);
  // Must come after footer(), which reads the old value as the starting point of the dots; set
  // earlier, they would jump instead of animating.
  shownStep_ = step;
  // Newly made GTK 3 widgets are hidden, so the replaced content has to be shown each time.
  show_all();
}

Task<bool> BetaWelcomeFlow::maybeShow(Gtk::Widget& context) {
  // Taken before the await because context is a plain reference that may be gone afterwards. The
  // condition below tests alive before it passes context to isFrontPage, and that order has to
  // stay.
  auto alive = widgetLifetime(context);
  const bool needs = co_await AcquisitionService::instance().needsPrompt();
  // The answer may come after the student left for another screen: no flow over that one.
  if (!needs || !alive || !isFrontPage(context)) co_return false;
  OverlayHost* host = OverlayHost::of(context);
  if (!host) co_return false;
  // The lambda captures nothing, so the view can keep it without depending on this coroutine. Its
  // result decides whether a chosen answer closes the flow or shows the failure message.
  BetaFlowState::Submit submit = [](std::optional<AcquisitionSource> source) -> Task<bool> {
    co_return co_await AcquisitionService::instance().submit(source);
  };
  const bool dialog = DesktopDialog::applies(context);
  auto* view = Gtk::make_managed<BetaWelcomeView>(!dialog, submit);
  PushResult shown;
  if (dialog) {
    auto* frame = Gtk::make_managed<Surface>();
    frame->set_name("beta-welcome-dialog");
    frame->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 20, kBetaSurface, kBetaBorder);
    });
    frame->box().pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
    frame->show_all();
    DialogOptions options;
    // With dismissal off, the flow ends through the view's own close: after an answer was
    // accepted, or after a skip, even one that could not be recorded. A failed answer leaves the
    // dialog open for another try.
    options.dismissible = false;
    options.maxWidth = 560;
    options.maxHeightFraction = 0.88;
    shown = host->showDialog(*frame, options);
  } else {
    auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    frame->set_name("beta-welcome-sheet");
    frame->setPainter([](cairo_t* cr, double w, double h) {
      // The shape is drawn 24 taller than the surface, equal to its corner radius, so the lower
      // corners fall below the edge and only the top looks rounded.
      canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
      canvas::setColour(cr, kBetaSurface);
      cairo_fill(cr);
    });
    auto* handle = Gtk::make_managed<Gtk::DrawingArea>();
    handle->set_size_request(40, 18);
    handle->set_halign(Gtk::ALIGN_CENTER);
    handle->signal_draw().connect([handle](const Cairo::RefPtr<Cairo::Context>& cr) {
      // The bar is 4 high and starts 8 down in the 18 high area. It is only painted, as the sheet
      // is opened with dragging turned off.
      canvas::roundedRect(cr->cobj(), 0, 8, handle->get_allocated_width(), 4, 2);
      canvas::setColour(cr->cobj(), palette::kHandle);
      cairo_fill(cr->cobj());
      return true;
    });
    frame->box().pack_start(*handle, Gtk::PACK_SHRINK);
    frame->box().pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
    frame->show_all();
    SheetOptions options;
    options.dismissible = false;
    options.draggable = false;
    options.maxHeightFraction = 0.92;
    shown = host->showSheet(*frame, options);
  }
  // Waits until the modal has closed, so a caller that awaits this can safely order its next
  // prompt after it. The result is true for an answer and for a skip alike.
  co_await shown;
  co_return true;
}

Task<bool> AdminDialogNotice::maybeShow(Gtk::Widget& context,
                                        std::function<bool()> signedInDuringRun,
                                        std::function<bool(const std::string&)> routeExists,
                                        std::function<void(const std::string&)> push) {
  // Right after a sign-in the dialogs wait for a later start of the app.
  if (signedInDuringRun && signedInDuringRun()) co_return false;
  // The functions are captured by value, so the callback does not depend on this call's
  // parameters. A missing routeExists lets every route through, an unknown route is dropped
  // silently, and without push nothing is opened.
  auto navigate = [routeExists, push](const std::string& route) {
    if (routeExists && !routeExists(route)) return;
    if (push) push(route);
  };
  co_return co_await AdminDialogPrompt::maybeShow(context, nullptr, navigate);
}

}  // namespace pexaro
