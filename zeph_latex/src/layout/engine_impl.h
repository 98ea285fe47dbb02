#pragma once
// The layout engine of one prepared formula; private to the layout files.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/front/math_node.h"
#include "zeph_latex/layout/box.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/options.h"
#include "zeph_latex/layout/shaper.h"

namespace zeph::latex {

class MathFont;
class ParseResult;
struct StretchInfo;

// The node as T when it is exactly a T. Node classes are leaves of MathNode and the library is
// linked statically, so one type has one type_info object: comparing addresses is enough and
// far cheaper than a dynamic_cast (or a name compare) in the hot dispatch.
template <class T>
const T* nodeAs(const MathNode* n) {
  return n && &typeid(*n) == &typeid(T) ? static_cast<const T*>(n) : nullptr;
}

// Code points of a UTF-16 text.
std::vector<std::uint32_t> codePoints(std::u16string_view text);
std::u16string fromCodePoint(std::uint32_t cp);

// Math alphabets.
MathVariant defaultVariant(std::uint32_t cp);
MathVariant variantFor(std::u16string_view command, std::uint32_t cp);
std::uint32_t styledCodePoint(std::uint32_t cp, MathVariant v);
bool isDefaultIgnorable(std::uint32_t cp);
bool isCombiningMark(std::uint32_t cp);
// The glyph of a code point, at script level 0, 1 or 2 (the "ssty" alternates).
int cachedGlyph(const MathFont& font, std::uint32_t cp, int level = 0);
bool hasDirection(std::uint32_t cp, AtomType atom);
std::optional<std::uint32_t> wideForm(std::uint32_t cp);

// Fills in array cells: how many a cell holds, and the cell with each drawn at width w em.
bool isFill(const SpaceNode& node);
int countFills(const NodePtr& node, int depth = 0);
// `dotsLeft` is what the layout pass may still draw of dot fills; dots beyond it are left out
// (their width kept), so many wide dot fills cannot make millions of nodes.
NodePtr withFills(const NodePtr& node, double w, int& dotsLeft, int depth = 0);

// Glyphs of a requested size from one font.
class Stretcher {
 public:
  explicit Stretcher(const MathFont& font) : font_(&font) {}
  const MathFont& font() const { return *font_; }
  Box glyphBox(int glyph, const InfoPtr& info, double scale, bool mirrorable = false) const;
  Box vertical(int glyph, const InfoPtr& info, double size, double scale) const;
  Box horizontal(int glyph, const InfoPtr& info, double width, double scale) const;
  Box horizontalFit(int glyph, const InfoPtr& info, double width, double scale) const;
  Box horizontalScaled(int glyph, const InfoPtr& info, double width, double scale) const;
  Box assemble(const StretchInfo& stretch, const InfoPtr& info, bool vertical, double size,
               double scale) const;
  double inkWidth(int glyph, double scale) const;

 private:
  const MathFont* font_;
};

struct Piece {
  enum class Kind { atom, glue, brk } kind = Kind::atom;
  Box box;
  AtomType type = AtomType::ord;
  double ctxScale = 1;
  MathStyle ctxStyle = MathStyle::text;
  bool withItalic = false;
  int nesting = 0;
  int penalty = 0;
  // Line breaking: a glue without a penalty is no break; a break's box ends the line it ends.
  bool hasPenalty = false;
  std::optional<std::u16string> text;
  std::function<Box(double)> refit;
  std::optional<int> run;
  std::optional<Box> breakBox;
};

// TeX's space between two atoms in em of the root (0 for none).
double atomSpace(AtomType left, AtomType right, MathStyle style, double scale);

class Engine {
 public:
  Engine(std::shared_ptr<const ParseResult> result, LayoutOptions options, const MathFont& font,
         ParagraphTextShaper& shaper);

  MathLayout layoutUnbroken();

  // Dispatch.
  Box nodeBox(const NodePtr& node, const LayoutContext& ctx);
  Box row(std::span<const NodePtr> nodes, const LayoutContext& ctx);
  InfoPtr info(const MathNode& node) const;
  void rowPieces(std::span<const NodePtr> nodes, const LayoutContext& ctx,
                 std::vector<Piece>& pieces);
  void pieces(const NodePtr& node, const LayoutContext& ctx, std::vector<Piece>& out);
  Piece atomFor(const NodePtr& node, const LayoutContext& ctx);
  Box assemble(std::vector<Piece>& pieces, const LayoutContext& ctx);
  static void binToOrd(std::vector<Piece*>& atoms);
  AtomType typeOf(const MathNode* node) const;

  // Small constructions.
  Box rule(const RuleNode& node, const LayoutContext& ctx);
  Box space(const SpaceNode& node, const LayoutContext& ctx);
  Box centerOnAxis(const Box& box, const LayoutContext& ctx);
  Box lap(const LapNode& node, const LayoutContext& ctx);
  Box phantom(const PhantomNode& node, const LayoutContext& ctx);
  static Box reflect(const Box& box);
  Box graphics(const GraphicsNode& node, const LayoutContext& ctx);
  Box ref(const RefNode& node, const LayoutContext& ctx);
  Box error(const MathNode& node, std::u16string raw, const LayoutContext& ctx);
  Box composite(const SymbolNode& node, const std::vector<std::uint32_t>& cps,
                const LayoutContext& ctx);

