/*
 * Builds the controls that set up a mock exam: mode, olympiad, filters, ENEM areas and official
 * exam. The free functions draw one state from their arguments and keep nothing, so a new state
 * needs a new widget; the section classes hold their values and redraw through update(). A tap
 * only calls back with the choice: the highlight moves once the caller passes the new value in.
 * The exception is the year picker's expanded flag, which it flips itself. Redraws started by an
 * allocation or by that flag wait for the next frame, and the destructors cancel any still
 * pending.
 */
#include "features/screens/simulations/widgets/config/config_choosers.h"

#include <gtkmm.h>

#include <algorithm>
#include <utility>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/widgets/config/config_kit.h"

namespace pexaro {

namespace {

// Accents by role: violet for general choices, blue for official exams, red for errors; the dark
// grey is the resting fill that the tints replace.
constexpr Color kCfgcViolet{palette::kBrandPurple};
constexpr Color kCfgcBlue{palette::kInfo};
constexpr Color kCfgcRed{palette::kErrorRed};
constexpr Color kCfgcDark{palette::kGrey16};
// These code points lie in Unicode's private use area, so they have a picture only in the icon
// font and mean nothing in an ordinary text label.
constexpr char32_t kCfgcSoloIcon = 0xE19F;      // user
constexpr char32_t kCfgcFriendsIcon = 0xE1A4;   // users
constexpr char32_t kCfgcOlympiadIcon = 0xE373;  // trophy
constexpr char32_t kCfgcEnemIcon = 0xE234;      // graduation-cap
constexpr char32_t kCfgcCheckIcon = 0xE06C;     // check
constexpr char32_t kCfgcAlertIcon = 0xE077;     // circle-alert
constexpr char32_t kCfgcInfoIcon = 0xE0F9;      // info
constexpr char32_t kCfgcBoxOnIcon = 0xE559;     // square-check
constexpr char32_t kCfgcBoxOffIcon = 0xE167;    // square
constexpr char32_t kCfgcAllAreasIcon = 0xE0FF;  // layout-grid
constexpr char32_t kCfgcDay1Icon = 0xE05F;      // book-open
constexpr char32_t kCfgcDay2Icon = 0xE1BC;      // calculator

// The unselected base. Callers take it by value and overwrite single fields, so a change here
// reaches the mode tiles, olympiads, filters, areas and exams alike.
ConfigChipLook cfgcPlain() {
  ConfigChipLook l;
  l.fill = kCfgcDark;
  l.border = palette::kOutline;
  l.text = palette::kSecondaryText;
  l.icon = palette::kSecondaryText;
  return l;
}

// Two strengths of one accent: strong marks a selected chip, weak serves as the hover look of an
// unselected one. Strong gives a 16% fill, a full-colour 1.5 border and bold text; weak gives a 7%
// fill, a half-opacity 1 border and a grey icon. The text colour is left to the caller because the
// two uses differ.
ConfigChipLook cfgcTinted(Color accent, bool strong, Color text) {
  ConfigChipLook l;
  l.fill = accent.withOpacity(strong ? 0.16 : 0.07);
  l.border = strong ? accent : accent.withOpacity(0.5);
  l.borderWidth = strong ? 1.5 : 1;
  l.text = text;
  l.icon = strong ? AppTheme::readableOnDark(accent) : palette::kSecondaryText;
  l.bold = strong;
  return l;
}

// One chip per segment inside a shared dark frame. The index is both the selection and the value
// reported, so the order of the segments is part of the contract with the caller's onTap; an index
// outside the list lights none.
Gtk::Widget* cfgcSegmented(const std::string& name, int selected,
                           const std::vector<std::pair<std::string, char32_t>>& segments,
                           std::function<void(int)> onTap) {
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  frame->set_name(name);
  frame->setPadding(EdgeInsets::all(4));
  frame->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, kCfgcDark, palette::kOutline);
  });
  // Equal widths keep the segments level although their labels differ in length.
  frame->box().set_homogeneous(true);
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const bool on = i == selected;
    ConfigChipItem model;
    model.name = name + ":" + std::to_string(i);
    model.label = segments[static_cast<size_t>(i)].first;
    model.icon = segments[static_cast<size_t>(i)].second;
    model.radius = 10;
    model.textSize = 13.5;
    ConfigChipLook look;
    // An unselected segment is transparent, so the frame's own dark fill shows through and only
    // the chosen one stands out.
    look.fill = on ? kCfgcViolet : palette::kTransparent;
    look.border = on ? kCfgcViolet : palette::kTransparent;
    look.text = on ? palette::kWhite : palette::kSecondaryText;
    look.icon = look.text;
    look.bold = on;
    model.look = look;
    // Both are captured by value: the handler runs after this function has returned, and i has
    // moved on by then.
    model.onTap = [onTap, i] { onTap(i); };
    auto* seg = Gtk::make_managed<ConfigChip>(model);
    seg->box().set_halign(Gtk::ALIGN_CENTER);
    frame->box().pack_start(*seg, Gtk::PACK_EXPAND_WIDGET);
  }
  return frame;
}

}  // namespace

