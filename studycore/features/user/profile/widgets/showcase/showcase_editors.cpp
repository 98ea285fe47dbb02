/*
 * Builds the modal editors of a profile's showcase: forms for a goal and for an olympic result, a
 * searchable olympiad list, and pickers for featured olympiads and emblems. Each opener makes a
 * shared state object, fills a root box and hands it to openShell, which frames it as a dialog or
 * a bottom sheet. In the two forms and the emblem picker, a choice changes the state first, and
 * the choice widgets are then deleted and made anew from it. Saving and deleting run as coroutines
 * that mark the state busy, await the service, and close the modal or rebuild with an error. After
 * a wait the lifetime observer must be asked before widgets are touched.
 */
#include "features/user/profile/widgets/showcase/showcase_editors.h"

#include <algorithm>
#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/profile_type.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/showcase/showcase_boards.h"
#include "features/user/profile/widgets/showcase/showcase_rules.h"

namespace pexaro {

using namespace profile_tokens;
namespace sc = showcase;

namespace showcase_editors_detail {

// Code points from Unicode's private use area: they have no meaning outside the icon font that
// draws them.
constexpr char32_t kSeTarget = 0xE180, kSeMedal = 0xE36F, kSeTrash = 0xE18E, kSeSearch = 0xE151,
                   kSeChecked = 0xE226, kSeUnchecked = 0xE076, kSeTrophy = 0xE373,
                   kSeSparkles = 0xE412, kSeCalendar = 0xE2B9, kSeTimer = 0xE1E0, kSeZap = 0xE1B4,
                   kSeListChecks = 0xE1D0, kSeFlame = 0xE0D2, kSeAward = 0xE176;
constexpr Color kSeWhite{palette::kWhite}, kSeChipEdge{palette::kOutline},
    kSeRed{palette::kErrorRed};

// Goes through StudyDay rather than the system calendar, so the year lists and new drafts turn to
// a new year together with the study day.
int showcaseCurrentYear() {
  return StudyDay::today().fields().year;
}

// Has no default case, so a compiler that checks switches can point out a metric added later; the
// return after the switch catches a value outside the cases.
char32_t metricIcon(GoalMetric m) {
  switch (m) {
    case GoalMetric::focusHours:
      return kSeTimer;
    case GoalMetric::xp:
      return kSeZap;
    case GoalMetric::questions:
      return kSeListChecks;
    case GoalMetric::streak:
      return kSeFlame;
    case GoalMetric::level:
      return kSeAward;
  }
  return kSeTarget;
}

// Olympiad and achievement names pass through here as well as fixed texts. With markup left on, a
// "&" or "<" in one of them would be parsed instead of shown.
Gtk::Label* plain(const std::string& s, const LabelStyle& style) {
  auto* l = styledLabel(s, style);
  l->set_use_markup(false);
  l->set_xalign(0);
  return l;
}

Gtk::Label* eyebrow(const std::string& s) {
  auto* l = plain(s, ProfileType::eyebrow(kSoft));
  l->set_margin_top(18);
  l->set_margin_bottom(10);
  return l;
}

// Makes the wrapping row that addChip fills. Selection and single-click activation are off because
// the chips carry their own tap handlers and draw their own chosen state.
Gtk::FlowBox* chipWrap(int gap) {
  auto* f = Gtk::make_managed<Gtk::FlowBox>();
  f->set_selection_mode(Gtk::SELECTION_NONE);
  f->set_column_spacing(gap);
  f->set_row_spacing(gap);
  f->set_max_children_per_line(20);
  f->set_homogeneous(false);
  f->set_activate_on_single_click(false);
  // Filling the width: a flow box aligned to the start asks for one child a line.
  f->set_halign(Gtk::ALIGN_FILL);
  f->set_hexpand(true);
  // Tab goes chip by chip, not through the flow box's own cursor.
  tabThroughFlow(*f);
  return f;
}

// A chip or row names its chosen state ("-selected"), so the keys are found again after a rebuild
// by a key that a choice leaves alone.
constexpr const char* kKeepKey = "pexaro-keep-key";

// The widget owns a copy of the key, which g_free releases when the key is replaced or the widget
// goes, so the caller's string may be a temporary.
void setKeepKey(Gtk::Widget& w, const std::string& key) {
  g_object_set_data_full(G_OBJECT(w.gobj()), kKeepKey, g_strdup(key.c_str()), g_free);
}

// The keep key of what holds the keys inside `root`; empty when they are elsewhere.
std::string focusedKeyIn(Gtk::Container& root) {
  // The toplevel of a tree that is not yet in a window is just its topmost widget, so the cast
  // fails and the key is empty. That is the case on an editor's first build, before the shell
  // exists.
  auto* window = dynamic_cast<Gtk::Window*>(root.get_toplevel());
  Gtk::Widget* f = window ? window->get_focus() : nullptr;
  if (!f || !f->is_ancestor(root)) return {};
  // The key is read from the focused widget itself and not from its parents; a focused control
  // without one gives an empty string, and nothing is restored later.
  const auto* key = static_cast<const char*>(g_object_get_data(G_OBJECT(f->gobj()), kKeepKey));
  // Returned as a string of its own: the stored text is freed with its widget, and the callers
  // delete that widget before they use the key.
  return key ? key : "";
}

// Depth-first search for the widget with this key, the starting widget itself not tested. Hidden
// branches are skipped, since a control in them could not take the keys.
Gtk::Widget* keptBelow(Gtk::Widget& from, const std::string& key) {
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return nullptr;
  Gtk::Widget* found = nullptr;
  c->forall([&](Gtk::Widget& child) {
    // forall cannot be stopped early, so once there is a match the remaining children are passed
    // over here.
    if (found || !child.get_visible()) return;
    const auto* k = static_cast<const char*>(g_object_get_data(G_OBJECT(child.gobj()), kKeepKey));
    found = k && key == k ? &child : keptBelow(child, key);
  });
  return found;
}

// Puts the keys back on the new control of that key, unless something took them meanwhile.
void restoreKeyIn(Gtk::Container& root, const std::string& key) {
  if (key.empty()) return;
  auto* window = dynamic_cast<Gtk::Window*>(root.get_toplevel());
  // GTK clears the window's focus when the focused widget is taken out of it, so a focus still set
  // here belongs to a control that survived the rebuild or took the keys since.
  if (!window || window->get_focus()) return;
  if (Gtk::Widget* w = keptBelow(root, key); w && w->get_can_focus()) w->grab_focus();
}

// Puts a chip into the flow box, which wraps it in a FlowBoxChild. That wrapper can take focus by
// default and would be a second Tab stop before the chip, so its focus is turned off; aligned to
// the start, the chip keeps its own width instead of filling the cell.
void addChip(Gtk::FlowBox& f, Gtk::Widget& w) {
  f.add(w);
  if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(w.get_parent())) {
    child->set_can_focus(false);
    child->set_halign(Gtk::ALIGN_START);
  }
}

// A choice chip: filled with its colour at 22 % and outlined in it when selected.
Surface* choiceChip(const std::string& name, const std::string& label, Color colour, bool selected,
                    std::optional<char32_t> icon, std::function<void()> onTap) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  c->set_name(selected ? name + "-selected" : name);
  setKeepKey(*c, name);
  c->setPadding(EdgeInsets::symmetric(12, 7));
  // Colour and chosen state are captured by value, so a chip never changes its look: a new choice
  // needs a new chip, which is what the build functions make.
  c->setPainter([colour, selected](cairo_t* cr, double w, double h) {
    // Inset by half a pixel on each side, so that the 1 px outline covers whole pixels instead of
    // blurring over two.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    if (selected) {
      canvas::setColour(cr, colour.withOpacity(0.22));
      // Keeps the path, which the stroke below still needs.
      cairo_fill_preserve(cr);
    }
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, selected ? colour : kSeChipEdge);
    cairo_stroke(cr);
  });
  if (icon) {
    auto* g = Gtk::make_managed<GlyphIcon>(*icon, 16, colour);
    g->set_valign(Gtk::ALIGN_CENTER);
    c->box().pack_start(*g, Gtk::PACK_SHRINK);
  }
  c->box().pack_start(*plain(label, LabelStyle{13, selected ? 700 : 500, kSeWhite}),
                      Gtk::PACK_SHRINK);
  c->setCursorName("pointer");
  c->setOnTap(std::move(onTap));
  return c;
}

