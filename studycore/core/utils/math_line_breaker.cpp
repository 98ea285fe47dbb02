/*
 * Scans the trimmed formula once, keeping a bracket depth and noting the byte offsets of relation
 * signs and binary operators at depth zero. The relations, or the operators when there are none,
 * become the cuts, and each sign opens the line after its cut. commandAt() sets how far the scan
 * moves over a backslash command, and isBinary() tells operators from signs. When no cut is made,
 * the caller gets the source back untrimmed.
 */
#include "core/utils/math_line_breaker.h"

#include <set>
#include <string_view>

#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

const std::set<std::string_view>& relationCommands() {
  static const std::set<std::string_view> s{
      "\\le",     "\\leq",        "\\ge",         "\\geq",
      "\\ne",     "\\neq",        "\\approx",     "\\equiv",
      "\\sim",    "\\simeq",      "\\cong",       "\\propto",
      "\\to",     "\\rightarrow", "\\Rightarrow", "\\Leftrightarrow",
      "\\iff",    "\\implies",    "\\mapsto",     "\\in",
      "\\subset", "\\subseteq",   "\\supset",     "\\supseteq"};
  return s;
}

const std::set<std::string_view>& operatorCommands() {
  static const std::set<std::string_view> s{"\\pm",  "\\mp",  "\\cdot",  "\\times", "\\div",
                                            "\\cup", "\\cap", "\\oplus", "\\otimes"};
  return s;
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A byte that cannot start a UTF-8 sequence counts as length 1, so the scan still moves forward.
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The command at a backslash: the backslash and a run of letters, or the backslash and one
// other character; a lone backslash at the end is a command of its own.
std::string_view commandAt(std::string_view t, size_t i) {
  size_t j = i + 1;
  if (j >= t.size()) return t.substr(i, 1);
  if (isLetter(t[j])) {
    while (j < t.size() && isLetter(t[j])) ++j;
    return t.substr(i, j - i);
  }
  if (t[j] == '\n') return t.substr(i, 1);
  size_t n = utf8Length(static_cast<unsigned char>(t[j]));
  // Escaped brackets such as \{ come back as one command, so they never change the depth. The
  // min() keeps a sequence cut off at the end of the text within bounds.
  return t.substr(i, std::min(t.size(), j + n) - i);
}

// Whether the operator at i follows an operand (binary) rather than opening one (a sign).
bool isBinary(std::string_view t, size_t i) {
  if (i == 0) return false;
  size_t p = i - 1;
  while (t[p] == ' ') {
    if (p == 0) return false;
    --p;
  }
  char c = t[p];
  // A letter may end a command, so the whole run is read back to its backslash: the minus in
  // "\times -3" is a sign, while the one in "\alpha - 3" is binary.
  if (isLetter(c)) {
    size_t s = p;
    while (s > 0 && isLetter(t[s - 1])) --s;
    if (s > 0 && t[s - 1] == '\\') {
      std::string_view w = t.substr(s - 1, p - s + 2);
      return !relationCommands().count(w) && !operatorCommands().count(w);
    }
  }
  return (c >= '0' && c <= '9') || isLetter(c) || c == ')' || c == ']' || c == '}' || c == '|' ||
         c == '.';
}

}  // namespace

std::vector<std::string> splitDisplayMath(const std::string& source) {
  const std::vector<std::string> whole{source};
  const std::string trimmed = trimUnicode(source);
  std::string_view t = trimmed;
  // Environments hold their own rows and alignment marks, which a cut would tear apart.
  if (utf16Length(t) < 12 || t.find("\\begin{") != std::string_view::npos) return whole;

  std::vector<size_t> relations, operators;
  int depth = 0;
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    if (c == '\\') {
      std::string_view cmd = commandAt(t, i);
      // The delimiter is skipped together with the command. Otherwise "\left(" would raise the
      // depth twice, and the invisible delimiter in "\left." would be read as ordinary text.
      if (cmd == "\\left" || cmd == "\\right") {
        size_t j = i + cmd.size();
        while (j < t.size() && t[j] == ' ') ++j;
        if (j < t.size()) {
          j += t[j] == '\\' ? commandAt(t, j).size() : utf8Length(static_cast<unsigned char>(t[j]));
        }
        depth += cmd == "\\left" ? 1 : -1;
        i = std::min(j, t.size());
        continue;
      }
      // A sign at offset 0 is not recorded, since the line before it would be empty.
      if (depth == 0 && i > 0) {
        if (relationCommands().count(cmd)) {
          relations.push_back(i);
        } else if (operatorCommands().count(cmd) && isBinary(t, i)) {
          operators.push_back(i);
        }
      }
      i += cmd.size();
      continue;
    }
    if (c == '{' || c == '(' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ')' || c == ']') {
      // All bracket kinds share one counter, and it may go below zero: the interval "]0, 1[" takes
      // it to -1 and back to 0.
      --depth;
    } else if (depth == 0 && i > 0) {
      if (c == '=' || c == '<' || c == '>') {
        relations.push_back(i);
      } else if ((c == '+' || c == '-') && isBinary(t, i)) {
        operators.push_back(i);
      }
    }
    ++i;
  }

  // In "x^2 + 2x + 1 = (x+1)^2" the equals sign is the only cut; the plus signs before it are
  // ignored because a relation exists.
  const std::vector<size_t>& breaks = relations.empty() ? operators : relations;
  if (breaks.empty() || breaks.size() > 5) return whole;

  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t k = 0; k <= breaks.size(); ++k) {
    size_t to = k < breaks.size() ? breaks[k] : t.size();
    std::string line = trimUnicode(t.substr(from, to - from));
    if (line.empty()) return whole;
    // The empty group gives the leading sign a left operand, so TeX keeps its binary or relation
    // spacing.
    lines.push_back(k == 0 ? line : "{}" + line);
    from = to;
  }
  return lines;
}

}  // namespace pexaro
