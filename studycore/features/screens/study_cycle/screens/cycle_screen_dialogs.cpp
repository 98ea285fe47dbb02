/*
 * Shows the study cycle's prompts: the explanation, the day picker, the choice after a passed
 * exam, the archived groups and the welcome back. The panels built here come in two forms, a
 * desktop dialog or a bottom sheet, chosen by DesktopDialog::applies(). Each prompt is a
 * coroutine: it builds its widgets, waits for the overlay to close, and reads the answer from the
 * std::any a button closed it with. An empty answer means the user dismissed it. Because the
 * screen can disappear during a wait, the flows that go on to use it hold a lifetime token and
 * test it after waiting.
 */
#include "features/screens/study_cycle/screens/cycle_screen_dialogs.h"

#include <gtkmm.h>

#include <any>
#include <memory>

#include "core/prefs/preferences_store.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_block_sheets.h"
#include "features/screens/study_cycle/home/cycle_cards.h"

namespace pexaro {

namespace {

constexpr Color kCdAccent{palette::kBrandPurple};
constexpr Color kCdGold{palette::kAccentGold};
constexpr Color kCdRed{palette::kErrorRed};
constexpr Color kCdFace{palette::kPanel};
constexpr Color kCdTile{palette::kTile};
constexpr Color kCdBorder{palette::kOutline};
constexpr Color kCdGrey{palette::kSecondaryText};
constexpr Color kCdWhite{palette::kWhite};
// These code points lie in Unicode's private use area, so they show an icon only with the icon
// font behind GlyphIcon. Several names share a glyph, as play and continue do, and can be changed
// separately.
constexpr char32_t kCdIconWheel = 0xE149;     // rotate-cw
constexpr char32_t kCdIconPlay = 0xE13C;      // play
constexpr char32_t kCdIconQueue = 0xE049;     // arrow-right
constexpr char32_t kCdIconXp = 0xE1B4;        // zap
constexpr char32_t kCdIconHelp = 0xE0F9;      // info
constexpr char32_t kCdIconFlag = 0xE0D1;      // flag
constexpr char32_t kCdIconNext = 0xE191;      // trending-up
constexpr char32_t kCdIconAgain = 0xE148;     // rotate-ccw
constexpr char32_t kCdIconNoDate = 0xE063;    // calendar
constexpr char32_t kCdIconArchive = 0xE247;   // folder-open
constexpr char32_t kCdIconDelete = 0xE18E;    // trash-2
constexpr char32_t kCdIconRestore = 0xE148;   // rotate-ccw
constexpr char32_t kCdIconWave = 0xE412;      // sparkles
constexpr char32_t kCdIconContinue = 0xE13C;  // play
constexpr char32_t kCdIconShrink = 0xE11C;    // minus
constexpr char32_t kCdIconNew = 0xE145;       // refresh-cw

struct CdCard {
  char32_t icon;
  const char* title;
  const char* text;
};

// Feeds both the explanation column and CycleHowItWorksGrid, so a change to a card shows in both
// places.
const CdCard kCdCards[] = {
    {kCdIconWheel, "A roda é a sua rodada",
     "Cada pedaço é um bloco de estudo, com a cor da matéria. As matérias se revezam, e quem pesa "
     "mais na prova aparece mais vezes."},
    {kCdIconPlay, "Estude pelo bloco da vez",
     "\"Estudar\" abre o Modo Foco já no conteúdo. O tempo entra sozinho no ciclo. \"Já fiz\" "
     "registra o que você estudou sem o cronômetro."},
    {kCdIconQueue, "Não deu tempo? Nada se perde",
     "O que ficou pendente segue amanhã, na mesma ordem. A rodada não vence no domingo: ela fecha "
     "quando você termina, e a próxima já nasce montada."},
    {kCdIconXp, "Vale XP",
     "Cada bloco feito com o cronômetro vale +5 XP quando a rodada fecha. Dominar um conteúdo "
     "vale +40."},
};

Gtk::Label* cdLabel(const std::string& text, double size, int weight, Color colour,
                    bool wrap = true) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  Gtk::Label* l = styledLabel(text, st);
  // Allows a break inside a word when it doesn't fit, so one long word can't force the label wider
  // than its panel.
  if (wrap) l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  l->set_xalign(0);
  return l;
}

// An icon in a rounded square of its colour.
Gtk::Widget* cdIconTile(char32_t icon, Color colour, int size = 40) {
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(size, size);
  tile->set_valign(Gtk::ALIGN_START);
  // The painter runs long after this function returns, so it holds the colour by value.
  tile->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 10);
    canvas::setColour(c, colour.withOpacity(0.15));
    cairo_fill(c);
  });
  // The glyph takes half the tile: 20 in the default tile of 40.
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, size * 0.5, colour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, true, true);
  return tile;
}