// The filled purple button; a spinner in place of its label while busy.
class PrimaryButton : public Surface {
 public:
  PrimaryButton(const std::string& name, const std::string& label, std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 0), spinner_(16, 2, kSeWhite) {
    set_name(name);
    setPadding(EdgeInsets::symmetric(20, 10));
    label_ = plain(label, LabelStyle{14, 600, kSeWhite});
    label_->set_xalign(0.5);
    box().set_center_widget(*label_);
    box().pack_start(spinner_, Gtk::PACK_EXPAND_PADDING);
    // Both shells call show_all on their content; without this the spinner would appear beside the
    // label before anything is busy.
    spinner_.set_no_show_all(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      // Reads enabled_ while drawing, so setState has to ask for a redraw after changing it.
      canvas::setColour(cr, kBrand.withOpacity(enabled_ ? 1.0 : 0.4));
      cairo_fill(cr);
    });
    setCursorName("pointer");
    setOnTap(std::move(onTap));
  }
  // Busy wins over enabled: setState(true, true) gives a dimmed button that takes no taps and
  // shows the spinner, and setState(true, false) brings the label back.
  void setState(bool enabled, bool busy) {
    enabled_ = enabled && !busy;
    setEnabled(enabled_);
    label_->set_visible(!busy);
    spinner_.set_visible(busy);
    queue_draw();
  }
  bool busy() const { return spinner_.get_visible(); }

 private:
  Gtk::Label* label_ = nullptr;
  ArcSpinner spinner_;
  bool enabled_ = true;
};

// The trash button at the left of an editor's footer. The openers make it just for an entry that
// already exists, so the states' del pointer may be null.
class DangerButton : public Surface {
 public:
  explicit DangerButton(std::function<void()> onTap) : Surface(Gtk::ORIENTATION_HORIZONTAL, 6) {
    set_name("editor-delete");
    setPadding(EdgeInsets::symmetric(10, 8));
    auto* icon = Gtk::make_managed<GlyphIcon>(kSeTrash, 16, kSeRed);
    icon->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*icon, Gtk::PACK_SHRINK);
    box().pack_start(*plain("Apagar", LabelStyle{14, 600, kSeRed}), Gtk::PACK_SHRINK);
    setCursorName("pointer");
    setOnTap(std::move(onTap));
  }
  void setActive(bool on) {
    setEnabled(on);
    set_opacity(on ? 1.0 : 0.4);
  }
};

// What an opener hands to openShell. The widgets are managed ones that the chosen frame takes into
// its tree. The subtitle is shown by the dialog and sheetSubtitle by the sheet, so a text meant
// for both has to be set in both.
struct Shell {
  std::string name;
  std::string title;
  std::optional<std::string> subtitle, sheetSubtitle;
  char32_t icon = kSeTarget;
  Gtk::Widget* body = nullptr;
  std::vector<Gtk::Widget*> actions;
  Gtk::Widget* footerLeft = nullptr;
  int maxWidth = 560;
};

