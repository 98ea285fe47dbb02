/*
 * Builds the display settings panel and opens it as a centred dialog or a bottom sheet, depending
 * on the window's width. A tap goes through choose() to the rules, which write to the notifier;
 * the notifier's listener then schedules one idle rebuild that deletes the contents of the header
 * and body and makes them again from the current settings. Because those widgets do not outlive a
 * change, a memory of looks, keyed by widget name, lets each new widget ease on from what the old
 * one showed. Colours and chosen states are copied into the new widgets as they are built, while
 * painters read the eased values through shared pointers.
 */
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"

#include <gtkmm.h>

#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/settings/questions_settings_rules.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

using std::chrono::milliseconds;

namespace settings_icons {
// These code points lie in Unicode's private use area, so they have a meaning just in the icon
// font that GlyphIcon draws with.
inline constexpr char32_t kSettings = 0xE154;
inline constexpr char32_t kPalette = 0xE1DD;
inline constexpr char32_t kSun = 0xE178;
inline constexpr char32_t kMoon = 0xE11E;
inline constexpr char32_t kType = 0xE198;
inline constexpr char32_t kLayoutGrid = 0xE0FF;
inline constexpr char32_t kList = 0xE106;
inline constexpr char32_t kSmartphone = 0xE163;
inline constexpr char32_t kLayers = 0xE529;
inline constexpr char32_t kLock = 0xE10B;
inline constexpr char32_t kCircleCheck = 0xE226;
inline constexpr char32_t kCheck = 0xE06C;
inline constexpr char32_t kInfo = 0xE0F9;
inline constexpr char32_t kClose = 0xE1B2;
inline constexpr char32_t kSparkles = 0xE412;
inline constexpr char32_t kRows = 0xE58A;
inline constexpr char32_t kTrophy = 0xE373;
inline constexpr char32_t kEnem = 0xE234;
inline constexpr char32_t kColumns = 0xE098;
}  // namespace settings_icons

constexpr Color kSetPurple = palette::kBrandPurple;
constexpr Color kSetGold{palette::kAccentGold};

// The panel's own colours for the reading theme in force.
struct SetColors {
  bool dark;
  Color panel, main, grey, surface, outline, divider, dimTitle;
  // The braces fill the members in the order they are declared, so a new colour has to take the
  // same place in both lists. The result is a snapshot: a painter that captured it keeps the old
  // theme until the next rebuild replaces that painter.
  static SetColors of(const QuestionsDisplayNotifier& n) {
    const bool d = n.isDark();
    return {d,
            d ? palette::kSurface : palette::kWhite,
            d ? palette::kWhite : palette::kInkNavy,
            d ? palette::kTertiaryText : palette::kLightTertiaryText,
            d ? palette::kRaisedSurface : palette::kLightSurface,
            d ? palette::kOutline : palette::kLightBorder,
            d ? palette::kRaisedSurface : palette::kLightSubtleBorder,
            d ? palette::kSecondaryText : palette::kLightSecondaryText};
  }
};

// The text sits at the left of whatever width the label gets. Callers that want it centred set the
// label's horizontal alignment as well, which shrinks the label to its text.
Gtk::Label* settingsText(const std::string& text, double size, int weight, Color colour,
                         bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  auto* l = styledLabel(text, st);
  l->set_xalign(0);
  return l;
}

GlyphIcon* settingsIcon(char32_t code, double size, Color colour) {
  auto* i = Gtk::make_managed<GlyphIcon>(code, size, colour);
  i->set_valign(Gtk::ALIGN_CENTER);
  return i;
}

Gtk::Widget* settingsDivider(const SetColors& c) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(-1, 1);
  d->set_margin_top(16);
  d->set_margin_bottom(16);
  // The colour is copied out because `c` refers to a local of the rebuild, which is gone by the
  // time the line is drawn.
  const Color colour = c.divider;
  d->signal_draw().connect([colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), colour);
    // paint() fills the whole clip, which is this widget's own 1-high area.
    cr->paint();
    return true;
  });
  return d;
}

// An icon in a 30 by 30 tinted square with a title and a wrapping subtitle to its right. The
// caller sets the space below it.
Gtk::Widget* sectionLabel(char32_t icon, const std::string& title, const std::string& subtitle,
                          const SetColors& c) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* square = Gtk::make_managed<Surface>();
  square->set_size_request(30, 30);
  square->set_valign(Gtk::ALIGN_CENTER);
  square->setPainter([](cairo_t* cr, double w, double h) {
    // The half-unit inset centres the 1-wide stroke on whole pixels, so it stays sharp and inside
    // the square.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    canvas::setColour(cr, kSetPurple.withOpacity(0.10));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, kSetPurple.withOpacity(0.20));
    cairo_stroke(cr);
  });
  auto* i = settingsIcon(icon, 15, kSetPurple);
  i->set_halign(Gtk::ALIGN_CENTER);
  square->box().pack_start(*i, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*square, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*settingsText(title, 14, 600, c.main), Gtk::PACK_SHRINK);
  texts->pack_start(*settingsText(subtitle, 11, 400, c.grey, true), Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// The frame of a theme card and a card-style option: chosen ones get a purple outline and glow.
void paintChoiceFrame(cairo_t* cr, double w, double h, bool chosen, const SetColors& c) {
  // The glow goes down first so that the opaque frame covers its middle. The inset of 2 on each
  // side leaves room for half of the 2-wide outline.
  if (chosen)
    canvas::boxShadow(cr, 2, 2, w - 4, h - 4, canvas::Radii::all(16),
                      {kSetPurple.withOpacity(0.25), 12, 0, 3, 0});
  canvas::roundedRect(cr, 2, 2, w - 4, h - 4, 16);
  canvas::setColour(cr, c.surface);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, chosen ? 2 : 1);
  canvas::setColour(cr, chosen ? kSetPurple : c.outline);
  cairo_stroke(cr);
}

