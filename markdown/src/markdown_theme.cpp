/*
 * Completes partly filled markdown styles, hashes them and turns a few enums into text. A resolve
 * method copies the style it is called on, fills the copy, mostly from a ColorScheme, and returns
 * it, so the original keeps its gaps and can be resolved again under another scheme. Where a field
 * is tested first, a value set by the caller wins; the fields assigned without a test are
 * constants. Each hashOf feeds fields in a fixed order into a Hasher of its own.
 */
#include "markdown/markdown_theme.h"

#include <cmath>

#include "markdown/md_node.h"

namespace markdown {

// Replaces the alpha of c instead of scaling it. Opacity is clamped first so that the result fits
// in one byte: 0.5 gives 127.5, which lround takes to 128, so 0xFF112233 becomes 0x80112233.
Color withOpacity(Color c, double opacity) {
  auto a = static_cast<Color>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
  return (a << 24) | (c & 0x00FFFFFF);
}

InlineCodeStyle InlineCodeStyle::resolve(const ColorScheme& s) const {
  InlineCodeStyle r = *this;
  // The package is defaulted only together with the family. A caller who names a family without a
  // package keeps the package unset, so the default package is not paired with another font.
  if (!r.fontFamily) {
    r.fontFamily = "JetBrainsMono";
    if (!r.fontPackage) r.fontPackage = "torvane";
  }
  if (!r.fontScale) r.fontScale = 0.94;
  if (!r.textColor) r.textColor = s.onSurface;
  if (!r.backgroundColor) r.backgroundColor = withOpacity(s.onSurface, s.dark ? 0.14 : 0.10);
  if (!r.borderColor) r.borderColor = withOpacity(s.onSurface, s.dark ? 0.34 : 0.28);
  if (!r.borderWidth) r.borderWidth = 1;
  if (!r.radius) r.radius = 4;
  if (!r.padding) r.padding = EdgeInsets{0, 1, 0, 1};
  if (!r.boxHeight) r.boxHeight = BoxHeightStyle::tight;
  return r;
}

CodeBlockStyle CodeBlockStyle::resolve(const ColorScheme& s) const {
  CodeBlockStyle r = *this;
  // These tests ask whether a value is present, not whether it is true, so an explicit false in
  // highlightOpen, showLanguage or showCopy survives.
  if (!r.highlightOpen) r.highlightOpen = true;
  if (!r.backgroundColor) r.backgroundColor = s.surfaceContainer;
  if (!r.borderColor) r.borderColor = withOpacity(s.outlineVariant, 0.65);
  if (!r.borderWidth) r.borderWidth = 1;
  if (!r.radius) r.radius = 12;
  if (!r.codePadding) r.codePadding = EdgeInsets{16, 10, 16, 16};
  if (!r.headerPadding) r.headerPadding = EdgeInsets{10, 8, 8, 2};
  if (!r.showLanguage) r.showLanguage = true;
  // Taken whole or not at all: a caller's label style that sets just a colour does not get the
  // size, weight or spacing below.
  if (!r.labelStyle) {
    TextStyleRecord l;
    l.color = s.onSurfaceVariant;
    l.fontSize = 11;
    l.fontWeight = 600;
    l.letterSpacing = 0.35;
    r.labelStyle = l;
  }
  if (!r.showCopy) r.showCopy = true;
  if (!r.copyLabel) r.copyLabel = "Copy code";
  if (!r.copiedLabel) r.copiedLabel = "Copied!";
  return r;
}

BlockQuoteStyle BlockQuoteStyle::resolve(const ColorScheme& s) const {
  BlockQuoteStyle r = *this;
  // Bar width, padding and margin are assigned without a test, so whatever *this held for them is
  // replaced.
  r.barWidth = 3;
  if (!r.barColor) r.barColor = s.onSurfaceVariant;
  r.padding = EdgeInsets{8, 0, 0, 0};
  r.margin = EdgeInsets{0, 2, 0, 2};
  return r;
}

TableStyle TableStyle::resolve(const ColorScheme& s) const {
  TableStyle r = *this;
  if (!r.borderColor) r.borderColor = s.onSurface;
  r.borderWidth = 1;
  if (!r.cellPadding) r.cellPadding = EdgeInsets{8, 4, 8, 4};
  if (!r.headerBackground) r.headerBackground = s.surfaceContainerHighest;
  if (!r.overflow) r.overflow = TableOverflow::scroll;
  return r;
}

CheckboxStyle CheckboxStyle::resolve() const {
  CheckboxStyle r = *this;
  r.markGap = 5;
  r.interactive = false;
  return r;
}

HighlightStyle HighlightStyle::resolve(const ColorScheme& s) const {
  HighlightStyle r = *this;
  // Must be read before the next line fills the background, or it would be true every time and
  // textColor would never get its default. A caller's own background leaves an unset textColor
  // unset, because onTertiaryContainer is the partner of tertiaryContainer and may not be readable
  // on another colour.
  bool hadBackground = r.backgroundColor.has_value();
  if (!r.backgroundColor) r.backgroundColor = s.tertiaryContainer;
  if (!r.textColor && !hadBackground) r.textColor = s.onTertiaryContainer;
  return r;
}

SourceTagStyle SourceTagStyle::resolve(const ColorScheme& s) const {
  SourceTagStyle r = *this;
  if (!r.color) r.color = s.onInverseSurface;
  r.size = 20;
  r.shape = BoxShape::circle;
  r.padding = EdgeInsets{2, 2, 2, 2};
  return r;
}

MarkdownViewThemeData MarkdownViewThemeData::chat(Color ruleColor) {
  ColorScheme dark;
  MarkdownViewThemeData d;
  auto heading = [](Color c, double size, int weight) {
    TextStyleRecord t;
    t.color = c;
    t.fontSize = size;
    t.fontWeight = weight;
    t.height = 1.4;
    return t;
  };
  d.heading1Style = heading(0xFFFFFFFF, 20, 700);
  d.heading2Style = heading(0xFFFFFFFF, 18, 700);
  d.heading3Style = heading(0xFFFFFFFF, 16, 700);
  d.heading4Style = heading(0xFFFFFFFF, 16, 600);
  d.heading5Style = heading(0xFFB0B0B0, 14, 600);
  d.heading6Style = heading(0xFFB0B0B0, 14, 600);
  d.ruleThickness = 1;
  d.ruleColor = ruleColor;
  d.rulePadding = EdgeInsets{0, 10, 0, 10};
  d.linkColor = 0xFFAB68C4;
  d.linkHoverColor = 0xFFECC855;
  d.heading1Rule = false;
  // The background is set before resolve and is therefore kept; the rest comes from a
  // default-constructed ColorScheme. As resolve fills only unset fields here, resolving this style
  // again under another scheme changes nothing.
  InlineCodeStyle code;
  code.backgroundColor = 0xFF8B45A3;
  d.inlineCodeStyle = code.resolve(dark);
  return d;
}

namespace {
// Running state for one hash. The non-template overloads of add are chosen for insets, string
// lists and text styles, which the standard library gives no std::hash. Unset values mix a
// constant too, so they still move the state.
struct Hasher {
  size_t h = 0x345678;
  template <class T>
  void add(const std::optional<T>& v) {
    if (v)
      mix(std::hash<T>()(*v));
    else
      mix(0x9E37);
  }
  void add(const std::optional<EdgeInsets>& v) {
    if (!v) return mix(1);
    for (double d : {v->left, v->top, v->right, v->bottom}) mix(std::hash<double>()(d));
  }
  // The closing mix(2) runs whether or not the list is set, so an unset list and an empty one
  // contribute the same. That costs a collision at most.
  void add(const std::optional<std::vector<std::string>>& v) {
    if (v)
      for (auto& s : *v) mix(std::hash<std::string>()(s));
    mix(2);
  }
  void add(const std::optional<TextStyleRecord>& v) {
    if (!v) return mix(3);
    add(v->color), add(v->fontSize), add(v->fontWeight), add(v->letterSpacing), add(v->height),
        add(v->fontFamily);
  }
  template <class E>
  void addEnum(const std::optional<E>& v) {
    // The offset keeps unset apart from the first enumerators: a value of 0 mixes 7, an unset one
    // mixes 5.
    mix(v ? static_cast<size_t>(*v) + 7 : 5);
  }
  // The old state goes into both terms, so the same values added in another order generally give
  // another hash.
  void mix(size_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 7); }
};
}  // namespace

