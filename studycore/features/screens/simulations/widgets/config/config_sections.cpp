#include "features/screens/simulations/widgets/config/config_sections.h"

#include <gtkmm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/text/utf16.h"
#include "core/theme/app_theme.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/config/config_kit.h"

namespace pexaro {

namespace {

constexpr Color kCfgsViolet{palette::kBrandPurple};
constexpr Color kCfgsGold{palette::kAccentGold};
constexpr Color kCfgsRed{palette::kErrorRed};
constexpr Color kCfgsGreen{palette::kSuccess};
constexpr char32_t kCfgsInfoIcon = 0xE0F9;     // info
constexpr char32_t kCfgsCrownIcon = 0xE1D6;    // crown
constexpr char32_t kCfgsCheckIcon = 0xE06C;    // check
constexpr char32_t kCfgsSwordsIcon = 0xE2B4;   // swords
constexpr char32_t kCfgsSummaryIcon = 0xE226;  // circle-check

constexpr std::array<const char*, 8> kCfgsColorKeys{"violet", "gold",   "cyan", "blue",
                                                    "green",  "orange", "red",  "pink"};
struct CfgsRoomIcon {
  const char* key;
  char32_t glyph;
};
constexpr std::array<CfgsRoomIcon, 10> kCfgsIcons{{{"trophy", 0xE373},
                                                   {"zap", 0xE1B4},
                                                   {"flame", 0xE0D2},
                                                   {"target", 0xE180},
                                                   {"brain", 0xE3C6},
                                                   {"rocket", 0xE286},
                                                   {"star", 0xE176},
                                                   {"swords", 0xE2B4},
                                                   {"calculator", 0xE1BC},
                                                   {"atom", 0xE3D7}}};

// The frame of a text field: violet while focused, red with an error.
void cfgsFieldFrame(Surface& frame, const bool& focused, const bool& error) {
  frame.setPadding(EdgeInsets::symmetric(14, 10));
  frame.setPainter([&focused, &error](cairo_t* cr, double w, double h) {
    const Color border = error ? kCfgsRed : focused ? kCfgsViolet : palette::kOutline;
    canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    canvas::setColour(cr, palette::kBackground);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, border);
    cairo_set_line_width(cr, error || focused ? 1.5 : 1);
    cairo_stroke(cr);
  });
}

// Text typed or pasted beyond `max` UTF-16 units is cut at the limit.
std::optional<std::string> cfgsCut(const std::string& text, std::size_t max) {
  if (utf16Length(text) <= max) return std::nullopt;
  return truncateUtf16(text, max);
}

void cfgsCounter(Gtk::Label& label, const std::string& text, int max) {
  label.set_text(std::to_string(utf16Length(text)) + "/" + std::to_string(max));
}

// A circle of the colour row.
class CfgsDot : public Surface {
 public:
  CfgsDot(const std::string& key, bool selected, std::function<void()> onTap)
      : colour_(AppTheme::roomColor(key)), selected_(selected) {
    set_name("cfg-dot:" + key);
    set_size_request(34, 34);
    set_valign(Gtk::ALIGN_CENTER);
    setOnTap(std::move(onTap));
    set_can_focus(false);
    setPainter([this](cairo_t* cr, double w, double h) {
      const double r = std::min(w, h) / 2 - 1.5;
      cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, colour_);
      cairo_fill(cr);
      if (!selected_) return;
      cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, palette::kWhite);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    });
    if (selected_) {
      auto* check = Gtk::make_managed<GlyphIcon>(kCfgsCheckIcon, 16, palette::kWhite);
      check->set_halign(Gtk::ALIGN_CENTER);
      check->set_valign(Gtk::ALIGN_CENTER);
      box().pack_start(*check, Gtk::PACK_EXPAND_WIDGET);
    }
  }
  bool selected() const { return selected_; }

 private:
  Color colour_;
  bool selected_;
};

// A square of the icon row.
class CfgsIconBox : public Surface {
 public:
  CfgsIconBox(const std::string& key, char32_t glyph, Color tint, bool selected,
              std::function<void()> onTap)
      : tint_(tint), selected_(selected) {
    set_name("cfg-icon:" + key);
    set_size_request(42, 42);
    setOnTap(std::move(onTap));
    set_can_focus(false);
    setPainter([this](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 10);
      canvas::setColour(cr, selected_ ? tint_.withOpacity(0.18) : palette::kBackground);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, selected_ ? tint_ : palette::kOutline);
      cairo_set_line_width(cr, selected_ ? 1.5 : 1);
      cairo_stroke(cr);
    });
    auto* g = Gtk::make_managed<GlyphIcon>(glyph, 20, selected_ ? tint_ : palette::kSecondaryText);
    g->set_halign(Gtk::ALIGN_CENTER);
    g->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  }
  bool selected() const { return selected_; }

 private:
  Color tint_;
  bool selected_;
};

}  // namespace

