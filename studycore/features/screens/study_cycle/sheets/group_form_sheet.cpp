/*
 * Builds the form that creates or edits a study group, as a two-column dialog where DesktopDialog
 * applies and as a bottom sheet elsewhere. One shared GroupFormState carries the choices; the
 * entry point makes the lasting widgets and empty slots, and a rebuild fills the slots with new
 * widgets drawn from that state. A tap edits the state and queues a rebuild for the next idle
 * turn, while the typed name stays in its entry and is read from there. Saving locks the form,
 * awaits the controller, then closes with the group's id or unlocks with an error. The body, name
 * entry and primary button must be set before the first rebuild, which dereferences them.
 */
#include "features/screens/study_cycle/sheets/group_form_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/models/olympiad.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/weight_selector.h"

namespace pexaro {

namespace group_form_detail {

using namespace cycle;

constexpr char32_t kPlusGlyph = 0xE13D, kCheckGlyph = 0xE06C, kCloseGlyph = 0xE1B2,
                   kCalendarGlyph = 0xE063, kTrophyGlyph = 0xE373, kGraduationGlyph = 0xE234,
                   kFreeGlyph = 0xE1F9, kListGlyph = 0xE1D0, kRotateGlyph = 0xE146,
                   kPlanGlyph = 0xE2B9;

// Everything the form knows between two rebuilds. The widgets in the slots are thrown away at each
// rebuild, so a choice that must survive one belongs here. The widget and service pointers are
// plain and own nothing.
struct GroupFormState {
  // Not owned: save and weightField dereference it, so the controller has to outlive the form and
  // a write still in progress.
  StudyCycleController* controller = nullptr;
  // Null makes loadOlympiads fall back to the shared instance.
  OlympiadsService* olympiadsService = nullptr;
  // A copy taken on opening; empty means a new group. While editing, save compares the choices
  // with it to find what changed.
  std::optional<StudyCycleGroup> group;
  bool dialog = false;
  std::string focusKind = "olympiad";
  std::optional<std::string> olympiadId;
  std::string iconName = "target";
  std::string colorHex = "#8B45A3";
  int64_t weight = 6;
  StudyGroupMode mode = StudyGroupMode::rodizio;
  bool phasesOn = true;
  // A chosen date and dateCleared are kept exclusive: picking a date resets the flag, and clearing
  // empties the date as it raises the flag. Both unset means the student has left the date alone,
  // so the field can still show the group's effective date.
  std::optional<DateTime> chosenDate;
  bool dateCleared = false;
  // True from the start of a write until it fails or the form closes. The handlers test it as well
  // as the controls being disabled, because a rebuild that disables them may come later than the
  // tap.
  bool saving = false;
  std::vector<Olympiad> olympiads;
  bool loadingOlympiads = false;
  bool iconsOpen = false;
  bool calendarOpen = false;

  Gtk::Widget* root = nullptr;  // the body: alive while the form is shown
  // Made once and left out of the slots, so its text and caret survive every rebuild.
  Gtk::Entry* name = nullptr;
  // Fixed places in the layout whose contents are replaced by rebuild. headSlot stays null in the
  // dialog, which has a header of its own.
  Gtk::Box *headSlot = nullptr, *modeSlot = nullptr, *focusSlot = nullptr, *dateSlot = nullptr,
           *looksSlot = nullptr, *weightSlot = nullptr, *phasesSlot = nullptr;
  SheetButton* primary = nullptr;
  Gtk::Widget* cancel = nullptr;  // the dialog's "Cancelar" or the sheet's close button
  DesktopDialog* host = nullptr;  // the wide form's dialog, whose header shows the looks chosen
  bool rebuildQueued = false;
  LookMemory looks;  // what the rebuilt pickers showed, so a new choice eases

  bool editing() const { return group.has_value(); }
  // Parsed from the hex at each call, so a rebuild after a colour change tints every part with the
  // new accent.
  Color accent() const { return parseHexColor(colorHex); }
};
using StatePtr = std::shared_ptr<GroupFormState>;

void rebuild(const StatePtr& st);

// Rebuilt on the next turn: the tapped tile is still inside its own handler.
void queueRebuild(const StatePtr& st) {
  // Several changes in one turn share a single rebuild: two taps queue one idle call, and it reads
  // the state as the last tap left it.
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->root);
  // The pending call does not prolong the state's life. It runs only if both the state and the
  // body are still there, since rebuild goes through the body's raw pointer.
  std::weak_ptr<GroupFormState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      // Lowered before rebuilding, so a change raised during the rebuild can queue another one.
      p->rebuildQueued = false;
      rebuild(p);
    }
  });
}

// A tap that changes the form: ignored while saving, then the form redraws.
template <typename F>
std::function<void()> change(const StatePtr& st, F&& f) {
  // The handler holds the state weakly, because the body's own slot is what keeps it alive. If the
  // state has gone, the tap does nothing.
  std::weak_ptr<GroupFormState> weak = st;
  return [weak, f = std::forward<F>(f)] {
    auto p = weak.lock();
    if (!p || p->saving) return;
    f(*p);
    queueRebuild(p);
  };
}

