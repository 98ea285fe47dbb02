/*
 * Holds an Engine built directly from a ParseResult whose root row has no children, so that a test
 * can hand constructions to the engine itself. node is a ready-made ord symbol that is not part of
 * that tree.
 */
#pragma once
// An engine over an empty formula, for constructions that no parsed text reaches directly.

#include <memory>
#include <vector>

#include "layout/engine_impl.h"
#include "layout_fixture.h"
#include "zeph_latex/font/math_font.h"

namespace layouttest {

struct EngineFixture {
  FixedShaper shaper;
  std::shared_ptr<zeph::latex::ParseResult> result = std::make_shared<zeph::latex::ParseResult>(
      zeph::latex::SourceText(u"x"),
      std::make_shared<zeph::latex::RowNode>(zeph::latex::SourceSpan(0, 1),
                                             std::vector<zeph::latex::NodePtr>{}),
      std::vector<zeph::latex::Diagnostic>{}, nullptr, std::nullopt);
  // Members are initialised in declaration order, so result and shaper must stay above engine.
  zeph::latex::Engine engine{result, zeph::latex::LayoutOptions{},
                             zeph::latex::MathFont::latinModern(), shaper};
  zeph::latex::SymbolNode node{zeph::latex::SourceSpan(0, 1), u"x", zeph::latex::AtomType::ord};
};

}  // namespace layouttest
