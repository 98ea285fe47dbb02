/*
 * Draws a whole question as a card and keeps it in step with the answer. rebuild() makes the
 * frame, header, statement, figures and answer parts, and ends in updateAnswerParts(), which alone
 * runs when the answer, the struck alternatives or the next action change. Answer state comes in
 * through setAnswerState(), called by hand or by the followed notifier; taps go out through the
 * card's actions. The panel for a written answer is not rebuilt: it is owned by one reference that
 * moves between the card and a QuestionCardMemory, which also remembers which solutions were open.
 */
#include "features/screens/questions/widgets/question/question_card.h"

#include "core/services/image/figure_image.h"
#include "core/theme/app_theme.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/discursive_answer_panel.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/question/question_card_rules.h"
#include "features/screens/questions/widgets/question/question_menu.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/question/question_statement_rules.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_card_texts.h"
#include "features/screens/questions/widgets/shared/question_menu_parts.h"

namespace pexaro {

// The parts that are rebuilt apart from the rest: the alternatives follow the answer state,
// and so does the area under them.
class QuestionCard::Body : public Gtk::Box {
 public:
  Body() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14) { set_name("question-card-body"); }
  // These pointers own nothing: they refer to widgets inside this body and last no longer than it
  // does. A null one means the card has no such part, which updateAnswerParts() checks before
  // using it.
  QuestionAlternatives* alternatives = nullptr;
  Gtk::Box* answerArea = nullptr;
  Gtk::Box* menuSlot = nullptr;
  QuestionMenuButton* menu = nullptr;
  // Replaced each time the answer area is filled, and null while no solution is on show.
  QuestionSolutionPanel* solution = nullptr;
};

namespace {

// Stands in for the answer panel of a discursive question when the card is told to hide its answer
// controls.
Gtk::Widget* qcDiscursiveNote() {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  s->set_name("question-discursive-note");
  s->setPadding(EdgeInsets::symmetric(14, 12));
  s->setPainter([](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, 12, qcard::kSky.withOpacity(0.08), qcard::kSky.withOpacity(0.30), 1);
  });
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(qcard::kIconNote, 16, qcard::kSky),
                      Gtk::PACK_SHRINK);
  s->box().pack_start(*qcard::label("Questão discursiva, consulte o gabarito oficial.",
                                    {12, 400, qcard::kSky, 0, true}),
                      Gtk::PACK_EXPAND_WIDGET);
  return s;
}

Gtk::Widget* qcOlympiadBadge(const std::string& name, Color card) {
  const Color accent = AppTheme::olympiadAccent(name);
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  s->set_name("question-olympiad-badge");
  s->setPadding(EdgeInsets::symmetric(9, 3));
  // The fill is mixed from the card colour and the accent instead of being a translucent accent,
  // so it has to be given the colour of the card it lies on.
  const Color fill = Color::lerp(card, accent, 0.16);
  s->setPainter([fill, accent](cairo_t* cr, double w, double h) {
    qcard::paintBox(cr, w, h, h / 2, fill, accent.withOpacity(0.5), 1);
  });
  s->box().pack_start(*qcard::label(name, {11, 700, accent, 0.5}), Gtk::PACK_SHRINK);
  s->set_halign(Gtk::ALIGN_START);
  return s;
}

// The chips appear in a fixed order and the optional ones are skipped when their value is absent;
// the year has no such check and is always there. The subject sits below the flow as its own pill.
Gtk::Widget* qcHeader(const QuestionModel& q, const qcard::Palette& p) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name("question-header");
  auto* flow = qcard::chipFlow(6);
  if (q.olympiad_short_name)
    qcard::addToFlow(*flow, *qcOlympiadBadge(*q.olympiad_short_name, p.card));
  if (q.level)
    qcard::addToFlow(*flow, *qcard::chip(formatLevel(*q.level, q.custom_term), qcard::kIconChart,
                                         palette::kSecondaryText));
  if (q.exam_name)
    qcard::addToFlow(*flow, *qcard::chip(*q.exam_name, qcard::kIconLayers, qcard::kSky));
  qcard::addToFlow(*flow, *qcard::chip(std::to_string(q.year), qcard::kIconCalendar, qcard::kGold));
  if (auto last = lastAnswerChipText(q)) {
    // Dereferenced without a check, so this counts on lastAnswerChipText giving a text only when
    // my_last_is_correct has a value.
    const bool right = *q.my_last_is_correct;
    qcard::addToFlow(*flow,
                     *qcard::chip(*last, right ? qcard::kIconCheckCircle : qcard::kIconRefresh,
                                  right ? qcard::kGreen : qcard::kOrange));
  }
  column->pack_start(*flow, Gtk::PACK_SHRINK);
  if (q.subject_name) {
    auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    s->set_name("question-subject");
    s->setPadding(EdgeInsets::symmetric(9, 3));
    s->setPainter([](cairo_t* cr, double w, double h) {
      qcard::paintBox(cr, w, h, h / 2, qcard::kPurple.withOpacity(0.12),
                      qcard::kPurple.withOpacity(0.30), 1);
    });
    s->box().pack_start(*qcard::label(*q.subject_name, {10, 500, qcard::kLightPurple}),
                        Gtk::PACK_SHRINK);
    s->set_halign(Gtk::ALIGN_START);
    column->pack_start(*s, Gtk::PACK_SHRINK);
  }
  return column;
}

