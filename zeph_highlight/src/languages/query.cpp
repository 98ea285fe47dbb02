// SQL and GraphQL.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Describes two query languages as ordered rule lists that give regex matches a scope. Each
// function builds its grammar on the first call in a function-local static, so later calls return
// the same shared object. Narrow patterns stand ahead of broad ones that could match at the same
// place, and word lists carry fallback patterns for names they do not contain.
const GrammarPtr& sqlGrammar() {
  // A doubled quote stays inside a string: in 'it''s' the end pattern refuses the first inner
  // quote because another follows, and the '' rule takes both. Dollar quoting repeats its tag, so
  // $body$ closes only at $body$. The lookbehind on variables rejects the second colon of a::int,
  // which leaves the cast to the operator rule.
  static const GrammarPtr g = grammar(
      "sql",
      {
          tok("--.*$", "comment"),
          reg("/\\*", "\\*/", {.scope = "comment"}),
          reg("(?:[NEBX]|U&)?'", "'(?!')",
              {.scope = "string", .rules = {tok("''", "string.escape")}}),
          reg("\\$([A-Za-z_]\\w*)?\\$", "\\$\\1\\$", {.scope = "string", .endUsesBegin = true}),
          reg("\"", "\"", {.scope = "property"}),
          reg("`", "`", {.scope = "property"}),
          reg("\\[(?=[^\\]\\n]*\\])", "\\]", {.scope = "property"}),
          tok("(?<![\\w.])(?:0x[0-9a-f]+|(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:e[+-]?\\d+)?)(?![\\w])",
              "number"),
          tok("(?<![\\w:])[:@$][A-Za-z_]\\w*|\\?|\\$\\d+", "variable"),
          keywords(
              {{"keyword",
                "add all alter and any as asc begin between by cascade case check column commit "
                "constraint create cross database default delete desc distinct drop else end "
                "except exists explain foreign from full function grant group having if in index "
                "inner insert intersect into is join key left like limit natural not offset on "
                "or order outer primary procedure references replace returning revoke right "
                "rollback select set table then to transaction trigger truncate union unique "
                "update using values view when where with recursive over partition window "
                "ilike"},
               {"literal", "true false null unknown"},
               {"type.builtin",
                "int integer smallint bigint serial bigserial decimal numeric real float double "
                "precision char varchar text boolean bool date time timestamp timestamptz "
                "interval uuid json jsonb bytea blob money varbinary"}},
              {{"[A-Za-z_]\\w*(?=\\s*\\()", "function"}}),
          tok("[+\\-*/%=<>!|&~^]+|::", "operator"),
      });
  return g;
}

// The triple quote precedes the single one, since """ would otherwise read as an empty string plus
// an opening quote. Names before a colon precede the keywords, so a field written type: becomes a
// property.
const GrammarPtr& graphqlGrammar() {
  static const GrammarPtr g = grammar(
      "graphql",
      {
          lineComment("#"),
          str("\"\"\"", {.escape = "\\", .multiline = true}),
          str("\"", {.escape = "\\"}),
          tok("\\$[A-Za-z_]\\w*", "variable"),
          annotation(),
          numbers(),
          tok("[A-Za-z_]\\w*(?=\\s*:)", "property"),
          keywords({{"keyword",
                     "query mutation subscription fragment on type interface union enum input "
                     "scalar schema extend implements directive repeatable"},
                    {"literal", "true false null"},
                    {"type.builtin", "Int Float String Boolean ID"}},
                   {{"__[A-Za-z]\\w*", ""}, kTypeFallback, kCallFallback}),
          tok("[!=|&:]|\\.\\.\\.", "operator"),
      });
  return g;
}

}  // namespace zeph::highlight::lang
