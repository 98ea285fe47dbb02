/*
 * Shows the form that submits a study group to the library and carries out the submission. show()
 * creates one shared PublishState, form() fills in its widget pointers, and refresh() derives the
 * button states and the tag preview from it. send() builds the document, submits it, then either
 * closes the modal or reports the error and unlocks the form. Widget callbacks keep only weak
 * references to the state, while the root's unmap handler and a running send() hold strong ones.
 * refresh() needs the widgets in place, so it first runs after form() has returned.
 */
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"

#include <gtkmm.h>

#include "core/text/utf16.h"
#include "core/utils/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/widgets/library/library_rules.h"
#include "features/screens/study_cycle/widgets/library/library_views.h"

namespace pexaro {

namespace library_publish_detail {

using namespace library;

// Used for failures other than a StudyCycleException, which brings its own message.
constexpr const char* kSendError = "Não deu para enviar. Confira sua conexão.";
// Measured in UTF-16 units. The counter texts spell out the same number, so both must change
// together.
constexpr int kDescriptionMax = 600;

// The raw widget pointers do not own anything: they stay usable only while the form, or for
// context the opening screen, exists.
struct PublishState {
  LibraryAccess access;
  // Borrowed from the caller of show() and first used when the user sends, so the controller has
  // to outlive the sheet.
  StudyCycleController* controller = nullptr;
  StudyCycleGroup group;
  LibScale s;
  bool dialog = false;
  // Empty when the group suggests no category and no chip has been tapped. send() dereferences it
  // only after valid() has found a value.
  std::optional<LibraryCategory> category;
  bool includeRoutine = false;
  bool sending = false;
  Gtk::Box* root = nullptr;
  Gtk::Widget* context = nullptr;
  // Tested before context is used, because the opening screen can disappear while the request is
  // running.
  LifetimeObserver contextAlive;
  Gtk::Entry* title = nullptr;
  Gtk::TextView* description = nullptr;
  Gtk::Label* counter = nullptr;
  Gtk::Entry* tags = nullptr;
  Gtk::Box* categories = nullptr;
  Gtk::Box* tagPreview = nullptr;
  cycle::SheetButton* main = nullptr;
  // Stays null in the bottom sheet, which has no cancel button.
  cycle::SheetButton* cancel = nullptr;

