/*
 * Remembers the costly steps from source text to a laid-out formula. parse() finds results by
 * source and options, and prepared() finds layouts by the address of such a result together with
 * the options and fonts. Shapers and painters are kept one per set of text fonts and stay for the
 * life of the process, while the parse and layout maps are created with a limit and can be
 * emptied. Nothing is locked, so calls belong on one thread.
 */
#include "zeph_latex_view/math_cache.h"

#include <map>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_painter.h"

namespace zeph::latex {

namespace {

struct ParseKey {
  std::u16string source;
  ParseOptions options;
  bool operator==(const ParseKey&) const = default;
};
struct ParseKeyHash {
  std::size_t operator()(const ParseKey& k) const {
    return std::hash<std::u16string>()(k.source) * 31 + k.options.hash();
  }
};
// The parse result and the math font count by address, not by content. Two separate parses of the
// same source therefore get separate layouts, and reuse depends on parse() returning the cached
// pointer.
struct LayoutKeyHash {
  std::size_t operator()(const MathCache::LayoutKey& k) const {
    return std::hash<const void*>()(k.result) * 31 + k.options.hash() * 7 + k.fonts.hash() +
           std::hash<const void*>()(k.mathFont) * 13;
  }
};

LruMap<ParseKey, std::shared_ptr<const ParseResult>, ParseKeyHash>& parses() {
  static LruMap<ParseKey, std::shared_ptr<const ParseResult>, ParseKeyHash> m(MathCache::kLimit);
  return m;
}
// The value keeps its parse result alive, so the key's address stays unique while cached.
struct Prepared {
  std::shared_ptr<const ParseResult> result;
  std::shared_ptr<PreparedFormula> formula;
};
LruMap<MathCache::LayoutKey, Prepared, LayoutKeyHash>& layouts() {
  static LruMap<MathCache::LayoutKey, Prepared, LayoutKeyHash> m(MathCache::kLimit);
  return m;
}
// Raised inside the callback that does the parsing, so it counts real parses and not lookups;
// clear() leaves it alone.
std::size_t parsesDone = 0;

struct FontsHash {
  std::size_t operator()(const MathTextFonts& f) const { return f.hash(); }
};

}  // namespace

std::shared_ptr<const ParseResult> MathCache::parse(const std::u16string& source,
                                                    const ParseOptions& options) {
  return parses().get({source, options}, [&] {
    ++parsesDone;
    return std::make_shared<const ParseResult>(parseLatex(source, options));
  });
}

std::shared_ptr<PreparedFormula> MathCache::prepared(
    const std::shared_ptr<const ParseResult>& result, const LayoutOptions& options,
    const MathTextFonts& fonts, const MathFont* mathFont) {
  // Null is resolved before the key is made, so passing null and passing Latin Modern itself share
  // one entry.
  const MathFont& font = mathFont ? *mathFont : MathFont::latinModern();
  return layouts()
      .get({result.get(), options, fonts, &font},
           [&] {
             return Prepared{result, std::make_shared<PreparedFormula>(
                                         prepareFormula(result, options, shaperFor(fonts), font))};
           })
      .formula;
}

// Shapers and painters stay, so references handed out by shaperFor and painterFor remain valid.
void MathCache::clear() {
  parses().clear();
  layouts().clear();
}

std::size_t MathCache::parseCount() {
  return parsesDone;
}

PangoTextShaper& MathCache::shaperFor(const MathTextFonts& fonts) {
  static std::unordered_map<MathTextFonts, std::unique_ptr<PangoTextShaper>, FontsHash> m;
  auto& s = m[fonts];
  // The map holds pointers and erases nothing, so the returned reference survives later
  // insertions; painterFor relies on this when it gives the shaper to a painter.
  if (!s) s = std::make_unique<PangoTextShaper>(fonts);
  return *s;
}

MathPainter& MathCache::painterFor(const MathTextFonts& fonts) {
  static std::unordered_map<MathTextFonts, std::unique_ptr<MathPainter>, FontsHash> m;
  auto& p = m[fonts];
  if (!p) p = std::make_unique<MathPainter>(shaperFor(fonts));
  return *p;
}

}  // namespace zeph::latex
