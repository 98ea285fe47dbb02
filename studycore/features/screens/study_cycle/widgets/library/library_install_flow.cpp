/*
 * Builds a step-by-step panel that gathers the choices for creating a study cycle from a library
 * item and hands them to an installer coroutine supplied by the caller. The frame (header,
 * progress segments, scroller and bottom bar) is built once, while the current step's widgets are
 * thrown away and built again from state_. Taps in the difficulty and known steps therefore write
 * to state_ first and call buildStep() after, which ends by bringing the frame up to date through
 * refreshBar(). The confirm step writes to state_ without a rebuild. On the last step goNext()
 * starts install(), and installing_ then blocks moving on or back until it fails.
 */
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"

#include <gtkmm.h>

#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

using namespace library;

namespace {

// Shown when an install ends with neither a group id nor an error text of its own, which includes
// the case where the installer throws.
constexpr const char* kInstallFallback = "Não deu para criar o ciclo.";

// Bands for the difficulty values 1 to 10: 1 to 3 are mint, 4 to 6 gold, 7 and up the last colour.
// So 6 is still gold and 7 is the first of the top band.
Color cellColour(int v) {
  if (v <= 3) return palette::kMint;
  if (v <= 6) return palette::kAccentGold;
  return palette::kTierMaster;
}

// A small checkbox: 0 empty, 1 ticked, 2 mixed.
Surface* checkMark(const LibScale& s, int state, std::function<void()> onTap) {
  auto* c = Gtk::make_managed<Surface>();
  const int px = int(s(20));
  c->set_size_request(px, px);
  c->set_valign(Gtk::ALIGN_CENTER);
  // The state is captured by value, so a mark never changes once made; a new state shows only
  // because the step is built again. The strokes use fractions of the width and height, so they
  // follow the scaled size.
  c->setPainter([state](cairo_t* cr, double w, double h) {
    const bool on = state != 0;
    canvas::borderedRect(cr, w, h, 5, on ? kInstalled : palette::kTransparent,
                         on ? kInstalled : palette::kGrey6A);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (state == 1) {
      cairo_move_to(cr, w * 0.26, h * 0.52);
      cairo_line_to(cr, w * 0.44, h * 0.7);
      cairo_line_to(cr, w * 0.76, h * 0.32);
      cairo_stroke(cr);
    } else if (state == 2) {
      cairo_move_to(cr, w * 0.28, h * 0.5);
      cairo_line_to(cr, w * 0.72, h * 0.5);
      cairo_stroke(cr);
    }
  });
  // Without onTap the mark is only a picture, with no hover, pointer or handler. Topic rows use it
  // that way, because there the whole row takes the tap.
  if (onTap) {
    c->setHoverable(true);
    c->setCursorName("pointer");
    c->setOnTap(std::move(onTap));
  }
  return c;
}

}  // namespace

// The detail parameter is moved into detail_, so state_ is built from the member and not from the
// emptied parameter. This relies on detail_ being declared before state_ in the class, since
// members are initialised in declaration order.
LibraryInstallFlow::LibraryInstallFlow(const LibScale& scale, LibraryItemDetail detail,
                                       LibraryInstaller installer, std::function<void()> back,
                                       std::function<void(const std::string&)> done)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      s_(scale),
      detail_(std::move(detail)),
      state_(detail_),
      installer_(std::move(installer)),
      back_(std::move(back)),
      done_(std::move(done)) {
  // The frame must come first: buildStep() fills content_ and refreshes leftSlot_ and main_, which
  // buildFrame() creates.
  set_name("library-install");
  buildFrame();
  buildStep();
}

// install() holds its own copy of alive_, so the flag can still be read after this object is gone
// and tells a resumed install to stop.
LibraryInstallFlow::~LibraryInstallFlow() {
  *alive_ = false;
}