// One frame for every editor: the dialog of wide windows or the bottom sheet.
PushResult openShell(Gtk::Widget& context, Shell s) {
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig c;
    c.icon = s.icon;
    c.accent = kGold;
    c.title = s.title;
    c.subtitle = s.subtitle;
    c.child = s.body;
    c.actions = s.actions;
    c.footerLeading = s.footerLeft;
    c.maxWidth = s.maxWidth;
    c.bodyPadding = EdgeInsets{24, 20, 24, 24};
    c.palette = DesktopDialogPalette{palette::kSurface,
                                     palette::kOutline,
                                     palette::kRaisedSurface,
                                     kSeWhite,
                                     kSoft,
                                     kMuted,
                                     palette::kPageBackground,
                                     palette::kRaisedSurface};
    auto* dialog = Gtk::make_managed<DesktopDialog>(c);
    dialog->set_name(s.name + "-dialog");
    dialog->show_all();
    return DesktopDialog::show(context, *dialog);
  }
  auto* host = OverlayHost::of(context);
  // Without an overlay host nothing can be shown, and the caller gets a default PushResult.
  if (!host) return PushResult();
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  panel->set_name(s.name + "-sheet");
  panel->setPadding(EdgeInsets{0, 12, 0, 16});
  panel->setPainter([](cairo_t* cr, double w, double h) {
    // Drawn 24 taller than the panel, so the fill runs past the lower edge while the upper corners
    // stay round.
    canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(cr, kSurface);
    cairo_fill(cr);
  });
  panel->box().pack_start(*sheetGrabber(palette::kHandle), Gtk::PACK_SHRINK);
  auto* title = plain(s.title, ProfileType::title(19));
  title->set_margin_top(14);
  title->set_margin_start(20);
  title->set_margin_end(20);
  panel->box().pack_start(*title, Gtk::PACK_SHRINK);
  if (s.sheetSubtitle) {
    auto* sub = plain(*s.sheetSubtitle, ProfileType::body(13.5));
    sub->set_line_wrap(true);
    sub->set_margin_start(20);
    sub->set_margin_end(20);
    panel->box().pack_start(*sub, Gtk::PACK_SHRINK);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The sheet is as tall as its content needs, and scrolling begins at the maximum set below.
  scroll->set_propagate_natural_height(true);
  const int windowHeight = windowMetricsOf(context).height;
  // The body gets 88 % of the window less 150 for the sheet's other parts, but at least 200. A
  // window 800 high gives 704 - 150 = 554; one 300 high gives 264 - 150 = 114, raised to 200. A
  // height of 0 or less sets no limit.
  if (windowHeight > 0)
    scroll->set_max_content_height(std::max(200, windowHeight * 88 / 100 - 150));
  s.body->set_margin_start(20);
  s.body->set_margin_end(20);
  s.body->set_margin_top(8);
  scroll->add(*s.body);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  footer->set_margin_start(20);
  footer->set_margin_end(20);
  footer->set_margin_top(12);
  if (s.footerLeft) {
    s.footerLeft->set_valign(Gtk::ALIGN_CENTER);
    footer->pack_start(*s.footerLeft, Gtk::PACK_SHRINK);
  }
  // pack_end fills from the right, so going backwards keeps the given order: for the actions A, B,
  // B is packed first at the far right and A lands to its left.
  for (auto it = s.actions.rbegin(); it != s.actions.rend(); ++it)
    footer->pack_end(**it, Gtk::PACK_SHRINK);
  panel->box().pack_start(*footer, Gtk::PACK_SHRINK);
  panel->show_all();
  SheetOptions options;
  options.maxWidth = s.maxWidth;
  return host->showSheet(*panel, options);
}

// ---- Goal editor

struct GoalEditor {
  // The single source for what the form shows: handlers change the draft, and buildGoal reads it
  // back into widgets.
  sc::GoalDraft draft;
  bool editing = false;
  // True from the start of a save or delete until its answer. Handlers that change the draft check
  // it, so the draft stays as it was sent.
  bool busy = false;
  int thisYear = 0;
  // The widget pointers below own nothing; they belong to the modal's tree and are good only while
  // `alive` says that root exists.
  Gtk::Box* root = nullptr;
  Gtk::Box* kinds = nullptr;
  Gtk::Box* fields = nullptr;
  Gtk::Box* listSection = nullptr;
  OlympiadPickList* list = nullptr;
  PrimaryButton* save = nullptr;
  DangerButton* del = nullptr;
  LifetimeObserver alive;
  // Set while a rebuild is waiting for the next frame, so several changes in one frame share it.
  bool queued = false;
};
using GoalPtr = std::shared_ptr<GoalEditor>;

void buildGoal(const GoalPtr& e);

// Puts the rebuild off until the tap handler has returned. buildGoal deletes the chip that was
// tapped, and doing that inside the chip's own handler would destroy the running closure. The
// state is held weakly, so a modal closed in between simply drops the rebuild.
void queueGoal(const GoalPtr& e) {
  if (e->queued) return;
  e->queued = true;
  std::weak_ptr<GoalEditor> weak = e;
  beforeNextFrame([weak] {
    if (auto p = weak.lock(); p && p->alive) {
      // Cleared before the build, so that a change coming after it can queue the next one.
      p->queued = false;
      buildGoal(p);
    }
  });
}

// Shared by both kinds of goal. A selected year that is not in the list leaves all chips
// unselected, and the draft keeps it until one is tapped.
void yearChips(Gtk::Box& into, const std::vector<int>& years, int selected,
               std::function<void(int)> onPick) {
  auto* wrap = chipWrap(8);
  for (int y : years)
    addChip(*wrap, *choiceChip("year-chip-" + std::to_string(y), std::to_string(y), kBrand,
                               y == selected, std::nullopt, [onPick, y] { onPick(y); }));
  into.pack_start(*wrap, Gtk::PACK_SHRINK);
}

