/*
 * Turns plain row descriptions into GTK widgets: a ConfigTileRow goes into a ConfigTile, tiles go
 * as managed pointers into a ConfigSection, and the section's card puts lines between them. A
 * switch passes the user's moves to its callback, while setValue() moves it silently, so state
 * coming back from a controller is not reported as a new choice. The sound rows read AudioHelper's
 * flags once, when they are built, and send changes to the controller; a flag changed elsewhere
 * shows only after the rows are built again.
 */
#include "features/user/settings/widgets/config_rows.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "core/theme/palette.h"
#include "core/utils/audio_helper.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/look_motion.h"
#include "features/user/settings/config_controller.h"

namespace pexaro {

namespace {

// The line starts 52 px in and otherwise takes the full width of the card. The draw handler may
// hold the raw pointer because it is connected to that same widget and goes with it.
Gtk::Widget* divider() {
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(-1, 1);
  line->set_margin_start(52);
  line->signal_draw().connect([line](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kRaisedSurface);
    cairo_rectangle(cr->cobj(), 0, 0, line->get_allocated_width(), 1);
    cairo_fill(cr->cobj());
    return true;
  });
  return line;
}

// The settings' own switch colours (the app-wide switch has a gold knob on a full track): on, an
// accent knob on the accent at 40 %; off, a grey knob on the hairline.
const Glib::RefPtr<Gtk::CssProvider>& configSwitchStyle() {
  // The lambda runs on the first call only; later switches share the one provider. The theme's
  // background images are cleared because an image would paint over the plain colours.
  static Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data(
        "switch { background-image: none; background-color: " + palette::kRaisedSurface.css() +
        "; border: none; }"
        "switch slider { background-image: none; border: none; background-color: " +
        palette::kTertiaryText.css() +
        "; }"
        "switch:checked { background-color: " +
        kConfigAccent.withOpacity(0.4).css() +
        "; }"
        "switch:checked slider { background-color: " +
        kConfigAccent.css() + "; }");
    return p;
  }();
  return css;
}

}  // namespace

ConfigSection::ConfigSection(const std::string& title, std::vector<Gtk::Widget*> rows)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  std::string upper = title;
  if (!title.empty()) {
    // g_utf8_strup works on whole UTF-8 characters, so "Responsável" becomes "RESPONSÁVEL"; a
    // bytewise toupper would miss the accented letter. It returns a new buffer, which is copied
    // into the string before it is freed.
    gchar* u = g_utf8_strup(title.c_str(), -1);
    upper = u;
    g_free(u);
  }
  // An empty title keeps its line's room.
  auto* heading = styledLabel(upper.empty() ? " " : upper, {11, 700, kConfigGrey, 1.2});
  heading->set_margin_start(4);
  heading->set_margin_bottom(8);
  pack_start(*heading, Gtk::PACK_SHRINK);
  card_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  // Its rows are made anew as the account loads: measured for its width all the while, so a row
  // whose lines wrap keeps them inside the card.
  card_->setHeightForWidth(true);
  card_->setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset centres the 1 px stroke on whole pixels: at w = 300 the path runs from
    // 0.5 to 299.5 and the outline fills the first and last pixel columns instead of blurring over
    // two.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pack_start(*card_, Gtk::PACK_SHRINK);
  setRows(std::move(rows));
}

// Empties the card, then packs the new list in its order. Dividers are never in the given list, so
// the old ones are deleted with the dropped rows and new ones are made. A pointer to a row left
// out of the list is dead after this call.
void ConfigSection::setRows(std::vector<Gtk::Widget*> rows) {
  // Rows given again keep their state (a field's text and focus); the others go.
  std::vector<Gtk::Widget*> kept;
  for (auto* child : card_->box().get_children()) {
    if (std::find(rows.begin(), rows.end(), child) == rows.end()) {
      delete child;
      continue;
    }
    // The card may hold the last reference to a managed row, so remove() could destroy it. The
    // extra reference carries the row over until pack_start has given it a parent again, and is
    // dropped only after that.
    child->reference();
    card_->box().remove(*child);
    kept.push_back(child);
  }
  bool first = true;
  for (auto* row : rows) {
    // A null entry is skipped before its divider is made, so {A, null, B} gives A, one divider, B,
    // and a leading null leaves no line at the top.
    if (!row) continue;
    if (!first) card_->box().pack_start(*divider(), Gtk::PACK_SHRINK);
    card_->box().pack_start(*row, Gtk::PACK_SHRINK);
    first = false;
  }
  for (auto* child : kept) child->unreference();
  card_->show_all();
}