// Runs once. What it creates here and stores in members is later changed by refreshBar() and
// buildStep(), never created again.
void LibraryInstallFlow::buildFrame() {
  const LibScale& s = s_;
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(10)));
  head->set_margin_start(int(s(16)));
  head->set_margin_end(int(s(16)));
  head->set_margin_top(int(s(12)));
  auto* back = cycle::screenIconButton("library-install-back", glyph::back, "Voltar",
                                       [this](Gtk::Widget&) { goBack(); });
  backButton_ = back;
  head->pack_start(*back, false, false);
  head->pack_start(*libLine(s, detail_.item.title, 15, kWhite, 700), true, true);
  // An empty counter text adds no label, and refreshBar() tests counter_ before it writes to it.
  const auto counter = state_.counter();
  if (!counter.empty()) {
    counter_ = libLine(s, counter, 12, kMuted, 600);
    counter_->set_name("library-install-counter");
    head->pack_start(*counter_, false, false);
  }
  pack_start(*head, false, false);
  // A flow with a single step has no progress to show, so progress_ is made only from two steps
  // up.
  if (state_.steps().size() > 1) {
    progress_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(6)));
    progress_->set_name("library-install-progress");
    progress_->set_homogeneous(true);
    progress_->set_margin_start(int(s(16)));
    progress_->set_margin_end(int(s(16)));
    progress_->set_margin_top(int(s(10)));
    // Segments up to and including the current step start filled. With three steps and index 1,
    // segments 0 and 1 start at 1 and segment 2 at 0.
    for (size_t i = 0; i < state_.steps().size(); ++i) {
      auto* seg = Gtk::make_managed<Gtk::DrawingArea>();
      seg->set_size_request(-1, 4);
      // A segment takes or leaves the accent over 200 ms.
      LookMotion& reached = LookMotion::attach(*seg, "reached", std::chrono::milliseconds(200),
                                               curves::easeOut, int(i) <= state_.index() ? 1 : 0);
      // At 0 the segment has the border colour and at 1 the accent. The motion is attached under
      // the name "reached", which is how refreshBar() finds it again on the widget.
      seg->signal_draw().connect([&reached, seg](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::roundedRect(cr->cobj(), 0, 0, seg->get_allocated_width(),
                            seg->get_allocated_height(), 2);
        canvas::setColour(cr->cobj(), Color::lerp(kBorder, kAccent, reached.value()));
        cairo_fill(cr->cobj());
        return true;
      });
      progress_->pack_start(*seg, true, true);
    }
    pack_start(*progress_, false, false);
  }
  scroll_ = cycle::screenScroller("library-install-scroll");
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(14)));
  content_->set_margin_start(int(s(16)));
  content_->set_margin_end(int(s(16)));
  content_->set_margin_top(int(s(16)));
  content_->set_margin_bottom(int(s(16)));
  // No fixed size yet: the width is set by the handler below once the real space is known.
  content_->set_size_request(-1, -1);
  auto* cap = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // At most 620 wide, at the top left.
  cap->pack_start(*content_, false, false);
  // The 32 taken off is the two side margins of 16. At a scale of one, an allocation of 1000 gives
  // min(620, 968) = 620 and one of 400 gives 368. The lower bound of 1 keeps the request positive
  // when the space is narrower than the margins.
  cap->signal_size_allocate().connect([this](Gtk::Allocation& a) {
    const int want = std::max(1, std::min(int(s_(620)), a.get_width() - int(s_(32))));
    int w = 0, h = 0;
    content_->get_size_request(w, h);
    // A new size request queues another layout pass, which calls this handler again. Asking only
    // when the width differs lets that settle.
    if (w != want) content_->set_size_request(want, -1);
  });
  // A scrolled window holds one child, so when the scroller already comes with a viewport the
  // content has to go inside that one.
  if (auto* vp = dynamic_cast<Gtk::Viewport*>(scroll_->get_child()))
    vp->add(*cap);
  else
    scroll_->add(*cap);
  pack_start(*scroll_, true, true);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(12)));
  bar->set_margin_start(int(s(16)));
  bar->set_margin_end(int(s(16)));
  bar->set_margin_top(int(s(12)));
  bar->set_margin_bottom(int(s(12)));
  // Stays empty except on the known step while nothing is marked, when refreshBar() puts the skip
  // button here.
  leftSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  bar->pack_start(*leftSlot_, true, true);
  // One button serves all the steps; refreshBar() changes its text, icon and busy look, and
  // goNext() decides what a press means.
  main_ = Gtk::make_managed<cycle::SheetButton>("library-install-main", "Continuar", glyph::next,
                                                kAccent, true, [this] { goNext(); });
  bar->pack_end(*main_, false, false);
  pack_start(*bar, false, false);
}

