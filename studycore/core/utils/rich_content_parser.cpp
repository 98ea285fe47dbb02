/*
 * Splits text with one compiled pattern and turns each match into a formula or image segment, with
 * the stretches between matches kept as plain text. Text segments keep their spaces and lose the
 * backslash of an escaped dollar, while formulas, addresses and alt texts are trimmed. parse goes
 * through a process-wide memo, and extractImageUrls filters the same parsed list.
 */
#include "core/utils/rich_content_parser.h"

#include <glib.h>

#include "core/services/cache_service.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// Display formula | inline formula (a "$" after "R" or "S" opens one only when a non-digit
// follows, so "R$ 25,00" stays money) | Markdown image.
constexpr const char* kSegmentPattern =
    R"(\$\$([\s\S]+?)\$\$|(?<!\\)(?:(?<![RS])|(?=\$\s*[^\s\d]))\$([^\$\n]+?)(?<!\\)\$|!\[([^\]]*)\]\(([^)]+)\))";

// Compiled on first use and kept for the life of the process. It is null if the pattern does not
// compile, and parseUncached then yields the whole text as one plain segment.
GRegex* segmentPattern() {
  static GRegex* re = g_regex_new(kSegmentPattern, G_REGEX_OPTIMIZE, GRegexMatchFlags(0), nullptr);
  return re;
}

MemoCache<std::string, RichContentSegments>& parseCache() {
  static MemoCache<std::string, RichContentSegments> cache(RichContentParser::kCacheCapacity);
  return cache;
}

// Turns `\$5` into `$5`; a backslash before anything else, or at the very end, stays.
std::string unescapeDollars(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '$') {
      out.push_back('$');
      ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// A group that took no part in the match has start -1, which tells the alternatives apart. An
// empty group that did match still returns true.
bool group(GMatchInfo* info, int n, const std::string& text, std::string_view& out) {
  gint start = -1, end = -1;
  if (!g_match_info_fetch_pos(info, n, &start, &end) || start < 0) return false;
  out = std::string_view(text).substr(start, end - start);
  return true;
}

}  // namespace

// Walks the matches from left to right, with pos at the end of the last one. "Se $x$ vale" gives
// text "Se ", inline "x" and text " vale"; empty text gives an empty list.
std::vector<RichContentSegment> RichContentParser::parseUncached(const std::string& text) {
  std::vector<RichContentSegment> out;
  size_t pos = 0;
  GMatchInfo* info = nullptr;
  if (segmentPattern() != nullptr &&
      g_regex_match_full(segmentPattern(), text.c_str(), static_cast<gssize>(text.size()), 0,
                         GRegexMatchFlags(0), &info, nullptr)) {
    while (g_match_info_matches(info)) {
      gint start = 0, end = 0;
      g_match_info_fetch_pos(info, 0, &start, &end);
      // Strictly greater, so neighbouring matches get no empty text segment between them.
      if (static_cast<size_t>(start) > pos) {
        out.push_back({RichContentSegmentType::text,
                       unescapeDollars(std::string_view(text).substr(pos, start - pos)),
                       std::nullopt});
      }
      std::string_view g;
      if (group(info, 1, text, g)) {
        out.push_back({RichContentSegmentType::latexBlock, trimUnicode(g), std::nullopt});
      } else if (group(info, 2, text, g)) {
        out.push_back({RichContentSegmentType::latexInline, trimUnicode(g), std::nullopt});
      } else if (group(info, 4, text, g)) {
        // `![](u)` stores an empty alt, not an absent one.
        std::string_view alt;
        group(info, 3, text, alt);
        out.push_back({RichContentSegmentType::image, trimUnicode(g), trimUnicode(alt)});
      }
      pos = static_cast<size_t>(end);
      if (!g_match_info_next(info, nullptr)) break;
    }
  }
  g_match_info_free(info);
  if (pos < text.size()) {
    out.push_back({RichContentSegmentType::text,
                   unescapeDollars(std::string_view(text).substr(pos)), std::nullopt});
  }
  return out;
}

RichContentSegments RichContentParser::parse(const std::string& text) {
  return parseCache().putIfAbsent(text, [&text] {
    return std::make_shared<const std::vector<RichContentSegment>>(parseUncached(text));
  });
}

std::vector<std::string> RichContentParser::extractImageUrls(const std::string& text) {
  std::vector<std::string> urls;
  for (const auto& s : *parse(text)) {
    if (s.type == RichContentSegmentType::image) urls.push_back(s.content);
  }
  return urls;
}

}  // namespace pexaro
