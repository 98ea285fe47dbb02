/*
 * Pins down how sets of LaTeX extensions become shared command maps, how command signatures take
 * arguments from the token stream, and how strings become tokens. Signature tests bind a small
 * command to \t in a PackageExpansion table, then expand the input and compare the text or tokens
 * that come out. Caching tests ask for maps and token lists repeatedly, in changing order and from
 * several threads, because earlier requests share state with later ones and must not alter their
 * answers. The last argument test runs two readers over the same sources and demands identical
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "macros/extensions/package.h"
#include "package_harness.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::PackageExpansion;
using testing::u16;
using E = LatexExtension;

// The key is the enabled names in enum order, a semicolon, then the three physics switches. Asking
// for {siunitx, mhchem} therefore gives "mhchem,siunitx;true,false,false", and an empty set still
// leaves the semicolon and the switches.
TEST(ExtensionRegistry, KeyFollowsDeclarationOrderAndSharesMaps) {
  PhysicsOptions d;
  EXPECT_EQ(extensionCacheKey({E::siunitx, E::mhchem}, d), "mhchem,siunitx;true,false,false");
  EXPECT_EQ(extensionCacheKey({}, d), ";true,false,false");
  EXPECT_EQ(extensionCacheKey({E::physics}, d), "physics;true,false,false");
  EXPECT_EQ(extensionCacheKey({E::physics, E::mhchem}, PhysicsOptions{false, true, true}),
            "mhchem,physics;false,true,true");
  // Both returned pointers live until the end of the statement, so equal addresses mean one shared
  // map, not two equal copies.
  EXPECT_EQ(extensionMacros({E::siunitx, E::mhchem}, d).get(),
            extensionMacros({E::mhchem, E::siunitx}, d).get());
  // Switches are part of the key even without physics; the contents stay the same.
  auto a = extensionMacros({E::mhchem}, d);
  auto b = extensionMacros({E::mhchem}, PhysicsOptions{false, false, true});
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->size(), b->size());
  // With equal sizes already checked, finding each key of one map in the other with the same value
  // proves the contents equal; at() throws if a key is absent.
  for (const auto& [k, v] : *a) EXPECT_EQ(b->at(k), v);
  EXPECT_EQ(extensionMacros({E::physics}, d)->size(), 202u);
  EXPECT_TRUE(extensionMacros({}, d)->empty());
}

TEST(ExtensionRegistry, PhysicsWinsOverSiunitxForQty) {
  PackageExpansion r("\\qty(x)", {E::siunitx, E::physics});
  EXPECT_EQ(r.text(), golden("\\left({x}\\right)"));
}

TEST(ExtensionRegistry, CommandListCoversEveryTableWhateverIsEnabled) {
  const auto& all = allExtensionCommands();
  // The list is a plain sum of the three tables, 202 being the size of the physics map above.
  // Names are not merged, which is why \qty, defined by two packages, is counted twice below.
  std::size_t expected = pkg::mhchemTable().names.size() + pkg::siunitxTable().names.size() + 202;
  EXPECT_EQ(all.size(), expected);
  EXPECT_EQ(std::count(all.begin(), all.end(), u"\\qty"), 2);
  for (const char16_t* n : {u"\\pdv", u"\\mqty", u"\\homework"})
    EXPECT_NE(std::find(all.begin(), all.end(), n), all.end());
}

TEST(ExtensionRegistry, DefinedColorReadsTrimmedNamesAndOnlyTokenMacros) {
  Lexer lx(u"");
  MacroTable t(builtinMacros());
  // Colors are stored as macros named \color@ plus the color name, with digits in red, green,
  // blue, alpha order.
  t.set(u"\\color@brand", TokenMacro::parse(u"ff000080"));
  t.set(u"\\color@bad", TokenMacro::parse(u"zz"));
  // A let alias has the right name but no token body to read digits from, so the lookup must treat
  // it as no color.
  t.set(u"\\color@let", std::make_shared<LetMacro>(Token(TokenKind::character, u"x", {})));
  auto c = definedColor(t, u"  brand ");
  ASSERT_TRUE(c);
  // The trailing alpha pair 80 moves to the front: ff 00 00 80 becomes 0x80FF0000.
  EXPECT_EQ(c->argb, 0x80FF0000u);
  EXPECT_FALSE(definedColor(t, u"bad"));
  EXPECT_FALSE(definedColor(t, u"let"));
  EXPECT_FALSE(definedColor(t, u"missing"));
}

TEST(ArgumentReader, TextAndCommaSplitting) {
  // A blank must follow \alpha before a letter, or the text would read back as the command
  // \alphab. Before the digit in the next case none is needed, since a digit cannot extend a
  // command name.
  EXPECT_EQ(pkg::text(lexText(u"\\alpha b")), u"\\alpha b");
  EXPECT_EQ(pkg::text(lexText(u"\\alpha1")), u"\\alpha1");
  // Empty text yields one empty part, not zero parts. Commas inside braces do not split, blanks
  // around parts are trimmed, and a trailing comma adds a last empty part.
  EXPECT_EQ(pkg::splitCommas(u""), std::vector<std::u16string>{u""});
  EXPECT_EQ(pkg::splitCommas(u"a, {b,c}, d"), (std::vector<std::u16string>{u"a", u"{b,c}", u"d"}));
  EXPECT_EQ(pkg::splitCommas(u"a,"), (std::vector<std::u16string>{u"a", u""}));
}

// Installs a test command that echoes its arguments as "name=value;" pairs.
MacroPtr echo(const std::u16string& sig) {
  return pkg::xparse(sig, [](const pkg::Args& a) {
    pkg::Pieces r;
    // Flags print as T or F, present arguments as <tokens>, and absent optional ones as a dash, so
    // an argument that was left out can be told from one that was given empty.
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      if (std::holds_alternative<bool>(a.values[i])) {
        r.push_back(std::u16string(a.flag(i) ? u"T;" : u"F;"));
      } else if (const MacroArgument* m = a.opt(i)) {
        // The argument's own tokens are spliced in between the generated brackets, which lets the
        // span test below tell the two kinds apart.
        pkg::add(r, {std::u16string(u"<"), *m, std::u16string(u">;")});
      } else {
        r.push_back(std::u16string(u"-;"));
      }
    }
    return r;
  });
}

TEST(ArgumentReader, SignatureTable) {
  struct Row {
    const char16_t* sig;
    const char* input;
    const char* output;
  };
  // Signatures use xparse letters: s and t are flags, g, o and d() are optional, O{0} is optional
  // with a default, m is mandatory. In the \Big row the flag fails without consuming anything, so
  // m takes \Big and x is left over. In "(a(b)c)" nested parentheses are counted, and in "(a{)}b)"
  // the braces hide a closing one.
  const Row rows[] = {
      {u"g d()", "\\t{a}(b)", "<a>;<b>;"},
      {u"g d()", "\\t (b)", "-;<b>;"},
      {u"s m", "\\t *{x}", "T;<x>;"},
      {u"t\\big m", "\\t \\big x", "T;<x>;"},
      {u"t\\big m", "\\t\\Big x", "F;<\\Big>;x"},
      {u"O{0} m", "\\t{x}", "<0>;<x>;"},
      {u"O{0} m", "\\t[1]{x}", "<1>;<x>;"},
      {u"o m", "\\t{x}", "-;<x>;"},
      {u"d|| m", "\\t|a|b", "<a>;<b>;"},
      {u"d() m", "\\t(a(b)c)d", "<a(b)c>;<d>;"},
      {u"d() m", "\\t(a{)}b)d", "<a{)}b>;<d>;"},
      // Input ends inside the delimited argument: output stops after its tokens.
      {u"d() m", "\\t(ab", "<ab"},
      {u"m m", "\\t{a", "<a"},
      // Unknown specifier letters read nothing.
      {u"x m", "\\t{a}", "<a>;"},
  };
  for (const auto& row : rows) {
    PackageExpansion r(row.input);
    // The command has to be in the table before text() runs the expansion.
    r.table.set(u"\\t", echo(row.sig));
    EXPECT_EQ(r.text(), golden(row.output)) << row.input;
  }
}

TEST(ArgumentReader, TokensCarryTheCommandSpanAndArgumentsTheirOwn) {
  PackageExpansion r("\\t{ab}");
  r.table.set(u"\\t", echo(u"m"));
  TokenList out = r.drain();
  // The source \t{ab} covers positions 0 to 6. Its output is "<", "a", "b", ">" and ";": the
  // generated first token carries the whole command's span, while "a" reports position 3.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].span.start, 0);
  EXPECT_EQ(out[0].span.end, 6);
  EXPECT_EQ(out[1].span.start, 3);  // "a" keeps its place in the source
}

TEST(ArgumentReader, BuilderTextPastTheTokenBudgetIsRefused) {
  PackageExpansion r("\\big", {}, Mode::math, 1000, 50);
  // One expansion returns 10000 characters, more than either number given to the harness, and the
  // token limit is the one that must be reported.
  r.table.set(u"\\big", pkg::xparse(u"", [](const pkg::Args&) {
                return pkg::Pieces{std::u16string(10000, u'x')};
              }));
  r.drain();
  EXPECT_EQ(r.limit, "maxTokens");
}

TEST(ArgumentReader, LexCacheStaysUsableWhenEmptied) {
  // Feeds 5000 different texts, x0 to x4999, through the cache. Each character is its own token,
  // so x4999 must give five.
  for (int i = 0; i < 5000; ++i) {
    std::u16string s = u16("x" + std::to_string(i));
    ASSERT_EQ(pkg::lexed(s).size(), s.size());
  }
  EXPECT_EQ(pkg::lexed(u"\\alpha").size(), 1u);
}

// Generated texts skip the lexer only where its tokens come out the same.
TEST(ArgumentReader, PlainTextTokensMatchTheLexer) {
  const SourceSpan span(3, 9);
  auto same = [&](std::u16string_view text) {
    // The list starts with a "!" so that lexPlain is seen to append rather than replace; that is
    // why got[i + 1] is matched with want[i].
    TokenList got{Token(TokenKind::character, u"!", span)};
    if (!pkg::lexPlain(text, span, got)) return false;
    TokenList want = lexText(text);
    EXPECT_EQ(got.size(), want.size() + 1) << testing::u8(std::u16string(text));
    // Bounded by both lists, so a length mismatch is reported without reading past the shorter
    // one.
    for (std::size_t i = 0; i + 1 < got.size() && i < want.size(); ++i) {
      EXPECT_EQ(got[i + 1], want[i]) << testing::u8(std::u16string(text)) << " at " << i;
      EXPECT_EQ(got[i + 1].span, span);
    }
    return true;
  };
  // Every text of up to four units from an alphabet with each lexer rule's trigger.
  const std::u16string alphabet = u"\\a@v {}^x1,\u00B0\u03A9";
  std::vector<std::u16string> texts{u""};
  // Each round extends the texts added by the round before, with the end fixed before new ones are
  // pushed. Thirteen characters give 1 + 13 + 169 + 2197 + 28561 = 30941 texts.
  for (std::size_t from = 0, len = 0; len < 4; ++len) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (char16_t c : alphabet) texts.push_back(texts[i] + c);
    from = to;
  }
  for (const auto& t : texts) EXPECT_TRUE(same(t)) << testing::u8(std::u16string(t));
  for (std::u16string_view t :
       {u"\\mathrm{kg}\\,\\cdot x", u"\\ \\  a", u"\\verbatim x", u"a  \\\\",
        u"5\\text{\u2032\u2033}\\,\\mathrm{\u00B5\u00C5}"
        u"\u00B1\u2212\u00D7\u00B7\u2213\u2248\u2264\u2265"})
    EXPECT_TRUE(same(t)) << testing::u8(std::u16string(t));
  // Comments, tabs, line breaks, \verb, other characters past ASCII and a combining mark go to
  // the lexer, and nothing is added.
  for (std::u16string_view t :
       {u"a%b}", u"a\tb", u"a\nb", u"a\rb", u"\\verb|x|", u"x\\verb*|x|", u"e\u0301", u"\u00E9m",
        u"\\\u00E9", u"\u00B0\u0301", u"\\\u00B0\u0301"}) {
    TokenList got;
    EXPECT_FALSE(pkg::lexPlain(t, span, got)) << testing::u8(std::u16string(t));
    // A refused text must leave the list untouched even when the offending character follows
    // ordinary ones, as in "a%b}", because the caller goes on to use the lexer.
    EXPECT_TRUE(got.empty());
  }
}

// Every extension set with every physics switch: 64 option sets, 36 distinct layers, more than
// the merged-map cache keeps.
std::vector<ParseOptions> everyExtensionSetting() {
  std::vector<ParseOptions> all;
  // Bits 0 to 2 choose the packages and bits 3 to 5 the switches, so 13 means mhchem and physics
  // with the first switch on. The four sets without physics ignore the switches, which gives 4 + 4
  // * 8 = 36 distinct contents.
  for (unsigned bits = 0; bits < 64; ++bits) {
    ParseOptions o;
    o.extensions.clear();
    if (bits & 1) o.extensions.insert(E::mhchem);
    if (bits & 2) o.extensions.insert(E::siunitx);
    if (bits & 4) o.extensions.insert(E::physics);
    o.physics = PhysicsOptions{(bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    all.push_back(o);
  }
  return all;
}

TEST(ExtensionRegistry, TableKeepsItsLayersWhileOtherSettingsComeAndGo) {
  MacroTable table(builtinMacros());
  table.setExtensions(extensionMacros({E::mhchem, E::siunitx}, {}));
  // This lookup comes before the loop so that the table has already used its layers when the other
  // tables start competing for the cache.
  ASSERT_NE(table.find(u"\\ce"), nullptr);
  // Tables with other layers push this one's merged map out of the shared cache.
  for (const ParseOptions& o : everyExtensionSetting()) {
    MacroTable other(builtinMacros(), extensionMacros(o.extensions, o.physics), nullptr);
    EXPECT_EQ(other.find(u"\\ce") != nullptr, o.extensions.count(E::mhchem) > 0);
  }
  EXPECT_NE(table.find(u"\\SI"), nullptr);
  EXPECT_NE(table.find(u"\\ce"), nullptr);
  EXPECT_EQ(table.find(u"\\nosuchcommand"), nullptr);
}

TEST(ExtensionRegistry, ParsesOnSeveralThreadsMatchOneThread) {
  const std::u16string formula =
      u"\\ce{2H2 + O2 -> 2H2O} \\SI{3.0e8}{\\metre\\per\\second} \\qty(x) "
      u"\\dv{f}{x} \\diff{y}{x} \\diffp{f}{x,y}";
  const std::vector<ParseOptions> settings = everyExtensionSetting();
  std::vector<std::u16string> expected;
  // The expected dumps are made on this thread before any other starts; afterwards the workers
  // just read them.
  for (const ParseOptions& o : settings) expected.push_back(parseLatex(formula, o).root()->dump());
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int n = 0; n < 4; ++n) {
    // n is captured by value because the loop goes on changing it. Each thread writes its own
    // element of mismatches, so no lock is needed, and the counts are compared after the joins.
    threads.emplace_back([&, n] {
      // Each thread walks the settings from another start, so the shared caches change hands.
      for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < settings.size(); ++i) {
          // Start points are 16 settings apart, so thread 2 begins at index 32 and wraps around at
          // 64.
          const std::size_t k = (i + 16 * n) % settings.size();
          if (parseLatex(formula, settings[k]).root()->dump() != expected[k]) ++mismatches[n];
        }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(ArgumentReader, ArgumentTextMatchesTheTokensOfTheArgument) {
  // Each source is read twice, once into tokens and once as text, also after its first token
  // was lexed and put back, so both readers start from the expander's pending tokens.
  const char* sources[] = {"{H2O} rest",
                           "{2H2 + O2 -> 2H2O}",
                           " {a{b}c}d",
                           "{\\alpha x\\beta}",
                           "{\\alpha{x}}",
                           "{\\, \\;a}",
                           "{x %c\n y}",
                           "{a\n\nb}",
                           "{\\{a\\}}",
                           "{\\verb|}|}",
                           "{a{b}",
                           "{",
                           "x y",
                           "\\alpha",
                           "}",
                           "",
                           "  ",
                           "{\u00e9\u0301\u00b0}",
                           "{{}}{}",
                           "{a  b\\alpha2 c\\beta d}",
                           "{\\alpha{b}c{{d}e}}f"};
  for (const char* source : sources) {
    for (bool putBack : {false, true}) {
      SCOPED_TRACE(std::string(source) + (putBack ? " (put back)" : ""));
      // Builds a fresh lexer and expander for each read and also returns the token that follows,
      // so the readers must agree on where they stop as well as on the text.
      auto reader = [&](auto read) {
        Lexer lexer(u16(source), true);
        MacroTable table(builtinMacros());
        MacroExpander ex(lexer, table, nullptr, nullptr);
        if (putBack) {
          Token first = ex.popRaw();
          if (first.kind != TokenKind::eof) ex.push(first);
          // Clears the end flag after the put-back, so an empty source does not enter the read
          // with it already set.
          ex.atEnd = false;
        }
        auto got = read(ex);
        Token next = ex.popRaw();
        return std::make_tuple(got.text, got.end, got.incomplete, ex.atEnd, next.text,
                               next.span.start);
      };
      auto tokens = reader([](MacroExpander& ex) {
        MacroArgument a = ex.readArgument();
        return pkg::ArgumentText{pkg::text(a), a.end, a.incomplete};
      });
      auto text = reader([](MacroExpander& ex) { return pkg::readArgumentText(ex); });
      EXPECT_EQ(text, tokens);
    }
  }
}

TEST(ExtensionRegistry, EachSetAskedAfterAnyOtherGetsItsOwnCommands) {
  // Every ordered pair of subsets on this thread: the second answer follows one for the first.
  const E all[] = {E::mhchem, E::siunitx, E::physics};
  auto setOf = [&](unsigned mask) {
    std::set<LatexExtension> set;
    for (unsigned i = 0; i < 3; ++i)
      if (mask & (1u << i)) set.insert(all[i]);
    return set;
  };
  // Eight subsets by eight gives 64 pairs. \ce, \SI and \braket stand for mhchem, siunitx and
  // physics; mask 5, for example, must offer \ce and \braket but not \SI, whatever was asked just
  // before.
  for (unsigned before = 0; before < 8; ++before) {
    for (unsigned mask = 0; mask < 8; ++mask) {
      const auto set = setOf(mask);
      SCOPED_TRACE(extensionCacheKey(setOf(before), {}) + " then " + extensionCacheKey(set, {}));
      (void)extensionMacros(setOf(before), {});
      const auto m = extensionMacros(set, {});
      EXPECT_EQ(m->count(u"\\ce") != 0, (mask & 1u) != 0);
      EXPECT_EQ(m->count(u"\\SI") != 0, (mask & 2u) != 0);
      EXPECT_EQ(m->count(u"\\braket") != 0, (mask & 4u) != 0);
    }
  }
}

}  // namespace
}  // namespace zeph::latex
