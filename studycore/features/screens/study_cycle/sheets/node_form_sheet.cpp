/*
 * Edits a subject or a topic and saves it through the controller. One state object is the source
 * for the choice controls: a choice is written there and a queued rebuild then makes the controls
 * anew from it, while the text fields stay in place and are read at save time. Saving checks the
 * input, locks the form, awaits the controller and then either closes the modal or unlocks the
 * form with an error. The body's unmap handler owns the state and the controls' callbacks hold it
 * weakly, but a running save keeps its own share.
 */
#include "features/screens/study_cycle/sheets/node_form_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/topic_size_priority_picker.h"
#include "features/screens/study_cycle/sheets/weight_selector.h"

namespace pexaro {

namespace node_form_detail {

using namespace cycle;

constexpr char32_t kCheckGlyph = 0xE06C, kSubjectGlyph = 0xE05F, kTopicGlyph = 0xE303,
                   kNoteGlyph = 0xE102, kClockGlyph = 0xE087, kSlidersGlyph = 0xE29A;
const Color kDifficultyAmber{palette::kWarning};

// The widget pointers are borrowed from the sheet's tree and may dangle once it is destroyed. Code
// that resumes later has to test the root's lifetime before it touches them.
struct NodeFormState {
  StudyCycleController* controller = nullptr;
  Color accent;
  bool dialog = false;
  // Holds the values being edited next to the ones the form opened with, so that a save can tell
  // what changed.
  NodeFormInput in;
  bool saving = false;
  bool weightOpen = false, blockOpen = false, noteOpen = false;
  Gtk::Widget* root = nullptr;
  Gtk::Entry* name = nullptr;
  Gtk::TextView* note = nullptr;
  Gtk::Entry* link = nullptr;
  Gtk::Box* fieldsSlot = nullptr;  // everything between the name and the note fields
  Gtk::Widget* noteTile = nullptr;
  Gtk::Box* noteSlot = nullptr;
  SheetButton* save = nullptr;
  SheetButton* cancel = nullptr;
  // Folds several changes made before the next idle moment into a single rebuild.
  bool rebuildQueued = false;
  LookMemory looks;  // what the rebuilt chips showed, so a new value eases
};
using StatePtr = std::shared_ptr<NodeFormState>;

void rebuild(const StatePtr& st);

// Puts the rebuild off to idle time, because the caller is usually a handler of a control that the
// rebuild deletes. Rebuilding at once would destroy that control while its own signal is still
// running.
void queueRebuild(const StatePtr& st) {
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->root);
  std::weak_ptr<NodeFormState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      // Cleared before rebuilding, so a change made from then on can queue another round.
      p->rebuildQueued = false;
      rebuild(p);
    }
  });
}

// Turns an edit of the state into a click handler. It does nothing when the state is gone or a
// save is running, so the input cannot change under the controller call; otherwise it applies the
// edit and queues the rebuild that shows it.
template <typename F>
std::function<void()> change(const StatePtr& st, F&& f) {
  std::weak_ptr<NodeFormState> weak = st;
  return [weak, f = std::forward<F>(f)] {
    auto p = weak.lock();
    if (!p || p->saving) return;
    f(*p);
    queueRebuild(p);
  };
}

Gtk::Label* note(const std::string& text) {
  auto* l = sheetLabel(text, 11, 400, kSheetMuted, true);
  l->set_xalign(0);
  l->set_margin_top(6);
  return l;
}

Gtk::Widget* sessionsField(const StatePtr& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*sheetLabel("Sessões por rodada", 13, 700, kSheetWhite), false, false);
  auto* value = sheetLabel(std::to_string(st->in.sessions), 12, 600, palette::kGreyCF);
  value->set_name("node-sessions-value");
  head->pack_end(*value, false, false);
  box->pack_start(*head, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_homogeneous(true);
  row->set_margin_top(8);
  // A press stores its number and nothing else; the highlight and the count in the header move
  // when the row is rebuilt from the state.
  for (int64_t n = 1; n <= 6; ++n) {
    auto* chip = choiceChip("node-sessions-" + std::to_string(n), std::to_string(n),
                            st->in.sessions == n, st->accent, !st->saving,
                            change(st, [n](NodeFormState& s) { s.in.sessions = n; }));
    chip->box().set_halign(Gtk::ALIGN_CENTER);
    row->pack_start(*chip, true, true);
  }
  box->pack_start(*row, false, false);
  box->pack_start(*note("Quantos blocos desta matéria entram a cada volta do ciclo. Fechou a "
                        "volta, começa outra."),
                  false, false);
  return box;
}