// The dark panel of a bottom sheet, top corners rounded.
Surface* cdSheetPanel(const std::string& name) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name(name);
  panel->setPainter([](cairo_t* c, double w, double h) {
    // Drawn 24 taller than the surface so that the fill runs past the bottom edge.
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, kCdFace);
    cairo_fill(c);
    // The drag handle, 40 wide and centred: on a panel 400 wide it spans 180 to 220.
    canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(c, palette::kHandle);
    cairo_fill(c);
  });
  panel->setPadding({20, 26, 20, 20});
  return panel;
}

Task<std::any> cdShowSheet(Gtk::Widget& context, Gtk::Widget& body, int maxWidth = 0) {
  // Without a host there is nowhere to show the sheet. The body is then destroyed along with its
  // children, and the caller gets the same empty answer as after a dismissal, so callers must not
  // touch the panel once this returns.
  OverlayHost* host = OverlayHost::of(context);
  if (!host) {
    delete &body;  // never parented
    co_return std::any();
  }
  // GTK 3 widgets start hidden, so the tree has to be shown before it is handed over.
  body.show_all();
  SheetOptions options;
  options.maxWidth = maxWidth;
  co_return co_await host->showSheet(body, options);
}

Gtk::ScrolledWindow* cdScroller(Gtk::Widget& child) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the child is held to the available width, which makes the labels
  // wrap instead of running off to the side.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the scroller ask for its child's full height, so short content gets no scrollbar and no
  // collapsed view.
  scroll->set_propagate_natural_height(true);
  scroll->add(child);
  return scroll;
}

template <typename T>
std::optional<T> cdAnyAs(const std::any& v) {
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing. The type must match exactly: a button that closed with a const char* would read as
  // no answer where std::string is expected.
  if (const T* p = std::any_cast<T>(&v)) return *p;
  return std::nullopt;
}

Gtk::Box* cdExplanationColumn() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  for (const CdCard& card : kCdCards) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
    row->pack_start(*cdIconTile(card.icon, kCdGold), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    texts->pack_start(*cdLabel(card.title, 15, 700, kCdWhite), Gtk::PACK_SHRINK);
    texts->pack_start(*cdLabel(card.text, 13.5, 400, kCdGrey), Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return column;
}

Gtk::Widget* cdTextButton(const std::string& name, const std::string& label, char32_t icon,
                          Color colour, bool outlined, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  b->set_name(name);
  b->setPadding({12, 8, 12, 8});
  b->setHoverable(true);
  b->setCursorName("pointer");
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setPainter([b, colour, outlined](cairo_t* c, double w, double h) {
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it crisp.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 10);
    canvas::setColour(c, b->hovered() ? colour.withOpacity(0.14) : palette::kTransparent);
    // Keeps the path after filling, so the outline below can stroke the same shape.
    cairo_fill_preserve(c);
    canvas::setColour(c, outlined ? colour.withOpacity(0.6) : palette::kTransparent);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  // An icon of 0 means none, and no glyph is packed.
  if (icon) b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, colour), Gtk::PACK_SHRINK);
  b->box().pack_start(*cdLabel(label, 13.5, 700, colour, false), Gtk::PACK_SHRINK);
  b->setOnTap(std::move(onTap));
  return b;
}

}  // namespace

// ---- how it works

