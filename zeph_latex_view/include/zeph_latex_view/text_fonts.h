#pragma once
// Text fonts of formulas, the copy format of selections and the licence notices.

#include <functional>
#include <string>
#include <vector>

#include "zeph_latex/layout/text_font.h"

namespace zeph::latex {

// "sans+bold+sc"
std::string toString(const TextFont& font);

struct MathTextFonts {
  std::string roman = "Latin Modern Roman";
  std::string sans = "Latin Modern Sans";
  std::string mono = "Latin Modern Mono";
  std::string romanCaps = "Latin Modern Roman Caps";
  std::vector<std::string> fallback;
  bool operator==(const MathTextFonts&) const = default;
  std::size_t hash() const;

  struct Style {
    std::string family;
    int weight = 400;
    bool italic = false;
    double size = 0;
    std::vector<std::string> fallback;
  };
  Style styleFor(const TextFont& font, double size) const;
  // "Latin Modern Roman, fallback…, bold italic 12.5px" for Pango; numbers locale-independent.
  std::string pangoDescription(const TextFont& font, double size) const;
};

struct MathCopyFormat {
  std::string name;
  std::function<std::string(const std::string& selected, bool whole)> convert;
  static const MathCopyFormat& latex();
  std::string toString() const { return "MathCopyFormat." + name; }
};

struct ThirdPartyNotice {
  std::string name, description, licenseText;
  // Name, description and licence joined by blank lines.
  std::string entry() const { return name + "\n\n" + description + "\n\n" + licenseText; }
};

struct LicenseEntry {
  std::string package;
  std::string text;
};

void addThirdPartyNotices(const std::string& packageName, std::vector<ThirdPartyNotice> notices);
// Registers the notices of the engine and view packages once per process.
void registerZephLatexLicenses();
// Every entry registered so far, in registration order.
std::vector<LicenseEntry> collectLicenses();

}  // namespace zeph::latex
