/*
 * Asks the user which period to export and hands the answer back through nested modals and
 * coroutines. The outer picker offers the fixed periods and a custom tile. That tile opens a
 * second dialog, waits for its range, and then closes the outer modal with the finished selection.
 * Closing either modal without a value ends as an empty optional. In the date dialog, taps and
 * calendar picks change the shared `state_` first and then call refresh(), which rewrites the
 * widgets from it. `syncing_` keeps the calendar's own signals from feeding those rewrites back in
 * as user input.
 */
#include "features/screens/timer/history/widgets/export_period_sheet.h"

#include <fmt/format.h>
#include <gtkmm/calendar.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <any>
#include <memory>

#include "core/theme/app_theme.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_format.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/export_pickers.h"

namespace pexaro {

namespace {

constexpr Color kPsAmber{palette::kAccentGold}, kPsViolet{palette::kBrandPurple},
    kPsPanel{palette::kPanel}, kPsBox{palette::kGrey26}, kPsMuted{palette::kGrey9E},
    kPsLine{palette::kTileBorder};
// A preset chip and a boundary card ease into and out of their chosen look.
constexpr std::chrono::milliseconds kPsChoiceLook{180};

// Only what this picker adds to a period. The label, icon and widget name come from
// exportPeriodInfo(), so they are not repeated here. `accent` is packed ARGB and becomes a Color
// again in show().
struct PsPeriod {
  ExportPeriod period;
  const char* description;
  uint32_t accent;
};
// The order here is the order in which show() builds the options. The custom period has no row
// because PsCustomTile handles it.
constexpr PsPeriod kPsPeriods[] = {
    {ExportPeriod::today, "Atividade de hoje: hora a hora + distribuição",
     palette::kAccentGold.argb()},
    {ExportPeriod::thisWeek, "Os 7 dias desta semana + distribuição", palette::kInfo.argb()},
    {ExportPeriod::thisMonth, "Evolução diária do mês + distribuição", palette::kSuccess.argb()},
    {ExportPeriod::thisYear, "Todos os meses do ano + distribuição", palette::kWarning.argb()},
};

// Lowers ASCII letters only. The bytes of accented UTF-8 letters fall outside 'A' to 'Z' and pass
// through untouched, so "PDF" gives "pdf" while "Índice" keeps its capital.
std::string psLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Day, month and two-digit year, taken from the civil fields StudyDay gives for the instant: 5
// March 2025 reads "05/03/25".
std::string psShort(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}/{:02}/{:02}", f.day, f.month, f.year % 100);
}

// Fills a rounded box with a gradient running from `a` at the top left corner to `b` at the bottom
// right. The opacity of both colours counts, which lets the chips fade it in.
void psGradient(cairo_t* c, double w, double h, double r, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(g, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
  cairo_pattern_add_color_stop_rgba(g, 1, b.redF(), b.greenF(), b.blueF(), b.opacity());
  canvas::roundedRect(c, 0, 0, w, h, r);
  cairo_set_source(c, g);
  cairo_fill(c);
  // The context took its own reference in cairo_set_source(), so this releases only the one from
  // creation. Without it every repaint would leak a pattern.
  cairo_pattern_destroy(g);
}

Gtk::Label* psSection(const std::string& text) {
  auto* l = styledLabel(text, {13, 600, palette::kGreyD0});
  l->set_margin_top(4);
  return l;
}

// The custom tile: opens the custom date dialog; busy while it is open.
class PsCustomTile : public Surface {
 public:
  // `first` and `format` are not used for the tile's own look; they are kept to be passed to
  // showCustom() on a tap.
  PsCustomTile(std::optional<DateTime> first, ExportFormat format)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 14), first_(first), format_(format) {
    set_name("export-period-custom");
    setPadding(EdgeInsets::symmetric(14, 12));
    // The hover state is read at paint time, so the hover signal below must queue a redraw or the
    // old colours would stay.
    setPainter([this](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 14, hovered() ? kPsAmber.withOpacity(0.1) : kPsBox,
                           kPsAmber.withOpacity(hovered() ? 0.7 : 0.3));
    });
    setHoverable(true);
    signalHover().connect([this](bool) { queue_draw(); });
    ExportPickOption o;
    o.icon = 0xE162;
    o.accent = kPsAmber;
    box().pack_start(*exportPickIconBox(o, 44), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*styledLabel("Período Personalizado", {15, 600, palette::kWhite}),
                      Gtk::PACK_SHRINK);
    texts->pack_start(
        *styledLabel("Escolha qualquer intervalo de datas", {12, 400, kPsMuted, 0, 0, true}),
        Gtk::PACK_SHRINK);
    box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // A slot of its own for the trailing widget, so that showTrail() can swap its contents without
    // touching the rest of the row.
    trail_ = Gtk::make_managed<Gtk::Box>();
    trail_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_end(*trail_, Gtk::PACK_SHRINK);
    showTrail();
    // The tap handler is an ordinary callback and cannot await, so spawn() starts the coroutine
    // from it.
    setOnTap([this] { spawn(onTap()); });
    setCursorName("pointer");
  }