// Brings the frame in line with state_ and installing_. It leaves content_ alone, so install() can
// call it without rebuilding the step on screen.
void LibraryInstallFlow::refreshBar() {
  if (counter_) counter_->set_text(state_.counter());
  if (progress_) {
    // Children come back in the order they were packed, so i is also the step index of the
    // segment.
    int i = 0;
    for (Gtk::Widget* seg : progress_->get_children()) {
      if (LookMotion* reached = LookMotion::find(*seg, "reached"))
        reached->setTarget(i <= state_.index() ? 1 : 0);
      ++i;
    }
  }
  // get_children() returns its own list, so children can be removed during the loop. The comma
  // keeps the removal and the delete in one statement, both run for each child.
  for (auto* c : leftSlot_->get_children()) leftSlot_->remove(*c), delete c;
  // Skipping does the same as the main button, since both call goNext(). It is offered only while
  // nothing is marked, and goes away with the rebuild that follows the first mark.
  if (state_.step() == InstallStep::known && state_.known().empty()) {
    auto* skip = Gtk::make_managed<cycle::SheetButton>("library-install-skip", "Pular", 0, kMuted,
                                                       false, [this] { goNext(); });
    skip->setPainter({});
    skip->set_halign(Gtk::ALIGN_START);
    leftSlot_->pack_start(*skip, false, false);
    leftSlot_->show_all();
  }
  const bool last = state_.lastStep();
  // Three texts from two flags: on the last step "Criando..." while installing and "Criar meu
  // ciclo" otherwise, and "Continuar" on earlier steps.
  main_->setText(installing_ && last ? "Criando..." : last ? "Criar meu ciclo" : "Continuar");
  main_->setIcon(last ? glyph::create : glyph::next);
  main_->setBusy(installing_);
  main_->setEnabled(!installing_);
  // backButton_ is held as a more general type, so the cast is needed to reach setEnabled(). If it
  // does not match, the button keeps its look and goBack() still refuses during an install.
  if (auto* b = dynamic_cast<CardSurface*>(backButton_)) b->setEnabled(!installing_);
}

// Replaces the whole content of the step with widgets made from the current state_. The switch has
// to give every InstallStep a widget, because step is dereferenced right after it; a new step
// needs its own case here.
void LibraryInstallFlow::buildStep() {
  for (auto* c : content_->get_children()) content_->remove(*c), delete c;
  Gtk::Widget* step = nullptr;
  switch (state_.step()) {
    case InstallStep::difficulty:
      step = difficultyStep();
      break;
    case InstallStep::known:
      step = knownStep();
      break;
    case InstallStep::confirm:
      step = confirmStep();
      break;
  }
  content_->pack_start(*step, false, false);
  // GTK 3 widgets start hidden, so the new ones must be shown. The bar is refreshed last because
  // its skip button and texts depend on the same state_.
  content_->show_all();
  refreshBar();
}

// next() returns false when there is no further step, and only then does the install start.
void LibraryInstallFlow::goNext() {
  if (installing_) return;
  if (state_.next()) {
    buildStep();
    // The scroller is shared by the steps, so without this a new step would open at the previous
    // one's offset. Taps inside a step call buildStep() directly and do not pass here.
    scroll_->get_vadjustment()->set_value(0);
    return;
  }
  spawn(install());
}

// back() returns false on the first step; leaving the flow is then up to the caller's back_
// callback.
void LibraryInstallFlow::goBack() {
  if (installing_) return;
  if (state_.back()) {
    buildStep();
    return;
  }
  if (back_) back_();
}