// Packs from left to right: badge, texts, trailing control, chevron. Only the texts expand, which
// pushes the last two to the right edge.
ConfigTile::ConfigTile(ConfigTileRow row)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 0), row_(std::move(row)) {
  set_name("config-tile");
  // Danger wins over a given icon colour, and the accent is used when neither is set.
  const Color colour = row_.isDanger ? kConfigDanger : row_.iconColor.value_or(kConfigAccent);
  const double s = row_.scale;
  setPadding(EdgeInsets{16 * s, 14 * s, 16 * s, 14 * s});

  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(36, 36);
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, colour.withOpacity(0.10));
    cairo_fill(cr);
  });
  icon_ = Gtk::make_managed<GlyphIcon>(row_.icon, 18, colour);
  icon_->set_halign(Gtk::ALIGN_CENTER);
  icon_->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*icon_, true, true);
  box().pack_start(*badge, Gtk::PACK_SHRINK);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  // Margins are whole pixels, so the scaled value is cut down: at scale 1.25, 14 * 1.25 = 17.5
  // gives 17.
  texts->set_margin_start(static_cast<int>(14 * s));
  auto* title = styledLabel(row_.title,
                            {14, 500, row_.isDanger ? kConfigDanger : palette::kWhite, 0, 0, true});
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  subtitle_ = styledLabel(row_.subtitle.value_or(""), {12, 400, kConfigGrey, 0, 0, true});
  // The label is made even without a subtitle so that setSubtitle() has something to fill later.
  // Until then this flag keeps the show_all() in setRows() from opening an empty line under the
  // title.
  subtitle_->set_no_show_all(!row_.subtitle);
  texts->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  box().pack_start(*texts, true, true);

  if (row_.trailing) {
    row_.trailing->set_valign(Gtk::ALIGN_CENTER);
    row_.trailing->set_margin_start(8);
    box().pack_start(*row_.trailing, Gtk::PACK_SHRINK);
  }
  if (row_.showChevron) {
    auto* chevron = Gtk::make_managed<GlyphIcon>(config_icons::kChevron, 20, kConfigGrey);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    chevron->set_margin_start(8);
    box().pack_start(*chevron, Gtk::PACK_SHRINK);
  }
  if (row_.onTap) {
    setOnTap(row_.onTap);
    setHoverable(true);
    // The hover veil comes and goes over 140 ms; a press shows the accent at once.
    LookMotion& hover =
        LookMotion::attach(*this, "hover", std::chrono::milliseconds(140), curves::linear, 0);
    signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
    setPainter([this, &hover](cairo_t* cr, double w, double h) {
      const double t = hover.value();
      // At rest nothing is painted. Halfway through the fade t is 0.5 and the white veil has
      // opacity 0.03 * 0.5 = 0.015; a press ignores t and uses the accent at 0.08.
      if (t <= 0 && !pressed()) return;
      cairo_rectangle(cr, 0, 0, w, h);
      canvas::setColour(
          cr, pressed() ? kConfigAccent.withOpacity(0.08) : palette::kWhite.withOpacity(0.03 * t));
      cairo_fill(cr);
    });
  }
}

void ConfigTile::setSubtitle(const std::string& text) {
  subtitle_->set_text(text);
  subtitle_->set_no_show_all(false);
  subtitle_->show();
}

void ConfigTile::setIcon(char32_t icon) {
  icon_->setCodePoint(icon);
}

