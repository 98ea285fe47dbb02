#pragma once

#include <string_view>

namespace pexaro {

// The Lucide glyph of an activity's icon name (ActivityItem::iconFromName); the star for any
// other name.
char32_t activityIconGlyph(std::string_view iconName);

}  // namespace pexaro