// Runs the installer once with the choices gathered so far. installing_ is set before the first
// suspension, so a second press finds it true and returns.
Task<void> LibraryInstallFlow::install() {
  if (installing_) co_return;
  installing_ = true;
  refreshBar();
  // The copy lives in the coroutine frame, so it can be read after the wait even if the panel was
  // destroyed meanwhile.
  auto alive = alive_;
  LibraryInstallOutcome outcome;
  try {
    outcome = co_await installer_(detail_.item.id, state_.choices());
  } catch (...) {
    // A throwing installer is treated like one that returned nothing: no group id and no error,
    // which leads to the fallback message.
    outcome = LibraryInstallOutcome{};
  }
  // This has to come before any use of a member, because the panel may have been closed during the
  // wait.
  if (!*alive) co_return;
  // A group id means success. installing_ stays true on this path, so the buttons remain locked
  // while done_ takes over.
  if (outcome.groupId) {
    if (done_) done_(*outcome.groupId);
    co_return;
  }
  // After a failure the buttons are unlocked and state_ still holds every choice, so the same step
  // can be tried again.
  installing_ = false;
  refreshBar();
  showError(outcome.error.value_or(kInstallFallback));
}

void LibraryInstallFlow::showError(const std::string& message) {
  CustomDialogConfig c;
  c.icon = 0xE077;
  c.iconColor = kRed;
  c.title = message;
  c.primaryAction = DialogAction::closing("Ok");
  CustomDialog::show(*this, std::move(c));
}

Gtk::Widget* LibraryInstallFlow::stepTitle(const std::string& title, const std::string& subtitle) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s_(4)));
  auto* t = libText(s_, title, 17, kWhite, 700);
  t->set_name("library-step-title");
  col->pack_start(*t, false, false);
  col->pack_start(*libText(s_, subtitle, 12.5, kMuted, 400, 1.4), false, false);
  return col;
}

// One row per subject, ten cells per row. The index i addresses detail_.subjects,
// state_.difficulty() and state_.defaults() alike, so the three must keep the same order and
// length.
Gtk::Widget* LibraryInstallFlow::difficultyStep() {
  const LibScale& s = s_;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(16)));
  col->pack_start(*stepTitle("Como você se sai em cada matéria?",
                             "1 é tranquilo, 10 é onde você mais trava. Matéria difícil ganha mais "
                             "tempo na rodada."),
                  false, false);
  if (state_.usingDefaults()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(8)));
    row->set_name("library-defaults-note");
    row->pack_start(*Gtk::make_managed<GlyphIcon>(glyph::installed, s.icon(16), kInstalled), false,
                    false);
    row->pack_start(*libText(s,
                             "Usando o padrão do ciclo. O ponto dourado marca o que o autor "
                             "decidiu.",
                             12.5, kBody),
                    true, true);
    col->pack_start(*row, false, false);
  } else {
    // Resetting rebuilds the step, which then shows the note about the defaults in place of this
    // button.
    auto* reset = Gtk::make_managed<cycle::SheetButton>("library-defaults-reset",
                                                        "Definir padrão (o que o ciclo decidiu)",
                                                        glyph::reset, kBody, false, [this] {
                                                          state_.resetDifficulty();
                                                          buildStep();
                                                        });
    reset->set_halign(Gtk::ALIGN_START);
    col->pack_start(*reset, false, false);
  }
  for (size_t i = 0; i < detail_.subjects.size(); ++i) {
    const auto& subject = detail_.subjects[i];
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(8)));
    row->set_name("library-difficulty-row-" + std::to_string(i));
    auto* q = Gtk::make_managed<Gtk::Label>();
    {
      LabelStyle st;
      st.size = 13 * s.textFactor;
      st.colour = kBody;
      st.wrap = true;
      applyLabelStyle(*q, st);
      const std::string name = Glib::Markup::escape_text(subject.name);
      // The subject's name is escaped: it is outside text inside our markup.
      q->set_markup("Quanta dificuldade você tem em <b>" + name + "</b>?");
      q->set_xalign(0);
    }
    row->pack_start(*q, false, false);
    auto* cells = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(5)));
    cells->set_homogeneous(true);
    for (int v = 1; v <= 10; ++v) {
      // The choice and the author's value are marked separately. With a default of 4 and a choice
      // of 7, cell 7 is coloured and cell 4 keeps only the dot; when they agree, one cell has
      // both.
      const bool selected = state_.difficulty()[i] == v;
      const bool author = state_.defaults()[i] == v;
      auto* cell = Gtk::make_managed<Surface>();
      cell->set_name("library-difficulty-" + std::to_string(v));
      cell->set_size_request(-1, int(s(38)));
      // The look is remembered in arrowLooks_ under subject index and value, for example
      // "difficulty:2:7". The topic arrows of the known step share that store, and their "known:"
      // prefix keeps the keys apart.
      const Color c = cellColour(v);
      // The step is built again on each tap: a cell eases from the look it showed (140 ms).
      LookMotion& pick = LookMotion::remembered(
          *cell, "pick", std::chrono::milliseconds(140), curves::easeOut, arrowLooks_,
          "difficulty:" + std::to_string(i) + ":" + std::to_string(v), selected ? 1 : 0);
      cell->setPainter([&pick, author, c](cairo_t* cr, double w, double h) {
        const double t = pick.value();
        canvas::borderedRect(cr, w, h, 8, Color::lerp(kCardFill, c.withOpacity(0.28), t),
                             Color::lerp(kBorder, c, t));
        if (author) {
          cairo_arc(cr, w / 2, h - 5, 2.2, 0, 2 * M_PI);
          canvas::setColour(cr, kAmber);
          cairo_fill(cr);
        }
      });
      auto* n = libLine(s, std::to_string(v), 13, selected ? kWhite : kMuted, selected ? 700 : 500);
      // Only the colour of the number eases; its weight changes at once with the rebuild. The
      // direct call after this one sets the starting colour, which would otherwise be the final
      // one until the first animation step.
      pick.onStep([n, &pick] { setLabelColour(*n, Color::lerp(kMuted, kWhite, pick.value())); });
      setLabelColour(*n, Color::lerp(kMuted, kWhite, pick.value()));
      n->set_xalign(0.5);
      cell->box().set_center_widget(*n);
      cell->setHoverable(true);
      cell->setCursorName("pointer");
      cell->get_accessible()->set_name("Dificuldade " + std::to_string(v));
      // i and v are captured by value because the loop variables are gone by the time of the tap.
      cell->setOnTap([this, i, v] {
        state_.setDifficulty(i, v);
        buildStep();
      });
      cells->pack_start(*cell, true, true);
    }
    row->pack_start(*cells, false, false);
    col->pack_start(*row, false, false);
  }
  return col;
}