// ---- section frame

ConfigSectionCard::ConfigSectionCard(const std::string& label, char32_t icon,
                                     std::optional<Color> accent)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0), label_(label), accent_(accent.value_or(kCfgsViolet)) {
  set_name("cfg-card:" + label);
  setPadding(EdgeInsets::all(16));
  setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, palette::kSurface, palette::kRaisedSurface);
  });
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  tile_ = Gtk::make_managed<Surface>();
  tile_->set_size_request(30, 30);
  tile_->set_valign(Gtk::ALIGN_CENTER);
  tile_->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, accent_.withOpacity(0.16));
    cairo_fill(cr);
  });
  icon_ = Gtk::make_managed<GlyphIcon>(icon, 16, accent_);
  icon_->set_halign(Gtk::ALIGN_CENTER);
  icon_->set_valign(Gtk::ALIGN_CENTER);
  tile_->box().pack_start(*icon_, Gtk::PACK_EXPAND_WIDGET);
  header->pack_start(*tile_, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 12;
  st.weight = 700;
  st.colour = palette::kSecondaryText;
  st.letterSpacing = 0.8;
  auto* title = styledLabel(label, st);
  title->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  box().pack_start(*header, Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
  divider->set_size_request(-1, 1);
  divider->set_margin_top(12);
  divider->set_margin_bottom(14);
  divider->signal_draw().connect([divider](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kRaisedSurface);
    cairo_rectangle(cr->cobj(), 0, 0, divider->get_allocated_width(), 1);
    cairo_fill(cr->cobj());
    return true;
  });
  box().pack_start(*divider, Gtk::PACK_SHRINK);
  box().pack_start(body_, Gtk::PACK_SHRINK);
}

void ConfigSectionCard::setAccent(std::optional<Color> accent) {
  accent_ = accent.value_or(kCfgsViolet);
  icon_->setColour(accent_);
  tile_->queue_draw();
}

void ConfigSectionCard::setIcon(char32_t icon) {
  icon_->setCodePoint(icon);
}

// ---- room size

Gtk::Widget* configMembersPreview(int64_t size) {
  auto* wrap = configChipWrap(6);
  wrap->set_name("cfg-members-preview");
  const int64_t circles = std::clamp<int64_t>(size, 1, kConfigMembersShown);
  for (int64_t i = 0; i < circles; ++i) {
    const bool host = i == 0;
    auto* circle = Gtk::make_managed<Surface>();
    circle->set_name(host ? "cfg-member-host" : "cfg-member");
    circle->set_size_request(26, 26);
    circle->setPainter([host](cairo_t* cr, double w, double h) {
      const double r = std::min(w, h) / 2 - 1.5;
      cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, host ? kCfgsGold.withOpacity(0.85) : kCfgsViolet.withOpacity(0.25));
      cairo_fill(cr);
      if (!host) return;
      cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, kCfgsGold);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    });
    if (host) {
      // One-off: the crown on gold.
      auto* mark = Gtk::make_managed<GlyphIcon>(kCfgsCrownIcon, 13, Color(0xFF3D2E00));
      mark->set_halign(Gtk::ALIGN_CENTER);
      mark->set_valign(Gtk::ALIGN_CENTER);
      circle->box().pack_start(*mark, Gtk::PACK_EXPAND_WIDGET);
    }
    configWrapAdd(*wrap, *circle);
  }
  if (size > kConfigMembersShown) {
    auto* pill = Gtk::make_managed<Surface>();
    pill->set_name("cfg-members-more");
    pill->setPadding(EdgeInsets::symmetric(10, 3));
    pill->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, kCfgsViolet.withOpacity(0.2));
      cairo_fill(cr);
    });
    pill->box().pack_start(*configLabel("+" + std::to_string(size - kConfigMembersShown), 12, 700,
                                        palette::kConfigLilac),
                           Gtk::PACK_SHRINK);
    configWrapAdd(*wrap, *pill);
  }
  return wrap;
}