Gtk::Widget* weightTile(const StatePtr& st) {
  std::weak_ptr<NodeFormState> weak = st;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  // Makes the setter for either field from a pointer to member. It repeats the checks of change()
  // because the selector hands over a value, which change() has no way to pass on.
  auto set = [weak](int64_t NodeFormInput::*field) {
    return [weak, field](int64_t v) {
      auto p = weak.lock();
      if (!p || p->saving) return;
      p->in.*field = v;
      queueRebuild(p);
    };
  };
  inner->pack_start(
      *Gtk::make_managed<WeightSelector>("node-weight", st->in.weight, set(&NodeFormInput::weight),
                                         "Peso", "Quanto do tempo do ciclo vai para esta matéria.",
                                         st->accent, !st->saving, &st->looks),
      false, false);
  inner->pack_start(
      *Gtk::make_managed<WeightSelector>(
          "node-difficulty", st->in.difficulty, set(&NodeFormInput::difficulty), "Dificuldade",
          "Quão difícil ela é pra você. Matéria difícil recebe mais tempo.", kDifficultyAmber,
          !st->saving, &st->looks),
      false, false);
  // Whether the tile is open lives in the state too, since the tile itself is replaced on each
  // rebuild and would otherwise forget it.
  return collapsibleTile("node-weight-tile", kSlidersGlyph, st->accent,
                         "Ajustar peso e dificuldade",
                         weightDifficultySubtitle(st->in.weight, st->in.difficulty), st->weightOpen,
                         inner, change(st, [](NodeFormState& s) { s.weightOpen = !s.weightOpen; }));
}

Gtk::Widget* blockTile(const StatePtr& st) {
  const auto& state = st->controller->state();
  // The account's block length is used for the subtitle alone; 50 stands in while the controller
  // has no state.
  const int64_t account = state ? state->blockMinutes : 50;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  std::vector<Gtk::Widget*> chips;
  // An empty optional means that the subject follows the account's length, so this chip tests for
  // absence and its press clears the value.
  chips.push_back(choiceChip("node-block-default", "Padrão", !st->in.blockMinutes, st->accent,
                             !st->saving,
                             change(st, [](NodeFormState& s) { s.in.blockMinutes.reset(); })));
  // An empty optional equals no number, so these chips stay unlit while the default is chosen.
  // With 90 stored, a 90 entry lights up and the default chip goes out.
  for (int64_t m : kBlockLengthChoices)
    chips.push_back(choiceChip("node-block-" + std::to_string(m), std::to_string(m) + " min",
                               st->in.blockMinutes == m, st->accent, !st->saving,
                               change(st, [m](NodeFormState& s) { s.in.blockMinutes = m; })));
  inner->pack_start(*chipWrap(chips), false, false);
  inner->pack_start(*note("Útil quando uma matéria pede outro ritmo, como Redação em 90 min. O "
                          "tempo da semana continua o mesmo."),
                    false, false);
  return collapsibleTile("node-block-tile", kClockGlyph, st->accent, "Duração do bloco",
                         blockLengthSubtitle(st->in.blockMinutes, account), st->blockOpen, inner,
                         change(st, [](NodeFormState& s) { s.blockOpen = !s.blockOpen; }));
}

// Stores the flag without queueing a rebuild: no other field is drawn from it, and a rebuild
// caused by something else reads it back from the state.
Gtk::Widget* secondPhaseTile(const StatePtr& st) {
  std::weak_ptr<NodeFormState> weak = st;
  return switchRow("node-second-phase", "Matéria da 2ª fase",
                   "Ganha pouco tempo até você passar da 1ª fase. Depois, peso inteiro.",
                   st->in.secondPhase, !st->saving, [weak](bool on) {
                     auto p = weak.lock();
                     if (!p || p->saving) return;
                     p->in.secondPhase = on;
                   });
}