// Swaps a slot's whole content. Null content leaves the slot empty, which is how a section is
// hidden without moving its neighbours' order. A null slot returns at once and does not take the
// content, so callers should not build a widget for one.
void fill(Gtk::Box* slot, Gtk::Widget* content) {
  if (!slot) return;
  // In gtkmm a managed widget taken out with remove stays alive for reuse, so it is deleted here;
  // otherwise every rebuild would leave its old widgets behind. get_children returns a separate
  // list, so removing while looping is allowed.
  for (auto* c : slot->get_children()) slot->remove(*c), delete c;
  if (content) slot->pack_start(*content, false, false);
  slot->show_all();
}

// One tile of a row of exclusive choices. It keeps no selection of its own: the look is fixed when
// it is built, and a new choice shows only because the rebuild makes new tiles.
Surface* choiceTile(const std::string& name, char32_t icon, const std::string& label, bool selected,
                    Color accent, bool enabled, std::function<void()> onTap) {
  auto* t = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  t->set_name(name);
  t->setPadding({8, 12, 8, 12});
  auto* i = Gtk::make_managed<GlyphIcon>(icon, 18, selected ? accent : kSheetGrey);
  i->set_halign(Gtk::ALIGN_CENTER);
  t->box().pack_start(*i, false, false);
  auto* l = sheetLabel(label, 12, selected ? 700 : 500, selected ? kSheetWhite : palette::kGreyCF);
  l->set_halign(Gtk::ALIGN_CENTER);
  t->box().pack_start(*l, false, false);
  // The painter runs long after this function returns, so it copies the flag and the colour
  // instead of referring to locals.
  t->setPainter([selected, accent](cairo_t* cr, double w, double h) {
    if (selected)
      ringedRect(cr, w, h, 12, accent.withOpacity(0.16), accent, 1.6);
    else
      canvas::borderedRect(cr, w, h, 12, palette::kPageBackground, palette::kTileBorder);
  });
  t->setHoverable(enabled);
  t->setEnabled(enabled);
  t->setOnTap(std::move(onTap));
  return t;
}

// Lists the three study modes as cards. Choosing one also decides, at the next rebuild, whether
// the weight and final-stretch sections appear, since both are asked about the mode.
Gtk::Widget* modeSelector(const StatePtr& st) {
  struct ModeRow {
    StudyGroupMode mode;
    // Used only in the widget's name, such as "group-mode-lista"; the state stores the enum.
    const char* wire;
    const char* title;
    const char* desc;
    char32_t icon;
  };
  static const ModeRow kModes[] = {
      {StudyGroupMode::lista, "lista", "Lista",
       "Você marca o que já fez. Sem fila, sem horário. Bom para prova da escola.", kListGlyph},
      {StudyGroupMode::rodizio, "rodizio", "Rodízio",
       "Você diz quantas sessões de cada matéria cabem numa volta e o ciclo intercala. Fechou a "
       "volta, começa outra.",
       kRotateGlyph},
      {StudyGroupMode::planejado, "planejado", "Planejado",
       "O ciclo distribui seu tempo por peso, tamanho dos conteúdos e data da prova, e agenda as "
       "revisões.",
       kPlanGlyph},
  };
  const Color accent = st->accent();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  for (const auto& m : kModes) {
    const bool selected = st->mode == m.mode;
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    card->set_name(std::string("group-mode-") + m.wire);
    card->setPadding({14, 12, 14, 12});
    auto* icon = Gtk::make_managed<GlyphIcon>(m.icon, 18, selected ? accent : kSheetGrey);
    icon->set_valign(Gtk::ALIGN_START);
    card->box().pack_start(*icon, false, false);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    auto* t = sheetLabel(m.title, 13.5, 700, selected ? accent : kSheetWhite);
    t->set_xalign(0);
    text->pack_start(*t, false, false);
    auto* d = sheetLabel(m.desc, 11.5, 400, kSheetGrey, true);
    d->set_xalign(0);
    text->pack_start(*d, false, false);
    card->box().pack_start(*text, true, true);
    card->setPainter([selected, accent](cairo_t* cr, double w, double h) {
      if (selected)
        ringedRect(cr, w, h, 14, accent.withOpacity(0.08), accent, 1.6);
      else
        canvas::borderedRect(cr, w, h, 14, palette::kPageBackground, palette::kDivider);
    });
    card->setHoverable(!st->saving);
    card->setEnabled(!st->saving);
    // The mode is copied into the handler, because the loop's reference should not be relied on
    // once the card is tapped later.
    card->setOnTap(change(st, [mode = m.mode](GroupFormState& s) { s.mode = mode; }));
    col->pack_start(*card, false, false);
  }
  return col;
}

// Applies a change of focus. Leaving "olympiad" forgets the chosen olympiad, so going to "custom"
// and back shows the list with no row marked.
void selectFocus(GroupFormState& s, const std::string& kind) {
  s.focusKind = kind;
  if (kind == "olympiad") return;
  s.olympiadId.reset();
  // The suggested name goes in only when the entry is blank or all spaces; a name already typed is
  // kept.
  if (kind == "enem" && trimmedText(s.name->get_text().raw()).empty()) s.name->set_text("ENEM");
}

