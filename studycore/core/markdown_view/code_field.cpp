/*
 * Shows a code block as a GTK box with a header for the language badge and copy button above a
 * sideways-scrolling paragraph. The constructor sets up the widgets and calls fill, which takes
 * highlighted spans from a process-wide cache or a new highlighter run, adds them as styled text
 * and has fit set the width. setCode sends changed text down the same path. Copying swaps the
 * button's icon and labels for two seconds, using a timer that the destructor cancels. on_draw
 * paints the frame and clips the children to it.
 */
#include "core/markdown_view/code_field.h"

#include <list>
#include <map>
#include <tuple>

#include <gtkmm/clipboard.h>
#include <gtkmm/scrolledwindow.h>

#include "core/markdown_view/md_build.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "markdown/text.h"
#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight_view/spans.h"

namespace pexaro {

using canvas::roundedRect;
using canvas::setColour;

namespace {

constexpr char32_t kCopyIcon = 0xE09E;
constexpr char32_t kCheckIcon = 0xE06C;

using Spans = std::vector<zeph::highlight::TextSpan>;

// Highlighted spans per (code, language, brightness); streaming re-renders the same block
// many times, so the last ones are kept.
class SpanCache {
 public:
  const Spans* find(const std::tuple<std::string, std::string, bool>& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Moves the entry to the front as most recently used. splice relinks the node without copying
    // it, so the iterators in index_ and pointers to its spans stay valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Expects a key that find has just missed. A second entry under the same key would leave the
  // older node in order_, and evicting that node would erase the newer one's index entry.
  const Spans& put(std::tuple<std::string, std::string, bool> key, Spans spans) {
    order_.emplace_front(key, std::move(spans));
    index_[key] = order_.begin();
    // The 65th entry pushes out the least recently used one. The index goes first because its key
    // is read from the node about to be destroyed.
    while (order_.size() > 64) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return order_.front().second;
  }

 private:
  using Entry = std::pair<std::tuple<std::string, std::string, bool>, Spans>;
  std::list<Entry> order_;
  std::map<std::tuple<std::string, std::string, bool>, std::list<Entry>::iterator> index_;
};

// The built-in grammars, with python and bash once more under the names answers also use.
const zeph::highlight::LanguageRegistry& registry() {
  // Built once on first use. If a grammar is not among the built-in ones, its extra name is simply
  // left out.
  static const zeph::highlight::LanguageRegistry r = [] {
    zeph::highlight::LanguageRegistry languages;
    if (auto python = languages.lookup("python")) languages.add(python, {"python3"});
    if (auto bash = languages.lookup("bash")) languages.add(bash, {"shellscript"});
    return languages;
  }();
  return r;
}

std::string trimLower(const std::string& s) {
  auto t = markdown::toUtf8(markdown::trimView(markdown::toU16(s)));
  // The unsigned char cast matters: tolower is undefined for the negative values that non-ASCII
  // bytes can have as char.
  for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Highlighted spans, or none when no grammar is known or the grammar fails.
const Spans* highlightedSpans(const std::string& code, const std::string& language, bool dark) {
  // Shared by all code fields and without a lock, so calls belong on the GTK thread.
  static SpanCache cache;
  std::string lang = trimLower(language);
  auto key = std::make_tuple(code, lang, dark);
  // An empty entry is a remembered miss. Unknown languages and failing grammars are cached as
  // well, so they are not tried again on each render.
  if (const Spans* hit = cache.find(key)) return hit->empty() ? nullptr : hit;
  auto grammar = lang.empty() ? nullptr : registry().lookup(lang);
  Spans spans;
  if (grammar) {
    try {
      zeph::highlight::Highlighter highlighter(registry());
      zeph::highlight::CodeStyles styles(dark ? zeph::highlight::darkTheme()
                                              : zeph::highlight::lightTheme());
      spans = zeph::highlight::codeBlockSpans(highlighter, grammar.get(), markdown::toU16(code),
                                              styles);
    } catch (...) {
      spans.clear();
    }
  }
  // The pointer refers into the cache and lasts only until the entry is evicted; fill uses it at
  // once and does not keep it.
  return cache.put(key, std::move(spans)).empty() ? nullptr : cache.find(key);
}

}  // namespace

const zeph::highlight::LanguageRegistry& codeLanguages() {
  return registry();
}

// The style must arrive with its paddings, label style, colours, flags and texts filled in, as
// they are dereferenced unchecked. Only the label's own size, spacing and colour have fallbacks.
CodeField::CodeField(const std::string& code, const std::string& language, bool highlight,
                     const markdown::CodeBlockStyle& style, bool dark, double fontSize)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      code_(code),
      language_(language),
      highlight_(highlight),
      dark_(dark),
      fontSize_(fontSize),
      style_(style) {
  set_name("md-code-block");
  set_app_paintable(true);
  const auto& hp = *style_.headerPadding;
  header_.set_margin_start(static_cast<int>(hp.left));
  header_.set_margin_top(static_cast<int>(hp.top));
  header_.set_margin_end(static_cast<int>(hp.right));
  header_.set_margin_bottom(static_cast<int>(hp.bottom));
  // The badge keeps the caller's letter case; only the grammar lookup lowercases the name.
  std::string lang = markdown::toUtf8(markdown::trimView(markdown::toU16(language)));
  badge_.set_name("md-code-language");
  badge_.set_text(lang.empty() ? "Code" : lang);
  const auto& label = *style_.labelStyle;
  {
    auto attrs = Pango::AttrList();
    // Pango counts in 1/1024 units, so the fallback size 11 becomes 11264. Absolute sizes do not
    // scale with the screen's DPI as points do.
    auto size = Pango::Attribute::create_attr_size_absolute(
        static_cast<int>(label.fontSize.value_or(11) * PANGO_SCALE));
    attrs.insert(size);
    auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_SEMIBOLD);
    attrs.insert(weight);
    auto spacing = Pango::Attribute::create_attr_letter_spacing(
        static_cast<int>(label.letterSpacing.value_or(0) * PANGO_SCALE));
    attrs.insert(spacing);
    Color c(label.color.value_or(0xFFCAC4D0));
    // Multiplying by 257 stretches an 8-bit channel over the full 16-bit range: 255 * 257 = 65535.
    auto fg = Pango::Attribute::create_attr_foreground(static_cast<guint16>(c.red() * 257),
                                                       static_cast<guint16>(c.green() * 257),
                                                       static_cast<guint16>(c.blue() * 257));
    attrs.insert(fg);
    badge_.set_attributes(attrs);
  }
  if (*style_.showLanguage) header_.pack_start(badge_, Gtk::PACK_SHRINK);

