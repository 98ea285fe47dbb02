/*
 * Builds the section for the current day: a header with a pill for changing the minutes, a
 * progress line, rows for finished and upcoming blocks, and a collapsible list of overflow blocks.
 * The constructor and update() both store the data and actions and then call rebuild(), which
 * throws the old widgets away and makes new ones. What has to last across rebuilds therefore lives
 * in the section itself: the expanded flag and the remembered chevron position. Row handlers
 * capture the section and a copy of their block, and look up the action when tapped. While the
 * actions are marked busy, the pill and the block rows are built without tap handlers.
 */
#include "features/screens/study_cycle/home/cycle_today_section.h"

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"

namespace pexaro {

namespace {

constexpr Color kTsGold{palette::kAccentGold};
constexpr Color kTsPurple{palette::kBrandPurple};
constexpr Color kTsLilac{palette::kLightPurple};
constexpr Color kTsGrey{palette::kSecondaryText};
constexpr Color kTsMuted{palette::kTertiaryText};
constexpr Color kTsGreen{palette::kSuccess};
constexpr char32_t kTsIconSun = 0xE178;
constexpr char32_t kTsIconClock = 0xE087;
constexpr char32_t kTsIconCheck = 0xE06C;
constexpr char32_t kTsIconBadge = 0xE241;  // badge-check
constexpr char32_t kTsIconPlus = 0xE13D;
constexpr char32_t kTsIconDown = 0xE06D;
// Shared by agenda and done rows, so the coloured bars of both kinds start a fixed distance after
// the time.
constexpr double kTsTimeColumn = 46;

Gtk::Label* tsLabel(const std::string& text, double size, int weight, Color colour,
                    bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  // A label either wraps or is cut with an ellipsis, never both; the looser line height matters
  // only for wrapped text.
  st.ellipsize = !wrap;
  st.wrap = wrap;
  if (wrap) st.lineHeight = 1.4;
  return styledLabel(text, st);
}

// Adds to the label's own style attributes.
void tsAddAttr(Gtk::Label& l, PangoAttribute* attr) {
  // This list belongs to the label, so a copy is extended and set instead. Starting from the copy
  // keeps the font and colour that styledLabel may have put there.
  PangoAttrList* own = gtk_label_get_attributes(l.gobj());
  PangoAttrList* list = own ? pango_attr_list_copy(own) : pango_attr_list_new();
  // The list takes ownership of attr, so callers must not free it or pass it twice.
  pango_attr_list_insert(list, attr);
  gtk_label_set_attributes(l.gobj(), list);
  // The label holds its own reference to the new list by now; this gives up the local one.
  pango_attr_list_unref(list);
}

Gtk::Label* tsTime(const std::string& text, Color colour) {
  Gtk::Label* l = tsLabel(text, 12.5, 600, colour);
  l->set_size_request(static_cast<int>(kTsTimeColumn), -1);
  l->set_xalign(0);
  // Tabular digits: the times of the rows line up.
  tsAddAttr(*l, pango_attr_font_features_new("tnum"));
  return l;
}

Gtk::DrawingArea* tsBar(Color colour, int height) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  // Without a window the bar paints straight onto its parent's, so a row's hover veil shows
  // through around it.
  gtk_widget_set_has_window(GTK_WIDGET(bar->gobj()), FALSE);
  bar->set_size_request(3, height);
  bar->set_valign(Gtk::ALIGN_CENTER);
  // The raw bar pointer is good for as long as the handler can run, because the handler is
  // connected to that same bar.
  bar->signal_draw().connect([bar, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::roundedRect(cr->cobj(), 0, 0, bar->get_allocated_width(), bar->get_allocated_height(),
                        1.5);
    canvas::setColour(cr->cobj(), colour);
    cairo_fill(cr->cobj());
    return true;
  });
  return bar;
}

Surface* tsIconButton(char32_t icon, Color colour, bool enabled, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->setPadding({8, 8, 8, 8});
  b->setHoverable(enabled);
  b->setPainter([b](cairo_t* c, double w, double h) {
    // The round backdrop is there only under the pointer; otherwise the glyph stands alone.
    if (!b->hovered()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
    canvas::setColour(c, palette::kDivider);
    cairo_fill(c);
  });
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, enabled ? colour : kTsMuted),
                      Gtk::PACK_SHRINK);
  // A disabled button gets no handler at all, besides the muted glyph and the disabled state.
  if (enabled) b->setOnTap(std::move(onTap));
  b->setEnabled(enabled);
  b->set_valign(Gtk::ALIGN_CENTER);
  return b;
}

