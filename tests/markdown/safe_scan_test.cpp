// The safe-length scan resumed over a growing text must give the answer of a scan of the whole
// text at every step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markdown/stream_hold.h"

using markdown::U16;
using markdown::U16View;

namespace {

const markdown::MarkdownHtml& html() {
  return markdown::MarkdownHtml::defaults();
}

std::string ascii(U16View t) {
  std::string s;
  for (char16_t c : t) s += c < 128 ? static_cast<char>(c) : '?';
  return s;
}

// Feeds `text` in pieces of the given sizes (cycled) and compares every step. With `likeTail`
// the calls look like the streamed tail's: the text is cut where an open formula starts and
// only what lies before the math scan's resume point is promised to stay.
void expectResumedEqualsWhole(U16View text, const std::vector<size_t>& sizes, bool dollar,
                              bool likeTail) {
  // The scan state and the math resume point live across all steps of one feed. Creating them
  // inside the loop would make each call a scan from the start, and the comparison would no longer
  // exercise resuming.
  markdown::InlineSafeScan scan;
  size_t mathResume = 0;
  size_t end = 0, k = 0;
  while (end < text.size()) {
    // The sizes repeat from the start when they run out, and the last piece is clipped to the
    // text: 10 units with size 7 give prefixes of 7 and 10. Every size must be at least 1, or the
    // loop might not end.
    end = std::min(text.size(), end + sizes[k++ % sizes.size()]);
    U16View prefix = text.substr(0, end);
    U16View passed = prefix;
    // In a plain feed the text only grows, so the whole prefix can be promised to stay. The
    // likeTail branch lowers this promise.
    size_t keep = end;
    if (likeTail) {
      // This call also moves mathResume forward for the next step. Its answer is checked against
      // the scan from the start first, because a wrong cut here would feed the wrong text to both
      // safe-length calls below and they could still agree.
      auto open = markdown::completeOpenMathFrom(prefix, dollar, mathResume);
      auto wholeOpen = markdown::completeOpenMath(prefix, dollar);
      ASSERT_EQ(open.has_value(), wholeOpen.has_value()) << "open math after " << end;
      if (open) {
        ASSERT_EQ(open->start, wholeOpen->start) << "open math after " << end;
        ASSERT_TRUE(open->text == wholeOpen->text) << "open math after " << end;
      }
      // The cut can make the passed text shorter than in the step before, and a closer that
      // arrives later brings the removed part back. The resumed scan therefore has to cope with
      // text that shrinks and grows again.
      if (open) passed = prefix.substr(0, open->start);
      keep = mathResume;
    }
    // The scan without state is the reference. It gets the same cut text and settings as the
    // resumed one, so a difference can only come from the carried state or the promised length.
    size_t whole = markdown::inlineSafeLength(passed, dollar, html());
    size_t resumed = markdown::inlineSafeLengthFrom(passed, dollar, html(), scan, keep);
    ASSERT_EQ(resumed, whole) << "after " << passed.size() << " units of \"" << ascii(text)
                              << "\" (dollar " << dollar << ")";
  }
}

void expectEveryFeed(U16View text) {
  // Runs 16 feeds for each text: two dollar settings, two call styles and four size lists. Size 1
  // stops at every possible boundary, including between the halves of a surrogate pair, while the
  // larger sizes let whole constructs arrive in one step.
  for (bool dollar : {true, false})
    for (bool likeTail : {false, true})
      for (std::vector<size_t> sizes : {std::vector<size_t>{1}, {7}, {40}, {3, 1, 11, 2, 29, 5}})
        expectResumedEqualsWhole(text, sizes, dollar, likeTail);
}

// Long enough that the constructs fall both inside and outside the last 160 units that holds
// look at, and that the scans keep checkpoints well before the end.
U16 padded(const char16_t* piece) {
  // The filler is 50 units long. Four copies put 200 units before the first piece, and the five
  // copies after it add 250, so the first piece is already out of the 160-unit window when the
  // second one begins.
  U16 filler = u"Texto comum de uma resposta, sem nada que segure. ";
  U16 t;
  for (int i = 0; i < 4; ++i) t += filler;
  t += piece;
  for (int i = 0; i < 5; ++i) t += filler;
  t += piece;
  return t;
}

TEST(InlineSafeScan, ResumedScanMatchesWholeScanForEachHeldConstruct) {
  const char16_t* pieces[] = {
      u"**negrito** e **aberto",
      u"*ênfase* e *aberta e ***tripla***",
      u"_sublinhado_ e _aberto e snake_case",
      u"~~riscado~~ e ~~aberto",
      u"`código` e ``com ` dentro`` e `aberto",
      u"``` três crases sem fim",
      u"[link](http://exemplo.com) e [aberto](http://x e [rótulo",
      u"![imagem](a.png) e ![aberta](b",
      u"<b>negrito</b> e <i>itálico e <code>x < y</code> e <span",
      u"<!-- comentário --> e <!-- aberto",
      u"$x^2$ e $y e R$ 10,00 e $5 e $6 e $$ bloco $$ e $$ aberto",
      u"\\(a+b\\) e \\(aberto e \\[x\\] e \\[aberto",
      u"\\* \\_ \\` \\$ \\\\( e termina em \\",
      u"linha\n* item\n- outro\n1. número\n2) \n* * *\n***\n",
      u"| a | b |\n|---|---|\n| 1 | 2 |\n| 3",
      u"[^1]: nota\n[rótulo]:\n  http://x\n",
      u"título\n===\noutro\n---\n",
      u"emoji 😀 _😀_ e *😀*",
      // A closing underscore run before a symbol, met with the surrogate pair half there.
      u"abre _palavra_😀 e _outra_😀 fim",
      u"a $b\nc$ e `x\ny` e **p\nq**",
  };
  // Each piece runs bare, where it sits at the start of the text, and padded, where a resumed scan
  // has a long stretch behind it.
  for (const char16_t* p : pieces) {
    SCOPED_TRACE(ascii(p));
    expectEveryFeed(p);
    expectEveryFeed(padded(p));
  }
}

TEST(InlineSafeScan, ResumedScanMatchesWholeScanOnRandomTexts) {
  const char16_t* tokens[] = {u"**",
                              u"*",
                              u"_",
                              u"`",
                              u"``",
                              u"$",
                              u"$$",
                              u"\\(",
                              u"\\)",
                              u"\\[",
                              u"\\]",
                              u"\\",
                              u"[",
                              u"](",
                              u")",
                              u"<b>",
                              u"</b>",
                              u"<code>",
                              u"</code>",
                              u"<!--",
                              u"-->",
                              u"<",
                              u"|",
                              u"\n",
                              u" ",
                              u"a",
                              u"5",
                              u"x",
                              u"~~",
                              u"-",
                              u":",
                              u"1.",
                              u"R$ 10",
                              u"é",
                              u"😀",
                              u"[^1]: ",
                              u"===",
                              u"<span",
                              u" * ",
                              u"texto comum ",
                              u"| a | b |\n",
                              u"|---|\n",
                              u"<a href=\"x\">",
                              u"</a>",
                              u"x_y",
                              u"\\*",
                              u"\\$",
                              u"\\`",
                              u"12,50"};
  // The fixed seed and the plain modulo make the same texts on every platform; the standard
  // distributions may differ between library implementations, which would make a failure hard to
  // repeat.
  std::mt19937 rng(29);
  for (int it = 0; it < 300; ++it) {
    U16 t;
    size_t count = 1 + rng() % 160;
    for (size_t k = 0; k < count; ++k) t += tokens[rng() % std::size(tokens)];
    std::vector<size_t> randomSizes;
    for (int k = 0; k < 16; ++k) randomSizes.push_back(1 + rng() % 60);
    for (bool dollar : {true, false})
      for (bool likeTail : {false, true})
        for (const auto& sizes : {std::vector<size_t>{1}, {7}, {40}, randomSizes}) {
          expectResumedEqualsWhole(t, sizes, dollar, likeTail);
          // A failed ASSERT in the helper returns only from the helper. Without this check the
          // loops would go on and bury the first difference under later ones.
          if (HasFatalFailure()) return;
        }
  }
}

TEST(InlineSafeScan, StartsOverWhenCutBackOrScannedWithOtherSettings) {
  markdown::InlineSafeScan scan;
  // Captures the one scan object by reference, so each call below starts from the state the
  // previous call left. The order of the calls is part of the test.
  auto expectWhole = [&](U16View t, bool dollar, const char* what) {
    EXPECT_EQ(markdown::inlineSafeLengthFrom(t, dollar, html(), scan, t.size()),
              markdown::inlineSafeLength(t, dollar, html()))
        << what;
  };
  U16 a = u"um texto comum que continua por um bom pedaço e abre **negrito";
  expectWhole(a, true, "first");
  // Shorter than what the last call kept.
  expectWhole(U16View(a).substr(0, 20), true, "shorter");
  // Dollars counted, then not.
  U16 d = u"um texto comum que continua por um bom pedaço e abre $x";
  expectWhole(d, true, "dollars");
  // Same text, same length, only the dollar setting differs. State gathered while dollars counted
  // as math must not shape this answer.
  expectWhole(d, false, "no dollars");
}

}  // namespace