Gtk::Widget* sizePicker(const StatePtr& st) {
  std::weak_ptr<NodeFormState> weak = st;
  return Gtk::make_managed<TopicSizePriorityPicker>(
      st->in.size, st->in.priority,
      [weak](TopicSize s) {
        // The comma keeps both the assignment and the rebuild under the condition; splitting them
        // into two statements without braces would queue a rebuild through a null pointer.
        if (auto p = weak.lock(); p && !p->saving) p->in.size = s, queueRebuild(p);
      },
      [weak](TopicPriority pr) {
        if (auto p = weak.lock(); p && !p->saving) p->in.priority = pr, queueRebuild(p);
      },
      st->accent, !st->saving, st->in.mode != StudyGroupMode::rodizio, &st->looks);
}

// Brings the widgets in line with the state, including the locked look during a save. It deletes
// the choice controls, so their handlers must go through queueRebuild instead of calling it
// directly.
void rebuild(const StatePtr& st) {
  // A choice makes the fields anew: the keys go back to the control of the same name.
  auto& root = dynamic_cast<Gtk::Container&>(*st->root);
  // Taken before the old controls are removed, as removing the focused one loses the focus; it is
  // put back at the very end, when the new controls exist and are shown.
  const std::vector<std::string> focus = focusPathIn(root);
  // Kind and mode are fixed when the sheet opens, so a rebuild changes the values shown but not
  // which fields there are.
  const auto f = nodeFormFields(st->in.kind, st->in.mode);
  auto* slot = st->fieldsSlot;
  // The old controls are deleted for good. The state therefore keeps no pointer to anything inside
  // this slot.
  for (auto* c : slot->get_children()) slot->remove(*c), delete c;
  auto add = [slot](Gtk::Widget* w) {
    w->set_margin_top(18);
    slot->pack_start(*w, false, false);
  };
  if (f.sessions) add(sessionsField(st));
  if (f.weightDifficulty) add(weightTile(st));
  if (f.blockLength) add(blockTile(st));
  if (f.secondPhase) add(secondPhaseTile(st));
  if (f.size) add(sizePicker(st));
  slot->show_all();
  // Null for a form without note and link; the slot, the note and the link are created together
  // with the tile, so this one test covers them all.
  if (st->noteTile) {
    // The note and link fields keep their text: the tile only shows or hides them.
    st->noteSlot->set_visible(st->noteOpen);
    st->note->set_sensitive(!st->saving);
    st->link->set_sensitive(!st->saving);
  }
  st->name->set_sensitive(!st->saving);
  st->save->setText(st->saving ? "Salvando..." : "Salvar");
  st->save->setBusy(st->saving);
  st->cancel->setEnabled(!st->saving);
  restoreFocus(root, focus);
}

// Takes the pointer by value so that the coroutine owns a share across its awaits, even when the
// sheet and its unmap handler go away meanwhile.
Task<void> save(StatePtr st) {
  if (st->saving) co_return;
  auto& in = st->in;
  // Typing is not mirrored into the state, so the text fields are read here, before anything is
  // checked.
  in.name = st->name->get_text();
  // Without note fields the input keeps its empty note and link.
  if (st->note) {
    in.note = limitChars(st->note->get_buffer()->get_text().raw(), kTopicNoteMaxChars, true);
    in.link = st->link->get_text();
  }
  Gtk::Widget* anchor = st->root;
  // Checked before the form is locked: after a warning everything is still enabled and the user
  // can correct the input and try again.
  if (auto refusal = nodeFormRefusal(in)) {
    AppMessage::warning(*anchor, *refusal);
    co_return;
  }
  auto alive = widgetLifetime(*anchor);
  // Set before the first await, so a second Enter or press returns at the top instead of saving
  // twice. The rebuild then shows the lock at once.
  st->saving = true;
  rebuild(st);
  auto* c = st->controller;
  std::optional<std::string> id;
  bool phaseFailed = false;
  if (in.kind == StudyNodeKind::subject) {
    auto p = subjectSavePayload(in);
    // The controller takes both as required: a rotation group's subject keeps the form's
    // untouched defaults.
    id = co_await c->saveSubject(p.difficulty.value_or(in.difficulty), p.groupId, p.name,
                                 p.weight.value_or(in.weight), p.more);
    // The second-phase flag has a call of its own that needs the id returned by the save, which a
    // new subject does not have earlier. Switching it on and back off again equals the initial
    // value and makes no call. A failure here does not undo the save, so it is remembered and
    // reported apart.
    if (id && in.secondPhase != in.initialSecondPhase)
      phaseFailed = !co_await c->setSubjectSecondPhase(*id, in.secondPhase);
  } else {
    auto p = topicSavePayload(in);
    id = co_await c->saveTopic(p.topicId, p.name, p.priority, p.size, p.subjectId, p.more);
  }
  // The sheet may have been closed during the await. The lifetime is tested first because the
  // anchor may already be destroyed, and asking it whether it is mapped is valid only if it is
  // not.
  if (!alive || !anchor->get_mapped()) co_return;
  if (id) {
    // Looked up while the anchor is still in the tree: the message below has to appear on the
    // screen that remains after the modal closes.
    Gtk::Widget* screen = OverlayHost::of(*anchor);
    OverlayHost::closeModalOf(*anchor, true);
    // The subject is saved; a second-phase flag left as it was is said, not hidden.
    if (phaseFailed && screen)
      AppMessage::error(*screen, "Matéria salva, mas a 2ª fase não foi alterada. " +
                                     c->error().value_or(std::string(kStudyCycleGenericError)));
    co_return;
  }
  // Unlocked before the rebuild, which reads the flag. The sheet stays open with the user's input,
  // so the save can be tried again.
  st->saving = false;
  rebuild(st);
  AppMessage::error(*anchor, c->error().value_or("Não foi possível salvar."));
}

}  // namespace node_form_detail

