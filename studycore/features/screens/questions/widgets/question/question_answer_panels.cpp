/*
 * Builds the widgets that surround answering a question: confirm button, result banner, failure
 * note, solution panel and tutor button. Each takes its state and callbacks through the
 * constructor, builds Surface boxes whose painters hold copies of the colours, and reports taps
 * through the callbacks. The confirm button and the solution panel also change in place: both own
 * a ticker and an ImplicitValue, and the value's signal writes the opacity to the current widget.
 * In both, the animated value must exist before the first rebuild() or showBody(), and it carries
 * on while the content under it changes.
 */
#include "features/screens/questions/widgets/question/question_answer_panels.h"

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/services/image/figure_image.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_card_texts.h"

namespace pexaro {

namespace {

// The accent of the answer panels: gold on dark, purple on light.
Color qpAccent(const QuestionsDisplayNotifier& d) {
  // Widgets read this once, while they are built, and their painters keep the copy, so a theme
  // change shows only after the widget is built again.
  return d.isDark() ? qcard::kGold : qcard::kPurple;
}

// A pill that runs an action: fill and border in the colour, content inside.
Surface* qpPill(Color fill, std::optional<Color> border, std::function<void()> onTap) {
  // The painter runs on later draws, long after this call has returned, so it captures the colours
  // by value. The radius of h / 2 keeps the ends fully round at whatever height the content asks
  // for: a pill 28 high gets corners of 14.
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->setPadding(EdgeInsets::symmetric(12, 6));
  s->setPainter([fill, border](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, h / 2, fill, border, 1);
  });
  // An empty callback gives a plain, unclickable pill with the normal cursor; the XP badge of the
  // result banner is built that way.
  if (onTap) {
    s->setOnTap(std::move(onTap));
    setPointerCursor(*s);
  }
  s->set_valign(Gtk::ALIGN_CENTER);
  s->set_halign(Gtk::ALIGN_START);
  return s;
}

// One accent drives the whole button: 12 % for the fill, 40 % for the border, full strength for
// icon and text. The callback goes to qpPill unchecked, so callers decide whether the button
// should exist at all.
Surface* qpAskAiButton(std::function<void()> onTap, Color accent) {
  auto* s = qpPill(accent.withOpacity(0.12), accent.withOpacity(0.40), std::move(onTap));
  s->set_name("question-ask-ai");
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(qcard::kIconSparkles, 14, accent),
                      Gtk::PACK_SHRINK);
  s->box().pack_start(*qcard::label("Não entendi, explica", {12, 600, accent}), Gtk::PACK_SHRINK);
  return s;
}

}  // namespace

namespace {
// Opacity of the button while nothing is selected. Loading plays no part in it: a selected button
// stays at 1.0 while its answer is being sent.
constexpr double kConfirmIdleOpacity = 0.45;
double confirmOpacity(bool selected) {
  return selected ? 1.0 : kConfirmIdleOpacity;
}
}  // namespace

// The memory and the question are optional, and the question serves only as an identity: its
// address is compared, never dereferenced. Without a match the fade starts at its own target and
// nothing moves. With a match that was remembered as unselected and hasSelection now true, it
// starts at 0.45 and runs to 1.0 in 250 ms.
QuestionConfirmButton::QuestionConfirmButton(bool hasSelection, bool isLoading,
                                             std::function<Task<void>()> onConfirm,
                                             ConfirmButtonMemory* memory, const void* question)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      hasSelection_(hasSelection),
      isLoading_(isLoading),
      onConfirm_(std::move(onConfirm)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("question-confirm-button");
  // Built again for the question it stood for: start from the look it showed.
  const bool shownBefore = memory && question && memory->question == question;
  const double from = confirmOpacity(shownBefore ? memory->selected : hasSelection);
  // The ticker is passed in by reference, so it has to outlive this value. It is declared ahead of
  // it in the class, which makes it the later of the two to be destroyed.
  opacity_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(250), from,
                                             curves::easeInOut);
  // The handler looks up surface_ on each tick instead of capturing a pointer, because rebuild()
  // replaces the surface, possibly in the middle of a fade.
  opacity_->signalValue().connect([this] {
    if (surface_) surface_->set_opacity(opacity_->value());
  });
  // Written only after the starting opacity was taken from the old entry; done earlier, the button
  // would remember its own new look and never fade.
  if (memory && question) *memory = ConfirmButtonMemory{question, hasSelection};
  rebuild();
  // The target is set after rebuild(), so the content for the new state is already in place when
  // the fade starts.
  opacity_->setTarget(confirmOpacity(hasSelection));
}