// A block still to do today: its time, its title and meta line, "Já fiz".
Surface* tsAgendaRow(const StudyBlock& b, std::optional<std::string> time, bool busy,
                     std::function<void()> onTap, std::function<void()> onDone) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("today-agenda-" + b.id);
  row->setPadding({16, 8, 8, 8});
  row->setHoverable(!busy);
  // The hover veil eases in and out over 120 ms.
  LookMotion& hover = LookMotion::hover(*row, std::chrono::milliseconds(120));
  row->setPainter([&hover](cairo_t* c, double w, double h) {
    if (hover.value() <= 0) return;
    cairo_rectangle(c, 0, 0, w, h);
    // The veil reaches half opacity at most: when the hover value is 0.5 it is painted at 0.25.
    canvas::setColour(c, palette::kRaisedSurface.withOpacity(0.5 * hover.value()));
    cairo_fill(c);
  });
  // Without a time a dash fills the same fixed column, so the titles stay aligned with the timed
  // rows.
  row->box().pack_start(*(time ? tsTime(*time, kTsGrey) : tsTime("—", kTsMuted)), Gtk::PACK_SHRINK);
  row->box().pack_start(*tsBar(b.color(), 30), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*tsLabel(cycleBlockName(b), 14, 600, palette::kWhite), Gtk::PACK_SHRINK);
  texts->pack_start(*tsLabel(agendaMetaLine(b), 12, 400, kTsMuted), Gtk::PACK_SHRINK);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  Surface* done = tsIconButton(kTsIconCheck, kTsGrey, !busy, std::move(onDone));
  done->set_name("today-done-" + b.id);
  OverlayHost::attachTooltip(*done, "Já fiz");
  row->box().pack_start(*done, Gtk::PACK_SHRINK);
  // While an action is running the row stays visible but has no tap, no hover and a disabled check
  // button, so a second action cannot be started from it.
  if (!busy) row->setOnTap(std::move(onTap));
  row->setEnabled(!busy);
  return row;
}

// A block done today: its time, its struck title, the timer badge, undo or a check.
Gtk::Widget* tsDoneRow(const StudyBlock& b, bool busy, std::function<void()> onUndo) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("today-done-row-" + b.id);
  row->set_margin_start(16);
  row->set_margin_end(12);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  row->pack_start(*tsTime(doneRowTime(b), kTsMuted), Gtk::PACK_SHRINK);
  row->pack_start(*tsBar(b.color().withOpacity(0.35), 20), Gtk::PACK_SHRINK);
  auto* title = tsLabel(cycleBlockName(b), 13.5, 500, kTsMuted);
  // Added to the existing attributes; replacing the list would lose the title's size and weight.
  tsAddAttr(*title, pango_attr_strikethrough_new(TRUE));
  row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  if (b.doneWithTimer()) {
    auto* badge = Gtk::make_managed<GlyphIcon>(kTsIconBadge, 16, kTsGold);
    badge->set_valign(Gtk::ALIGN_CENTER);
    badge->set_has_tooltip(true);
    badge->set_tooltip_text("Feito com cronômetro: vale XP quando a rodada fechar");
    row->pack_start(*badge, Gtk::PACK_SHRINK);
  }
  // An empty callback means this block can no longer be undone, and a plain check takes the
  // button's place.
  if (onUndo) {
    // While busy, the undo button keeps its place but loses its callback and is dimmed, so the row
    // does not change its layout during the action.
    Surface* undo = kitButton("Desfazer", KitButtonKind::text,
                              busy ? std::function<void()>() : std::move(onUndo), 12.5);
    undo->set_name("today-undo-" + b.id);
    undo->setEnabled(!busy);
    if (busy) undo->set_opacity(0.5);
    row->pack_start(*undo, Gtk::PACK_SHRINK);
  } else {
    auto* check = Gtk::make_managed<GlyphIcon>(kTsIconCheck, 16, kTsGreen);
    check->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*check, Gtk::PACK_SHRINK);
  }
  return row;
}

}  // namespace

