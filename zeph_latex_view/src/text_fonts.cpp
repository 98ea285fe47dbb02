/*
 * Turns a text font choice into the forms that drawing code needs, and keeps a process-wide list
 * of licence notices. The font half picks a family from the configured set, and the Pango string
 * is built from that same choice, so both agree on family, weight and fallbacks. The licence half
 * is one mutex-guarded list that can be appended to and copied out. The built-in notices enter it
 * when registerZephLatexLicenses runs, so that call has to come before collectLicenses for them to
 * show up.
 */
#include "zeph_latex_view/text_fonts.h"

#include <charconv>
#include <mutex>

namespace zeph::latex {

// Suffixes are added in a fixed order, so fonts with equal settings give equal strings: a bold
// italic sans font gives "sans+bold+italic".
std::string toString(const TextFont& font) {
  // The enum's numeric value is the index, so this table must follow the order of TextFamily; a
  // new family needs a name here, or the lookup reads past the end.
  static const char* names[] = {"roman", "sans", "mono"};
  std::string s = names[static_cast<int>(font.family)];
  if (font.bold) s += "+bold";
  if (font.italic) s += "+italic";
  if (font.smallCaps) s += "+sc";
  if (font.slanted) s += "+slanted";
  return s;
}

// Mixes the names by position, so swapping two fallbacks normally changes the result, as it should
// when their order decides which is tried first. Unsigned overflow simply wraps. std::hash is only
// guaranteed stable within one run, so the value should not be stored.
std::size_t MathTextFonts::hash() const {
  std::hash<std::string> h;
  std::size_t v = h(roman) * 31 + h(sans);
  v = v * 31 + h(mono);
  v = v * 31 + h(romanCaps);
  for (const auto& f : fallback) v = v * 31 + h(f);
  return v;
}

MathTextFonts::Style MathTextFonts::styleFor(const TextFont& font, double size) const {
  Style s;
  // Small caps win over the family: a sans or mono font with smallCaps set still gets romanCaps.
  if (font.smallCaps) {
    s.family = romanCaps;
  } else {
    // Roman is the default branch, taken for any family other than sans or mono.
    s.family = font.family == TextFamily::sans   ? sans
               : font.family == TextFamily::mono ? mono
                                                 : roman;
  }
  // pangoDescription tests for exactly 700, so a different bold weight here would make it drop "
  // Bold".
  s.weight = font.bold ? 700 : 400;
  s.italic = font.italic;
  s.size = size;
  s.fallback = fallback;
  return s;
}

// Builds a comma-separated family list, then style words, then the size. With roman "A", one
// fallback "B", bold and size 12.5 the result is "A,B, Bold 12.500px".
std::string MathTextFonts::pangoDescription(const TextFont& font, double size) const {
  auto s = styleFor(font, size);
  std::string d = s.family;
  for (const auto& f : s.fallback) d += "," + f;
  // The closing comma ends the family list for Pango, so a family name whose last word looks like
  // a style or a number is not misread.
  d += ",";
  if (s.weight == 700) d += " Bold";
  if (s.italic) d += " Italic";
  char buf[32];
  // to_chars ignores the locale, so the decimal separator is a dot everywhere. It writes no
  // terminating null, which is why the append stops at r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, s.size, std::chars_format::fixed, 3);
  d += " ";
  d.append(buf, r.ptr);
  // The px suffix makes Pango take the size as absolute pixels; without it the number would mean
  // points.
  d += "px";
  return d;
}

// The formatter returns its input unchanged and ignores the flag. The object is built on first use
// and the reference stays valid until static destruction.
const MathCopyFormat& MathCopyFormat::latex() {
  static const MathCopyFormat f{"latex", [](const std::string& s, bool) { return s; }};
  return f;
}

namespace {
// kLatinModernRights, kLatinModernMathRights, kGustFontLicense, kStixRights, kOpenFontLicense.
#include "zeph_latex_view/font_licences.inc"

// A function-local static is built on first call, so notices can be added even from another file's
// static initialisers.
std::mutex& licenseMutex() {
  static std::mutex m;
  return m;
}
// Hands out the bare list without locking; callers must hold licenseMutex for as long as they use
// the reference.
std::vector<LicenseEntry>& registry() {
  static std::vector<LicenseEntry> r;
  return r;
}
}  // namespace

// Appends in call order and does not look for duplicates, so adding the same notices twice lists
// them twice. The lock is held while entry() runs and is not recursive, so entry() must not call
// back into this registry.
void addThirdPartyNotices(const std::string& packageName, std::vector<ThirdPartyNotice> notices) {
  std::lock_guard lock(licenseMutex());
  for (const auto& n : notices) registry().push_back({packageName, n.entry()});
}

// Returns a copy, made before the lock is released, so the caller can read it while other threads
// add notices.
std::vector<LicenseEntry> collectLicenses() {
  std::lock_guard lock(licenseMutex());
  return registry();
}

// Can be called repeatedly and from several threads: call_once keeps the entries from being
// duplicated, and concurrent callers wait until the first has finished.
void registerZephLatexLicenses() {
  static std::once_flag once;
  std::call_once(once, [] {
    addThirdPartyNotices(
        "zeph_latex",
        {{"Unicode Character Database",
          "The NFC normalisation, the UAX #14 line breaking and the character names used for "
          "speech are generated from the Unicode Character Database.",
          "UNICODE LICENSE V3\n\nCOPYRIGHT AND PERMISSION NOTICE\n\nCopyright © 1991-2024 "
          "Unicode, Inc.\n\nPermission is hereby granted, free of charge, to any person "
          "obtaining a copy of data files and any associated documentation (the \"Data Files\") "
          "or software and any associated documentation (the \"Software\") to deal in the Data "
          "Files or Software without restriction, including without limitation the rights to "
          "use, copy, modify, merge, publish, distribute, and/or sell copies of the Data Files "
          "or Software, and to permit persons to whom the Data Files or Software are furnished "
          "to do so, provided that either (a) this copyright and permission notice appear with "
          "all copies of the Data Files or Software, or (b) this copyright and permission notice "
          "appear in associated Documentation."},
         {"HarfBuzz",
          "The OpenType layout and the font-variation code follow HarfBuzz's implementation.",
          "HarfBuzz is licensed under the so-called \"Old MIT\" license.\n\nCopyright © "
          "2010-2022 Google, Inc.\nCopyright © 2015-2020 Ebrahim Byagowi\nCopyright © 2019,2020 "
          "Facebook, Inc.\nCopyright © 2012,2015 Mozilla Foundation\nCopyright © 2011 Codethink "
          "Limited\nCopyright © 2008,2010 Nokia Corporation and/or its subsidiary(-ies)\n"
          "Copyright © 2009 Keith Stribley\nCopyright © 2011 Martin Hosken and SIL International\n"
          "Copyright © 2007 Chris Wilson\nCopyright © 2005,2006,2020,2021,2022,2023 Behdad "
          "Esfahbod\nCopyright © 2004,2007,2008,2009,2010,2013,2021,2022,2023 Red Hat, Inc.\n"
          "Copyright © 1998-2005 David Turner and Werner Lemberg\nCopyright © 2016 Igalia S.L.\n"
          "Copyright © 2022 Matthias Clasen\nCopyright © 2018,2021 Khaled Hosny\nCopyright © "
          "2018,2019,2020 Adobe, Inc\nCopyright © 2013-2015 Alexei Podtelezhnikov\n\nPermission "
          "is hereby granted, without written agreement and without license or royalty fees, to "
          "use, copy, modify, and distribute this software and its documentation for any "
          "purpose, provided that the above copyright notice and the following two paragraphs "
          "appear in all copies of this software.\n\nIN NO EVENT SHALL THE COPYRIGHT HOLDER BE "
          "LIABLE TO ANY PARTY FOR DIRECT, INDIRECT, SPECIAL, INCIDENTAL, OR CONSEQUENTIAL "
          "DAMAGES ARISING OUT OF THE USE OF THIS SOFTWARE AND ITS DOCUMENTATION, EVEN IF THE "
          "COPYRIGHT HOLDER HAS BEEN ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.\n\nTHE COPYRIGHT "
          "HOLDER SPECIFICALLY DISCLAIMS ANY WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE "
          "IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE. THE "
          "SOFTWARE PROVIDED HEREUNDER IS ON AN \"AS IS\" BASIS, AND THE COPYRIGHT HOLDER HAS NO "
          "OBLIGATION TO PROVIDE MAINTENANCE, SUPPORT, UPDATES, ENHANCEMENTS, OR MODIFICATIONS."},
         {"Latin Modern Math", "The embedded default math font.",
          std::string(kLatinModernMathRights) + "\n\n" + kGustFontLicense},
         {"STIX Math", "The embedded fallback math font.",
          std::string(kStixRights) + "\n\n" + kOpenFontLicense},
         {"hyph-utf8 (American English hyphenation patterns)",
          "Hyphenation of justified paragraphs.",
          "Hyphenation patterns for American English (hyph-en-us). Copyright (C) 1990, 2004, "
          "2005 Gerard D.C. Kuiken. Copying and distribution of this file, with or without "
          "modification, are permitted in any medium without royalty provided the copyright "
          "notice and this notice are preserved."},
         {"LaTeX packages",
          "Command definitions, symbol tables, colour values and glyph drawings are transcribed "
          "from LaTeX packages.",
          "The following packages as distributed with TeX Live, each under its own licence, "
          "mostly the LaTeX Project Public License: accents, amsmath, amssymb, amsthm, amsxtra, "
          "bbm, bm, cases, centernot, commath, derivative, diffcoeff, empheq, esint, esvect, "
          "extarrows, extpfeil, the LaTeX kernel's fontmath.ltx and tuenc.def, graphics (its "
          "dvips colour definitions), harpoon, interval, mathabx, mathtools, mhchem, mismath, "
          "mleftright, nccmath, nicefrac, physics, siunitx, slashed, stmaryrd, tensor, "
          "unicode-math, units, upgreek, wasysym, xcolor, xfrac and yhmath."}});
    // A separate call because each call files its notices under one package name. The lock is
    // released in between, so a concurrent collectLicenses may see the zeph_latex entries without
    // this one.
    addThirdPartyNotices(
        "zeph_latex_view",
        {{"Latin Modern", "The text fonts of the package, used for text in formulas.",
          std::string(kLatinModernRights) + "\n\n" + kGustFontLicense}});
  });
}

}  // namespace zeph::latex
