/*
 * Builds a preview page for one text or JSON document: a top bar with a copy chip, a hint strip, a
 * terminal-like box holding the content, and a row with share and copy buttons. The constructor
 * lays the widgets out once and keeps pointers to those whose look depends on copied_. The chip,
 * the icon in the terminal's title strip and the large button lead to copy(), which fills the
 * clipboard, sets copied_ and schedules its reset two seconds later. Both changes go through
 * refresh(), which brings icons, labels and colours in line with the flag. share() passes the same
 * content to the mail program as a mailto URL.
 */
#include "features/exports/text_preview_screen.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "core/async/task.h"
#include "core/theme/app_theme.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

namespace {

constexpr char32_t kTpClose = 0xE1B2, kTpCopy = 0xE09E, kTpCheck = 0xE06C, kTpInfo = 0xE0F9,
                   kTpShare = 0xE156;
constexpr Color kTpPage{palette::kPageBackground}, kTpBar{palette::kSurface},
    // One-off: the terminal face.
    kTpDivider{palette::kRaisedSurface}, kTpTerminal{0xFF0D0D0D}, kTpGrey{palette::kTertiaryText},
    kTpGreen{palette::kSuccess};
// The app bar's chip cross-fades between "Copiar" and "Copiado!"; the terminal's icon and the
// copy button's icon and label do so a little faster.
constexpr std::chrono::milliseconds kTpChipFade{250}, kTpIconFade{200};

// The chip: an icon and a label in one colour on its tint, bordered in it.
Surface* tpChip(const char* name, char32_t icon, const char* text, Color colour) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->set_name(name);
  chip->setPadding(EdgeInsets::symmetric(12, 7));
  chip->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 14, colour), Gtk::PACK_SHRINK);
  chip->box().pack_start(*styledLabel(text, {13, 600, colour}), Gtk::PACK_SHRINK);
  // The colour is captured by value because the painter still runs on draws long after this
  // function has returned.
  chip->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 8, colour.withOpacity(0.15), colour.withOpacity(0.35));
  });
  return chip;
}

// The painter receives the width and height at each draw, so shapes are computed from those rather
// than from stored sizes. It outlives the constructor that passes it in, so it must capture by
// value, as the callers do.
Surface* tpPainted(Gtk::Orientation o, int spacing, CardSurface::Painter painter) {
  auto* s = Gtk::make_managed<Surface>(o, spacing);
  s->setPainter(std::move(painter));
  return s;
}

// Fields not set here keep BoxShadow's own defaults.
BoxShadow tpShadow(Color colour, double blur, double dy) {
  BoxShadow s;
  s.color = colour;
  s.blurRadius = blur;
  s.dy = dy;
  return s;
}

}  // namespace

// Follows the format alone, which is fixed at construction, so callers may keep a copy of the
// result.
Color TextPreviewScreen::accent() const {
  return isJson() ? palette::kAccentGold : palette::kInfo;
}

std::string TextPreviewScreen::mailtoUrl(const std::string& subject, const std::string& body) {
  // No extra characters are allowed through, so anything but letters, digits and "-._~" is
  // percent-encoded, while TRUE leaves UTF-8 letters as they are: "a b&ç" becomes "a%20b%26ç".
  // Without this, a "&" in the content would end the body field early.
  auto enc = [](const std::string& s) {
    char* e = g_uri_escape_string(s.c_str(), nullptr, TRUE);
    std::string out = e ? e : "";
    // GLib allocated the string, so it is copied into a std::string first and then released with
    // g_free, which accepts null.
    g_free(e);
    return out;
  };
  return "mailto:?subject=" + enc(subject) + "&body=" + enc(body);
}