void buildGoal(const GoalPtr& e) {
  // A chip or olympiad chosen by Space makes the editor anew: the keys go back to it.
  const std::string focus = focusedKeyIn(*e->root);
  std::weak_ptr<GoalEditor> weak = e;
  // Turns a change of the draft into a tap handler: it does nothing once the state is gone or a
  // write is running, and otherwise changes the draft at once and queues the rebuild. Two taps in
  // one frame both count, but build once.
  auto change = [weak](std::function<void(sc::GoalDraft&)> f) {
    return [weak, f] {
      if (auto p = weak.lock(); p && !p->busy) {
        f(p->draft);
        queueGoal(p);
      }
    };
  };
  // get_children returns a separate vector, so removing while looping over it is fine. remove only
  // takes the child out of the box; the delete frees it.
  for (auto* c : e->kinds->get_children()) {
    e->kinds->remove(*c);
    delete c;
  }
  for (const auto& [kindValue, label] :
       {std::pair{true, "Olimpíada"}, std::pair{false, "Meta de número"}}) {
    // A plain local for the capture below, as some compilers refuse to capture a structured
    // binding.
    const bool value = kindValue;
    auto* chip =
        choiceChip(value ? "goal-kind-olympiad" : "goal-kind-metric", label, kBrand,
                   e->draft.olympiadKind == value,
                   value ? std::optional<char32_t>(kSeMedal) : std::optional<char32_t>(kSeTarget),
                   change([value](sc::GoalDraft& d) { d.olympiadKind = value; }));
    chip->set_hexpand(true);
    e->kinds->pack_start(*chip, Gtk::PACK_EXPAND_WIDGET);
  }
  // Made anew on every choice: shown here, not only by the shell's first show.
  e->kinds->show_all();
  for (auto* c : e->fields->get_children()) {
    e->fields->remove(*c);
    delete c;
  }
  const sc::GoalDraft& d = e->draft;
  auto* f = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The two kinds share one draft, and switching changes olympiadKind alone. An olympiad picked
  // before a look at the number goals is still in the draft on the way back.
  if (d.olympiadKind) {
    f->pack_start(*eyebrow("O QUE VOCÊ QUER"), Gtk::PACK_SHRINK);
    auto* targets = chipWrap(8);
    for (GoalTarget t : sc::offeredTargets())
      addChip(*targets, *choiceChip("goal-target-" + goalTargetKey(t), goalTargetLabel(t),
                                    sc::targetColour(t), d.target == t, std::nullopt,
                                    change([t](sc::GoalDraft& g) { g.target = t; })));
    f->pack_start(*targets, Gtk::PACK_SHRINK);
    f->pack_start(*eyebrow("EM QUE ANO"), Gtk::PACK_SHRINK);
    yearChips(*f, sc::goalYears(true, d.metric, e->thisYear), d.year, [weak](int y) {
      if (auto p = weak.lock(); p && !p->busy) {
        p->draft.year = y;
        queueGoal(p);
      }
    });
  } else {
    f->pack_start(*eyebrow("O QUE MEDIR"), Gtk::PACK_SHRINK);
    auto* metrics = chipWrap(8);
    // Goes through chooseMetric because the values and years on offer depend on the metric;
    // assigning the field alone would leave a value and a year from the previous metric's lists.
    for (GoalMetric m : {GoalMetric::focusHours, GoalMetric::xp, GoalMetric::questions,
                         GoalMetric::streak, GoalMetric::level})
      addChip(*metrics, *choiceChip("goal-metric-" + goalMetricKey(m), goalMetricLabel(m), kGold,
                                    d.metric == m, metricIcon(m),
                                    change([m](sc::GoalDraft& g) { g.chooseMetric(m); })));
    f->pack_start(*metrics, Gtk::PACK_SHRINK);
    f->pack_start(*eyebrow("QUANTO"), Gtk::PACK_SHRINK);
    auto* values = chipWrap(8);
    for (int64_t v : sc::metricValues(d.metric))
      addChip(*values, *choiceChip("goal-value-" + std::to_string(v),
                                   goalMetricPhrase(d.metric, v, d.year), kGold, d.value == v,
                                   std::nullopt, change([v](sc::GoalDraft& g) { g.value = v; })));
    f->pack_start(*values, Gtk::PACK_SHRINK);
    const auto years = sc::goalYears(false, d.metric, e->thisYear);
    // A metric with no years to offer gets no year section at all, not an empty one under its
    // heading.
    if (!years.empty()) {
      f->pack_start(*eyebrow("EM QUE ANO"), Gtk::PACK_SHRINK);
      yearChips(*f, years, d.year, [weak](int y) {
        if (auto p = weak.lock(); p && !p->busy) {
          p->draft.year = y;
          queueGoal(p);
        }
      });
    }
    auto* cap =
        plain("O progresso é contado sozinho, com o que você faz no app.", ProfileType::caption());
    cap->set_line_wrap(true);
    cap->set_margin_top(16);
    f->pack_start(*cap, Gtk::PACK_SHRINK);
  }
  e->fields->pack_start(*f, Gtk::PACK_SHRINK);
  e->fields->show_all();
  // The list is hidden for number goals instead of being made anew, so its search text and loaded
  // catalogue survive a switch of kind.
  e->listSection->set_visible(d.olympiadKind);
  std::vector<std::string> ids;
  if (d.olympiad) ids.push_back(d.olympiad->id);
  // The list ignores a selection equal to its current one, so a build caused by another chip does
  // not remake the rows.
  e->list->setSelected(ids);
  e->save->setState(d.ready(), e->busy);
  if (e->del) e->del->setActive(!e->busy);
  // Comes last: the search finds only controls that have already been made and shown.
  restoreKeyIn(*e->root, focus);
}

// The common ending of a write: closed with true, or its message with everything kept.
void finishWrite(const std::shared_ptr<GoalEditor>& e, const std::optional<std::string>& code) {
  // The modal may have been closed during the wait. The state still exists, held by the coroutine,
  // but its widget pointers no longer lead anywhere.
  if (!e->alive) return;
  e->busy = false;
  if (!code) {
    OverlayHost::closeModalOf(*e->root, true);
    return;
  }
  // Busy is already false here, so this build wakes the buttons again, with the draft as the user
  // left it.
  buildGoal(e);
  AppMessage::error(*e->root, sc::errorText(*code));
}

// Takes the pointer by value, so the coroutine frame keeps the state alive over the wait even if
// the modal goes. The guard at the top also stops a second tap from starting a second write.
Task<void> saveGoal(GoalPtr e) {
  if (e->busy || !e->draft.ready()) co_return;
  e->busy = true;
  // Built directly and not queued: the button that was tapped stands in the shell's footer and is
  // only updated by the build, never deleted.
  buildGoal(e);
  Json map = e->draft.toMap();
  auto code = co_await ProfileShowcaseService::instance().saveGoal(std::move(map));
  finishWrite(e, code);
}

Task<void> deleteGoal(GoalPtr e) {
  // A draft without an id has nothing stored to delete.
  if (e->busy || !e->draft.id) co_return;
  e->busy = true;
  buildGoal(e);
  std::string id = *e->draft.id;
  auto code = co_await ProfileShowcaseService::instance().deleteGoal(std::move(id));
  finishWrite(e, code);
}

// ---- Medal editor

struct MedalEditor {
  // The counterpart of GoalEditor for a declared result, with the same rules for busy, queued and
  // alive. The draft also carries the stored result being edited, if there is one.
  sc::MedalDraft draft;
  bool busy = false;
  Gtk::Box* root = nullptr;
  Gtk::Box* results = nullptr;
  // Made once by the opener and left alone by buildMedal, unlike the result chips.
  KitDropdown* years = nullptr;
  OlympiadPickList* list = nullptr;
  PrimaryButton* save = nullptr;
  DangerButton* del = nullptr;
  LifetimeObserver alive;
  bool queued = false;
};
using MedalPtr = std::shared_ptr<MedalEditor>;

void buildMedal(const MedalPtr& e);

// Same delay as queueGoal, for the same reason: the tapped result chip is among the widgets that
// buildMedal deletes.
void queueMedal(const MedalPtr& e) {
  if (e->queued) return;
  e->queued = true;
  std::weak_ptr<MedalEditor> weak = e;
  beforeNextFrame([weak] {
    if (auto p = weak.lock(); p && p->alive) {
      p->queued = false;
      buildMedal(p);
    }
  });
}