// Shows a spinner, a note or the list, in that order of precedence. The note covers an empty list
// as well as a failed load, because loadOlympiads turns a failure into an empty list.
Gtk::Widget* olympiadPicker(const StatePtr& st) {
  const Color accent = st->accent();
  if (st->loadingOlympiads) {
    auto* spin = Gtk::make_managed<ArcSpinner>(18, 2, accent);
    spin->set_halign(Gtk::ALIGN_START);
    spin->set_name("group-olympiads-loading");
    return spin;
  }
  if (st->olympiads.empty()) {
    auto* l = sheetLabel("Não foi possível carregar a lista agora. Use \"Livre\" e digite o nome.",
                         12, 400, kSheetMuted, true);
    l->set_xalign(0);
    return l;
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // olympiadList finds the list by this exact name to keep its scroll position; the two strings
  // must stay the same.
  scroll->set_name("group-olympiads");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // A short list takes its natural height; a longer one stops at 168 and scrolls inside the form.
  scroll->set_max_content_height(168);
  scroll->set_propagate_natural_height(true);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  for (const auto& o : st->olympiads) {
    // An absent id, or one that is not in the list, leaves every row unmarked.
    const bool selected = st->olympiadId && *st->olympiadId == o.id;
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("group-olympiad-" + o.id);
    row->setPadding({12, 9, 12, 9});
    row->box().pack_start(*Gtk::make_managed<GlyphIcon>(selected ? kCheckGlyph : kTrophyGlyph, 16,
                                                        selected ? accent : kSheetGrey),
                          false, false);
    auto* name =
        sheetLabel(o.name, 13, selected ? 700 : 500, selected ? kSheetWhite : palette::kGreyCF);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    name->set_xalign(0);
    row->box().pack_start(*name, true, true);
    row->setPainter([selected, accent](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10,
                           selected ? accent.withOpacity(0.16) : palette::kPageBackground,
                           selected ? accent.withOpacity(0.5) : palette::kRaisedSurface);
    });
    row->setHoverable(!st->saving);
    row->setEnabled(!st->saving);
    // The row copies the whole olympiad, so the handler does not depend on the vector, which
    // loadOlympiads replaces when its answer arrives.
    row->setOnTap(change(st, [o](GroupFormState& s) {
      s.olympiadId = o.id;
      // Unlike the ENEM choice, this overwrites whatever name was typed. The short name is
      // preferred, the full one stands in when it is empty, and either is cut to the entry's
      // limit.
      s.name->set_text(limitChars(o.shortName.empty() ? o.name : o.shortName, kGroupNameMaxChars));
    }));
    list->pack_start(*row, false, false);
  }
  scroll->add(*list);
  return scroll;
}