Task<void> CycleHowItWorks::show(Gtk::Widget& context) {
  // One column serves both forms. The dialog gets its heading through the config, while the sheet
  // has to add its own title and closing button around the column.
  Gtk::Box* column = cdExplanationColumn();
  column->set_name("cycle-how-it-works");
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig c;
    c.icon = kCdIconHelp;
    c.accent = kCdAccent;
    c.title = "Como o Ciclo funciona";
    c.child = column;
    c.maxWidth = 560;
    c.palette = DesktopDialogPalette::dark();
    co_await DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
    co_return;
  }
  Surface* panel = cdSheetPanel("cycle-how-it-works-sheet");
  auto* title = cdLabel("Como o Ciclo funciona", 19, 800, kCdWhite);
  title->set_margin_bottom(16);
  panel->box().pack_start(*title, Gtk::PACK_SHRINK);
  // Just the cards scroll; the title above and the button below stay in view.
  panel->box().pack_start(*cdScroller(*column), Gtk::PACK_EXPAND_WIDGET);
  Surface* ok = kitButton("Bora", KitButtonKind::filled,
                          [panel] { OverlayHost::closeModalOf(*panel, true); });
  ok->set_name("cycle-how-ok");
  ok->set_margin_top(18);
  panel->box().pack_start(*ok, Gtk::PACK_SHRINK);
  co_await cdShowSheet(context, *panel);
}

CycleHowItWorksGrid::CycleHowItWorksGrid() {
  set_name("cycle-how-grid");
  set_column_homogeneous(true);
  set_column_spacing(12);
  set_row_spacing(12);
  for (const CdCard& card : kCdCards) {
    auto* panel = Gtk::make_managed<CyclePanel>();
    panel->box().set_spacing(8);
    panel->box().pack_start(*Gtk::make_managed<GlyphIcon>(card.icon, 22, kCdGold),
                            Gtk::PACK_SHRINK);
    panel->box().pack_start(*cdLabel(card.title, 14.5, 700, kCdWhite), Gtk::PACK_SHRINK);
    panel->box().pack_start(*cdLabel(card.text, 13, 400, kCdGrey), Gtk::PACK_SHRINK);
    // The grid keeps its own list of the cards so that place() can lay them out again in the same
    // order.
    cards_.push_back(panel);
  }
  // Two columns are a starting guess, as no width is known yet; on_size_allocate() corrects it
  // once there is one.
  place(2);
  show_all();
}

void CycleHowItWorksGrid::place(int columns) {
  // A widget that already has a parent can't be attached, so placed cards are taken out first. On
  // the first call none has a parent and nothing is removed.
  for (Gtk::Widget* card : cards_)
    if (card->get_parent()) remove(*card);
  columns_ = columns;
  // Fills row by row: with 2 columns, card 3 lands in column 1 of row 1. The column count must be
  // at least 1, since it is a divisor.
  for (size_t i = 0; i < cards_.size(); ++i)
    attach(*cards_[i], static_cast<int>(i) % columns, static_cast<int>(i) / columns);
}

void CycleHowItWorksGrid::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Grid::on_size_allocate(allocation);
  const int want = cycleHowItWorksColumns(allocation.get_width());
  // Stops the cycle: placing the cards causes another allocation, which ends here once the count
  // fits the width.
  if (want == columns_) return;
  // Moving children during their own allocation would disturb the layout pass under way, so the
  // change waits for the next frame. The grid may be destroyed by then, hence the token captured
  // beside this.
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (!alive) return;
    // Measured again because the width may have changed since the request; several queued requests
    // then end in at most the placements still needed.
    const int now = cycleHowItWorksColumns(get_allocated_width());
    if (now != columns_) place(now);
  });
}

// ---- the day picker