// Mid-change a look is the old one with the new one laid over it at `t`.
void crossFade(cairo_t* cr, double t, const std::function<void(bool on)>& paint) {
  // At rest one look is painted straight onto the surface; the extra layer is needed just while
  // the value is between 0 and 1. The painter may be called twice in one draw, so it must not rely
  // on state left by an earlier call.
  if (t <= 0) return paint(false);
  if (t >= 1) return paint(true);
  paint(false);
  // The new look is collected in a group and blended as one picture. At t = 0.3 it lies at 30 %
  // over the old look; fading its fill and stroke separately would let the fill show through the
  // outline.
  cairo_push_group(cr);
  paint(true);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, t);
}

void fillRound(cairo_t* cr, double x, double y, double w, double h, double r, Color colour) {
  canvas::roundedRect(cr, x, y, w, h, r);
  canvas::setColour(cr, colour);
  cairo_fill(cr);
}

// A bar 5 high of the given width (the full width when it does not fit).
void previewLine(cairo_t* cr, double x, double y, double w, double maxW, Color colour) {
  fillRound(cr, x, y, std::min(w, maxW), 5, 2, colour);
}

// The stroke is centred half a unit inside, so a chip covers 8 in height: 7 for the path and half
// a line above and below. Callers step down by that 8.
void miniChip(cairo_t* cr, double x, double y, double w, Color colour) {
  canvas::roundedRect(cr, x + 0.5, y + 0.5, w - 1, 7, 4);
  canvas::setColour(cr, colour.withOpacity(0.15));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  canvas::setColour(cr, colour.withOpacity(0.40));
  cairo_stroke(cr);
}

// The disc is packed from the end, so it stays at the right of the row whatever the label's width.
// Its diameter is the shorter side of the area it gets.
void checkDisc(Gtk::Box& row) {
  auto* disc = Gtk::make_managed<Surface>();
  disc->set_size_request(16, 16);
  disc->set_valign(Gtk::ALIGN_CENTER);
  disc->setPainter([](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(cr, kSetPurple);
    cairo_fill(cr);
  });
  auto* tick = settingsIcon(settings_icons::kCheck, 10, palette::kWhite);
  tick->set_halign(Gtk::ALIGN_CENTER);
  disc->box().pack_start(*tick, Gtk::PACK_EXPAND_WIDGET);
  row.pack_end(*disc, Gtk::PACK_SHRINK);
}