ConfigSwitch::ConfigSwitch(bool value, std::function<void(bool)> onChanged)
    : onChanged_(std::move(onChanged)) {
  set_name("config-switch");
  // One step above application priority lets these colours win over a style sheet installed at
  // application priority.
  get_style_context()->add_provider(configSwitchStyle(),
                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  set_active(value);
  set_valign(Gtk::ALIGN_CENTER);
  // Connected after set_active(value), so the starting value is not reported as a change.
  property_active().signal_changed().connect([this] {
    if (!quiet_ && onChanged_) onChanged_(get_active());
  });
}

bool ConfigSwitch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Switch::on_draw(cr);
  // The theme draws no focus on a switch: the app's gold ring shows where the keys are.
  if (has_visible_focus()) {
    const double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    // The 2 px stroke is centred on a path 1 px inside the edge, so it stays within the widget.
    // For a 40 by 20 switch the path is 38 by 18 with radius 9, a full pill.
    canvas::roundedRect(c, 1, 1, w - 2, h - 2, (h - 2) / 2);
    canvas::setColour(c, palette::kAccentGold);
    cairo_set_line_width(c, 2);
    cairo_stroke(c);
  }
  return false;
}

void ConfigSwitch::setValue(bool value) {
  if (get_active() == value) return;
  // set_active() emits the change signal before it returns, so the flag needs to cover just this
  // call. Without it, a value coming from the controller would be sent back to it as a user's
  // move.
  quiet_ = true;
  set_active(value);
  quiet_ = false;
}

// The switch callbacks keep a reference to the controller, so it must outlive the returned rows.
// The rows are managed but have no parent yet; the caller has to put them in a container.
std::vector<Gtk::Widget*> buildSoundConfigTiles(ConfigController& controller, double scale) {
  std::vector<Gtk::Widget*> rows;
  const bool on = AudioHelper::masterEnabled;
  ConfigTileRow master;
  master.scale = scale;
  master.icon = on ? config_icons::kSound : config_icons::kMuted;
  master.title = "Efeitos sonoros";
  master.subtitle =
      on ? "Escolha abaixo quais sons o app pode tocar" : "O app fica em silêncio total";
  auto* masterSwitch = Gtk::make_managed<ConfigSwitch>(
      on, [&controller](bool v) { controller.toggleSoundEffects(v); });
  masterSwitch->set_name("config-switch:Efeitos sonoros");
  master.trailing = masterSwitch;
  rows.push_back(Gtk::make_managed<ConfigTile>(master));
  // With the master off the list ends here, so the group switches are absent rather than greyed
  // out.
  if (!on) return rows;
  struct Group {
    SoundGroup group;
    const char* title;
    const char* subtitle;
    char32_t icon;
  };
  static const Group kGroups[] = {
      {SoundGroup::feedback, "Acerto e erro",
       "Ao responder questão, fechar sessão de foco ou entregar simulado",
       config_icons::kRightWrong},
      {SoundGroup::reward, "XP e nível", "Ao ganhar XP, manter a ofensiva ou subir de nível",
       config_icons::kLightning},
      {SoundGroup::achievement, "Conquistas", "Ao desbloquear conquista e nas comemorações",
       config_icons::kTrophy},
      {SoundGroup::countdown, "Contagem regressiva",
       "Nos últimos 5 segundos do cronômetro em tela cheia", config_icons::kTimer},
  };
  for (const auto& g : kGroups) {
    ConfigTileRow row;
    row.scale = scale;
    row.icon = g.icon;
    row.title = g.title;
    row.subtitle = std::string(g.subtitle) + " · toque para ouvir";
    const SoundGroup group = g.group;
    auto* sw = Gtk::make_managed<ConfigSwitch>(
        AudioHelper::isGroupEnabled(group),
        [&controller, group](bool v) { controller.toggleSoundGroup(group, v); });
    sw->set_name(std::string("config-switch:") + g.title);
    row.trailing = sw;
    // A tap on the row plays the group's sample, while the switch inside it changes the setting.
    row.onTap = [group] { spawn(AudioHelper::preview(group)); };
    rows.push_back(Gtk::make_managed<ConfigTile>(row));
  }
  return rows;
}

}  // namespace pexaro