TextPreviewScreen::TextPreviewScreen(std::string content, ExportFormat format, std::string subtitle,
                                     std::string fileBaseName)
    : content_(std::move(content)),
      format_(format),
      subtitle_(std::move(subtitle)),
      fileBaseName_(std::move(fileBaseName)) {
  set_name("text-preview-screen");
  // Safe to read here because format_ was set in the initializer list; the painters below capture
  // this copy instead of the screen.
  const Color a = accent();
  auto* page = tpPainted(Gtk::ORIENTATION_VERTICAL, 0, [](cairo_t* c, double w, double h) {
    canvas::setColour(c, kTpPage);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
  });
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Box& col = page->box();

  // Top bar.
  auto* bar = tpPainted(Gtk::ORIENTATION_HORIZONTAL, 12, [](cairo_t* c, double w, double h) {
    canvas::setColour(c, kTpBar);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    canvas::setColour(c, kTpDivider);
    // A one-pixel divider on the last row of the bar, drawn after the background so that it stays
    // on top. The action bar mirrors it on its first row.
    cairo_rectangle(c, 0, h - 1, w, 1);
    cairo_fill(c);
  });
  bar->setPadding(EdgeInsets{8, 10, 12, 10});
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("text-preview-close");
  close->setPadding(EdgeInsets::all(8));
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kTpClose, 20, palette::kWhite),
                          Gtk::PACK_SHRINK);
  // The local widget named close hides the method of the same name, so the call has to go through
  // this->.
  close->setOnTap([this] { this->close(); });
  close->set_valign(Gtk::ALIGN_CENTER);
  bar->box().pack_start(*close, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  auto* title =
      styledLabel(isJson() ? "Preview JSON" : "Preview Texto", {16, 600, palette::kWhite});
  title->set_name("text-preview-title");
  titles->pack_start(*title, Gtk::PACK_SHRINK);
  auto* sub = styledLabel(subtitle_, {12, 400, palette::kSecondaryText, 0, 0, false, true});
  sub->set_name("text-preview-subtitle");
  titles->pack_start(*sub, Gtk::PACK_SHRINK);
  // The titles take the width left over, which keeps the chip at the right edge whatever the
  // length of the subtitle.
  bar->box().pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  // Only the "Copiar" chip copies; "Copiado!" does nothing when tapped.
  copyChip_ = tpChip("text-preview-chip", kTpCopy, "Copiar", a);
  copyChip_->setOnTap([this] { copy(); });
  copyChip_->setCursorName("pointer");
  copiedChip_ = tpChip("text-preview-chip-copied", kTpCheck, "Copiado!", kTpGreen);
  copiedChip_->setCursorName("default");
  // Both chips stay children of the fade for the life of the screen; refresh() only chooses which
  // one is shown, so each keeps its own tap handler and cursor.
  chipFade_ = Gtk::make_managed<FadeSwap>(kTpChipFade);
  chipFade_->set_valign(Gtk::ALIGN_CENTER);
  chipFade_->addChild(*copyChip_);
  chipFade_->addChild(*copiedChip_);
  bar->box().pack_end(*chipFade_, Gtk::PACK_SHRINK);
  col.pack_start(*bar, Gtk::PACK_SHRINK);

  // Hint strip.
  auto* hint = tpPainted(Gtk::ORIENTATION_HORIZONTAL, 8, [a](cairo_t* c, double w, double h) {
    canvas::setColour(c, a.withOpacity(0.07));
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
  });
  hint->setPadding(EdgeInsets::symmetric(16, 10));
  hint->box().pack_start(*Gtk::make_managed<GlyphIcon>(kTpInfo, 14, a), Gtk::PACK_SHRINK);
  hint->box().pack_start(
      *styledLabel(isJson() ? "Copie o JSON completo ou compartilhe direto para outro app."
                            : "Copie o texto formatado ou compartilhe direto para outro app.",
                   {12, 400, a, 0, 0, true}),
      Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*hint, Gtk::PACK_SHRINK);

  // Terminal box.
  auto* terminal = tpPainted(Gtk::ORIENTATION_VERTICAL, 0, [a](cairo_t* c, double w, double h) {
    // The shadow goes first so that the opaque box painted next covers its inner part and leaves
    // just the soft edge.
    canvas::boxShadow(c, 0, 0, w, h, canvas::Radii{12, 12, 12, 12},
                      tpShadow(palette::kBlackA66, 16, 4));
    canvas::borderedRect(c, w, h, 12, kTpTerminal, a.withOpacity(0.2));
  });
  terminal->set_margin_start(16);
  terminal->set_margin_end(16);
  terminal->set_margin_top(16);
  terminal->set_margin_bottom(16);
  auto* tbar = tpPainted(Gtk::ORIENTATION_HORIZONTAL, 6, [a](cairo_t* c, double w, double h) {
    // The strip is inset by one pixel to leave the terminal's border visible, and its top radius
    // is 11, the box's 12 less that pixel, so the two curves run parallel. In a box 300 wide it
    // spans x from 1 to 299. The bottom corners are square because the text area continues below.
    canvas::roundedRect(c, 1, 1, w - 2, h - 1, canvas::Radii{11, 11, 0, 0});
    canvas::setColour(c, kTpPage);
    cairo_fill(c);
    canvas::setColour(c, a.withOpacity(0.15));
    cairo_rectangle(c, 1, h - 1, w - 2, 1);
    cairo_fill(c);
  });
  tbar->setPadding(EdgeInsets::symmetric(14, 10));
  // One-off: the window's traffic lights.
  for (uint32_t dot : {0xFFFF5F57u, 0xFFFFBD2Eu, 0xFF28C840u}) {
    auto* d = Gtk::make_managed<Gtk::DrawingArea>();
    d->set_size_request(12, 12);
    d->set_valign(Gtk::ALIGN_CENTER);
    // A circle of radius 6 around (6, 6) just fills the 12 by 12 request. The colour is captured
    // by value since the loop variable is gone by the time the dot is drawn, and returning true
    // ends the handling of the draw signal.
    d->signal_draw().connect([dot](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->arc(6, 6, 6, 0, 2 * G_PI);
      canvas::setColour(cr->cobj(), Color(dot));
      cr->fill();
      return true;
    });
    tbar->box().pack_start(*d, Gtk::PACK_SHRINK);
  }
  auto* name = styledLabel(fileName(), {11, 400, kTpGrey, 0, 0, false, true, 0, "Monospace"});
  name->set_name("text-preview-file");
  name->set_margin_start(6);
  tbar->box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  auto* termCopy = Gtk::make_managed<Surface>();
  termCopy->set_name("text-preview-terminal-copy");
  // Kept as a member because refresh() swaps its glyph and colour; the switch motion set next
  // turns that glyph change into a fade.
  terminalIcon_ = Gtk::make_managed<GlyphIcon>(kTpCopy, 15, kTpGrey);
  terminalIcon_->setSwitchMotion(GlyphSwitch::fade, kTpIconFade);
  termCopy->box().pack_start(*terminalIcon_, Gtk::PACK_SHRINK);
  termCopy->setOnTap([this] { copy(); });
  termCopy->setCursorName("pointer");
  tbar->box().pack_end(*termCopy, Gtk::PACK_SHRINK);
  terminal->box().pack_start(*tbar, Gtk::PACK_SHRINK);

  auto* view = Gtk::make_managed<Gtk::TextView>();
  view->set_name("text-preview-content");
  // Read-only with a hidden cursor, yet the text can still be selected by hand, so part of the
  // document can be copied without the buttons.
  view->set_editable(false);
  view->set_cursor_visible(false);
  // Lines stay as they are in the document, so JSON indentation is not broken up; long lines
  // scroll sideways through the automatic horizontal policy below.
  view->set_wrap_mode(Gtk::WRAP_NONE);
  view->set_left_margin(16);
  view->set_right_margin(16);
  view->set_top_margin(12);
  view->set_bottom_margin(12);
  view->set_pixels_inside_wrap(0);
  view->set_pixels_below_lines(7);  // ~1.6 line height at 12 px
  view->get_buffer()->set_text(content_);
  auto css = Gtk::CssProvider::create();
  // Both the textview node and its inner text node are named because GTK 3 styles them separately,
  // and the inner one can paint a background of its own. The background repeats the value of
  // kTpTerminal, so the two must change together or the text area will stand out from its box.
  css->load_from_data(std::string("textview, textview text { background-color: #0D0D0D; color: ") +
                      (isJson() ? "#FFFFFF" : "#D4E8C2") +
                      "; font-family: Monospace; font-size: 12px; letter-spacing: 0.3px; }");
  // The provider is attached to this view's own style context, so other text views keep their
  // look. The raised priority lets it win over providers added at the normal application level.
  view->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("text-preview-scroll");
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scroll->add(*view);
  // The side margins leave the terminal's one-pixel border uncovered, and the larger bottom margin
  // lifts the text area off the lower edge.
  scroll->set_margin_start(1);
  scroll->set_margin_end(1);
  scroll->set_margin_bottom(6);
  terminal->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*terminal, Gtk::PACK_EXPAND_WIDGET);

  // Action bar.
  auto* actions = tpPainted(Gtk::ORIENTATION_HORIZONTAL, 12, [](cairo_t* c, double w, double h) {
    canvas::setColour(c, kTpBar);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    canvas::setColour(c, kTpDivider);
    cairo_rectangle(c, 0, 0, w, 1);
    cairo_fill(c);
  });
  actions->setPadding(EdgeInsets{16, 12, 16, 16});
  actions->box().set_homogeneous(false);
  auto* shareBtn = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  shareBtn->set_name("text-preview-share");
  shareBtn->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12, palette::kTransparent, palette::kGrey5A);
  });
  shareBtn->set_size_request(-1, 52);
  shareBtn->box().set_halign(Gtk::ALIGN_CENTER);
  shareBtn->box().pack_start(*Gtk::make_managed<GlyphIcon>(kTpShare, 16, palette::kWhite),
                             Gtk::PACK_SHRINK);
  shareBtn->box().pack_start(*styledLabel("Compartilhar", {14, 600, palette::kWhite}),
                             Gtk::PACK_SHRINK);
  shareBtn->setOnTap([this] { share(); });
  // No painter is set here: the button's gradient depends on copied_, so refresh() installs it.
  copyButton_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  copyButton_->set_name("text-preview-copy");
  copyButton_->set_size_request(-1, 52);
  copyButton_->box().set_halign(Gtk::ALIGN_CENTER);
  copyIcon_ = Gtk::make_managed<GlyphIcon>(kTpCopy, 18, palette::kWhite);
  copyIcon_->setSwitchMotion(GlyphSwitch::fade, kTpIconFade);
  copyLabel_ = styledLabel("Copiar conteúdo", {15, 700, palette::kWhite});
  copiedLabel_ = styledLabel("Copiado!", {15, 700, palette::kWhite});
  copyLabelFade_ = Gtk::make_managed<FadeSwap>(kTpIconFade);
  copyLabelFade_->set_valign(Gtk::ALIGN_CENTER);
  copyLabelFade_->addChild(*copyLabel_);
  copyLabelFade_->addChild(*copiedLabel_);
  copyButton_->box().pack_start(*copyIcon_, Gtk::PACK_SHRINK);
  copyButton_->box().pack_start(*copyLabelFade_, Gtk::PACK_SHRINK);
  copyButton_->setOnTap([this] { copy(); });
  // One third and two thirds of the width.
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  // Three equal columns, of which the share button takes one and the copy button two, including
  // the gap between them. At a width of 624 the two gaps use 24, a column gets 200, and the
  // buttons come out 200 and 412 wide.
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_hexpand(true);
  grid->attach(*shareBtn, 0, 0, 1, 1);
  grid->attach(*copyButton_, 1, 0, 2, 1);
  actions->box().pack_start(*grid, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*actions, Gtk::PACK_SHRINK);
  // Applies the initial, not copied, state. It must come last, since refresh() dereferences the
  // chips, icons, labels, fades and button created above.
  refresh();
}