 private:
  // Empties the slot and fills it according to `busy_`: a spinner while the date dialog is open,
  // the glyph otherwise. Call it after each change of `busy_` that should be visible.
  void showTrail() {
    for (auto* c : trail_->get_children()) {
      trail_->remove(*c);
      delete c;
    }
    // The two branches have different pointer types; the cast gives the conditional a common one.
    Gtk::Widget* w = busy_
                         ? static_cast<Gtk::Widget*>(Gtk::make_managed<ArcSpinner>(18, 2, kPsAmber))
                         : Gtk::make_managed<GlyphIcon>(0xE06F, 18, kPsAmber.withOpacity(0.8));
    trail_->pack_start(*w, Gtk::PACK_SHRINK);
    // GTK 3 widgets start hidden, and a child added after the tile was shown is not covered by the
    // earlier show call.
    w->show();
  }
  // Runs one round of the custom dialog. `busy_` turns away further taps until it ends; it is
  // cleared only when no range came back, since with a range the whole picker closes.
  Task<void> onTap() {
    if (busy_) co_return;
    busy_ = true;
    showTrail();
    // Taken before the wait because the tile may be destroyed while the date dialog is open. After
    // the wait this local is checked before any member is touched.
    const auto alive = lifetime_.observer();
    std::optional<ExportDateRange> range;
    try {
      range = co_await ExportPeriodSheet::showCustom(*this, first_, format_);
    } catch (const std::exception&) {
      // An exception is treated like a cancelled dialog: no range, and the tile becomes usable
      // again.
      range.reset();
    }
    if (!alive) co_return;
    if (range) {
      // Closes the modal holding this tile. The value must be an ExportSelection and not the bare
      // range, because show() casts to exactly that type.
      OverlayHost::closeModalOf(*this, std::any(ExportSelection{ExportPeriod::custom, *range}));
      co_return;
    }
    busy_ = false;
    showTrail();
  }

  std::optional<DateTime> first_;
  ExportFormat format_;
  bool busy_ = false;
  Gtk::Box* trail_ = nullptr;
  LifetimeToken lifetime_;
};

}  // namespace

// Builds the options, shows them as a desktop dialog or as a sheet depending on
// DesktopDialog::applies(), and waits for the modal's value. Both layouts share the same options
// and the same custom tile, so the result is read in one place.
Task<std::optional<ExportSelection>> ExportPeriodSheet::show(Gtk::Widget& context,
                                                             std::optional<DateTime> first,
                                                             ExportFormat format) {
  const ExportFormatInfo& info = exportFormatInfo(format);
  const std::string subtitle = "Período para " + psLower(info.title);
  std::vector<ExportPickOption> options;
  for (const PsPeriod& p : kPsPeriods) {
    ExportPickOption o;
    o.icon = exportPeriodInfo(p.period).icon;
    o.title = exportPeriodInfo(p.period).label;
    o.description = p.description;
    o.accent = Color(p.accent);
    o.name = std::string("export-period-") + exportPeriodInfo(p.period).name;
    // A fixed period carries no dates; only the custom tile fills in a range.
    o.result = ExportSelection{p.period, std::nullopt};
    options.push_back(std::move(o));
  }
  const bool dialog = DesktopDialog::applies(context);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  if (dialog)
    body->pack_start(*exportPickCards(options, 0), Gtk::PACK_SHRINK);
  else
    body->pack_start(*exportPickRows(options), Gtk::PACK_SHRINK);
  body->pack_start(*Gtk::make_managed<PsCustomTile>(first, format), Gtk::PACK_SHRINK);
  PushResult result;
  if (dialog) {
    DesktopDialogConfig c;
    c.icon = info.icon;
    c.accent = kPsViolet;
    c.title = "Selecionar período";
    c.subtitle = subtitle;
    c.child = body;
    c.maxWidth = 640;
    result = DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
  } else {
    result = exportPickSheet(context, info.icon, "Selecionar Período", subtitle, body);
  }
  std::any value = co_await result;
  // The pointer form of any_cast gives null for an empty value or another type instead of
  // throwing, so a modal closed without a choice ends as nullopt.
  if (const auto* s = std::any_cast<ExportSelection>(&value)) co_return *s;
  co_return std::nullopt;
}

