// Expands arbitrary TeX through the macro engine the way the parser drives it (groups for
// braces, register assignments, mode switches) and checks that only the expansion limits
// end a run and that every token handed out keeps its span inside the source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../latex/fuzz_support.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/expander.h"
#include "zeph_latex/macros/extensions.h"
#include "zeph_latex/macros/tex.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;

namespace {
// Bounds one run: the input size, the tokens pulled and the expander's limits.
constexpr std::size_t kMaxInput = 8192;
constexpr long kMaxPulled = 2000000;
constexpr int kMaxExpand = 1000;

// Every emulation on, and the fallback layer as the parser installs it.
MacroMapPtr allExtensions() {
  static const MacroMapPtr m = extensionMacros(
      {LatexExtension::mhchem, LatexExtension::siunitx, LatexExtension::physics}, {});
  return m;
}
MacroMapPtr fallbackLayer() {
  static const MacroMapPtr layer = [] {
    auto m = std::make_shared<MacroMap>();
    for (const auto& [name, def] : fallbackMacros())
      if (!builtinMacros()->count(name)) (*m)[name] = def;
    return MacroTable::fixedMacros(m);
  }();
  return layer;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const std::u16string input = fuzz::formulaText(data, size, data[0] & 1);
  Lexer lexer(input, true);
  MacroTable table(builtinMacros());
  // Bit 2 of the first byte leaves the packages out, so the plain engine stays covered too.
  if (!(data[0] & 4)) {
    table.setExtensions(allExtensions());
    table.setFallbacks(fallbackLayer());
  }
  MacroExpander ex(
      lexer, table, [&](const std::u16string& n) { return table.hasOwn(n); },
      [](const Diagnostic&) {}, kMaxExpand, fuzz::kMaxTokens);
  ex.mode = (data[0] & 2) ? Mode::text : Mode::math;
  const int end = static_cast<int>(input.size());
  table.beginGroup();
  try {
    for (long pulled = 0; pulled < kMaxPulled; ++pulled) {
      Token t = ex.peek();
      if (t.kind == TokenKind::eof) break;
      ex.pop();
      check(t.span.start >= 0 && t.span.end <= end && t.span.start <= t.span.end);
      if (!t.noexpand && isChar(t, u'{')) table.beginGroup();
      if (!t.noexpand && isChar(t, u'}')) table.endGroup();
      if (!t.isControl() || t.noexpand) continue;
      if (t.text == u"\\text") ex.mode = Mode::text;
      if (t.text == u"\\mathrm") ex.mode = Mode::math;
      if (isNumberedPrimitive(t.text)) {
        TexScanner sc(ex);
        assignRegister(ex, numberedRegister(t.text, sc.scanInt().value_or(0)));
      } else if (auto ref = registerOf(table, t.text)) {
        if (ref->kind == RegisterKind::mathchardef) {
          ex.pushAll(mathCharTokens(asInt(*ref->initial), t.span));
        } else if (ref->kind != RegisterKind::chardef) {
          assignRegister(ex, *ref);
        }
      }
    }
  } catch (const LimitExceeded& e) {
    check(e.code == "maxExpand" || e.code == "maxTokens" || e.code == "maxNesting");
  }
  table.endGroup();
  check(ex.expansions() <= ex.maxExpand + 1);
  return 0;
}
