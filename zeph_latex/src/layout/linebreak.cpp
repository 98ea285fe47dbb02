// Unicode line-break opportunities and script runs.
#include "zeph_latex/layout/linebreak.h"

#include <cstdint>

namespace zeph::latex {

namespace {

#include "generated/linebreak_table.inc"

// The order is fixed twice over: classOf casts numbers from the generated table straight to this
// type, and kNames is indexed by it. NONE stands for "no such code point" and has no name.
enum Cls : std::int8_t {
  CM,
  BA,
  LF,
  BK,
  CR,
  SP,
  EX,
  QU,
  AL,
  PR,
  PO,
  OP,
  CP,
  IS,
  HY,
  SY,
  NU,
  CL,
  NL,
  GL,
  AI,
  BB,
  XX,
  HL,
  SA,
  JL,
  JV,
  JT,
  NS,
  ZW,
  ZWJ,
  B2,
  IN,
  WJ,
  ID,
  EB,
  CJ,
  H2,
  H3,
  SG,
  CB,
  RI,
  EM,
  NONE = -1
};

constexpr std::string_view kNames[] = {
    "CM",  "BA", "LF", "BK", "CR", "SP", "EX", "QU", "AL", "PR", "PO", "OP", "CP", "IS", "HY",
    "SY",  "NU", "CL", "NL", "GL", "AI", "BB", "XX", "HL", "SA", "JL", "JV", "JT", "NS", "ZW",
    "ZWJ", "B2", "IN", "WJ", "ID", "EB", "CJ", "H2", "H3", "SG", "CB", "RI", "EM"};

enum class Rule { mandatory, allowed, noBreak };

// Binary search for the last range that starts at or below cp; kRanges alternates range starts and
// classes.
Cls classOf(std::uint32_t cp) {
  int lo = 0, hi = kRangeCount - 1;
  while (lo < hi) {
    // Rounding up keeps the search moving. With lo 3 and hi 4, rounding down would give mid 3, and
    // lo = mid would loop forever.
    const int mid = (lo + hi + 1) / 2;
    if (cp < kRanges[2 * mid])
      hi = mid - 1;
    else
      lo = mid;
  }
  return static_cast<Cls>(kRanges[2 * lo + 1]);
}

bool in(Cls c, std::initializer_list<Cls> set) {
  for (Cls s : set)
    if (s == c) return true;
  return false;
}

// The resolved class of the last code point before j that is not a space.
Cls beforeSpaces(const std::vector<Cls>& res, std::size_t j) {
  for (std::size_t k = j; k-- > 0;)
    if (res[k] != SP) return res[k];
  return NONE;
}

// Decides whether a break may fall between code points j - 1 and j. The first matching rule wins,
// so moving a line changes results. The classes a and b are resolved ones, where a combining mark
// has taken on its base's class; raw holds the classes before that step.
Rule pair(const std::vector<Cls>& res, const std::vector<Cls>& raw, std::size_t j, Cls a, Cls b,
          int riCount) {
  constexpr Rule X = Rule::noBreak, D = Rule::allowed, M = Rule::mandatory;
  if (a == BK) return M;             // LB4
  if (a == CR && b == LF) return X;  // LB5
  if (a == CR || a == LF || a == NL) return M;
  if (in(b, {BK, CR, LF, NL})) return X;                             // LB6
  if (b == SP || b == ZW) return X;                                  // LB7
  // Spaces after a zero width space don't cancel its break, hence the look back past them.
  if (a == ZW || (a == SP && beforeSpaces(res, j) == ZW)) return D;  // LB8
  // This needs raw, since the joiner's resolved class is that of its base or AL.
  if (raw[j - 1] == ZWJ) return X;                                   // LB8a
  if (b == WJ || a == WJ) return X;                                  // LB11
  if (a == GL) return X;                                             // LB12
  if (b == GL && !in(a, {SP, BA, HY})) return X;                     // LB12a
  if (in(b, {CL, CP, EX, IS, SY})) return X;                         // LB13
  // The next four rules hold across spaces, so they test the last class before any spaces: in "(
  // a" the space still sees OP and no break is allowed after it.
  const Cls bs = a == SP ? beforeSpaces(res, j) : a;
  if (bs == OP) return X;                                       // LB14
  if (bs == QU && b == OP) return X;                            // LB15
  if ((bs == CL || bs == CP) && b == NS) return X;              // LB16
  if (bs == B2 && b == B2) return X;                            // LB17
  // From here on a is not a space, so the remaining rules concern direct neighbours only.
  if (a == SP) return D;                                        // LB18
  if (b == QU || a == QU) return X;                             // LB19
  if (b == CB || a == CB) return D;                             // LB20
  if (in(b, {BA, HY, NS}) || a == BB) return X;                 // LB21
  // The letter before the hyphen sits at j - 2, which doesn't exist when j is 1.
  if (in(a, {HY, BA}) && j >= 2 && res[j - 2] == HL) return X;  // LB21a
  if (a == SY && b == HL) return X;                             // LB21b
  if (b == IN) return X;                                        // LB22
  const bool aLetter = a == AL || a == HL, bLetter = b == AL || b == HL;
  if ((aLetter && b == NU) || (a == NU && bLetter)) return X;                          // LB23
  if ((a == PR && in(b, {ID, EB, EM})) || (in(a, {ID, EB, EM}) && b == PO)) return X;  // LB23a
  if ((in(a, {PR, PO}) && bLetter) || (aLetter && in(b, {PR, PO}))) return X;          // LB24
  if ((in(a, {CL, CP, NU}) && in(b, {PO, PR})) || (in(a, {PO, PR}) && in(b, {OP, NU})) ||
      (in(a, {HY, IS, NU, SY}) && b == NU))
    return X;  // LB25
  if ((a == JL && in(b, {JL, JV, H2, H3})) || (in(a, {JV, H2}) && in(b, {JV, JT})) ||
      (in(a, {JT, H3}) && b == JT))
    return X;  // LB26
  if ((in(a, {JL, JV, JT, H2, H3}) && b == PO) || (a == PR && in(b, {JL, JV, JT, H2, H3})))
    return X;                                                                          // LB27
  if (aLetter && bLetter) return X;                                                    // LB28
  if (a == IS && bLetter) return X;                                                    // LB29
  if ((in(a, {AL, HL, NU}) && b == OP) || (a == CP && in(b, {AL, HL, NU}))) return X;  // LB30
  // Regional indicators pair up as flags. For four in a row riCount is 1, 2, 3 at the successive
  // gaps, so only the middle one can break.
  if (a == RI && b == RI && riCount % 2 == 1) return X;                                // LB30a
  if (a == EB && b == EM) return X;                                                    // LB30b
  return D;                                                                            // LB31
}

}  // namespace

std::string LineBreakOpportunity::toString() const {
  return std::to_string(index) + (mandatory ? "!" : "");
}

std::string_view lineBreakClassName(std::uint32_t cp) {
  // This is the class straight from the table, before lineBreaks folds AI, SG, XX and SA into AL
  // and CJ into NS.
  return kNames[classOf(cp)];
}

// Decodes the text, resolves classes, then tests each gap between neighbouring code points.
// Indexes count UTF-16 units, not code points. Neither the start nor the end of the text is
// reported, so text of fewer than two code points gives an empty list.
std::vector<LineBreakOpportunity> lineBreaks(std::u16string_view text) {
  std::vector<std::uint32_t> cps;
  std::vector<int> starts;
  cps.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    starts.push_back(static_cast<int>(i));
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The constant is 0xD800 * 1024 + 0xDC00 - 0x10000, which folds the three surrogate offsets
      // into one. D83D DE00 becomes 56685568 + 56832 - 56613888 = 128512, or U+1F600. An unpaired
      // surrogate keeps its own value.
      c = c * 1024 + text[i + 1] - 56613888;
      ++i;
    }
    cps.push_back(c);
  }
  const std::size_t n = cps.size();
  std::vector<Cls> raw(n), res(n);
  for (std::size_t i = 0; i < n; ++i) {
    Cls c = classOf(cps[i]);
    // These classes have no rules of their own in pair(). Treating SA as AL means that runs of
    // such letters get no break inside them, as no dictionary is consulted.
    if (c == AI || c == SG || c == XX || c == SA) c = AL;
    if (c == CJ) c = NS;
    raw[i] = c;
  }
  auto breaksAfter = [](Cls c) { return in(c, {BK, CR, LF, NL, SP, ZW}); };
  for (std::size_t i = 0; i < n; ++i) {
    if (raw[i] == CM || raw[i] == ZWJ)
      res[i] = i == 0 || breaksAfter(res[i - 1]) ? AL : res[i - 1];
    else
      res[i] = raw[i];
  }
  std::vector<LineBreakOpportunity> out;
  int ri = 0;
  for (std::size_t j = 1; j < n; ++j) {
    ri = res[j - 1] == RI ? ri + 1 : 0;
    Rule r;
    // The test uses raw because the mark's resolved class now looks like its base: a letter
    // followed by a mark would be judged as two letters.
    if ((raw[j] == CM || raw[j] == ZWJ) && !breaksAfter(res[j - 1]))
      r = Rule::noBreak;  // LB9
    else
      r = pair(res, raw, j, res[j - 1], res[j], ri);
    if (r != Rule::noBreak) out.push_back({starts[j], r == Rule::mandatory});
  }
  return out;
}