// One card per subject that has topics, with a box for the whole subject and, when opened, a row
// for each topic.
Gtk::Widget* LibraryInstallFlow::knownStep() {
  const LibScale& s = s_;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(12)));
  if (state_.isList())
    col->pack_start(
        *stepTitle("O que você já fez?", "O que você marcar já entra riscado na lista."), false,
        false);
  else
    col->pack_start(*stepTitle("O que você já sabe?",
                               "O que você marcar não entra como matéria nova: vai direto para a "
                               "revisão. Não vale XP. Dá para desfazer depois."),
                    false, false);
  for (size_t i = 0; i < detail_.subjects.size(); ++i) {
    const auto& subject = detail_.subjects[i];
    // A subject without topics gets no card but still uses up its index, so i keeps matching
    // detail_.subjects and the indices state_ expects.
    if (subject.topics.empty()) continue;
    const int64_t n = int64_t(subject.topics.size());
    const int64_t k = state_.knownIn(i);
    const bool open = openSubjects_.count(i) > 0;
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card->set_name("library-known-" + std::to_string(i));
    card->setPainter([k](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, palette::kGrey1C,
                           k > 0 ? kInstalled.withOpacity(0.45) : kBorder);
    });
    auto* head = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(10)));
    head->set_name("library-known-head-" + std::to_string(i));
    head->setPadding({s(12), s(10), s(12), s(10)});
    // Nothing known gives an empty box, all known a tick, anything between a dash. With 2 of 5
    // topics known the box is mixed and the count reads "2/5". Since n is at least 1 here, none
    // and all cannot be confused.
    auto* box = checkMark(s,
                          k == 0   ? 0
                          : k == n ? 1
                                   : 2,
                          [this, i] {
                            state_.toggleSubject(i);
                            buildStep();
                          });
    box->set_name("library-known-all-" + std::to_string(i));
    head->box().pack_start(*box, false, false);
    head->box().pack_start(*libLine(s, subject.name, 13.5, kWhite, 600), true, true);
    head->box().pack_start(
        *libLine(s, k > 0 ? std::to_string(k) + "/" + std::to_string(n) : std::to_string(n), 12,
                 k > 0 ? kInstalled : kMuted, 600),
        false, false);
    // The step is built again on each tap: the arrow turns from where it was (160 ms).
    auto* arrow = Gtk::make_managed<TurningGlyph>(glyph::expand, s.icon(16), kMuted,
                                                  std::chrono::milliseconds(160), arrowLooks_,
                                                  "known:" + std::to_string(i), open ? 0.5 : 0);
    head->box().pack_start(*arrow, false, false);
    head->setHoverable(true);
    head->setCursorName("pointer");
    head->setOnTap([this, i] {
      // erase() returns 0 when the subject was not open, and then it is inserted: one line toggles
      // it. The set belongs to the panel, so open cards stay open through rebuilds.
      if (!openSubjects_.erase(i)) openSubjects_.insert(i);
      buildStep();
    });
    card->box().pack_start(*head, false, false);
    // Topic rows exist only while the card is open; the marks themselves live in state_, so
    // closing a card loses none.
    if (open) {
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      list->set_margin_start(int(s(30)));
      list->set_margin_bottom(int(s(8)));
      for (size_t t = 0; t < subject.topics.size(); ++t) {
        const bool known = state_.isKnown(int64_t(i), int64_t(t));
        auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(10)));
        row->set_name("library-known-topic-" + std::to_string(i) + "-" + std::to_string(t));
        row->setPadding({s(4), s(6), s(12), s(6)});
        row->box().pack_start(*checkMark(s, known ? 1 : 0, {}), false, false);
        row->box().pack_start(*libText(s, subject.topics[t].name, 12.5, kBody), true, true);
        row->setHoverable(true);
        row->setCursorName("pointer");
        // known is the value at build time. Inverting it is right because each change of a mark
        // rebuilds the rows with fresh values.
        row->setOnTap([this, i, t, known] {
          state_.setKnown(int64_t(i), int64_t(t), !known);
          buildStep();
        });
        list->pack_start(*row, false, false);
      }
      card->box().pack_start(*list, false, false);
    }
    col->pack_start(*card, false, false);
  }
  return col;
}