Task<std::optional<DateTime>> pickCycleDate(Gtk::Widget& context, std::string title,
                                            CycleDateRange range) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("cycle-date-picker");
  auto* cal = Gtk::make_managed<Gtk::Calendar>();
  cal->set_name("cycle-date-calendar");
  const CivilDateTime f = range.initial.fields();
  // Gtk::Calendar counts months from 0, so March goes in as 2, and chosen() adds the 1 back.
  cal->select_month(static_cast<guint>(f.month - 1), static_cast<guint>(f.year));
  cal->select_day(static_cast<guint>(f.day));
  box->pack_start(*cal, Gtk::PACK_SHRINK);
  auto* note = cdLabel("", 12, 400, kCdGrey);
  box->pack_start(*note, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_halign(Gtk::ALIGN_END);
  Surface* cancel =
      kitButton("Cancelar", KitButtonKind::text, [box] { OverlayHost::closeModalOf(*box); });
  cancel->set_name("cycle-date-cancel");
  auto chosen = [cal] {
    guint y = 0, m = 0, d = 0;
    cal->get_date(y, m, d);
    return DateTime::local(int(y), int(m) + 1, int(d));
  };
  Surface* use = kitButton("Usar esta data", KitButtonKind::filled, [box, chosen, range] {
    const DateTime day = chosen();
    // A day outside the range is ignored and leaves the picker open, whatever state the button is
    // in.
    if (cycleDateInRange(range, day)) OverlayHost::closeModalOf(*box, day);
  });
  use->set_name("cycle-date-use");
  row->pack_start(*cancel, Gtk::PACK_SHRINK);
  row->pack_start(*use, Gtk::PACK_SHRINK);
  box->pack_start(*row, Gtk::PACK_SHRINK);
  // Keeps the button and the note in step with the calendar. The note's wording is fixed text, so
  // a change to the range passed by the callers must be matched here.
  auto check = [use, note, chosen, range] {
    const DateTime day = chosen();
    const bool ok = cycleDateInRange(range, day);
    use->setEnabled(ok);
    note->set_text(ok ? "" : "Escolha um dia entre hoje e daqui a 3 anos.");
  };
  // Both signals are needed, because turning the page to another month or year also changes the
  // date that get_date() reports.
  cal->signal_day_selected().connect(check);
  cal->signal_month_changed().connect(check);
  // Run once by hand, since the signals were connected after the initial day was set and wouldn't
  // report it.
  check();
  std::any v;
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig c;
    c.icon = kCdIconNoDate;
    c.accent = kCdAccent;
    c.title = title;
    c.child = box;
    c.maxWidth = 420;
    c.palette = DesktopDialogPalette::dark();
    v = co_await DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
  } else {
    Surface* panel = cdSheetPanel("cycle-date-sheet");
    auto* heading = cdLabel(title, 18, 800, kCdWhite);
    heading->set_margin_bottom(12);
    panel->box().pack_start(*heading, Gtk::PACK_SHRINK);
    panel->box().pack_start(*box, Gtk::PACK_SHRINK);
    v = co_await cdShowSheet(context, *panel, 520);
  }
  // Cancelling closes without a value, so it comes back as no date, the same as dismissing the
  // picker.
  co_return cdAnyAs<DateTime>(v);
}

// ---- passed exam date

