/*
 * Builds one ENEM question as GTK widgets in two layers that are remade at different times.
 * rebuild() replaces the whole card when the question or the display settings change, and leaves
 * empty boxes for the alternatives and the answer controls. updateAnswerParts() fills those boxes
 * from state_; a new answer state runs only this second step, so the statement and figures stay in
 * place while the student picks and confirms. Tiles are replaced rather than edited, so tileLooks_
 * remembers their looks under a key per part and letter. Taps leave through actions_, and their
 * result shows once the host sets a new state.
 */
#include "features/screens/questions/widgets/enem/enem_question_card.h"

#include <cmath>

#include "core/services/image/figure_image.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/enem/enem_question_menu.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/question/question_card_rules.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_card_texts.h"

namespace pexaro {

// The content of the card, with direct pointers to the parts that updateAnswerParts() fills or
// updates later. The pointers do not own anything: the widgets belong to their GTK parents, so
// they may be used only while this body is the one in body_.
class EnemQuestionCard::Body : public Gtk::Box {
 public:
  Body() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) { set_name("enem-card-body"); }
  Gtk::Box* alternatives = nullptr;
  Gtk::Box* answerArea = nullptr;
  Gtk::Box* menuSlot = nullptr;
  EnemQuestionMenuButton* menu = nullptr;
};

namespace {

using std::chrono::milliseconds;
// A tile's look and its letter's change over 200 ms, the compact rows over 180 ms.
constexpr milliseconds kEcTileLook{200};
constexpr milliseconds kEcRowLook{180};

// Turns the shared alternative colours into the look that the easing code works on. A missing
// shadow becomes a fully transparent one, so a look with a shadow and one without can be eased
// into each other.
qcard::BoxLook ecTileLook(const AlternativeColors& c) {
  return {c.background, c.border, c.borderWidth, c.shadow.value_or(Color(0x00000000))};
}

Gtk::Widget* ecEnemPill() {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  s->set_name("enem-pill");
  s->setPadding(EdgeInsets::symmetric(9, 3));
  s->setShadowClip(12);
  s->setPainter([](cairo_t* cr, double w, double h) {
    // The glow is painted first and the gradient pill over it, so only the part outside the pill
    // shows. The radius of half the height makes the ends round: a pill 20 high gets a radius of
    // 10.
    BoxShadow glow{qcard::kPurple.withOpacity(0.35), 8, 0, 2, 0};
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(h / 2), glow);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, qcard::kPurple.redF(), qcard::kPurple.greenF(),
                                     qcard::kPurple.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, qcard::kLightPurple.redF(), qcard::kLightPurple.greenF(),
                                     qcard::kLightPurple.blueF());
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this drops only the one from creation. Without
    // it each repaint would leak a gradient.
    cairo_pattern_destroy(g);
  });
  s->box().pack_start(*qcard::label("ENEM", {11, 700, qcard::kWhite, 0.5}), Gtk::PACK_SHRINK);
  s->set_halign(Gtk::ALIGN_START);
  return s;
}

// The chips of the full style, in a flow: pill, year and area are there for each question,
// language and difficulty only when the question has them. The simple style shows a single meta
// line instead.
Gtk::Widget* ecHeader(const EnemQuestionModel& q) {
  auto* flow = qcard::chipFlow(6);
  flow->set_name("enem-header");
  qcard::addToFlow(*flow, *ecEnemPill());
  qcard::addToFlow(*flow, *qcard::chip(std::to_string(q.year), qcard::kIconCalendar, qcard::kGold));
  qcard::addToFlow(*flow, *qcard::chip(enemCardAreaLabel(q.discipline), qcard::kIconBook,
                                       AppTheme::enemDisciplineColor(q.discipline)));
  // The language chip takes the colour of "linguagens" by name, whatever the question's own
  // discipline says.
  if (q.language)
    qcard::addToFlow(*flow, *qcard::chip(enemLanguageLabel(*q.language), std::nullopt,
                                         AppTheme::enemDisciplineColor(std::string("linguagens"))));
  if (q.difficulty) {
    // A difficulty for which difficultyChip gives nothing adds no chip, rather than an empty one.
    if (auto d = difficultyChip(*q.difficulty))
      qcard::addToFlow(*flow, *qcard::chip(d->label, qcard::kIconChart, d->color));
  }
  return flow;
}

