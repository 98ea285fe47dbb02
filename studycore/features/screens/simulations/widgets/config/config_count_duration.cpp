#include "features/screens/simulations/widgets/config/config_count_duration.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/widgets/config/config_kit.h"

namespace pexaro {

namespace {

constexpr Color kCfgdGold{palette::kAccentGold};
constexpr Color kCfgdAmber{palette::kWarning};
constexpr Color kCfgdRed{palette::kErrorRed};
constexpr Color kCfgdGreen{palette::kSuccess};
constexpr Color kCfgdViolet{palette::kBrandPurple};
constexpr Color kCfgdDark{palette::kGrey16};
constexpr char32_t kCfgdMinusIcon = 0xE11C;   // minus
constexpr char32_t kCfgdPlusIcon = 0xE13D;    // plus
constexpr char32_t kCfgdErrorIcon = 0xE084;   // circle-x
constexpr char32_t kCfgdWarnIcon = 0xE193;    // triangle-alert
constexpr char32_t kCfgdCheckIcon = 0xE226;   // circle-check
constexpr char32_t kCfgdPencilIcon = 0xE1F9;  // pencil
constexpr char32_t kCfgdLockIcon = 0xE10B;    // lock
constexpr char32_t kCfgdClockIcon = 0xE087;   // clock

// The looks of a round − or + button: disabled it is grey and ignores taps.
ConfigChipLook cfgdStepLook(bool enabled) {
  ConfigChipLook l;
  l.fill = palette::kRaisedSurface;
  l.border = palette::kOutline;
  l.icon = enabled ? palette::kWhite : palette::kTertiaryText.withOpacity(0.6);
  l.text = l.icon;
  return l;
}

std::optional<ConfigChipLook> cfgdStepHover(bool enabled) {
  if (!enabled) return std::nullopt;
  ConfigChipLook hover = cfgdStepLook(true);
  hover.fill = palette::kDivider;
  hover.border = palette::kTertiaryText;
  return hover;
}

ConfigChip* cfgdStepper(const std::string& name, char32_t icon, bool enabled,
                        std::function<void()> onTap, double size = 36) {
  ConfigChipItem model;
  model.name = name;
  model.label = "";
  model.icon = icon;
  model.enabled = enabled;
  model.look = cfgdStepLook(enabled);
  model.hoverLook = cfgdStepHover(enabled);
  model.radius = size / 2;
  model.onTap = std::move(onTap);
  auto* chip = Gtk::make_managed<ConfigChip>(model);
  chip->setPadding(EdgeInsets::all(0));
  chip->set_size_request(static_cast<int>(size), static_cast<int>(size));
  chip->box().set_halign(Gtk::ALIGN_CENTER);
  return chip;
}

}  // namespace

// ---- question count

Gtk::Widget* configQuestionCountPicker(int64_t count, int64_t upper, int64_t lower,
                                       std::function<void(int64_t)> onChange) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("cfg-count-picker");
  auto* wrap = configChipWrap();
  for (int64_t v : countChipValues(lower, upper)) {
    const bool selected = v == count;
    ConfigChipItem model;
    model.name = "cfg-count:" + std::to_string(v);
    model.label = std::to_string(v);
    ConfigChipLook l;
    l.fill = selected ? kCfgdGold : kCfgdDark;
    l.border = selected ? kCfgdGold : palette::kOutline;
    l.text = selected ? palette::kPageBackground : palette::kWhite;
    l.bold = selected;
    model.look = l;
    if (!selected) {
      ConfigChipLook hover = l;
      hover.fill = kCfgdGold.withOpacity(0.12);
      hover.border = kCfgdGold.withOpacity(0.5);
      model.hoverLook = hover;
    }
    model.radius = 10;
    model.textSize = 14;
    model.onTap = [onChange, v] { onChange(v); };
    auto* chip = Gtk::make_managed<ConfigChip>(model);
    chip->set_size_request(52, -1);
    chip->box().set_halign(Gtk::ALIGN_CENTER);
    configWrapAdd(*wrap, *chip);
  }
  box->pack_start(*wrap, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* caption = configLabel("Ou ajuste:", 13, 500, palette::kSecondaryText);
  caption->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*caption, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*cfgdStepper("cfg-count-minus", kCfgdMinusIcon, lower < count,
                               [onChange, count] { onChange(count - 1); }),
                  Gtk::PACK_SHRINK);
  auto* value = configLabel(std::to_string(count), 20, 700, count > upper ? kCfgdAmber : kCfgdGold);
  value->set_name("cfg-count-value");
  value->set_width_chars(3);
  value->set_xalign(0.5);
  value->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*value, Gtk::PACK_SHRINK);
  row->pack_start(*cfgdStepper("cfg-count-plus", kCfgdPlusIcon, count < upper,
                               [onChange, count] { onChange(count + 1); }),
                  Gtk::PACK_SHRINK);
  box->pack_start(*row, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* configCountBadge(const std::string& label, bool fewer, bool none, bool checking) {
  const Color colour = none ? kCfgdRed : fewer ? kCfgdAmber : kCfgdGreen;
  auto* badge = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  badge->set_name(none    ? "cfg-count-badge:none"
                  : fewer ? "cfg-count-badge:fewer"
                          : "cfg-count-badge:ok");
  badge->set_margin_top(12);
  badge->setPadding(EdgeInsets::symmetric(12, 9));
  badge->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
    canvas::setColour(cr, colour.withOpacity(0.12));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, colour.withOpacity(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  Gtk::Widget* mark = nullptr;
  if (checking)
    mark = Gtk::make_managed<ArcSpinner>(14, 2, colour);
  else
    mark = Gtk::make_managed<GlyphIcon>(none    ? kCfgdErrorIcon
                                        : fewer ? kCfgdWarnIcon
                                                : kCfgdCheckIcon,
                                        16, colour);
  mark->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*mark, Gtk::PACK_SHRINK);
  auto* text = configLabel(label, 13, 600, AppTheme::readableOnDark(colour), true);
  text->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return badge;
}

// ---- duration

Gtk::Widget* configDurationPicker(const ConfigDurationInput& in,
                                  std::function<void(int64_t)> onChange) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("cfg-duration-picker");
  auto* wrap = configChipWrap();
  auto durationChip = [&](const std::string& name, const std::string& label,
                          std::optional<char32_t> icon, bool selected, bool suggested, bool enabled,
                          std::function<void()> onTap) {
    ConfigChipItem model;
    model.name = name;
    model.label = label;
    model.trailingIcon = icon;
    ConfigChipLook l;
    l.fill = selected ? kCfgdViolet : kCfgdDark;
    l.border = selected ? kCfgdViolet : suggested && enabled ? kCfgdGold : palette::kOutline;
    l.borderWidth = suggested && enabled && !selected ? 1.5 : 1;
    l.text = selected ? palette::kWhite : enabled ? palette::kWhite : palette::kTertiaryText;
    l.icon = selected ? palette::kWhite : palette::kSecondaryText;
    l.bold = selected;
    model.look = l;
    if (enabled && !selected) {
      ConfigChipLook hover = l;
      hover.fill = kCfgdViolet.withOpacity(0.12);
      model.hoverLook = hover;
    }
    model.enabled = enabled;
    model.opacity = enabled ? 1 : 0.4;
    model.radius = 10;
    model.onTap = enabled ? std::move(onTap) : std::function<void()>();
    auto* chip = Gtk::make_managed<ConfigChip>(model);
    if (!enabled) configCursor(*chip, "default");
    configWrapAdd(*wrap, *chip);
  };
  for (int64_t p : in.presets)
    durationChip("cfg-duration:" + std::to_string(p), simDurationLabel(p), std::nullopt,
                 p == in.seconds, in.suggested == p, p >= in.lower, [onChange, p] { onChange(p); });
  const ConfigCustomChip custom = configCustomDurationChip(in.seconds, in.presets);
  const bool allowed = in.customAllowed;
  const int64_t current = in.seconds, lower = in.lower, upper = in.upper;
  Gtk::Box* holder = box;
  durationChip("cfg-duration-custom", custom.label, allowed ? kCfgdPencilIcon : kCfgdLockIcon,
               custom.selected, false, true, [holder, allowed, current, lower, upper, onChange] {
                 if (!allowed) return;
                 configPickCustomDuration(*holder, current, lower, upper)
                     .then([onChange](const std::any& v) {
                       if (const auto* seconds = std::any_cast<int64_t>(&v)) onChange(*seconds);
                     });
               });
  box->pack_start(*wrap, Gtk::PACK_SHRINK);
  box->pack_start(
      *configLabel(configDurationFloorLine(in.lower), 12, 400, palette::kTertiaryText, true),
      Gtk::PACK_SHRINK);
  if (in.suggested && *in.suggested != in.seconds) {
    auto* line = Gtk::make_managed<Surface>();
    line->set_name("cfg-duration-suggestion");
    const int64_t suggested = *in.suggested;
    line->setOnTap([onChange, suggested] { onChange(suggested); });
    line->set_can_focus(false);
    line->box().pack_start(
        *configLabel(configSuggestionLine(suggested), 12.5, 500, kCfgdGold, true),
        Gtk::PACK_SHRINK);
    box->pack_start(*line, Gtk::PACK_SHRINK);
  }
  return box;
}