  copyIcon_ = Gtk::make_managed<GlyphIcon>(kCopyIcon, 14, Color(label.color.value_or(0xFFCAC4D0)));
  // The check mark grows in as the copy symbol shrinks away, and back.
  copyIcon_->setSwitchMotion(GlyphSwitch::scale, std::chrono::milliseconds(160), curves::linear);
  copy_.add(*copyIcon_);
  copy_.set_relief(Gtk::RELIEF_NONE);
  copy_.set_name("md-code-copy");
  copy_.set_focus_on_click(false);
  copy_.set_tooltip_text(*style_.copyLabel);
  copy_.get_accessible()->set_name(*style_.copyLabel);
  copy_.signal_clicked().connect([this] { copyToClipboard(); });
  if (*style_.showCopy) header_.pack_end(copy_, Gtk::PACK_SHRINK);
  pack_start(header_, Gtk::PACK_SHRINK);

  paragraph_ = Gtk::make_managed<RichParagraph>();
  RunStyle base;
  base.family = mdview::kCodeFontFamily;
  // fit measures with this same family and 0.93 factor; change them together or the requested
  // width no longer matches the text.
  base.size = fontSize * 0.93;
  base.color = Color(dark ? 0xFFE6E1E5 : 0xFF1C1B1F);
  paragraph_->setBaseStyle(base);
  fill();
  // Measured again once the paragraph has its screen's fonts.
  paragraph_->signal_realize().connect(sigc::mem_fun(*this, &CodeField::fit));
  const auto& cp = *style_.codePadding;
  paragraph_->set_margin_start(static_cast<int>(cp.left));
  paragraph_->set_margin_end(static_cast<int>(cp.right));
  paragraph_->set_margin_top(static_cast<int>(cp.top));
  paragraph_->set_margin_bottom(static_cast<int>(cp.bottom));
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No vertical scrolling: the natural height is passed on, so the block grows with its lines and
  // only scrolls sideways.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_height(true);
  scroller->add(*paragraph_);
  pack_start(*scroller, Gtk::PACK_SHRINK);
  show_all();
}

// Appends to the paragraph, so it must be empty on entry; setCode clears it first.
void CodeField::fill() {
  const Spans* spans = highlight_ ? highlightedSpans(code_, language_, dark_) : nullptr;
  highlighted_ = spans != nullptr;
  if (spans) {
    for (const auto& s : *spans) {
      // Only attributes the theme sets are copied; the others keep RunStyle's defaults.
      RunStyle r;
      if (s.style) {
        if (s.style->color) r.color = Color(*s.style->color);
        if (s.style->weight) r.weight = *s.style->weight;
        if (s.style->italic) r.italic = *s.style->italic;
        if (s.style->decoration == zeph::highlight::TextStyle::Decoration::underline)
          r.underline = true;
      }
      paragraph_->addText(markdown::toUtf8(s.text), r);
    }
  } else {
    paragraph_->addText(code_);
  }
  fit();
}

// Code never wraps: the paragraph asks for the width of its longest line and the block scrolls.
void CodeField::fit() {
  // A separate layout with no width limit measures the plain code, so its pixel width is that of
  // the longest line. A width of 300 requests 308, and -1 leaves the height to the widget.
  auto layout = paragraph_->create_pango_layout(code_);
  Pango::FontDescription font(mdview::kCodeFontFamily);
  font.set_absolute_size(fontSize_ * 0.93 * PANGO_SCALE);
  layout->set_font_description(font);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  paragraph_->set_size_request(w + 8, -1);
}

void CodeField::setCode(const std::string& code) {
  // Unchanged text returns early, which spares repeated renders the clearing, refilling and
  // measuring.
  if (code == code_) return;
  code_ = code;
  paragraph_->clear();
  fill();
}

CodeField::~CodeField() {
  // The timeout's lambda holds a bare `this` and must not fire after the field is gone.
  reset_.disconnect();
}

void CodeField::copyToClipboard() {
  // Clicks are ignored while the check mark shows, so at most one timer is pending and reset_
  // refers to it.
  if (copied_) return;
  auto clipboard = Gtk::Clipboard::get();
  if (!clipboard) return;
  clipboard->set_text(code_);
  // Asks the clipboard manager to keep the text after the app exits.
  clipboard->store();
  showCopied(true);
  // Returning false makes the timeout fire only once.
  reset_ = Glib::signal_timeout().connect(
      [this] {
        showCopied(false);
        return false;
      },
      2000);
}

void CodeField::showCopied(bool copied) {
  copied_ = copied;
  copyIcon_->setCodePoint(copied ? kCheckIcon : kCopyIcon);
  // Tooltip and accessible name change together, so screen readers get the same state as the icon
  // shows.
  const std::string& text = copied ? *style_.copiedLabel : *style_.copyLabel;
  copy_.set_tooltip_text(text);
  copy_.get_accessible()->set_name(text);
}

bool CodeField::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  double w = get_allocated_width(), h = get_allocated_height();
  double bw = *style_.borderWidth, r = *style_.radius;
  cairo_t* c = cr->cobj();
  // A stroke is centred on its path, so the path is inset by half the border: with a width of 2 it
  // runs at 1 and covers 0 to 2, inside the allocation.
  roundedRect(c, bw / 2, bw / 2, w - bw, h - bw, r);
  setColour(c, Color(*style_.backgroundColor));
  // Keeps the path so that the border stroke can reuse it.
  cairo_fill_preserve(c);
  setColour(c, Color(*style_.borderColor));
  cairo_set_line_width(c, bw);
  cairo_stroke(c);
  cr->save();
  // Children are clipped to the area inside the border. The inner radius shrinks by the border
  // width to stay parallel, 12 with a border of 1 giving 11, and never goes below zero.
  roundedRect(c, bw, bw, w - 2 * bw, h - 2 * bw, std::max(0.0, r - bw));
  cairo_clip(c);
  bool handled = Gtk::Box::on_draw(cr);
  // Lifts the clip so that it does not affect later drawing on the same context.
  cr->restore();
  return handled;
}

}  // namespace pexaro
