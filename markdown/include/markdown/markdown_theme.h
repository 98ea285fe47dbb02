// Theme data and per-element style records of the Markdown renderer (no toolkit types: colours
// are 0xAARRGGBB, sizes are logical pixels). The views map them onto GTK/Pango.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace markdown {

enum class MarkdownScope { content, heading, linkLabel, tableCell };
enum class TableOverflow { scroll, wrap };
enum class MarkdownViewAnimation { none };
enum class MarkdownViewBlockAnimation { none };

using Color = uint32_t;

// The colour roles the style defaults read.
struct ColorScheme {
  bool dark = true;
  Color onSurface = 0xFFE6E1E5;
  Color onSurfaceVariant = 0xFFCAC4D0;
  Color surfaceContainer = 0xFF211F26;
  Color surfaceContainerHighest = 0xFF36343B;
  Color outline = 0xFF938F99;
  Color outlineVariant = 0xFF49454F;
  Color tertiaryContainer = 0xFF633B48;
  Color onTertiaryContainer = 0xFFFFD8E4;
  Color onInverseSurface = 0xFF313033;
  bool operator==(const ColorScheme&) const = default;
};

Color withOpacity(Color c, double opacity);

struct EdgeInsets {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct TextStyleSpec {
  std::optional<Color> color;
  std::optional<double> fontSize;
  std::optional<int> fontWeight;
  std::optional<double> letterSpacing;
  std::optional<double> height;
  std::optional<std::string> fontFamily;
  bool inherit = true;
  bool operator==(const TextStyleSpec&) const = default;
};

enum class BoxHeightStyle { tight, max };
enum class BoxShape { rectangle, circle };
enum class BulletShape { circle, square };

struct InlineCodeStyle {
  std::optional<std::string> fontFamily;
  std::optional<std::string> fontPackage;
  std::optional<std::vector<std::string>> fontFallback;
  std::optional<double> fontScale;
  std::optional<int> unused1;
  std::optional<Color> textColor;
  std::optional<Color> backgroundColor;
  std::optional<Color> borderColor;
  std::optional<double> borderWidth;
  std::optional<double> radius;
  std::optional<EdgeInsets> padding;
  std::optional<BoxHeightStyle> boxHeight;
  bool operator==(const InlineCodeStyle&) const = default;
  InlineCodeStyle resolve(const ColorScheme& scheme) const;
};

struct CodeBlockStyle {
  std::optional<bool> highlightOpen;
  std::optional<Color> backgroundColor;
  std::optional<Color> borderColor;
  std::optional<double> borderWidth;
  std::optional<double> radius;
  std::optional<EdgeInsets> codePadding;
  std::optional<EdgeInsets> headerPadding;
  std::optional<int> unused1, unused2, unused3, unused4;
  std::optional<bool> showLanguage;
  std::optional<TextStyleSpec> labelStyle;
  std::optional<bool> showCopy;
  std::optional<std::string> copyLabel;
  std::optional<std::string> copiedLabel;
  bool operator==(const CodeBlockStyle&) const = default;
  CodeBlockStyle resolve(const ColorScheme& scheme) const;
};

struct BlockQuoteStyle {
  std::optional<double> barWidth;
  std::optional<Color> barColor;
  std::optional<int> unused1, unused2;
  std::optional<EdgeInsets> padding;
  std::optional<EdgeInsets> margin;
  std::optional<int> unused3;
  bool operator==(const BlockQuoteStyle&) const = default;
  BlockQuoteStyle resolve(const ColorScheme& scheme) const;
};

struct TableStyle {
  std::optional<Color> borderColor;
  std::optional<double> borderWidth;
  std::optional<int> unused1;
  std::optional<EdgeInsets> cellPadding;
  std::optional<Color> headerBackground;
  std::optional<int> unused2, unused3, unused4;
  std::optional<TableOverflow> overflow;
  bool operator==(const TableStyle&) const = default;
  TableStyle resolve(const ColorScheme& scheme) const;
};

struct LinkStyle {
  std::optional<Color> color;
  std::optional<Color> hoverColor;
  std::optional<bool> underline;
  std::optional<int> unused1, unused2;
  bool operator==(const LinkStyle&) const = default;
};

struct CheckboxStyle {
  std::optional<int> unused1, unused2, unused3, unused4, unused5;
  std::optional<double> markGap;
  std::optional<bool> interactive;
  bool operator==(const CheckboxStyle&) const = default;
  CheckboxStyle resolve() const;
};

struct HighlightStyle {
  std::optional<Color> backgroundColor;
  std::optional<Color> textColor;
  bool operator==(const HighlightStyle&) const = default;
  HighlightStyle resolve(const ColorScheme& scheme) const;
};

struct SourceTagStyle {
  std::optional<Color> color;
  std::optional<int> unused1;
  std::optional<double> size;
  std::optional<BoxShape> shape;
  std::optional<EdgeInsets> padding;
  bool operator==(const SourceTagStyle&) const = default;
  SourceTagStyle resolve(const ColorScheme& scheme) const;
};

struct MarkdownViewStyleSheet {
  bool operator==(const MarkdownViewStyleSheet&) const = default;  // nothing sets a slot
};

struct MarkdownViewThemeData {
  TextStyleSpec heading1Style, heading2Style, heading3Style, heading4Style, heading5Style,
      heading6Style;
  double ruleThickness = 1;
  Color ruleColor = 0xFF938F99;
  EdgeInsets rulePadding;
  Color linkColor = 0xFF2196F3;
  Color linkHoverColor = 0xFFF44336;
  bool heading1Rule = true;
  MarkdownViewStyleSheet styleSheet;
  InlineCodeStyle inlineCodeStyle;
  bool operator==(const MarkdownViewThemeData&) const = default;

  // The AI tutor chat's variant over the dark scheme, given the rule colour.
  static MarkdownViewThemeData chat(Color ruleColor);
};

size_t hashOf(const InlineCodeStyle& s);
size_t hashOf(const CodeBlockStyle& s);
size_t hashOf(const TableStyle& s);

}  // namespace markdown