QuestionConfirmButton::~QuestionConfirmButton() = default;

double QuestionConfirmButton::opacityNow() const {
  return opacity_->value();
}

// Equal values return early, so repeated notifications neither rebuild the content nor disturb a
// running fade. When only isLoading changes, the content is swapped but the opacity target stays
// the same.
void QuestionConfirmButton::setState(bool hasSelection, bool isLoading) {
  if (hasSelection == hasSelection_ && isLoading == isLoading_) return;
  hasSelection_ = hasSelection;
  isLoading_ = isLoading;
  rebuild();
  opacity_->setTarget(confirmOpacity(hasSelection));
}

void QuestionConfirmButton::tap() {
  // The check is repeated here because tap() is public and can be called without going through the
  // surface, whose handler exists only while the button is enabled.
  if (!enabled() || !onConfirm_) return;
  // The task is started and not awaited. The button does not switch itself to loading; its owner
  // does that through setState() or by building a new one.
  spawn(onConfirm_());
}

// Replaces the whole surface, since the painter, the content and the tap handler all depend on the
// two flags. It reads opacity_, so that must already be set.
void QuestionConfirmButton::rebuild() {
  for (Gtk::Widget* child : get_children()) remove(*child);
  surface_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  surface_->set_size_request(-1, 52);
  surface_->setShadowClip(24);
  const bool selected = hasSelection_;
  // The flag is copied into the painter, so this surface keeps the look it was built for, and a
  // change of selection needs a new surface.
  surface_->setPainter([selected](cairo_t* cr, double w, double h) {
    if (selected) {
      // The glow goes down before the gradient box, which then covers its middle and leaves only
      // the part around the edge.
      canvas::boxShadows(cr, 0, 0, w, h, canvas::Radii::all(12), AppTheme::glowPurple());
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
      cairo_pattern_add_color_stop_rgb(g, 0, qcard::kPurple.redF(), qcard::kPurple.greenF(),
                                       qcard::kPurple.blueF());
      cairo_pattern_add_color_stop_rgb(g, 1, qcard::kLightPurple.redF(),
                                       qcard::kLightPurple.greenF(), qcard::kLightPurple.blueF());
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      // cairo_set_source holds its own reference to the pattern, so this one has to be released
      // here or each draw would leak a pattern.
      cairo_pattern_destroy(g);
    } else {
      qcard::paintBox(cr, w, h, 12, palette::kRaisedSurface, std::nullopt, 0);
    }
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  inner->set_hexpand(true);
  // The spinner takes the place of both icon and label, so no question-confirm-label exists while
  // loading.
  if (isLoading_) {
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(22, 2.5, qcard::kWhite), Gtk::PACK_SHRINK);
  } else {
    const Color c = selected ? qcard::kWhite : palette::kTertiaryText;
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(
                          selected ? qcard::kIconCheck : qcard::kIconCheckCircle, 18, c),
                      Gtk::PACK_SHRINK);
    auto* text = qcard::label(selected ? "Confirmar Resposta" : "Selecione uma alternativa",
                              {14, 600, c, 0.3});
    text->set_name("question-confirm-label");
    inner->pack_start(*text, Gtk::PACK_SHRINK);
  }
  surface_->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // Without a selection, or while sending, the surface gets neither handler nor pointer cursor, so
  // a second tap during sending does nothing.
  if (enabled()) {
    surface_->setOnTap([this] { tap(); });
    setPointerCursor(*surface_);
  }
  // A new surface takes over the opacity of the moment. In a fade that has reached 0.7 it
  // continues from 0.7 instead of flashing at full strength until the next tick.
  surface_->set_opacity(opacity_->value());
  pack_start(*surface_, Gtk::PACK_SHRINK);
  show_all_children();
}