// ---- alone or with friends, olympiad or ENEM

Gtk::Widget* configModeSwitch(bool solo, SimulationType type, std::function<void(bool)> onSolo,
                              std::function<void(SimulationType)> onType) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("cfg-mode-switch");
  // Position and flag run opposite ways: solo true selects segment 0, and a tap on segment 1
  // reports false.
  box->pack_start(*cfgcSegmented("cfg-solo", solo ? 0 : 1,
                                 {{"Sozinho", kCfgcSoloIcon}, {"Com amigos", kCfgcFriendsIcon}},
                                 [onSolo](int i) { onSolo(i == 0); }),
                  Gtk::PACK_SHRINK);
  // Just olympiad maps to segment 0; any other type lights the ENEM segment.
  box->pack_start(*cfgcSegmented("cfg-source", type == SimulationType::olympiad ? 0 : 1,
                                 {{"Olimpíada", kCfgcOlympiadIcon}, {"ENEM", kCfgcEnemIcon}},
                                 [onType](int i) {
                                   onType(i == 0 ? SimulationType::olympiad : SimulationType::enem);
                                 }),
                  Gtk::PACK_SHRINK);
  auto* hint = configLabel(solo ? "Só você, no seu ritmo. O gabarito sai assim que você entrega."
                                : "Você cria a sala, manda o código e todo mundo faz a mesma "
                                  "prova ao mesmo tempo.",
                           12.5, 400, palette::kTertiaryText, true);
  hint->set_margin_start(4);
  box->pack_start(*hint, Gtk::PACK_SHRINK);
  return box;
}

// ---- mode tiles