CycleTodaySection::CycleTodaySection(const CycleHomeData& data, CycleHomeActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), data_(data), actions_(std::move(actions)) {
  set_name("cycle-today");
  rebuild();
}

void CycleTodaySection::update(const CycleHomeData& data, CycleHomeActions actions) {
  // Data and actions must both be replaced before the rebuild, which reads them. expanded_ and
  // looks_ are left alone, which is what keeps the overflow list open or closed.
  data_ = data;
  actions_ = std::move(actions);
  rebuild();
}

void CycleTodaySection::rebuild() {
  // get_children() returns a separate vector, so children can be removed during the loop. gtkmm
  // keeps a managed widget alive when it is removed, hence the explicit delete.
  for (Gtk::Widget* c : get_children()) {
    remove(*c);
    delete c;
  }
  const StudyCycleToday* today = data_.today();
  if (!today) return;  // nothing to say without today's record
  const bool busy = actions_.busy;

  const bool hasOverride = today->todayOverride.has_value();
  // The handler reads actions_ through this when tapped, and checks that the action is set, since
  // an action may be left empty.
  Surface* pill = cyclePill(
      kTsIconClock, todayOverrideLabel(today->todayOverride), hasOverride ? kTsLilac : kTsGrey,
      busy ? std::function<void()>() : [this] {
        if (actions_.onPickTodayMinutes) spawn(actions_.onPickTodayMinutes());
      });
  pill->set_name("today-override");
  pill->setEnabled(!busy);
  pill->set_valign(Gtk::ALIGN_CENTER);
  pack_start(
      *cycleSectionTitle(kTsIconSun, "HOJE", todayDateLabel(today->weekday, today->today), pill),
      Gtk::PACK_SHRINK);

  auto* panel = Gtk::make_managed<CyclePanel>(
      CyclePanelStyle{EdgeInsets::all(0), std::nullopt, std::nullopt, false});
  Gtk::Box& col = panel->box();

  // Minutes line and bar.
  const int64_t done = data_.todayDoneMinutes();
  const int64_t available = today->availableMinutes;
  const double p = todayProgress(done, available);
  auto* minutes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  minutes->set_margin_start(16);
  minutes->set_margin_end(16);
  minutes->set_margin_top(14);
  // The available time is checked as well as p, so a day with no time available never shows its
  // minutes in gold.
  auto* big = tsLabel(cycle::hm(static_cast<int>(done)), 24, 700,
                      available > 0 && p >= 1 ? kTsGold : palette::kWhite);
  big->set_name("today-done-minutes");
  minutes->pack_start(*big, Gtk::PACK_SHRINK);
  auto* target = tsLabel(todayTargetLabel(available, today->isRestDay), 13, 500, kTsGrey);
  target->set_valign(Gtk::ALIGN_BASELINE);
  minutes->pack_start(*target, Gtk::PACK_SHRINK);
  // An empty expanding box takes the spare width and pushes the remaining-time label to the right
  // edge.
  minutes->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  if (auto left = todayRemainingLabel(today->remainingMinutesToday, today->flexible)) {
    auto* l = tsLabel(*left, 13, 600, kTsLilac);
    l->set_valign(Gtk::ALIGN_BASELINE);
    minutes->pack_start(*l, Gtk::PACK_SHRINK);
  }
  col.pack_start(*minutes, Gtk::PACK_SHRINK);
  // With no minutes available there is nothing to measure against, so the bar is left out.
  if (available > 0) {
    // A new bar is made on each rebuild, so its fill grows from zero again; its setValue is not
    // used here.
    auto* bar = Gtk::make_managed<CycleProgressBar>(p, p >= 1 ? kTsGold : kTsPurple, 4);
    bar->set_margin_start(16);
    bar->set_margin_end(16);
    bar->set_margin_top(8);
    col.pack_start(*bar, Gtk::PACK_SHRINK);
  }
  if (auto windows = todayWindowsLine(today->windows, today->flexible)) {
    auto* l = tsLabel(*windows, 12, 400, kTsMuted);
    l->set_margin_start(16);
    l->set_margin_end(16);
    l->set_margin_top(8);
    col.pack_start(*l, Gtk::PACK_SHRINK);
  }
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  rows->set_margin_top(8);
  for (const StudyBlock& b : today->doneToday) {
    std::function<void()> undo;
    // Whether undo is possible is asked while building, not when tapped. When a block stops being
    // undoable, the button goes away only with the next rebuild.
    if (actions_.canUndo && actions_.canUndo(b.id))
      undo = [this, b] {
        if (actions_.onUndo) spawn(actions_.onUndo(b));
      };
    rows->pack_start(*tsDoneRow(b, busy, std::move(undo)), Gtk::PACK_SHRINK);
  }
  // Shared by the upcoming and the overflow rows, which differ only in whether a time is passed.
  auto agendaRow = [this, busy](const StudyAgendaItem& item, std::optional<std::string> time) {
    // The handlers need their own copy: the upcoming and overflow lists are local to rebuild() and
    // are gone by the time a row is tapped.
    const StudyBlock b = item.block;
    return tsAgendaRow(
        b, std::move(time), busy,
        [this, b] {
          // Studying is a plain call, while completing, like undo and the minutes pill, returns
          // something that is handed to spawn.
          if (actions_.onStudy) actions_.onStudy(b);
        },
        [this, b] {
          if (actions_.onComplete) spawn(actions_.onComplete(b));
        });
  };
  const std::vector<StudyAgendaItem> upcoming = data_.todayUpcoming();
  for (const StudyAgendaItem& item : upcoming)
    rows->pack_start(*agendaRow(item, item.startLabel()), Gtk::PACK_SHRINK);
  // Overflow blocks do not count here, so the empty line can appear above a filled overflow list.
  if (today->doneToday.empty() && upcoming.empty()) {
    auto* empty = tsLabel(todayEmptyLine(data_.now(), today->isRestDay), 13, 400, kTsMuted, true);
    empty->set_name("today-empty");
    empty->set_margin_start(16);
    empty->set_margin_end(16);
    empty->set_margin_top(4);
    empty->set_margin_bottom(4);
    rows->pack_start(*empty, Gtk::PACK_SHRINK);
  }
  col.pack_start(*rows, Gtk::PACK_SHRINK);

  const std::vector<StudyAgendaItem> overflow = data_.todayOverflow();
  // Without overflow there is no divider or toggle. expanded_ keeps its value, so the list comes
  // back open if it was open before.
  if (!overflow.empty()) {
    auto* divider = Gtk::make_managed<Gtk::Separator>();
    divider->set_margin_top(6);
    col.pack_start(*divider, Gtk::PACK_SHRINK);
    auto* toggle = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    toggle->set_name("today-overflow");
    toggle->setPadding({16, 10, 16, 10});
    toggle->setHoverable(true);
    toggle->box().pack_start(*Gtk::make_managed<GlyphIcon>(kTsIconPlus, 15, kTsGrey),
                             Gtk::PACK_SHRINK);
    toggle->box().pack_start(*tsLabel(todayOverflowLabel(overflow.size()), 13, 600, kTsGrey),
                             Gtk::PACK_EXPAND_WIDGET);
    // The section is built again on each toggle: the chevron turns from where it stood (180 ms).
    toggle->box().pack_start(
        *Gtk::make_managed<TurningGlyph>(kTsIconDown, 16, kTsGrey, std::chrono::milliseconds(180),
                                         looks_, "overflow", expanded_ ? 0.5 : 0),
        Gtk::PACK_SHRINK);
    // Off the tap's handler: the rebuild replaces the row that was tapped.
    toggle->setOnTap([this] {
      // The section may be destroyed before the next frame. The lifetime token is captured by
      // value and checked first, so this is not touched once the widget has gone.
      beforeNextFrame([alive = widgetLifetime(*this), this] {
        if (!alive) return;
        expanded_ = !expanded_;
        rebuild();
      });
    });
    col.pack_start(*toggle, Gtk::PACK_SHRINK);
    // These blocks have no planned start, so they are passed no time and show the dash.
    if (expanded_)
      for (const StudyAgendaItem& item : overflow)
        col.pack_start(*agendaRow(item, std::nullopt), Gtk::PACK_SHRINK);
  }
  // An empty strip 8 pixels high keeps the last row off the panel's lower edge, since the panel
  // itself has no padding.
  auto* foot = Gtk::make_managed<Gtk::Box>();
  foot->set_size_request(-1, 8);
  col.pack_start(*foot, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
  // Newly made GTK 3 widgets start hidden, so each rebuild has to show its children again.
  show_all();
}

}  // namespace pexaro