// Styles whose listed fields match hash alike. A field that equality ignores must not be added, or
// equal styles could hash differently. The result is meant for one run of the program, since
// std::hash promises no stable values beyond that.
size_t hashOf(const InlineCodeStyle& s) {
  Hasher x;
  x.add(s.fontFamily), x.add(s.fontPackage), x.add(s.fontFallback), x.add(s.fontScale),
      x.add(s.unused1), x.add(s.textColor), x.add(s.backgroundColor), x.add(s.borderColor),
      x.add(s.borderWidth), x.add(s.radius), x.add(s.padding), x.addEnum(s.boxHeight);
  return x.h;
}

size_t hashOf(const CodeBlockStyle& s) {
  Hasher x;
  x.add(s.highlightOpen), x.add(s.backgroundColor), x.add(s.borderColor), x.add(s.borderWidth),
      x.add(s.radius), x.add(s.codePadding), x.add(s.headerPadding), x.add(s.unused1),
      x.add(s.unused2), x.add(s.unused3), x.add(s.unused4), x.add(s.showLanguage),
      x.add(s.labelStyle), x.add(s.showCopy), x.add(s.copyLabel), x.add(s.copiedLabel);
  return x.h;
}

size_t hashOf(const TableStyle& s) {
  Hasher x;
  x.add(s.borderColor), x.add(s.borderWidth), x.add(s.unused1), x.add(s.cellPadding),
      x.add(s.headerBackground), x.add(s.unused2), x.add(s.unused3), x.add(s.unused4),
      x.addEnum(s.overflow);
  return x.h;
}

}  // namespace markdown