ConfigModeSection::ConfigModeSection(SimulationMode mode, bool solo,
                                     std::function<void(SimulationMode)> onMode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      mode_(mode),
      solo_(solo),
      onMode_(std::move(onMode)) {
  set_name("cfg-mode-section");
  grid_.set_column_homogeneous(true);
  grid_.set_row_spacing(8);
  grid_.set_column_spacing(8);
  pack_start(grid_, Gtk::PACK_SHRINK);
  // Created empty but before fill(), which writes the hint's text through this pointer.
  hint_ = configLabel("", 12.5, 400, palette::kSecondaryText, true);
  hint_->set_name("cfg-mode-hint");
  pack_start(*hint_, Gtk::PACK_SHRINK);
  fill();
  show_all();
}

// The pending relayout captures this, so it must not fire once the section is gone.
ConfigModeSection::~ConfigModeSection() {
  relayout_.disconnect();
}

// Equal values return early, so repeated updates keep the present tiles instead of rebuilding
// them. solo counts too, since it changes the dimming and the hint.
void ConfigModeSection::update(SimulationMode mode, bool solo) {
  if (mode == mode_ && solo == solo_) return;
  mode_ = mode;
  solo_ = solo;
  fill();
}

// tiles_ runs parallel to kConfigModeTiles, so a mode's position finds its chip; null means the
// mode has no tile. The pointer holds only until the next fill(), which replaces the chips.
ConfigChip* ConfigModeSection::tile(SimulationMode mode) const {
  for (std::size_t i = 0; i < kConfigModeTiles.size() && i < tiles_.size(); ++i)
    if (kConfigModeTiles[i] == mode) return tiles_[i];
  return nullptr;
}

// Rebuilds all tiles from mode_, solo_ and columns_. The grid holds the chips and tiles_ merely
// points at them, so both are emptied together; otherwise tile() could hand out a chip that no
// longer exists.
void ConfigModeSection::fill() {
  configClear(grid_);
  tiles_.clear();
  int i = 0;
  for (SimulationMode m : kConfigModeTiles) {
    const ConfigModeLook look = configModeLook(m);
    const bool selected = m == mode_;
    // Duel is dimmed when playing alone, but its tap is still reported: the decision is left to
    // the callback. If duel is already selected it stays at full opacity, so the selection remains
    // readable.
    const bool dimmed = solo_ && m == SimulationMode::duel;
    ConfigChipItem model;
    model.name = std::string("cfg-mode:") + std::string(wireName(m));
    model.label = look.title;
    model.icon = look.icon;
    model.radius = 12;
    model.textSize = 13;
    ConfigChipLook l = cfgcPlain();
    if (selected) {
      l.fill = look.accent.withOpacity(0.16);
      l.border = look.accent;
      l.borderWidth = 1.5;
      l.icon = look.accent;
      l.text = palette::kWhite;
      l.bold = true;
    }
    model.look = l;
    model.opacity = dimmed && !selected ? 0.5 : 1;
    model.onTap = [this, m] {
      if (onMode_) onMode_(m);
    };
    auto* tile = Gtk::make_managed<ConfigChip>(model);
    tile->setPadding(EdgeInsets::symmetric(10, 14));
    tile->set_hexpand(true);
    tiles_.push_back(tile);
    // Fills row by row: with 3 columns, tile 4 goes to column 1 of row 1. columns_ must be at
    // least 1, as it is the divisor.
    grid_.attach(*tile, i % columns_, i / columns_);
    ++i;
  }
  // The hint depends on the same two values as the tiles, so it is renewed here and cannot lag
  // behind them.
  hint_->set_text(configModeHint(mode_, solo_));
  grid_.show_all();
}

// Picks the column count from the width actually granted, after the base class has placed the
// children.
void ConfigModeSection::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const int columns = configModeColumns(allocation.get_width());
  // One relayout at a time: while one is waiting, further allocations are ignored, which is why
  // the callback measures for itself.
  if (columns == columns_ || relayout_.connected()) return;
  // Laid out again after this allocation: the grid cannot be changed while it is allocated.
  relayout_ = beforeNextFrame([this] {
    // Measured again because the width may have changed since the request. If it went from 2
    // columns to 3 and back to 2 before the frame, nothing is rebuilt.
    const int now = configModeColumns(get_allocated_width());
    if (now != columns_) {
      // Set before fill(), which places the tiles by columns_; it also lets the next allocation
      // find the count unchanged and stop there.
      columns_ = now;
      fill();
    }
  });
}

// ---- olympiads