PushResult NodeFormSheet::show(Gtk::Widget& context, Color accent, StudyCycleController& controller,
                               StudyNodeKind kind, StudyGroupMode mode, std::string parentId,
                               NodeFormInitial initial) {
  using namespace node_form_detail;
  auto st = std::make_shared<NodeFormState>();
  st->controller = &controller;
  st->accent = accent;
  st->dialog = DesktopDialog::applies(context);
  auto& in = st->in;
  in.kind = kind;
  in.mode = mode;
  in.parentId = std::move(parentId);
  in.nodeId = initial.nodeId;
  in.weight = initial.weight;
  in.difficulty = initial.difficulty;
  in.sessions = nodeFormInitialSessions(initial.sessions);
  // The form edits just the first of each pair; the initial copy stays as given for comparison at
  // save time.
  in.blockMinutes = in.initialBlockMinutes = initial.blockMinutes;
  in.secondPhase = in.initialSecondPhase = initial.secondPhase;
  in.size = initial.size;
  in.priority = in.initialPriority = initial.priority;
  // A note that is present but empty counts as no note, so it does not open the tile either.
  in.hadNote = initial.note && !initial.note->empty();
  in.hadLink = initial.link && !initial.link->empty();
  // A tile starts open when it holds something other than the defaults, so a set value is not
  // hidden: weight 8 opens it, while 6 and 6 leave it closed.
  st->weightOpen = in.weight != 6 || in.difficulty != 6;
  st->blockOpen = initial.blockMinutes.has_value();
  st->noteOpen = in.hadNote || in.hadLink;
  const bool editing = initial.nodeId.has_value();
  const std::string title(nodeFormTitle(kind, editing));
  const char32_t icon = kind == StudyNodeKind::subject ? kSubjectGlyph : kTopicGlyph;
  std::weak_ptr<NodeFormState> weak = st;

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(st->dialog ? "node-form-dialog" : "node-form-sheet");
  st->root = body;
  // The empty handler exists for its capture, which keeps the state alive after show() returns.
  // Without it the weak pointers in the callbacks would find nothing and the form would not react.
  // The state holds plain pointers to widgets, so this makes no ownership cycle.
  body->signal_unmap().connect([st] {});
  const auto maxName = static_cast<int>(nodeNameMaxChars(kind));
  st->name = sheetEntry("node-name", std::string(nodeNameHint(kind)), maxName, true);
  // Cut to the same limit as the entry, which depends on the kind.
  st->name->set_text(limitChars(initial.name, nodeNameMaxChars(kind)));
  st->name->signal_activate().connect([weak] {
    if (auto p = weak.lock()) spawn(save(p));
  });
  body->pack_start(*st->name, false, false);
  st->fieldsSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(*st->fieldsSlot, false, false);
  if (nodeFormFields(kind, mode).noteLink) {
    st->noteSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // Keeps the show_all calls on the parents from opening a closed tile; rebuild() alone decides
    // whether the slot is visible. For the same reason its children have to be shown one by one
    // below.
    st->noteSlot->set_no_show_all(true);
    auto* frame = Gtk::make_managed<Surface>();
    frame->setPadding({10, 8, 10, 8});
    frame->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, palette::kGrey16, palette::kTileBorder);
    });
    st->note = Gtk::make_managed<Gtk::TextView>();
    st->note->set_name("node-note");
    st->note->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // Tab moves on to the next control instead of being typed into the note.
    st->note->set_accepts_tab(false);
    st->note->set_size_request(-1, 3 * 20);
    st->note->set_tooltip_text("Ex: Cap. 4 do livro, exercícios 1 a 20");
    st->note->get_buffer()->set_text(
        limitChars(initial.note.value_or(""), kTopicNoteMaxChars, true));
    // At most 280 characters: what a paste brings past that is cut at a character boundary.
    st->note->get_buffer()->signal_changed().connect([weak] {
      auto p = weak.lock();
      if (!p) return;
      auto buf = p->note->get_buffer();
      if (buf->get_char_count() <= static_cast<int>(kTopicNoteMaxChars)) return;
      // Erasing emits the signal again, and that nested call returns at the length test. A paste
      // that brings the text to 300 characters loses the ones from offset 280 on, wherever the
      // paste was made.
      buf->erase(buf->get_iter_at_offset(static_cast<int>(kTopicNoteMaxChars)), buf->end());
    });
    frame->box().pack_start(*st->note, true, true);
    frame->show_all();
    st->noteSlot->pack_start(*frame, false, false);
    st->link = sheetEntry("node-link", "https://link-da-aula-ou-material",
                          static_cast<int>(kTopicLinkMaxChars), false);
    st->link->set_input_purpose(Gtk::INPUT_PURPOSE_URL);
    st->link->set_text(limitChars(initial.link.value_or(""), kTopicLinkMaxChars));
    st->link->show();
    st->noteSlot->pack_start(*st->link, false, false);
    // Built once and outside the rebuilt slot, so typed text survives other choices. It is created
    // as open for good, and rebuild() shows or hides the slot inside it.
    auto* tile = collapsibleTile("node-note-tile", kNoteGlyph, accent, "Anotação e material",
                                 "Página do livro, videoaula, o que você quiser lembrar", true,
                                 st->noteSlot, [weak] {
                                   auto p = weak.lock();
                                   if (!p || p->saving) return;
                                   p->noteOpen = !p->noteOpen;
                                   queueRebuild(p);
                                 });
    tile->set_margin_top(18);
    st->noteTile = tile;
    body->pack_start(*tile, false, false);
  }
  st->save =
      Gtk::make_managed<SheetButton>("node-save", "Salvar", kCheckGlyph, accent, true, [weak] {
        if (auto p = weak.lock()) spawn(save(p));
      });
  st->cancel = Gtk::make_managed<SheetButton>("node-cancel", "Cancelar", 0, kSheetGrey, false,
                                              [body] { OverlayHost::closeModalOf(*body, false); });
  // The first build fills the fields. It writes to the name entry and both buttons, so it has to
  // come after they are created.
  rebuild(st);
  // Focus is taken when the entry appears, since it is not in a window yet at this point. An
  // existing node opens without the cursor in its name.
  if (!editing) st->name->signal_map().connect([e = st->name] { e->grab_focus(); });

  if (st->dialog) {
    DesktopDialogConfig config;
    config.icon = icon;
    config.accent = accent;
    config.title = title;
    config.child = body;
    config.maxWidth = 600;
    // Handed to the dialog instead of being packed into the body; the state's pointers to them
    // work the same in both layouts.
    config.actions = {st->cancel, st->save};
    body->show_all();
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(36, 36);
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, accent.withOpacity(0.14));
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, true, true);
  head->pack_start(*tile, false, false);
  auto* t = sheetLabel(title, 16, 700, kSheetWhite);
  t->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*t, false, false);
  head->set_margin_bottom(18);
  content->pack_start(*head, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets a short form take just the height it needs, and scrolling starts when space runs out. The
  // header and the buttons are packed outside the scroller and stay in view.
  scroll->set_propagate_natural_height(true);
  scroll->add(*body);
  content->pack_start(*scroll, true, true);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_margin_top(22);
  // "Cancelar" a third of the row, the save two thirds.
  buttons->pack_start(*st->cancel, false, false);
  st->cancel->set_size_request(130, -1);
  buttons->pack_start(*st->save, true, true);
  content->pack_start(*buttons, false, false);
  auto* panel = sheetPanel("node-form-panel", *content);
  panel->show_all();
  SheetOptions options;
  options.maxWidth = 480;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