// Shows the date dialog over the overlay host of `context` and waits for a range. With no host it
// returns nullopt at once, which callers cannot tell from a cancel.
Task<std::optional<ExportDateRange>> ExportPeriodSheet::showCustom(Gtk::Widget& context,
                                                                   std::optional<DateTime> first,
                                                                   ExportFormat format) {
  auto* host = OverlayHost::of(context);
  if (!host) co_return std::nullopt;
  auto* view = Gtk::make_managed<ExportCustomDateView>(first, format);
  view->show_all();
  DialogOptions o;
  o.maxWidth = ExportCustomDateView::kCustomDialogWidth;
  o.maxHeightFraction = 0.88;
  std::any value = co_await host->showDialog(*view, o);
  // Only the generate button closes the dialog with an ExportDateRange. The close icon and
  // "Cancelar" send no value and fall through to nullopt.
  if (const auto* r = std::any_cast<ExportDateRange>(&value)) co_return *r;
  co_return std::nullopt;
}

// Builds the widgets once, with the changing labels left empty, and lets the closing refresh()
// fill them. Later changes go through refresh() too; nothing is rebuilt.
ExportCustomDateView::ExportCustomDateView(std::optional<DateTime> first, ExportFormat format)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), state_(DateTime::now(), first) {
  set_name("export-custom-dialog");
  const ExportFormatInfo& info = exportFormatInfo(format);
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  panel->setPainter(
      [](cairo_t* c, double w, double h) { canvas::borderedRect(c, w, h, 20, kPsPanel, kPsLine); });
  pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
  // The contents scroll inside the panel: on a short window the dialog keeps to its height cap
  // and "Cancelar" and the generate button stay within reach.
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("export-custom-scroll");
  // No horizontal scrolling, so the contents keep their full width. The next two lines let the
  // area ask for its natural height yet shrink to 40 pixels, where the vertical bar takes over.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->set_min_content_height(40);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  inner->set_border_width(20);
  scroll->add(*inner);
  Gtk::Box& col = *inner;

  // Header.
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  ExportPickOption icon;
  icon.icon = 0xE2BD;
  icon.whiteIcon = true;
  icon.gradientFrom = kPsAmber;
  icon.gradientTo = palette::kDeepGold;
  header->pack_start(*exportPickIconBox(icon, 40), Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*styledLabel("Período Personalizado", {17, 700, palette::kWhite}),
                     Gtk::PACK_SHRINK);
  titles->pack_start(
      *styledLabel("Escolha o intervalo e gere " + psLower(info.title) + " sem sair da tela.",
                   {12, 400, kPsMuted, 0, 0, true}),
      Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("export-custom-close");
  close->setPadding(EdgeInsets::all(6));
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B2, 18, kPsMuted), Gtk::PACK_SHRINK);
  close->setOnTap([this] { OverlayHost::closeModalOf(*this); });
  close->set_valign(Gtk::ALIGN_START);
  OverlayHost::attachTooltip(*close, "Fechar");
  header->pack_end(*close, Gtk::PACK_SHRINK);
  col.pack_start(*header, Gtk::PACK_SHRINK);

  // Summary.
  auto* summary = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
  summary->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 14, kPsBox, kPsAmber.withOpacity(0.25));
  });
  summary->setPadding(EdgeInsets::all(14));
  summary->box().pack_start(*styledLabel("Resumo do intervalo", {12, 600, kPsAmber}),
                            Gtk::PACK_SHRINK);
  summaryDates_ = styledLabel("", {15, 600, palette::kWhite, 0, 0, true});
  summaryDates_->set_name("export-custom-summary");
  summaryCount_ = styledLabel("", {12, 400, kPsMuted});
  summaryCount_->set_name("export-custom-count");
  summary->box().pack_start(*summaryDates_, Gtk::PACK_SHRINK);
  summary->box().pack_start(*summaryCount_, Gtk::PACK_SHRINK);
  col.pack_start(*summary, Gtk::PACK_SHRINK);

  // Presets.
  col.pack_start(*psSection("Atalhos rápidos"), Gtk::PACK_SHRINK);
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  // The chips handle their own taps and paint their own chosen look, so the flow box's selection
  // is switched off.
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  flow->set_max_children_per_line(6);
  // A preset is known by its position: `i` names the chip, goes to selectPreset(), and is compared
  // with state_.preset() in refresh(). `chips_` must therefore keep the order of this list.
  const auto presets = state_.presets();
  for (size_t i = 0; i < presets.size(); ++i) {
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    chip->set_name("export-preset-" + std::to_string(i));
    chip->setPadding(EdgeInsets::symmetric(12, 7));
    auto* text = styledLabel(presets[i].label, {12, 600, kPsMuted});
    chip->box().pack_start(*text, Gtk::PACK_SHRINK);
    // The motion runs from 0 to 1 under the name "chosen", which refresh() looks up; a different
    // name here would leave the chip unlit. The painter and step handler hold it by reference, so
    // it has to live as long as they do.
    LookMotion& on = LookMotion::attach(*chip, "chosen", kPsChoiceLook, curves::linear, 0);
    // The plain box stays under the gradient until the fade is complete. At t = 0.5 the box is
    // drawn in full with the gradient over it at half opacity; at 1 only the gradient is drawn.
    chip->setPainter([&on](cairo_t* c, double w, double h) {
      const double t = on.value();
      if (t < 1) canvas::borderedRect(c, w, h, h / 2, kPsBox, kPsLine);
      if (t > 0)
        psGradient(c, w, h, h / 2, kPsViolet.withOpacity(t), palette::kLightPurple.withOpacity(t));
    });
    // The text is a separate label that the chip's painter does not draw, so its colour has to
    // follow the motion step by step.
    on.onStep(
        [&on, text] { setLabelColour(*text, Color::lerp(kPsMuted, palette::kWhite, on.value())); });
    chip->setOnTap([this, i] {
      state_.selectPreset(i);
      refresh();
    });
    chip->setCursorName("pointer");
    chips_.push_back(chip);
    flow->add(*chip);
  }
  col.pack_start(*flow, Gtk::PACK_SHRINK);

  // Manual boundaries.
  col.pack_start(*psSection("Seleção manual"), Gtk::PACK_SHRINK);
  auto* cards = Gtk::make_managed<Gtk::Grid>();
  cards->set_column_homogeneous(true);
  cards->set_column_spacing(10);
  // Builds one boundary card and hands its value label back through `value`, a reference to the
  // member pointer, so that refresh() can write the date. The tap handler copies `b` because it
  // outlives this call.
  auto makeCard = [this](const char* label, char32_t glyph, ExportDateBoundary b,
                         Gtk::Label*& value) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
    card->set_name(b == ExportDateBoundary::start ? "export-custom-start" : "export-custom-end");
    card->setPadding(EdgeInsets::all(12));
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 14, kPsMuted);
    auto* caption = styledLabel(label, {12, 600, kPsMuted});
    top->pack_start(*icon, Gtk::PACK_SHRINK);
    top->pack_start(*caption, Gtk::PACK_SHRINK);
    card->box().pack_start(*top, Gtk::PACK_SHRINK);
    // The active boundary's card: amber border, caption and icon.
    LookMotion& active = LookMotion::attach(*card, "chosen", kPsChoiceLook, curves::linear, 0);
    card->setPainter([&active](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 12, kPsBox, Color::lerp(kPsLine, kPsAmber, active.value()));
    });
    active.onStep([&active, icon, caption] {
      const Color tone = Color::lerp(kPsMuted, kPsAmber, active.value());
      icon->setColour(tone);
      setLabelColour(*caption, tone);
    });
    value = styledLabel("", {14, 600, palette::kWhite});
    card->box().pack_start(*value, Gtk::PACK_SHRINK);
    // Makes this boundary the active one; refresh() then moves the amber look and the
    // "Selecionando" text to it.
    card->setOnTap([this, b] {
      state_.selectManualBoundary(b);
      refresh();
    });
    card->setCursorName("pointer");
    return card;
  };
  startCard_ = makeCard("Data inicial", 0xE0D1, ExportDateBoundary::start, startValue_);
  endCard_ = makeCard("Data final", 0xE238, ExportDateBoundary::end, endValue_);
  cards->attach(*startCard_, 0, 0);
  cards->attach(*endCard_, 1, 0);
  col.pack_start(*cards, Gtk::PACK_SHRINK);

  // Calendar.
  auto* calPanel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  calPanel->setPainter(
      [](cairo_t* c, double w, double h) { canvas::borderedRect(c, w, h, 14, kPsBox, kPsLine); });
  calPanel->setPadding(EdgeInsets::all(12));
  selecting_ = styledLabel("", {12, 600, kPsAmber});
  selecting_->set_name("export-custom-selecting");
  month_ = styledLabel("", {14, 600, palette::kWhite});
  calPanel->box().pack_start(*selecting_, Gtk::PACK_SHRINK);
  calPanel->box().pack_start(*month_, Gtk::PACK_SHRINK);
  calendar_ = Gtk::make_managed<Gtk::Calendar>();
  calendar_->set_name("export-custom-calendar");
  calendar_->set_display_options(Gtk::CALENDAR_SHOW_HEADING | Gtk::CALENDAR_SHOW_DAY_NAMES);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "calendar { background-color: #262626; color: #E0E0E0; border: none; }"
      "calendar:selected { background-color: #ECC855; color: #1A1A1A; border-radius: 6px; }"
      "calendar.header, calendar.button { color: #E0E0E0; }"
      "calendar:indeterminate { color: #5A5A5A; }");
  // The provider is attached to this calendar's style context alone, so other calendars keep their
  // look. The raised priority puts it above styles loaded at application level.
  calendar_->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  // GTK emits these two signals for changes made in code as well as by the user, so both handlers
  // check `syncing_` first.
  calendar_->signal_day_selected().connect([this] { onDayPicked(); });
  calendar_->signal_month_changed().connect([this] {
    if (syncing_) return;
    guint y = 0, m = 0, d = 0;
    calendar_->get_date(y, m, d);
    // GTK counts months from 0 and StudyDay from 1: November arrives as 10 and is passed as 11.
    // Turning the page moves the calendar date to the 1st without going through onDayPicked().
    state_.setCalendarDate(StudyDay::instant(static_cast<int>(y), static_cast<int>(m) + 1, 1));
    refresh();
  });
  calPanel->box().pack_start(*calendar_, Gtk::PACK_SHRINK);
  col.pack_start(*calPanel, Gtk::PACK_SHRINK);

  // Footer.
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  footer->set_halign(Gtk::ALIGN_END);
  auto* cancel =
      kitButton("Cancelar", KitButtonKind::text, [this] { OverlayHost::closeModalOf(*this); });
  cancel->set_name("export-custom-cancel");
  footer->pack_start(*cancel, Gtk::PACK_SHRINK);
  // Only the fixed parts of the button are made here. Its painter, tap handler and cursor depend
  // on whether a range exists, so refresh() sets them.
  generate_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  generate_->set_name("export-custom-generate");
  generate_->setPadding(EdgeInsets::symmetric(18, 12));
  generate_->box().pack_start(*Gtk::make_managed<GlyphIcon>(info.icon, 16, palette::kWhite),
                              Gtk::PACK_SHRINK);
  generate_->box().pack_start(*styledLabel(info.generateLabel, {14, 700, palette::kWhite}),
                              Gtk::PACK_SHRINK);
  footer->pack_start(*generate_, Gtk::PACK_SHRINK);
  col.pack_start(*footer, Gtk::PACK_SHRINK);
  // Has to come last: refresh() uses the labels, cards, calendar and generate button, all of which
  // must exist by now.
  refresh();
}

