// Theme data and per-element style records of the Markdown renderer (no toolkit types: colours
// are 0xAARRGGBB, sizes are logical pixels). The views map them onto GTK/Pango.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace markdown {

// Plain value records describe how Markdown is drawn, and one shared theme object carries them to
// the views. Style fields are mostly optional, an empty one meaning that no value was chosen;
// resolve, where a style has it, leaves its record unchanged and returns another by value.
// MarkdownViewThemeData gathers the values of one look, and MarkdownViewTheme hands them on
// through a pointer to const. Naming the alert enum without its enumerators is enough to pass it
// by value here, because an enum class has int as its underlying type unless told otherwise.
enum class MarkdownAlertType;

enum class MarkdownScope { content, heading, linkLabel, tableCell };
enum class TableOverflow { scroll, wrap };
enum class MarkdownViewAnimation { none };
enum class MarkdownViewBlockAnimation { none };

using Color = uint32_t;

// The colour roles the style defaults read.
struct ColorScheme {
  // Clearing this flag changes no colour by itself: the defaults below put light text such as
  // 0xFFE6E1E5 on dark surfaces such as 0xFF211F26, so a light scheme has to set the roles too.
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
  // Compares the doubles exactly: a left of 0.1 + 0.2 differs from a left of 0.3.
  bool operator==(const EdgeInsets&) const = default;
};

struct TextStyleRecord {
  std::optional<Color> color;
  std::optional<double> fontSize;
  std::optional<int> fontWeight;
  std::optional<double> letterSpacing;
  std::optional<double> height;
  std::optional<std::string> fontFamily;
  // Not optional, so it has no unset state and takes part in equality even when nothing else is
  // set.
  bool inherit = true;
  bool operator==(const TextStyleRecord&) const = default;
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
  // Compares every member, the numbered ones too. Two empty optionals are equal, while an empty
  // one differs from any set value: an unset radius is not equal to a radius of 0.
  bool operator==(const InlineCodeStyle&) const = default;
  // Takes the scheme as an argument instead of storing it, so one record can be resolved again
  // when the colours change.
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
  std::optional<TextStyleRecord> labelStyle;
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
  // Needs no scheme, since no field of this style is a colour.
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

enum class AlertIcon {
  infoOutline,
  lightbulbOutline,
  feedbackOutlined,
  warningAmberRounded,
  reportOutlined
};

struct AlertStyle {
  std::optional<Color> accentColor;
  std::optional<Color> backgroundColor;
  std::optional<AlertIcon> icon;
  std::optional<int> unused1;
  std::optional<bool> showIcon;
  std::optional<std::string> title;
  std::optional<int> unused2;
  std::optional<double> titleGap;
  std::optional<int> unused3;
  std::optional<double> barWidth;
  std::optional<double> radius;
  std::optional<EdgeInsets> padding;
  std::optional<EdgeInsets> margin;
  std::optional<int> unused4, unused5, unused6, unused7, unused8;
  bool operator==(const AlertStyle&) const = default;
  // One record can serve all five alert types; the type comes in only here, next to the scheme.
  AlertStyle resolve(MarkdownAlertType type, const ColorScheme& scheme) const;
};

// Records whose resolved values nothing reads; they keep equality and hashes for callers.
struct HeadingStyle {
  std::optional<int> unused1, unused2, unused3, unused4, unused5, unused6;
  bool operator==(const HeadingStyle&) const = default;
  // Returns a copy with unset fields still unset, so resolving twice gives the same as resolving
  // once.
  HeadingStyle resolve() const { return *this; }
};
struct HrStyle {
  std::optional<int> unused1, unused2, unused3;
  bool operator==(const HrStyle&) const = default;
  HrStyle resolve() const { return *this; }
};
struct ImageStyle {
  std::optional<int> unused1, unused2, unused3, unused4, unused5;
  bool operator==(const ImageStyle&) const = default;
  ImageStyle resolve() const { return *this; }
};
struct LatexStyle {
  std::optional<int> unused1, unused2, unused3, unused4;
  // Has only two states, unlike the optionals above: "not chosen" and false cannot be told apart.
  bool flag = false;
  bool operator==(const LatexStyle&) const = default;
  LatexStyle resolve() const { return *this; }
};
struct ListStyle {
  std::optional<int> unused1, unused2;
  std::optional<BoxShape> bulletShape;
  std::optional<int> unused3, unused4, unused5;
  bool operator==(const ListStyle&) const = default;
  ListStyle resolve() const;
};

struct MarkdownViewStyleSheet {
  // With no members, all instances are equal, so this slot never makes two themes differ.
  bool operator==(const MarkdownViewStyleSheet&) const = default;  // nothing sets a slot
};

struct MarkdownViewThemeData {
  TextStyleRecord heading1Style, heading2Style, heading3Style, heading4Style, heading5Style,
      heading6Style;
  double ruleThickness = 1;
  // A literal equal to the default ColorScheme::outline; a scheme with another outline does not
  // alter it.
  Color ruleColor = 0xFF938F99;
  EdgeInsets rulePadding;
  Color linkColor = 0xFF2196F3;
  Color linkHoverColor = 0xFFF44336;
  bool heading1Rule = true;
  MarkdownViewStyleSheet styleSheet;
  InlineCodeStyle inlineCodeStyle;
  // Tables: their own style over the scheme's (overflow, lines, cell padding) when set.
  std::optional<TableStyle> tableStyle;
  // Compares by value through all nested records, so separately built themes with the same
  // settings are equal. MarkdownViewTheme compares pointers instead.
  bool operator==(const MarkdownViewThemeData&) const = default;

