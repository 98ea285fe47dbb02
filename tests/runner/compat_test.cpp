// The compatibility entry points forward to the C library's own conversions.
#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <sstream>

extern "C" {
// Calls the entry points through hand-written declarations and checks their results, end pointer
// and errno against what the C library's conversions give.
long __isoc23_strtol(const char*, char**, int);
unsigned long __isoc23_strtoul(const char*, char**, int);
long long __isoc23_strtoll(const char*, char**, int);
unsigned long long __isoc23_strtoull(const char*, char**, int);
int __isoc23_sscanf(const char*, const char*, ...);
}
namespace std {
void ios_base_library_init();
}

namespace {

TEST(CompatTest, ConversionsBehaveAsTheCLibrarys) {
  char* end = nullptr;
  const char* hex = "  -0x1Fz";
  EXPECT_EQ(__isoc23_strtol(hex, &end, 16), -31);
  EXPECT_EQ(end, hex + 7);
  // A leading 0 selects octal, so 017 is 1*8 + 7 = 15.
  EXPECT_EQ(__isoc23_strtol("017", nullptr, 0), 15) << "base 0 reads octal";
  EXPECT_EQ(__isoc23_strtoul("4294967296", nullptr, 10), 4294967296ul);
  EXPECT_EQ(__isoc23_strtoll("-9223372036854775808", nullptr, 10), LLONG_MIN);
  EXPECT_EQ(__isoc23_strtoull("18446744073709551615", nullptr, 10), ULLONG_MAX);
  // A successful conversion leaves errno alone, so it is cleared first to tie ERANGE to the next
  // call.
  errno = 0;
  EXPECT_EQ(__isoc23_strtol("99999999999999999999", nullptr, 10), LONG_MAX);
  EXPECT_EQ(errno, ERANGE);

  int n = 0;
  char word[4] = {};
  double d = 0;
  // %3s stores "abc" plus its terminator, filling word exactly; %*s discards "def" and is not
  // counted, so the result is 3.
  EXPECT_EQ(__isoc23_sscanf("7 abcdef 2.5", "%d %3s%*s %lf", &n, word, &d), 3);
  EXPECT_EQ(n, 7);
  EXPECT_STREQ(word, "abc");
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(__isoc23_sscanf("", "%d", &n), EOF);
}

TEST(CompatTest, StreamInitialiserIsSafeToCallRepeatedly) {
  std::ios_base_library_init();
  std::ios_base_library_init();
  std::ostringstream s;
  s << 42;
  EXPECT_EQ(s.str(), "42");
  // Nothing is compared here; the flush only has to complete after the repeated initialisation.
  std::cout << std::flush;
}

}  // namespace
