/*
 * Builds the bank's search row and keeps its look in step with focus and theme. Typing goes
 * through the entry's change signal, which shows or hides the clear button and then passes the
 * text to the owner's callback unless the quiet flag is up. Focus and theme changes lead to
 * restyle(), which swaps the entry's style sheet and sets the target of a value running from 0 to
 * 1. That value's own signal calls restyle() again while it moves, so the icon, the border and the
 * glow all follow one number. The second class wraps a child in a 300 ms reveal that starts open.
 */
#include "features/screens/questions/widgets/questions_search_bar.h"

#include <gtkmm.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"

namespace pexaro {

namespace {

// The entry's own background, frame and padding are cleared because the bar's painter draws the
// box behind it. Only the text and hint colours depend on the theme, so two sheets cover both
// cases.
std::string entryCss(bool dark) {
  const char* text = dark ? "#FFFFFF" : "#1C1C2E";
  const char* hint = dark ? "#808080" : "#9898A8";
  return std::string(
             "entry.bank-search { background: transparent; border: none; box-shadow: none;"
             " padding: 0; min-height: 0; font-family: Poppins; font-size: 14px; color: ") +
         text + "; caret-color: #8B45A3; }" +
         " entry.bank-search selection { background-color:"
         " rgba(139,69,163,0.25); color: " +
         text + "; }" +
         " entry.bank-search placeholder, entry.bank-search text placeholder { color: " + hint +
         "; }";
}

}  // namespace

// The order matters: restyle() uses the search icon and the focus value, so both exist before the
// signals that lead to it are connected and before the first direct call near the end.
QuestionsSearchBar::QuestionsSearchBar(QuestionsDisplayNotifier& display,
                                       std::function<void(std::string)> onChanged,
                                       std::function<void()> onFilter)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 8),
      display_(display),
      onChanged_(std::move(onChanged)),
      onFilter_(std::move(onFilter)) {
  set_name("bank-search-bar");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(8);
  set_margin_bottom(12);
  set_size_request(-1, 48);
  setPadding({14, 0, 6, 0});
  searchIcon_ = Gtk::make_managed<GlyphIcon>(bank_icons::kSearch, 18, palette::kTertiaryText);
  searchIcon_->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*searchIcon_, Gtk::PACK_SHRINK);

  entry_.set_name("bank-search-entry");
  entry_.set_placeholder_text("Pesquise por questões, tags, conteúdos...");
  entry_.set_has_frame(false);
  entry_.set_valign(Gtk::ALIGN_CENTER);
  entry_.set_hexpand(true);
  entry_.get_style_context()->add_class("bank-search");
  box().pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);

  clearButton_ = Gtk::make_managed<Surface>();
  clearButton_->set_name("bank-search-clear");
  clearButton_->set_size_request(40, 40);
  clearButton_->set_valign(Gtk::ALIGN_CENTER);
  auto* x = Gtk::make_managed<GlyphIcon>(bank_icons::kClose, 16, palette::kSecondaryText);
  x->set_halign(Gtk::ALIGN_CENTER);
  x->set_valign(Gtk::ALIGN_CENTER);
  clearButton_->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
  clearButton_->setOnTap([this] { clear(); });
  // Shown only with text in the field: the page's show_all passes it by, and its glyph too.
  clearButton_->set_no_show_all(true);
  x->show();
  setPointerCursor(*clearButton_);
  OverlayHost::attachTooltip(*clearButton_, "Limpar pesquisa");
  box().pack_start(*clearButton_, Gtk::PACK_SHRINK);

  auto* sep = Gtk::make_managed<Gtk::DrawingArea>();
  sep->set_name("bank-search-separator");
  sep->set_size_request(9, 24);
  sep->set_valign(Gtk::ALIGN_CENTER);
  // The theme is read at each draw, so the queue_draw() in restyle() is enough to recolour the
  // line. It is 1 wide at x = 4 in a 9-wide area, which leaves 4 on either side.
  sep->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), display_.isDark() ? palette::kOutline : palette::kLightBorder);
    cr->rectangle(4, 0, 1, 24);
    cr->fill();
    return true;
  });
  box().pack_start(*sep, Gtk::PACK_SHRINK);

  auto* filter = Gtk::make_managed<Surface>();
  filter->set_name("bank-search-filter");
  filter->set_size_request(40, 40);
  filter->set_valign(Gtk::ALIGN_CENTER);
  auto* f = Gtk::make_managed<GlyphIcon>(bank_icons::kFilter, 18, palette::kSecondaryText);
  f->set_halign(Gtk::ALIGN_CENTER);
  f->set_valign(Gtk::ALIGN_CENTER);
  filter->box().pack_start(*f, Gtk::PACK_EXPAND_WIDGET);
  filter->setOnTap([this] {
    if (onFilter_) onFilter_();
  });
  // Without a filter callback the button stays in the row but is disabled, so the layout is the
  // same either way.
  filter->setEnabled(static_cast<bool>(onFilter_));
  setPointerCursor(*filter);
  OverlayHost::attachTooltip(*filter, "Filtros");
  box().pack_start(*filter, Gtk::PACK_SHRINK);

  // The border thickens to purple with a soft glow, and the icon turns purple, over 200 ms.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  // The value is built on the ticker provider, so ticks_ is declared before focus_ in the class:
  // members are destroyed in reverse order and the value goes first.
  focus_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                           curves::easeOut);
  focus_->signalValue().connect([this] { restyle(); });
  setPainter([this](cairo_t* cr, double w, double h) {
    const double t = focus_->value();
    const bool dark = display_.isDark();
    if (t > 0)
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                        {palette::kBrandPurple.withOpacity(0.10 * t), 8, 0, 2, 0});
    // The path is inset by half the line so that the stroke stays inside the widget. Halfway
    // through, t = 0.5 gives a line of 1.25 and an inset of 0.625.
    const double line = 1 + 0.5 * t;
    canvas::roundedRect(cr, line / 2, line / 2, w - line, h - line, 12);
    canvas::setColour(cr, dark ? palette::kRaisedSurface : palette::kLightSurface);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    canvas::setColour(cr, Color::lerp(dark ? palette::kOutline : palette::kLightBorder,
                                      palette::kBrandPurple, t));
    cairo_stroke(cr);
  });
  setShadowClip(10);

  // Only text edits report: moving the cursor or the selection leaves the list as it is.
  entry_.signal_changed().connect([this] {
    // This comes before the quiet check, so text set quietly still shows or hides the clear
    // button.
    clearButton_->set_visible(!entry_.get_text().empty());
    if (quiet_) return;
    ++reported_;
    if (onChanged_) onChanged_(entry_.get_text());
  });
  entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    restyle();
    // Returning false lets the entry's own focus handler run as well; returning true would stop it
    // and the text cursor with it.
    return false;
  });
  entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    restyle();
    return false;
  });
  displayChanged_ = display_.addListener([this] { restyle(); });
  restyle();
  show_all();
}

