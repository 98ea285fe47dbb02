/*
 * Turns question text into GTK widgets along one of two paths. QuestionStatement::rebuild compares
 * the input, scaled size and theme with those last built and, if they differ, clears the box and
 * calls buildMarkdown or buildRich. The Markdown path splits the text into label, text and source
 * blocks and stacks a widget for each, with link and heading colours from a cached theme. The rich
 * path walks parsed segments and gathers text and inline formulas into shared paragraphs, broken
 * by block formulas and figures. Font sizes are scaled through the display notifier before they
 * reach the helpers.
 */
#include "features/screens/questions/widgets/question/question_statement.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <glib.h>

#include <cmath>
#include <map>

#include "markdown/markdown_theme.h"

#include "core/async/task.h"
#include "core/markdown_view/markdown_view.h"
#include "core/services/image/figure_image.h"
#include "core/theme/palette.h"
#include "core/utils/open_url_launcher.h"
#include "core/utils/rich_content_parser.h"
#include "core/widgets/block_math.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_statement_rules.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {

namespace {

constexpr Color kQsErrorRed{0xFFF44336};  // One-off: the statement's error red.
constexpr Color kQsGold{palette::kAccentGold};
constexpr const char* kQsFamily =
    "Poppins,Roboto,Helvetica Neue,Segoe UI Symbol,Noto Sans Symbols 2,Noto Sans,DejaVu Sans,Arial";

Color qsTextColor(const QuestionsDisplayNotifier& d) {
  return d.isDark() ? palette::kWhite : palette::kInkNavy;
}

Color qsMutedColor(const QuestionsDisplayNotifier& d) {
  return d.isDark() ? palette::kSecondaryText : palette::kLightSecondaryText;
}

bool qsIsWebAddress(const std::string& url) {
  g_autofree char* scheme = g_uri_parse_scheme(url.c_str());
  if (scheme == nullptr) return false;
  g_autofree char* lower = g_ascii_strdown(scheme, -1);
  return g_strcmp0(lower, "http") == 0 || g_strcmp0(lower, "https") == 0;
}

// Takes the address by value because the task is spawned: the string of the tap callback may be
// gone when the coroutine resumes.
Task<void> qsOpenLink(std::string href) {
  try {
    co_await openURL(std::move(href));
  } catch (const std::exception&) {
    // A refused or failed link does nothing visible, as a dead link in a text would.
  }
}

// Without a source of its own, a statement uses the shared one, so figures_ is filled from the
// constructor on.
std::shared_ptr<FigureSource> qsFigures(std::shared_ptr<FigureSource> given) {
  if (given) return given;
  return FigureImageSource::shared();
}

}  // namespace

std::shared_ptr<const markdown::MarkdownViewThemeData> buildQuestionMarkdownStyle(
    const QuestionsDisplayNotifier& d, double size) {
  // Markdown views rebuild when handed another theme object: one object per look.
  static std::map<std::pair<bool, long>, std::shared_ptr<const markdown::MarkdownViewThemeData>>
      looks;
  const bool dark = d.isDark();
  // Sizes are keyed in hundredths, so tiny rounding differences share one entry: 16 and 16.004
  // both give 1600.
  const auto key = std::make_pair(dark, std::lround(size * 100));
  if (auto it = looks.find(key); it != looks.end()) return it->second;
  const Color text = qsTextColor(d);
  const Color accent = dark ? kQsGold : palette::kBrandPurple;
  const Color surface = dark ? palette::kRaisedSurface : palette::kLightSurface;
  const Color border = dark ? palette::kOutline : palette::kLightBorder;
  auto data = std::make_shared<markdown::MarkdownViewThemeData>();
  // Heading sizes follow the body size: at 16 a first-level heading is 16 * 1.35 = 21.6. Levels
  // four to six keep the body size and stand out by weight alone.
  auto heading = [&](double factor, int weight) {
    markdown::TextStyleRecord t;
    t.color = text.argb();
    t.fontSize = size * factor;
    t.fontWeight = weight;
    t.fontFamily = kQsFamily;
    t.height = 1.3;
    return t;
  };
  data->heading1Style = heading(1.35, 700);
  data->heading2Style = heading(1.2, 700);
  data->heading3Style = heading(1.08, 600);
  data->heading4Style = heading(1, 600);
  data->heading5Style = heading(1, 600);
  data->heading6Style = heading(1, 600);
  data->heading1Rule = false;
  data->linkColor = accent.argb();
  data->linkHoverColor = accent.argb();
  data->ruleColor = border.argb();
  data->rulePadding = {0, 6, 0, 6};
  markdown::InlineCodeStyle code;
  code.fontFamily = "monospace";
  code.fontScale = 0.92;
  code.textColor = accent.argb();
  code.backgroundColor = surface.argb();
  code.borderColor = border.argb();
  code.borderWidth = 0;
  code.radius = 4;
  data->inlineCodeStyle = code;
  // Keeps the cache bounded by emptying it before an insert once it holds more than 64 looks.
  // Views that still hold a theme keep it through their shared pointer, but the same look gets a
  // new object afterwards. The map has no lock, so calls belong on one thread.
  if (looks.size() > 64) looks.clear();
  return looks[key] = data;
}