ConfigRoomSection::ConfigRoomSection(int64_t size, int64_t upper,
                                     std::function<void(int64_t)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), onChange_(std::move(onChange)) {
  set_name("cfg-room-section");
  sentence_ = configLabel("", 14, 500, palette::kWhite, true);
  pack_start(*sentence_, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  slider_.set_name("cfg-room-slider");
  slider_.set_draw_value(false);
  slider_.set_digits(0);
  slider_.set_round_digits(0);
  slider_.set_hexpand(true);
  slider_.set_increments(1, 1);
  row->pack_start(slider_, Gtk::PACK_EXPAND_WIDGET);
  value_ = configLabel("", 18, 700, palette::kConfigLilac);
  value_->set_width_chars(2);
  value_->set_xalign(1);
  row->pack_start(*value_, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
  pack_start(preview_, Gtk::PACK_SHRINK);
  auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  note->pack_start(*Gtk::make_managed<GlyphIcon>(kCfgsInfoIcon, 14, palette::kTertiaryText),
                   Gtk::PACK_SHRINK);
  note->pack_start(
      *configLabel("Você entra automaticamente como host.", 12, 400, palette::kTertiaryText, true),
      Gtk::PACK_EXPAND_WIDGET);
  pack_start(*note, Gtk::PACK_SHRINK);
  moved_ = slider_.signal_value_changed().connect([this] {
    const int64_t v = std::llround(slider_.get_value());
    if (onChange_) onChange_(v);
  });
  update(size, upper);
  show_all();
}

void ConfigRoomSection::update(int64_t size, int64_t upper) {
  stops_ = configRoomSliderStops(upper);
  moved_.block();
  slider_.set_range(2, static_cast<double>(std::max<int64_t>(upper, 3)));
  slider_.set_value(static_cast<double>(size));
  moved_.unblock();
  sentence_->set_text(configRoomSizeSentence(size));
  value_->set_text(std::to_string(size));
  if (size != shownSize_) fillPreview(size);
}

void ConfigRoomSection::fillPreview(int64_t size) {
  shownSize_ = size;
  configClear(preview_);
  preview_.pack_start(*configMembersPreview(size), Gtk::PACK_SHRINK);
  preview_.show_all();
}

// ---- room style

ConfigRoomStyleSection::ConfigRoomStyleSection(
    std::optional<std::string> color, std::optional<std::string> icon, const std::string& message,
    std::function<void(std::optional<std::string>)> onColor,
    std::function<void(std::optional<std::string>)> onIcon,
    std::function<void(std::string)> onMessage)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      color_(std::move(color)),
      icon_(std::move(icon)),
      onColor_(std::move(onColor)),
      onIcon_(std::move(onIcon)),
      onMessage_(std::move(onMessage)) {
  set_name("cfg-room-style");
  pack_start(choices_, Gtk::PACK_SHRINK);
  fillChoices();
  static const bool kNoError = false;
  cfgsFieldFrame(frame_, focused_, kNoError);
  message_.set_name("cfg-message-field");
  message_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  message_.set_accepts_tab(false);
  message_.set_size_request(-1, 2 * 22);
  message_.override_background_color(Gdk::RGBA("rgba(0,0,0,0)"));
  message_.override_color(Gdk::RGBA("#FFFFFF"));
  message_.override_font(Pango::FontDescription("Poppins 10.5"));
  message_.get_buffer()->set_text(truncateUtf16(message, kConfigMessageMax));
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(message_);
  hint_ = configLabel("Recado no lobby (ex.: \"Bora, foco em geometria!\")", 14, 400,
                      palette::kTertiaryText);
  hint_->set_valign(Gtk::ALIGN_START);
  hint_->set_ellipsize(Pango::ELLIPSIZE_END);
  hint_->set_no_show_all(true);
  hint_->set_visible(message_.get_buffer()->get_text().empty());
  overlay->add_overlay(*hint_);
  overlay->set_overlay_pass_through(*hint_, true);
  frame_.box().pack_start(*overlay, Gtk::PACK_SHRINK);
  counter_ = configLabel("", 11, 400, palette::kTertiaryText);
  counter_->set_name("cfg-message-counter");
  counter_->set_xalign(1);
  cfgsCounter(*counter_, message_.get_buffer()->get_text(), kConfigMessageMax);
  frame_.box().pack_start(*counter_, Gtk::PACK_SHRINK);
  pack_start(frame_, Gtk::PACK_SHRINK);
  auto* help = configLabel("Sem telefone, @ ou link: o recado é visto por quem entrar.", 12, 400,
                           palette::kTertiaryText, true);
  pack_start(*help, Gtk::PACK_SHRINK);
  message_.get_buffer()->signal_changed().connect([this] {
    auto buffer = message_.get_buffer();
    const std::string all = buffer->get_text();
    if (auto cut = cfgsCut(all, kConfigMessageMax)) {
      buffer->set_text(*cut);  // runs this handler again with the cut text
      return;
    }
    hint_->set_visible(all.empty());
    cfgsCounter(*counter_, all, kConfigMessageMax);
    if (onMessage_) onMessage_(all);
  });
  message_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    focused_ = true;
    frame_.queue_draw();
    return false;
  });
  message_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    focused_ = false;
    frame_.queue_draw();
    return false;
  });
  show_all();
}