// Title, colours and XP are fixed at construction; an outcome that changes needs a new banner.
// title_ is set in the initialiser list because the label below is made from it and title()
// returns the same text.
QuestionResultBanner::QuestionResultBanner(bool isCorrect, std::optional<std::string> correctLetter,
                                           std::optional<int64_t> xpEarned,
                                           QuestionsDisplayNotifier& display,
                                           std::function<void()> onNext, ResultXpStyle xpStyle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), title_(resultBannerTitle(isCorrect, correctLetter)) {
  set_name(isCorrect ? "question-result-correct" : "question-result-wrong");
  const Color key = isCorrect ? qcard::kGreen : qcard::kRed;
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  box->setPadding(EdgeInsets::symmetric(14, 12));
  // The ENEM card's banner has corners of 12, the olympiad one of 14.
  const double radius = xpStyle == ResultXpStyle::goldLine ? 12 : 14;
  box->setPainter([key, radius](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, radius, key.withOpacity(0.10), key.withOpacity(0.40), 1.5);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(isCorrect ? qcard::kIconCheck : qcard::kIconX, 22, key);
  icon->set_size_request(22, 22);
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = qcard::label(title_, {14, 600, key, 0, true});
  title->set_name("question-result-title");
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  // The two styles treat missing XP differently. The gold line appears only above zero, so both an
  // absent value and 0 leave it out, while 15 gives "+15 XP". For the badge, an absent value is
  // passed on as 0 and resultXpLine decides whether there is a line.
  if (xpStyle == ResultXpStyle::goldLine) {
    if (xpEarned.value_or(0) > 0) {
      auto* line = qcard::label("+" + std::to_string(*xpEarned) + " XP", {12, 600, qcard::kGold});
      line->set_name("question-result-xp");
      texts->pack_start(*line, Gtk::PACK_SHRINK);
    }
  } else if (auto xp = resultXpLine(isCorrect, xpEarned.value_or(0))) {
    const Color accent = qpAccent(display);
    // The empty callback keeps the badge from acting as a button, and the padding set next
    // replaces the larger one from qpPill.
    auto* badge = qpPill(accent.withOpacity(0.15), accent.withOpacity(0.40), {});
    badge->setPadding(EdgeInsets::symmetric(8, 2));
    badge->set_name("question-result-xp");
    badge->box().pack_start(*qcard::label(*xp, {12, 700, accent}), Gtk::PACK_SHRINK);
    texts->pack_start(*badge, Gtk::PACK_SHRINK);
  }
  box->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // The presence of the callback alone decides whether the pill exists, so a card at the end of
  // its list can simply pass none.
  if (onNext) {
    auto* next = qpPill(key, std::nullopt, std::move(onNext));
    next->set_name("question-result-next");
    next->box().pack_start(*qcard::label("Próxima", {12, 600, qcard::kWhite}), Gtk::PACK_SHRINK);
    next->box().pack_start(*Gtk::make_managed<GlyphIcon>(qcard::kIconArrowRight, 14, qcard::kWhite),
                           Gtk::PACK_SHRINK);
    box->box().pack_start(*next, Gtk::PACK_SHRINK);
  }
  // Both grow from 96 % with an overshoot: the olympiad banner over 260 ms behind a 180 ms fade,
  // the ENEM one over 300 ms for both.
  const bool enem = xpStyle == ResultXpStyle::goldLine;
  EntranceTiming timing;
  timing.fade = std::chrono::milliseconds(enem ? 300 : 180);
  timing.move = std::chrono::milliseconds(enem ? 300 : 260);
  timing.scaleFrom = 0.96;
  timing.curve = curves::easeOutBack;
  pack_start(*Gtk::make_managed<StagedEntrance>(*box, timing), Gtk::PACK_SHRINK);
  show_all_children();
}

QuestionResultBanner::~QuestionResultBanner() = default;

// The text colour follows the palette at construction, while the orange is the same in both
// themes. The note does not listen to the display; QuestionCard makes a new one when the display
// changes.
QuestionSendFailedNote::QuestionSendFailedNote(QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("question-send-failed");
  const qcard::Palette p = qcard::paletteOf(display);
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->setPadding(EdgeInsets::symmetric(14, 10));
  box->setPainter([](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, 12, qcard::kOrange.withOpacity(0.10),
                    qcard::kOrange.withOpacity(0.40), 1);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(qcard::kIconOffline, 18, qcard::kOrange);
  icon->set_size_request(18, 18);
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = qcard::label(kAnswerSendFailedText, {12.5, 500, p.primaryText, 0, true});
  text->set_name("question-send-failed-text");
  box->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*box, Gtk::PACK_SHRINK);
  show_all_children();
}

// Points down when closed and turns half a turn to point up when open.
class QuestionSolutionPanel::Chevron : public Gtk::DrawingArea {
 public:
  // The turn starts at its final value for the given state, so a panel built open shows the
  // chevron already turned, without animation.
  Chevron(Color colour, bool open)
      : colour_(colour),
        ticks_(*this),
        turn_(ticks_, std::chrono::milliseconds(180), open ? 1.0 : 0.0, curves::easeInOut) {
    set_has_window(false);
    set_size_request(18, 18);
    turn_.signalValue().connect([this] { queue_draw(); });
  }
  // Setting the target again to the state it already has is harmless; showBody() does so on its
  // first call.
  void setOpen(bool open) { turn_.setTarget(open ? 1.0 : 0.0); }
  double turn() const { return turn_.value(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double cx = get_allocated_width() / 2.0, cy = get_allocated_height() / 2.0;
    cairo_translate(c, cx, cy);
    // The turn is a fraction of half a circle: 0.5 gives 90 degrees and 1 gives 180. The
    // translations on either side put the pivot in the centre; without them the arrow would swing
    // around the top left corner.
    cairo_rotate(c, turn_.value() * M_PI);
    cairo_translate(c, -cx, -cy);
    const double d = 1;
    canvas::setColour(c, colour_);
    cairo_set_line_width(c, 2);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    // At 18 by 18 the centre is (9, 9), so the stroke runs (4, 6.5), (9, 11.5), (14, 6.5), an
    // arrow pointing down before the rotation.
    cairo_move_to(c, cx - 5, cy - 2.5 * d);
    cairo_line_to(c, cx, cy + 2.5 * d);
    cairo_line_to(c, cx + 5, cy - 2.5 * d);
    cairo_stroke(c);
    return true;
  }

 private:
  Color colour_;
  // Must stay declared before turn_, which is constructed with it and has to be destroyed first.
  WidgetTickerProvider ticks_;
  ImplicitValue turn_;
};

// A null figure source is replaced by the shared one, so figures_ is what the statement loads from
// in either case. The body fade starts at 1.0, which is why a panel built open needs no animation.
QuestionSolutionPanel::QuestionSolutionPanel(std::string solution, bool initiallyExpanded,
                                             QuestionsDisplayNotifier& display,
                                             std::function<void()> onAskAi,
                                             std::shared_ptr<FigureSource> figures)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      solution_(std::move(solution)),
      expanded_(initiallyExpanded),
      display_(display),
      onAskAi_(std::move(onAskAi)),
      figures_(figures ? std::move(figures) : FigureImageSource::shared()),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      bodyFade_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 1.0,
                                                curves::easeOut)) {
  set_name("question-solution");
  const qcard::Palette p = qcard::paletteOf(display_);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  const Color fill = p.surface, border = p.subtleBorder;
  frame->setPainter([fill, border](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, 12, fill, border, 1);
  });
  auto* header = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_name("question-solution-header");
  header->setPadding(EdgeInsets::symmetric(14, 12));
  header->box().pack_start(*Gtk::make_managed<GlyphIcon>(qcard::kIconBook, 16, qpAccent(display_)),
                           Gtk::PACK_SHRINK);
  header->box().pack_start(*qcard::label("Resolução oficial", {12, 600, p.primaryText}),
                           Gtk::PACK_EXPAND_WIDGET);
  chevron_ = Gtk::make_managed<Chevron>(p.tertiaryText, expanded_);
  header->box().pack_end(*chevron_, Gtk::PACK_SHRINK);
  header->setOnTap([this] { toggle(); });
  setPointerCursor(*header);
  frame->box().pack_start(*header, Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  body_->set_name("question-solution-body");
  bodyFade_->signalValue().connect([this] { body_->set_opacity(bodyFade_->value()); });
  frame->box().pack_start(*body_, Gtk::PACK_SHRINK);
  pack_start(*frame, Gtk::PACK_SHRINK);
  // This shows every child, the body included, so showBody() has to come after it to hide the body
  // of a panel that starts closed.
  show_all_children();
  showBody();
}

