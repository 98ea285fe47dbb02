/*
 * Checks the macro table directly, without a lexer or an expander. Most tests set meanings at some
 * group depth, close the group and compare the pointer that lookup returns, so they test identity
 * and not equal text. The others cover the order of the lookup layers, the scoped state values,
 * and the parsing of a macro body.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace zeph::latex {
namespace {

using testing::u16;

MacroPtr text(const char16_t* s) {
  return TokenMacro::parse(s);
}

TEST(MacroTable, GroupsUndoLocalDefinitionsAndKeepGlobalOnes) {
  MacroTable t(builtinMacros());
  auto a = text(u"A"), b = text(u"B"), c = text(u"C");
  t.beginGroup();
  t.set(u"\\x", a);
  t.set(u"\\x", b);  // second redefinition in the same group saves nothing
  t.beginGroup();
  // The global flag is set two groups deep, so this entry has to survive both endGroup calls
  // below.
  t.set(u"\\g", c, true);
  t.endGroup();
  EXPECT_EQ(t[u"\\g"], c);
  t.endGroup();
  // \x had no meaning before the outer group, so undoing it gives null and also takes the name out
  // of definedNames.
  EXPECT_EQ(t[u"\\x"], nullptr);
  EXPECT_EQ(t[u"\\g"], c);
  EXPECT_EQ(t.definedNames(), std::vector<std::u16string>{u"\\g"});
  t.endGroup();  // no group open: nothing happens
}

TEST(MacroTable, RestoresMeaningFromBeforeTheFirstRedefinition) {
  MacroTable t(builtinMacros());
  auto a = text(u"A"), b = text(u"B");
  t.set(u"\\x", a);
  t.beginGroup();
  t.set(u"\\x", b);
  // The group must still restore a, the meaning at its start, and not b, the one this call
  // replaces.
  t.set(u"\\x", text(u"C"));
  t.endGroup();
  EXPECT_EQ(t[u"\\x"], a);
}

TEST(MacroTable, NullEntryHidesSharedMapsAndFallbacksDoNotCountAsOwn) {
  MacroTable t(builtinMacros());
  auto fallbacks = std::make_shared<MacroMap>();
  (*fallbacks)[u"\\onlyfallback"] = text(u"F");
  t.setFallbacks(MacroTable::fixedMacros(fallbacks));
  // Lookup reaches the fallback layer, but hasOwn does not count it, so a caller can tell a
  // fallback from a real definition.
  EXPECT_NE(t[u"\\onlyfallback"], nullptr);
  EXPECT_FALSE(t.hasOwn(u"\\onlyfallback"));
  EXPECT_TRUE(t.hasOwn(u"\\def"));
  // A null entry is a meaning of its own: it hides the built-in \def without touching the shared
  // map, which other tables also use.
  t.set(u"\\def", nullptr);
  EXPECT_EQ(t[u"\\def"], nullptr);
  EXPECT_FALSE(t.hasOwn(u"\\def"));
}

TEST(MacroTable, BuiltinRedefinedInsideGroupLeavesNoUserEntry) {
  // A group that redefined \theequation must not make it look user-defined afterwards.
  MacroTable t(builtinMacros());
  // The pointer is kept so that the check after the group proves the shared built-in is back, not
  // a copy with the same text.
  auto builtin = t[u"\\theequation"];
  t.beginGroup();
  t.set(u"\\theequation", text(u"X"));
  EXPECT_TRUE(t.hasUserDefinition(u"\\theequation"));
  t.endGroup();
  EXPECT_EQ(t[u"\\theequation"], builtin);
  EXPECT_FALSE(t.hasUserDefinition(u"\\theequation"));
  EXPECT_TRUE(t.definedNames().empty());
}

// State values follow the group rules of macros: the local "k" vanishes with its group, while the
// global "g" stays.
TEST(MacroTable, StateIsScopedLikeDefinitions) {
  MacroTable t(builtinMacros());
  EXPECT_FALSE(t.hasState());
  t.beginGroup();
  t.setState("k", 1);
  t.setState("g", 2, true);
  t.endGroup();
  EXPECT_EQ(t.state("k"), nullptr);
  ASSERT_NE(t.state("g"), nullptr);
  EXPECT_EQ(std::any_cast<int>(*t.state("g")), 2);
}

TEST(MacroTable, MergedLookupAgreesWithTheChainAndCacheStaysBounded) {
  auto ext = std::make_shared<MacroMap>();
  auto mine = text(u"E");
  (*ext)[u"\\def"] = mine;  // extensions win over the built-in map
  MacroTable fixed(builtinMacros());
  fixed.setExtensions(MacroTable::fixedMacros(ext));
  MacroTable unfixed(builtinMacros());
  // This copy does not go through fixedMacros but holds the same macro pointers, so both ways of
  // looking up have to return identical results.
  unfixed.setExtensions(ext->size() ? std::make_shared<MacroMap>(*ext) : nullptr);
  EXPECT_EQ(fixed[u"\\def"], mine);
  EXPECT_EQ(unfixed[u"\\def"], mine);
  EXPECT_EQ(fixed[u"\\gdef"], unfixed[u"\\gdef"]);
  // Twenty separate extension maps are more than the 16 merged tables the cache may hold, so the
  // bound is really put to use.
  for (int i = 0; i < 20; ++i) {
    auto m = std::make_shared<MacroMap>();
    (*m)[u"\\k"] = text(u"K");
    MacroTable t(builtinMacros());
    t.setExtensions(MacroTable::fixedMacros(m));
    ASSERT_NE(t[u"\\k"], nullptr);
    EXPECT_LE(MacroTable::mergedCacheSize(), 16u);
  }
}

TEST(TokenMacro, HighestParameterAndLazyBody) {
  // The digit after "##" counts as well, so "##9" makes the result 9, and "#0" does not raise it.
  EXPECT_EQ(TokenMacro::highestParameter(u"#1 and #3, ##9? #0"), 9);
  EXPECT_EQ(TokenMacro::highestParameter(u"none"), 0);
  auto m = TokenMacro::parse(u"\\frac{#1}{#2}");
  EXPECT_EQ(m->numArgs(), 2);
  // The nine tokens are \frac, four braces, and a # and a digit for each of the two parameters.
  EXPECT_EQ(m->body().size(), 9u);
  // Equal addresses show that the body is kept after the first call and not built anew.
  EXPECT_EQ(&m->body(), &m->body());
}

// A group that ends leaves its save slot for the next group at the same depth: nothing it
// saved may come back when that slot is used again.
TEST(MacroTable, GroupAtAReusedDepthRestoresOnlyWhatItSaved) {
  MacroTable t(builtinMacros());
  auto a = text(u"A"), b = text(u"B"), c = text(u"C");
  t.set(u"\\x", a);
  t.beginGroup();
  t.beginGroup();
  t.set(u"\\x", b);
  t.setState("k", 1);
  t.endGroup();
  EXPECT_EQ(t[u"\\x"], a);
  EXPECT_EQ(t.state("k"), nullptr);
  t.set(u"\\x", c);  // in the outer group
  t.setState("k", 2);
  t.beginGroup();  // the inner depth again
  t.set(u"\\y", b);
  t.endGroup();
  // If the save slot still held the first inner group's record, closing this group would put \x
  // back to a and lose c.
  EXPECT_EQ(t[u"\\x"], c);
  EXPECT_EQ(t[u"\\y"], nullptr);
  ASSERT_NE(t.state("k"), nullptr);
  EXPECT_EQ(std::any_cast<int>(*t.state("k")), 2);
  EXPECT_EQ(t.depth(), 1u);
  t.endGroup();
  EXPECT_EQ(t.depth(), 0u);
  EXPECT_EQ(t[u"\\x"], a);
  EXPECT_EQ(t.state("k"), nullptr);
  // \x was set before any group and remains; \y was local to the inner group and must not linger
  // as a name.
  EXPECT_EQ(t.definedNames(), std::vector<std::u16string>{u"\\x"});
}

}  // namespace
}  // namespace zeph::latex
