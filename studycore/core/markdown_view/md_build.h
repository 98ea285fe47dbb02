#pragma once
// Widgets for the renderer's span tree: paragraphs of styled text with inline views, and the
// block views (headings, quotes, alerts, lists, check marks, code, formulas, rules, tables,
// images).

#include <functional>
#include <memory>
#include <string>

#include "core/widgets/rich_paragraph.h"
#include "markdown/render_config.h"
#include "markdown/render_span.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct StyledText;

namespace mdview {

class DecodeQueue;

struct BuildContext {
  markdown::MarkdownViewConfig config;
  // The document's image decodes, which wait their turn here.
  std::shared_ptr<DecodeQueue> decodes;
  // Called with the address and the label's text when a link is clicked.
  std::function<void(const std::string& href, const std::string& label)> onLink;
  // The host's view of an image (managed), or none for the view's own.
  std::function<Gtk::Widget*(const std::string& url, const std::string& alt)> imageBuilder;
  // The host's views of inline code and of links (managed), or none for the view's own.
  std::function<Gtk::Widget*(const std::string& code, const RunStyle& style)> inlineCodeBuilder;
  std::function<Gtk::Widget*(const StyledText& label, const std::string& href,
                             const RunStyle& style)>
      linkBuilder;
};

// A managed widget for a span list (a paragraph, one block view, or a column of them).
Gtk::Widget* buildSpans(const markdown::SpanList& spans, const BuildContext& context);
// Fills `built` (a view buildSpans made) with `spans` in place when both are one paragraph or
// one code block of the same language, as a growing segment is; false when a new view is
// needed.
bool refillSpans(Gtk::Widget& built, const markdown::SpanList& spans, const BuildContext& context);

// The colour roles of the light and dark looks.
markdown::ColorScheme schemeFor(bool dark);

// The one place formulas are made; the typeset formula view takes over here.
Gtk::Widget* formulaView(const std::string& source, bool display, const markdown::SpanStyle& style,
                         const BuildContext& context);
void addInlineFormula(RichParagraph& paragraph, const std::string& source,
                      const markdown::SpanStyle& style, const BuildContext& context);

// JetBrains Mono (Debian fonts-jetbrains-mono), then the usual monospace fonts.
inline constexpr const char* kCodeFontFamily = "JetBrains Mono,DejaVu Sans Mono,monospace";

}  // namespace mdview
}  // namespace pexaro
