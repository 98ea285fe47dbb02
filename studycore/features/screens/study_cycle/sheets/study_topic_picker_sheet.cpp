/*
 * Shows the topic picker and answers through the modal's result. The entry point fills a shared
 * state, draws the body with a spinner, opens a dialog or a sheet around it and only then spawns
 * the load, which stores what the service returned and redraws the body. The dialog puts groups
 * beside a list and redraws everything on a group change, while the sheet keeps one list and opens
 * groups inside it. Callbacks hold the state weakly; a connection on the body holds it strongly
 * for as long as the body lives.
 */
#include "features/screens/study_cycle/sheets/study_topic_picker_sheet.h"

#include <cmath>
#include <memory>

#include <glibmm/ustring.h>
#include <gtkmm.h>

#include "core/async/task.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/study_topic_picker_list.h"

namespace pexaro {

namespace topic_picker_detail {

using namespace cycle;

constexpr char32_t kLinkGlyph = 0xE102, kCloseGlyph = 0xE1B2, kEmptyGlyph = 0xE05F;
constexpr const char* kTitle = "Vincular ao ciclo";
constexpr const char* kSubtitle = "O tempo desta sessão conta na meta do conteúdo.";

// One per opened picker, shared by the layout, the callbacks and the load. The body has to be set
// before the first build, which uses it without a check.
struct PickerState {
  std::optional<std::string> currentTopicId;
  bool dialog = false;
  // Turns false once the load has ended, also when it failed. From then on a null state leads to
  // the empty text and no longer to the spinner.
  bool loading = true;
  std::shared_ptr<const StudyCycleState> state;
  // Id of the open group. In the sheet none means that all groups are closed; in the dialog it
  // falls back to the first group.
  std::optional<std::string> expanded;
  Gtk::Box* body = nullptr;
  StudyTopicPickerList* list = nullptr;  // the sheet's, while shown
  // Read by the sheet layout only. The sheet replaces it before the load starts: a window 1000
  // high gives 780 - 170 = 610.
  int maxListHeight = 400;
  bool rebuildQueued = false;
};
using StatePtr = std::shared_ptr<PickerState>;

void build(const StatePtr& st);

// Puts the redraw off to an idle turn, because build deletes the tapped option while its handler
// would still be running. The flag folds several calls before that turn into one build.
void queueBuild(const StatePtr& st) {
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->body);
  std::weak_ptr<PickerState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      p->rebuildQueued = false;
      build(p);
    }
  });
}

// Closes the modal with names and colour beside the ids, so the receiver can show the link without
// looking the topic up in the cycle again.
void pick(const StatePtr& st, const StudyCycleGroup& g, const StudyCycleSubject& s,
          const StudyCycleTopic& t) {
  StudyTopicRef ref;
  ref.topicId = t.id;
  ref.topicName = t.name;
  ref.subjectName = s.name;
  ref.groupId = g.id;
  ref.groupLabel = g.label;
  ref.colorHex = g.colorHex;
  OverlayHost::closeModalOf(*st->body, StudyTopicPickResult{ref, false});
}

// Wraps pick for the list. A call that comes after the state is gone does nothing.
StudyTopicPickerList::OnPick picker(const StatePtr& st) {
  std::weak_ptr<PickerState> weak = st;
  return [weak](const StudyCycleGroup& g, const StudyCycleSubject& s, const StudyCycleTopic& t) {
    if (auto p = weak.lock()) pick(p, g, s, t);
  };
}

// The sheet's list grows with its open group, up to what the window leaves it.
void fitListHeight(const StatePtr& st, StudyTopicPickerList& list) {
  // With room for 400, an estimate of 300 stays 300, 900 becomes 400 and 80 becomes 120. The inner
  // max keeps the upper bound at 160 or more, since std::clamp needs it to be no lower than the
  // 120.
  list.set_size_request(-1,
                        std::clamp(list.estimatedHeight(), 120, std::max(160, st->maxListHeight)));
}

Gtk::Widget* centred(Gtk::Widget* w) {
  w->set_halign(Gtk::ALIGN_CENTER);
  w->set_valign(Gtk::ALIGN_CENTER);
  w->set_margin_top(24);
  w->set_margin_bottom(24);
  return w;
}

