#include "features/pages/study/br_state_search.h"

#include <glib.h>

#include <array>
#include <utility>

#include "core/utils/unicode_trim.h"

namespace pexaro {

std::string brStateFold(std::string_view text) {
  // Broken UTF-8 is mended first: strdown expects valid text.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  gchar* lower = g_utf8_strdown(valid, -1);
  std::string out = lower ? lower : "";
  g_free(lower);
  g_free(valid);
  static const std::array<std::pair<std::string_view, char>, 12> kFolds{{
      {"á", 'a'},
      {"à", 'a'},
      {"â", 'a'},
      {"ã", 'a'},
      {"é", 'e'},
      {"ê", 'e'},
      {"í", 'i'},
      {"ó", 'o'},
      {"ô", 'o'},
      {"õ", 'o'},
      {"ú", 'u'},
      {"ç", 'c'},
  }};
  std::string folded;
  folded.reserve(out.size());
  for (size_t i = 0; i < out.size();) {
    bool replaced = false;
    for (const auto& [from, to] : kFolds) {
      if (out.compare(i, from.size(), from) == 0) {
        folded.push_back(to);
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) folded.push_back(out[i++]);
  }
  return folded;
}

std::vector<BrState> brStateMatches(std::string_view query) {
  const std::string q = brStateFold(trimUnicode(query));
  std::vector<BrState> out;
  for (const BrState& s : brStates) {
    if (q.empty() || brStateFold(s.code) == q || brStateFold(s.name).find(q) != std::string::npos)
      out.push_back(s);
  }
  return out;
}

}  // namespace pexaro
