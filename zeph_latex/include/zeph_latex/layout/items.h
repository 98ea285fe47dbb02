#pragma once
// What a laid-out formula paints: glyphs, text runs, paths, rectangles, lines and image frames.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zeph_latex/front/latex_color.h"
#include "zeph_latex/front/source_span.h"
#include "zeph_latex/layout/path_command.h"
#include "zeph_latex/layout/text_font.h"

namespace zeph::latex {

class MathFont;
class MathNode;
class ParseResult;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine identity() { return {}; }
  // Mirror about the vertical line x = w / 2.
  static Affine mirror(double w) { return {-1, 0, 0, 1, w, 0}; }
  // Font units (y up) to layout units (y down) at em size s.
  static Affine fontToLayout(double s, double unitsPerEm, double left, double baseline) {
    return {s / unitsPerEm, 0, 0, -s / unitsPerEm, left, baseline};
  }

  // This after other.
  Affine times(const Affine& o) const;
  Affine moved(double dx, double dy) const { return {a, b, c, d, tx + dx, ty + dy}; }
  PathCommand map(const PathCommand& cmd) const;
  PathCommands path(const PathCommands& commands) const;
  // NaN fields make transforms unequal, also to themselves.
  bool operator==(const Affine& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
  std::size_t hash() const;
};

// An id computed on first use and then kept.
class DeferredId {
 public:
  DeferredId() = default;
  explicit DeferredId(std::function<std::optional<std::u16string>()> compute)
      : compute_(std::move(compute)) {}
  // The id of a node of a parse result, asked for when first needed.
  DeferredId(std::weak_ptr<const ParseResult> result, const MathNode* node)
      : result_(std::move(result)), node_(node) {}
  const std::optional<std::u16string>& value() const;

 private:
  mutable std::function<std::optional<std::u16string>()> compute_;
  mutable std::weak_ptr<const ParseResult> result_;
  mutable const MathNode* node_ = nullptr;
  mutable std::optional<std::u16string> value_;
};

// Where an item came from. Infos derived from one (classes, links, islands) ask it for the id,
// so a deferred id is computed once for all of them.
struct ItemInfo : std::enable_shared_from_this<ItemInfo> {
  std::optional<SourceSpan> span;
  std::optional<std::u16string> plainId;
  std::shared_ptr<const std::vector<std::u16string>> classes;  // never null
  std::optional<std::u16string> link;
  std::optional<int> island;

  ItemInfo();
  ItemInfo(const ItemInfo& o);
  static std::shared_ptr<const ItemInfo> make(std::optional<SourceSpan> span,
                                              std::optional<std::u16string> id = std::nullopt);
  static std::shared_ptr<const ItemInfo> deferred(
      std::optional<SourceSpan> span, std::function<std::optional<std::u16string>()> compute);
  static std::shared_ptr<const ItemInfo> ofNode(std::optional<SourceSpan> span,
                                                std::weak_ptr<const ParseResult> result,
                                                const MathNode* node);

  std::optional<std::u16string> nodeId() const;
  std::shared_ptr<const ItemInfo> withSpan(std::optional<SourceSpan> s) const;
  std::shared_ptr<const ItemInfo> withIsland(int number) const;
  std::shared_ptr<const ItemInfo> wrap(const std::optional<std::u16string>& addClass,
                                       const std::optional<std::u16string>& link) const;

 private:
  std::shared_ptr<ItemInfo> derived() const;
  bool hasDeferred_ = false;
  DeferredId deferred_;
  std::shared_ptr<const ItemInfo> idFrom_;
};
using InfoPtr = std::shared_ptr<const ItemInfo>;

struct GlyphSource {
  const MathFont* font = nullptr;
  int glyph = 0;
  Affine transform;
  GlyphSource mapped(const Affine& t) const { return {font, glyph, t.times(transform)}; }
  GlyphSource moved(double dx, double dy) const { return {font, glyph, transform.moved(dx, dy)}; }
};

struct GlyphItem {
  const MathFont* font = nullptr;
  int glyph = 0;
  double x = 0, y = 0, scale = 1;
  bool mirrorable = false, flip = false;
  double advance() const;
};

struct TextItem {
  bool reflected = false;
  std::optional<bool> rtl;
  std::u16string text;
  TextFont font;
  double x = 0, y = 0, size = 1, width = 0;
};

struct PathItem {
  std::optional<GlyphSource> source;
  std::shared_ptr<const PathCommands> commands;
  std::optional<double> stroke;
  bool fill = true;
  // The outline of a font glyph through its transform, filled.
  static PathItem glyph(const GlyphSource& source);
};

struct RectItem {
  double x = 0, y = 0, width = 0, height = 0;
};

struct LineItem {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 0;
  bool dashed = false;
};

// Drawn as a frame only; the source is never loaded.
struct ImageItem {
  bool reflected = false;
  std::u16string src;
  double x = 0, y = 0, width = 0, height = 0;
  std::optional<std::u16string> alt;
};

using ItemShape = std::variant<GlyphItem, TextItem, PathItem, RectItem, LineItem, ImageItem>;

struct DisplayItem {
  std::optional<LatexColor> color;  // none: the painter's default
  InfoPtr info;
  ItemShape shape;

  DisplayItem(std::optional<LatexColor> c, InfoPtr i, ItemShape s);

  template <class T>
  const T* as() const {
    return std::get_if<T>(&shape);
  }
  // Outer colours only fill in what is still uncoloured; images never take a colour.
  DisplayItem decorate(const std::optional<std::u16string>& addClass,
                       const std::optional<LatexColor>& c,
                       const std::optional<std::u16string>& link) const;
  DisplayItem translate(double dx, double dy) const;
  DisplayItem withInfo(InfoPtr i) const;
};

// Moves every point of a command.
PathCommand movedCommand(const PathCommand& cmd, double dx, double dy);

}  // namespace zeph::latex