void ExportCustomDateView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The base call supplies the true minimum; its natural width is then replaced. Taking the larger
  // of the two keeps natural from dropping below minimum, which GTK requires.
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  // As wide as the dialog allows, whatever the summary says: choosing a preset shortens its
  // text, and the dialog must not narrow under the pointer.
  natural = std::max(minimum, kCustomDialogWidth);
}

// Handles a day chosen by the user. A day outside the allowed span leaves `state_` untouched; any
// other goes to onCalendarChanged() and then refresh().
void ExportCustomDateView::onDayPicked() {
  if (syncing_) return;
  guint y = 0, m = 0, d = 0;
  calendar_->get_date(y, m, d);
  const DateTime picked =
      StudyDay::instant(static_cast<int>(y), static_cast<int>(m) + 1, static_cast<int>(d));
  // Only days from the earliest day through today can be picked.
  if (picked.epochUs() < state_.firstDate().epochUs() ||
      picked.epochUs() > state_.today().epochUs()) {
    // GTK has already moved its highlight to the refused day, so it is put back on the date
    // `state_` holds. If today is 10 March, a click on the 11th jumps back.
    showCalendarDate();
    return;
  }
  state_.onCalendarChanged(picked);
  refresh();
}

// Copies the date in `state_` to the calendar widget. The two select calls fire the signals
// connected in the constructor; without `syncing_` these would be taken for user picks and lead
// through refresh() back here.
void ExportCustomDateView::showCalendarDate() {
  syncing_ = true;
  const CivilDateTime f = StudyDay::at(state_.calendarDate());
  // The month goes first because select_day() picks a day within the month on display. GTK's
  // months start at 0, so March (3) is passed as 2.
  calendar_->select_month(static_cast<guint>(f.month - 1), static_cast<guint>(f.year));
  calendar_->select_day(static_cast<guint>(f.day));
  syncing_ = false;
}