// Maps a code point to a small script number for telling runs apart. Zero covers everything
// without a number of its own, including Latin and the digits and punctuation picked out below.
int scriptOf(std::uint32_t c) {
  if (c <= 0x5AF) return 0;
  if (c <= 0x5FF || (c >= 0xFB1D && c <= 0xFB4F)) return 1;
  if (c >= 0x600 && c <= 0x6FF) {
    if (c == 0x60C || c == 0x61B || c == 0x61F || (c >= 0x660 && c <= 0x66D) ||
        (c >= 0x6F0 && c <= 0x6F9))
      return 0;
    return 2;
  }
  if (c >= 0x700 && c <= 0x74F) return 3;
  if ((c >= 0x750 && c <= 0x77F) || (c >= 0x870 && c <= 0x8FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
      (c >= 0xFE70 && c <= 0xFEFE))
    return 2;
  if (c >= 0x780 && c <= 0x7BF) return 4;
  if (c >= 0x7C0 && c <= 0x7FF) return 5;
  if (c >= 0x800 && c <= 0x86F) return 6;
  if (c >= 0x900 && c <= 0xDFF) {
    // In the 128-wide blocks below 0xD80, offsets 0x66 to 0x6F hold the digits, which count as
    // common. U+0966 gives 0, while U+0905 gives 16 and U+0985 gives 17.
    if (c < 0xD80 && (c % 128) >= 0x66 && (c % 128) <= 0x6F) return 0;
    // The result runs from 16 to 25, which keeps it clear of the fixed numbers on either side.
    return 16 + static_cast<int>((c - 0x900) / 128);
  }
  if (c >= 0xE00 && c <= 0xE7F) return 32;
  if (c >= 0xE80 && c <= 0xEFF) return 33;
  if (c >= 0xF00 && c <= 0xFFF) return 34;
  if (c >= 0x1000 && c <= 0x109F) return 35;
  if (c >= 0x1780 && c <= 0x17FF) return 36;
  if (c >= 0x1800 && c <= 0x18AF) return 37;
  if (c >= 0xA800 && c <= 0xAAFF) return 38;
  return 0;
}

}  // namespace zeph::latex
