/*
 * Exercises sizing and serialising of an inline SVG element, detection of SVG by URL or by text,
 * and the rewriting done by normalizeSvgText. Rewritten output is searched for fragments, so the
 * serialisation around them may vary; input that must stay untouched is compared whole.
 */
#include <gtest/gtest.h>

#include "markdown/svg_source.h"

namespace {

using namespace markdown;

HtmlAttributes attrs(std::initializer_list<std::pair<const char16_t*, const char16_t*>> list) {
  HtmlAttributes a;
  for (auto& [k, v] : list) a.emplace_back(k, v);
  return a;
}

// A missing, zero or non-numeric side falls back to 300 by 150. With a valid view box, one given
// side sets the other by ratio: height 50 with a 200 by 100 box gives width 100. A negative box
// width voids the box, so width 50 keeps the default height 150.
TEST(SvgSource, SizesFromAttributesAndViewBox) {
  const struct {
    HtmlAttributes a;
    SvgSize size;
  } cases[] = {
      {attrs({}), {300, 150}},
      {attrs({{u"width", u"40px"}, {u"height", u" 20 "}}), {40, 20}},
      {attrs({{u"viewbox", u"0 0 200 100"}}), {200, 100}},
      {attrs({{u"viewbox", u"0,0,200,100"}, {u"height", u"50"}}), {100, 50}},
      {attrs({{u"viewbox", u"0 0 200 100"}, {u"width", u"50"}}), {50, 25}},
      {attrs({{u"viewbox", u"0 0 -1 100"}, {u"width", u"50"}}), {50, 150}},
      {attrs({{u"width", u"0"}, {u"height", u"abc"}}), {300, 150}},
  };
  for (const auto& c : cases) EXPECT_EQ(svgSize(c.a), c.size);
}

// The lowercase key viewbox must come out as viewBox, since SVG names are case-sensitive.
// Attribute values are escaped while the body goes in as it is, and xmlns is added just when the
// attributes lack it.
TEST(SvgSource, DocumentOfAnInlineElement) {
  EXPECT_EQ(svgDocument(attrs({{u"viewbox", u"0 0 1 1"}, {u"title", u"a\"<&b"}}), u"<g/>"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\" "
            "title=\"a&quot;&lt;&amp;b\"><g/></svg>");
  EXPECT_EQ(svgDocument(attrs({{u"xmlns", u"x"}}), u""), "<svg xmlns=\"x\"></svg>");
}

TEST(SvgSource, UrlsNumbersAndSniffing) {
  EXPECT_TRUE(isSvgUrl("https://x.org/a.SVG?v=1"));
  EXPECT_TRUE(isSvgUrl("data:image/svg+xml;base64,AAA"));
  EXPECT_FALSE(isSvgUrl("data:image/png;base64,AAA"));
  EXPECT_FALSE(isSvgUrl("https://x.org/a.svg.png#x.svg"));
  EXPECT_TRUE(isDataUrl("DATA:x"));
  EXPECT_FALSE(isDataUrl("data:"));
  EXPECT_TRUE(looksLikeSvg("<?xml version='1.0'?><SVG>"));
  // The tag counts only near the start: 3000 spaces before it are enough to hide it.
  EXPECT_FALSE(looksLikeSvg(std::string(3000, ' ') + "<svg>"));
  EXPECT_EQ(svgNumber(12), "12");
  EXPECT_EQ(svgNumber(12.5), "12.5");
  EXPECT_EQ(svgNumber(1.0 / 3), "0.3333");
  // Rounding to four decimals leaves a negative zero here, which must print without its sign.
  EXPECT_EQ(svgNumber(-0.00001), "0");
}

TEST(SvgNormalizer, InlinesEmbeddedSvgImagesWithPrefixedIds) {
  std::string inner =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10' "
      "fill='red'><title>t</title><defs><linearGradient id='g1'/></defs>"
      "<rect id='r' width='10' height='10' style='fill:url(#g1)'/></svg>";
  // Percent-encoded because a raw quote would end the single-quoted href, and a raw # would start
  // a URL fragment.
  std::string pct;
  for (char c : inner) {
    if (c == '<' || c == '>' || c == '#' || c == '\'' || c == ' ' || c == ':' || c == '(' ||
        c == ')') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      pct += buf;
    } else {
      pct += c;
    }
  }
  std::string doc =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
      "<image x='5' y='0' width='40' height='20' opacity='0.5' href='data:image/svg+xml," +
      pct + "'/></svg>";
  std::string out = normalizeSvgText(doc);
  EXPECT_EQ(out.find("<image"), std::string::npos) << out;
  // The 10 by 10 view box fits the 40 by 20 image at scale min(4, 2) = 2, so it is 20 wide. Half
  // of the 20 left over centres it: x = 5 + 10 = 15.
  EXPECT_NE(out.find("transform=\"translate(15 0) scale(2)\""), std::string::npos) << out;
  EXPECT_NE(out.find("opacity=\"0.5\""), std::string::npos) << out;
  EXPECT_NE(out.find("fill=\"red\""), std::string::npos) << out;
  EXPECT_EQ(out.find("<title>"), std::string::npos) << out;
  // The id and the url() that points to it must get the same prefix, or the gradient is lost.
  EXPECT_NE(out.find("id=\"tv0-"), std::string::npos) << out;
  EXPECT_NE(out.find("url(#tv0-"), std::string::npos) << out;
}

// The factor 2 moves into the numbers: y -3e1 becomes -60 and each entry of the dx list doubles.
// The font size is inherited from the root, so 10 has to be written out as 20.
TEST(SvgNormalizer, FoldsUniformTextScalesAndLeavesOthersAlone) {
  std::string doc =
      "<svg xmlns='http://www.w3.org/2000/svg' font-size='10'><g transform='scale(2)'>"
      "<text x='1.5' y='-3e1' dx='1 2'>a<tspan x='4'>b</tspan></text></g></svg>";
  std::string out = normalizeSvgText(doc);
  EXPECT_EQ(out.find("scale("), std::string::npos) << out;
  EXPECT_NE(out.find("x=\"3\""), std::string::npos) << out;
  EXPECT_NE(out.find("y=\"-60\""), std::string::npos) << out;
  EXPECT_NE(out.find("dx=\"2 4\""), std::string::npos) << out;
  EXPECT_NE(out.find("x=\"8\""), std::string::npos) << out;
  EXPECT_NE(out.find("font-size=\"20\""), std::string::npos) << out;

  const char* unchanged[] = {
      "<svg><g transform='scale(2)'><rect/><text>x</text></g></svg>",  // not text only
      "<svg><g transform='scale(2) rotate(3)'><text>x</text></g></svg>",
      "<svg><g transform='scale(-1)'><text>x</text></g></svg>",
      "<svg><text>no groups scale(</text></svg>",
      "<svg><g transform='scale(2)'><text>unclosed",  // not XML
      "\xFF\xFEscale(<text",                          // not UTF-8
  };
  for (const char* u : unchanged) EXPECT_EQ(normalizeSvgText(u), u) << u;
}

TEST(SvgNormalizer, EntitiesAndExternalFilesAreNotRead) {
  std::string doc =
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
      "<svg xmlns='http://www.w3.org/2000/svg'><g transform='scale(2)'><text x='1'>&x;</text>"
      "</g></svg>";
  std::string out = normalizeSvgText(doc);
  // Lines of that file commonly start with "root:", so finding it would show that the entity was
  // expanded.
  EXPECT_EQ(out.find("root:"), std::string::npos) << out;
}

}  // namespace