namespace {

// A Markdown body in the bank's look, for already scaled sizes.
Gtk::Widget* qsMarkdownBody(const std::string& text, const QuestionsDisplayNotifier& d, double size,
                            std::optional<Color> color, bool italic) {
  MarkdownViewOptions options;
  options.dark = d.isDark();
  options.style.fontSize = size;
  options.style.color = color.value_or(qsTextColor(d)).argb();
  options.style.fontFamily = kQsFamily;
  // Italic is used for source lines, which are set tighter than body text.
  options.style.height = italic ? 1.45 : 1.62;
  if (italic) options.style.italic = true;
  options.textScale = 1;  // the bank's own font setting already scaled the size
  options.theme = buildQuestionMarkdownStyle(d, size);
  options.onLinkTap = [](const std::string& href, const std::string&) {
    // Spawned because the tap handler cannot wait; the task owns its copy of the address.
    if (!href.empty()) spawn(qsOpenLink(href));
  };
  auto* view = Gtk::make_managed<MarkdownView>(options);
  // Dollar signs in Markdown statements are meant as text, so "R$ 5" is passed on as "R\$ 5".
  view->setText(escapeMarkdownDollars(text));
  view->flush();
  view->set_name("question-markdown");
  return view;
}

Gtk::Widget* qsTextLabel(const std::string& text, const QuestionsDisplayNotifier& d) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("question-label");
  // Reserves one body line of height, though the label text is smaller: a scaled size of 16 gives
  // 25.92, cut to 25 pixels.
  row->set_size_request(-1, static_cast<int>(d.scaledFont(16) * 1.62));
  const double size = d.scaledFont(12);
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  // Without a window of its own the area draws on its parent's window, so only the bar is painted.
  // This has to be set before the widget is realised.
  gtk_widget_set_has_window(GTK_WIDGET(bar->gobj()), FALSE);
  bar->set_size_request(3, static_cast<int>(size * 1.2 + 2));
  bar->set_valign(Gtk::ALIGN_CENTER);
  // Capturing the raw pointer works because the handler is connected to the bar's own signal and
  // goes away with it.
  bar->signal_draw().connect([bar](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(kQsGold.redF(), kQsGold.greenF(), kQsGold.blueF());
    cr->rectangle(0, 0, bar->get_allocated_width(), bar->get_allocated_height());
    cr->fill();
    return true;
  });
  // Works on whole UTF-8 characters, so accented letters such as "ç" are raised too, which a
  // byte-wise conversion would miss.
  g_autofree char* upper = g_utf8_strup(text.c_str(), -1);
  auto* para = Gtk::make_managed<RichParagraph>();
  RunStyle style;
  style.color = qsMutedColor(d);
  style.size = size;
  style.weight = 700;
  style.letterSpacing = 0.8;
  style.family = kQsFamily;
  para->addText(upper, style);
  para->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*bar, Gtk::PACK_SHRINK);
  row->pack_start(*para, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* qsSourceLine(const std::string& text, const QuestionsDisplayNotifier& d) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("question-source");
  const Color rule = d.isDark() ? palette::kOutline : palette::kLightBorder;
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  gtk_widget_set_has_window(GTK_WIDGET(bar->gobj()), FALSE);
  // Only the width is fixed; the row stretches the bar to the height of the text beside it,
  // however many lines that wraps to.
  bar->set_size_request(2, -1);
  // The colour is captured by value, since the local is gone by the time the bar is drawn.
  bar->signal_draw().connect([bar, rule](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(rule.redF(), rule.greenF(), rule.blueF());
    cr->rectangle(0, 0, bar->get_allocated_width(), bar->get_allocated_height());
    cr->fill();
    return true;
  });
  row->pack_start(*bar, Gtk::PACK_SHRINK);
  row->pack_start(*qsMarkdownBody(text, d, d.scaledFont(12), qsMutedColor(d), true),
                  Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Shows the formula's source in place of the formula, so the reader still gets its content when it
// cannot be typeset.
Gtk::Widget* qsLatexError(const std::string& source, double size) {
  auto* para = Gtk::make_managed<RichParagraph>();
  RunStyle style;
  style.color = kQsErrorRed;
  style.size = size;
  style.family = "monospace";
  para->addText(source, style);
  para->set_name("question-latex-error");
  return para;
}

}  // namespace

QuestionStatement::QuestionStatement(QuestionStatementInput input,
                                     QuestionsDisplayNotifier& display,
                                     std::shared_ptr<FigureSource> figures)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      input_(std::move(input)),
      display_(display),
      figures_(qsFigures(std::move(figures))) {
  set_name("question-statement");
  set_halign(Gtk::ALIGN_FILL);
  // Fires for any display change; rebuild then decides whether size or theme really differ.
  displayChanged_ = display_.addListener([this] { rebuild(); });
  rebuild();
}

QuestionStatement::~QuestionStatement() = default;

void QuestionStatement::setInput(QuestionStatementInput input) {
  input_ = std::move(input);
  rebuild();
}

void QuestionStatement::rebuild() {
  Built now{input_, display_.scaledFont(input_.fontSize), display_.isDark()};
  // Leaving early keeps the current children, and with them their loaded figures and state. A new
  // member that affects the result must be part of Built, or changes to it would be ignored here.
  if (built_ && *built_ == now) return;
  built_ = now;
  // The children are managed, so removing them from the box also destroys them.
  for (Gtk::Widget* child : get_children()) remove(*child);
  if (input_.markdown) {
    buildMarkdown();
  } else {
    buildRich(now.size, input_.color.value_or(qsTextColor(display_)));
  }
  show_all_children();
}

// The input's colour and largerInlineMath are not passed on: they apply to the rich path only. If
// removing the images leaves no text, the box stays empty.
void QuestionStatement::buildMarkdown() {
  std::string text = input_.showImages ? input_.text : removeMarkdownImages(input_.text);
  if (text.empty()) return;
  pack_start(
      *questionMarkdownContent(text, display_, input_.fontSize, input_.imageMaxHeight, figures_),
      Gtk::PACK_SHRINK);
}

void QuestionStatement::buildRich(double size, Color color) {
  RichParagraph* pending = nullptr;
  // Creates the paragraph on first use and packs it at once, which keeps it in reading order.
  // Text, formula, text gives one paragraph; with a block formula in between it gives a paragraph,
  // the block and a second paragraph.
  auto paragraph = [&]() -> RichParagraph& {
    if (pending == nullptr) {
      pending = Gtk::make_managed<RichParagraph>();
      pending->set_name("question-paragraph");
      pending->setLineHeight(1.6);
      pack_start(*pending, Gtk::PACK_SHRINK);
    }
    return *pending;
  };
  // Only forgets the pointer. The paragraph already sits in the box, and the next text starts a
  // new one below.
  auto flush = [&] { pending = nullptr; };

  RunStyle textStyle;
  textStyle.color = color;
  textStyle.size = size;
  textStyle.family = "Poppins";

  for (const RichContentSegment& segment : *RichContentParser::parse(input_.text)) {
    switch (segment.type) {
      case RichContentSegmentType::latexBlock: {
        flush();
        // Set two units larger than the text, so 16 becomes 18. The error builder captures the
        // size by value because the block keeps the callback beyond this loop.
        auto* block = Gtk::make_managed<BlockMath>(
            segment.content, size + 2, color,
            [size](const std::string& piece) { return qsLatexError(piece, size); });
        block->set_name("question-display-math");
        block->set_margin_top(4);
        block->set_margin_bottom(4);
        pack_start(*block, Gtk::PACK_SHRINK);
        break;
      }
      case RichContentSegmentType::image: {
        if (!input_.showImages) break;  // the text around it stays one paragraph
        flush();
        Gtk::Widget* figure = nullptr;
        // Only http and https addresses are fetched; for anything else a muted note takes the
        // place of the figure.
        if (qsIsWebAddress(segment.content)) {
          figure = Gtk::make_managed<ZoomableImage>(figures_, segment.content,
                                                    input_.imageMaxHeight, true);
        } else {
          auto* note = Gtk::make_managed<RichParagraph>();
          RunStyle style = textStyle;
          style.color = qsMutedColor(display_);
          style.italic = true;
          note->addText("Imagem indisponível.", style);
          figure = note;
        }
        figure->set_name("question-figure");
        figure->set_margin_top(6);
        figure->set_margin_bottom(6);
        pack_start(*figure, Gtk::PACK_SHRINK);
        break;
      }
      case RichContentSegmentType::latexInline: {
        zeph::latex::MathView::Style math;
        // Formulas with fractions, sums, limits and the like use display style even inside a line,
        // so their parts are not shrunk.
        math.displayMode = isHeavyMath(segment.content);
        math.fontSize = input_.largerInlineMath ? size * 1.15 : size;
        math.color = color.argb();
        // Created unmanaged because it may be thrown away: on an error it is deleted here and its
        // source is shown in red, otherwise Gtk::manage hands it to the paragraph.
        auto* view = new zeph::latex::MathView(segment.content, math);
        if (view->showsError() || view->result()->hasErrors()) {
          delete view;
          RunStyle style = textStyle;
          style.color = kQsErrorRed;
          style.family = "monospace";
          paragraph().addText(segment.content, style);
        } else {
          view->set_name("question-inline-math");
          paragraph().addPlaceholder(*Gtk::manage(view), PlaceholderAlignment::middle);
        }
        break;
      }
      case RichContentSegmentType::text: {
        // Only line breaks are cut. Spaces at the ends must stay, or words would stick to the
        // inline formulas next to them.
        std::string text = trimLineBreaks(segment.content);
        if (!text.empty()) paragraph().addText(text, textStyle);
        break;
      }
    }
  }
}

// Reads size and colours once, while building; the labels and bars do not follow later display
// changes, so QuestionStatement calls this again. The size defaults to 16 before scaling.
Gtk::Widget* questionMarkdownContent(const std::string& text, QuestionsDisplayNotifier& display,
                                     std::optional<double> fontSize,
                                     std::optional<double> imageMaxHeight,
                                     std::shared_ptr<FigureSource> figures) {
  // Markdown images go through the Markdown view's own web-only fetcher.
  (void)imageMaxHeight;
  (void)figures;
  const double size = display.scaledFont(fontSize.value_or(16));
  QuestionBlocks blocks = splitQuestionBlocks(text);
  // A lone text block needs no column around it. A lone label or source line still takes the
  // general path, and a blank text gives an empty column, not null.
  if (blocks->size() == 1 && blocks->front().kind == QuestionBlockKind::text) {
    return qsMarkdownBody(text, display, size, std::nullopt, false);
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("question-blocks");
  column->set_halign(Gtk::ALIGN_FILL);
  for (size_t i = 0; i < blocks->size(); ++i) {
    const QuestionBlock& block = (*blocks)[i];
    Gtk::Widget* view = nullptr;
    switch (block.kind) {
      case QuestionBlockKind::label:
        view = qsTextLabel(block.text, display);
        break;
      case QuestionBlockKind::text:
        view = qsMarkdownBody(block.text, display, size, std::nullopt, false);
        break;
      case QuestionBlockKind::source:
        view = qsSourceLine(block.text, display);
        break;
    }
    // The gap depends on both neighbours, and the first block gets none, so the column starts
    // flush with its top.
    if (i > 0) view->set_margin_top(questionBlockGap(block.kind, (*blocks)[i - 1].kind));
    column->pack_start(*view, Gtk::PACK_SHRINK);
  }
  return column;
}

}  // namespace pexaro
