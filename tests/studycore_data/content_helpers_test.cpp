/*
 * Checks the pieces that turn stored content into something a screen can show: the olympiad record
 * and its JSON forms, the splitter of text, formulas and images, the LaTeX rewriter and the
 * breaker of long formulas. Most tests are tables of an input and the exact result wanted, so a
 * new rule usually means a new row. The tests do not depend on one another. The parser's cache is
 * the one state here that outlasts a call, and one test fills it on purpose.
 */
#include <gtest/gtest.h>

#include "core/models/olympiad.h"
#include "core/utils/latex_sanitizer.h"
#include "core/utils/math_line_breaker.h"
#include "core/utils/rich_content_parser.h"

namespace pexaro {
namespace {

using Seg = RichContentSegment;
using T = RichContentSegmentType;

// ---------------------------------------------------------------- olympiad record

TEST(Olympiad, DefaultsOfTheFlags) {
  // Only four fields are given, so every flag below shows its default: active and inscEscola start
  // true, the others false.
  Olympiad o = Olympiad::fromJson(
      Json{{"id", "1"}, {"slug", "obf"}, {"name", "Olimpíada"}, {"short_name", "OBF"}});
  EXPECT_TRUE(o.active);
  EXPECT_FALSE(o.isFree);
  EXPECT_FALSE(o.inscAluno);
  EXPECT_TRUE(o.inscEscola);
  EXPECT_FALSE(o.hasQuestions);
  EXPECT_FALSE(o.area || o.officialUrl || o.descriptionMd || o.createdAt);

  Json nulls = o.toJson();
  nulls["active"] = nullptr;
  // A stored false must survive. Reading it as "not set" would bring back the default true.
  nulls["insc_escola"] = false;
  Olympiad n = Olympiad::fromJson(nulls);
  EXPECT_TRUE(n.active);  // null takes the default
  EXPECT_FALSE(n.inscEscola);
}

TEST(Olympiad, FullAndLightForms) {
  Json full = Json::parse(R"({"id":"1","slug":"obmep","name":"Olimpíada Brasileira",
    "short_name":"OBMEP","area":"Matemática","description_md":"# Sobre",
    "official_url":"https://example.org","active":false,"is_free":true,"insc_aluno":true,
    "insc_escola":false,"has_questions":true,"created_at":"2024-05-01T10:00:00.000Z",
    "updated_at":"2025-01-02T03:04:05.678Z"})");
  Olympiad o = Olympiad::fromJson(full);
  EXPECT_EQ(o.toJson(), full);  // same keys, same order, same times
  EXPECT_EQ(Olympiad::fromJson(o.toJson()), o);

  Olympiad light = Olympiad::fromJsonLight(full);
  EXPECT_FALSE(light.descriptionMd || light.createdAt || light.updatedAt);
  EXPECT_EQ(light.area, "Matemática");
  Json lj = o.toJsonLight();
  // The full form has 14 keys; the light one drops description_md, created_at and updated_at,
  // which leaves 11.
  EXPECT_EQ(lj.size(), 11u);
  EXPECT_FALSE(lj.contains("description_md") || lj.contains("created_at"));