namespace markdown {

AlertStyle AlertStyle::resolve(MarkdownAlertType type, const ColorScheme& s) const {
  struct Default {
    const char* title;
    AlertIcon icon;
    Color dark, light;
  };
  // Indexed by the enum value of type, so the rows must follow the enumerators' order and a new
  // alert type needs a row here.
  static const Default defaults[] = {
      {"Note", AlertIcon::infoOutline, 0xFF4493F8, 0xFF0969DA},
      {"Tip", AlertIcon::lightbulbOutline, 0xFF3FB950, 0xFF1A7F37},
      {"Important", AlertIcon::feedbackOutlined, 0xFFAB7DF8, 0xFF8250DF},
      {"Warning", AlertIcon::warningAmberRounded, 0xFFD29922, 0xFF9A6700},
      {"Caution", AlertIcon::reportOutlined, 0xFFF85149, 0xFFCF222E},
  };
  const Default& d = defaults[static_cast<int>(type)];
  AlertStyle r = *this;
  if (!r.accentColor) r.accentColor = s.dark ? d.dark : d.light;
  // Needs accentColor to be filled already, by the caller or by the line above. For the Note row
  // in a dark scheme, 0.12 * 255 = 30.6 rounds to 31, so 0xFF4493F8 gives 0x1F4493F8; in a light
  // scheme 20.4 rounds to 20, giving 0x140969DA.
  if (!r.backgroundColor) r.backgroundColor = withOpacity(*r.accentColor, s.dark ? 0.12 : 0.08);
  if (!r.icon) r.icon = d.icon;
  r.showIcon = true;
  if (!r.title) r.title = d.title;
  r.titleGap = 4;
  r.barWidth = 3;
  r.radius = 6;
  r.padding = EdgeInsets{12, 8, 12, 8};
  r.margin = EdgeInsets{0, 4, 0, 4};
  return r;
}

ListStyle ListStyle::resolve() const {
  ListStyle r = *this;
  r.bulletShape = BoxShape::circle;
  return r;
}

size_t hashOf(const AlertStyle& s) {
  Hasher x;
  x.add(s.accentColor), x.add(s.backgroundColor), x.addEnum(s.icon), x.add(s.unused1),
      x.add(s.showIcon), x.add(s.title), x.add(s.unused2), x.add(s.titleGap), x.add(s.unused3),
      x.add(s.barWidth), x.add(s.radius), x.add(s.padding), x.add(s.margin), x.add(s.unused4),
      x.add(s.unused5), x.add(s.unused6), x.add(s.unused7), x.add(s.unused8);
  return x.h;
}
size_t hashOf(const BlockQuoteStyle& s) {
  Hasher x;
  x.add(s.barWidth), x.add(s.barColor), x.add(s.unused1), x.add(s.unused2), x.add(s.padding),
      x.add(s.margin), x.add(s.unused3);
  return x.h;
}
size_t hashOf(const LinkStyle& s) {
  Hasher x;
  x.add(s.color), x.add(s.hoverColor), x.add(s.underline), x.add(s.unused1), x.add(s.unused2);
  return x.h;
}
size_t hashOf(const CheckboxStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.add(s.unused3), x.add(s.unused4), x.add(s.unused5),
      x.add(s.markGap), x.add(s.interactive);
  return x.h;
}
size_t hashOf(const HighlightStyle& s) {
  Hasher x;
  x.add(s.backgroundColor), x.add(s.textColor);
  return x.h;
}
size_t hashOf(const SourceTagStyle& s) {
  Hasher x;
  x.add(s.color), x.add(s.unused1), x.add(s.size), x.addEnum(s.shape), x.add(s.padding);
  return x.h;
}
size_t hashOf(const HeadingStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.add(s.unused3), x.add(s.unused4), x.add(s.unused5),
      x.add(s.unused6);
  return x.h;
}
size_t hashOf(const HrStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.add(s.unused3);
  return x.h;
}
size_t hashOf(const ImageStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.add(s.unused3), x.add(s.unused4), x.add(s.unused5);
  return x.h;
}
size_t hashOf(const LatexStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.add(s.unused3), x.add(s.unused4), x.mix(s.flag ? 11 : 13);
  return x.h;
}
size_t hashOf(const ListStyle& s) {
  Hasher x;
  x.add(s.unused1), x.add(s.unused2), x.addEnum(s.bulletShape), x.add(s.unused3), x.add(s.unused4),
      x.add(s.unused5);
  return x.h;
}
// Reads no field: a constant is enough to keep the rule that equal values hash alike, though it
// puts all sheets into one bucket of a hash container.
size_t hashOf(const MarkdownViewStyleSheet&) {
  return 0x51EE7;  // every sheet equals every other
}

std::string toString(MarkdownScope v) {
  static const char* names[] = {"content", "heading", "linkLabel", "tableCell"};
  return std::string("MarkdownScope.") + names[static_cast<int>(v)];
}
std::string toString(TableOverflow v) {
  return std::string("TableOverflow.") + (v == TableOverflow::scroll ? "scroll" : "wrap");
}
std::string toString(MarkdownViewAnimation) {
  return "MarkdownViewAnimation.none";
}
std::string toString(MarkdownViewBlockAnimation) {
  return "MarkdownViewBlockAnimation.none";
}
// dumpBlock in render_span.cpp cuts the first 18 characters off this result, exactly the length of
// the prefix with its dot, so the two must change together.
std::string toString(MarkdownAlertType v) {
  static const char* names[] = {"note", "tip", "important", "warning", "caution"};
  return std::string("MarkdownAlertType.") + names[static_cast<int>(v)];
}
std::string toString(BoxShape v) {
  return std::string("BoxShape.") + (v == BoxShape::rectangle ? "rectangle" : "circle");
}

}  // namespace markdown
