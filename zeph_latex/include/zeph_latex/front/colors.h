#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "zeph_latex/front/latex_color.h"

namespace zeph::latex {

// Colours the document defined, asked before the built-in names.
using DefinedColors = std::function<std::optional<LatexColor>(std::u16string_view name)>;

// A colour by name, hexadecimal text or mixing expression ("red!30!blue"); none when the
// text is no colour.
std::optional<LatexColor> parseColor(std::u16string_view text, const DefinedColors& defined = {});

// One of the web colour names, compared in lower case; none for anything else.
std::optional<LatexColor> webColor(std::u16string_view name);
// A colour given with a model ("rgb", "RGB", "HTML", "gray", "cmyk", "named").
std::optional<LatexColor> parseModelColor(std::u16string_view model, std::u16string_view value,
                                          const DefinedColors& defined = {});

}  // namespace zeph::latex