namespace {

// The key does double duty: it is the answer the prompt returns, and after "deadline-" it is the
// name of the option's widget.
struct CdOption {
  const char* key;
  char32_t icon;
  const char* label;
  const char* detail;
};

// DeadlinePassedSheet::show() compares these keys as text, so a renamed key must be renamed there,
// and the loops below count on exactly four entries.
const CdOption kCdDeadlineOptions[] = {
    {"nextphase", kCdIconNext, "Passei pra próxima fase", "Escolher a data da próxima fase"},
    {"again", kCdIconAgain, "Vou de novo", "Escolher a data da próxima prova"},
    {"nodate", kCdIconNoDate, "Seguir sem data", "O ciclo continua girando pela ementa inteira"},
    {"archive", kCdIconArchive, "Arquivar o grupo", "Sai do ciclo e libera o tempo para os outros"},
};

constexpr const char* kCdDeadlineBody =
    "Enquanto você não escolhe, o ciclo segue sem prazo. Duas semanas depois da prova, este grupo "
    "passa a ganhar menos tempo, para sobrar para os outros. O que você já dominou continua "
    "guardado em qualquer caso.";

// Gives the key of the tapped option, or nothing on dismissal. The group and title are references
// held across a wait, so they must live until it ends: the caller keeps the group in its own
// coroutine frame, and the title temporary lasts for the whole awaiting expression.
Task<std::optional<std::string>> cdDeadlineChoice(Gtk::Widget& context,
                                                  const StudyCycleGroup& group,
                                                  const std::string& title) {
  const Color colour = group.color();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_name("cycle-deadline");
  // Closes with a std::string, the type cdAnyAs() asks for at the end.
  auto close = [column](std::string key) { OverlayHost::closeModalOf(*column, key); };
  if (DesktopDialog::applies(context)) {
    column->pack_start(*cdLabel(kCdDeadlineBody, 13.5, 400, kCdGrey), Gtk::PACK_SHRINK);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(10);
    grid->set_row_spacing(10);
    for (int i = 0; i < 4; ++i) {
      const CdOption& o = kCdDeadlineOptions[i];
      auto* tile = Gtk::make_managed<DesktopDialogOption>(
          o.icon, colour, o.label, std::string(o.detail), false, true,
          [close, key = std::string(o.key)] { close(key); });
      tile->set_name(std::string("deadline-") + o.key);
      // Two per row: option 3 goes to column 1, row 1.
      grid->attach(*tile, i % 2, i / 2);
    }
    column->pack_start(*grid, Gtk::PACK_SHRINK);
    DesktopDialogConfig c;
    c.icon = kCdIconFlag;
    c.accent = colour;
    c.title = title;
    c.subtitle = group.label;
    c.child = column;
    c.maxWidth = 640;
    // The tiles' wrapped details would ask for a scroller's height at their narrowest.
    c.scrollable = false;
    c.palette = DesktopDialogPalette::dark();
    auto v = co_await DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
    co_return cdAnyAs<std::string>(v);
  }
  Surface* panel = cdSheetPanel("cycle-deadline-sheet");
  panel->box().pack_start(*cdLabel(title, 19, 800, kCdWhite), Gtk::PACK_SHRINK);
  auto* body = cdLabel(kCdDeadlineBody, 13, 400, kCdGrey);
  body->set_margin_top(6);
  body->set_margin_bottom(8);
  panel->box().pack_start(*body, Gtk::PACK_SHRINK);
  for (const CdOption& o : kCdDeadlineOptions)
    column->pack_start(*Gtk::make_managed<DesktopDialogOption>(
                           o.icon, colour, o.label, std::string(o.detail), false, true,
                           [close, key = std::string(o.key)] { close(key); }),
                       Gtk::PACK_SHRINK);
  // The children come back in packing order and the column holds nothing but the options, so index
  // i names the matching one. Anything else packed into this column would shift the names.
  for (size_t i = 0; i < 4; ++i)
    column->get_children()[i]->set_name(std::string("deadline-") + kCdDeadlineOptions[i].key);
  panel->box().pack_start(*cdScroller(*column), Gtk::PACK_EXPAND_WIDGET);
  auto v = co_await cdShowSheet(context, *panel, 520);
  co_return cdAnyAs<std::string>(v);
}

}  // namespace

// Answers true in one case, when the group was archived. A new date, a removed date, a dismissal
// and a failure all give false, so the result doesn't tell whether something was saved.
Task<bool> DeadlinePassedSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                     StudyCycleGroup group) {
  // Taken before the first wait, while the context surely exists; taken later, it could be built
  // from a destroyed widget.
  auto alive = widgetLifetime(context);
  // Converted to local time so that the title speaks of the day as the user's calendar has it.
  const std::optional<DateTime> target = group.effectiveTargetDate
                                             ? std::optional(group.effectiveTargetDate->toLocal())
                                             : std::nullopt;
  const std::optional<std::string> key =
      co_await cdDeadlineChoice(context, group, cycleDeadlineSheetTitle(target));
  if (!key || !alive) co_return false;
  // Prefers the controller's own error text over the fallback, and shows nothing once the screen
  // is gone, so callers needn't test that first.
  auto failed = [&](const char* fallback) {
    if (alive) AppMessage::error(context, controller.error().value_or(fallback));
  };
  if (*key == "again" || *key == "nextphase") {
    const std::optional<DateTime> day = co_await pickCycleDate(context, "Data da próxima prova",
                                                               cycleDateRange(DateTime::now(), 90));
    if (!day || !alive) co_return false;
    StudyGroupUpdate update;
    update.targetDate = *day;
    const bool saved = co_await controller.updateGroup(group.id, update);
    // The new date only counts with its stage: a date without it would plan the wrong exam.
    bool staged = false;
    // The stage is sent after the date has been accepted; if the date fails, the stage is left
    // alone.
    if (saved) {
      // "nextphase" moves the group to stage 2, while "again" sends 0.
      const int64_t stage = *key == "nextphase" ? 2 : 0;
      staged = co_await controller.setGroupStage(group.id, stage);
    }
    // Up to two requests have run since the last test, so the screen is checked again before a
    // message is placed on it.
    if (!alive) co_return false;
    if (saved && staged)
      AppMessage::success(context, "Nova data: " + cycleShortDate(*day) + ".");
    else
      failed("Não deu para salvar.");
    co_return false;
  }
  if (*key == "nodate") {
    StudyGroupUpdate update;
    // Removal is asked for with its own flag, while targetDate itself is left unset.
    update.clearTargetDate = true;
    const bool cleared = co_await controller.updateGroup(group.id, update);
    if (!cleared) failed("Não deu para salvar.");
    co_return false;
  }
  if (*key == "archive") {
    const bool archived = co_await controller.setGroupActive(group.id, false);
    if (!archived) failed("Não deu para arquivar.");
    co_return archived;
  }
  co_return false;
}