// The figures the statement does not show: one full width, several as tiles 120 to 400 wide.
Gtk::Widget* ecFilesGrid(const std::vector<std::string>& files,
                         const std::shared_ptr<FigureSource>& figures) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_name("enem-files");
  column->pack_start(*qcard::figuresHeading(files.size()), Gtk::PACK_SHRINK);
  // rebuild() calls this only with at least one file, so the grid below is for two or more.
  if (files.size() == 1) {
    auto* image = Gtk::make_managed<ZoomableImage>(figures, files[0], std::nullopt, true);
    image->set_name("enem-file");
    column->pack_start(*image, Gtk::PACK_SHRINK);
    return column;
  }
  auto* grid = Gtk::make_managed<qcard::CellGrid>([](double w, int) {
    const double tile = enemFileTileWidth(w);
    // n tiles need n * tile + (n - 1) * 8 pixels, which fits while n <= (w + 8) / (tile + 8). With
    // w = 500 and a tile of 160 that is 508 / 168, so 3 columns taking 496. The lower bound of 1
    // keeps a column when the tile is wider than the space.
    const int cols = std::max(1, static_cast<int>(std::floor((w + 8) / (tile + 8))));
    return qcard::GridShape{cols, tile, 8, false};
  });
  grid->set_name("enem-files-grid");
  for (const auto& f : files) {
    auto* image = Gtk::make_managed<ZoomableImage>(figures, f, std::nullopt, true);
    image->set_name("enem-file");
    grid->append(*image);
  }
  column->pack_start(*grid, Gtk::PACK_SHRINK);
  return column;
}