// Makes the result chips anew and brings the list, the buttons and the keyboard focus in line with
// the draft. The list and the save button must exist before the first call.
void buildMedal(const MedalPtr& e) {
  const std::string focus = focusedKeyIn(*e->root);
  std::weak_ptr<MedalEditor> weak = e;
  for (auto* c : e->results->get_children()) {
    e->results->remove(*c);
    delete c;
  }
  auto* wrap = chipWrap(8);
  for (MedalResult r : sc::offeredResults())
    addChip(*wrap,
            *choiceChip("medal-result-" + medalResultKey(r), medalResultLabel(r),
                        sc::resultColour(r), e->draft.result == r, medalResultIcon(r), [weak, r] {
                          if (auto p = weak.lock(); p && !p->busy) {
                            p->draft.result = r;
                            queueMedal(p);
                          }
                        }));
  e->results->pack_start(*wrap, Gtk::PACK_SHRINK);
  e->results->show_all();
  std::vector<std::string> ids;
  if (e->draft.olympiad) ids.push_back(e->draft.olympiad->id);
  e->list->setSelected(ids);
  e->save->setState(e->draft.ready(), e->busy);
  if (e->del) e->del->setActive(!e->busy);
  restoreKeyIn(*e->root, focus);
}

// Ends a save or a delete as finishWrite does for goals; the code is an error code, and an empty
// optional means success.
void finishMedal(const MedalPtr& e, const std::optional<std::string>& code) {
  if (!e->alive) return;
  e->busy = false;
  if (!code) {
    OverlayHost::closeModalOf(*e->root, true);
    return;
  }
  buildMedal(e);
  AppMessage::error(*e->root, sc::errorText(*code));
}

Task<void> saveMedal(MedalPtr e) {
  if (e->busy || !e->draft.ready()) co_return;
  e->busy = true;
  buildMedal(e);
  auto& service = ProfileShowcaseService::instance();
  // These dereferences rely on the ready() check above. The values are copied out before the wait,
  // so the request does not depend on the draft afterwards.
  std::string olympiad = e->draft.olympiad->id, result = medalResultKey(*e->draft.result);
  const int64_t year = e->draft.year;
  // For example, a result moved from 2023 to 2024 is first stored as 2024, and then the 2023 row
  // is deleted. If the save fails, the old row is not touched. If only the delete fails, the
  // editor stays open with `existing` kept, so saving again goes through both steps.
  auto code = co_await service.saveMedal(std::move(olympiad), std::move(result), year);
  // The save carries no result id: a result moved to another olympiad or year is a new row,
  // and the old one goes once the new one is stored.
  if (!code && e->draft.movesExisting()) {
    std::string old = e->draft.existing->id;
    code = co_await service.deleteMedal(std::move(old));
    // The old row is gone, so the draft lets go of it and no later step can try to delete it
    // again.
    if (!code && e->alive) e->draft.existing.reset();
  }
  finishMedal(e, code);
}

Task<void> deleteMedal(MedalPtr e) {
  if (e->busy || !e->draft.existing) co_return;
  e->busy = true;
  buildMedal(e);
  std::string id = e->draft.existing->id;
  auto code = co_await ProfileShowcaseService::instance().deleteMedal(std::move(id));
  finishMedal(e, code);
}

// ---- Emblem picker

struct EmblemPicker {
  // Ids in display order: the place in this vector is the number on the tile's badge, and the
  // vector itself is the modal's result.
  std::vector<std::string> picked;
  int64_t slots = 0;
  // Three states: no value while loading, an empty vector for a user without emblems, and
  // otherwise the emblems to choose from.
  std::optional<std::vector<Achievement>> owned;
  Gtk::Box* root = nullptr;
  Gtk::Box* grid = nullptr;
  Gtk::Label* count = nullptr;
  LifetimeObserver alive;
  bool queued = false;
};
using PickerPtr = std::shared_ptr<EmblemPicker>;

void buildPicker(const PickerPtr& e);

// One emblem of the grid. `position` is its index among the picked ones, or -1 when it is not
// picked; index 0 carries the badge "1".
Gtk::Widget* pickTile(const PickerPtr& e, const Achievement& a, int position, bool full) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  tile->set_name(position >= 0 ? "emblem-pick-tile-picked" : "emblem-pick-tile");
  tile->setPadding(EdgeInsets{4, 8, 4, 10});
  auto* stack = Gtk::make_managed<Gtk::Overlay>();
  stack->set_halign(Gtk::ALIGN_CENTER);
  auto* medal = Gtk::make_managed<EmblemMedallion>(a, 64, false);
  medal->set_margin_top(2);
  medal->set_margin_end(2);
  stack->add(*medal);
  if (position >= 0) {
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(22, 22);
    badge->set_halign(Gtk::ALIGN_END);
    badge->set_valign(Gtk::ALIGN_START);
    badge->setPainter([](cairo_t* cr, double w, double h) {
      // At 22 by 22 the radius is 11 - 1 = 10, and the 2 px ring around it covers 9 to 11, ending
      // exactly at the edge without being cut.
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
      canvas::setColour(cr, kGold);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 2);
      canvas::setColour(cr, kSurface);
      cairo_stroke(cr);
    });
    auto* n = plain(std::to_string(position + 1), LabelStyle{11, 800, kPage});
    n->set_xalign(0.5);
    badge->box().set_center_widget(*n);
    badge->box().set_size_request(22, 22);
    stack->add_overlay(*badge);
  }
  tile->box().pack_start(*stack, Gtk::PACK_SHRINK);
  auto* name = plain(a.name, LabelStyle{11.5, 600, position >= 0 ? kSeWhite : kSoft});
  name->set_justify(Gtk::JUSTIFY_CENTER);
  name->set_xalign(0.5);
  name->set_line_wrap(true);
  name->set_lines(2);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_margin_top(6);
  tile->box().pack_start(*name, Gtk::PACK_SHRINK);
  const auto& tier = emblemTierInfo(a.tier);
  auto* t = plain(tier.label, LabelStyle{10.5, 600, Color(tier.color)});
  t->set_xalign(0.5);
  tile->box().pack_start(*t, Gtk::PACK_SHRINK);
  // With every slot taken the unpicked tiles are only dimmed. They still take taps, and
  // toggleEmblem, which is given the slot count, decides what becomes of them.
  tile->set_opacity(position < 0 && full ? 0.45 : 1.0);
  tile->setCursorName("pointer");
  std::weak_ptr<EmblemPicker> weak = e;
  const std::string id = a.id;
  tile->setOnTap([weak, id] {
    auto p = weak.lock();
    if (!p || !p->alive) return;
    // The pick changes at once and only the rebuild waits for the next frame, so quick taps are
    // all counted and the tapped tile is not deleted inside its own handler.
    sc::toggleEmblem(p->picked, id, p->slots);
    if (p->queued) return;
    p->queued = true;
    beforeNextFrame([weak] {
      if (auto q = weak.lock(); q && q->alive) {
        q->queued = false;
        buildPicker(q);
      }
    });
  });
  return tile;
}

