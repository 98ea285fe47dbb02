/*
 * Embeds two math fonts in the library's read-only data through assembler directives and hands
 * each out as a byte range. The start and end labels of each blob give its address and size, so no
 * file is opened at run time.
 */
#include "zeph_latex/font/math_font.h"

// The published font files, linked into the library from the font packages at build time.
#define ZEPH_EMBED(sym, path)                                                          \
  __asm__(".section .rodata\n.balign 16\n.global " #sym "\n.hidden " #sym "\n" #sym    \
          ":\n.incbin \"" path "\"\n.global " #sym "_end\n.hidden " #sym "_end\n" #sym \
          "_end:\n.byte 0\n.previous\n")

ZEPH_EMBED(zeph_latin_modern_math, ZEPH_LATIN_MODERN_MATH_PATH);
ZEPH_EMBED(zeph_stix_math, ZEPH_STIX_MATH_PATH);

// C linkage keeps these names unmangled, so they match the labels that the assembler text defines.
extern "C" const unsigned char zeph_latin_modern_math[];
extern "C" const unsigned char zeph_latin_modern_math_end[];
extern "C" const unsigned char zeph_stix_math[];
extern "C" const unsigned char zeph_stix_math_end[];

namespace zeph::latex {

FontBytes latinModernMathBytes() {
  // The end label stands before the extra zero byte, so the difference counts the font's bytes
  // alone.
  return FontBytes::view(
      zeph_latin_modern_math,
      static_cast<std::size_t>(zeph_latin_modern_math_end - zeph_latin_modern_math));
}

FontBytes stixTwoMathBytes() {
  return FontBytes::view(zeph_stix_math,
                         static_cast<std::size_t>(zeph_stix_math_end - zeph_stix_math));
}

}  // namespace zeph::latex