// Offered only for a new group. While editing it returns null, so the slot is empty and the focus
// cannot be changed here.
Gtk::Widget* focusSection(const StatePtr& st) {
  if (st->editing()) return nullptr;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->pack_start(*sectionTitle("Foco do grupo", st->dialog ? 20 : 18), false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_homogeneous(true);
  struct Focus {
    const char* kind;
    const char* label;
    char32_t icon;
  };
  for (const auto& f :
       {Focus{"olympiad", "Olimpíada", kTrophyGlyph}, Focus{"enem", "ENEM", kGraduationGlyph},
        Focus{"custom", "Livre", kFreeGlyph}}) {
    const std::string kind = f.kind;
    row->pack_start(
        *choiceTile("group-focus-" + kind, f.icon, f.label, st->focusKind == kind, st->accent(),
                    !st->saving, change(st, [kind](GroupFormState& s) { selectFocus(s, kind); })),
        true, true);
  }
  box->pack_start(*row, false, false);
  if (st->focusKind == "olympiad") {
    auto* picker = olympiadPicker(st);
    picker->set_margin_top(12);
    box->pack_start(*picker, false, false);
  }
  return box;
}

// The study day, whatever the machine's zone: late in the Brasília evening a machine on UTC is
// already on the next day.
DateTime localToday() {
  return StudyDay::today();
}

// Turns a date into a plain day count, dropping the time of day, so that range checks compare
// whole days.
int64_t dayNumber(const DateTime& d) {
  const auto f = d.fields();
  return daysFromCivil(f.year, f.month, f.day);
}

// The picker of the exam day: today to today + 1095; a day outside can be seen, not chosen.
Gtk::Widget* datePicker(const StatePtr& st) {
  const DateTime today = localToday();
  // Opens on the chosen date, else the group's effective date, else 30 days from today. Only the
  // calendar's starting position is set: nothing is stored until the button is pressed.
  DateTime initial = st->chosenDate ? *st->chosenDate
                     : st->group && st->group->effectiveTargetDate
                         ? st->group->effectiveTargetDate->toLocal()
                         : today.addUs(30LL * 86'400'000'000LL);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_margin_top(8);
  auto* cal = Gtk::make_managed<Gtk::Calendar>();
  cal->set_name("group-date-calendar");
  const auto f = initial.fields();
  // GtkCalendar counts months from 0 while DateTime counts from 1. March is passed as 2 here, and
  // a month read back as 2 becomes 3 again.
  cal->select_month(static_cast<guint>(f.month - 1), static_cast<guint>(f.year));
  cal->select_day(static_cast<guint>(f.day));
  box->pack_start(*cal, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* note = sheetLabel("", 12, 400, kSheetMuted, true);
  note->set_xalign(0);
  row->pack_start(*note, true, true);
  std::weak_ptr<GroupFormState> weak = st;
  auto* use = Gtk::make_managed<SheetButton>(
      "group-date-use", "Usar esta data", 0, st->accent(), true, [weak, cal] {
        // The raw calendar pointer is usable because the button and the calendar sit in the same
        // box and are discarded together.
        auto p = weak.lock();
        if (!p || p->saving) return;
        guint y = 0, m = 0, d = 0;
        cal->get_date(y, m, d);
        p->chosenDate = DateTime::local(int(y), int(m) + 1, int(d));
        // A newly picked date cancels an earlier removal; with the flag left up, save would send a
        // date and a request to clear it together.
        p->dateCleared = false;
        p->calendarOpen = false;
        queueRebuild(p);
      });
  row->pack_end(*use, false, false);
  box->pack_start(*row, false, false);
  // Both ends are allowed. If today were day 20000, the last day would be 21095: 19999 gets the
  // "from today" note, 21096 the "3 years" note, and both disable the button.
  const int64_t first = dayNumber(today), last = first + 1095;
  auto check = [cal, use, note, first, last] {
    guint y = 0, m = 0, d = 0;
    cal->get_date(y, m, d);
    const int64_t day = daysFromCivil(int(y), int(m) + 1, int(d));
    const bool ok = day >= first && day <= last;
    use->setEnabled(ok);
    note->set_text(day < first  ? "Escolha uma data a partir de hoje."
                   : day > last ? "Escolha uma data nos próximos 3 anos."
                                : "");
  };
  // Changing the month can alter the selected date without a day being clicked, so both signals
  // run the check.
  cal->signal_day_selected().connect(check);
  cal->signal_month_changed().connect(check);
  // The signals were connected after the starting date was set, so the first check is run by hand.
  // An existing exam date already in the past therefore opens with the button disabled.
  check();
  return box;
}

// Shows the exam date and opens the calendar beneath it. The text comes from three sources: the
// date chosen here, the removal flag, and the group's effective date with its estimated mark.
Gtk::Widget* dateField(const StatePtr& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const auto& g = st->group;
  const std::optional<DateTime> effective =
      g && g->effectiveTargetDate ? std::optional(g->effectiveTargetDate->toLocal()) : std::nullopt;
  const std::string text =
      groupDateFieldText(st->chosenDate, st->dateCleared, effective, g && g->targetDateEstimated);
  // Muted text stands for "no date". After a removal the group's effective date still exists in
  // the copy, so the flag has to be tested too, or the field would look filled.
  const bool placeholder = !st->chosenDate && (st->dateCleared || !effective);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  field->set_name("group-date");
  field->setPadding({14, 12, 14, 12});
  field->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCalendarGlyph, 16, kSheetGrey), false,
                          false);
  auto* l = sheetLabel(text, 13, 500, placeholder ? kSheetMuted : kSheetWhite, true);
  l->set_name("group-date-text");
  l->set_xalign(0);
  field->box().pack_start(*l, true, true);
  field->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, palette::kGrey16, palette::kTileBorder);
  });
  field->setHoverable(!st->saving);
  field->setEnabled(!st->saving);
  field->setOnTap(change(st, [](GroupFormState& s) { s.calendarOpen = !s.calendarOpen; }));
  row->pack_start(*field, true, true);
  // Only a date held by the form can be removed; an effective date that is merely displayed gets
  // no button.
  if (st->chosenDate) {
    auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    clear->set_name("group-date-clear");
    clear->set_tooltip_text("Remover data");
    clear->setPadding({12, 12, 12, 12});
    clear->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCloseGlyph, 16, kSheetGrey), false,
                            false);
    clear->setHoverable(!st->saving);
    clear->setEnabled(!st->saving);
    clear->setOnTap(change(st, [](GroupFormState& s) {
      s.chosenDate.reset();
      s.dateCleared = true;
      s.calendarOpen = false;
    }));
    row->pack_start(*clear, false, false);
  }
  box->pack_start(*row, false, false);
  // Whether the calendar is open lives in the state, as the calendar itself is remade at each
  // rebuild. It is left out during a save.
  if (st->calendarOpen && !st->saving) box->pack_start(*datePicker(st), false, false);
  return box;
}

// One square per available icon. The choice is stored as the icon's key, and the glyph is looked
// up from that key wherever the icon is drawn.
Gtk::Widget* iconPicker(const StatePtr& st) {
  std::vector<Gtk::Widget*> dots;
  const Color accent = st->accent();
  for (const auto& [key, glyph] : pickerGroupIcons()) {
    const bool selected = key == st->iconName;
    auto* dot = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    dot->set_name("group-icon-" + std::string(key));
    dot->set_size_request(46, 46);
    auto* i = Gtk::make_managed<GlyphIcon>(glyph, 20, selected ? accent : kSheetGrey);
    i->set_halign(Gtk::ALIGN_CENTER);
    i->set_valign(Gtk::ALIGN_CENTER);
    dot->box().pack_start(*i, true, true);
    dot->setPainter([selected, accent](cairo_t* cr, double w, double h) {
      if (selected)
        ringedRect(cr, w, h, 12, accent.withOpacity(0.2), accent, 1.6);
      else
        canvas::borderedRect(cr, w, h, 12, palette::kSurface, palette::kSurface);
    });
    dot->setHoverable(!st->saving);
    dot->setEnabled(!st->saving);
    dot->setOnTap(change(st, [k = std::string(key)](GroupFormState& s) { s.iconName = k; }));
    dots.push_back(dot);
  }
  return chipWrap(dots);
}

