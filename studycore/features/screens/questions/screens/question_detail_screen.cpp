/*
 * Shows one question on its own page, from either bank, with loading, not-found and card states.
 * The constructor builds the frame and starts load(), which fetches the question, creates its
 * answer state and rebuilds the body; the card then calls back into select() and confirm(). Both
 * coroutines are static and get the screen with a lifetime observer, because the page can be
 * closed while they wait. After each wait for the repository they check the observer before
 * touching the screen again.
 */
#include "features/screens/questions/screens/question_detail_screen.h"

#include <gtkmm.h>

#include "core/router/router.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/questions/screens/bank_answer_hooks.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/question_completion_service.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

// Wrapped text gets a line height of 1.5, while single-line labels pass 0.
Gtk::Label* detailLabel(const std::string& text, double size, int weight, Color colour,
                        bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.xalign = 0.5f;
  st.lineHeight = wrap ? 1.5 : 0;
  Gtk::Label* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  return l;
}

// A `lead` or `trail` of 0 leaves that icon out, so one function serves the button with one icon
// and the button with two.
Surface* gradientButton(const std::string& text, char32_t lead, char32_t trail,
                        std::function<void()> onTap, const std::string& name) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  b->set_name(name);
  b->setPadding({18, 14, 18, 14});
  b->setShadowClip(24);
  b->setPainter([](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                      {palette::kBrandPurple.withOpacity(0.30), 20, 0, 4, 0});
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // Cairo takes channels from 0 to 1, hence the division: 0x8B is 139, and 139 / 255 is about
    // 0.545.
    cairo_pattern_add_color_stop_rgb(g, 0, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0xAB / 255.0, 0x68 / 255.0, 0xC4 / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source takes its own reference, so the one from the create call has to be released
    // here or each repaint would leak a pattern.
    cairo_pattern_destroy(g);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  inner->set_halign(Gtk::ALIGN_CENTER);
  if (lead) {
    auto* i = Gtk::make_managed<GlyphIcon>(lead, 18, palette::kWhite);
    i->set_valign(Gtk::ALIGN_CENTER);
    inner->pack_start(*i, Gtk::PACK_SHRINK);
  }
  LabelStyle st;
  st.size = 14;
  st.weight = 600;
  st.letterSpacing = 0.3;
  inner->pack_start(*styledLabel(text, st), Gtk::PACK_SHRINK);
  if (trail) {
    auto* i = Gtk::make_managed<GlyphIcon>(trail, 16, palette::kWhite);
    i->set_valign(Gtk::ALIGN_CENTER);
    inner->pack_start(*i, Gtk::PACK_SHRINK);
  }
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  setPointerCursor(*b);
  return b;
}

}  // namespace

// The two factories set only the id their kind uses; the other stays empty or 0. The widget is
// managed, so the container it is added to takes it over.
QuestionDetailScreen* QuestionDetailScreen::olympiad(std::string id, Router* router) {
  return Gtk::manage(new QuestionDetailScreen(Kind::olympiad, std::move(id), 0, router));
}

QuestionDetailScreen* QuestionDetailScreen::enem(int64_t id, Router* router) {
  return Gtk::manage(new QuestionDetailScreen(Kind::enem, {}, id, router));
}

QuestionDetailScreen::QuestionDetailScreen(Kind kind, std::string olympiadId, int64_t enemId,
                                           Router* router)
    : kind_(kind), olympiadId_(std::move(olympiadId)), enemId_(enemId), router_(router) {
  set_name(kind == Kind::olympiad ? "question-detail-screen" : "enem-detail-screen");
  set_visible_window(true);
  set_app_paintable(true);
  // Both pages follow the student's saved bank theme.
  display_.load();
  root_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  add(*root_);
  appBarSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  root_->pack_start(*appBarSlot_, Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body_->set_vexpand(true);
  root_->pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  easePage();
  // Added after the settings were loaded, so it reacts only to later changes. The first colours
  // and the first app bar are set up directly around it.
  displayChanged_ = display_.addListener([this] {
    easePage();
    queue_draw();
    rebuildAppBar();
  });
  rebuildAppBar();
  // This is the class's own show(), which fills the body from the current flags; show_all() then
  // makes the widgets visible.
  show();
  show_all();
  // Started last, since load() may finish without waiting and then needs the body and the app bar
  // slot to exist.
  spawn(load(this, lifetime_.observer()));
}

// The lifetime ends first, so a coroutine that resumes later, or an app bar that still asks for
// colours, finds the screen gone. The answer states are disposed only after the card that follows
// them has been removed.
QuestionDetailScreen::~QuestionDetailScreen() {
  lifetime_.invalidate();
  // The card watches the page's display settings: it goes first.
  remove();
  stopwatch_.stop();
  if (olympState_) olympState_->dispose();
  if (enemState_) enemState_->dispose();
}

// Eases towards the theme's background over 280 ms. Each step stores the colour reached in
// pageShown_, which on_draw() paints, so a theme change fades instead of jumping.
void QuestionDetailScreen::easePage() {
  qcard::easeRememberedBox(*this, pageLook_, "page", {display_.scaffoldBackground()},
                           std::chrono::milliseconds(280), curves::easeInOut,
                           [this](const qcard::BoxLook& now) {
                             pageShown_ = now.fill;
                             queue_draw();
                           });
}

// The background is painted before the base class draws the children, otherwise it would cover
// them.
bool QuestionDetailScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), pageShown_);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