Gtk::Widget* configOlympiadSelector(
    const std::vector<Olympiad>& olympiads, const std::optional<std::string>& chosenId,
    bool loading, const std::optional<std::string>& error,
    std::function<void(const Olympiad&)> onSelect, std::function<void()> onRetry,
    std::function<std::optional<int64_t>(const std::string&)> countOf) {
  // The order of the checks matters. Loading hides an old error while a retry runs, and an error
  // is shown before the empty list, which would otherwise claim that there are no olympiads.
  if (loading) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2.5, kCfgcViolet);
    spinner->set_name("cfg-olympiads-loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(8);
    spinner->set_margin_bottom(8);
    return spinner;
  }
  if (error) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("cfg-olympiads-error");
    auto* icon = Gtk::make_managed<GlyphIcon>(kCfgcAlertIcon, 18, kCfgcRed);
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* text = configLabel(*error, 13, 500, kCfgcRed, true);
    text->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    auto* retry = Gtk::make_managed<Gtk::Button>("Tentar novamente");
    retry->set_name("cfg-olympiads-retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    retry->set_valign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([onRetry] {
      if (onRetry) onRetry();
    });
    row->pack_start(*retry, Gtk::PACK_SHRINK);
    return row;
  }
  if (olympiads.empty())
    return configLabel("Nenhuma olimpíada disponível.", 13, 400, palette::kTertiaryText);
  auto* wrap = configChipWrap();
  wrap->set_name("cfg-olympiads");
  for (const Olympiad& o : olympiads) {
    // With nothing chosen the comparison is false for every olympiad, so no chip is marked.
    const bool selected = chosenId == o.id;
    const Color accent = AppTheme::olympiadAccent(o.shortName);
    ConfigChipItem model;
    model.name = "cfg-olympiad:" + o.id;
    model.label = o.shortName;
    // countOf is optional: without it the subtitle is made from the area and no count. An empty
    // result leaves model.subtitle unset rather than set to an empty string.
    const std::string subtitle =
        configOlympiadChipSubtitle(o.area, countOf ? countOf(o.id) : std::nullopt);
    if (!subtitle.empty()) model.subtitle = subtitle;
    if (selected) model.icon = kCfgcCheckIcon;
    ConfigChipLook plain = cfgcPlain();
    plain.text = palette::kWhite;
    plain.bold = true;
    model.look = selected ? cfgcTinted(accent, true, palette::kWhite) : plain;
    if (selected) model.look.icon = AppTheme::readableOnDark(accent);
    // Both states are bold, so a chip's label does not change weight when it is selected.
    model.look.bold = true;
    // Hovering previews the olympiad's own accent in its weak form; a selected chip already wears
    // the strong one and gets no hover look.
    if (!selected) {
      ConfigChipLook hover = cfgcTinted(accent, false, palette::kWhite);
      hover.bold = true;
      model.hoverLook = hover;
    }
    model.radius = 12;
    // The handler carries its own olympiad, since o refers into the caller's vector, which may be
    // replaced before the tap.
    Olympiad copy = o;
    model.onTap = [onSelect, copy] {
      if (onSelect) onSelect(copy);
    };
    auto* chip = Gtk::make_managed<ConfigChip>(model);
    chip->setPadding(EdgeInsets::symmetric(14, 9));
    configWrapAdd(*wrap, *chip);
  }
  return wrap;
}

// ---- filters