Gtk::Widget* emptyState() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* icon = Gtk::make_managed<GlyphIcon>(kEmptyGlyph, 28, kSheetMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, false, false);
  auto* t = sheetLabel("Você ainda não tem conteúdos no ciclo", 14, 700, kSheetWhite, true);
  t->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*t, false, false);
  auto* d = sheetLabel(
      "Monte seu Ciclo de Estudos para vincular sessões a matérias e conteúdos específicos.", 12,
      400, kSheetMuted, true);
  d->set_justify(Gtk::JUSTIFY_CENTER);
  d->set_max_width_chars(40);
  box->pack_start(*d, false, false);
  return centred(box);
}

// Redraws the body from the state and ends in one of four layouts: spinner, empty text, sheet list
// or dialog panes. Each path finishes with show_all, as new GTK widgets start hidden. Do not call
// it from the handler of a widget inside the body.
void build(const StatePtr& st) {
  auto* body = st->body;
  // Cleared before the children are deleted, or it would point at a freed list whenever the new
  // layout has none.
  st->list = nullptr;
  // get_children returns a vector of its own, so removing children does not disturb the loop.
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  if (st->loading) {
    auto* spin = Gtk::make_managed<ArcSpinner>(22, 2.5, kCycleAccent);
    spin->set_name("picker-loading");
    body->pack_start(*centred(spin), true, true);
    body->show_all();
    return;
  }
  const auto groups = pickerGroups(st->state.get());
  if (groups.empty()) {
    body->pack_start(*emptyState(), true, true);
    body->show_all();
    return;
  }
  // Sheet: the list reports the tapped group, and the callback updates that same list in place, so
  // no rebuild is needed.
  if (!st->dialog) {
    std::weak_ptr<PickerState> weak = st;
    auto* list = Gtk::make_managed<StudyTopicPickerList>(groups, st->currentTopicId, picker(st),
                                                         [weak](const std::string& id) {
                                                           auto p = weak.lock();
                                                           if (!p) return;
                                                           // At most one group is open. With "a" open, a tap on
                                                           // "a" closes it and a tap on "b" moves to "b".
                                                           if (p->expanded == id)
                                                             p->expanded.reset();
                                                           else
                                                             p->expanded = id;
                                                           if (p->list) {
                                                             p->list->open(p->expanded);
                                                             fitListHeight(p, *p->list);
                                                           }
                                                         });
    st->list = list;
    list->open(st->expanded);
    fitListHeight(st, *list);
    body->pack_start(*list, true, true);
    body->show_all();
    return;
  }
  // Dialog: the first group is shown when none is chosen or the chosen id matches no group.
  const StudyCycleGroup* shown = &groups.front();
  for (const auto& g : groups)
    if (st->expanded && *st->expanded == g.id) shown = &g;
  auto* panes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  left->set_size_request(260, -1);
  std::weak_ptr<PickerState> weak = st;
  // The selected option is found by address, which works because `shown` points into this same
  // vector. The tap handler copies the id, since `groups` ends with this call.
  for (const auto& g : groups) {
    auto* option = Gtk::make_managed<DesktopDialogOption>(
        groupIconGlyph(g.iconName), parseHexColor(g.colorHex), g.label,
        std::to_string(g.topicsCount()) + " conteúdos", &g == shown, true, [weak, id = g.id] {
          if (auto p = weak.lock()) p->expanded = id, queueBuild(p);
        });
    option->set_name("picker-group-" + g.id);
    left->pack_start(*option, false, false);
  }
  panes->pack_start(*left, false, false);
  // This list stays out of the state: a group change here replaces it in a full rebuild.
  auto* list = Gtk::make_managed<StudyTopicPickerList>(groups, st->currentTopicId, picker(st));
  list->open(shown->id);
  panes->pack_start(*list, true, true);
  body->pack_start(*panes, true, true);
  body->show_all();
}