TextPreviewScreen::~TextPreviewScreen() = default;

PushResult TextPreviewScreen::push(Gtk::Widget& context, std::string content,
                                   std::string fileBaseName, ExportFormat format,
                                   std::string subtitle) {
  // The constructor takes its arguments in another order than push(). Subtitle and base name are
  // both strings, so swapping them would still compile. The screen is a managed widget, so the
  // container it is placed in takes over its lifetime.
  auto* screen = Gtk::make_managed<TextPreviewScreen>(std::move(content), format,
                                                      std::move(subtitle), std::move(fileBaseName));
  return ExportPage::present(context, *screen);
}

// Derives the look wholly from copied_ and the format, so it can be called again at no harm;
// whoever changes copied_ must call it afterwards.
void TextPreviewScreen::refresh() {
  chipFade_->showChild(copied_ ? *copiedChip_ : *copyChip_);
  terminalIcon_->setCodePoint(copied_ ? kTpCheck : kTpCopy);
  terminalIcon_->setColour(copied_ ? kTpGreen : kTpGrey);
  copyIcon_->setCodePoint(copied_ ? kTpCheck : kTpCopy);
  copyLabelFade_->showChild(copied_ ? *copiedLabel_ : *copyLabel_);
  // The two gradient ends are worked out now and copied into the painter, so a later draw shows
  // the state as of the last refresh() and does not touch the screen object.
  const Color from = copied_ ? kTpGreen : accent();
  const Color to = copied_ ? kTpGreen.withOpacity(0.8) : accent().withOpacity(0.75);
  copyButton_->setPainter([from, to](cairo_t* c, double w, double h) {
    canvas::boxShadow(c, 0, 0, w, h, canvas::Radii{12, 12, 12, 12},
                      tpShadow(from.withOpacity(0.28), 14, 5));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, from.redF(), from.greenF(), from.blueF(),
                                      from.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, to.redF(), to.greenF(), to.blueF(), to.opacity());
    canvas::roundedRect(c, 0, 0, w, h, 12);
    // The context takes its own reference to the pattern, so the destroy call after the fill gives
    // up just the reference held here; without it every draw would leak a pattern.
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
  });
  copyButton_->queue_draw();
}