  // Symbols.
  Box symbol(const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> glyphOf(const SymbolNode& node, std::uint32_t cp, const LayoutContext& ctx);
  Box dots(const SymbolNode& node, std::uint32_t cp, const LayoutContext& ctx);
  Box number(const std::vector<const SymbolNode*>& symbols, const LayoutContext& ctx);
  std::size_t numberEnd(std::span<const NodePtr> nodes, std::size_t start) const;
  AtomType symbolAtom(const SymbolNode& node) const;

  // Delimiters.
  Box delimiter(std::u16string_view text, const LayoutContext& ctx, const InfoPtr& info,
                double size);
  Box delimSize(const DelimSizeNode& node, const LayoutContext& ctx);
  std::vector<Piece> leftRightPieces(const LeftRightNode& node, const LayoutContext& ctx);
  std::optional<Box> stretchedGlyph(const MathFont& font, int glyph, const LayoutContext& ctx,
                                    const InfoPtr& info, double size);

  // Characters built from other glyphs.
  Box marked(const SymbolNode& node, const std::vector<std::uint32_t>& cps,
             const LayoutContext& ctx);
  Box enclosed(const Box& box, std::uint32_t cp, const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> substitute(std::uint32_t cp, const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> subscriptLetter(const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> vulgarFraction(std::u16string_view num, std::u16string_view den,
                                    const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> uprightLetters(std::u16string_view text, const SymbolNode& node,
                                    const LayoutContext& ctx);

  // Fractions, radicals, operators, scripts, accents.
  // With num or den given, those boxes stand for the parts (a refit to a narrower width).
  Box frac(const FracNode& node, const LayoutContext& ctx, const Box* num = nullptr,
           const Box* den = nullptr);
  Box fracFit(const FracNode& node, const LayoutContext& ctx, double width);
  // The fraction's own context and those of its numerator and denominator.
  struct FracContexts {
    LayoutContext ctx, num, den;
  };
  static FracContexts fracContexts(const FracNode& node, const LayoutContext& outer);
  Box brokenCentred(const NodePtr& node, const LayoutContext& ctx, double width);
  Box sqrt(const SqrtNode& node, const LayoutContext& ctx);
  NodePtr typedRadical(const SymbolNode& symbol, const NodePtr& next);
  Box op(const OpNode& node, const LayoutContext& ctx);
  bool limitsApply(const OpNode& op, const LayoutContext& ctx) const;
  std::optional<Box> kashidaName(const OpNode& opNode, const Box& opBox, double upperWidth,
                                 double lowerWidth, const LayoutContext& ctx);
  Box limits(const ScriptsNode& node, const OpNode& op, const LayoutContext& ctx);
  Box stackLimits(const Box& base, const Box* upper, const Box* lower, const LayoutContext& ctx,
                  double italic = 0);
  // `baseNode`, when given, stands for the node's base.
  Piece scripts(const ScriptsNode& node, const LayoutContext& ctx, const Box* baseBox = nullptr,
                const NodePtr* baseNode = nullptr);
  double mathKern(const SymbolNode& node, MathKernCorner corner, const LayoutContext& ctx,
                  double height);
  // With `scripts` (whose base is this accent over one character), the scripts are set on the
  // character and the accent over it.
  Box accent(const AccentNode& node, const LayoutContext& ctx,
             const ScriptsNode* scripts = nullptr);
  Box line(const LineNode& node, const LayoutContext& ctx);
  Box overUnder(const OverUnderNode& node, const LayoutContext& ctx);
  Box brace(const BraceNode& node, const LayoutContext& ctx);
  Box braceWithLabel(const ScriptsNode& scripts, const BraceNode& brace, const LayoutContext& ctx);
  Box extArrow(const ExtArrowNode& node, const LayoutContext& ctx);
  Box arrowShape(std::u16string_view name, const LayoutContext& ctx, const InfoPtr& info,
                 double width);
  Box stackArrow(const Box& arrow, const Box* above, const Box* below, const LayoutContext& ctx);
  // Arrays, CD arrays and fills (arrays.cpp, cd_arrays.cpp, fills.cpp).
  Box array(const ArrayNode& node, const LayoutContext& ctx);
  Box arrayBox(const ArrayNode& node, const LayoutContext& ctx, bool hang);
  Box cd(const ArrayNode& node, const LayoutContext& ctx);
  Box cdArrow(const CdArrowNode& arrow, const LayoutContext& ctx, double length);
  Box fillBox(const SpaceNode& node, const LayoutContext& ctx);
  // Proof trees and commutative diagrams (diagrams.cpp).
  Box proofTree(const ProofTreeNode& node, const LayoutContext& ctx);
  Box diagram(const DiagramNode& node, const LayoutContext& ctx);
  Box enclose(const EncloseNode& node, const LayoutContext& ctx);

  // Text.
  Box textGroup(const RowNode* row, const LayoutContext& ctx);
  Box textNode(const NodePtr& node, const LayoutContext& ctx);
  LayoutContext withFont(const LayoutContext& ctx, std::u16string_view command) const;
  Box shapeText(const std::u16string& text, const TextFont& font, const LayoutContext& ctx,
                const InfoPtr& info);
  Box shapedRun(const std::u16string& text, const TextFont& font, const LayoutContext& ctx,
                const InfoPtr& info, const ShapedText& shaped);
  // Text broken into lines of `width`: anchor "b" (last baseline), "m" (centred on the axis) or
  // top; lineAlign "c", "r", "j" (justified, hyphenated) or left.
  Box paragraph(const NodePtr& content, const LayoutContext& ctx, std::u16string_view anchor,
                std::u16string_view lineAlign, double width);
  void textWords(const TextGroupNode& node, const LayoutContext& ctx, std::vector<Piece>& out);

  // Line-break pieces are being collected; breakHere_ while the walk is at the paragraph's
  // own row (not inside a construction).
  bool breaking_ = false, breakHere_ = false, justify_ = false;
  int rtlRuns_ = 0;
  // Clears breakHere_ while a construction lays out its parts.
  struct Nested {
    bool& flag;
    bool saved;
    explicit Nested(bool& f) : flag(f), saved(f) { flag = false; }
    ~Nested() { flag = saved; }
  };

  // Enclosures, synthesised glyphs and drawn symbols.
  std::optional<Box> synthetic(std::uint32_t cp, const SymbolNode& node, const LayoutContext& ctx);
  std::optional<Box> dingbat(std::uint32_t cp, const LayoutContext& ctx, const SymbolNode& node);

  // Equation numbers.
  Box tagBox(const TagNode& tag, const LayoutContext& ctx);
  Box formed(const RowPtr& content, const LayoutContext& ctx, const MathNode& node);
  Box autoNumber(const LayoutContext& ctx, const MathNode& node);

  double vspaceOf(std::span<const NodePtr> nodes) const { return vspaceIn(nodes); }
  bool isTopArray(const ArrayNode& node) const { return topArrays_.count(&node) > 0; }
  void startSubequations() {
    subequation_ = ++equation_;
    subletter_ = 0;
  }
  void endSubequations() { subequation_.reset(); }
  void addNumber(EquationNumber number) { numbers_.push_back(std::move(number)); }
  int& listDepth() { return listDepth_; }
  int& depth() { return depth_; }

  const LayoutContext& rootContext() const { return ctx_; }
  const LayoutOptions& options() const { return options_; }
  const MathFont& font() const { return *font_; }
  const Stretcher& stretcher() const { return stretcher_; }

  // Deeper than this the tree gives an error box instead of more stack.
  static constexpr int kMaxDepth = 600;
  // Dots of \dotfill and \hdotsfor one layout pass draws at most.
  static constexpr int kMaxFillDots = 20000;

  // Every item made while one is alive belongs to a fresh island.
  struct IslandScope {
    Engine& e;
    int saved;
    explicit IslandScope(Engine& en) : e(en), saved(en.islandNow_) { e.islandNow_ = ++e.islands_; }
    ~IslandScope() { e.islandNow_ = saved; }
  };

  // Items made while one is alive carry no node id: their nodes are the engine's own.
  struct OwnNodes {
    Engine& e;
    explicit OwnNodes(Engine& en) : e(en) { ++e.ownNodes_; }
    ~OwnNodes() { --e.ownNodes_; }
  };

 private:
  double vspaceIn(std::span<const NodePtr> nodes) const;
  Box stackLines(const std::vector<Box>& lines, const std::vector<std::optional<Dimension>>& gaps,
                 const LayoutContext& ctx, std::vector<double>& ys);
  Box rowWithNumbers(std::span<const NodePtr> nodes, const LayoutContext& ctx);

  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& v) : d(v) { ++d; }
    ~DepthGuard() { --d; }
  };

  std::shared_ptr<const ParseResult> result_;
  LayoutOptions options_;
  const MathFont* font_;
  ParagraphTextShaper* shaper_;
  Stretcher stretcher_;
  LayoutContext ctx_;
  int equation_ = 0;
  std::vector<EquationNumber> numbers_;
  int depth_ = 0;
  int ownNodes_ = 0;
  int fillDotsLeft_ = kMaxFillDots;
  int islandNow_ = 0;  // infos made while set belong to that island
  int islands_ = 0;
  std::optional<int> subequation_;
  int subletter_ = 0;
  int listDepth_ = 0;
  std::unordered_set<const ArrayNode*> topArrays_;
};

// The font glyph turned upside down (rotate: by 180 degrees), or mirrored left to right; none
// when the font has no glyph for the code point.
std::optional<Box> turnedGlyph(Engine& eng, std::uint32_t cp, const SymbolNode& node,
                               const LayoutContext& ctx, bool rotate);
std::optional<Box> reflectedGlyph(Engine& eng, std::uint32_t cp, const SymbolNode& node,
                                  const LayoutContext& ctx);

}  // namespace zeph::latex