// Takes the state by value, so the coroutine keeps it while waiting even if the picker closes.
// That does not keep the body, hence the separate lifetime taken before the wait.
Task<void> load(StatePtr st) {
  auto alive = widgetLifetime(*st->body);
  std::shared_ptr<const StudyCycleState> state;
  try {
    state = co_await StudyCycleService::instance().getState();
  } catch (...) {
    state.reset();  // the empty text says there is nothing to link
  }
  // Has to come before build, which uses the raw body pointer.
  if (!alive) co_return;
  st->state = state;
  st->loading = false;
  // Chosen before the build, so the first list drawn already has its initial group open.
  st->expanded = pickerInitialGroup(state.get(), st->currentTopicId);
  build(st);
}

// Answers with no topic and `remove` set, which the caller can tell from a plain close, where
// there is no result at all. Without the outline the painter is emptied and the button sits at the
// left, for the dialog's footer.
Surface* removeButton(Gtk::Box* body, bool outlined) {
  auto* b = Gtk::make_managed<SheetButton>(
      "picker-remove", "Remover vínculo", 0, kSheetGrey, false, [body] {
        OverlayHost::closeModalOf(*body, StudyTopicPickResult{std::nullopt, true});
      });
  if (!outlined) {
    b->setPainter({});
    b->set_halign(Gtk::ALIGN_START);
  }
  return b;
}

}  // namespace topic_picker_detail

PushResult StudyTopicPickerSheet::show(Gtk::Widget& context,
                                       std::optional<std::string> currentTopicId) {
  using namespace topic_picker_detail;
  auto st = std::make_shared<PickerState>();
  st->currentTopicId = std::move(currentTopicId);
  st->dialog = DesktopDialog::applies(context);
  st->body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->body->set_name(st->dialog ? "picker-dialog" : "picker-sheet");
  // The handler is empty on purpose: its capture is what keeps the state alive with the body.
  // Without it the weak callbacks would find nothing once the load had finished.
  st->body->signal_unmap().connect([st] {});
  build(st);
  PushResult result;
  if (st->dialog) {
    // This minimum height already applies to the spinner, so the dialog does not start out small
    // and grow when the groups arrive.
    st->body->set_size_request(-1, 460);
    DesktopDialogConfig config;
    config.icon = kLinkGlyph;
    config.title = kTitle;
    config.subtitle = kSubtitle;
    config.child = st->body;
    config.maxWidth = 760;
    config.scrollable = false;
    if (st->currentTopicId) config.footerLeading = removeButton(st->body, false);
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    result = DesktopDialog::show(context, *dlg, true);
  } else {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(kLinkGlyph, 20, kCycleAccent), false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* t = sheetLabel(kTitle, 17, 700, kSheetWhite);
    t->set_xalign(0);
    texts->pack_start(*t, false, false);
    auto* s = sheetLabel(kSubtitle, 12, 400, kSheetGrey, true);
    s->set_xalign(0);
    texts->pack_start(*s, false, false);
    head->pack_start(*texts, true, true);
    auto* close = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    close->set_name("picker-close");
    close->set_tooltip_text("Fechar");
    close->setPadding({8, 8, 8, 8});
    close->set_valign(Gtk::ALIGN_START);
    close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCloseGlyph, 18, kSheetGrey), false,
                            false);
    close->setHoverable(true);
    close->setOnTap([body = st->body] { OverlayHost::closeModalOf(*body); });
    head->pack_end(*close, false, false);
    head->set_margin_bottom(14);
    content->pack_start(*head, false, false);
    // The list scrolls itself, within what the window leaves below the sheet's head.
    st->maxListHeight = static_cast<int>(windowMetricsOf(context).height * 0.78) - 170;
    content->pack_start(*st->body, true, true);
    if (st->currentTopicId) {
      auto* remove = removeButton(st->body, true);
      remove->set_margin_top(14);
      content->pack_start(*remove, false, false);
    }
    auto* panel = sheetPanel("picker-panel", *content);
    panel->show_all();
    SheetOptions options;
    options.maxWidth = 520;
    // The same fraction goes into maxListHeight above; change both together.
    options.maxHeightFraction = 0.78;
    result = OverlayHost::of(context)->showSheet(*panel, options);
  }
  // The state arrives after the first frame, which shows the progress circle.
  spawn(load(st));
  return result;
}

}  // namespace pexaro