// ---- custom-time dialog

ConfigCustomDurationDialog::ConfigCustomDurationDialog(int64_t initialSeconds, int64_t lowerSeconds,
                                                       int64_t upperSeconds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      minutes_(initialSeconds / 60),
      min_(customDurationMinMinutes(lowerSeconds)),
      max_(std::max(customDurationMinMinutes(lowerSeconds),
                    customDurationMaxMinutes(upperSeconds))) {
  set_name("cfg-custom-duration");
  minutes_ = std::clamp(minutes_, min_, max_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_halign(Gtk::ALIGN_CENTER);
  minus_ = cfgdStepper(
      "cfg-custom-minus", kCfgdMinusIcon, true, [this] { step(-1); }, 40);
  plus_ = cfgdStepper(
      "cfg-custom-plus", kCfgdPlusIcon, true, [this] { step(1); }, 40);
  minus_->set_valign(Gtk::ALIGN_CENTER);
  plus_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*minus_, Gtk::PACK_SHRINK);
  time_ = configLabel("", 34, 700, palette::kWhite);
  time_->set_name("cfg-custom-time");
  time_->set_width_chars(5);
  time_->set_xalign(0.5);
  row->pack_start(*time_, Gtk::PACK_SHRINK);
  row->pack_start(*plus_, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
  slider_.set_name("cfg-custom-slider");
  slider_.set_draw_value(false);
  slider_.set_digits(0);
  slider_.set_round_digits(0);
  slider_.set_range(static_cast<double>(min_), static_cast<double>(std::max(max_, min_ + 1)));
  slider_.set_increments(1, 5);
  pack_start(slider_, Gtk::PACK_SHRINK);
  auto* range =
      configLabel("De " + simDurationLabel(min_ * 60) + " a " + simDurationLabel(max_ * 60), 12,
                  400, palette::kTertiaryText);
  range->set_xalign(0.5);
  pack_start(*range, Gtk::PACK_SHRINK);
  moved_ = slider_.signal_value_changed().connect([this] { setFromSlider(slider_.get_value()); });
  refresh();
  show_all();
}

bool ConfigCustomDurationDialog::canStep(int direction) const {
  return direction > 0 ? minutes_ < max_ : min_ < minutes_;
}

void ConfigCustomDurationDialog::step(int direction) {
  minutes_ = customDurationStep(minutes_, direction, min_, max_);
  refresh();
}

void ConfigCustomDurationDialog::setFromSlider(double value) {
  minutes_ = std::clamp<int64_t>(std::llround(value), min_, max_);
  refresh();
}

void ConfigCustomDurationDialog::refresh() {
  time_->set_text(simDurationLabel(minutes_ * 60));
  moved_.block();
  slider_.set_value(static_cast<double>(minutes_));
  moved_.unblock();
  for (auto [chip, direction] : {std::pair{minus_, -1}, std::pair{plus_, 1}}) {
    const bool on = canStep(direction);
    chip->restate(cfgdStepLook(on), cfgdStepHover(on), on);
  }
}

PushResult configPickCustomDuration(Gtk::Widget& context, int64_t current, int64_t lower,
                                    int64_t upper) {
  auto* host = OverlayHost::of(context);
  if (!host) return PushResult();
  auto* body = Gtk::make_managed<ConfigCustomDurationDialog>(std::clamp(current, lower, upper),
                                                             lower, upper);
  auto* cancel =
      kitButton("Cancelar", KitButtonKind::text, [body] { OverlayHost::closeModalOf(*body); });
  cancel->set_name("cfg-custom-cancel");
  auto* use = kitButton("Usar esse tempo", KitButtonKind::filled, [body] {
    OverlayHost::closeModalOf(*body, std::any(static_cast<int64_t>(body->minutes() * 60)));
  });
  use->set_name("cfg-custom-use");
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig config;
    config.icon = kCfgdClockIcon;
    config.accent = kCfgdViolet;
    config.title = "Tempo da prova";
    config.child = body;
    config.actions = {cancel, use};
    config.maxWidth = 440;
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    dialog->set_name("cfg-custom-dialog");
    return DesktopDialog::show(context, *dialog);
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  sheet->set_name("cfg-custom-sheet");
  sheet->setPadding({20, 12, 20, 24});
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill(cr);
    canvas::roundedRect(cr, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(cr, palette::kOutline);
    cairo_fill(cr);
  });
  auto* title = configLabel("Tempo da prova", 17, 700, palette::kWhite);
  title->set_margin_top(10);
  sheet->box().pack_start(*title, Gtk::PACK_SHRINK);
  sheet->box().pack_start(*body, Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  actions->set_homogeneous(true);
  actions->pack_start(*cancel, Gtk::PACK_EXPAND_WIDGET);
  actions->pack_start(*use, Gtk::PACK_EXPAND_WIDGET);
  sheet->box().pack_start(*actions, Gtk::PACK_SHRINK);
  sheet->show_all();
  return host->showSheet(*sheet, SheetOptions{});
}

}  // namespace pexaro