// Builds the bar anew at the start, when the display settings change and when loading ends. Until
// a question is there the title is the general name of the bank; an ENEM question from 2019 then
// gives "ENEM 2019".
void QuestionDetailScreen::rebuildAppBar() {
  for (auto* c : appBarSlot_->get_children()) appBarSlot_->remove(*c), delete c;
  CustomAppBarConfig config;
  if (kind_ == Kind::olympiad)
    config.title =
        question_ ? olympiadDetailTitle(question_->olympiad_short_name, question_->olympiad_name)
                  : "Banco de Questões";
  else
    config.title = enemQuestion_ ? "ENEM " + std::to_string(enemQuestion_->year) : "Banco ENEM";
  config.showBackButton = true;
  config.router = router_;
  config.showBottomBorder = false;
  // The bar may outlive the screen by a frame: the settings are read only while it lives.
  QuestionsDisplayNotifier* d = &display_;
  LifetimeObserver alive = lifetime_.observer();
  // The bar calls this whenever it needs the colour, so it returns nullopt instead of reading
  // display_ once the screen is gone. The two callbacks below follow the same pattern.
  config.backgroundColorOf = [d, alive]() -> std::optional<Color> {
    if (!alive) return std::nullopt;
    return d->cardBackground();
  };
  config.titleStyleOf = [d, alive]() -> std::optional<TextStyle> {
    if (!alive) return std::nullopt;
    TextStyle s;
    s.size = 20;
    s.weight = 600;
    s.color = d->textPrimary();
    return s;
  };
  config.foregroundColorOf = [d, alive]() -> std::optional<Color> {
    if (!alive) return std::nullopt;
    return d->textPrimary();
  };
  appBarSlot_->pack_start(*Gtk::make_managed<CustomAppBar>(std::move(config)), Gtk::PACK_SHRINK);
  appBarSlot_->show_all();
}

Task<void> QuestionDetailScreen::load(QuestionDetailScreen* self, LifetimeObserver alive) {
  if (self->kind_ == Kind::olympiad) {
    // Only a UUID is asked for: anything else from the location is not a
    // question.
    if (!isQuestionUuid(self->olympiadId_)) {
      // No repository is created and no request is counted on this path; the page goes straight to
      // its not-found state.
      self->loading_ = false;
      self->notFound_ = true;
      self->show();
      co_return;
    }
    self->repository_ = std::make_shared<QuestionsRepository>(SupabaseClient::instance());
    // The local shared pointer keeps the repository alive through the wait even if the screen,
    // which holds the other reference, is destroyed meanwhile.
    auto repository = self->repository_;
    ++self->requests_;
    std::optional<QuestionPtr> found;
    try {
      found = co_await repository->getQuestionById(self->olympiadId_);
    } catch (...) {
      // A failed request ends in the same not-found page as a missing question.
      found.reset();
    }
    // `self` may be a dangling pointer after the wait, so nothing of it is read before this check.
    if (!alive) co_return;
    self->loading_ = false;
    // Both the optional and the pointer inside it must hold something before the card can be
    // built.
    if (found && *found) {
      self->question_ = *found;
      // Created before show() runs, because the card is told to follow it there.
      self->olympState_ =
          std::make_shared<StateNotifier<QuestionAnswerState>>(QuestionAnswerState{});
    } else {
      self->notFound_ = true;
    }
  } else {
    self->enemRepository_ = std::make_shared<EnemRepository>(SupabaseClient::instance());
    auto repository = self->enemRepository_;
    ++self->requests_;
    std::optional<EnemQuestionPtr> found;
    try {
      found = co_await repository->getQuestionById(self->enemId_);
    } catch (...) {
      found.reset();
    }
    if (!alive) co_return;
    self->loading_ = false;
    if (found && *found) {
      self->enemQuestion_ = *found;
      self->enemState_ = std::make_shared<StateNotifier<EnemAnswerState>>(EnemAnswerState{});
    } else {
      self->notFound_ = true;
    }
  }
  // Runs after the question is stored, so the title can name its olympiad or year.
  self->rebuildAppBar();
  self->show();
  // The answer's time counts from when the question is on screen.
  if (!self->notFound_) self->stopwatch_.start();
}