// Statement with its number: the context beside "n.", the introduction 20 below.
Gtk::Widget* ecNumberedContent(const EnemQuestionModel& q, QuestionsDisplayNotifier& d,
                               const std::shared_ptr<FigureSource>& figures) {
  // Missing and blank texts both become an empty string, so the tests below need only empty(). For
  // "  ab " the first kept index is 2 and the last 3, giving a length of 2.
  auto trim = [](const std::optional<std::string>& t) {
    if (!t) return std::string();
    const auto b = t->find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    return t->substr(b, t->find_last_not_of(" \t\r\n") - b + 1);
  };
  const std::string context = trim(q.context), intro = trim(q.alternatives_introduction);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("enem-numbered-content");
  qcard::TextLook look{d.scaledFont(16), 700, qcard::kPurple};
  look.lineHeight = 1.6;
  auto* number = qcard::label(std::to_string(q.index) + ".", look);
  number->set_name("enem-number");
  number->set_valign(Gtk::ALIGN_START);
  row->pack_start(*number, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
  // Without a context the introduction moves up beside the number, so the number does not stand
  // next to a gap.
  const std::string& first = context.empty() ? intro : context;
  if (!first.empty())
    texts->pack_start(*questionMarkdownContent(first, d, std::nullopt, std::nullopt, figures),
                      Gtk::PACK_SHRINK);
  // Both texts must be present here: when the context is empty the introduction has already been
  // used as the first text and would appear twice.
  if (!context.empty() && !intro.empty()) {
    auto* second = questionMarkdownContent(intro, d, std::nullopt, std::nullopt, figures);
    second->set_name("enem-introduction");
    texts->pack_start(*second, Gtk::PACK_SHRINK);
  }
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace

// Ready to show when it returns: the figure source is settled before rebuild(), which hands it to
// the statement and the file grid. A null question is allowed and leaves the card empty until
// setQuestion().
EnemQuestionCard::EnemQuestionCard(EnemQuestionPtr question, QuestionsDisplayNotifier& display,
                                   EnemQuestionCardActions actions, EnemQuestionCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      question_(std::move(question)),
      display_(display),
      actions_(std::move(actions)),
      options_(std::move(options)) {
  set_name("enem-card");
  // A list of cards keeps each at its own height, whatever a child asks to expand.
  set_vexpand(false);
  if (!options_.figures) options_.figures = FigureImageSource::shared();
  // Fonts, colours and the choice between simple and full style are fixed while the widgets are
  // made, so a settings change needs the whole card again and not just the answer parts.
  displayChanged_ = display_.addListener([this] { rebuild(); });
  rebuild();
}

// The confirm callback holds a copy of this flag and may be called after the card is gone; it
// reads the flag before it touches the card.
EnemQuestionCard::~EnemQuestionCard() {
  *alive_ = false;
}

// Compares pointers, not content: the same question object changed in place is not redrawn. state_
// is kept, so the host also sets the state that belongs to the new question.
void EnemQuestionCard::setQuestion(EnemQuestionPtr question) {
  if (question == question_) return;
  question_ = std::move(question);
  // Another question's tiles start from their own look.
  tileLooks_.showAtOnceThisTurn();
  // Must come after the look memory is told, because the new tiles read it while they are made.
  rebuild();
}

// Stores a copy and remakes only the alternatives and the answer controls, also when the new state
// equals the old one.
void EnemQuestionCard::setState(const EnemAnswerState& state) {
  state_ = state;
  updateAnswerParts();
}

// Replaces the notifier followed so far. Null stops following and leaves the last state on show.
void EnemQuestionCard::follow(std::shared_ptr<StateNotifier<EnemAnswerState>> state) {
  followed_ = std::move(state);
  followConnection_ = {};
  if (!followed_) return;
  // The listener captures a raw pointer: a shared one, stored inside the notifier it points to,
  // would keep that notifier alive for good. followed_ does the owning.
  auto* raw = followed_.get();
  followConnection_ = followed_->addListener([this, raw] { setState(raw->value()); });
  // Takes over the present value at once, so the card does not wait for the next change to look
  // right.
  setState(followed_->value());
}

// The result banner receives the callback when it is made, so a banner already on show has to be
// made again to get the new one.
void EnemQuestionCard::setOnNext(std::function<void()> onNext) {
  actions_.onNext = std::move(onNext);
  updateAnswerParts();
}

// Does nothing without a selected letter, after confirmation, or when the host gave no handler.
Task<void> EnemQuestionCard::handleConfirm() {
  if (!state_.selectedLetter || state_.isConfirmed || !actions_.onConfirm) co_return;
  // The copy lives in the coroutine frame, so the handler stays valid if actions_ changes or the
  // card goes away during the wait. For the same reason no member is used after the co_await.
  auto confirm = actions_.onConfirm;
  co_await confirm();
}

// Makes the whole card from question_, display_ and state_. The order matters: the body's boxes
// must exist before updateAnswerParts() fills them at the end.
void EnemQuestionCard::rebuild() {
  for (Gtk::Widget* child : get_children()) remove(*child);
  // Cleared along with the old widgets, so that with a null question updateAnswerParts() returns
  // early instead of following a stale pointer.
  body_ = nullptr;
  if (!question_) return;
  const EnemQuestionModel& q = *question_;
  const qcard::Palette p = qcard::paletteOf(display_);
  const bool simple = display_.isSimple();
  Surface* frame =
      qcard::cardFrame(display_, AppTheme::enemDisciplineColor(q.discipline), &frameLook_);
  auto* body = Gtk::make_managed<Body>();
  body_ = body;

  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (simple) {
    auto* meta =
        qcard::label("ENEM · " + std::to_string(q.year) + " · " + enemCardAreaLabel(q.discipline),
                     {display_.scaledFont(12), 500, p.tertiaryText, 0.2});
    meta->set_name("enem-meta-line");
    meta->set_ellipsize(Pango::ELLIPSIZE_END);
    meta->set_valign(Gtk::ALIGN_CENTER);
    head->pack_start(*meta, Gtk::PACK_EXPAND_WIDGET);
  } else {
    head->pack_start(*ecHeader(q), Gtk::PACK_EXPAND_WIDGET);
  }
  body->menuSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  body->menuSlot->set_valign(simple ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  body->menu = Gtk::make_managed<EnemQuestionMenuButton>(question_, display_);
  body->menuSlot->pack_start(*body->menu, Gtk::PACK_SHRINK);
  head->pack_start(*body->menuSlot, Gtk::PACK_SHRINK);
  body->pack_start(*head, Gtk::PACK_SHRINK);
  if (!simple) {
    auto* divider = qcard::fadeDivider(p.subtleBorder);
    divider->set_margin_top(14);
    body->pack_start(*divider, Gtk::PACK_SHRINK);
  }

  // Only the statement sits in the selection area. The alternatives stay outside it, since a click
  // on their text has to choose the tile.
  auto* area = Gtk::make_managed<SelectionArea>();
  area->set_name("enem-statement-area");
  area->set_margin_top(14);
  area->add(*ecNumberedContent(q, display_, options_.figures));
  body->pack_start(*area, Gtk::PACK_SHRINK);

  const auto extra = enemExtraFiles(q);
  if (!extra.empty()) {
    auto* files = ecFilesGrid(extra, options_.figures);
    files->set_margin_top(12);
    body->pack_start(*files, Gtk::PACK_SHRINK);
  }

  if (!simple) {
    auto* divider = qcard::fadeDivider(p.subtleBorder);
    divider->set_margin_top(12);
    body->pack_start(*divider, Gtk::PACK_SHRINK);
    auto* heading = qcard::sectionHeading("Alternativas", qcard::kPurple, p.secondaryText);
    heading->set_margin_top(14);
    heading->set_margin_bottom(10);
    body->pack_start(*heading, Gtk::PACK_SHRINK);
  } else {
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_size_request(-1, 16);
    body->pack_start(*gap, Gtk::PACK_SHRINK);
  }
  body->alternatives = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, simple ? 2 : 8);
  body->alternatives->set_name("enem-alternatives");
  body->pack_start(*body->alternatives, Gtk::PACK_SHRINK);
  body->answerArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->answerArea->set_name("enem-answer-area");
  body->answerArea->set_margin_top(16);
  body->pack_start(*body->answerArea, Gtk::PACK_SHRINK);

  frame->box().pack_start(*body, Gtk::PACK_SHRINK);
  qcard::dropIdleWindows(*frame);
  pack_start(*frame, Gtk::PACK_SHRINK);
  // Fills the empty boxes from state_, which a rebuild does not touch; a settings change therefore
  // keeps the chosen letter and the result.
  updateAnswerParts();
  show_all_children();
}

// Empties and refills the alternatives and the answer area, and passes the state on to the menu.
// Safe to call before there is a body: it then returns without doing anything.
void EnemQuestionCard::updateAnswerParts() {
  if (!body_ || !question_) return;
  const EnemQuestionModel& q = *question_;
  const qcard::Palette p = qcard::paletteOf(display_);
  const bool simple = display_.isSimple();
  body_->menu->setState(state_);

  Gtk::Box& list = *body_->alternatives;
  for (Gtk::Widget* child : list.get_children()) list.remove(*child);
  for (const auto& alt : q.alternatives) {
    const std::string letter = alt.letter;
    const bool selected = state_.selectedLetter == letter;
    const EnemFeedback fb = enemFeedback(letter, state_);
    // Maps the ENEM feedback to the enum that the shared tile colours use; whatever is neither
    // correct nor wrong counts as none.
    const auto afb = fb == EnemFeedback::correct ? AlternativeFeedback::correct
                     : fb == EnemFeedback::wrong ? AlternativeFeedback::wrong
                                                 : AlternativeFeedback::none;
    auto* text = questionMarkdownContent(alt.text, display_, std::nullopt, 170.0, options_.figures);
    text->set_hexpand(true);
    text->set_valign(simple ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    tile->set_name("enem-alternative-" + letter);
    if (simple) {
      const Color key = afb == AlternativeFeedback::wrong     ? qcard::kRed
                        : afb == AlternativeFeedback::correct ? qcard::kGreen
                                                              : qcard::kPurple;
      // Feedback alone makes a row active. If B was chosen and is marked wrong while D is marked
      // correct, B turns red with a cross, and D turns green with a check although it was not
      // selected.
      const bool active = selected || afb != AlternativeFeedback::none;
      tile->setPadding(EdgeInsets::symmetric(8, 8));
      // An idle row keeps the purple at zero opacity instead of having no fill, so selecting it
      // changes only the opacity, from 0 to 0.06. The key prefixes keep row, tag, tile and badge
      // of one letter apart in the same memory.
      qcard::paintEasedBox(*tile, tileLooks_, "row:" + letter,
                           {active ? key.withOpacity(0.06) : key.withOpacity(0)}, 8, kEcRowLook);
      qcard::TextLook lk{display_.scaledFont(16), active ? 700 : 500,
                         active ? key : qcard::kPurple.withOpacity(0.65)};
      lk.lineHeight = 1.5;
      auto* tag = qcard::label("(" + letter + ")", lk);
      // No box is drawn here: the fill of the look carries the text colour, and each step of the
      // easing writes it to the label.
      qcard::easeRememberedBox(
          *tag, tileLooks_, "tag:" + letter, {lk.colour}, kEcRowLook, curves::easeOut,
          [tag](const qcard::BoxLook& now) { setLabelColour(*tag, now.fill); });
      tag->set_name("enem-alternative-tag");
      tag->set_valign(Gtk::ALIGN_START);
      tile->box().pack_start(*tag, Gtk::PACK_SHRINK);
      tile->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      if (afb != AlternativeFeedback::none)
        tile->box().pack_start(*Gtk::make_managed<qcard::StatusIcon>(
                                   afb == AlternativeFeedback::correct ? qcard::StatusGlyph::check
                                                                       : qcard::StatusGlyph::cross,
                                   18, key),
                               Gtk::PACK_SHRINK);
    } else {
      const AlternativeColors look = alternativeColors(p.dark, afb, selected);
      tile->setPadding(EdgeInsets::symmetric(14, 12));
      tile->setShadowClip(qcard::kShadowRoom);
      qcard::paintEasedBox(*tile, tileLooks_, "tile:" + letter, ecTileLook(look), 12, kEcTileLook);
      auto* badge = Gtk::make_managed<qcard::LetterBadge>(letter, 32, 13);
      badge->easeLook(selected || afb != AlternativeFeedback::none, look.accent, p.card, p.border,
                      tileLooks_, "badge:" + letter, kEcTileLook);
      tile->box().pack_start(*badge, Gtk::PACK_SHRINK);
      tile->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      // Feedback takes the place of the radio mark, so a tile shows one icon at most. The simple
      // rows have no radio mark and show a selection by weight and colour.
      if (afb != AlternativeFeedback::none)
        tile->box().pack_start(*Gtk::make_managed<qcard::StatusIcon>(
                                   afb == AlternativeFeedback::correct ? qcard::StatusGlyph::check
                                                                       : qcard::StatusGlyph::cross,
                                   20, look.accent),
                               Gtk::PACK_SHRINK);
      else if (selected)
        tile->box().pack_start(
            *Gtk::make_managed<qcard::StatusIcon>(qcard::StatusGlyph::radio, 18, look.accent),
            Gtk::PACK_SHRINK);
    }
    qcard::TileTaps taps;
    // After confirmation the tile is wired with empty taps, so it no longer selects and has no
    // pointer cursor.
    if (!state_.isConfirmed) {
      taps.onTap = [this, letter] {
        // Reads the state at the moment of the tap, not the one the tile was made with.
        if (!state_.isConfirmed && actions_.onSelect) actions_.onSelect(letter);
      };
      taps.pressFeedback = !simple;
      setPointerCursor(*tile);
    }
    // A click anywhere on the tile is the tile's, its text included.
    qcard::wireAnswerTile(*tile, std::move(taps));
    list.pack_start(*tile, Gtk::PACK_SHRINK);
  }

  Gtk::Box& area = *body_->answerArea;
  for (Gtk::Widget* child : area.get_children()) area.remove(*child);
  if (!options_.hideAnswerControls) {
    if (state_.isConfirmed) {
      // A confirmed state may come without a result; the banner then gets false, no correct letter
      // and 0 XP.
      const bool right = state_.result && state_.result->is_correct;
      const int64_t xp = state_.result ? state_.result->xp_earned : 0;
      area.pack_start(*Gtk::make_managed<QuestionResultBanner>(
                          right, state_.result ? state_.result->correct_letter : std::nullopt, xp,
                          display_, actions_.onNext, ResultXpStyle::goldLine),
                      Gtk::PACK_SHRINK);
    } else {
      // A failed send leaves the state unconfirmed, so the note goes above the confirm button and
      // the student can try again.
      if (answerSendFailed(state_))
        area.pack_start(*Gtk::make_managed<QuestionSendFailedNote>(display_), Gtk::PACK_SHRINK);
      auto alive = alive_;
      area.pack_start(*Gtk::make_managed<QuestionConfirmButton>(
                          state_.selectedLetter.has_value(), state_.isLoading,
                          [this, alive]() -> Task<void> {
                            // Checked before any member is used, as the button may call this after
                            // the card is destroyed. The empty coroutine gives the caller a task
                            // to await; its lambda captures nothing, so it does not matter that
                            // the lambda itself is gone by then.
                            if (!*alive) return []() -> Task<void> { co_return; }();
                            return handleConfirm();
                          },
                          &confirmShown_, question_.get()),
                      Gtk::PACK_SHRINK);
    }
  }
  area.set_visible(!area.get_children().empty());
  qcard::dropIdleWindows(*body_);
  body_->show_all_children();
  // show_all_children() also shows an area that holds nothing, so the visibility is set again
  // after it.
  area.set_visible(!area.get_children().empty());
}

}  // namespace pexaro