// ---- archived groups

namespace {

// Builds one archived group's row, with its delete and restore buttons both reporting through act:
// true restores, false deletes. The row doesn't close the list or touch the group itself; that is
// left to the callback.
Gtk::Widget* cdArchivedRow(const StudyCycleGroup& g, bool dialog, Gtk::Widget*& anchor,
                           std::function<void(bool restore)> act) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("archived-" + g.id);
  row->setPadding({14, 12, 14, 12});
  // In the dialog a row gets its own bordered tile; in the sheet it lies directly on the panel.
  if (dialog)
    row->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 12, kCdTile, kCdBorder);
    });
  const Color colour = g.color();
  auto* dot = Gtk::make_managed<Surface>();
  dot->set_size_request(10, 10);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->setPainter([colour](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, 5, 0, 6.283185307179586);
    canvas::setColour(c, colour);
    cairo_fill(c);
  });
  if (dialog) row->box().pack_start(*dot, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* label = cdLabel(g.label, 15, 700, kCdWhite, false);
  // The name stays on one line, and a long one is cut with an ellipsis so that the buttons keep
  // their room.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(*label, Gtk::PACK_SHRINK);
  texts->pack_start(*cdLabel(cycleArchivedCountLine(g), 12.5, 400, kCdGrey, false),
                    Gtk::PACK_SHRINK);
  texts->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Widget* del;
  Gtk::Widget* restore;
  if (dialog) {
    del = cdTextButton("archived-delete", "Excluir", kCdIconDelete, kCdRed, false,
                       [act] { act(false); });
    restore = cdTextButton("archived-restore", "Reativar", kCdIconRestore, palette::kLightPurple,
                           true, [act] { act(true); });
  } else {
    // The sheet has room for icons alone, so the words move into the tooltips below.
    del = cdTextButton("archived-delete", "", kCdIconDelete, kCdRed, false, [act] { act(false); });
    restore = cdTextButton("archived-restore", "", kCdIconRestore, palette::kLightPurple, false,
                           [act] { act(true); });
    OverlayHost::attachTooltip(*del, "Excluir");
    OverlayHost::attachTooltip(*restore, "Reativar");
  }
  row->box().pack_start(*del, Gtk::PACK_SHRINK);
  row->box().pack_start(*restore, Gtk::PACK_SHRINK);
  anchor = row;
  return row;
}

}  // namespace