// The panel's frame (header box, line, scroller, body box) lives as long as the panel, while
// everything inside the header and body is thrown away at each change. The notifier is held by
// plain reference, so choose() and the delayed rebuild ask notifierAlive() before using it.
class SettingsContent : public Surface {
 public:
  SettingsContent(QuestionsDisplayNotifier& notifier, bool dialog, bool forExam)
      : Surface(Gtk::ORIENTATION_VERTICAL, 0), n_(notifier), dialog_(dialog), forExam_(forExam) {
    set_name(dialog ? "questions-settings-dialog" : "questions-settings-sheet");
    // The painter reads panel_, which the rebuild eases, so a theme switch repaints the background
    // in steps without a new painter.
    setPainter([this](cairo_t* cr, double w, double h) {
      if (dialog_) {
        canvas::borderedRect(cr, w, h, 16, panel_.fill, panel_.border);
        return;
      }
      // The sheet's shape is drawn 24 taller than the widget, so the bottom line of its outline
      // falls below the visible area and the sheet seems to run off the screen. Only the two top
      // corners are round.
      canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{20, 20, 0, 0});
      canvas::setColour(cr, panel_.fill);
      cairo_fill(cr);
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h + 24, canvas::Radii{20, 20, 0, 0});
      cairo_set_line_width(cr, 1);
      canvas::setColour(cr, panel_.border);
      cairo_stroke(cr);
    });
    if (!dialog_) {
      // The grabber takes a function, not a colour, because it is made once and has to follow
      // later theme changes.
      auto* handle = sheetGrabber([this] { return n_.borderDefault(); });
      handle->set_margin_top(10);
      handle->set_margin_bottom(2);
      box().pack_start(*handle, Gtk::PACK_SHRINK);
    }
    header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    header_->set_margin_start(20);
    header_->set_margin_end(12);
    header_->set_margin_top(18);
    header_->set_margin_bottom(14);
    box().pack_start(*header_, Gtk::PACK_SHRINK);
    headerLine_ = Gtk::make_managed<Gtk::DrawingArea>();
    headerLine_->set_size_request(-1, 1);
    headerLine_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      // Unlike the section dividers, this line is kept across rebuilds, so it looks its colour up
      // at each draw and does not hold a copy.
      canvas::setColour(cr->cobj(), SetColors::of(n_).divider);
      cr->paint();
      return true;
    });
    box().pack_start(*headerLine_, Gtk::PACK_SHRINK);
    scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The scroller asks for the body's full height, so a short panel is as high as its contents
    // and scrolling starts when the host's height limit cuts it.
    scroll_->set_propagate_natural_height(true);
    scroll_->set_vexpand(true);
    body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    body_->set_margin_start(20);
    body_->set_margin_end(20);
    body_->set_margin_top(4);
    body_->set_margin_bottom(20);
    scroll_->add(*body_);
    box().pack_start(*scroll_, Gtk::PACK_EXPAND_WIDGET);
    if (dialog_) set_size_request(460, -1);
    // The listener just schedules; the first build below is direct because nothing exists yet that
    // could be in use.
    changed_ = n_.addListener([this] { scheduleRebuild(); });
    rebuild();
  }

 private:
  // A reference cannot tell whether its object still exists, so the subscription's state stands in
  // for that.
  bool notifierAlive() const { return changed_.connected(); }

  void choose(SettingsControl control) {
    // The notifier belongs to the bank page; once it is gone a tap changes nothing.
    if (!notifierAlive()) return;
    // Nothing is redrawn here. The setter's notification comes back through the listener, so a tap
    // in this panel and a change made elsewhere take the same path.
    applySettingsControl(n_, control, forExam_);
  }

  // The rebuild has to wait: the notification can arrive inside the tap handler of a widget that
  // the rebuild deletes. The flag folds several notifications into one rebuild, so two setters
  // called in a row cost one pass.
  void scheduleRebuild() {
    if (pending_) return;
    pending_ = true;
    Glib::signal_idle().connect_once(
        [this, alive = widgetLifetime(*this)] {
          // The panel may be closed before the idle call runs, and connect_once() does not tie the
          // lambda to the widget. This test must come before any member is touched, pending_
          // included.
          if (!alive) return;
          // Cleared before the rebuild, so a change reported while it runs can schedule another
          // one.
          pending_ = false;
          if (notifierAlive()) rebuild();
        },
        Glib::PRIORITY_HIGH_IDLE);
  }

  // get_children() returns its own list, so removing inside the loop does not disturb it. The
  // widgets are deleted along with their painters and handlers, so no member may point at a child
  // of the header or body box.
  void clear(Gtk::Box& b) {
    for (auto* c : b.get_children()) {
      b.remove(*c);
      delete c;
    }
  }

  void rebuild() {
    // One snapshot of the colours serves the whole pass, so all the new pieces agree on the theme.
    const SetColors c = SetColors::of(n_);
    // The panel itself survives the rebuild, so its fill and outline can ease to the new theme,
    // each step landing in panel_. The labels and icons made below take their new colours at once.
    qcard::easeRememberedBox(*this, looks_, "panel", {c.panel, c.divider, 1}, milliseconds(280),
                             curves::easeInOut, [this](const qcard::BoxLook& now) {
                               panel_ = now;
                               queue_draw();
                             });
    clear(*header_);
    header_->pack_start(
        *settingsIcon(settings_icons::kSettings, 18, c.dark ? kSetGold : kSetPurple),
        Gtk::PACK_SHRINK);
    auto* title = settingsText("Configurações", 17, 700, c.main);
    title->set_valign(Gtk::ALIGN_CENTER);
    header_->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("questions-settings-close");
    close->set_size_request(36, 36);
    close->setHoverable(true);
    // The painter belongs to the button it points at, so the pointer is good whenever the painter
    // runs. The colours are copied because the local `c` ends with this function.
    close->setPainter([close, c](cairo_t* cr, double w, double h) {
      if (!close->hovered()) return;
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, c.surface);
      cairo_fill(cr);
    });
    auto* x = settingsIcon(settings_icons::kClose, 20, c.grey);
    x->set_halign(Gtk::ALIGN_CENTER);
    close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
    // The modal is found from the button, so the panel needs no pointer to the host and no case
    // for dialog or sheet.
    close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
    setPointerCursor(*close);
    OverlayHost::attachTooltip(*close, "Fechar");
    header_->pack_start(*close, Gtk::PACK_SHRINK);
    header_->show_all();
    // This widget is not made again, so without the call it could keep the old theme's colour on
    // screen.
    headerLine_->queue_draw();

    clear(*body_);
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_size_request(-1, 20);
    body_->pack_start(*gap, Gtk::PACK_SHRINK);
    // Dividers go between sections, not before the first or after the last. The bank's dialog has
    // six sections and so gets five dividers.
    bool first = true;
    for (SettingsSection s : settingsSections(dialog_, forExam_)) {
      if (!first) body_->pack_start(*settingsDivider(c), Gtk::PACK_SHRINK);
      first = false;
      body_->pack_start(*section(s, c), Gtk::PACK_SHRINK);
    }
    body_->show_all();
    queue_draw();
  }

  // Builds one section as a vertical box. The two helpers below append to that box as they go, so
  // the order of their calls is the order on screen.
  Gtk::Widget* section(SettingsSection s, const SetColors& c) {
    using namespace settings_icons;
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto label = [&](char32_t icon, const char* title, const char* subtitle, int after) {
      auto* l = sectionLabel(icon, title, subtitle, c);
      l->set_margin_bottom(after);
      box->pack_start(*l, Gtk::PACK_SHRINK);
    };
    // Homogeneous rows give their options equal widths whatever their texts, so a change to bold
    // on the chosen one does not shift its neighbours.
    auto row = [&](int spacing) {
      auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
      r->set_homogeneous(true);
      box->pack_start(*r, Gtk::PACK_SHRINK);
      return r;
    };
    switch (s) {
      case SettingsSection::cardStyle: {
        label(kLayers, "Estilo dos Cards", "Como as questões são apresentadas", 14);
        auto* r = row(12);
        r->pack_start(*cardStyleOption(SettingsControl::cardPexaro, c), Gtk::PACK_EXPAND_WIDGET);
        r->pack_start(*cardStyleOption(SettingsControl::cardSimple, c), Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case SettingsSection::theme: {
        label(kPalette, "Tema das Questões", "Escolha o visual das questões", 14);
        auto* r = row(12);
        r->pack_start(*themeCard(SettingsControl::themeDark, c), Gtk::PACK_EXPAND_WIDGET);
        r->pack_start(*themeCard(SettingsControl::themeLight, c), Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case SettingsSection::fontSize: {
        label(kType, "Tamanho da Fonte", "Ajusta o texto do enunciado e alternativas", 14);
        auto* r = row(8);
        // The index sets the size of the "Aa" sample: 10 + 3 * i gives 10, 13 and 16 for the three
        // tiles.
        int i = 0;
        for (auto [control, name] : {std::pair{SettingsControl::fontSmall, "Pequena"},
                                     std::pair{SettingsControl::fontMedium, "Normal"},
                                     std::pair{SettingsControl::fontLarge, "Grande"}})
          r->pack_start(*fontTile(control, name, 10 + 3 * i++, c), Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case SettingsSection::desktopLayout:
      // Both sections use the same two controls, and forExam_ decides which setting they read and
      // write. This works because settingsSections() puts at most one of the two in the panel;
      // with both, the widget names and animation keys would clash.
      case SettingsSection::examLayout: {
        if (s == SettingsSection::examLayout)
          label(kColumns, "Layout da prova",
                "Vale só aqui dentro; o banco de questões tem a escolha dele", 14);
        else
          label(kColumns, "Layout Desktop",
                "A grade entra quando há largura; feche um trilho para abrir espaço", 14);
        auto* r = row(10);
        r->pack_start(*viewModeOption(SettingsControl::layoutGrid, kLayoutGrid, "Grade",
                                      "Duas colunas, se a largura deixar", c),
                      Gtk::PACK_EXPAND_WIDGET);
        r->pack_start(
            *viewModeOption(SettingsControl::layoutList, kList, "Lista", "1 coluna centrada", c),
            Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case SettingsSection::mobileView: {
        label(kSmartphone, "Modo de Visualização", "Como as questões aparecem na tela", 14);
        auto* r = row(10);
        r->pack_start(*viewModeOption(SettingsControl::mobilePage, kSmartphone, "Uma por vez",
                                      "Modo imersivo", c),
                      Gtk::PACK_EXPAND_WIDGET);
        r->pack_start(
            *viewModeOption(SettingsControl::mobileList, kRows, "Lista", "Rolagem contínua", c),
            Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case SettingsSection::visibleTabs: {
        label(kLayers, "Abas visíveis", "Oculte o que você não estuda", 12);
        auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
        const auto& st = n_.settings();
        // Each tile gets its own visibility first and its sibling's second, because the lock
        // depends on that order. The ENEM tile below therefore passes the two the other way round.
        col->pack_start(*tabTile(SettingsControl::tabOlympiads, kTrophy, "Olimpíadas",
                                 "OBI, OBMEP, OBA e mais 3", st.showOlympiads, st.showEnem, c),
                        Gtk::PACK_SHRINK);
        col->pack_start(*tabTile(SettingsControl::tabEnem, kEnem, "ENEM",
                                 "Questões do exame nacional", st.showEnem, st.showOlympiads, c),
                        Gtk::PACK_SHRINK);
        box->pack_start(*col, Gtk::PACK_SHRINK);
        break;
      }
      case SettingsSection::info: {
        auto* info = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
        info->setPadding({12, 12, 12, 12});
        info->setPainter([](cairo_t* cr, double w, double h) {
          canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
          canvas::setColour(cr, kSetPurple.withOpacity(0.06));
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1);
          canvas::setColour(cr, kSetPurple.withOpacity(0.15));
          cairo_stroke(cr);
        });
        auto* i = settingsIcon(kInfo, 13, c.grey);
        // Overrides the centring done by settingsIcon(), so the icon stays beside the first line
        // when the text wraps.
        i->set_valign(Gtk::ALIGN_START);
        info->box().pack_start(*i, Gtk::PACK_SHRINK);
        LabelStyle st;
        st.size = 11;
        st.colour = c.grey;
        st.lineHeight = 1.4;
        st.wrap = true;
        auto* t = styledLabel(
            "As configurações são salvas automaticamente e se aplicam apenas ao banco de "
            "questões.",
            st);
        t->set_xalign(0);
        info->box().pack_start(*t, Gtk::PACK_EXPAND_WIDGET);
        box->pack_start(*info, Gtk::PACK_SHRINK);
        break;
      }
    }
    return box;
  }

  // A choice's look, 0 (not chosen) to 1, easing from what the last build showed of it.
  std::shared_ptr<double> easeChosen(Gtk::Widget& w, bool chosen, milliseconds ms) {
    // The number is shared by the easing callback, which writes it, and the widget's painter,
    // which reads it. The memory key comes from the widget's name, so the name must be set before
    // this call; unnamed widgets of one type would end up with the same key.
    auto t = std::make_shared<double>(chosen ? 1 : 0);
    qcard::easeRemembered(w, looks_, w.get_name() + ":chosen", chosen ? 1 : 0, ms, curves::easeOut,
                          [t, &w](double v) {
                            *t = v;
                            w.queue_draw();
                          });
    return t;
  }

  // Shared start of the option widgets that can always be tapped. The name is set here first
  // because easeChosen() builds its key from it.
  Surface* tappable(SettingsControl control, Gtk::Orientation o, int spacing) {
    auto* s = Gtk::make_managed<Surface>(o, spacing);
    s->set_name(std::string(settingsControlName(control)));
    s->setOnTap([this, control] { choose(control); });
    setPointerCursor(*s);
    return s;
  }

  Gtk::Widget* themeCard(SettingsControl control, const SetColors& c) {
    const bool chosen = settingsControlSelected(n_.settings(), control, forExam_);
    // The miniature shows the theme that the card stands for, while the frame around it uses the
    // panel's current theme.
    const bool darkCard = control == SettingsControl::themeDark;
    auto* card = tappable(control, Gtk::ORIENTATION_VERTICAL, 0);
    card->setShadowClip(16);
    // The value is made before the painter, which captures the shared pointer; copying the number
    // itself would freeze the look at its first value.
    auto t = easeChosen(*card, chosen, milliseconds(200));
    card->setPainter([t, c, darkCard](cairo_t* cr, double w, double h) {
      crossFade(cr, *t, [&](bool on) { paintChoiceFrame(cr, w, h, on, c); });
      // The miniature page in the card's own theme, clipped to the top corners.
      cairo_save(cr);
      canvas::roundedRect(cr, 3, 3, w - 6, 88, canvas::Radii{14, 14, 0, 0});
      cairo_clip(cr);
      canvas::setColour(cr, darkCard ? palette::kPageBackground : palette::kLightPage);
      cairo_paint(cr);
      // The miniature fills a strip from 3 to 91 in height. The small card inside starts at 11 and
      // is 88 - 16 = 72 high, so it ends at 83 and keeps 8 from the strip's top and bottom.
      const double x = 11, y = 11, cw = w - 22, ch = 88 - 16;
      fillRound(cr, x, y, cw, ch, 8, darkCard ? palette::kSurface : palette::kWhite);
      canvas::roundedRect(cr, x + 0.5, y + 0.5, cw - 1, ch - 1, 8);
      cairo_set_line_width(cr, 1);
      canvas::setColour(cr, darkCard ? palette::kOutline : palette::kLightBorder);
      cairo_stroke(cr);
      // A second clip makes the 3-high purple bar follow the card's rounded top corners. It is
      // undone right after, so the lines below are cut just by the outer clip.
      cairo_save(cr);
      canvas::roundedRect(cr, x, y, cw, ch, 8);
      cairo_clip(cr);
      canvas::setColour(cr, kSetPurple);
      cairo_rectangle(cr, x, y, cw, 3);
      cairo_fill(cr);
      cairo_restore(cr);
      const Color line(darkCard ? palette::kSecondaryText : palette::kLightSecondaryText);
      const double ix = x + 7, iw = cw - 14;
      previewLine(cr, ix, y + 10, iw, iw, line);
      // The bar asks for 70 but is cut to the inner width when the card is narrow, which keeps it
      // inside the drawing.
      previewLine(cr, ix, y + 19, 70, iw, line.withOpacity(0.6));
      canvas::roundedRect(cr, ix + 0.5, y + 30.5, iw - 1, 13, 4);
      canvas::setColour(cr, line.withOpacity(0.5));
      cairo_stroke(cr);
      cairo_restore(cr);
    });
    auto* space = Gtk::make_managed<Gtk::Box>();
    // The miniature is painted, not laid out, so this empty box holds its place. Its height is the
    // strip's start plus its height, 3 + 88, and must change with them or the label row will
    // overlap the picture.
    space->set_size_request(-1, 91);
    card->box().pack_start(*space, Gtk::PACK_SHRINK);
    auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    r->set_margin_start(12);
    r->set_margin_end(12);
    r->set_margin_top(9);
    r->set_margin_bottom(11);
    r->pack_start(*settingsIcon(darkCard ? settings_icons::kMoon : settings_icons::kSun, 14,
                                chosen ? kSetPurple : c.grey),
                  Gtk::PACK_SHRINK);
    // Weight and colour are fixed when the label is made, so the text switches at once while the
    // frame around it fades.
    r->pack_start(*settingsText(darkCard ? "Escuro" : "Claro", 13, chosen ? 700 : 400,
                                chosen ? c.main : c.grey),
                  Gtk::PACK_SHRINK);
    if (chosen) checkDisc(*r);
    card->box().pack_start(*r, Gtk::PACK_SHRINK);
    return card;
  }

  Gtk::Widget* cardStyleOption(SettingsControl control, const SetColors& c) {
    const bool chosen = settingsControlSelected(n_.settings(), control, forExam_);
    const bool pexaro = control == SettingsControl::cardPexaro;
    auto* card = tappable(control, Gtk::ORIENTATION_VERTICAL, 0);
    card->setShadowClip(16);
    // Copied at build time; a theme change reaches the painter through the rebuild that follows
    // it.
    const Color page = n_.scaffoldBackground();
    auto t = easeChosen(*card, chosen, milliseconds(200));
    card->setPainter([t, c, pexaro, page](cairo_t* cr, double w, double h) {
      crossFade(cr, *t, [&](bool on) { paintChoiceFrame(cr, w, h, on, c); });
      cairo_save(cr);
      canvas::roundedRect(cr, 3, 3, w - 6, 80, canvas::Radii{14, 14, 0, 0});
      cairo_clip(cr);
      canvas::setColour(cr, page);
      cairo_paint(cr);
      // Both card-style miniatures use the panel's current theme, since the choice here is about
      // the card's shape and not its colours.
      const Color cardFill(c.dark ? palette::kSurface : palette::kWhite);
      const Color line(c.dark ? palette::kSecondaryText : palette::kLightSecondaryText);
      const double x = 11, y = 11, cw = w - 22, ch = 80 - 16;
      if (pexaro) {
        fillRound(cr, x, y, cw, ch, 6, cardFill);
        canvas::roundedRect(cr, x + 0.5, y + 0.5, cw - 1, ch - 1, 6);
        cairo_set_line_width(cr, 1);
        canvas::setColour(cr, c.outline);
        cairo_stroke(cr);
        cairo_save(cr);
        canvas::roundedRect(cr, x, y, cw, ch, 6);
        cairo_clip(cr);
        canvas::setColour(cr, kSetPurple);
        cairo_rectangle(cr, x, y, cw, 3);
        cairo_fill(cr);
        cairo_restore(cr);
        const double ix = x + 6, iw = cw - 12;
        // The running value is the top of the next element, and each step adds the height just
        // drawn plus a gap. From y = 11 the chips sit at 19, the two lines at 32 and 40 and the
        // answer box at 50. The box ends at 63, inside the card's bottom at 75.
        double yy = y + 3 + 5;
        miniChip(cr, ix, yy, 28, kSetPurple);
        miniChip(cr, ix + 32, yy, 22, kSetGold);
        yy += 8 + 5;
        previewLine(cr, ix, yy, iw, iw, line);
        yy += 5 + 3;
        previewLine(cr, ix, yy, 55, iw, line.withOpacity(0.5));
        yy += 5 + 5;
        canvas::roundedRect(cr, ix + 0.5, yy + 0.5, iw - 1, 12, 3);
        canvas::setColour(cr, c.outline);
        cairo_stroke(cr);
        // The stroke above has cleared the path, so the circle starts afresh with no line joining
        // it to the box. Its centre at yy + 6.5 is the middle of the box, whose path runs from yy
        // + 0.5 to yy + 12.5.
        cairo_arc(cr, ix + 9, yy + 6.5, 4, 0, 2 * M_PI);
        canvas::setColour(cr, kSetPurple);
        cairo_fill(cr);
      } else {
        // The simple style has no outline or purple bar, so it needs no inner clip and uses
        // smaller corners.
        fillRound(cr, x, y, cw, ch, 4, cardFill);
        const double ix = x + 8, iw = cw - 16;
        // The same running layout as above: from y = 11 the bars sit at 17, 26 and 34, the rule at
        // 44 and the two answer rows at 50 and 58. The last ends at 63, above the card's bottom at
        // 75.
        double yy = y + 6;
        previewLine(cr, ix, yy, 60, iw, line.withOpacity(0.5));
        yy += 5 + 4;
        previewLine(cr, ix, yy, iw, iw, line);
        yy += 5 + 3;
        previewLine(cr, ix, yy, 40, iw, line.withOpacity(0.6));
        yy += 5 + 5;
        canvas::setColour(cr, c.outline);
        cairo_rectangle(cr, ix, yy, iw, 1);
        cairo_fill(cr);
        yy += 1 + 5;
        previewLine(cr, ix, yy, 10, iw, kSetPurple);
        // The second bar starts 14 further right, so its room shrinks by the same 14; otherwise a
        // narrow card could let it run past the right edge.
        previewLine(cr, ix + 14, yy, 50, iw - 14, line.withOpacity(0.7));
        yy += 5 + 3;
        previewLine(cr, ix, yy, 10, iw, line.withOpacity(0.4));
        previewLine(cr, ix + 14, yy, 40, iw - 14, line.withOpacity(0.4));
      }
      cairo_restore(cr);
    });
    auto* space = Gtk::make_managed<Gtk::Box>();
    // Reserves the painted strip's place, 3 + 80, as in the theme card, and has to change together
    // with the painter's numbers.
    space->set_size_request(-1, 83);
    card->box().pack_start(*space, Gtk::PACK_SHRINK);
    auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    r->set_margin_start(12);
    r->set_margin_end(12);
    r->set_margin_top(9);
    r->set_margin_bottom(11);
    r->pack_start(*settingsIcon(pexaro ? settings_icons::kSparkles : settings_icons::kList, 13,
                                chosen ? kSetPurple : c.grey),
                  Gtk::PACK_SHRINK);
    r->pack_start(*settingsText(pexaro ? "UI Pexaro" : "UI Simples", 13, chosen ? 700 : 400,
                                chosen ? c.main : c.grey),
                  Gtk::PACK_SHRINK);
    if (chosen) checkDisc(*r);
    card->box().pack_start(*r, Gtk::PACK_SHRINK);
    return card;
  }

  Gtk::Widget* fontTile(SettingsControl control, const char* name, double aaSize,
                        const SetColors& c) {
    const bool chosen = settingsControlSelected(n_.settings(), control, forExam_);
    auto* tile = tappable(control, Gtk::ORIENTATION_VERTICAL, 2);
    // The tile is a small button whose fill carries the choice: a solid purple face when chosen, a
    // plain outlined one otherwise, blended while the value moves.
    tile->setPadding({6, 10, 6, 10});
    tile->setShadowClip(10);
    auto t = easeChosen(*tile, chosen, milliseconds(180));
    tile->setPainter([t, c](cairo_t* cr, double w, double h) {
      crossFade(cr, *t, [&](bool on) {
        if (on) {
          canvas::boxShadow(cr, 1, 1, w - 2, h - 2, canvas::Radii::all(10),
                            {kSetPurple.withOpacity(0.30), 8, 0, 2, 0});
          // The inset is half of the 1.5-wide stroke. The path is kept after the fill, so the same
          // shape and colour serve for the outline.
          canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 10);
          canvas::setColour(cr, kSetPurple);
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1.5);
          cairo_stroke(cr);
          // Leaves just the inner painter; crossFade() still goes on to blend what was drawn.
          return;
        }
        canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
        canvas::setColour(cr, c.surface);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        canvas::setColour(cr, c.outline);
        cairo_stroke(cr);
      });
    });
    // The text colours follow the new choice as soon as the tile is built, white for the purple
    // face, and do not fade with the background.
    auto* aa = settingsText("Aa", aaSize, 700,
                            chosen   ? palette::kWhite
                            : c.dark ? palette::kSecondaryText
                                     : palette::kLightSecondaryText);
    aa->set_halign(Gtk::ALIGN_CENTER);
    // One height request for the three sample sizes keeps the names under them on a level.
    aa->set_size_request(-1, 24);
    aa->set_valign(Gtk::ALIGN_END);
    tile->box().pack_start(*aa, Gtk::PACK_SHRINK);
    auto* l = settingsText(name, 11, 500,
                           chosen   ? palette::kWhite.withOpacity(0.85)
                           : c.dark ? palette::kTertiaryText
                                    : palette::kLightTertiaryText);
    l->set_halign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*l, Gtk::PACK_SHRINK);
    return tile;
  }

  Gtk::Widget* viewModeOption(SettingsControl control, char32_t icon, const char* title,
                              const char* subtitle, const SetColors& c) {
    const bool chosen = settingsControlSelected(n_.settings(), control, forExam_);
    auto* o = tappable(control, Gtk::ORIENTATION_HORIZONTAL, 10);
    o->setPadding({12, 12, 12, 12});
    auto t = easeChosen(*o, chosen, milliseconds(180));
    o->setPainter([t, c](cairo_t* cr, double w, double h) {
      crossFade(cr, *t, [&](bool on) {
        // The chosen outline is wider, and the path is inset by half of whichever width applies,
        // so both looks fill the same outer box.
        const double lw = on ? 1.5 : 1;
        canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, 12);
        canvas::setColour(cr, on ? kSetPurple.withOpacity(0.12) : c.surface);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, lw);
        canvas::setColour(cr, on ? kSetPurple : c.outline);
        cairo_stroke(cr);
      });
    });
    o->box().pack_start(*settingsIcon(icon, 18, chosen ? kSetPurple : c.grey), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*settingsText(title, 13, chosen ? 600 : 400, chosen ? c.main : c.dimTitle),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*settingsText(subtitle, 10, 400, c.grey, true), Gtk::PACK_SHRINK);
    o->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // The check is added just for the chosen option, and being packed from the end it takes its
    // width from the texts and leaves the icon where it was.
    if (chosen)
      o->box().pack_end(*settingsIcon(settings_icons::kCircleCheck, 16, kSetPurple),
                        Gtk::PACK_SHRINK);
    return o;
  }

  // A picture of a switch with no tap handler; the tile around it takes the tap. The name comes in
  // as a parameter because the drawing area has none of its own, and the key needs one that stays
  // the same across rebuilds.
  Gtk::Widget* miniToggle(const std::string& name, bool on, const SetColors& c) {
    auto* t = Gtk::make_managed<Gtk::DrawingArea>();
    t->set_size_request(36, 20);
    t->set_valign(Gtk::ALIGN_CENTER);
    // The knob slides and the colours change over 180 ms, easing in and out.
    auto shown = std::make_shared<double>(on ? 1 : 0);
    qcard::easeRemembered(*t, looks_, name + ":toggle", on ? 1 : 0, milliseconds(180),
                          curves::easeInOut, [shown, t](double v) {
                            *shown = v;
                            t->queue_draw();
                          });
    t->signal_draw().connect([t, shown, c](const Cairo::RefPtr<Cairo::Context>& ctx) {
      cairo_t* cr = ctx->cobj();
      // One number drives the fill, the outline, the knob's place and its colour, so they stay in
      // step.
      const double k = *shown;
      const double w = t->get_allocated_width(), h = t->get_allocated_height();
      canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 10);
      const Color offFill(c.dark ? palette::kRaisedSurface : palette::kLightRaised);
      canvas::setColour(cr, Color::lerp(offFill, kSetPurple.withOpacity(0.18), k));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      canvas::setColour(cr, Color::lerp(c.outline, kSetPurple.withOpacity(0.60), k));
      cairo_stroke(cr);
      // The bounds keep the knob's edge 3 from either end. For a width of 36 its centre runs from
      // 10 to 26, and at k = 0.5 it stands at 18, the middle.
      const double r = 7, left = 2 + r + 1, right = w - 2 - r - 1;
      cairo_arc(cr, left + (right - left) * k, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, Color::lerp(c.grey, kSetPurple, k));
      cairo_fill(cr);
      return true;
    });
    return t;
  }

  Gtk::Widget* tabTile(SettingsControl control, char32_t icon, const char* title,
                       const char* subtitle, bool shown, bool other, const SetColors& c) {
    // Locked means this tab is shown and the other is hidden. A hidden tab is not locked, so it
    // can be brought back at any time.
    const bool locked = settingsTabLocked(shown, other);
    // This tile is not made with tappable(), because that would give a locked tile a tap handler
    // and a hand cursor. It sets the same kind of name itself, before easeChosen() uses it.
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    tile->set_name(std::string(settingsControlName(control)));
    tile->setPadding({14, 12, 14, 12});
    auto t = easeChosen(*tile, shown, milliseconds(180));
    tile->setPainter([t, c](cairo_t* cr, double w, double h) {
      crossFade(cr, *t, [&](bool on) {
        const double lw = on ? 1.5 : 1;
        canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, 12);
        canvas::setColour(cr, c.surface);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, lw);
        // The fill is the same in both looks, so just the width and colour of the outline tell a
        // shown tab from a hidden one.
        canvas::setColour(cr, on ? kSetPurple.withOpacity(0.55) : c.outline);
        cairo_stroke(cr);
      });
    });
    tile->box().pack_start(
        *settingsIcon(icon, 20, shown ? (c.dark ? kSetGold : kSetPurple) : c.grey),
        Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*settingsText(title, 16, shown ? 600 : 500, shown ? c.main : c.dimTitle),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*settingsText(subtitle, 12, 400, c.grey), Gtk::PACK_SHRINK);
    tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // A locked tile fades to 45 % over 180 ms, linearly.
    qcard::easeRemembered(*tile, looks_, tile->get_name() + ":opacity", locked ? 0.45 : 1.0,
                          milliseconds(180), curves::linear,
                          [tile](double v) { tile->set_opacity(v); });
    // A locked tile gets no tap handler, so a click on it does nothing. applySettingsControl()
    // tests the same rule again for callers that do not come through this tile.
    if (locked) {
      auto* lock = settingsIcon(settings_icons::kLock, 16, c.grey);
      lock->set_name("settings-tab-lock");
      // The lock asks for the same 36 by 20 as the toggle it replaces, so the texts keep their
      // width when the tile is locked or freed.
      lock->set_size_request(36, 20);
      tile->box().pack_end(*lock, Gtk::PACK_SHRINK);
      setPointerCursor(*tile, "not-allowed");
      OverlayHost::attachTooltip(*tile, std::string(kSettingsTabLockTooltip));
      tile->set_tooltip_text(std::string(kSettingsTabLockTooltip));
    } else {
      // The toggle borrows the tile's name for its key, with its own suffix to keep it apart from
      // the tile's chosen look.
      tile->box().pack_end(*miniToggle(tile->get_name(), shown, c), Gtk::PACK_SHRINK);
      tile->setOnTap([this, control] { choose(control); });
      setPointerCursor(*tile);
    }
    return tile;
  }

  QuestionsDisplayNotifier& n_;
  // Both are fixed when the panel is made, so resizing the window past the dialog limit does not
  // change an open panel.
  bool dialog_, forExam_;
  // True from the first notification until the idle call starts.
  bool pending_ = false;
  Gtk::Box* header_ = nullptr;
  Gtk::DrawingArea* headerLine_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  Gtk::Box* body_ = nullptr;
  // Keeps the listener registered and also answers notifierAlive().
  Subscription changed_;
  // What the pieces, made again on each change, showed last.
  qcard::LookMemory looks_;
  // The panel's colours as shown: a theme switch eases them over 280 ms.
  qcard::BoxLook panel_;
};

}  // namespace

