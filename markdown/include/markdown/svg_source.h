// SVG documents from answers: sizes, the standalone document of an inline <svg> element, and
// the normaliser that inlines embedded SVG images and folds text scales before rendering.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "markdown/md_node.h"

namespace markdown {

bool isSvgUrl(std::string_view url);
bool isDataUrl(std::string_view url);
// "<svg" within the first 2048 bytes, any letter case.
bool looksLikeSvg(std::string_view bytes);

std::optional<double> svgLength(const U16* text);
struct SvgSize {
  double width = 300, height = 150;
  bool operator==(const SvgSize&) const = default;
};
SvgSize svgSize(const HtmlAttributes& attributes);
// "<svg" + namespace + attributes + ">" + source + "</svg>".
std::string svgDocument(const HtmlAttributes& attributes, U16View source);

// Rounded to 4 decimals; whole numbers without a point ("12", "12.5", "0.3333").
std::string svgNumber(double x);

// The document with embedded SVG images inlined as groups and uniform text scales folded into
// the text; the input itself when nothing changed or it does not parse.
std::string normalizeSvgText(const std::string& bytes);

}  // namespace markdown