Task<void> showArchivedGroups(Gtk::Widget& context, std::vector<StudyCycleGroup> groups,
                              std::function<void(const StudyCycleGroup&)> onRestore,
                              std::function<void(const StudyCycleGroup&)> onDelete) {
  // Decided once and reused for the rows, the spacing and the container, so the list can't end up
  // half in one style. The groups and callbacks are taken by value, which keeps them alive in the
  // coroutine while the list is open.
  const bool dialog = DesktopDialog::applies(context);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, dialog ? 10 : 4);
  column->set_name("cycle-archived");
  // The row's action runs once the list has closed, so its own prompts open over the screen.
  auto pending = std::make_shared<std::function<void()>>();
  for (const StudyCycleGroup& g : groups) {
    Gtk::Widget* anchor = nullptr;
    column->pack_start(*cdArchivedRow(g, dialog, anchor,
                                      [column, pending, g, onRestore, onDelete](bool restore) {
                                        *pending = [g, restore, onRestore, onDelete] {
                                          // Either callback may be empty, in which case the tap
                                          // just closes the list.
                                          if (restore && onRestore) onRestore(g);
                                          if (!restore && onDelete) onDelete(g);
                                        };
                                        OverlayHost::closeModalOf(*column, true);
                                      }),
                       Gtk::PACK_SHRINK);
  }
  if (dialog) {
    DesktopDialogConfig c;
    c.icon = kCdIconArchive;
    c.accent = kCdAccent;
    c.title = "Ciclos arquivados";
    c.child = column;
    c.maxWidth = 600;
    c.palette = DesktopDialogPalette::dark();
    co_await DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
  } else {
    Surface* panel = cdSheetPanel("cycle-archived-sheet");
    auto* title = cdLabel("Ciclos arquivados", 19, 800, kCdWhite);
    title->set_margin_bottom(10);
    panel->box().pack_start(*title, Gtk::PACK_SHRINK);
    panel->box().pack_start(*cdScroller(*column), Gtk::PACK_EXPAND_WIDGET);
    co_await cdShowSheet(context, *panel);
  }
  // Empty when the list was dismissed without a tap, so nothing runs. The stored action holds its
  // own copy of the group and doesn't depend on the closed row.
  if (*pending) (*pending)();
}

// ---- welcome back

Task<void> WelcomeBackSheet::maybeShow(Gtk::Widget& context, StudyCycleController& controller) {
  // Used after both waits below, on the user's choice and on the controller's reply.
  auto alive = widgetLifetime(context);
  const auto state = controller.state();
  if (!state) co_return;
  // Stays null if the preferences can't be opened; both welcome-back calls below are then given
  // the null pointer.
  PreferencesStore* store = nullptr;
  try {
    store = &PreferencesStore::instance();
  } catch (const std::exception&) {
    store = nullptr;  // the prompt still shows, only once per run
  }
  // No result means no greeting is due, and the function ends without marking anything.
  const std::optional<CycleWelcomeBack> due = cycleWelcomeBackDue(*state, store);
  if (!due || !alive) co_return;
  // Marked only now that it is shown: an absence is never recorded as greeted unseen.
  cycleWelcomeBackShown(*due, store);
  // Built before the wait: g++ 12 mishandles an initializer list inside an awaited call.
  std::vector<CycleChoiceOption> options;
  // The number in each option is what the choice returns: 0 continues, 1 shrinks and 2 starts
  // anew, as tested below. Reordering the options is harmless as long as each keeps its number.
  options.push_back({kCdIconContinue, "Continuar", "Seguir de onde parei", 0, "welcome-continue"});
  options.push_back({kCdIconShrink, "Diminuir esta rodada",
                     "Metade dos blocos, para voltar no ritmo", 1, "welcome-shrink"});
  options.push_back({kCdIconNew, "Começar uma rodada nova",
                     "Fecha esta sem contar e monta outra do zero", 2, "welcome-new"});
  std::string subtitle = "Faz " + std::to_string(due->days) +
                         " dias que você não estudava por aqui. Sua rodada está do jeito que "
                         "você deixou, nada se perdeu.";
  const std::optional<int> choice = co_await showCycleChoice(
      context, kCdIconWave, "Que bom te ver de volta", std::move(subtitle), std::move(options));
  // Dismissing the prompt counts the same as "Continuar": the round is left as it is and no
  // request is sent.
  if (!choice || *choice == 0 || !alive) co_return;
  // Just 1 and 2 can reach this point, so whatever is not 1 means a new round. An added option
  // would need its own case here.
  const std::string mode = *choice == 1 ? "shrink" : "new";
  const bool ok = co_await controller.resetRound(mode);
  if (!alive) co_return;
  if (ok)
    AppMessage::success(
        context, mode == "shrink" ? "Rodada mais leve. Bora com calma." : "Rodada nova montada.");
  else
    AppMessage::error(context, controller.error().value_or("Não deu certo."));
}

}  // namespace pexaro
