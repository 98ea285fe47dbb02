/*
 * Runs colour commands through a full expansion and checks what they leave behind: a packed colour
 * in the macro table, or nothing, together with the reported codes. A helper drains the source,
 * copies the codes out if asked, and then looks the name up in the table of that same run.
 * Draining has to come first, since definitions are carried out as tokens are pulled.
 */
#include <gtest/gtest.h>

#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::PackageExpansion;

std::optional<std::uint32_t> colorAfter(const std::string& src, const char16_t* name,
                                        std::vector<std::string>* codes = nullptr) {
  PackageExpansion r(src);
  r.drain();
  if (codes) *codes = r.codes();
  auto c = definedColor(r.table, name);
  return c ? std::optional<std::uint32_t>(c->argb) : std::nullopt;
}

TEST(ColorDefinitions, StoreReadAndScope) {
  struct Row {
    const char* src;
    const char16_t* name;
    std::optional<std::uint32_t> argb;
  };
  // Halves round up: gray 0.5 is 0.5 * 255 = 127.5, stored as 0x80, and c!50 mixes red half and
  // half with white, so green and blue also become 0x80. The \providecolor{red} row expects
  // nothing, because red counts as already known and the offered blue is not stored.
  const Row rows[] = {
      {"\\definecolor{c}{rgb}{1,0,0}", u"c", 0xFFFF0000u},
      {"\\definecolor{c}{HTML}{00FF00}", u"c", 0xFF00FF00u},
      {"\\definecolor[named]{ c }{gray}{0.5}", u"c", 0xFF808080u},
      {"\\definecolor{}{rgb}{1,0,0}", u"", std::nullopt},
      {"\\definecolor{c}{rgb}{1,0", u"c", std::nullopt},
      {"{\\definecolor{g}{rgb}{0,0,1}}", u"g", std::nullopt},  // ends with its group
      {"\\definecolor{c}{rgb}{1,0,0}\\colorlet{d}{c!50}", u"d", 0xFFFF8080u},
      // \providecolor defines a colour that has no definition yet ...
      {"\\providecolor{mine}{rgb}{0,0,1}", u"mine", 0xFF0000FFu},
      // ... and keeps an existing one.
      {"\\definecolor{m}{rgb}{1,0,0}\\providecolor{m}{rgb}{0,0,1}", u"m", 0xFFFF0000u},
      {"\\providecolor{red}{rgb}{0,0,1}", u"red", std::nullopt},
  };
  for (const auto& row : rows) {
    std::vector<std::string> codes;
    EXPECT_EQ(colorAfter(row.src, row.name, &codes), row.argb) << row.src;
    // Even the empty name and the specification cut off by the end of input must stay silent.
    EXPECT_TRUE(codes.empty()) << row.src;
  }
}

TEST(ColorDefinitions, InvalidSpecificationIsReportedAndDefinesNothing) {
  std::vector<std::string> codes;
  EXPECT_EQ(colorAfter("\\definecolor{c}{rgb}{oops}x", u"c", &codes), std::nullopt);
  EXPECT_EQ(codes, std::vector<std::string>{"invalidColor"});
  PackageExpansion r("\\definecolor{c}{rgb}{oops}");
  r.drain();
  EXPECT_EQ(r.messages(), "Invalid colour 'oops'\n");
}

}  // namespace
}  // namespace zeph::latex