void ConfigRoomStyleSection::update(std::optional<std::string> color,
                                    std::optional<std::string> icon) {
  if (color == color_ && icon == icon_) return;
  color_ = std::move(color);
  icon_ = std::move(icon);
  fillChoices();
}

void ConfigRoomStyleSection::fillChoices() {
  configClear(choices_);
  auto* dots = configChipWrap(10);
  for (const char* key : kCfgsColorKeys) {
    const bool selected = color_ == key;
    auto* dot = Gtk::make_managed<CfgsDot>(key, selected, [this, key, selected] {
      if (onColor_) onColor_(selected ? std::nullopt : std::optional<std::string>(key));
    });
    configWrapAdd(*dots, *dot);
  }
  choices_.pack_start(*dots, Gtk::PACK_SHRINK);
  const Color tint = AppTheme::roomColor(color_);
  auto* icons = configChipWrap(8);
  for (const auto& ic : kCfgsIcons) {
    const bool selected = icon_ == ic.key;
    const char* key = ic.key;
    auto* box =
        Gtk::make_managed<CfgsIconBox>(key, ic.glyph, tint, selected, [this, key, selected] {
          if (onIcon_) onIcon_(selected ? std::nullopt : std::optional<std::string>(key));
        });
    configWrapAdd(*icons, *box);
  }
  choices_.pack_start(*icons, Gtk::PACK_SHRINK);
  choices_.show_all();
}

// ---- title

ConfigTitleField::ConfigTitleField(const std::string& title,
                                   std::function<void(std::string)> onChange,
                                   std::optional<std::string> error, const std::string& autoTitle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), onChange_(std::move(onChange)) {
  set_name("cfg-title");
  cfgsFieldFrame(frame_, focused_, hasError_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  entry_.set_name("cfg-title-entry");
  entry_.set_has_frame(false);
  // The field's frame is drawn around it: the entry itself is bare.
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "entry { background: transparent; border: none; box-shadow: none; outline: none;"
      " padding: 4px 0; min-height: 0; }");
  entry_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  entry_.set_hexpand(true);
  entry_.override_background_color(Gdk::RGBA("rgba(0,0,0,0)"));
  entry_.override_color(Gdk::RGBA("#FFFFFF"));
  entry_.override_font(Pango::FontDescription("Poppins 10.5"));
  entry_.set_text(truncateUtf16(title, kConfigTitleMax));
  row->pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  counter_ = configLabel("", 11, 400, palette::kTertiaryText);
  counter_->set_name("cfg-title-counter");
  counter_->set_valign(Gtk::ALIGN_CENTER);
  cfgsCounter(*counter_, entry_.get_text(), kConfigTitleMax);
  row->pack_start(*counter_, Gtk::PACK_SHRINK);
  frame_.box().pack_start(*row, Gtk::PACK_SHRINK);
  pack_start(frame_, Gtk::PACK_SHRINK);
  help_ = configLabel("Opcional. Em branco, a sala usa o nome acima.", 12, 400,
                      palette::kTertiaryText, true);
  help_->set_no_show_all(true);
  pack_start(*help_, Gtk::PACK_SHRINK);
  error_ = configLabel("", 12, 500, kCfgsRed, true);
  error_->set_name("cfg-title-error");
  error_->set_no_show_all(true);
  pack_start(*error_, Gtk::PACK_SHRINK);
  entry_.signal_changed().connect([this] {
    const std::string all = entry_.get_text();
    if (auto cut = cfgsCut(all, kConfigTitleMax)) {
      entry_.set_text(*cut);
      entry_.set_position(-1);
      return;
    }
    cfgsCounter(*counter_, all, kConfigTitleMax);
    if (onChange_) onChange_(all);
  });
  entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    focused_ = true;
    frame_.queue_draw();
    return false;
  });
  entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    focused_ = false;
    frame_.queue_draw();
    return false;
  });
  show_all();
  update(title, std::move(error), autoTitle);
}