// Opens the panel over the host found from `context`. The notifier is not copied; the panel goes
// on using it after this function returns.
void showQuestionsSettings(Gtk::Widget& context, QuestionsDisplayNotifier& notifier, bool forExam) {
  OverlayHost* host = OverlayHost::of(context);
  // Without a host nothing is shown. The check comes before the panel is made, so no widget is
  // left without an owner.
  if (!host) return;
  Gtk::Widget* top = context.get_toplevel();
  // The limit concerns the window, so the top-level's width is used and not that of the widget
  // that asked. A width of 700 opens the dialog and 699 the sheet.
  const int width = top ? top->get_allocated_width() : context.get_allocated_width();
  const bool dialog = settingsUsesDialog(width);
  // A managed widget is deleted by the container that takes it, so there is no delete here.
  auto* content = Gtk::manage(new SettingsContent(notifier, dialog, forExam));
  content->show_all();
  if (dialog) {
    DialogOptions o;
    o.barrier = palette::kBlackA8A;
    // Leaves 20 above the 460 that the panel asks for as its least width.
    o.maxWidth = 480;
    o.maxHeight = 620;
    o.insetH = 40;
    o.insetV = 60;
    host->showDialog(*content, o);
    return;
  }
  SheetOptions o;
  // The sheet may take up to nine tenths of the height; a longer body scrolls inside the panel.
  o.maxHeightFraction = 0.9;
  host->showSheet(*content, o);
}

}  // namespace pexaro