namespace {

// The filters' own chip: filled violet when selected, lighter while hovered.
ConfigChip* cfgcChip(const std::string& name, const std::string& label, bool selected,
                     std::function<void()> onTap) {
  ConfigChipItem model;
  model.name = name;
  model.label = label;
  ConfigChipLook l = cfgcPlain();
  if (selected) {
    l.fill = kCfgcViolet;
    l.border = kCfgcViolet;
    l.text = palette::kWhite;
    l.bold = true;
  }
  model.look = l;
  // hoverLook stays unset on a selected chip, whose violet look is the only one given.
  if (!selected) {
    ConfigChipLook hover = cfgcPlain();
    hover.fill = palette::kRaisedSurface;
    hover.text = palette::kWhite;
    model.hoverLook = hover;
  }
  model.radius = 18;
  model.onTap = std::move(onTap);
  return Gtk::make_managed<ConfigChip>(model);
}

// Puts the caption above the chooser. GTK accepts a child only while it has no parent, so a widget
// being reused must be taken out of its old row first.
Gtk::Box* cfgcRow(const std::string& label, Gtk::Widget& chooser) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  row->pack_start(*configCaption(label), Gtk::PACK_SHRINK);
  row->pack_start(chooser, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

ConfigYearPicker::ConfigYearPicker(std::optional<int64_t> selected, std::vector<int64_t> years,
                                   std::function<void(std::optional<int64_t>)> onYear)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      selected_(selected),
      years_(std::move(years)),
      onYear_(std::move(onYear)) {
  set_name("cfg-year-picker");
  fill();
}

// A refill queued by the more or less chip captures this and has to be dropped with the picker.
ConfigYearPicker::~ConfigYearPicker() {
  refill_.disconnect();
}

// Leaves expanded_ alone, so picking a year or receiving a new list does not fold the picker up.
void ConfigYearPicker::update(std::optional<int64_t> selected, std::vector<int64_t> years) {
  if (selected == selected_ && years == years_) return;
  selected_ = selected;
  years_ = std::move(years);
  fill();
}

void ConfigYearPicker::fill() {
  configClear(*this);
  // yearPickerView decides which years are shown and whether an extra chip follows, from the
  // selection, the list and the expanded flag.
  const YearPickerView view = yearPickerView(selected_, years_, expanded_);
  auto* wrap = configChipWrap();
  configWrapAdd(*wrap, *cfgcChip("cfg-year:todos", "Todos", !selected_, [this] {
    if (onYear_) onYear_(std::nullopt);
  }));
  for (int64_t y : view.shown)
    configWrapAdd(*wrap, *cfgcChip("cfg-year:" + std::to_string(y), std::to_string(y),
                                   selected_ == y, [this, y] {
                                     if (onYear_) onYear_(y);
                                   }));
  if (view.extraChip) {
    // The label tells the direction: rfind at position 0 matches just a leading "Mais ", so "Mais
    // 4" expands and any other text collapses. Rewording that label in yearPickerView would break
    // this test.
    const bool more = view.extraChip->rfind("Mais ", 0) == 0;
    configWrapAdd(*wrap, *cfgcChip(more ? "cfg-year-more" : "cfg-year-less", *view.extraChip, false,
                                   [this, more] {
                                     expanded_ = more;
                                     // Out of the tap's own handler: the chip is replaced.
                                     refill_.disconnect();
                                     // The earlier request was dropped above, so two quick taps
                                     // lead to a single refill, which reads the latest expanded_.
                                     refill_ = beforeNextFrame([this] { fill(); });
                                   }));
  }
  pack_start(*wrap, Gtk::PACK_SHRINK);
  // New GTK widgets start hidden, so the chips made here need showing after each refill, not just
  // the first.
  show_all();
}

ConfigFiltersSection::ConfigFiltersSection(ConfigFiltersInput input,
                                           std::function<void(int64_t)> onLevel,
                                           std::function<void(std::optional<int64_t>)> onYear,
                                           std::function<void(int64_t)> onStage)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      in_(std::move(input)),
      onLevel_(std::move(onLevel)),
      onStage_(std::move(onStage)),
      onYear_(std::move(onYear)) {
  set_name("cfg-filters");
  fill();
}

// Tells a change that touches only the year from one that touches the other rows. With levels and
// stages as before, going from {2021, 2022} to {2022, 2023} updates the picker in place; going
// from no years to {2022} adds a row and needs a full fill().
void ConfigFiltersSection::update(ConfigFiltersInput input) {
  // Compared before in_ is overwritten. Of the years only emptiness counts here, because that
  // decides whether the row exists.
  const bool sameRows = input.levels == in_.levels && input.stages == in_.stages &&
                        input.years.empty() == in_.years.empty() && input.level == in_.level &&
                        input.stage == in_.stage;
  in_ = std::move(input);
  if (sameRows && years_) {
    years_->update(in_.year, in_.years);
    return;
  }
  fill();
}

// Rebuilds the rows in the order level, year, stage, saving the existing year picker from the
// clearing.
void ConfigFiltersSection::fill() {
  // The year picker keeps its expanded flag across refills of the other rows.
  if (years_ && years_->get_parent()) {
    // The old row holds the picker, and removing it could drop the last reference and destroy it.
    // The extra one taken here is given back below on both paths: after the new row has taken the
    // picker in, or when there are no years left.
    years_->reference();
    years_->get_parent()->remove(*years_);
  } else {
    years_ = nullptr;
  }
  // Must follow the detaching above, or the picker would go down with its row.
  configClear(*this);
  // The row exists only when levels has a value. Unlike the year, a level is reported as a plain
  // number, the same one its chip was made from.
  if (in_.levels) {
    auto* wrap = configChipWrap();
    for (int64_t v : configWithTodos(*in_.levels))
      configWrapAdd(*wrap, *cfgcChip("cfg-level:" + std::to_string(v), configLevelChipLabel(v),
                                     v == in_.level, [this, v] {
                                       if (onLevel_) onLevel_(v);
                                     }));
    pack_start(*cfgcRow("Nível", *wrap), Gtk::PACK_SHRINK);
  }
  if (!in_.years.empty()) {
    if (years_) {
      years_->update(in_.year, in_.years);
      auto* row = cfgcRow("Ano", *years_);
      // Released only now that the new row holds its own reference; doing it before cfgcRow could
      // destroy the picker.
      years_->unreference();
      pack_start(*row, Gtk::PACK_SHRINK);
    } else {
      years_ = Gtk::make_managed<ConfigYearPicker>(in_.year, in_.years, [this](auto y) {
        if (onYear_) onYear_(y);
      });
      pack_start(*cfgcRow("Ano", *years_), Gtk::PACK_SHRINK);
    }
  } else if (years_) {
    // The pointer is cleared along with the reference, so a later fill with years builds a new
    // picker, which starts without the old expanded state.
    years_->unreference();
    years_ = nullptr;
  }
  // Works like the level row: it is left out when stages has no value, and each chip reports its
  // own number.
  if (in_.stages) {
    auto* wrap = configChipWrap();
    for (int64_t v : configWithTodos(*in_.stages))
      configWrapAdd(*wrap, *cfgcChip("cfg-stage:" + std::to_string(v), configStageChipLabel(v),
                                     v == in_.stage, [this, v] {
                                       if (onStage_) onStage_(v);
                                     }));
    pack_start(*cfgcRow("Fase", *wrap), Gtk::PACK_SHRINK);
  }
  pack_start(*configLabel("Deixar em \"Todos\" inclui questões de qualquer valor.", 12, 400,
                          palette::kTertiaryText, true),
             Gtk::PACK_SHRINK);
  show_all();
}

// Unlike the filters' own chip, this one is tinted rather than filled when selected, and it has no
// hover look.
Gtk::Widget* configFilterChip(const std::string& name, const std::string& label, bool selected,
                              std::function<void()> onTap) {
  ConfigChipItem model;
  model.name = name;
  model.label = label;
  model.look =
      selected ? cfgcTinted(kCfgcViolet, true, AppTheme::readableOnDark(kCfgcViolet)) : cfgcPlain();
  model.radius = 18;
  model.onTap = std::move(onTap);
  return Gtk::make_managed<ConfigChip>(model);
}

// ---- ENEM areas

Gtk::Widget* configEnemDisciplineSelector(const std::vector<std::string>& chosen,
                                          EnemDayPreset preset, std::function<void()> onAll,
                                          std::function<void()> onDay1,
                                          std::function<void()> onDay2,
                                          std::function<void(const std::string&)> onToggle) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->set_name("cfg-enem-areas");
  box->pack_start(*configCaption("Presets"), Gtk::PACK_SHRINK);
  auto* presets = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  presets->set_homogeneous(true);
  // One preset tile as data. A null subtitle means no second line, and value is what the current
  // preset is compared with to light the tile.
  struct Preset {
    const char* name;
    const char* title;
    const char* subtitle;
    char32_t icon;
    EnemDayPreset value;
    std::function<void()> onTap;
  };
  const std::vector<Preset> list{
      {"cfg-preset:all", "Todas as áreas", nullptr, kCfgcAllAreasIcon, EnemDayPreset::all, onAll},
      {"cfg-preset:day1", "Dia 1", "Hum. + Ling.", kCfgcDay1Icon, EnemDayPreset::day1, onDay1},
      {"cfg-preset:day2", "Dia 2", "Nat. + Mat.", kCfgcDay2Icon, EnemDayPreset::day2, onDay2}};
  for (const auto& p : list) {
    // EnemDayPreset::none equals no entry in the list, so a free choice of areas leaves all three
    // tiles unlit.
    const bool selected = preset == p.value;
    ConfigChipItem model;
    model.name = p.name;
    model.label = p.title;
    if (p.subtitle) model.subtitle = std::string(p.subtitle);
    model.icon = p.icon;
    model.centred = true;
    model.radius = 12;
    ConfigChipLook plain = cfgcPlain();
    plain.text = palette::kWhite;
    plain.icon = palette::kSecondaryText;
    model.look =
        selected ? cfgcTinted(kCfgcViolet, true, AppTheme::readableOnDark(kCfgcViolet)) : plain;
    if (!selected) model.hoverLook = cfgcTinted(kCfgcViolet, false, palette::kWhite);
    // Copied out of the entry because the list is destroyed when this function returns, while the
    // tap comes later.
    auto onTap = p.onTap;
    model.onTap = [onTap] {
      if (onTap) onTap();
    };
    presets->pack_start(*Gtk::make_managed<ConfigChip>(model), Gtk::PACK_EXPAND_WIDGET);
  }
  box->pack_start(*presets, Gtk::PACK_SHRINK);
  auto* caption = configCaption("Ou escolha individualmente");
  caption->set_margin_top(14);
  box->pack_start(*caption, Gtk::PACK_SHRINK);
  auto* wrap = configChipWrap();
  // The palette sets the order, so chips keep their places however the chosen slugs are sorted.
  for (EnemDiscipline d : EnemPalette::kDisplayOrder) {
    const std::string key(slug(d));
    // The slug is both the key looked up in chosen and the value given to onToggle. A slug in
    // chosen that matches no discipline lights no chip.
    const bool selected = std::find(chosen.begin(), chosen.end(), key) != chosen.end();
    const Color colour = EnemPalette::color(d);
    ConfigChipItem model;
    model.name = "cfg-area:" + key;
    model.label = std::string(EnemPalette::label(d));
    // The first icon is the checkbox and the second the discipline's own, which is given a colour
    // only when selected.
    model.icon = selected ? kCfgcBoxOnIcon : kCfgcBoxOffIcon;
    model.secondIcon = EnemPalette::icon(d);
    if (selected) model.secondIconColour = AppTheme::readableOnDark(colour);
    model.look =
        selected ? cfgcTinted(colour, true, AppTheme::readableOnDark(colour)) : cfgcPlain();
    if (!selected) model.hoverLook = cfgcTinted(colour, false, palette::kWhite);
    model.radius = 12;
    model.onTap = [onToggle, key] {
      if (onToggle) onToggle(key);
    };
    configWrapAdd(*wrap, *Gtk::make_managed<ConfigChip>(model));
  }
  box->pack_start(*wrap, Gtk::PACK_SHRINK);
  // Shown just for a hand-made choice; otherwise the lit preset already says the same. The preset
  // is taken as given and not worked out from chosen, so the caller must keep the two in step.
  if (!chosen.empty() && preset == EnemDayPreset::none) {
    auto* summary = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    summary->set_name("cfg-areas-summary");
    summary->set_margin_top(12);
    summary->setPadding(EdgeInsets::symmetric(12, 10));
    summary->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, kCfgcViolet.withOpacity(0.14));
      cairo_fill(cr);
    });
    const Color text = AppTheme::readableOnDark(kCfgcViolet);
    summary->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCfgcInfoIcon, 15, text),
                              Gtk::PACK_SHRINK);
    summary->box().pack_start(*configLabel(configEnemAreasSummary(chosen), 12.5, 500, text, true),
                              Gtk::PACK_EXPAND_WIDGET);
    box->pack_start(*summary, Gtk::PACK_SHRINK);
  }
  return box;
}

