#pragma once
// Parse and lay out a formula with a shaper of fixed metrics.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

namespace layouttest {

// Every code unit is 0.5 em wide; lines are 0.7 em up and 0.2 em down.
class FixedShaper : public zeph::latex::ParagraphTextShaper {
 public:
  int calls = 0;
  int failuresLeft = 0;
  zeph::latex::ShapedText shape(const std::u16string& text, const zeph::latex::TextFont&) override {
    ++calls;
    if (failuresLeft > 0) {
      --failuresLeft;
      throw std::runtime_error("shaper unavailable");
    }
    return {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }
};

inline zeph::latex::PreparedFormula prepare(const std::u16string& src, FixedShaper& shaper,
                                            bool display = false,
                                            zeph::latex::LayoutOptions options = {}) {
  options.displayMode = display;
  auto result = std::make_shared<const zeph::latex::ParseResult>(zeph::latex::parseLatex(src));
  return zeph::latex::prepareFormula(result, options, shaper);
}

inline zeph::latex::Box layOut(const std::u16string& src, bool display = false) {
  FixedShaper shaper;
  auto f = prepare(src, shaper, display);
  return f.layoutAt().box;
}

// A hand-built tree over a given source text.
inline zeph::latex::PreparedFormula prepareTree(std::vector<zeph::latex::NodePtr> nodes,
                                                FixedShaper& shaper, std::u16string source = u"x") {
  using namespace zeph::latex;
  auto root = std::make_shared<RowNode>(SourceSpan(0, 1), std::move(nodes));
  auto result = std::make_shared<ParseResult>(SourceText(std::move(source)), root,
                                              std::vector<Diagnostic>{}, nullptr, std::nullopt);
  return prepareFormula(result, LayoutOptions{}, shaper);
}

// The display items of one kind in a box, in paint order.
template <class T>
std::vector<const T*> itemsOf(const zeph::latex::Box& b) {
  std::vector<const T*> out;
  for (const auto& i : *b.items)
    if (auto* t = i.template as<T>()) out.push_back(t);
  return out;
}

}  // namespace layouttest