  // The AI tutor chat's variant over the dark scheme, given the rule colour.
  static MarkdownViewThemeData chat(Color ruleColor);
};

// The data handed down to the Markdown views; dependants rebuild when the data object is
// another one, even when it is equal in value.
class MarkdownViewTheme {
 public:
  // Shares ownership of the data. The pointer must not be null, because data() dereferences it
  // without a check.
  explicit MarkdownViewTheme(std::shared_ptr<const MarkdownViewThemeData> data)
      : data_(std::move(data)) {}
  // The reference lasts as long as some owner keeps the data; copy dataPtr() to hold it beyond
  // this object.
  const MarkdownViewThemeData& data() const { return *data_; }
  const std::shared_ptr<const MarkdownViewThemeData>& dataPtr() const { return data_; }
  // Costs one pointer comparison however large the theme is. Two separate default-built data
  // objects give true, while passing the same pointer again gives false, so callers should keep
  // their pointer when nothing changed.
  bool updateShouldNotify(const MarkdownViewTheme& old) const { return data_ != old.data_; }

 private:
  // The pointee is const, so a changed theme is meant to arrive as a new object; an edit made in
  // place through some other pointer would go unnoticed by updateShouldNotify.
  std::shared_ptr<const MarkdownViewThemeData> data_;
};

// Records that compare equal must hash equal for use as keys, so a field added to a style may
// enter its hash only if operator== compares it as well.
size_t hashOf(const InlineCodeStyle& s);
size_t hashOf(const AlertStyle& s);
size_t hashOf(const BlockQuoteStyle& s);
size_t hashOf(const LinkStyle& s);
size_t hashOf(const CheckboxStyle& s);
size_t hashOf(const HighlightStyle& s);
size_t hashOf(const SourceTagStyle& s);
size_t hashOf(const HeadingStyle& s);
size_t hashOf(const HrStyle& s);
size_t hashOf(const ImageStyle& s);
size_t hashOf(const LatexStyle& s);
size_t hashOf(const ListStyle& s);
size_t hashOf(const MarkdownViewStyleSheet& s);

// "EnumName.value" text forms.
std::string toString(MarkdownScope v);
std::string toString(TableOverflow v);
std::string toString(MarkdownViewAnimation v);
std::string toString(MarkdownViewBlockAnimation v);
// The enumerators are defined in md_node.h, which a caller that names one of them has to include.
std::string toString(MarkdownAlertType v);
std::string toString(BoxShape v);
size_t hashOf(const CodeBlockStyle& s);
size_t hashOf(const TableStyle& s);

}  // namespace markdown