// Works on a copy of the state and puts it back with setValue(), so the card hears of the change.
// Once the answer is confirmed the choice is locked. The state exists by then, because only the
// card calls this and the card is built after load() has made it.
void QuestionDetailScreen::select(const std::string& choice) {
  if (kind_ == Kind::olympiad) {
    auto s = olympState_->value();
    if (s.isConfirmed) return;
    s.selectedAlternativeId = choice;
    olympState_->setValue(s);
  } else {
    auto s = enemState_->value();
    if (s.isConfirmed) return;
    s.selectedLetter = choice;
    enemState_->setValue(s);
  }
}

// Sends the chosen answer and stores the result in the state the card follows. It returns at once
// with no choice made, after confirmation, or while an earlier submission is still running, so a
// second tap doesn't send the answer twice.
Task<void> QuestionDetailScreen::confirm(QuestionDetailScreen* self, LifetimeObserver alive) {
  if (self->kind_ == Kind::olympiad) {
    auto s = self->olympState_->value();
    if (!s.selectedAlternativeId || s.isConfirmed || s.isLoading) co_return;
    // Stopped before the request, so the reported time leaves out the wait for the server.
    self->stopwatch_.stop();
    const int seconds = self->stopwatch_.elapsedSeconds();
    s.isLoading = true;
    self->olympState_->setValue(s);
    auto repository = self->repository_;
    AnswerResult r =
        co_await repository->submitAnswer(*s.selectedAlternativeId, self->question_->id, seconds);
    if (!alive) co_return;
    // Read again after the wait, because writing back the earlier copy would undo changes made in
    // the meantime.
    s = self->olympState_->value();
    s.isLoading = false;
    // At the limit the answer is not confirmed: loading ends, the stopwatch starts again and the
    // question stays open with a warning.
    if (r.limit_reached) {
      self->stopwatch_.start();
      self->olympState_->setValue(s);
      AppMessage::warning(*self, r.limitMessage());
      co_return;
    }
    s.isConfirmed = true;
    s.result = r;
    s.timeSpentSeconds = seconds;
    self->olympState_->setValue(s);
    // The streak step runs only for a successful answer, after the card already has its result.
    if (r.success)
      co_await QuestionCompletionService::handleAnswerCompleted(bankCompletionHooks(*self),
                                                                r.streak);
  } else {
    // The same steps as above for an ENEM question, which is answered by letter instead of by
    // alternative id.
    auto s = self->enemState_->value();
    if (!s.selectedLetter || s.isConfirmed || s.isLoading) co_return;
    self->stopwatch_.stop();
    const int seconds = self->stopwatch_.elapsedSeconds();
    s.isLoading = true;
    self->enemState_->setValue(s);
    // Held locally for the same reason as in load(): the request must not lose its repository if
    // the page closes.
    auto repository = self->enemRepository_;
    EnemAnswerResult r =
        co_await repository->submitAnswer(self->enemQuestion_->id, *s.selectedLetter, seconds);
    if (!alive) co_return;
    s = self->enemState_->value();
    s.isLoading = false;
    if (r.limit_reached) {
      self->stopwatch_.start();
      self->enemState_->setValue(s);
      AppMessage::warning(*self, r.limitMessage());
      co_return;
    }
    s.isConfirmed = true;
    s.result = r;
    self->enemState_->setValue(s);
    if (r.success)
      co_await QuestionCompletionService::handleAnswerCompleted(bankCompletionHooks(*self),
                                                                r.streak);
  }
}

// Goes back when there is a page to return to, which keeps the place the student came from. A page
// opened directly by its link has none, so the bank of the same kind is opened instead. Without a
// router the tap does nothing.
void QuestionDetailScreen::goToFeed() {
  if (!router_) return;
  if (router_->canPop())
    router_->pop();
  else
    router_->go(kind_ == Kind::olympiad ? "/questions" : "/enem");
}

