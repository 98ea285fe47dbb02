#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zeph_latex/front/latex_color.h"
#include "zeph_latex/front/parse_options.h"
#include "zeph_latex/macros/macro.h"

namespace zeph::latex {

// The package emulations' side of a parse; the parser only goes through these entry points.

// "mhchem,siunitx;true,false,false": the enabled emulations and the physics switches.
std::string extensionCacheKey(const std::set<LatexExtension>& extensions,
                              const PhysicsOptions& physics);
// Merged definitions of the enabled emulations; equal options share one map.
MacroMapPtr extensionMacros(const std::set<LatexExtension>& extensions,
                            const PhysicsOptions& physics);
// Macro forms of package commands, in their order; the parser keeps those it lacks.
const std::vector<std::pair<std::u16string, MacroPtr>>& fallbackMacros();
// Command names of every emulation, enabled or not.
const std::vector<std::u16string>& allExtensionCommands();
// The colour \definecolor stored for a name (trimmed), or none.
std::optional<LatexColor> definedColor(const MacroTable& table, std::u16string_view name);

}  // namespace zeph::latex