QuestionSolutionPanel::~QuestionSolutionPanel() = default;

// The body is made visible first and then set to 0 before the fade starts, so it is not drawn at
// full strength in between. Closing has no fade: the body disappears at once and only the chevron
// animates.
void QuestionSolutionPanel::toggle() {
  expanded_ = !expanded_;
  showBody();
  // Only a panel opened by a tap fades its content in; one built open shows it at once.
  if (expanded_) {
    bodyFade_->jumpTo(0);
    body_->set_opacity(0);
    bodyFade_->setTarget(1);
  }
  // Called last, so the listener finds the panel already in its new state. The constructor goes
  // through showBody() directly and therefore reports nothing.
  if (onToggled_) onToggled_(expanded_);
}

double QuestionSolutionPanel::chevronTurn() const {
  return chevron_->turn();
}
double QuestionSolutionPanel::bodyOpacity() const {
  return bodyFade_->value();
}

void QuestionSolutionPanel::showBody() {
  chevron_->setOpen(expanded_);
  // The text is built with the panel and then only shown or hidden: a body filled after its
  // panel was laid out left the panel measured as if it held no wrapping text (one line's
  // height), so the solution's second line fell outside it.
  if (body_->get_children().empty()) {
    const qcard::Palette p = qcard::paletteOf(display_);
    body_->pack_start(*qcard::fadeDivider(p.subtleBorder), Gtk::PACK_SHRINK);
    QuestionStatementInput in;
    in.text = solution_;
    in.fontSize = 12;
    auto* text = Gtk::make_managed<QuestionStatement>(in, display_, figures_);
    text->set_margin_start(14);
    text->set_margin_end(14);
    // Whichever widget comes last carries the bottom margin of 14. With the tutor button below,
    // the text gets 0 and the box spacing of 10 separates the two.
    text->set_margin_bottom(onAskAi_ ? 0 : 14);
    body_->pack_start(*text, Gtk::PACK_SHRINK);
    if (onAskAi_) {
      auto* ask = qpAskAiButton(onAskAi_, qpAccent(display_));
      ask->set_margin_start(14);
      ask->set_margin_bottom(14);
      body_->pack_start(*ask, Gtk::PACK_SHRINK);
    }
  }
  // show_all() also shows body_ itself, so the visibility must be set after it; the other way
  // round a closed panel would open.
  body_->show_all();
  body_->set_visible(expanded_);
}

// The callback is not checked: an empty one would give a button that looks the same but does not
// react. QuestionCard creates this widget only when it has a callback.
QuestionAskAiOnly::QuestionAskAiOnly(std::function<void()> onAskAi,
                                     QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  pack_start(*qpAskAiButton(std::move(onAskAi), qpAccent(display)), Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace pexaro
