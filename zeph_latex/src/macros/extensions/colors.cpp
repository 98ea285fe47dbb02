// xcolor's \definecolor, \providecolor and \colorlet: colours kept in the parse's macro table.
#include "zeph_latex/front/colors.h"
#include "macros/extensions/package.h"
#include "zeph_latex/macros/extensions.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

// Rotates ARGB into RGBA and writes the digits from the right, taking the low four bits first. For
// example 0xFF102030 becomes 0x102030FF and then "102030ff".
std::u16string hexBody(LatexColor c) {
  // Stored as RRGGBBAA, lower case.
  std::uint32_t v = (c.argb << 8) | (c.argb >> 24);
  static const char16_t digits[] = u"0123456789abcdef";
  std::u16string s(8, u'0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 0xF];
  return s;
}

}  // namespace

// Builds the macro behind the three commands. The flag `let` skips the model argument, and
// `provide` keeps a name that is already taken. The arguments are read before the checks, so a
// rejected definition still consumes its source and leaves no output.
MacroPtr colorDefinition(bool provide, bool let) {
  return std::make_shared<FunctionMacro>([provide, let](MacroExpander& ex, const Token& t) {
    ex.readOptionalArgument();
    std::u16string name = trim(text(ex.readArgument()));
    std::u16string model;
    if (let) {
      // A second optional argument may stand between the name and the colour; like the first, it
      // is read and dropped.
      ex.readOptionalArgument();
    } else {
      model = trim(text(ex.readArgument()));
    }
    MacroArgument spec = ex.readArgument();
    if (spec.incomplete || name.empty()) return TokenList{};
    std::u16string specText = trim(text(spec));
    MacroTable& table = ex.table();
    DefinedColors resolver = [&table](std::u16string_view n) { return definedColor(table, n); };
    std::optional<LatexColor> color =
        model.empty() ? parseColor(specText, resolver) : parseModelColor(model, specText, resolver);
    if (!color) {
      ex.report("invalidColor", u"Invalid colour '" + specText + u"'",
                SourceSpan(t.span.start, std::max(t.span.end, spec.end)));
      return TokenList{};
    }
    const std::u16string key = u"\\color@" + name;
    // This test follows the parsing of the colour, so a bad colour is reported even when the name
    // exists. A name that parseColor can resolve also counts as taken.
    if (provide && (table[key] || parseColor(name, resolver))) return TokenList{};
    // The finished number is stored, not the expression, so redefining a colour the expression
    // mentioned does not change this one.
    table.set(key, TokenMacro::parse(hexBody(*color), 0));
    return TokenList{};
  });
}

const MacroPtr& providecolorDefinition() {
  static const MacroPtr d = colorDefinition(true, false);
  return d;
}

}  // namespace zeph::latex::pkg

namespace zeph::latex::pkg {

void addColors(PackageTable& t) {
  t.add(u"\\definecolor", colorDefinition(false, false));
  t.add(u"\\providecolor", providecolorDefinition());
  t.add(u"\\colorlet", colorDefinition(false, true));
}

}  // namespace zeph::latex::pkg