// One dot per colour offered. A stored colour that matches none of the choices leaves every dot
// unmarked, and it is kept until another is tapped.
Gtk::Widget* colourPicker(const StatePtr& st) {
  std::vector<Gtk::Widget*> dots;
  for (auto hex : groupColourChoices()) {
    const bool selected = sameGroupColour(st->colorHex, hex);
    const Color c = parseHexColor(hex);
    auto* dot = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    // Drops the leading "#", so "#8B45A3" would give "group-colour-8B45A3".
    dot->set_name("group-colour-" + std::string(hex.substr(1)));
    dot->set_size_request(40, 40);
    // The form is built again on every change: the dot eases from what it showed (160 ms).
    LookMotion& pick =
        LookMotion::remembered(*dot, "pick", std::chrono::milliseconds(160), curves::easeOut,
                               st->looks, "colour:" + std::string(hex), selected ? 1 : 0);
    // Everything is drawn from one progress value, 0 for plain and 1 for chosen, read again at
    // each paint so that the frames of the easing differ.
    dot->setPainter([&pick, c](cairo_t* cr, double w, double h) {
      const double r = std::min(w, h) / 2;
      const double t = pick.value();
      if (t > 0) {
        canvas::setColour(cr, c.withOpacity(0.5 * t));
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * G_PI);
        cairo_fill(cr);
      }
      canvas::setColour(cr, c);
      // On a 40 by 40 dot r is 20. Unchosen, the disc fills all 20; chosen, it shrinks to 17,
      // leaving a 3-wide halo at half opacity, with the white ring at 15.8 inside it.
      cairo_arc(cr, w / 2, h / 2, r - 3 * t, 0, 2 * G_PI);
      cairo_fill(cr);
      if (t <= 0) return;
      canvas::setColour(cr, kSheetWhite.withOpacity(t));
      cairo_set_line_width(cr, 2.4);
      cairo_arc(cr, w / 2, h / 2, r - 4.2, 0, 2 * G_PI);
      cairo_stroke(cr);
      // The check mark.
      cairo_set_line_width(cr, 2.4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // With the centre at 20, 20 the mark runs from 14, 20 down to 18.5, 24.5 and up to 26.5, 16.
      cairo_move_to(cr, w / 2 - 6, h / 2);
      cairo_line_to(cr, w / 2 - 1.5, h / 2 + 4.5);
      cairo_line_to(cr, w / 2 + 6.5, h / 2 - 4);
      cairo_stroke(cr);
    });
    dot->setHoverable(!st->saving);
    dot->setEnabled(!st->saving);
    dot->setOnTap(change(st, [h = std::string(hex)](GroupFormState& s) { s.colorHex = h; }));
    dots.push_back(dot);
  }
  return chipWrap(dots);
}

// The dialog has room for both pickers in the open. The sheet folds them into one tile whose open
// state is kept in GroupFormState, so picking an icon does not close it.
Gtk::Widget* looks(const StatePtr& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (st->dialog) {
    box->pack_start(*sectionTitle("Ícone", 20), false, false);
    box->pack_start(*iconPicker(st), false, false);
    box->pack_start(*sectionTitle("Cor", 16), false, false);
    box->pack_start(*colourPicker(st), false, false);
    return box;
  }
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  inner->pack_start(*iconPicker(st), false, false);
  inner->pack_start(*sectionTitle("Cor", 16), false, false);
  inner->pack_start(*colourPicker(st), false, false);
  auto* tile = collapsibleTile("group-looks", groupIconGlyph(st->iconName), st->accent(),
                               "Ícone e cor", "", st->iconsOpen, inner,
                               change(st, [](GroupFormState& s) { s.iconsOpen = !s.iconsOpen; }));
  tile->set_margin_top(18);
  box->pack_start(*tile, false, false);
  return box;
}

// Returns null when groupFormShowsWeight says the weight is not needed, judged by the number of
// active groups and the mode. The stored weight remains and is still sent by save. A controller
// with no state yet counts as zero groups.
Gtk::Widget* weightField(const StatePtr& st) {
  const auto& state = st->controller->state();
  if (!groupFormShowsWeight(state ? state->activeGroups : 0, st->mode)) return nullptr;
  std::weak_ptr<GroupFormState> weak = st;
  auto* w = Gtk::make_managed<WeightSelector>(
      "group-weight", st->weight,
      [weak](int64_t v) {
        auto p = weak.lock();
        if (!p || p->saving) return;
        // This callback receives a value, so it does not go through change, but it repeats the
        // same rules: nothing without a state, nothing while saving, then a queued rebuild.
        p->weight = v;
        queueRebuild(p);
      },
      "Peso do grupo",
      "Divide seu tempo disponível entre os grupos ativos. Peso maior = fatia maior da semana.",
      st->accent(), !st->saving, &st->looks);
  w->set_margin_top(20);
  return w;
}