// Rewrites the view from `state_`. Every change to `state_` must be followed by this call, and
// repeating it with nothing changed leaves the same picture.
void ExportCustomDateView::refresh() {
  const auto& range = state_.range();
  summaryDates_->set_text(state_.summaryDates());
  summaryCount_->set_text(state_.summaryCount());
  summaryCount_->set_visible(range.has_value());
  // Before the dialog is on screen every look starts where it is.
  const bool shown = get_mapped();
  // Sets the target and, while the view is unmapped, also jumps to it, so the dialog opens with
  // its choices already lit and fades only later changes.
  auto choose = [shown](Surface* s, bool on) {
    LookMotion* look = LookMotion::find(*s, "chosen");
    if (!look) return;
    look->setTarget(on ? 1 : 0);
    if (!shown) look->jumpTo(on ? 1 : 0);
  };
  // Comparing by index lights one chip at most, and none when the state's preset matches no
  // position.
  for (size_t i = 0; i < chips_.size(); ++i) choose(chips_[i], state_.preset() == i);
  const bool startActive = state_.boundary() == ExportDateBoundary::start;
  choose(startCard_, startActive);
  choose(endCard_, !startActive);
  startValue_->set_text(range ? psShort(range->start) : "Escolha o começo");
  applyLabelStyle(*startValue_, {14, 600, range ? palette::kWhite : kPsMuted});
  // The end date goes through inclusiveEnd(), unlike the start, which is shown as stored. Print it
  // the same way anywhere else, or the two may disagree.
  endValue_->set_text(range ? psShort(ExportCustomRange::inclusiveEnd(*range)) : "Escolha o fim");
  applyLabelStyle(*endValue_, {14, 600, range ? palette::kWhite : kPsMuted});
  selecting_->set_text(startActive ? "Selecionando data inicial" : "Selecionando data final");
  const CivilDateTime f = StudyDay::at(state_.calendarDate());
  month_->set_text(fmtMonthLong(f.month) + " de " + std::to_string(f.year));
  // Runs after a user's own pick too, so the widget always ends on the date `state_` settled on.
  showCalendarDate();
  const bool enabled = range.has_value();
  // `enabled` is captured by value, so the painter is replaced on every refresh; an old one would
  // keep drawing the former state. The queue_draw() at the end makes the new one visible.
  generate_->setPainter([enabled](cairo_t* c, double w, double h) {
    if (enabled)
      psGradient(c, w, h, 12, kPsViolet, palette::kLightPurple);
    else
      canvas::borderedRect(c, w, h, 12, palette::kRaisedSurface, palette::kRaisedSurface);
  });
  if (enabled) {
    // The range is read again at the moment of the tap, so the dialog returns the current one. It
    // is sent as the plain range type that showCustom() casts to.
    generate_->setOnTap([this] {
      if (state_.range()) OverlayHost::closeModalOf(*this, std::any(*state_.range()));
    });
    generate_->setCursorName("pointer");
  } else {
    // An empty handler replaces the earlier one; dimming the button alone would still let it be
    // tapped.
    generate_->setOnTap({});
    generate_->setCursorName("default");
  }
  generate_->set_opacity(enabled ? 1.0 : 0.55);
  generate_->queue_draw();
}

}  // namespace pexaro
