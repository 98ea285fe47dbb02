#pragma once
// The small glyph button of the home chrome (the rail's user row, the palette's close): a 32 px
// square, lit on hover, with a tooltip.

#include <functional>
#include <string>

namespace pexaro {

class Surface;

Surface* makeHomeIconButton(char32_t glyph, int glyphSize, const std::string& tooltip,
                            std::function<void()> onTap);

}  // namespace pexaro
