/*
 * Rewrites and measures pattern text so that separate patterns can be joined or completed. Both
 * back-reference functions walk the text in backslash pairs, so an escaped backslash never lends
 * its second half to a following digit.
 */
#include "engine/regex_util.h"

#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

int countGroups(std::u16string_view pattern, bool caseSensitive) {
  // The added outer group does not capture, so (a)(b) still counts 2.
  std::u16string wrapped = u"(?:" + std::u16string(pattern) + u")|";
  RegExp re(wrapped, true, !caseSensitive);
  return re.groupCount();
}

std::u16string shiftBackrefs(std::u16string_view pattern, int shift) {
  if (shift == 0 || pattern.find(u'\\') == std::u16string_view::npos) {
    return std::u16string(pattern);
  }
  std::u16string out;
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      char16_t d = pattern[i + 1];
      // Inside a class, or before anything but 1 to 9, the pair is copied unchanged.
      if (inClass || d < '1' || d > '9') {
        out.push_back(c);
        out.push_back(d);
        ++i;
        continue;
      }
      size_t j = i + 1;
      long long k = 0;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
        // The cap keeps k from overflowing while j still passes the remaining digits. With shift
        // 3, \12 becomes \15.
        if (k < 1'000'000'000) k = k * 10 + (pattern[j] - '0');
        ++j;
      }
      out.push_back('\\');
      std::string num = std::to_string(k + shift);
      out.append(num.begin(), num.end());
      i = j - 1;
      continue;
    }
    if (c == '[') inClass = true;
    if (c == ']') inClass = false;
    out.push_back(c);
  }
  return out;
}

std::u16string escapeLiteral(std::u16string_view text) {
  static constexpr std::u16string_view kSpecial = u"\\^$.*+?()[]{}|/-";
  std::u16string out;
  for (char16_t c : text) {
    if (kSpecial.find(c) != std::u16string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::u16string substituteBeginRefs(
    std::u16string_view pattern,
    const std::function<std::optional<std::u16string_view>(int)>& groupText) {
  if (pattern.find(u'\\') == std::u16string_view::npos) return std::u16string(pattern);
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      char16_t d = pattern[i + 1];
      if (d >= '1' && d <= '9') {
        // One digit is read, so \12 means group 1 followed by a literal 2. Escaping makes a
        // captured "." match just a dot.
        auto t = groupText(d - '0');
        if (t) out += escapeLiteral(*t);
      } else {
        out.push_back(c);
        out.push_back(d);
      }
      ++i;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace zeph::highlight