  bool isAdmin() const { return access.canPublish; }
  std::string actionLabel() const { return isAdmin() ? "Publicar" : "Enviar para revisão"; }
  std::string descriptionText() const { return description->get_buffer()->get_text(); }
  // Reads the title entry, so it can't be called before form() has created it.
  bool valid() const { return publishValid(title->get_text().raw(), category); }
};
using StatePtr = std::shared_ptr<PublishState>;

// Brings buttons and tag chips in line with the state. The chips come from the same parseTags()
// call that send() uses, so they preview what is submitted: typing "Exatas, exatas, x" shows the
// single chip "#exatas", as the repeat and the one-letter piece are dropped.
void refresh(const StatePtr& st) {
  st->main->setText(st->sending ? "Enviando..." : st->actionLabel());
  st->main->setBusy(st->sending);
  st->main->setEnabled(!st->sending && st->valid());
  if (st->cancel) st->cancel->setEnabled(!st->sending);
  // get_children() returns a separate vector, so removing children does not disturb the loop.
  for (auto* c : st->tagPreview->get_children()) st->tagPreview->remove(*c), delete c;
  const auto tags = parseTags(st->tags->get_text().raw());
  if (!tags.empty()) {
    std::vector<Gtk::Widget*> chips;
    for (const auto& t : tags) chips.push_back(tagChip(st->s, t, false));
    st->tagPreview->pack_start(*wrapRow(chips, 6), false, false);
  }
  // GTK widgets start hidden, so chips added to a visible form need an explicit show.
  st->tagPreview->show_all();
}

// A chip receives its selected state when it is built, so changing the category means building the
// whole row again.
void buildCategories(const StatePtr& st) {
  for (auto* c : st->categories->get_children()) st->categories->remove(*c), delete c;
  std::vector<Gtk::Widget*> chips;
  std::weak_ptr<PublishState> weak = st;
  for (LibraryCategory c : kLibraryCategories)
    chips.push_back(filterChip(st->s, "publish-category-" + std::string(libraryCategoryWire(c)),
                               std::string(libraryCategoryLabel(c)), categoryGlyph(c),
                               st->category == c, std::nullopt, [weak, c] {
                                 auto p = weak.lock();
                                 // send() reads the category after it may have waited for the
                                 // routine windows. Ignoring taps meanwhile keeps the category
                                 // that was validated.
                                 if (!p || p->sending) return;
                                 p->category = c;
                                 // The rebuild deletes the chip whose tap handler is running here,
                                 // so it has to wait until the handler has returned.
                                 beforeNextFrame([weak] {
                                   if (auto q = weak.lock()) {
                                     buildCategories(q);
                                     refresh(q);
                                   }
                                 });
                               }));
  st->categories->pack_start(*wrapRow(chips, 8), false, false);
  st->categories->show_all();
}

Gtk::Label* fieldLabel(const StatePtr& st, const std::string& text) {
  auto* l = libLine(st->s, text, 12.5, kBody, 600);
  l->set_margin_top(int(st->s(6)));
  return l;
}

// Takes the pointer by value so that the coroutine's frame keeps the state alive across each
// co_await, even when the sheet closes.
Task<void> send(StatePtr st) {
  // Rejects a second tap during a running submission. The check and the flag are set with no
  // suspension between them.
  if (st->sending || !st->valid()) co_return;
  st->sending = true;
  refresh(st);
  // Taken before the first suspension, while root is certain to exist.
  auto alive = widgetLifetime(*st->root);
  std::optional<std::string> failure;
  Json reply;
  try {
    // Stays empty without the routine, and then no windows are loaded at all.
    std::optional<std::vector<StudyWindow>> windows;
    if (st->includeRoutine) windows = co_await st->controller->loadWindows();
    Json document =
        publishDocument(st->group, st->includeRoutine, st->controller->state().get(), windows);
    const std::string title = cycle::trimmedText(st->title->get_text().raw());
    const std::string description = cycle::trimmedText(st->descriptionText());
    reply = co_await StudyCycleService::instance().submitLibraryItem(
        std::move(document), title, description, std::string(libraryCategoryWire(*st->category)),
        parseTags(st->tags->get_text().raw()), st->includeRoutine, st->group.id);
  } catch (const StudyCycleException& e) {
    failure = e.message();
  } catch (...) {
    failure = kSendError;
  }
  // The state is still held here, but its widgets may have gone with the sheet. Nothing below may
  // touch them in that case, and the outcome is not reported.
  if (!alive) co_return;
  if (failure) {
    // Unlocks the form with everything typed still in it, so the user can try again.
    st->sending = false;
    refresh(st);
    AppMessage::error(*st->root, *failure);
    co_return;
  }
  // Any other status, a missing one or a reply that is not an object counts as waiting for review.
  const bool published = reply.is_object() && reply.value("status", "") == "published";
  OverlayHost::closeModalOf(*st->root);
  // The toast belongs to the screen that opened the sheet.
  if (st->contextAlive)
    AppMessage::success(*st->context,
                        published ? "Publicado na biblioteca."
                                  : "Enviado. Ele aparece na biblioteca depois da revisão.");
}

// Creates the fields in display order and stores their pointers in the state. The caller packs the
// returned column and calls refresh() afterwards.
Gtk::Widget* form(const StatePtr& st) {
  const LibScale& s = st->s;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(8)));
  col->set_name("publish-form");
  std::weak_ptr<PublishState> weak = st;
  auto changed = [weak] {
    if (auto p = weak.lock()) refresh(p);
  };
  col->pack_start(*fieldLabel(st, "Título"), false, false);
  st->title = cycle::sheetEntry("publish-title", "", 60, true);
  // Filled in before the signal is connected: the handler runs refresh(), which dereferences tags
  // and tagPreview, and both are still null here.
  st->title->set_text(st->group.label);
  st->title->signal_changed().connect(changed);
  col->pack_start(*st->title, false, false);

  col->pack_start(*fieldLabel(st, "Descrição"), false, false);
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->set_name("publish-description-frame");
  st->description = Gtk::make_managed<Gtk::TextView>();
  st->description->set_name("publish-description");
  st->description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  st->description->set_left_margin(10);
  st->description->set_right_margin(10);
  st->description->set_top_margin(8);
  st->description->set_bottom_margin(8);
  auto* descScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  descScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  descScroll->set_min_content_height(int(s(72)));
  descScroll->set_max_content_height(int(s(132)));
  descScroll->set_propagate_natural_height(true);
  descScroll->add(*st->description);
  frame->add(*descScroll);
  col->pack_start(*frame, false, false);
  auto* hint = libLine(s, "Para quem é, como foi montado, o que ele cobre", 11.5, kMuted);
  st->counter = libLine(s, "0/600", 11, kMuted);
  st->counter->set_name("publish-description-counter");
  auto* under = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  under->pack_start(*hint, true, true);
  under->pack_end(*st->counter, false, false);
  col->pack_start(*under, false, false);
  // A text view has no length limit of its own, so this handler enforces one. It skips refresh()
  // because the description plays no part in validity.
  st->description->get_buffer()->signal_changed().connect([weak] {
    auto p = weak.lock();
    if (!p) return;
    auto buffer = p->description->get_buffer();
    const std::string text = buffer->get_text();
    const size_t units = utf16Length(text);
    if (units > size_t(kDescriptionMax)) {
      // Cut on a character boundary, never inside one.
      const std::string kept = truncateUtf16(text, kDescriptionMax);
      // Replacing the text inside its own change signal would re-enter this handler. The deferred
      // replacement fires the signal once more, now within the limit, so the cycle ends there.
      beforeNextFrame([weak, kept] {
        if (auto q = weak.lock()) q->description->get_buffer()->set_text(kept);
      });
    }
    // The overlong text stays in place until the deferred cut, so 603 units already read as
    // "600/600".
    p->counter->set_text(std::to_string(std::min(units, size_t(kDescriptionMax))) + "/600");
  });

