/* Entry points of newer glibc releases (C23 conversions, glibc 2.38) in terms of older ones, so
 * that libraries built against a newer glibc still load here. Only where the C library lacks
 * them, so they never clash with its own definitions. */
#include <features.h>
#include <stdarg.h>
#include <stdlib.h>

#if !__GLIBC_PREREQ(2, 38)

#define PEXARO_EXPORT __attribute__((visibility("default")))

extern int __isoc99_vsscanf(const char* s, const char* format, va_list args);

PEXARO_EXPORT long __isoc23_strtol(const char* nptr, char** endptr, int base) {
  return strtol(nptr, endptr, base);
}

PEXARO_EXPORT unsigned long __isoc23_strtoul(const char* nptr, char** endptr, int base) {
  return strtoul(nptr, endptr, base);
}

PEXARO_EXPORT long long __isoc23_strtoll(const char* nptr, char** endptr, int base) {
  return strtoll(nptr, endptr, base);
}

PEXARO_EXPORT unsigned long long __isoc23_strtoull(const char* nptr, char** endptr, int base) {
  return strtoull(nptr, endptr, base);
}

PEXARO_EXPORT int __isoc23_sscanf(const char* s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = __isoc99_vsscanf(s, format, args);
  va_end(args);
  return result;
}

#endif