// The last step edits state_ in place and never calls buildStep(), which would replace the entry
// while the user is typing in it.
Gtk::Widget* LibraryInstallFlow::confirmStep() {
  const LibScale& s = s_;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(14)));
  col->pack_start(*stepTitle("Tudo pronto", "Confira o nome e crie. Você pode mudar tudo depois."),
                  false, false);
  auto* label = libLine(s, "Nome do ciclo", 12.5, kBody, 600);
  col->pack_start(*label, false, false);
  auto* entry = cycle::sheetEntry("library-install-name", "", 40, true);
  // The text is set before the handler is connected, so filling the entry does not count as an
  // edit. A typed name survives going back, since the entry is filled from state_.name each time.
  entry->set_text(state_.name);
  entry->set_activates_default(false);
  entry->signal_changed().connect([this, entry] { state_.name = entry->get_text(); });
  col->pack_start(*entry, false, false);
  // The switch appears only when the item brings a routine, and starts from the value already in
  // state_.
  if (detail_.item.hasRoutine)
    col->pack_start(
        *cycle::switchRow("library-install-routine", "Usar os horários do autor",
                          "Troca os seus horários de estudo e compromissos fixos "
                          "pelos que vieram no ciclo.",
                          state_.applyRoutine, true, [this](bool on) { state_.applyRoutine = on; }),
        false, false);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(8)));
  lines->set_name("library-install-summary");
  const char32_t icons[] = {glyph::size, glyph::planned, glyph::installed};
  int i = 0;
  for (const auto& text : state_.summary()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(8)));
    // Icons go by position and the last one repeats, so five summary lines would use icons 0, 1,
    // 2, 2, 2 and the index never passes the end of the array.
    row->pack_start(*Gtk::make_managed<GlyphIcon>(icons[std::min(i++, 2)], s.icon(15), kMuted),
                    false, false);
    row->pack_start(*libText(s, text, 12.5, kBody), true, true);
    lines->pack_start(*row, false, false);
  }
  col->pack_start(*lines, false, false);
  return col;
}

}  // namespace pexaro