  col->pack_start(*fieldLabel(st, "Categoria"), false, false);
  st->categories = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->pack_start(*st->categories, false, false);
  buildCategories(st);

  col->pack_start(*fieldLabel(st, "Tags (separe por vírgula, até 6)"), false, false);
  st->tags = cycle::sheetEntry("publish-tags", "exatas, 3º ano, reta final", 200, false);
  st->tags->signal_changed().connect(changed);
  col->pack_start(*st->tags, false, false);
  st->tagPreview = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->tagPreview->set_name("publish-tag-preview");
  col->pack_start(*st->tagPreview, false, false);

  auto* routine =
      cycle::switchRow("publish-routine", "Levar meus horários e compromissos",
                       "Quem usar o ciclo escolhe se aplica. Sem isso, vai só a estrutura.", false,
                       true, [weak](bool on) {
                         // Needs no refresh(), since neither the button nor the validity depends
                         // on the routine.
                         if (auto p = weak.lock()) p->includeRoutine = on;
                       });
  routine->set_margin_top(int(s(8)));
  col->pack_start(*routine, false, false);
  auto* foot = libText(s,
                       "Vai: matérias, conteúdos, pesos e dificuldades. Não vai: seu progresso, "
                       "tempo de estudo, data da prova nem seu nome.",
                       11.5, kMuted, 400, 1.4);
  foot->set_margin_top(int(s(8)));
  col->pack_start(*foot, false, false);
  return col;
}

}  // namespace library_publish_detail

using namespace library_publish_detail;

PushResult LibraryPublishSheet::show(Gtk::Widget& context, LibraryAccess access,
                                     StudyCycleController& controller, StudyCycleGroup group) {
  auto st = std::make_shared<PublishState>();
  st->access = access;
  st->controller = &controller;
  st->context = &context;
  st->contextAlive = widgetLifetime(context);
  st->group = std::move(group);
  st->s = LibScale::of(context);
  st->dialog = DesktopDialog::applies(context);
  // A preselected category can make the form sendable at once, given a long enough group label.
  // Without a suggestion the main button stays disabled until a chip is tapped.
  st->category = publishCategoryFor(st->group.focusKind);
  st->root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->root->set_name(st->dialog ? "publish-dialog" : "publish-sheet");
  // The state lives as long as the form.
  st->root->signal_unmap().connect([st] {});
  std::weak_ptr<PublishState> weak = st;
  st->main = Gtk::make_managed<cycle::SheetButton>("publish-send", st->actionLabel(), glyph::send,
                                                   kAccent, true, [weak] {
                                                     if (auto p = weak.lock()) spawn(send(p));
                                                   });
  const std::string title = st->isAdmin() ? "Publicar na biblioteca" : "Enviar para a biblioteca";
  if (st->dialog) {
    st->root->pack_start(*form(st), false, false);
    st->cancel = Gtk::make_managed<cycle::SheetButton>("publish-cancel", "Cancelar", 0, kBody,
                                                       false, [weak] {
                                                         // Cancel is also ignored while a submission is
                                                         // running, matching its disabled look.
                                                         if (auto p = weak.lock(); p && !p->sending)
                                                           OverlayHost::closeModalOf(*p->root);
                                                       });
    // Sets the initial button states. It must follow both form() and the creation of cancel.
    refresh(st);
    DesktopDialogConfig config;
    config.icon = glyph::send;
    config.title = title;
    config.subtitle = st->isAdmin()
                          ? "Sai verificado como Pexaro e aparece para todo mundo na hora."
                          : "A equipe revisa antes de aparecer para os outros alunos.";
    config.child = st->root;
    config.maxWidth = 600;
    config.scrollable = true;
    // The dialog places the two buttons itself, whereas the bottom sheet packs main below the
    // form.
    config.actions = {st->cancel, st->main};
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dialog, true);
  }
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(glyph::send, 20, kAccent), false, false);
  head->pack_start(*libLine(st->s, title, 17, kWhite, 700), true, true);
  head->set_margin_bottom(12);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->pack_start(*head, false, false);
  content->pack_start(*form(st), false, false);
  st->main->set_margin_top(16);
  content->pack_start(*st->main, false, false);
  refresh(st);
  st->root->pack_start(*content, false, false);
  return cycle::showScrolledPanel(context, *st->root, "publish-panel");
}

}  // namespace pexaro