namespace {

// Prices that refuse to pair, and a closer refused as a price that must not open later.
const char16_t* kPricePieces[] = {
    u"pagou $5 e $6 pelo item e $7 depois",
    u"o caderno custa R$5 e a caneta R$6, e R$ 5 e R$ 6 também",
    u"de $5,00 a $6.50 e de $1,5bn a $2bn e de $3k a $4M e $5b e $6ba",
    u"$5 e $6$x$ e $5 e $$6 e $5$ e $ $ e $5 \\$ e $6",
    u"$$x$$$y e $$z$$$5 e $$w$$$5a",
    u"$5 e `$6` e $7 e `x $8` fim",
    u"$5 e \\($6\\) e $7",
    u"$5 e\n$6 e $7\ne $8",
    u"10$ e 20$ e a$b$ e 3$ x",
    u"$5 e $6 e $x$ fim e $5 e $6 `c` $y$",
};

TEST(InlineSafeScan, ResumedScanMatchesWholeScanPastPrices) {
  for (const char16_t* p : kPricePieces) {
    SCOPED_TRACE(ascii(p));
    expectEveryFeed(p);
    expectEveryFeed(padded(p));
  }
}

TEST(InlineSafeScan, ResumedScanMatchesWholeScanOnPriceHeavyRandomTexts) {
  // Joined at random, these give prices such as "R$" + "5" or "$" + "12" + "k" right beside
  // dollars that can pair, as well as escapes, code and line ends that interrupt a pair.
  const char16_t* tokens[] = {u"$",  u"$$",  u"R$",  u"5",  u"12",  u",",   u".",  u"5,00",
                              u"bn", u"k",   u"b",   u"a",  u" ",   u" e ", u"\n", u"\\",
                              u"`",  u"\\(", u"\\)", u"**", u"<b>", u"x_",  u"😀",  u"texto "};
  std::mt19937 rng(2929);
  for (int it = 0; it < 300; ++it) {
    U16 t;
    size_t count = 1 + rng() % 120;
    for (size_t k = 0; k < count; ++k) t += tokens[rng() % std::size(tokens)];
    for (bool likeTail : {false, true})
      for (const auto& sizes : {std::vector<size_t>{1}, {7}, {3, 1, 11, 2, 29, 5}}) {
        // Dollar math stays on here, since the price rules under test concern dollars that could
        // open or close a formula.
        expectResumedEqualsWhole(t, sizes, true, likeTail);
        if (HasFatalFailure()) return;
      }
  }
}

// The open-math scan's resume point, which the safe-length scan may keep up to, moves on past
// prices that never pair instead of staying at the first of them.
TEST(InlineSafeScan, OpenMathResumePointMovesPastPrices) {
  struct Case {
    const char16_t* text;
    const char16_t* pastThis;
  } cases[] = {
      {u"pagou $5 e depois $6 pelo item e segue o texto", u"$6 "},
      {u"custa R$5 e R$6 e também R$7 e R$8, e segue", u"R$8"},
      {u"de $5,00 a $6,50 e segue o texto", u"$6,50 "},
      {u"$5 e `x` e $6 e segue o texto", u"$6 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ascii(c.text));
    U16View t(c.text);
    size_t resume = 0;
    // Feeds one unit more each time with the same resume value, as a stream would. No prefix may
    // report open math, not even one that ends right after a price's dollar sign.
    for (size_t end = 1; end <= t.size(); ++end)
      EXPECT_FALSE(markdown::completeOpenMathFrom(t.substr(0, end), true, resume));
    // The resume point must reach at least the last unit of pastThis. In the first case "$6 "
    // starts at 18, so the bound is 18 + 3 - 1 = 20, the space just past the price.
    EXPECT_GE(resume, t.find(c.pastThis) + U16View(c.pastThis).size() - 1);
  }
}

}  // namespace

// An opener left unclosed far back is kept as text until its closer comes, which masks it all.
TEST(InlineSafeScan, ResumedScanMatchesWholeScanPastLongUnclosedMath) {
  // Six copies of 57 units make 342, more than twice the 160-unit window, so the opener is far
  // behind before its closer comes. The bold, code and prices inside are read as ordinary Markdown
  // until then.
  U16 filler;
  for (int i = 0; i < 6; ++i)
    filler += u"Texto comum com **negrito**, `código` e $5 e $6 no meio. ";
  const U16 pieces[] = {
      u"\\(a * b ~~ c aberto no início " + filler + u"\\) fecha bem depois e **segue",
      u"\\[x * y bloco aberto " + filler + u"\\] e \\(outro " + filler + u"\\) e `fim",
      u"\\(um \\(dois " + filler + u"\\) e \\[três " + filler,
      u"$f \\(x * y$ dentro de cifrões " + filler + u"\\) e depois",
      u"`\\(` no código " + filler + u"\\) e \\\\( escapado " + filler + u"\\)",
  };
  for (const U16& p : pieces) {
    SCOPED_TRACE(ascii(p));
    // No padded run is needed, since the filler already makes these texts long.
    expectEveryFeed(p);
  }
}