// Hidden for modes that have no use for the switch; phasesOn keeps its value meanwhile, so
// returning to a mode that shows it restores the earlier setting.
Gtk::Widget* phasesField(const StatePtr& st) {
  if (!groupFormShowsPhasesSwitch(st->mode)) return nullptr;
  std::weak_ptr<GroupFormState> weak = st;
  auto* row = switchRow(
      "group-phases", "Reta final automática",
      "Nas últimas 6 semanas antes da prova, conteúdo novo só do que mais cai, em blocos de "
      "questões, e o que você já aprendeu ganha treino. Na semana da prova, só revisão.",
      st->phasesOn, !st->saving, [weak](bool on) {
        // No rebuild is queued, since no other part of the form is drawn from this value.
        auto p = weak.lock();
        if (!p || p->saving) return;
        p->phasesOn = on;
      });
  row->set_margin_top(20);
  return row;
}

// The sheet's own heading, remade at each rebuild so that the icon and colour just chosen appear
// in it. The dialog gets the same effect through setHeaderLook.
Gtk::Widget* head(const StatePtr& st) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  const Color accent = st->accent();
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(40, 40);
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, accent.withOpacity(0.16));
    cairo_fill(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(groupIconGlyph(st->iconName), 20, accent);
  icon->set_name("group-head-icon");
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, true, true);
  row->pack_start(*tile, false, false);
  auto* title =
      sheetLabel(st->editing() ? "Editar grupo" : "Novo grupo de estudo", 17, 700, kSheetWhite);
  title->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*title, true, true);
  title->set_xalign(0);
  return row;
}

// Puts a list made anew back where the old one was scrolled, once its rows reach that far: a new
// list starts at its top, and the row just chosen (with the keys on it) would leave the view.
void keepScrolledAt(Gtk::ScrolledWindow* scroll, double value) {
  // Zero is where a new list starts, so there is nothing to restore; it is also what rebuild
  // passes when there was no list before.
  if (!scroll || value <= 0) return;
  Glib::RefPtr<Gtk::Adjustment> adj = scroll->get_vadjustment();
  auto reach = [adj, value] {
    // The furthest scroll position is the content's height less the visible page. With a page of
    // 168 and a target of 200, a height of 168 allows only 0 and must wait, while 400 allows 232
    // and is enough. The half unit absorbs rounding.
    if (adj->get_upper() - adj->get_page_size() < value - 0.5) return false;
    adj->set_value(value);
    return true;
  };
  if (reach()) return;
  // The handler has to disconnect itself, but the connection exists only after connect returns, so
  // both share it through this pointer. Without the disconnect, later size changes would pull the
  // list back from where the student scrolled it.
  auto once = std::make_shared<sigc::connection>();
  *once = adj->signal_changed().connect([reach, once] {
    if (reach()) once->disconnect();
  });
}

// Searches the widget tree depth first for the named list. It returns null when the focus section
// is hidden, shows another focus, or holds the spinner or note instead.
Gtk::ScrolledWindow* olympiadList(Gtk::Widget* from) {
  if (!from) return nullptr;
  if (from->get_name() == "group-olympiads") return dynamic_cast<Gtk::ScrolledWindow*>(from);
  auto* c = dynamic_cast<Gtk::Container*>(from);
  if (!c) return nullptr;
  for (Gtk::Widget* child : c->get_children())
    if (auto* found = olympiadList(child)) return found;
  return nullptr;
}

// Redraws the form from the state. The focus path and scroll position are read first, because
// filling the slots destroys the widgets they come from, and are restored last, once the
// replacements exist.
void rebuild(const StatePtr& st) {
  // The parts are made anew (a choice, the olympiads' list arriving): the keys go back to the
  // control of the same name, not to nothing, and the olympiads' list stays where it was.
  auto& root = dynamic_cast<Gtk::Container&>(*st->root);
  const std::vector<std::string> focus = focusPathIn(root);
  Gtk::ScrolledWindow* oldList = olympiadList(st->focusSlot);
  const double listAt = oldList ? oldList->get_vadjustment()->get_value() : 0.0;
  const bool busy = st->saving;
  // The heading is built only if there is a slot to take it, as fill would not adopt it otherwise.
  fill(st->headSlot, st->headSlot ? head(st) : nullptr);
  // Still null at the dialog's first rebuild, which comes before the dialog is made; its config
  // carries the same icon and accent.
  if (st->host) st->host->setHeaderLook(groupIconGlyph(st->iconName), st->accent());
  fill(st->modeSlot, modeSelector(st));
  fill(st->focusSlot, focusSection(st));
  fill(st->dateSlot, dateField(st));
  fill(st->looksSlot, looks(st));
  fill(st->weightSlot, weightField(st));
  fill(st->phasesSlot, phasesField(st));
  // The entry and the primary button are updated in place, not replaced. That lets save call
  // rebuild directly, although it may be running from a handler of one of them.
  st->name->set_sensitive(!busy);
  st->primary->setText(std::string(groupFormPrimaryLabel(busy, st->editing())));
  st->primary->setFill(st->accent());
  st->primary->setBusy(busy);
  if (auto* c = dynamic_cast<CardSurface*>(st->cancel)) c->setEnabled(!busy);
  keepScrolledAt(olympiadList(st->focusSlot), listAt);
  restoreFocus(root, focus);
}

// Fetches the olympiads for a new group. The state is taken by value so that the coroutine owns a
// share of it across the wait; a reference could dangle.
Task<void> loadOlympiads(StatePtr st) {
  auto alive = widgetLifetime(*st->root);
  st->loadingOlympiads = true;
  std::vector<Olympiad> list;
  try {
    auto& service = st->olympiadsService ? *st->olympiadsService : OlympiadsService::instance();
    list = co_await service.getList();
  } catch (...) {
    list.clear();  // the picker says so and the student can choose "Livre"
  }
  // Checked before anything else after the wait, because queueRebuild dereferences the body.
  if (!alive) co_return;
  st->olympiads = std::move(list);
  st->loadingOlympiads = false;
  queueRebuild(st);
}

