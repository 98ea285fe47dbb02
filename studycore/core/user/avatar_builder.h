#pragma once
// Avatar configs and the one function that turns a config into the image address. Equal configs
// give the same address, character for character; the address is also the SVG cache key.
// No state, no I/O.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct AvatarOption {
  std::string id;
  std::optional<std::string> label;  // caption in the editor, when it has one of its own
};
using AvatarOptionList = std::vector<AvatarOption>;
// Style identifier -> list.
using AvatarOptionsByStyle = std::map<std::string, AvatarOptionList>;

namespace avatar {

// Base address of the avatar image service: the build's, unless replaced (development tools and
// tests that run the stand-in on another port).
const std::string& serviceBase();
void setServiceBase(std::string base);

// Style identifiers, in the editor's order: portrait, "openPeeps", "lorelei".
const std::string& portraitStyle();
const std::vector<std::string>& styles();
// "Retratos", "Peeps", "Lorelei".
std::string styleLabel(const std::string& style);
// The address path segment of a style ("open-peeps" for "openPeeps").
std::string stylePath(const std::string& style);
const std::vector<std::string>& backgroundColors();
const std::vector<std::string>& probabilityKeys(const std::string& style);
// Every option key of a style with its list, in table order (11, 8 and 11 keys).
const std::vector<std::pair<std::string, AvatarOptionList>>& optionTables(const std::string& style);
// The allowed identifiers of one option key of a style (empty when unknown).
const std::set<std::string>& allowed(const std::string& style, const std::string& key);

const AvatarOptionsByStyle& eyesByStyle();
const AvatarOptionsByStyle& eyebrowsByStyle();
const AvatarOptionsByStyle& noseByStyle();
const AvatarOptionsByStyle& mouthByStyle();
const AvatarOptionsByStyle& hairByStyle();
const AvatarOptionsByStyle& glassesByStyle();
const AvatarOptionsByStyle& headShapeByStyle();
const AvatarOptionsByStyle& beardByStyle();
const AvatarOptionsByStyle& earringsByStyle();

// prefix01 .. prefixNN.
AvatarOptionList loreleiPrefixedVariants(const std::string& prefix, int count);

bool validSeed(const std::string& seed);
bool looksLikeUserId(const std::string& seed);
// "pexaro" for an empty seed, else 24 hex characters of SHA-256(namespace + seed).
std::string opaqueSeed(const std::string& seed);
std::optional<std::string> firstString(const Json& value);

}  // namespace avatar

Json defaultAvatarConfig(const std::string& seed);
// The absolute request address of the avatar SVG; `config` may be null or empty.
std::string buildAvatarUri(const Json* config, const std::string& fallbackSeed);
std::string buildAvatarUri(const Json& config, const std::string& fallbackSeed);
// With another base address (tests, the stand-in).
std::string buildAvatarUriWithBase(const std::string& base, const Json* config,
                                   const std::string& fallbackSeed);

}  // namespace pexaro