void ConfigTitleField::update(const std::string& title, std::optional<std::string> error,
                              const std::string& autoTitle) {
  entry_.set_placeholder_text(autoTitle);
  help_->set_visible(trimUnicode(title).empty() && !error);
  hasError_ = error.has_value();
  error_->set_text(error.value_or(""));
  error_->set_visible(hasError_);
  frame_.queue_draw();
}

bool ConfigTitleField::helpShown() const {
  return help_->get_visible();
}

std::optional<std::string> ConfigTitleField::errorShown() const {
  if (!error_->get_visible()) return std::nullopt;
  return std::string(error_->get_text());
}

// ---- small cards

Gtk::Widget* configSummaryCard(const SimulationRoomConfig& config) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("cfg-summary");
  card->setPadding(EdgeInsets::all(16));
  card->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, palette::kSurface, palette::kRaisedSurface);
  });
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(34, 34);
  tile->set_valign(Gtk::ALIGN_CENTER);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, kCfgsGreen.withOpacity(0.16));
    cairo_fill(cr);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(kCfgsSummaryIcon, 18, kCfgsGreen);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  card->box().pack_start(*tile, Gtk::PACK_SHRINK);
  auto* line = configLabel(config.summaryLine(), 13, 400, palette::kSecondaryText, true);
  line->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
  return card;
}

Gtk::Widget* configInviteBanner(const std::string& rivalName) {
  auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  banner->set_name("cfg-invite-banner");
  banner->setPadding(EdgeInsets::all(14));
  banner->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 14);
    canvas::setColour(cr, kCfgsRed.withOpacity(0.1));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kCfgsRed.withOpacity(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kCfgsSwordsIcon, 20, kCfgsRed);
  icon->set_valign(Gtk::ALIGN_CENTER);
  banner->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text =
      configLabel("Assim que a sala nascer, " + rivalName + " recebe o convite para o duelo.", 13,
                  500, palette::kWhite, true);
  text->set_valign(Gtk::ALIGN_CENTER);
  banner->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return banner;
}

Gtk::Widget* configLoadingCard() {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("cfg-loading-card");
  card->setPadding(EdgeInsets::all(18));
  card->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, palette::kSurface, palette::kRaisedSurface);
  });
  auto* spinner = Gtk::make_managed<ArcSpinner>(18, 2.5, kCfgsViolet);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*spinner, Gtk::PACK_SHRINK);
  card->box().pack_start(*configLabel("Carregando dados...", 13, 500, palette::kSecondaryText),
                         Gtk::PACK_SHRINK);
  return card;
}

Gtk::Widget* configLoadingIndicator() {
  auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2.5, kCfgsViolet);
  spinner->set_name("cfg-loading");
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_margin_top(12);
  spinner->set_margin_bottom(12);
  return spinner;
}

// ---- rule switch

ConfigRuleSwitch::ConfigRuleSwitch(const std::string& name, const std::string& title,
                                   const std::string& description, bool value,
                                   std::function<void(bool)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), onChange_(std::move(onChange)) {
  set_name(name);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*configLabel(title, 14, 600, palette::kWhite, true), Gtk::PACK_SHRINK);
  texts->pack_start(*configLabel(description, 12, 400, palette::kTertiaryText, true),
                    Gtk::PACK_SHRINK);
  pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  switch_.set_name(name + "-switch");
  switch_.set_valign(Gtk::ALIGN_CENTER);
  switch_.set_active(value);
  pack_start(switch_, Gtk::PACK_SHRINK);
  changed_ = switch_.property_active().signal_changed().connect([this] {
    if (onChange_) onChange_(switch_.get_active());
  });
  show_all();
}

void ConfigRuleSwitch::setValue(bool value) {
  if (switch_.get_active() == value) return;
  changed_.block();
  switch_.set_active(value);
  changed_.unblock();
}

}  // namespace pexaro