// Writes the form through the controller, from the primary button or Enter in the name entry. It
// takes its share of the state by value, so the state lasts through the awaits even if the form is
// destroyed.
Task<void> save(StatePtr st) {
  // Enter pressed twice, or Enter and then the button, must not create two groups. The flag is
  // raised before the first await, so a second call ends here.
  if (st->saving) co_return;
  const std::string label = trimmedText(st->name->get_text().raw());
  Gtk::Widget* anchor = st->root;
  // The name is the only field checked here. Spaces alone count as blank, and the form has not
  // been locked yet, so returning leaves it usable.
  if (label.empty()) {
    AppMessage::warning(*anchor, "Dê um nome ao grupo.");
    co_return;
  }
  auto alive = widgetLifetime(*anchor);
  st->saving = true;
  st->calendarOpen = false;
  // Immediate rather than queued, so the controls are already disabled when the first write
  // starts.
  rebuild(st);
  auto* c = st->controller;
  std::optional<std::string> id;
  bool phaseFailed = false;
  if (!st->editing()) {
    id = co_await c->createGroup(label, st->iconName, st->colorHex, st->weight, st->focusKind,
                                 st->focusKind == "olympiad" ? st->olympiadId : std::nullopt,
                                 st->chosenDate, st->mode);
    // The final stretch is a separate write that needs the new group's id, so it follows a
    // successful creation and is made only when the switch is off. Its failure does not undo the
    // group; it is remembered for the message.
    if (id && !st->phasesOn) phaseFailed = !co_await c->setGroupPhaseMode(*id, false);
  } else {
    const auto& g = *st->group;
    StudyGroupUpdate u;
    u.label = label;
    u.iconName = st->iconName;
    u.colorHex = st->colorHex;
    u.weight = st->weight;
    u.targetDate = st->chosenDate;
    // Picking a date sends the date with this false, removing it sends no date with this true, and
    // a date left unset and untouched sends neither.
    u.clearTargetDate = st->dateCleared;
    // The mode goes into the update only when it differs from the copy taken on opening.
    if (st->mode != g.mode) u.mode = st->mode;
    if (co_await c->updateGroup(g.id, u)) {
      id = g.id;
      // Any phase mode other than "off" counts as on. A stored "off" with the switch now on
      // differs and sends true; an unchanged switch sends nothing.
      const bool wasOn = g.phaseMode != "off";
      if (st->phasesOn != wasOn) phaseFailed = !co_await c->setGroupPhaseMode(g.id, st->phasesOn);
    }
  }
  // The form may have closed during the writes. The lifetime is tested first, since the anchor may
  // no longer exist; an unmapped form is closed too, so there is nothing left to close or to show
  // a message on.
  if (!alive || !anchor->get_mapped()) co_return;
  if (id) {
    // The group is saved; a final stretch left in its old state is said, not hidden.
    std::optional<std::string> phaseError;
    if (phaseFailed)
      phaseError = "Grupo salvo, mas a reta final não foi alterada. " +
                   c->error().value_or(std::string(kStudyCycleGenericError));
    // Found before closing, because the anchor belongs to the modal that is about to go. The
    // message is then shown on the screen that remains.
    Gtk::Widget* screen = OverlayHost::of(*anchor);
    // Closing with the id tells a saved group from a cancelled form, which closes without a value.
    OverlayHost::closeModalOf(*anchor, *id);
    if (phaseError && screen) AppMessage::error(*screen, *phaseError);
    co_return;
  }
  // Unlocks the form with the student's choices still in place, so the save can be tried again.
  st->saving = false;
  rebuild(st);
  AppMessage::error(*anchor, c->error().value_or("Não foi possível salvar o grupo."));
}

}  // namespace group_form_detail