// The one-line header of the simple display. The separator is added only once something is in the
// line, so missing parts leave no gap: with no olympiad and no level, year 2020 and subject
// "Física" give "2020 · Física". The level is formatted without the question's custom term, unlike
// the chip in qcHeader.
std::string qcMetaLine(const QuestionModel& q) {
  std::string out;
  auto add = [&out](const std::string& part) {
    if (!out.empty()) out += " · ";
    out += part;
  };
  if (q.olympiad_short_name) add(*q.olympiad_short_name);
  if (q.level) add(formatLevel(*q.level, std::nullopt));
  add(std::to_string(q.year));
  if (q.subject_name) add(*q.subject_name);
  return out;
}

// The statement's figures: "Figura" or "Figuras (n)" over a grid whose columns follow the width.
Gtk::Widget* qcImagesSection(const std::vector<QuestionAssetModel>& assets,
                             std::shared_ptr<FigureSource> figures) {
  // Null tells the caller to add nothing, so a question without figures gets no empty heading.
  if (assets.empty()) return nullptr;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_name("question-images");
  column->pack_start(*qcard::figuresHeading(assets.size()), Gtk::PACK_SHRINK);
  std::vector<QuestionAssetModel> sorted = assets;
  // Sorts a copy, as the model is shared and const. The stable sort keeps figures with equal
  // order_index in the order they came: a, b, c with 2, 1, 1 become b, c, a.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.order_index < b.order_index; });
  // The column count is worked out from the width given to the grid and the number of cells, so it
  // can change when the card is resized without building the cells again.
  auto* grid = Gtk::make_managed<qcard::CellGrid>([](double w, int n) {
    return qcard::GridShape{statementFigureColumns(w, static_cast<std::size_t>(n)), 0, 8, true};
  });
  grid->set_name("question-images-grid");
  for (const auto& a : sorted) {
    auto* image = Gtk::make_managed<ZoomableImage>(figures, a.asset_url, std::nullopt, true);
    image->set_name("question-image-cell");
    grid->append(*image);
  }
  column->pack_start(*grid, Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

// Everything rebuild() reads has to be in place before the call at the end: the figure source, the
// extra reference on the trailing widget, the remembered solution state and the first answer
// state.
QuestionCard::QuestionCard(QuestionPtr question, QuestionsDisplayNotifier& display,
                           QuestionCardActions actions, QuestionCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      question_(std::move(question)),
      display_(display),
      actions_(std::move(actions)),
      options_(std::move(options)) {
  set_name("question-card");
  // A list of cards keeps each at its own height, whatever a child asks to expand.
  set_vexpand(false);
  if (!options_.figures) options_.figures = FigureImageSource::shared();
  // The card's own reference keeps this widget alive when rebuild() takes it out of the old frame;
  // without it, leaving its container could destroy it. The destructor gives the reference back.
  if (options_.headerTrailing) options_.headerTrailing->reference();
  if (options_.memory && question_)
    solutionExpanded_ = options_.memory->solutionOpen(question_->id);
  // Colours and font sizes are fixed when the widgets are built, so a display change needs the
  // full rebuild, not just the answer parts.
  displayChanged_ = display_.addListener([this] { rebuild(); });
  if (options_.state) {
    followed_ = std::move(options_.state);
    auto* raw = followed_.get();
    // The listener captures a raw pointer because followed_ already keeps the notifier alive; a
    // shared pointer held by the notifier's own listener would be a cycle that never frees it.
    followConnection_ = followed_->addListener([this, raw] { setAnswerState(raw->value()); });
    // Assigned directly instead of through setAnswerState(), which would build the card here and
    // leave rebuild() below to build it a second time.
    state_ = followed_->value();
  }
  // Ahead of GTK taking the card's children down with it: the written answer leaves whole.
  destroyHandler_ = g_signal_connect(gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                                       // This may run before the destructor, which calls
                                       // releaseDiscursive() again; the second call finds no panel
                                       // and returns.
                                       static_cast<QuestionCard*>(self)->releaseDiscursive();
                                     }),
                                     this);
  rebuild();
}

// Clears the shared flag first, so a confirm callback that is still held somewhere finds the card
// gone. The signal is disconnected next, because its handler would otherwise run on a card that is
// being taken apart.
QuestionCard::~QuestionCard() {
  *alive_ = false;
  if (destroyHandler_ && gobj()) g_signal_handler_disconnect(gobj(), destroyHandler_);
  // The trailing widget belongs to whoever passed it in, so it leaves the card before the children
  // are destroyed, and only then is the card's reference dropped.
  if (options_.headerTrailing && options_.headerTrailing->get_parent())
    static_cast<Gtk::Container*>(options_.headerTrailing->get_parent())
        ->remove(*options_.headerTrailing);
  releaseDiscursive();
  if (options_.headerTrailing) options_.headerTrailing->unreference();
}

// The panel leaves the card: into the shared memory when there is one, else it goes.
void QuestionCard::releaseDiscursive() {
  if (!discursive_) return;
  if (auto* parent = discursive_->get_parent())
    static_cast<Gtk::Container*>(parent)->remove(*discursive_);
  // keepPanel() takes over the card's reference, so the card must not unreference the panel on
  // this path. Without a memory the card is the last owner and ends the panel itself.
  if (options_.memory) {
    options_.memory->keepPanel(discursiveFor_, discursive_);
  } else {
    discursive_->unreference();
    delete discursive_;
  }
  // Clearing both fields makes a repeated call harmless and keeps rebuild() from matching an id
  // whose panel has left.
  discursive_ = nullptr;
  discursiveFor_.clear();
}

void QuestionCard::setQuestion(QuestionPtr question) {
  if (question == question_) return;
  // Sameness is judged by id: a fresh object for the same question does not count as another one,
  // while null on either side does. The same pointer has already returned above, so an object
  // edited in place does not cause a rebuild.
  const bool other = !question_ || !question || question->id != question_->id;
  question_ = std::move(question);
  if (other) {
    solutionExpanded_.reset();
    if (options_.memory && question_)
      solutionExpanded_ = options_.memory->solutionOpen(question_->id);
  }
  rebuild();
}

// Once the card is built only the answer parts change, so the statement and its figures are not
// built again with every selection. With no body there is nothing to update and the full rebuild
// runs; it returns early when there is no question, and the state is kept for later.
void QuestionCard::setAnswerState(const QuestionAnswerState& state) {
  state_ = state;
  if (!body_) return rebuild();
  updateAnswerParts();
}

void QuestionCard::follow(std::shared_ptr<StateNotifier<QuestionAnswerState>> state) {
  followed_ = std::move(state);
  followConnection_ = {};
  // Passing null stops following and leaves the last state on show.
  if (!followed_) return;
  auto* raw = followed_.get();
  followConnection_ = followed_->addListener([this, raw] { setAnswerState(raw->value()); });
  // Applies the current value at once, so the card does not wait for the next change of the
  // notifier.
  setAnswerState(followed_->value());
}

// The set lives in the card and is handed to the alternatives again on each update, so the marks
// survive a rebuild.
void QuestionCard::setStruckIds(std::set<std::string> ids) {
  struckIds_ = std::move(ids);
  updateAnswerParts();
}

// The result banner takes the callback when it is built and shows its pill only if there is one,
// so the answer area has to be made again for the change to appear.
void QuestionCard::setOnNext(std::function<void()> onNext) {
  actions_.onNext = std::move(onNext);
  updateAnswerParts();
}

Task<void> QuestionCard::handleConfirm() {
  // Checked at the moment of the tap, against the current state: the answer may have been
  // confirmed or deselected since the button was built.
  if (!state_.selectedAlternativeId || state_.isConfirmed || !actions_.onConfirm) co_return;
  // The copy lives in the coroutine frame, so the callable stays valid while it is awaited even if
  // the card or its actions change. Nothing of the card is touched after the await.
  auto confirm = actions_.onConfirm;
  co_await confirm();
}

void QuestionCard::rebuild() {
  // Pieces kept across rebuilds leave the old frame before it goes.
  for (Gtk::Widget* kept : {static_cast<Gtk::Widget*>(discursive_), options_.headerTrailing})
    if (kept && kept->get_parent()) static_cast<Gtk::Container*>(kept->get_parent())->remove(*kept);
  for (Gtk::Widget* child : get_children()) remove(*child);
  if (body_ && body_->solution) solutionExpanded_ = body_->solution->expanded();
  body_ = nullptr;
  if (!question_) return;
  const QuestionModel& q = *question_;
  const qcard::Palette p = qcard::paletteOf(display_);
  const bool simple = display_.isSimple();
  Surface* frame =
      qcard::cardFrame(display_, AppTheme::olympiadAccent(q.olympiad_short_name), &frameLook_);
  auto* body = Gtk::make_managed<Body>();
  body_ = body;

  // Header row.
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The simple display has one line of text and centres its neighbours on it; the full one has
  // rows of chips, so the trailing widget and the menu stay at the top.
  if (simple) {
    auto* meta = qcard::label(qcMetaLine(q), {display_.scaledFont(12), 500, p.tertiaryText, 0.2});
    meta->set_name("question-meta-line");
    // A long line is cut at the end with an ellipsis instead of forcing the card wider.
    meta->set_ellipsize(Pango::ELLIPSIZE_END);
    meta->set_valign(Gtk::ALIGN_CENTER);
    head->pack_start(*meta, Gtk::PACK_EXPAND_WIDGET);
  } else {
    head->pack_start(*qcHeader(q, p), Gtk::PACK_EXPAND_WIDGET);
  }
  if (options_.headerTrailing) {
    options_.headerTrailing->set_valign(simple ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
    head->pack_start(*options_.headerTrailing, Gtk::PACK_SHRINK);
  }
  body->menuSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  body->menuSlot->set_valign(simple ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  if (!options_.hideMenu) {
    body->menu = Gtk::make_managed<QuestionMenuButton>(question_, display_);
    body->menuSlot->pack_start(*body->menu, Gtk::PACK_SHRINK);
  }
  head->pack_start(*body->menuSlot, Gtk::PACK_SHRINK);
  body->pack_start(*head, Gtk::PACK_SHRINK);
  if (!simple) body->pack_start(*qcard::fadeDivider(p.subtleBorder), Gtk::PACK_SHRINK);

  // Statement, selectable.
  if (q.statement && !q.statement->empty()) {
    auto* area = Gtk::make_managed<SelectionArea>();
    area->set_name("question-statement-area");
    QuestionStatementInput in;
    in.text = *q.statement;
    in.fontSize = 16;
    in.markdown = q.markdown_content;
    auto* statement = Gtk::make_managed<QuestionStatement>(in, display_, options_.figures);
    // The number uses the statement's base size of 16 and sits at the top of the row, so it stays
    // by the first line when the statement wraps.
    if (q.question_number) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      row->set_name("question-numbered-statement");
      qcard::TextLook look{display_.scaledFont(16), 700, qcard::kPurple};
      look.lineHeight = 1.6;
      auto* number = qcard::label(std::to_string(*q.question_number) + ".", look);
      number->set_name("question-number");
      number->set_valign(Gtk::ALIGN_START);
      row->pack_start(*number, Gtk::PACK_SHRINK);
      row->pack_start(*statement, Gtk::PACK_EXPAND_WIDGET);
      area->add(*row);
    } else {
      area->add(*statement);
    }
    body->pack_start(*area, Gtk::PACK_SHRINK);
  }

  if (auto* images = qcImagesSection(q.question_assets, options_.figures))
    body->pack_start(*images, Gtk::PACK_SHRINK);

  // An objective question without alternatives gets no alternatives and no answer area, and
  // updateAnswerParts() then stops after the menu.
  if (q.isObjective() && !q.alternatives.empty()) {
    if (!simple) body->pack_start(*qcard::fadeDivider(p.subtleBorder), Gtk::PACK_SHRINK);
    // Built with empty input on purpose: updateAnswerParts() at the end of rebuild() fills it, so
    // there is one place that turns the state into input.
    body->alternatives = Gtk::make_managed<QuestionAlternatives>(
        QuestionAlternativesInput{}, display_,
        [this](const std::string& id) {
          // Reads state_ at the time of the tap, so a confirmed answer can no longer be changed
          // even though the handler was made before it was confirmed.
          if (!state_.isConfirmed && actions_.onSelect) actions_.onSelect(id);
        },
        actions_.onToggleStrike, options_.figures);
    body->pack_start(*body->alternatives, Gtk::PACK_SHRINK);
    body->answerArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    body->answerArea->set_name("question-answer-area");
    body->pack_start(*body->answerArea, Gtk::PACK_SHRINK);
  } else if (q.isDiscursive()) {
    if (options_.hideAnswerControls) {
      body->pack_start(*qcDiscursiveNote(), Gtk::PACK_SHRINK);
    } else {
      // The written answer, its photos and its correction outlive a rebuild of the card.
      if (!discursive_ || discursiveFor_ != question_->id) {
        // The panel of the previous question is put away first, into the memory or for good. Then
        // the memory is asked for this question's panel, which brings back text and photos left
        // there, and only if it has none is a new one made.
        releaseDiscursive();
        if (options_.memory) discursive_ = options_.memory->takePanel(question_->id);
        if (!discursive_) {
          discursive_ = Gtk::make_managed<DiscursiveAnswerPanel>(question_, display_);
          // This is the reference the card owns, which lets the panel be moved from one frame to
          // the next. A panel from the memory already carries one, so only a new panel is
          // referenced here.
          discursive_->reference();
        }
        discursiveFor_ = question_->id;
      }
      body->pack_start(*discursive_, Gtk::PACK_SHRINK);
    }
  }

  frame->box().pack_start(*body, Gtk::PACK_SHRINK);
  qcard::dropIdleWindows(*frame);
  pack_start(*frame, Gtk::PACK_SHRINK);
  updateAnswerParts();
  show_all_children();
}

// Carries state_ into the existing card. The alternatives are updated in place, while the area
// under them is emptied and filled again. The menu comes before the check for alternatives, so a
// discursive card keeps its menu up to date too.
void QuestionCard::updateAnswerParts() {
  if (!body_ || !question_) return;
  const QuestionModel& q = *question_;
  if (body_->menu)
    body_->menu->setAnswer(state_.selectedAlternativeId, state_.isConfirmed, state_.result);
  if (!body_->alternatives) return;
  const std::optional<std::string> correctId =
      state_.result ? state_.result->correct_alternative_id : std::nullopt;
  QuestionAlternativesInput in;
  in.alternatives = q.alternatives;
  in.selectedAlternativeId = state_.selectedAlternativeId;
  in.correctAlternativeId = correctId;
  in.isConfirmed = state_.isConfirmed;
  in.markdown = q.markdown_content;
  in.struckIds = struckIds_;
  body_->alternatives->setInput(std::move(in));

  // The old panel's state is read before the loop below removes it, so a solution the user has
  // opened or closed comes back the same way in the new panel.
  if (body_->solution) solutionExpanded_ = body_->solution->expanded();
  body_->solution = nullptr;
  Gtk::Box& area = *body_->answerArea;
  for (Gtk::Widget* child : area.get_children()) area.remove(*child);
  if (!options_.hideAnswerControls) {
    if (state_.isConfirmed) {
      // A confirmed state without a result counts as not right, and the banner then receives no XP
      // value.
      const bool right = state_.result && state_.result->is_correct;
      area.pack_start(
          *Gtk::make_managed<QuestionResultBanner>(
              right, correctLetterOf(q, correctId),
              state_.result ? std::optional<int64_t>(state_.result->xp_earned) : std::nullopt,
              display_, actions_.onNext),
          Gtk::PACK_SHRINK);
    } else {
      // The note stands above a working confirm button, because a failed send leaves the answer
      // unconfirmed and it can be sent again.
      if (answerSendFailed(state_))
        area.pack_start(*Gtk::make_managed<QuestionSendFailedNote>(display_), Gtk::PACK_SHRINK);
      auto alive = alive_;
      // A new button is made on every update. confirmShown_ outlives it and holds the last look
      // for this question, so going from nothing selected to a selection fades instead of jumping.
      area.pack_start(*Gtk::make_managed<QuestionConfirmButton>(
                          state_.selectedAlternativeId.has_value(), state_.isLoading,
                          [this, alive]() -> Task<void> {
                            // The flag is checked before this is used, since the closure may be
                            // called after the card has gone; it then returns a task that finishes
                            // at once.
                            if (!*alive) return []() -> Task<void> { co_return; }();
                            // This lambda returns a task and is not a coroutine itself. As a
                            // coroutine it would keep reading its captures from the closure, which
                            // goes away with the button when the area is refilled during the send.
                            return handleConfirm();
                          },
                          &confirmShown_, question_.get()),
                      Gtk::PACK_SHRINK);
    }
  }
  // The solution area, after an accepted answer: the solution when it came with one, and the
  // way to ask the AI tutor about the question while the account may.
  const bool accepted = state_.isConfirmed && state_.result && state_.result->success;
  std::function<void()> askAi;
  if (accepted && askAiOffered()) {
    // The closure holds its own pointer to the question, so it asks about the one it was made for
    // even if the card has moved on to another.
    QuestionPtr question = question_;
    askAi = [this, question] { QuestionMenuActions::askAi(*this, *question); };
  }
  // An accepted answer has three outcomes: with a solution the panel appears and carries the tutor
  // button if that is offered; without one the button stands alone; with neither nothing is added.
  // This part lies outside the hideAnswerControls check, so the solution shows even on cards
  // without a banner or button.
  if (accepted && !state_.result->hasSolution() && askAi)
    area.pack_start(*Gtk::make_managed<QuestionAskAiOnly>(askAi, display_), Gtk::PACK_SHRINK);
  if (accepted && state_.result->hasSolution()) {
    // A known open or closed state wins. Otherwise the result decides: open after a wrong answer,
    // closed after a right one.
    const bool open = solutionExpanded_.value_or(!state_.result->is_correct);
    body_->solution = Gtk::make_managed<QuestionSolutionPanel>(*state_.result->solution, open,
                                                               display_, askAi, options_.figures);
    // The id is copied because q refers to a question the card may replace while the panel's
    // callback still exists. The choice goes to the card for its next update and to the memory for
    // a later card showing the same question.
    body_->solution->setOnToggled([this, memory = options_.memory, id = q.id](bool expanded) {
      solutionExpanded_ = expanded;
      if (memory) memory->setSolutionOpen(id, expanded);
    });
    area.pack_start(*body_->solution, Gtk::PACK_SHRINK);
  }
  area.set_visible(!area.get_children().empty());
  qcard::dropIdleWindows(area);
  area.show_all_children();
}

// Each panel in the map carries one reference that belongs to the map, so those never taken back
// end here.
QuestionCardMemory::~QuestionCardMemory() {
  for (auto& [id, panel] : panels_) {
    panel->unreference();
    delete panel;
  }
}

// No entry and a stored false mean different things: nullopt lets the card choose by the result,
// false says the user closed the solution.
std::optional<bool> QuestionCardMemory::solutionOpen(const std::string& questionId) const {
  auto it = solutionOpen_.find(questionId);
  if (it == solutionOpen_.end()) return std::nullopt;
  return it->second;
}

void QuestionCardMemory::setSolutionOpen(const std::string& questionId, bool open) {
  solutionOpen_[questionId] = open;
}

DiscursiveAnswerPanel* QuestionCardMemory::takePanel(const std::string& questionId) {
  auto it = panels_.find(questionId);
  if (it == panels_.end()) return nullptr;
  DiscursiveAnswerPanel* panel = it->second;
  // The entry is erased because its reference passes to the caller, so a panel never has two
  // owners; the caller returns it through keepPanel().
  panels_.erase(it);
  return panel;
}

// Takes over the caller's reference on every path: the panel is stored, or the reference is
// dropped here. The caller must not use the pointer afterwards. The panel should already be out of
// its container, as releaseDiscursive() sees to.
void QuestionCardMemory::keepPanel(const std::string& questionId, DiscursiveAnswerPanel* panel) {
  if (!panel) return;
  // Idle, no text and no photos: such a panel holds nothing a new one would lack.
  const bool untouched = panel->state() == DiscursivePanelState::idle &&
                         panel->answerText().empty() && panel->images().empty();
  auto it = panels_.find(questionId);
  if (it != panels_.end()) {
    if (it->second == panel) {
      panel->unreference();  // the caller's second reference
      return;
    }
    // Only one panel is held per question, so a different one stored under this id is released
    // before its entry goes.
    it->second->unreference();
    delete it->second;
    panels_.erase(it);
  }
  // An untouched panel is dropped instead of stored, so scrolling past many discursive questions
  // does not fill the memory with empty panels.
  if (untouched) {
    panel->unreference();
    delete panel;
    return;
  }
  panels_[questionId] = panel;
}

}  // namespace pexaro