void QuestionsSearchBar::restyle() {
  const bool dark = display_.isDark();
  // The two providers are shared by all bars and built once per theme, on first use.
  static Glib::RefPtr<Gtk::CssProvider> darkCss, lightCss;
  auto& css = dark ? darkCss : lightCss;
  if (!css) {
    css = Gtk::CssProvider::create();
    css->load_from_data(entryCss(dark));
  }
  auto ctx = entry_.get_style_context();
  // Comparing the pointers keeps the animation's repeated calls from touching the style context.
  // The old provider is removed first, so theme switches do not pile providers up on the entry.
  if (applied_ != css) {
    if (applied_) ctx->remove_provider(applied_);
    // Ten above the application level, so these rules win over a style sheet added at that level.
    ctx->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
    applied_ = css;
  }
  // This also runs on each step of the animation, then with the same target as long as the focus
  // has not moved.
  if (focus_) focus_->setTarget(entry_.has_focus() ? 1.0 : 0.0);
  const double t = focus_ ? focus_->value() : 0.0;
  searchIcon_->setColour(Color::lerp(dark ? palette::kTertiaryText : palette::kLightTertiaryText,
                                     palette::kBrandPurple, t));
  queue_draw();
}

QuestionsSearchBar::~QuestionsSearchBar() = default;

// set_text() emits the change signal before it returns, so the flag needs to be up just for that
// call.
void QuestionsSearchBar::setTextQuietly(const std::string& text) {
  quiet_ = true;
  entry_.set_text(text);
  quiet_ = false;
}

void QuestionsSearchBar::clear() {
  // Setting an empty entry to empty text emits no change signal, so the report is made by hand
  // here. Either branch therefore counts and reports once.
  if (entry_.get_text().empty()) {
    ++reported_;
    if (onChanged_) onChanged_("");
  } else {
    entry_.set_text("");  // reports once through the change signal
  }
  entry_.grab_focus();
}

AnimatedQuestionsSearchBar::AnimatedQuestionsSearchBar(Gtk::Widget& child)
    : AnimatedReveal(std::chrono::milliseconds(300)) {
  set_name("bank-search-reveal");
  add(child);
  set_reveal_child(true);
}

void AnimatedQuestionsSearchBar::setVisibleBar(bool visible) {
  // A request for the state already asked for stops here and does not reach setShown().
  if (visible != get_reveal_child()) setShown(visible);
}

}  // namespace pexaro