// Opens the form and returns the result of showing it. The group is copied, but the controller is
// kept by address. The steps have an order: state, lasting widgets, body, layout, first rebuild,
// then the olympiads' load and the display.
PushResult GroupFormSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                const std::optional<StudyCycleGroup>& group,
                                OlympiadsService* olympiads) {
  using namespace group_form_detail;
  auto st = std::make_shared<GroupFormState>();
  st->controller = &controller;
  st->olympiadsService = olympiads;
  st->group = group;
  // Decided once on opening: the layouts differ in slots and header, so resizing the window later
  // does not switch between them.
  st->dialog = DesktopDialog::applies(context);
  if (group) {
    st->focusKind = group->focusKind;
    st->olympiadId = group->focusOlympiadId;
    st->iconName = group->iconName;
    st->colorHex = group->colorHex;
    st->weight = group->weight;
    st->mode = group->mode;
    st->phasesOn = group->phaseMode != "off";
    // Only a date set on the group itself becomes the chosen one. An effective date without it is
    // displayed by dateField but not sent back by save as though the student had picked it.
    if (group->targetDate) st->chosenDate = group->targetDate->toLocal();
  }
  std::weak_ptr<GroupFormState> weak = st;
  auto slot = [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0); };
  st->modeSlot = slot();
  st->focusSlot = slot();
  st->dateSlot = slot();
  st->looksSlot = slot();
  st->weightSlot = slot();
  st->phasesSlot = slot();
  st->name = sheetEntry("group-name", "Ex: OBMEP, ENEM, Revisão de Física",
                        static_cast<int>(kGroupNameMaxChars), true);
  // The entry's length limit governs typing; a longer stored name is shortened before it is put
  // in.
  if (group) st->name->set_text(limitChars(group->label, kGroupNameMaxChars));
  st->name->signal_activate().connect([weak] {
    if (auto p = weak.lock()) spawn(save(p));
  });
  st->primary = Gtk::make_managed<SheetButton>(
      "group-save", std::string(groupFormPrimaryLabel(false, st->editing())),
      st->editing() ? kCheckGlyph : kPlusGlyph, st->accent(), true, [weak] {
        if (auto p = weak.lock()) spawn(save(p));
      });

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(st->dialog ? "group-form-dialog" : "group-form-sheet");
  st->root = body;
  // The body holds the state: it goes when the form does.
  body->signal_unmap().connect([st] {});
  if (st->dialog) {
    auto* cols = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 28);
    cols->set_homogeneous(true);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    left->pack_start(*sectionTitle("Como você quer estudar"), false, false);
    left->pack_start(*st->modeSlot, false, false);
    left->pack_start(*st->focusSlot, false, false);
    left->pack_start(*st->phasesSlot, false, false);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    right->pack_start(*sectionTitle("Nome"), false, false);
    right->pack_start(*st->name, false, false);
    right->pack_start(*sectionTitle("Data da prova (opcional)", 20), false, false);
    right->pack_start(*st->dateSlot, false, false);
    right->pack_start(*st->weightSlot, false, false);
    right->pack_start(*st->looksSlot, false, false);
    cols->pack_start(*left, true, true);
    cols->pack_start(*right, true, true);
    body->pack_start(*cols, false, false);
    DesktopDialogConfig config;
    config.icon = groupIconGlyph(st->iconName);
    config.accent = st->accent();
    config.title = st->editing() ? "Editar grupo" : "Novo grupo de estudo";
    if (group) config.subtitle = group->label;
    config.child = body;
    config.maxWidth = 940;
    // Closes the modal without an id, so the caller sees no saved group. rebuild disables it
    // during a write.
    auto* cancel = Gtk::make_managed<SheetButton>("group-cancel", "Cancelar", 0, kSheetGrey, false,
                                                  [body] { OverlayHost::closeModalOf(*body); });
    st->cancel = cancel;
    config.actions = {cancel, st->primary};
    // Fills the slots before the dialog is made, so it is first shown with its contents.
    rebuild(st);
    body->show_all();
    // Only a new group has the focus section that uses this list, so editing skips the request.
    if (!group) spawn(loadOlympiads(st));
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    st->host = dlg;
    auto result = DesktopDialog::show(context, *dlg, true);
    return result;
  }

  // Created only for the sheet; its being set is what makes rebuild draw the heading.
  st->headSlot = slot();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*st->headSlot, true, true);
  auto* close = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  close->set_name("group-close");
  close->set_tooltip_text("Fechar");
  close->setPadding({8, 8, 8, 8});
  close->set_valign(Gtk::ALIGN_CENTER);
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCloseGlyph, 18, kSheetGrey), false, false);
  close->setHoverable(true);
  close->setOnTap([body] { OverlayHost::closeModalOf(*body); });
  // Kept so that rebuild can disable closing by this button while a write is in progress, as it
  // does with the dialog's cancel button.
  st->cancel = close;
  header->pack_end(*close, false, false);
  header->set_margin_bottom(14);

  body->pack_start(*sectionTitle("Como você quer estudar"), false, false);
  body->pack_start(*st->modeSlot, false, false);
  body->pack_start(*st->focusSlot, false, false);
  body->pack_start(*sectionTitle("Nome", 18), false, false);
  body->pack_start(*st->name, false, false);
  body->pack_start(*sectionTitle("Data da prova (opcional)", 18), false, false);
  body->pack_start(*st->dateSlot, false, false);
  body->pack_start(*st->looksSlot, false, false);
  body->pack_start(*st->weightSlot, false, false);
  body->pack_start(*st->phasesSlot, false, false);

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->pack_start(*header, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->add(*body);
  // The body is laid out at its natural height and scrolls as a whole. At its minimum (the
  // viewport's default), a body taller than the sheet squeezes the olympiads' list inside it,
  // the one part that can shrink, to a single row.
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(scroll->get_child()))
    viewport->set_vscroll_policy(Gtk::SCROLL_NATURAL);
  content->pack_start(*scroll, true, true);
  st->primary->set_margin_top(16);
  // The button stays outside the scrolled area, as the header does, so both remain in view while
  // the body scrolls.
  content->pack_start(*st->primary, false, false);
  auto* panel = sheetPanel("group-form-panel", *content);
  rebuild(st);
  panel->show_all();
  if (!group) spawn(loadOlympiads(st));
  SheetOptions options;
  // A bottom sheet's own cap: narrow windows (below the dialog's 700) are spanned edge to edge.
  // Narrower, the page's card behind showed its edges and corners around the sheet's top.
  options.maxWidth = 640;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