// ---- official exams

Gtk::Widget* configOfficialExamPicker(const std::optional<std::vector<OfficialExam>>& exams,
                                      bool loading, const std::optional<OfficialExam>& chosen,
                                      bool isEnem,
                                      std::function<void(const OfficialExam&)> onSelect) {
  // No list at all means not fetched yet and shows the spinner even when loading is false; an
  // empty list is an answer and gets the text below.
  if (loading || !exams) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2.5, kCfgcBlue);
    spinner->set_name("cfg-exams-loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(8);
    spinner->set_margin_bottom(8);
    return spinner;
  }
  if (exams->empty()) {
    auto* text =
        configLabel(officialExamsEmptyText(isEnem), 13, 400, palette::kSecondaryText, true);
    text->set_name("cfg-exams-empty");
    return text;
  }
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("cfg-exams");
  // One captioned group per year, in the order configExamsByYear returns them.
  for (const auto& [year, list] : configExamsByYear(*exams)) {
    auto* group = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    group->pack_start(*configCaption(std::to_string(year)), Gtk::PACK_SHRINK);
    auto* wrap = configChipWrap();
    for (const OfficialExam& e : list) {
      // The whole exam is compared, not just its year, since one year can hold several exams.
      const bool selected = chosen && *chosen == e;
      ConfigChipItem model;
      model.name = "cfg-exam:" + std::to_string(e.year) + ":" + configExamChipLabel(e);
      model.label = configExamChipText(e);
      model.look =
          selected ? cfgcTinted(kCfgcBlue, true, AppTheme::readableOnDark(kCfgcBlue)) : cfgcPlain();
      model.radius = 12;
      // The exam is copied into the handler, which runs after this loop has ended.
      model.onTap = [onSelect, e] {
        if (onSelect) onSelect(e);
      };
      configWrapAdd(*wrap, *Gtk::make_managed<ConfigChip>(model));
    }
    group->pack_start(*wrap, Gtk::PACK_SHRINK);
    box->pack_start(*group, Gtk::PACK_SHRINK);
  }
  // Depends on chosen alone, so the summary appears even if that exam is not among those listed.
  if (chosen) {
    auto* summary = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    summary->set_name("cfg-exam-summary");
    summary->setPadding(EdgeInsets::all(12));
    summary->setPainter([](cairo_t* cr, double w, double h) {
      // The inset keeps the outline inside the surface. At a width of 200 the path runs from 0.75
      // to 199.25, and the 1-wide stroke reaches half a unit further, to 199.75.
      canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 12);
      canvas::setColour(cr, kCfgcBlue.withOpacity(0.12));
      // Keeps the path for the stroke that follows; a plain cairo_fill would clear it and no
      // outline would be drawn.
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kCfgcBlue.withOpacity(0.5));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    const Color text = AppTheme::readableOnDark(kCfgcBlue);
    auto* icon =
        Gtk::make_managed<GlyphIcon>(configModeLook(SimulationMode::official).icon, 18, text);
    // Aligned to the top, so the icon stays beside the first line when the summary wraps.
    icon->set_valign(Gtk::ALIGN_START);
    summary->box().pack_start(*icon, Gtk::PACK_SHRINK);
    summary->box().pack_start(*configLabel(configExamSummary(*chosen), 12.5, 500, text, true),
                              Gtk::PACK_EXPAND_WIDGET);
    box->pack_start(*summary, Gtk::PACK_SHRINK);
  }
  return box;
}

}  // namespace pexaro