// Draws the counter and one of three contents: the spinner, the text for no emblems, or the grid.
// It runs once before the load and again after the load and after taps.
void buildPicker(const PickerPtr& e) {
  for (auto* c : e->grid->get_children()) {
    e->grid->remove(*c);
    delete c;
  }
  e->count->set_text(sc::ofText(static_cast<int64_t>(e->picked.size()), e->slots));
  if (!e->owned) {
    auto* spin = Gtk::make_managed<ArcSpinner>(28, 3, kBrand);
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_margin_top(32);
    spin->set_margin_bottom(32);
    e->grid->pack_start(*spin, Gtk::PACK_SHRINK);
  } else if (e->owned->empty()) {
    auto* l = plain("Você ainda não tem emblema. O primeiro sai com a primeira questão certa.",
                    ProfileType::body(14));
    l->set_line_wrap(true);
    l->set_justify(Gtk::JUSTIFY_CENTER);
    l->set_xalign(0.5);
    l->set_margin_top(24);
    l->set_margin_bottom(24);
    l->set_name("emblem-picker-empty");
    e->grid->pack_start(*l, Gtk::PACK_SHRINK);
  } else {
    auto* grid =
        Gtk::make_managed<ShowcaseGrid>([](double w) { return sc::pickerGrid(w).columns; }, 0, 0);
    grid->set_name("emblem-picker-grid");
    // With 3 slots and 3 picks the other tiles are dimmed; with 0 slots this is true from the
    // start.
    const bool full = static_cast<int64_t>(e->picked.size()) >= e->slots;
    for (const Achievement& a : *e->owned) {
      auto it = std::find(e->picked.begin(), e->picked.end(), a.id);
      // With the picks {b, a}, the tile of a gets position 1 and so the badge "2", wherever it
      // stands in the grid.
      const int pos = it == e->picked.end() ? -1 : static_cast<int>(it - e->picked.begin());
      grid->append(*pickTile(e, a, pos, full));
    }
    e->grid->pack_start(*grid, Gtk::PACK_SHRINK);
  }
  e->grid->show_all();
}

// Holds the state by value during the fetch and asks `alive` before building, since the picker can
// be closed while the emblems load.
Task<void> loadPicker(PickerPtr e) {
  auto all = co_await AchievementService::instance().fetchWithProgress();
  if (!e->alive) co_return;
  e->owned = sc::ownedEmblems(std::move(all));
  buildPicker(e);
}

}  // namespace showcase_editors_detail

using namespace showcase_editors_detail;

// ---- OlympiadPickList

OlympiadPickList::OlympiadPickList(std::function<void(const OlympiadRef&)> onPick,
                                   std::optional<int> cap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      onPick_(std::move(onPick)),
      cap_(cap),
      rows_(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("olympiad-pick-list");
  search_.set_name("olympiad-pick-search");
  search_.set_placeholder_text("Buscar olimpíada");
  search_.set_has_frame(false);
  search_.override_background_color(Gdk::RGBA("rgba(0,0,0,0)"));
  search_.signal_changed().connect([this] { rebuild(); });
  auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  field->setPadding({12, 2, 8, 2});
  field->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, kPage, kSeChipEdge);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kSeSearch, 15, kMuted);
  icon->set_valign(Gtk::ALIGN_CENTER);
  field->box().pack_start(*icon, Gtk::PACK_SHRINK);
  field->box().pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*field, Gtk::PACK_SHRINK);
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.set_size_request(-1, 260);
  scroll_.add(rows_);
  pack_start(scroll_, Gtk::PACK_SHRINK);
  // The catalogue has not arrived yet, so this first call shows the spinner; load calls rebuild
  // again when it has an answer.
  rebuild();
  spawn(load(this));
}

Task<void> OlympiadPickList::load(OlympiadPickList* self) {
  // Taken before the wait: afterwards `self` may already be destroyed, and only the observer can
  // tell.
  auto alive = widgetLifetime(*self);
  std::vector<Olympiad> list;
  // Without the catalogue and without a stored copy the list stays empty under its field.
  try {
    list = co_await OlympiadsService::instance().getList();
  } catch (const std::exception&) {
  }
  if (!alive) co_return;
  // Assigned after a failed load too, with an empty list. Having a value is what ends the spinner,
  // as rebuild reads a missing one as still loading.
  self->all_ = sc::pickableOlympiads(std::move(list));
  self->rebuild();
}

void OlympiadPickList::setSelected(std::vector<std::string> ids) {
  // The order of the ids counts in this comparison. Returning early spares the rows, and any focus
  // on them, when a form passes the same choice again.
  if (ids == selected_) return;
  // May come before the catalogue does; the ids are kept and mark their rows once these exist.
  selected_ = std::move(ids);
  rebuild();
}

// The ids in row order after the search filter; empty while the catalogue is loading.
std::vector<std::string> OlympiadPickList::shownIds() const {
  return shown_;
}

