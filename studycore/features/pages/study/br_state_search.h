#pragma once
// The search of the state picker: accents and case folded away, a unit matches by its exact code
// or by a name containing the query, always in table order.

#include <string>
#include <string_view>
#include <vector>

#include "features/pages/liga/models/br_states.h"

namespace pexaro {

// Lower case, then á à â ã → a, é ê → e, í → i, ó ô õ → o, ú → u, ç → c; nothing else changes.
std::string brStateFold(std::string_view text);
// The whole table for a blank query.
std::vector<BrState> brStateMatches(std::string_view query);

}  // namespace pexaro