void TextPreviewScreen::copy() {
  Glib::RefPtr<Gtk::Clipboard> clipboard;
  // Prefers the display this screen is on and falls back to the default clipboard, which matters
  // when a program has windows on several displays.
  if (auto display = get_display()) clipboard = Gtk::Clipboard::get_for_display(display);
  if (!clipboard) clipboard = Gtk::Clipboard::get();
  // A clipboard that cannot be reached changes nothing and says nothing.
  if (!clipboard) return;
  clipboard->set_text(content_);
  // Asks for the text to be kept by a clipboard manager, so that it can outlast the program where
  // one is running.
  clipboard->store();
  copied_ = true;
  refresh();
  // The timer is not tied to the screen and still fires if the page was closed within the two
  // seconds. The observer is therefore copied into the callback and checked before anything is
  // reached through this.
  const auto alive = lifetime_.observer();
  Glib::signal_timeout().connect_once(
      [this, alive] {
        if (!alive) return;
        copied_ = false;
        refresh();
      },
      2000);
}

// The file name serves as the subject and the content as the body, so a JSON export with base name
// "resumo" is sent as "resumo.json". The task is spawned and not awaited, and copied_ is left
// alone.
void TextPreviewScreen::share() {
  // The desktop's share facility: a new message in the mail program; failures say nothing.
  spawn(openURL(mailtoUrl(fileName(), content_)));
}

}  // namespace pexaro
