#pragma once
// The group icons: keys as the backend stores them ("icon_name"), each with its Lucide glyph.
// The picker offers the first list; the second holds keys that other parts of the app (imports,
// the library, AI plans) may set and that still have to show.

#include <string_view>
#include <utility>
#include <vector>

namespace pexaro::cycle {

using GroupIcon = std::pair<std::string_view, char32_t>;

// The 24 keys the group form offers, in their order.
const std::vector<GroupIcon>& pickerGroupIcons();
// The 20 further keys that are shown but not offered.
const std::vector<GroupIcon>& extraGroupIcons();
// The glyph of a key of either list; the target for any other key.
char32_t groupIconGlyph(std::string_view key);
// Whether the picker offers the key (a dot of the picker is selected only then).
bool pickerOffersIcon(std::string_view key);

// The twelve colours the group form offers, in their order.
const std::vector<std::string_view>& groupColourChoices();
// Whether `stored` names the colour `choice` (hexadecimal letters in any case).
bool sameGroupColour(std::string_view stored, std::string_view choice);

}  // namespace pexaro::cycle
