// The dev backend's question bank read the way the screens show it: olympiad texts through the
// rich-content split (only $…$ and $$…$$ typeset), ENEM texts as Markdown with nothing typeset.
// Every formula parses strictly and lays out, every text is written for its path, numbers and
// money are pt-BR, alternatives differ by value, each template family's key is recomputed from
// its own numbers, every figure decodes, and the generators reproduce the files.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/utils/rich_content_parser.h"
#include "pexaro_tree_paths.h"
#include "question_bank.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_painter.h"

namespace {

using Json = nlohmann::json;
using pexaro::RichContentParser;
using pexaro::RichContentSegmentType;

// Built from the source tree's path, so the tests read the bank where it is maintained whatever
// directory they run from. The generator test also uses it as the working directory of the
// scripts.
const std::string kBankDir = std::string(PEXARO_SOURCE_DIR) + "/tools/devbackend/data/questions";

// Binary mode keeps the bytes as they are on disk, which the byte comparisons with the generators'
// output rely on. A file that cannot be opened gives an empty string, and Json::parse then throws
// on it.
std::string seedRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Parsed on the first call and kept until the process ends. The reference must stay valid that
// long, because Choices stores pointers to questions inside this document.
const Json& olympiadBank() {
  static const Json doc = Json::parse(seedRead(kBankDir + "/olympiad_questions.json"));
  return doc;
}
const Json& enemBank() {
  static const Json doc = Json::parse(seedRead(kBankDir + "/enem_questions.json"));
  return doc;
}

// How a text reaches the screen.
enum class Path { rich, markdown, plain };

// One text read one way. The same text can appear in two fields with different paths, and each is
// then checked against the rules of its own path.
struct Field {
  std::string where;  // question and field, for failure messages
  std::string text;
  Path path;
};

std::string olympiadName(const Json& q) {
  return "olímpica " + q.at("id").get<std::string>() + " (" + q.value("exam_name", "") + ")";
}
std::string enemName(const Json& q) {
  return "ENEM " + std::to_string(q.at("id").get<long long>());
}

// Flattens both banks into the list that the text tests walk. Fields read with at() are required
// and throw when missing; those read with value() fall back to an empty text or list.
std::vector<Field> seedFields() {
  std::vector<Field> out;
  for (const auto& q : olympiadBank().at("questions")) {
    const std::string name = olympiadName(q);
    // The bank follows the question's Markdown flag; the mock exam and its answer key draw every
    // olympiad text as rich text whatever the flag says, so a text is read both ways.
    const Path own = q.value("markdown", false) ? Path::markdown : Path::rich;
    out.push_back({name + " statement", q.at("statement"), own});
    for (const auto& a : q.at("alternatives"))
      out.push_back({name + " alternative", a.at("text"), own});
    // A question shown as rich text needs no second reading, as its own path is already the
    // exam's. Only a question flagged as Markdown adds these extra fields.
    if (own != Path::rich) {
      out.push_back({name + " statement in the exam", q.at("statement"), Path::rich});
      for (const auto& a : q.at("alternatives"))
        out.push_back({name + " alternative in the exam", a.at("text"), Path::rich});
    }
    out.push_back({name + " solution", q.value("solution", ""), Path::rich});  // never Markdown
    out.push_back({name + " exam_name", q.value("exam_name", ""), Path::plain});
    for (const auto& k : q.value("key_points", Json::array()))
      out.push_back({name + " key point", k.at("label"), Path::plain});
  }
  for (const auto& q : enemBank().at("questions")) {
    const std::string name = enemName(q);
    out.push_back({name + " context", q.at("context"), Path::markdown});
    out.push_back(
        {name + " introduction", q.value("alternatives_introduction", ""), Path::markdown});
    for (const auto& a : q.at("alternatives"))
      out.push_back({name + " alternative", a.at("text"), Path::markdown});
    out.push_back({name + " solution", q.value("solution", ""), Path::markdown});
  }
  return out;
}

// A stretch of text that is wholly math or wholly prose. display is set for block formulas and
// later becomes the layout's displayMode.
struct Piece {
  std::string text;
  bool math = false, display = false;
};

// The parts of a field as its path sees them: formulas only on the rich path; Markdown code
// (fenced blocks and inline spans) left out of the prose checks.
std::vector<Piece> seedPieces(const Field& f) {
  std::vector<Piece> out;
  if (f.path == Path::rich) {
    for (const auto& s : *RichContentParser::parse(f.text)) {
      // An image segment holds neither prose nor a formula, so it is left out of the checks.
      if (s.type == RichContentSegmentType::image) continue;
      out.push_back({s.content, s.isMath(), s.type == RichContentSegmentType::latexBlock});
    }
    return out;
  }
  // The fence alternative comes first: tried second, the opening ``` would lose two of its
  // backticks to an empty inline span. [\s\S] lets a fence run over lines, and the lazy *? ends it
  // at the next fence. The space put in its place keeps the words on either side apart.
  static const std::regex code("```[\\s\\S]*?```|`[^`\\n]*`");
  out.push_back({std::regex_replace(f.text, code, " "), false, false});
  return out;
}

// The search resumes after the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, or the loop would not end.
std::string seedReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Compares ASCII values, so it ignores the locale and is false for the bytes of multi-byte UTF-8
// characters. Superscript digits such as ² therefore do not count as digits.
bool seedDigit(char c) {
  return c >= '0' && c <= '9';
}

// ---- numbers written in the bank

// The numeric value of an alternative, when it is a number: "R$ 1.268,26", "$2{,}5\ \text{A}$",
// "$\dfrac{1}{6}$", "3/10", "1,5 × 10²³", "$1{,}5 \times 10^8$", "$101101_2$", "12h", "`55`".
std::optional<double> seedValueOf(std::string t) {
  // Applied in this order. "R$" has to go before "$", or "R$ 5" would keep its R and no longer
  // start with a number. Superscripts become plain digits, so "1,5 × 10²³" turns into "1,5 ×
  // 1023", which the number pattern below splits again into 10 and the exponent 23.
  static const std::vector<std::pair<std::string, std::string>> marks = {
      {"R$", ""},       {"$", ""},       {"`", ""},
      {"{,}", ","},     {"\\,", ""},     {"\\ ", " "},
      {"\\times", "×"}, {"^\\circ", ""}, {"\\dfrac", "\\frac"},
      {"−", "-"},       {"⁰", "0"},      {"¹", "1"},
      {"²", "2"},       {"³", "3"},      {"⁴", "4"},
      {"⁵", "5"},       {"⁶", "6"},      {"⁷", "7"},
      {"⁸", "8"},       {"⁹", "9"},      {"⁻", "-"}};
  for (const auto& [from, to] : marks) t = seedReplaceAll(t, from, to);
  // By now \dfrac has become \frac, so one pattern serves both: "\frac{1}{6}" becomes "1/6" and
  // goes through the slash branch of the number pattern.
  static const std::regex fracRe(R"(\\frac\{(-?\d+)\}\{(\d+)\})");
  t = std::regex_replace(t, fracRe, "$1/$2");
  // Drops the braces of an exponent, so "10^{-2}" becomes "10^-2", the form the number pattern
  // accepts.
  static const std::regex braced(R"(\^\{(-?\d+)\})");
  t = std::regex_replace(t, braced, "^$1");
  // Must be tried before the decimal pattern, which would read "101101_2" as the number 101101
  // instead of 45 (32 + 8 + 4 + 1).
  static const std::regex binary(R"(^\s*([01]+)_2\b)");
  std::smatch m;
  if (std::regex_search(t, m, binary)) return static_cast<double>(std::stoll(m[1], nullptr, 2));
  // Anchored only at the start, so whatever follows the number is ignored: "12h" gives 12 and "2,5
  // \text{A}" gives 2.5. The groups are the sign, the integer part with or without thousands
  // points, the decimals, a divisor and a power of ten.
  static const std::regex number(
      R"(^\s*(-)?(\d{1,3}(?:\.\d{3})+|\d+)(?:,(\d+))?(?:\s*/\s*(\d+))?(?:\s*×\s*10\^?(-?\d+))?)");
  if (!std::regex_search(t, m, number)) return std::nullopt;
  // Rewrites the pt-BR form for stod: "1.268,26" loses its thousands point and gets a decimal
  // point, giving "1268.26".
  double v = std::stod(seedReplaceAll(m[2], ".", "") + (m[3].matched ? "." + m[3].str() : ""));
  if (m[4].matched) v /= std::stod(m[4]);
  if (m[5].matched) v *= std::pow(10.0, std::stod(m[5]));
  return m[1].matched ? -v : v;
}

// The tolerance is relative for magnitudes above 1 and an absolute 1e-9 below that. Two tiny
// values less than 1e-9 apart therefore count as the same.
bool seedSame(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// ---- one question's alternatives and key

struct Choices {
  // Brings an objective olympiad question and an ENEM question to one shape, so the tests on
  // alternatives and keys need not know which bank a question came from.
  std::string name;
  std::vector<std::string> texts;
  std::vector<int> keys;  // indexes of the alternatives marked right
  // Not owned: points into the bank documents, which live as long as the process.
  const Json* question;
};

std::vector<Choices> seedChoices() {
  std::vector<Choices> out;
  for (const auto& q : olympiadBank().at("questions")) {
    // Written questions have no key among alternatives; their key points have a test of their own.
    if (q.at("type") != "objetiva") continue;
    Choices c{olympiadName(q), {}, {}, &q};
    for (const auto& a : q.at("alternatives")) {
      // The size before the push is the index this alternative is about to get, so the key must be
      // recorded before its text is added.
      if (a.value("correct", false)) c.keys.push_back(static_cast<int>(c.texts.size()));
      // An alternative that is only a picture is told apart by its figure.
      c.texts.push_back(a.contains("image") ? a.at("image").get<std::string>()
                                            : a.at("text").get<std::string>());
    }
    out.push_back(std::move(c));
  }
  for (const auto& q : enemBank().at("questions")) {
    Choices c{enemName(q), {}, {}, &q};
    for (const auto& a : q.at("alternatives")) {
      // The ENEM marks its key by letter on the question, not by a flag on the alternative. A
      // letter that matches no alternative leaves keys empty, which the one-key test reports.
      if (a.at("letter") == q.at("correct")) c.keys.push_back(static_cast<int>(c.texts.size()));
      c.texts.push_back(a.at("text"));
    }
    out.push_back(std::move(c));
  }
  return out;
}

TEST(QuestionBankSeed, HoldsTheWholeBankWithStableCounts) {
  // Adding or removing a question means changing these counts too.
  EXPECT_EQ(olympiadBank().at("questions").size(), 91u);
  EXPECT_EQ(enemBank().at("questions").size(), 84u);
  // The dev backend itself accepts both files.
  EXPECT_NO_THROW(devbackend::checkQuestionBank(olympiadBank(), enemBank(), kBankDir + "/figures"));
}

TEST(QuestionBankSeed, EveryTypesetFormulaParsesStrictlyAndLaysOut) {
  // Strict mode turns doubtful TeX into errors, and without partial results a formula is not
  // accepted for the part of it that could be read.
  zeph::latex::ParseOptions strict;
  strict.strict = zeph::latex::Strict::error;
  strict.partial = false;
  zeph::latex::PangoTextShaper shaper{zeph::latex::MathTextFonts{}};
  int formulas = 0;
  for (const auto& f : seedFields()) {
    for (const auto& p : seedPieces(f)) {
      if (!p.math) continue;
      ++formulas;
      // The parser takes UTF-16. The conversion returns null for invalid UTF-8, which is why the
      // pointer is asserted before the zero-terminated result is copied and freed.
      gunichar2* utf16 = g_utf8_to_utf16(p.text.c_str(), -1, nullptr, nullptr, nullptr);
      ASSERT_NE(utf16, nullptr) << f.where;
      std::u16string source(reinterpret_cast<const char16_t*>(utf16));
      g_free(utf16);
      auto result =
          std::make_shared<const zeph::latex::ParseResult>(zeph::latex::parseLatex(source, strict));
      std::string diagnostics;
      for (const auto& d : result->diagnostics()) diagnostics += d.code + " ";
      // Any diagnostic fails the formula, not just an error; the collected codes go into the
      // failure message.
      EXPECT_TRUE(result->diagnostics().empty())
          << f.where << ": " << p.text << " -> " << diagnostics;
      // A formula with errors has already been reported above, so it is not laid out and reported
      // a second time.
      if (result->hasErrors()) continue;
      zeph::latex::LayoutOptions options;
      options.displayMode = p.display;
      // An exception from the layout is turned into a failure that names the formula, and the loop
      // goes on to the rest of the bank.
      try {
        auto prepared = zeph::latex::prepareFormula(result, options, shaper);
        EXPECT_GT(prepared.layoutAt().box.width, 0) << f.where << ": " << p.text;
      } catch (const std::exception& e) {
        ADD_FAILURE() << f.where << ": " << p.text << " does not lay out: " << e.what();
      }
    }
  }
  // Guards against an empty pass: if the split stopped marking text as math, the loop above would
  // check nothing and still succeed.
  EXPECT_GT(formulas, 300);
}

TEST(QuestionBankSeed, EveryTextIsWrittenForThePathThatShowsIt) {
  static const std::regex command(R"(\\[A-Za-z]+)");
  static const std::regex rawDollar(R"(\$)");
  // Bold marks count anywhere; a pipe, one to six # followed by a space, or "FONTE: " count only
  // at the start of a line, after optional spaces or tabs.
  static const std::regex markdownMarks(R"(\*\*|(^|\n)[ \t]*(\||#{1,6} |FONTE: ))");
  for (const auto& f : seedFields()) {
    if (f.path == Path::rich) {
      for (const auto& p : seedPieces(f)) {
        if (p.math) continue;
        // Outside math a TeX command, a code span or fence, bold marks, a table row or a
        // heading shows as it is written.
        EXPECT_FALSE(std::regex_search(p.text, command)) << f.where << ": " << p.text;
        EXPECT_EQ(p.text.find('`'), std::string::npos) << f.where << ": " << p.text;
        EXPECT_FALSE(std::regex_search(p.text, markdownMarks)) << f.where << ": " << p.text;
      }
    } else {
      // Nothing is typeset here: no TeX, no backslash, no dollar sign but the one of "R$".
      for (const auto& p : seedPieces(f)) {
        EXPECT_EQ(p.text.find('\\'), std::string::npos) << f.where << ": " << p.text;
        // Every "R$" is taken out first, so any dollar sign left is a formula delimiter: "R$ 5 e
        // $x$" still holds "$x$" and fails.
        EXPECT_FALSE(std::regex_search(seedReplaceAll(p.text, "R$", ""), rawDollar))
            << f.where << ": " << p.text;
      }
    }
  }
}

TEST(QuestionBankSeed, TheBankAndTheExamDrawEachOlympiadQuestionAlike) {
  // The exam's card takes an olympiad question as rich text; the bank's card follows the flag.
  for (const auto& q : olympiadBank().at("questions"))
    EXPECT_FALSE(q.value("markdown", false))
        << olympiadName(q) << " is Markdown in the bank but rich text in the exam";
}

TEST(QuestionBankSeed, FormulasWriteDecimalCommasAndListsTheBankWay) {
  // Math joins digits across a bare comma or point into one number: a decimal comma is {,},
  // a list or an argument list is "3,\ 5"; a coefficient 1 is never printed.
  static const std::regex joined(R"(\d\s*[,.]\s*\d)");
  static const std::regex unitCoefficient(R"((^|[\s+=(>-])1\s*[A-Za-z])");
  for (const auto& f : seedFields())
    for (const auto& p : seedPieces(f)) {
      if (!p.math) continue;
      std::string bare = seedReplaceAll(p.text, "{,}", "·");
      EXPECT_FALSE(std::regex_search(bare, joined)) << f.where << ": " << p.text;
      EXPECT_FALSE(std::regex_search(p.text, unitCoefficient)) << f.where << ": " << p.text;
    }
}

// The pt-BR number faults of one piece of prose or math, empty when there is none.
std::vector<std::string> seedNumberFaults(const std::string& s, bool math) {
  // Works in three passes: amounts after "R$", amounts before "reais", then each run of digits.
  // The math flag matters only in the last, because a decimal comma is "{,}" in a formula and ","
  // in prose.
  std::vector<std::string> faults;
  // Money: "R$ 1.234,56" and nothing glued after the cents.
  static const std::regex money(R"(R\$\s*([\d.,]*))");
  // Thousands must be grouped and the cents are required, so "R$ 1234,56" and "R$ 160" are both
  // faults. So is an "R$" with no amount after it.
  static const std::regex wellFormed(R"(\d{1,3}(\.\d{3})*,\d{2})");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), money); it != std::sregex_iterator();
       ++it) {
    std::string amount = (*it)[1];
    size_t after = it->position() + it->length();
    // The pattern also swallows the punctuation that ends a sentence. In "o custo é de R$ 160,00."
    // the last point is dropped and "160,00" is judged. It is dropped only before a space, a line
    // break or the end of the text.
    if (!amount.empty() && (amount.back() == '.' || amount.back() == ',') &&
        (after == s.size() || s[after] == ' ' || s[after] == '\n'))
      amount.pop_back();
    if (!std::regex_match(amount, wellFormed)) faults.push_back("money " + it->str());
  }
  // An amount in reais written as a number has its two decimals.
  static const std::regex reais(R"(([\d.,{}]+)\$?\s+reais)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), reais); it != std::sregex_iterator();
       ++it) {
    std::string n = seedReplaceAll((*it)[1], "{,}", ",");
    // Whole reais such as "75 reais" have no comma and pass. "75{,}6$ reais" becomes "75,6", has
    // one decimal and is a fault.
    size_t comma = n.find(',');
    if (comma != std::string::npos && n.size() - comma - 1 != 2)
      faults.push_back("reais " + it->str());
  }
  // Digit runs: five or more digits are grouped; a decimal has no trailing zero (money and the
  // mantissa of scientific notation aside); prose writes no decimal point.
  for (size_t i = 0; i < s.size();) {
    if (!seedDigit(s[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && seedDigit(s[end])) ++end;
    const std::string run = s.substr(i, end - i);
    // Tells whether this run is the decimal part of a number by what stands before it: "{,}" in a
    // formula, or a comma that itself follows a digit in prose.
    const bool decimals = math ? (i >= 3 && s.compare(i - 3, 3, "{,}") == 0)
                               : (i >= 2 && s[i - 1] == ',' && seedDigit(s[i - 2]));
    // Twelve bytes are enough to recognise either spelling of the power of ten.
    const std::string rest = s.substr(end, 12);
    const bool scientific = rest.rfind(" × 10", 0) == 0 || rest.rfind(" \\times 10", 0) == 0;
    const bool binary = rest.rfind("_2", 0) == 0;
    // A run after a thousands point belongs to a number already begun, so it is not judged as a
    // new integer.
    const bool grouped = !math && i >= 2 && s[i - 1] == '.' && seedDigit(s[i - 2]);
    // "150000" is a fault. "37\,500" passes because the thin space splits it into runs of two and
    // three digits, and "1100100_2" passes as binary.
    if (!decimals && !grouped && run.size() >= 5 && !binary) faults.push_back("ungrouped " + run);
    if (decimals && run.back() == '0' && !scientific) {
      // The zero is allowed when the nearest "R$" is at most 16 bytes back with no space between
      // but the one right after it. In "R$ 160,00" the cents qualify. In "R$ 5 por 7,20" a later
      // space cuts the link, so "7,20" is a fault.
      size_t from = s.rfind("R$", i);
      bool inMoney = from != std::string::npos && i - from <= 16 &&
                     s.substr(from, i - from).find(' ', 3) == std::string::npos;
      if (!inMoney) faults.push_back("trailing zero in " + s.substr(i >= 6 ? i - 6 : 0, 12));
    }
    // A point followed by exactly three digits is read as a thousands point, so "1.000.000" passes
    // at each step and "1.5" is a fault. Formulas are skipped here, as the decimal comma test
    // already covers them.
    if (!math && end + 1 < s.size() && s[end] == '.' && seedDigit(s[end + 1])) {
      size_t digits = end + 1;
      while (digits < s.size() && seedDigit(s[digits])) ++digits;
      if (digits - end - 1 != 3) faults.push_back("decimal point in " + s.substr(i, digits - i));
    }
    // Continues after the run, so each run is judged once and the loop always moves forward.
    i = end;
  }
  return faults;
}

TEST(QuestionBankSeed, MoneyAndNumbersAreWellFormedPortuguese) {
  struct Case {
    std::string text;
    bool math;
    size_t faults;
  };
  // The checker itself, on the faults the bank once had and on their mended forms.
  const std::vector<Case> cases = {
      {"aplicou **R$ 2.000,00,00** em", false, 1},
      {"aplicou **R$ 2.000,00** em", false, 0},
      {"o custo é de R$ 160,00.", false, 0},
      {"150000 cal", false, 1},
      {"7,200 L", false, 1},
      {"0,72 L", false, 0},
      {"87,0%", false, 1},
      {"1,0 × 10²⁴", false, 0},
      {"1.5 h", false, 1},
      {"1.000.000 cm", false, 0},
      {"75{,}6$ reais", true, 1},
      {"37\\,500\\ \\text{cal}", true, 0},
      {"37500\\ \\text{cal}", true, 1},
      {"1100100_2", true, 0},
      {"0{,}50\\ \\text{h}", true, 1},
      {"1{,}0 \\times 10^{-2}", true, 0},
  };
  // Comparing the number of faults, not just their presence, also catches a checker that reports
  // the same slip twice.
  for (const auto& c : cases)
    EXPECT_EQ(seedNumberFaults(c.text, c.math).size(), c.faults) << c.text;
  for (const auto& f : seedFields())
    for (const auto& p : seedPieces(f))
      for (const auto& fault : seedNumberFaults(p.text, p.math))
        ADD_FAILURE() << f.where << ": " << fault << " in " << p.text;
}

TEST(QuestionBankSeed, FiveAlternativesDistinctByValueAndExactlyOneKey) {
  for (const auto& c : seedChoices()) {
    // An assertion, because the pair loops below index exactly five entries.
    ASSERT_EQ(c.texts.size(), 5u) << c.name;
    EXPECT_EQ(c.keys.size(), 1u) << c.name;
    std::vector<std::optional<double>> values;
    for (const auto& t : c.texts) values.push_back(seedValueOf(t));
    // Values are compared only when all five alternatives are numbers, so that "3/10" and "0,3"
    // clash. With one that is not a number, the texts are compared instead.
    bool numeric = std::all_of(values.begin(), values.end(), [](auto& v) { return v.has_value(); });
    for (size_t i = 0; i < 5; ++i)
      for (size_t j = i + 1; j < 5; ++j) {
        if (numeric)
          EXPECT_FALSE(seedSame(*values[i], *values[j]))
              << c.name << ": " << c.texts[i] << " = " << c.texts[j];
        else
          EXPECT_NE(c.texts[i], c.texts[j]) << c.name;
      }
    // A fraction is written reduced.
    static const std::regex fraction(
        R"((?:\\d?frac\{(\d+)\}\{(\d+)\})|(?:^|\s)(\d+)/(\d+)(?:$|\s))");
    for (const auto& t : c.texts) {
      std::smatch m;
      if (!std::regex_search(t, m, fraction)) continue;
      // Groups 1 and 2 come from \frac or \dfrac, groups 3 and 4 from the slash form; only one
      // pair is set per match. For 2/4 the greatest common divisor is 2, so the test fails.
      long a = std::stol(m[1].matched ? m[1].str() : m[3].str());
      long b = std::stol(m[2].matched ? m[2].str() : m[4].str());
      EXPECT_EQ(std::gcd(a, b), 1) << c.name << ": " << t;
    }
  }
}

// ---- each template family's key from its own numbers

double seedNum(const Json& t, const char* key) {
  return t.at(key).get<double>();
}

// After step i, r equals C(n-k+i, i), a whole number, so no division leaves a remainder. For n = 5
// and k = 2 it goes from 4 to 4 * 5 / 2 = 10.
double seedBinom(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Walks the Punnett square of two genotypes and returns the share of offspring of the wanted kind.
// Aa with Aa gives AA, Aa, Aa and aa, so "dominante" is 3/4 and "heterozigoto" 1/2. Any other kind
// is taken as the recessive aa.
double seedOffspring(const std::string& p1, const std::string& p2, const std::string& kind) {
  int hits = 0, all = 0;
  for (char a : p1)
    for (char b : p2) {
      std::string g{a, b};
      // In ASCII 'A' sorts before 'a', so the swap leaves one spelling for the comparison with
      // "Aa".
      if (g[0] > g[1]) std::swap(g[0], g[1]);  // "Aa" whatever the order
      bool hit = kind == "dominante"      ? g.find('A') != std::string::npos
                 : kind == "heterozigoto" ? g == "Aa"
                                          : g == "aa";
      hits += hit;
      ++all;
    }
  return static_cast<double>(hits) / all;
}

// Maps a template's family name to a function that works out the key from the question's own
// parameters, in the unit its alternatives use. A new family needs an entry here, and an entry
// that no question uses fails the recomputation test too.
const std::map<std::string, std::function<double(const Json&)>>& seedFamilies() {
  static const std::map<std::string, std::function<double(const Json&)>> families = {
      {"pitagoras", [](const Json& t) { return std::hypot(seedNum(t, "a"), seedNum(t, "b")); }},
      {"desconto_sucessivo",
       [](const Json& t) {
         // The second discount applies to what the first one left: 20% and then 10% leave 80 * 90
         // / 100 = 72, a total discount of 28%.
         return 100 - (100 - seedNum(t, "d1")) * (100 - seedNum(t, "d2")) / 100;
       }},
      {"combinacao", [](const Json& t) { return seedBinom(t.at("n"), t.at("k")); }},
      {"inclusao_exclusao",
       [](const Json& t) {
         // Counts one by one, so a multiple of both p and q counts once. With n = 10, p = 2 and q
         // = 3 the hits are 2, 3, 4, 6, 8, 9 and 10, which makes 7.
         int n = t.at("n"), p = t.at("p"), q = t.at("q"), count = 0;
         for (int x = 1; x <= n; ++x) count += x % p == 0 || x % q == 0;
         return double(count);
       }},
      {"girard",
       [](const Json& t) { return std::pow(seedNum(t, "sum"), 2) - 2 * seedNum(t, "product"); }},
      {"angulos_poligono", [](const Json& t) { return (seedNum(t, "n") - 2) * 180; }},
      {"dados_soma",
       [](const Json& t) {
         int s = t.at("sum"), count = 0;
         // Ordered pairs are counted, to match the 36 equally likely throws: a sum of 7 has 6 of
         // them, so 1/6.
         for (int a = 1; a <= 6; ++a)
           for (int b = 1; b <= 6; ++b) count += a + b == s;
         return count / 36.0;
       }},
      {"soma_pa",
       [](const Json& t) {
         // Adds the terms one by one instead of using the closed formula.
         double sum = 0;
         for (int i = 0; i < t.at("n").get<int>(); ++i)
           sum += seedNum(t, "a1") + i * seedNum(t, "r");
         return sum;
       }},
      {"muv_distancia",
       [](const Json& t) {
         double v0 = seedNum(t, "v0"), a = seedNum(t, "a"), s = seedNum(t, "t");
         return v0 * s + a * s * s / 2;
       }},
      {"plano_inclinado", [](const Json& t) { return seedNum(t, "g") * seedNum(t, "sin"); }},
      {"circuito_serie",
       [](const Json& t) { return seedNum(t, "u") / (seedNum(t, "r1") + seedNum(t, "r2")); }},
      {"calorimetria",
       [](const Json& t) { return seedNum(t, "mass") * (seedNum(t, "t1") - seedNum(t, "t0")); }},
      {"queda_livre",
       [](const Json& t) { return std::sqrt(2 * seedNum(t, "h") / seedNum(t, "g")); }},
      {"mols", [](const Json& t) { return seedNum(t, "mass") / seedNum(t, "molar_mass"); }},
      {"combustao",
       [](const Json& t) {
         // a CcHhOo + b O2 -> c CO2 + d H2O with a = 2 (doubled again when b is not whole),
         // then reduced.
         int c = t.at("c"), h = t.at("h"), o = t.at("o");
         // Balancing oxygen for two molecules gives 2b = 4c + h - 2o, kept doubled as twiceB so
         // that it stays an integer.
         int a = 2, co2 = 2 * c, h2o = h, twiceB = 4 * c + h - 2 * o;
         int b = twiceB / 2;
         // twiceB is odd when h is odd. Doubling the other coefficients then makes twiceB itself
         // the whole coefficient of O2.
         if (twiceB % 2) a *= 2, co2 *= 2, h2o *= 2, b = twiceB;
         int g = std::gcd(std::gcd(a, b), std::gcd(co2, h2o));
         // The key is the sum of the reduced coefficients. For CH4 they are 2, 4, 2 and 4 before
         // reduction; divided by 2 they add up to 6.
         return double(a + b + co2 + h2o) / g;
       }},
      {"diluicao",
       [](const Json& t) { return seedNum(t, "c1") * seedNum(t, "v1") / seedNum(t, "v2"); }},
      {"ph_acido_forte", [](const Json& t) { return seedNum(t, "exponent"); }},
      {"cruzamento",
       [](const Json& t) { return seedOffspring(t.at("p1"), t.at("p2"), t.at("offspring")); }},
      {"kepler", [](const Json& t) { return std::pow(seedNum(t, "a"), 1.5); }},
      {"soma_laco",
       [](const Json& t) {
         // Runs the loop the question describes: n = 10 with step 3 adds 1 + 4 + 7 + 10 = 22. The
         // step must be positive, or the loop would not end.
         double sum = 0;
         for (int i = 1; i <= t.at("n").get<int>(); i += t.at("step").get<int>()) sum += i;
         return sum;
       }},
      {"binario", [](const Json& t) { return seedNum(t, "value"); }},
      // ENEM
      {"juros_compostos",
       [](const Json& t) {
         double c = seedNum(t, "capital");
         double amount = c * std::pow(1 + seedNum(t, "rate") / 100, seedNum(t, "months"));
         // The amount is rounded to cents before the capital is taken off, so the result is the
         // interest alone: 1000 at 2% for 2 months gives 1040.40 and then 40.40.
         return std::round(amount * 100) / 100 - c;
       }},
      {"escala_mapa", [](const Json& t) { return seedNum(t, "scale") * seedNum(t, "cm") / 1e5; }},
      {"mediana",
       [](const Json& t) {
         auto v = t.at("values").get<std::vector<double>>();
         std::sort(v.begin(), v.end());
         size_t n = v.size();
         // An even count takes the mean of the two middle values of the sorted list. The list must
         // not be empty.
         return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
       }},
      {"volume_cilindro",
       [](const Json& t) {
         return seedNum(t, "pi") * std::pow(seedNum(t, "r"), 2) * seedNum(t, "h") / 1000;
       }},
      {"probabilidade_urna",
       [](const Json& t) {
         return seedNum(t, "red") / (seedNum(t, "blue") + seedNum(t, "red") + seedNum(t, "green"));
       }},
      {"media_conta",
       [](const Json& t) {
         auto v = t.at("values").get<std::vector<double>>();
         // The 0.0 makes the sum a double; an integer start would cut off the decimals at each
         // addition.
         return std::accumulate(v.begin(), v.end(), 0.0) / v.size() * seedNum(t, "tariff");
       }},
      {"piso_placas",
       [](const Json& t) {
         int w = t.at("w"), l = t.at("l"), tile = t.at("tile");
         // The integer divisions below are exact only if the tiles fit both sides. With w = 4, l =
         // 3 and tile = 50 the floor takes 8 * 6 = 48.
         EXPECT_EQ(w * 100 % tile, 0) << "the tiles do not fit the width";
         EXPECT_EQ(l * 100 % tile, 0) << "the tiles do not fit the length";
         return double(w * 100 / tile) * (l * 100 / tile);
       }},
      {"custo_energia",
       [](const Json& t) {
         return seedNum(t, "watts") * seedNum(t, "hours") * seedNum(t, "days") / 1000 *
                seedNum(t, "tariff");
       }},
      {"avogadro",
       [](const Json& t) {
         return seedNum(t, "mass") / seedNum(t, "molar_mass") * seedNum(t, "avogadro");
       }},
      {"velocidade_media", [](const Json& t) { return seedNum(t, "d") / seedNum(t, "t"); }},
      {"heranca_recessiva",
       [](const Json& t) { return 100 * seedOffspring(t.at("p1"), t.at("p2"), "recessivo"); }},
      {"energia_potencial",
       [](const Json& t) { return seedNum(t, "m") * seedNum(t, "g") * seedNum(t, "h"); }},
      {"densidade", [](const Json& t) { return seedNum(t, "population") / seedNum(t, "area"); }},
      {"fuso_horario",
       [](const Json& t) {
         int h = (t.at("hours").get<int>() + t.at("offset").get<int>()) % 24;
         // In C++ the remainder keeps the sign of the dividend, so 1 o'clock with an offset of -3
         // gives -2, which 24 brings to 22.
         return double(h < 0 ? h + 24 : h);
       }},
      {"aumento_percentual",
       [](const Json& t) {
         return (seedNum(t, "p1") - seedNum(t, "p0")) / seedNum(t, "p0") * 100;
       }},
  };
  return families;
}

TEST(QuestionBankSeed, EachTemplateFamilysKeyIsRecomputedFromItsOwnNumbers) {
  std::map<std::string, int> seen;
  for (const auto& c : seedChoices()) {
    const Json& q = *c.question;
    // Questions not made from a template have no numbers to recompute the key from.
    if (!q.contains("template")) continue;
    const Json& t = q.at("template");
    const std::string family = t.at("family");
    ++seen[family];
    // A lookup with find lets an unknown family be reported by question while the rest are still
    // checked.
    auto it = seedFamilies().find(family);
    if (it == seedFamilies().end()) {
      ADD_FAILURE() << c.name << ": unknown family " << family;
      continue;
    }
    // An assertion, because the next line takes the first key without checking.
    ASSERT_EQ(c.keys.size(), 1u) << c.name;
    const std::string& key = c.texts[c.keys[0]];
    auto value = seedValueOf(key);
    ASSERT_TRUE(value) << c.name << ": " << key;
    const double expected = it->second(t);
    // A key in reais is printed to the cent, so half a cent of rounding is allowed. Other keys
    // must match to within floating-point error.
    const double tolerance =
        key.find("R$") != std::string::npos ? 0.005 : 1e-9 * std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(*value, expected, tolerance) << c.name << " (" << family << "): " << key;
  }
  // Every family of the bank was met, the olympiad's and the ENEM's.
  for (const auto& [family, check] : seedFamilies()) EXPECT_GT(seen[family], 0) << family;
}

TEST(QuestionBankSeed, WrittenAnswersScoreStepsOfTheSolutionNotTheStatement) {
  int written = 0;
  for (const auto& q : olympiadBank().at("questions")) {
    if (q.at("type") != "dissertativa") continue;
    ++written;
    const Json& points = q.at("key_points");
    int full = 0;
    for (const auto& p : points) full += p.at("points").get<int>();
    // Repeating the statement earns nothing; the reference solution meets every key point.
    EXPECT_EQ(devbackend::writtenAnswerScore(points, q.at("statement")), 0) << olympiadName(q);
    EXPECT_EQ(devbackend::writtenAnswerScore(points, q.at("solution")), full) << olympiadName(q);
    // Scores each key point alone, so a failure names the label whose keywords the solution does
    // not meet.
    for (const auto& p : points)
      EXPECT_GT(devbackend::writtenAnswerScore(Json::array({p}), q.at("solution")), 0)
          << olympiadName(q) << ": " << p.at("label");
  }
  EXPECT_EQ(written, 6);
  // Whole words: "par" is not found in "para", accents and case do not matter.
  Json parity =
      Json::array({{{"label", "p"}, {"points", 20}, {"keywords", {"um par", "múltiplo de 2"}}}});
  // "um parágrafo" contains the letters of "um par", yet scores nothing because the match has to
  // end at a word boundary.
  EXPECT_EQ(devbackend::writtenAnswerScore(parity, "vale para um parágrafo"), 0);
  EXPECT_EQ(devbackend::writtenAnswerScore(parity, "há UM PAR entre eles"), 20);
  // Matches the keyword "múltiplo de 2" without its accent and with the 2 inside dollar signs. One
  // keyword of the list is enough for the full 20 points.
  EXPECT_EQ(devbackend::writtenAnswerScore(parity, "há um multiplo de $2$"), 20);
}

TEST(QuestionBankSeed, ExamsNumbersAndAreasAreThoseOfTheRealExams) {
  std::map<std::string, std::set<int>> numbers;
  for (const auto& q : olympiadBank().at("questions")) {
    const int level = q.at("level"), stage = q.at("stage"), number = q.at("question_number");
    EXPECT_GE(level, 1) << olympiadName(q);
    const std::string exam = q.at("exam_name");
    EXPECT_NE(exam.find("– Nível " + std::to_string(level)), std::string::npos) << exam;
    // insert reports false in second when the number is already in this exam's set, which is how a
    // repeated question number shows up.
    EXPECT_TRUE(numbers[exam].insert(number).second) << exam << " has two questions " << number;
    if (q.at("olympiad") == "obmep" && stage == 2) {
      // The OBMEP's second phase is six written problems.
      EXPECT_EQ(q.at("type"), "dissertativa") << olympiadName(q);
      EXPECT_LE(number, 6) << olympiadName(q);
    }
  }
  for (const auto& q : enemBank().at("questions")) {
    const int index = q.at("index");
    const std::string area = q.at("discipline");
    // The language is a string only for foreign-language questions, and it is tested before the
    // area, so those are held to numbers 1 to 5 whatever their discipline.
    const bool foreign = q.at("language").is_string();
    const auto [first, last] = foreign                       ? std::pair{1, 5}
                               : area == "linguagens"        ? std::pair{6, 45}
                               : area == "ciencias-humanas"  ? std::pair{46, 90}
                               : area == "ciencias-natureza" ? std::pair{91, 135}
                                                             : std::pair{136, 180};
    EXPECT_GE(index, first) << enemName(q);
    EXPECT_LE(index, last) << enemName(q);
  }
}

TEST(QuestionBankSeed, EveryNamedFigureIsPresentAndDecodes) {
  // A set, so a figure used by several questions is counted and decoded once.
  std::set<std::string> names;
  for (const auto& q : olympiadBank().at("questions")) {
    for (const auto& f : q.value("figures", Json::array())) names.insert(f);
    for (const auto& a : q.value("alternatives", Json::array()))
      if (a.contains("image")) names.insert(a.at("image").get<std::string>());
  }
  for (const auto& q : enemBank().at("questions"))
    for (const auto& f : q.value("files", Json::array())) names.insert(f);
  EXPECT_EQ(names.size(), 15u);
  for (const auto& name : names) {
    GError* error = nullptr;
    // Which formats decode depends on the loaders gdk-pixbuf finds on the machine, so a failure
    // here can also mean a missing loader.
    GdkPixbuf* image = gdk_pixbuf_new_from_file((kBankDir + "/figures/" + name).c_str(), &error);
    ASSERT_NE(image, nullptr) << name << ": " << (error ? error->message : "");
    EXPECT_GT(gdk_pixbuf_get_width(image), 100) << name;
    EXPECT_GT(gdk_pixbuf_get_height(image), 100) << name;
    g_object_unref(image);
  }
}

TEST(QuestionBankSeed, TheGeneratorsReproduceTheFiles) {
  gchar* python = g_find_program_in_path("python3");
  if (!python) GTEST_SKIP() << "python3 is not installed";
  // The scripts write into a fresh temporary directory, so the bank's own files are left untouched
  // for the comparison.
  gchar* out = g_dir_make_tmp("pexaro-bank-XXXXXX", nullptr);
  ASSERT_NE(out, nullptr);
  for (const char* script : {"gen_olympiad.py", "gen_enem.py", "gen_figures.py"}) {
    // The script names are relative and resolve because the bank directory is the child's working
    // directory. The list must end in a null pointer.
    const gchar* argv[] = {python, script, "--out", out, nullptr};
    gint status = -1;
    gchar* err = nullptr;
    ASSERT_TRUE(g_spawn_sync(kBankDir.c_str(), const_cast<gchar**>(argv), nullptr,
                             G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &err, &status,
                             nullptr));
    // A successful spawn only means the script started; its exit status is checked separately,
    // with its error output as the message.
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << script << ": " << err;
    g_free(err);
  }
  for (const std::string file : {"olympiad_questions.json", "enem_questions.json"}) {
    // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two whole
    // files.
    EXPECT_TRUE(seedRead(kBankDir + "/" + file) == seedRead(std::string(out) + "/" + file))
        << file << " is not the output of its generator";
    // g_rmdir removes only an empty directory, so each generated file is deleted once it has been
    // compared.
    g_remove((std::string(out) + "/" + file).c_str());
  }
  const std::string chart = "grafico_barras_consumo.png";
  EXPECT_TRUE(seedRead(kBankDir + "/figures/" + chart) == seedRead(std::string(out) + "/" + chart))
      << chart << " is not the output of gen_figures.py";
  g_remove((std::string(out) + "/" + chart).c_str());
  g_rmdir(out);
  g_free(out);
  g_free(python);
}

// ---- a bank file the dev backend must refuse

Json seedOlympiadFixture() {
  // The smallest olympiad bank that the checks accept: an objective question with one key and a
  // figure that exists, and a written one without alternatives. Each call returns a new document
  // that a case may change freely.
  return Json::parse(R"({"olympiads": [], "subjects": [], "questions": [
    {"id": "q-sem-figura", "exam_name": "OBF 2020 – 1ª fase – Nível 1", "question_number": 3,
     "type": "objetiva", "figures": ["plano_inclinado.svg"],
     "alternatives": [{"id": "a", "text": "1", "correct": true}, {"id": "b", "text": "2"}]},
    {"id": "q-escrita", "type": "dissertativa", "alternatives": []}]})");
}
Json seedEnemFixture() {
  return Json::parse(R"({"questions": [
    {"id": 7001, "correct": "B", "files": [],
     "alternatives": [{"letter": "A", "text": "1"}, {"letter": "B", "text": "2"}]}]})");
}