  // Each row has one fault: no id, a numeric id, a flag given as text, a numeric area, and a time
  // that is no date. Optional fields may be absent, but a wrong type is refused rather than
  // replaced by the default.
  const char* bad[] = {R"({"slug":"a","name":"b","short_name":"c"})",
                       R"({"id":1,"slug":"a","name":"b","short_name":"c"})",
                       R"({"id":"1","slug":"a","name":"b","short_name":"c","active":"yes"})",
                       R"({"id":"1","slug":"a","name":"b","short_name":"c","area":3})",
                       R"({"id":"1","slug":"a","name":"b","short_name":"c","created_at":"ontem"})"};
  for (const char* b : bad)
    EXPECT_THROW(Olympiad::fromJson(Json::parse(b)), RecordFormatError) << b;
}

// ---------------------------------------------------------------- rich content

TEST(RichContentParser, Segments) {
  struct Case {
    const char* text;
    std::vector<Seg> want;
  };
  // Dollar signs are the hard part. The two in "R$ 25,00 e R$ 30,00" could pair up as a formula
  // but stay text, while "R$x$" does open one. A lone dollar, or a pair split by a line break, is
  // also text. Only a "$$" block may span lines, and its outer white space is trimmed, as it is
  // around an image's caption and address.
  const Case cases[] = {
      {"", {}},
      {"Quanto é $x^2$ se x = 3?",
       {{T::text, "Quanto é ", {}}, {T::latexInline, "x^2", {}}, {T::text, " se x = 3?", {}}}},
      {"Custa R$ 25,00 e R$ 30,00", {{T::text, "Custa R$ 25,00 e R$ 30,00", {}}}},
      {"R$x$", {{T::text, "R", {}}, {T::latexInline, "x", {}}}},
      {"$$\\frac{a}{b}$$", {{T::latexBlock, "\\frac{a}{b}", {}}}},
      {"$$\n a = b\n c = d \n$$", {{T::latexBlock, "a = b\n c = d", {}}}},
      {"Preço: \\$5", {{T::text, "Preço: $5", {}}}},
      {"Veja ![ Figura 1 ]( https://x.org/a b.png ) abaixo",
       {{T::text, "Veja ", {}},
        {T::image, "https://x.org/a b.png", "Figura 1"},
        {T::text, " abaixo", {}}}},
      {"![](u)", {{T::image, "u", ""}}},
      {"custa $5 hoje", {{T::text, "custa $5 hoje", {}}}},
      {"a $b\nc$ d", {{T::text, "a $b\nc$ d", {}}}},
  };
  for (const auto& c : cases) {
    // parse returns a pointer to a shared result, so the contents are compared here; the next test
    // compares the pointers themselves.
    EXPECT_EQ(*RichContentParser::parse(c.text), c.want) << c.text;
  }
  EXPECT_TRUE((Seg{T::latexBlock, "x", {}}).isMath());
  EXPECT_FALSE((Seg{T::image, "x", ""}).isMath());
  // Text that is not UTF-8 does not make the parser fail.
  EXPECT_EQ(RichContentParser::parse("\xff$x$")->back(), (Seg{T::latexInline, "x", {}}));
}

TEST(RichContentParser, MemoisesTheLastNinetySixTexts) {
  // Holding first keeps the old result alive after it leaves the cache. Its address therefore
  // cannot be reused, and the inequality below really proves a new parse.
  auto first = RichContentParser::parse("memo $a$");
  EXPECT_EQ(RichContentParser::parse("memo $a$").get(), first.get());
  // "other 0" to "other 95" are 96 new texts, just enough to push "memo $a$" out.
  for (int i = 0; i < 96; ++i) RichContentParser::parse("other " + std::to_string(i));
  EXPECT_NE(RichContentParser::parse("memo $a$").get(), first.get());
  EXPECT_EQ(*RichContentParser::parse("memo $a$"), *first);
  // Addresses come in text order and repeats are kept: 1, 2, 1.
  EXPECT_EQ(RichContentParser::extractImageUrls("![a](1) e ![b](2) e ![c](1)"),
            (std::vector<std::string>{"1", "2", "1"}));
}

// ---------------------------------------------------------------- LaTeX sanitizer

TEST(LatexSanitizer, Rewrites) {
  // Commands match as whole names: \R changes but \Rational does not, and \notag goes while
  // \notagain stays. Removing a command leaves the spaces around it, hence the double spaces in
  // some results. An equation wrapper is dropped altogether, whereas align, gather and alignat
  // become their inner forms, without the star but with any column argument.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"\\sen^2 x + \\cos^2 x = 1", "\\sin^2 x + \\cos^2 x = 1"},
      {"\\begin{equation}x=1\\label{eq:1}\\end{equation}", "x=1"},
      {"\\begin{align*}a&=b\\\\c&=d\\end{align*}", "\\begin{aligned}a&=b\\\\c&=d\\end{aligned}"},
      {"\\begin {gather} a \\nonumber \\end{gather}", "\\begin{gathered} a  \\end{gathered}"},
      {"\\begin{alignat*}{2}x\\end{alignat*}", "\\begin{alignedat}{2}x\\end{alignedat}"},
      {"\\begin{pmatrix}1\\end{pmatrix}", "\\begin{pmatrix}1\\end{pmatrix}"},
      {"x \\in \\R", "x \\in \\mathbb{R}"},
      {"\\Rightarrow \\Rational", "\\Rightarrow \\Rational"},
      {"\\senh x + \\tgh y + \\tg z", "\\sinh x + \\tanh y + \\tan z"},
      {"\\arccossec x, \\cossec x, \\cosec x", "\\operatorname{arccossec} x, \\csc x, \\csc x"},
      {"\\mdc(a,b) \\notag \\notagain", "\\operatorname{mdc}(a,b)  \\notagain"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(sanitizeLatex(in), out) << in;
}

// ---------------------------------------------------------------- display-math line breaker

TEST(MathLineBreaker, Splits) {
  using V = std::vector<std::string>;
  // Relations come first: "a = b + c = d" breaks at both equals signs and leaves "b + c" whole.
  // Plus, minus, \cdot and \times are used only when no relation offers a break. Nothing inside
  // brackets, \left and \right or an environment counts, and a minus right after a relation is a
  // sign. Each continued line starts with "{}", an empty group that makes TeX space the operator
  // as if it had a left side.
  const std::pair<const char*, V> cases[] = {
      {"a = b + c = d", {"a", "{}= b + c", "{}= d"}},
      {"a = b", {"a = b"}},
      {"-x + y - z + w - v", {"-x", "{}+ y", "{}- z", "{}+ w", "{}- v"}},
      {"f(a = b) + g(c = d)", {"f(a = b)", "{}+ g(c = d)"}},
      {"x + y = -z + w", {"x + y", "{}= -z + w"}},
      {"a=1=2=3=4=5=6=7", {"a=1=2=3=4=5=6=7"}},
      {"\\begin{cases}a=b\\\\c=d\\end{cases}", {"\\begin{cases}a=b\\\\c=d\\end{cases}"}},
      {"\\left( a = b \\right) + c \\le d", {"\\left( a = b \\right) + c", "{}\\le d"}},
      {"x \\cdot y \\times \\pi - 1", {"x", "{}\\cdot y", "{}\\times \\pi", "{}- 1"}},
      {"a \\le -b \\cdot c + d", {"a", "{}\\le -b \\cdot c + d"}},
      {"abcdefghijklmnop", {"abcdefghijklmnop"}},
      // A sign at the very start is no break; the operators after it are.
      {"= a + b + c + d", {"= a", "{}+ b", "{}+ c", "{}+ d"}},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(splitDisplayMath(in), want) << in;
  // Whole means the source exactly as given, white space included.
  EXPECT_EQ(splitDisplayMath("  a = b  "), V{"  a = b  "});
}

}  // namespace
}  // namespace pexaro
