// Bare-link scanner and the autolink recognisers that judge its candidates.
#pragma once

#include <optional>
#include <vector>

#include "markdown/markdown_theme.h"
#include "markdown/text.h"

namespace markdown {

struct Autolink {
  U16 target;
  U16 label;
  U16 trailing;
  bool operator==(const Autolink&) const = default;
};

namespace autolink_md {
std::optional<Autolink> parseAngle(U16View candidate);
std::optional<Autolink> parseBare(U16View candidate);
bool isValidDomain(U16View text);
}  // namespace autolink_md

// One run of a scanned text: plain text, or a link with its target.
struct AutolinkSegment {
  U16 text;
  std::optional<U16> target;
  bool operator==(const AutolinkSegment&) const = default;
};

bool mayHoldLink(U16View text);
// The renderer turns each link segment into its link span; plain parts keep the base style.
std::vector<AutolinkSegment> autolinkSegments(U16View text, MarkdownScope scope);

}  // namespace markdown
