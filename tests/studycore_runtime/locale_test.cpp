// Machine numbers under the students' locale (pt_BR: decimal comma), which GTK installs at start.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "core/text/number_format.h"
#include "core/theme/app_theme.h"
#include "support/locale_guard.h"

namespace pexaro {
namespace {

TEST(StudentLocale, FixedAndShortestFormsKeepThePoint) {
  test::ScopedStudentLocale locale;
  ASSERT_TRUE(locale.active());
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } fixed[] = {{1.25, 1, "1.3"},     {2.25, 1, "2.3"},
               {-0.125, 2, "-0.13"}, {1234567.891, 1, "1234567.9"},
               {0.5, 0, "1"},        {1.0 / 3.0, 20, "0.33333333333333331483"},
               {1e21, 2, "1e+21"},   {-0.0, 1, "-0.0"}};
  for (const auto& c : fixed)
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;

  EXPECT_EQ(formatShortest(-0.5), "-0.5");
  EXPECT_EQ(formatShortest(24), "24");
  EXPECT_EQ(formatShortest(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(formatShortest(1.5e22), "1.5e+22");
}

TEST(StudentLocale, MachineDecimalsAreStrict) {
  test::ScopedStudentLocale locale;
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"0.85", 0.85},
      {"0.7", 0.7},
      {"-3", -3.0},
      {"+2.5", 2.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"-1.5E-2", -0.015},
      {"0,85", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"nan", std::nullopt},
      {"Infinity", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"e5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StudentLocale, ThemeSheetNumbersUseThePoint) {
  test::ScopedStudentLocale locale;
  const std::string css = AppTheme::cssSheet();
  EXPECT_NE(css.find("letter-spacing: -0.5px"), std::string::npos);
  EXPECT_NE(css.find("letter-spacing: 0.5px"), std::string::npos);
  // No number with a decimal comma anywhere ("rgba(0,0,0,0.3)" separates whole numbers).
  for (size_t i = 1; i + 1 < css.size(); ++i) {
    const bool commaNumber = css[i] == ',' &&
                             std::isdigit(static_cast<unsigned char>(css[i - 1])) &&
                             std::isdigit(static_cast<unsigned char>(css[i + 1]));
    if (commaNumber) {
      const size_t end = css.find_first_not_of("0123456789", i + 1);
      EXPECT_NE(css.compare(end, 2, "px"), 0) << css.substr(i - 8, 20);
    }
  }
}

}  // namespace
}  // namespace pexaro