// Empties the body and builds one of three views. The order of the checks matters: loading_ is
// tested first, then notFound_, and the card part below relies on both being false, with the
// question and its answer state already set.
void QuestionDetailScreen::show() {
  for (auto* c : body_->get_children()) body_->remove(*c), delete c;
  if (loading_) {
    auto* ring = Gtk::make_managed<ArcSpinner>(36, 3, palette::kBrandPurple);
    ring->set_halign(Gtk::ALIGN_CENTER);
    ring->set_valign(Gtk::ALIGN_CENTER);
    ring->set_vexpand(true);
    ring->set_name("question-detail-loading");
    body_->pack_start(*ring, Gtk::PACK_EXPAND_WIDGET);
    body_->show_all();
    return;
  }
  if (notFound_) {
    // Fixed colours: the page may be reached before any bank setting exists.
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    col->set_name("question-not-found");
    col->set_valign(Gtk::ALIGN_CENTER);
    col->set_halign(Gtk::ALIGN_CENTER);
    col->set_vexpand(true);
    col->set_margin_start(32);
    col->set_margin_end(32);
    // Asks for a width of at least 320 and leaves the height to the content.
    col->set_size_request(320, -1);
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(80, 80);
    badge->set_halign(Gtk::ALIGN_CENTER);
    badge->setPainter([](cairo_t* cr, double w, double h) {
      // The radius is half the shorter side, so the 80 by 80 badge gets a circle of radius 40 and
      // a stretched one would still be round.
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      canvas::setColour(cr, palette::kRaisedSurface);
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kNotFound, 36, palette::kTertiaryText);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    badge->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    col->pack_start(*badge, Gtk::PACK_SHRINK);
    auto* title = detailLabel("Questão não encontrada", 16, 600, palette::kWhite);
    title->set_margin_top(20);
    col->pack_start(*title, Gtk::PACK_SHRINK);
    auto* body = detailLabel(
        "O link pode estar desatualizado ou a "
        "questão\nnão está mais disponível.",
        14, 400, palette::kSecondaryText, true);
    body->set_margin_top(8);
    col->pack_start(*body, Gtk::PACK_SHRINK);
    auto* button = gradientButton(
        "Ver banco de questões", bank_icons::kBook, 0, [this] { goToFeed(); },
        "question-not-found-feed");
    button->set_margin_top(24);
    col->pack_start(*button, Gtk::PACK_SHRINK);
    body_->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    body_->show_all();
    return;
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling: the column has to fit the page width, and a scrollbar appears only when
  // the height needs it.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_top(16);
  column->set_margin_bottom(8);
  column->set_margin_start(16);
  column->set_margin_end(16);
  Gtk::Widget* card = nullptr;
  // Taken now and captured by the confirm callbacks, so confirm() can still tell after its wait
  // whether the screen exists.
  auto alive = lifetime_.observer();
  if (kind_ == Kind::olympiad) {
    QuestionCardActions a;
    a.onSelect = [this](const std::string& id) { select(id); };
    a.onConfirm = [this, alive]() -> Task<void> { return confirm(this, alive); };
    auto* c = Gtk::make_managed<QuestionCard>(question_, display_, std::move(a));
    // The card follows a state owned by the screen, so select() and confirm() never touch the card
    // itself.
    c->follow(olympState_);
    card = c;
  } else {
    EnemQuestionCardActions a;
    a.onSelect = [this](const std::string& letter) { select(letter); };
    a.onConfirm = [this, alive]() -> Task<void> { return confirm(this, alive); };
    auto* c = Gtk::make_managed<EnemQuestionCard>(enemQuestion_, display_, std::move(a));
    c->follow(enemState_);
    card = c;
  }
  card->set_name("question-detail-card");
  column->pack_start(*Gtk::make_managed<MaxWidthBox>(*card, 820), Gtk::PACK_SHRINK);
  scroll->add(*column);
  body_->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  auto* banner = Gtk::make_managed<Surface>();
  banner->set_name("question-feed-banner");
  banner->setPadding({16, 12, 16, 12});
  banner->setPainter([](cairo_t* cr, double w, double) {
    canvas::setColour(cr, palette::kSurface);
    cairo_paint(cr);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_fill(cr);
  });
  banner->box().pack_start(
      *gradientButton(
          kind_ == Kind::olympiad ? "Explorar mais questões" : "Explorar mais questões do ENEM",
          bank_icons::kBank, bank_icons::kArrow, [this] { goToFeed(); }, "question-feed-button"),
      Gtk::PACK_EXPAND_WIDGET);
  // Packed into the body beside the scroller, not inside it, so the banner stays in place at the
  // bottom while the question scrolls.
  body_->pack_start(*banner, Gtk::PACK_SHRINK);
  body_->show_all();
}

}  // namespace pexaro