void OlympiadPickList::rebuild() {
  // Looks only inside the rows. While the user types, the keys are in the search field, which is
  // not rebuilt, so this is empty and the typing goes on undisturbed.
  const std::string focus = focusedKeyIn(rows_);
  for (auto* c : rows_.get_children()) {
    rows_.remove(*c);
    delete c;
  }
  shown_.clear();
  if (!all_) {
    auto* spin = Gtk::make_managed<ArcSpinner>(22, 2.5, kBrand);
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_margin_top(24);
    spin->set_margin_bottom(24);
    rows_.pack_start(*spin, Gtk::PACK_SHRINK);
    rows_.show_all();
    return;
  }
  const std::string query = search_.get_text().raw();
  // Without a cap the list is never full, and the caller decides whether a pick replaces the last
  // one. With a cap of 3 and 3 chosen, the other rows go dim and take no taps, while the chosen
  // ones stay active so that they can be taken out.
  const bool full = cap_ && static_cast<int>(selected_.size()) >= *cap_;
  for (const Olympiad& o : *all_) {
    if (!sc::olympiadMatches(query, o)) continue;
    shown_.push_back(o.id);
    const bool selected = std::find(selected_.begin(), selected_.end(), o.id) != selected_.end();
    const bool enabled = selected || !full;
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name(selected ? "olympiad-pick-row-selected" : "olympiad-pick-row");
    // The key leaves out the selected state that the name carries, so the row is found again after
    // its own choice has changed.
    setKeepKey(*row, "olympiad-pick-row-" + o.id);
    row->setPadding(EdgeInsets::symmetric(8, 7));
    row->setHoverable(enabled);
    // The row pointer is captured by a painter that the row itself holds; hovering is read at each
    // draw, so it needs no rebuild.
    row->setPainter([row](cairo_t* cr, double w, double h) {
      if (!row->hovered()) return;
      canvas::roundedRect(cr, 0, 0, w, h, 8);
      canvas::setColour(cr, kEdge);
      cairo_fill(cr);
    });
    const Color dot = AppTheme::olympiadAccent(o.shortName);
    auto* d = Gtk::make_managed<Surface>();
    d->set_size_request(10, 10);
    d->set_valign(Gtk::ALIGN_CENTER);
    d->setPainter([dot](cairo_t* cr, double w, double h) {
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
      canvas::setColour(cr, dot);
      cairo_fill(cr);
    });
    row->box().pack_start(*d, Gtk::PACK_SHRINK);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    col->pack_start(*plain(o.shortName, LabelStyle{14, 600, kSeWhite}), Gtk::PACK_SHRINK);
    auto* name = plain(o.name, ProfileType::caption());
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    col->pack_start(*name, Gtk::PACK_SHRINK);
    row->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    auto* mark = Gtk::make_managed<GlyphIcon>(selected ? kSeChecked : kSeUnchecked, 18,
                                              selected ? kBrand : kMuted);
    mark->set_valign(Gtk::ALIGN_CENTER);
    row->box().pack_start(*mark, Gtk::PACK_SHRINK);
    row->set_opacity(enabled ? 1.0 : 0.4);
    if (enabled) {
      row->setCursorName("pointer");
      // Copied out of the catalogue entry, because the handler runs later and should not depend on
      // a reference into all_.
      const OlympiadRef ref = sc::refOf(o);
      row->setOnTap([this, ref] {
        // The rows are rebuilt by the pick: leave the tapped one's handler first.
        beforeNextFrame([alive = widgetLifetime(*this), this, ref] {
          // The list may have been closed between the tap and this call; its observer is asked
          // before onPick_ is read.
          if (alive && onPick_) onPick_(ref);
        });
      });
    }
    rows_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  rows_.show_all();
  restoreKeyIn(rows_, focus);
}

// ---- Openers

PushResult showGoalEditor(Gtk::Widget& context, std::optional<ProfileGoal> existing) {
  auto e = std::make_shared<GoalEditor>();
  e->thisYear = showcaseCurrentYear();
  e->editing = existing.has_value();
  e->draft =
      existing ? sc::GoalDraft::of(*existing, e->thisYear) : sc::GoalDraft::fresh(e->thisYear);
  e->root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->set_name("goal-editor");
  // Watches the root box, whose end stands for the end of the whole modal.
  e->alive = widgetLifetime(*e->root);
  e->kinds = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  e->kinds->set_homogeneous(true);
  e->root->pack_start(*e->kinds, Gtk::PACK_SHRINK);
  e->fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->pack_start(*e->fields, Gtk::PACK_SHRINK);
  e->listSection = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->listSection->pack_start(*eyebrow("OLIMPÍADA"), Gtk::PACK_SHRINK);
  std::weak_ptr<GoalEditor> weak = e;
  e->list = Gtk::make_managed<OlympiadPickList>(
      [weak](const OlympiadRef& o) {
        if (auto p = weak.lock(); p && !p->busy) {
          p->draft.olympiad = o;
          // Builds at once where the chips queue: the list has already put this call off until the
          // tapped row's handler was over, so its rows may be deleted now.
          buildGoal(p);
        }
      },
      std::nullopt);
  e->listSection->pack_start(*e->list, Gtk::PACK_SHRINK);
  // Keeps the shell's show_all from revealing a section that buildGoal has hidden. As show_all
  // then skips everything inside as well, the children are shown here once, and buildGoal only
  // switches the section itself.
  e->listSection->set_no_show_all(true);
  e->listSection->show_all_children();
  e->root->pack_start(*e->listSection, Gtk::PACK_SHRINK);
  e->save = Gtk::make_managed<PrimaryButton>("editor-save", "Salvar", [weak] {
    if (auto p = weak.lock()) spawn(saveGoal(p));
  });
  if (e->editing)
    e->del = Gtk::make_managed<DangerButton>([weak] {
      if (auto p = weak.lock()) spawn(deleteGoal(p));
    });
  // Kept alive by the modal: the handlers hold it weakly.
  e->root->signal_unmap().connect([e] {});
  // Has to follow the making of the list and the buttons, which buildGoal uses; it also decides
  // whether the olympiad section is visible before the shell shows the form.
  buildGoal(e);
  e->root->show();
  Shell s;
  s.name = "goal-editor";
  s.title = e->editing ? "Editar objetivo" : "Novo objetivo";
  s.icon = kSeTarget;
  s.body = e->root;
  s.actions = {e->save};
  s.footerLeft = e->del;
  return openShell(context, s);
}

PushResult showMedalEditor(Gtk::Widget& context, std::optional<OlympicMedal> existing) {
  auto e = std::make_shared<MedalEditor>();
  const int year = showcaseCurrentYear();
  e->draft = existing ? sc::MedalDraft::of(*existing) : sc::MedalDraft::fresh(year);
  e->root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->set_name("medal-editor");
  e->alive = widgetLifetime(*e->root);
  auto* first = eyebrow("RESULTADO");
  first->set_margin_top(0);
  e->root->pack_start(*first, Gtk::PACK_SHRINK);
  e->results = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->pack_start(*e->results, Gtk::PACK_SHRINK);
  e->root->pack_start(*eyebrow("ANO"), Gtk::PACK_SHRINK);
  std::vector<KitDropdown::Item> items;
  const auto years = sc::medalYears(year);
  for (int y : years) items.push_back({y, std::to_string(y)});
  e->years = Gtk::make_managed<KitDropdown>("Ano", kSeCalendar, items);
  e->years->set_name("medal-year");
  // A stored year outside the offered ones is not passed to the dropdown. The draft still holds
  // it, and a save sends it unchanged unless another year is chosen.
  if (std::find(years.begin(), years.end(), e->draft.year) != years.end())
    e->years->setValue(static_cast<int>(e->draft.year));
  std::weak_ptr<MedalEditor> weak = e;
  // Changes the draft without a rebuild, as nothing that buildMedal makes anew shows the year.
  // While a write is running the choice does not reach the draft.
  e->years->signalChosen().connect([weak](int y) {
    if (auto p = weak.lock(); p && !p->busy) p->draft.year = y;
  });
  e->root->pack_start(*e->years, Gtk::PACK_SHRINK);
  e->root->pack_start(*eyebrow("OLIMPÍADA"), Gtk::PACK_SHRINK);
  e->list = Gtk::make_managed<OlympiadPickList>(
      [weak](const OlympiadRef& o) {
        if (auto p = weak.lock(); p && !p->busy) {
          p->draft.olympiad = o;
          buildMedal(p);
        }
      },
      std::nullopt);
  e->root->pack_start(*e->list, Gtk::PACK_SHRINK);
  auto* cap =
      plain("O resultado aparece no seu perfil como declarado por você.", ProfileType::caption());
  cap->set_line_wrap(true);
  cap->set_margin_top(14);
  e->root->pack_start(*cap, Gtk::PACK_SHRINK);
  e->save = Gtk::make_managed<PrimaryButton>("editor-save", "Salvar", [weak] {
    if (auto p = weak.lock()) spawn(saveMedal(p));
  });
  if (existing)
    e->del = Gtk::make_managed<DangerButton>([weak] {
      if (auto p = weak.lock()) spawn(deleteMedal(p));
    });
  // The handler does nothing when called; what counts is its capture, the strong reference that
  // lets the weak ones in the other handlers lock while the root exists.
  e->root->signal_unmap().connect([e] {});
  e->root->show_all();
  buildMedal(e);
  Shell s;
  s.name = "medal-editor";
  s.title = existing ? "Editar resultado" : "Novo resultado";
  s.icon = kSeMedal;
  s.body = e->root;
  s.actions = {e->save};
  s.footerLeft = e->del;
  return openShell(context, s);
}

// Lets the user choose the olympiads shown under the name. Nothing is written here: the choice is
// the modal's result, and storing it is up to the caller.
PushResult pickFeaturedOlympiads(Gtk::Widget& context, std::vector<OlympiadRef> current) {
  struct State {
    std::vector<OlympiadRef> picked;
    Gtk::Label* count = nullptr;
    OlympiadPickList* list = nullptr;
  };
  auto st = std::make_shared<State>();
  st->picked = std::move(current);
  auto* root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  root->set_name("featured-picker");
  auto* intro = plain("Até " + std::to_string(sc::kFeaturedCap) +
                          ". Elas aparecem como etiqueta embaixo do seu nome, na ordem em que "
                          "você tocar.",
                      ProfileType::body(14));
  intro->set_line_wrap(true);
  root->pack_start(*intro, Gtk::PACK_SHRINK);
  st->count = plain("", ProfileType::caption());
  st->count->set_name("featured-count");
  // Holds the state strongly, and a copy sits in the list's handler. No cycle comes of it, since
  // State points to the list with a plain pointer and does not own it.
  auto ids = [st] {
    std::vector<std::string> out;
    for (const auto& o : st->picked) out.push_back(o.id);
    return out;
  };
  std::weak_ptr<State> weak = st;
  st->list = Gtk::make_managed<OlympiadPickList>(
      [weak, ids](const OlympiadRef& o) {
        auto p = weak.lock();
        if (!p) return;
        // Comes first, as both the counter and ids() read the changed picks. Passing the ids on
        // makes the list rebuild its rows, which also dims the others at the cap.
        sc::toggleFeatured(p->picked, o);
        p->count->set_text(sc::ofText(static_cast<int64_t>(p->picked.size()), sc::kFeaturedCap));
        p->list->setSelected(ids());
      },
      sc::kFeaturedCap);
  // Set before the catalogue has loaded; the list marks these rows when they appear.
  st->list->setSelected(ids());
  st->count->set_text(sc::ofText(static_cast<int64_t>(st->picked.size()), sc::kFeaturedCap));
  root->pack_start(*st->list, Gtk::PACK_SHRINK);
  // The button is never disabled here, so an empty choice can be confirmed and closes the modal
  // with an empty list.
  auto* use = Gtk::make_managed<PrimaryButton>("featured-use", "Usar estas", [root, weak] {
    if (auto p = weak.lock()) OverlayHost::closeModalOf(*root, p->picked);
  });
  root->signal_unmap().connect([st] {});
  root->show_all();
  Shell s;
  s.name = "featured-picker";
  s.title = "Suas olimpíadas";
  s.icon = kSeTrophy;
  s.body = root;
  s.actions = {use};
  s.footerLeft = st->count;
  return openShell(context, s);
}

PushResult pickShowcaseEmblems(Gtk::Widget& context, std::vector<std::string> pinned,
                               int64_t slots) {
  auto e = std::make_shared<EmblemPicker>();
  // A negative count becomes 0, so the pick, the counter and the check for full slots all work
  // with the same lower limit.
  e->slots = std::max<int64_t>(0, slots);
  e->picked = sc::initialEmblemPick(pinned, e->slots);
  e->root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->set_name("emblem-picker");
  e->alive = widgetLifetime(*e->root);
  e->grid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  e->root->pack_start(*e->grid, Gtk::PACK_SHRINK);
  e->count = plain("", ProfileType::caption());
  e->count->set_name("emblem-picker-count");
  std::weak_ptr<EmblemPicker> weak = e;
  auto* confirm =
      Gtk::make_managed<PrimaryButton>("emblem-picker-confirm", "Fixar na vitrine", [weak] {
        // Closes the modal with the picked ids in badge order. The button also works while the
        // emblems are still loading, and then returns the picks the modal opened with.
        if (auto p = weak.lock(); p && p->alive) OverlayHost::closeModalOf(*p->root, p->picked);
      });
  e->root->signal_unmap().connect([e] {});
  // Shows the spinner first, as `owned` has no value yet. The load is started only after the root,
  // the grid, the counter and the observer are in place, since its answer is drawn into them.
  buildPicker(e);
  e->root->show_all();
  spawn(loadPicker(e));
  Shell s;
  s.name = "emblem-picker";
  s.title = "Sua vitrine";
  s.subtitle = "Toque na ordem em que quer mostrar";
  s.sheetSubtitle = "Toque na ordem em que quer mostrar.";
  s.icon = kSeSparkles;
  s.body = e->root;
  s.actions = {confirm};
  s.footerLeft = e->count;
  s.maxWidth = 680;
  return openShell(context, s);
}

}  // namespace pexaro