TEST(QuestionBankSeed, ABankWithABrokenQuestionIsRefusedNamingIt) {
  const std::string figures = kBankDir + "/figures";
  // Shows that the untouched fixtures are accepted, so a refusal below comes from the one change
  // its case makes.
  ASSERT_NO_THROW(devbackend::checkQuestionBank(seedOlympiadFixture(), seedEnemFixture(), figures));
  // breakIt makes a single change to either bank, and named lists the fragments that the refusal
  // must contain, so that whoever reads it can find the question.
  struct Case {
    const char* what;
    std::function<void(Json& olympiad, Json& enem)> breakIt;
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"olympiad question without a key",
       [](Json& o, Json&) { o["questions"][0]["alternatives"][0]["correct"] = false; },
       {"q-sem-figura", "OBF 2020 – 1ª fase – Nível 1", "sem gabarito"}},
      {"olympiad question with two keys",
       [](Json& o, Json&) { o["questions"][0]["alternatives"][1]["correct"] = true; },
       {"q-sem-figura", "mais de uma"}},
      {"olympiad figure missing",
       [](Json& o, Json&) { o["questions"][0]["figures"] = {"nao_existe.svg"}; },
       {"q-sem-figura", "nao_existe.svg"}},
      {"olympiad alternative picture missing",
       [](Json& o, Json&) { o["questions"][0]["alternatives"][1]["image"] = "reta_sumida.svg"; },
       {"q-sem-figura", "reta_sumida.svg", "alternativa"}},
      {"ENEM question without a key",
       [](Json&, Json& e) { e["questions"][0].erase("correct"); },
       {"ENEM 7001", "sem gabarito"}},
      {"ENEM key outside the alternatives",
       [](Json&, Json& e) { e["questions"][0]["correct"] = "E"; },
       {"ENEM 7001", "gabarito E fora das alternativas (A, B)"}},
      {"ENEM figure missing",
       [](Json&, Json& e) { e["questions"][0]["files"] = {"grafico_sumido.png"}; },
       {"ENEM 7001", "grafico_sumido.png"}},
  };
  for (const auto& c : cases) {
    // Fresh fixtures for each case keep one case's damage out of the next.
    Json olympiad = seedOlympiadFixture(), enem = seedEnemFixture();
    c.breakIt(olympiad, enem);
    try {
      devbackend::checkQuestionBank(olympiad, enem, figures);
      // Reached only when the check did not throw. An exception that is not a std::runtime_error,
      // such as one from the JSON library, is not caught below and fails the test too.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      for (const auto& part : c.named)
        EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
  }
}

}  // namespace
