// The activity form's rules without a display: the key of a new activity, the name's cut and
// counter, and the preview's label.

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf16.h"
#include "features/screens/timer/widgets/activity_form_rules.h"

namespace pexaro {
namespace {

using namespace activity_form;

// The suffix is the clock's milliseconds modulo 10,000, padded to four digits: 1'700'000'000'042
// gives 0042.
TEST(ActivityFormRules, NewKeysAreTheSlugAndFourDigitsOfTheClock) {
  struct Case {
    const char* name;
    int64_t nowMs;
    const char* key;
  };
  // Letters are lowercased and each run outside a-z and 0-9 becomes one "_", so "Ação" gives
  // "a_o". Lowercasing "İ" yields "i" plus a combining dot, hence "i_stanbul". A name with no
  // usable character leaves an empty slug and the key is just the suffix.
  const Case cases[] = {
      {"Leitura", 1'700'000'000'042, "leitura_0042"},
      {"Revisão", 1'700'000'000'042, "revis_o_0042"},
      {"Revisão de matemática", 1'700'000'000'042, "revis_o_de_mate_0042"},
      {"LEITURA Rápida", 1'700'000'009'999, "leitura_r_pida_9999"},
      {"📚📚", 1'700'000'000'042, "_0042"},
      {"Ação", 1'700'000'000'042, "a_o_0042"},
      {"  ", 1'700'000'000'042, "_0042"},
      {"_Leitura_", 1'700'000'000'007, "leitura_0007"},
      {"Çálculo 2", 1'700'000'000'100, "lculo_2_0100"},
      {"İstanbul", 1'700'000'000'042, "i_stanbul_0042"},
      // The cut after 15 characters ends on "_": it goes before the suffix.
      {"Física moderna avançada", 1'700'000'000'042, "f_sica_moderna_0042"},
      {"abcdefghijklmn opq", 1'700'000'000'042, "abcdefghijklmn_0042"},
  };
  for (const auto& c : cases) EXPECT_EQ(newActivityKey(c.name, c.nowMs), c.key) << c.name;
  // The base keeps the "_" left by the cut; newActivityKey drops it, or the key would hold
  // "__0042".
  EXPECT_EQ(slugBase("abcdefghijklmn opq"), "abcdefghijklmn_");
}

TEST(ActivityFormRules, ANewKeyNeverTakesOneAlreadyStored) {
  const int64_t now = 1'700'000'000'042;
  // A taken key moves the suffix up by one until a free key is found.
  EXPECT_EQ(newActivityKey("Leitura", now, {"leitura_0042"}), "leitura_0043");
  EXPECT_EQ(newActivityKey("Leitura", now, {"leitura_0042", "leitura_0043", "estudo"}),
            "leitura_0044");
  EXPECT_EQ(newActivityKey("Leitura", 1'700'000'009'999, {"leitura_9999"}), "leitura_0000")
      << "the suffix wraps within four digits";
  // Whole keys are compared, so the same digits under another slug do not clash.
  EXPECT_EQ(newActivityKey("Leitura", now, {"leitura_0041", "outra_0042"}), "leitura_0042");
}

TEST(ActivityFormRules, NamesAreCutAtTwelveUnitsWithoutSplittingACharacter) {
  struct Case {
    std::string typed, fitted;
  };
  // Lengths are UTF-16 units: "abcdefghijk" is 11 and the emoji needs 2, so at 13 it is dropped
  // whole. Control and direction-override characters are removed.
  const Case cases[] = {
      {"Leitura", "Leitura"},
      {"Revisão geral", "Revisão gera"},
      // Each emoji is two units: the sixth ends the name, a seventh would split none.
      {"📚📚📚📚📚📚📚", "📚📚📚📚📚📚"},
      {"abcdefghijk📚", "abcdefghijk"},
      {"مراجعة الدروس", "مراجعة الدرو"},
      {"Le\x01it\u202Eura\n", "Leitura"},
  };
  for (const auto& c : cases) {
    const std::string fitted = fitName(c.typed);
    EXPECT_EQ(fitted, c.fitted) << c.typed;
    EXPECT_LE(utf16Length(fitted), kMaxNameLength);
    EXPECT_TRUE(isValidUtf8(fitted));
  }
  EXPECT_EQ(counterText("Leitura"), "7/12");
  // Six emoji count as 12, matching the limit fitName applies.
  EXPECT_EQ(counterText("📚📚📚📚📚📚"), "12/12");
  EXPECT_EQ(counterText(""), "0/12");
}

TEST(ActivityFormRules, PreviewShowsTheTrimmedNameOrAtividade) {
  EXPECT_EQ(previewLabel(""), "Atividade");
  // Trimming comes before the empty check, so blanks alone also fall back to the default label.
  EXPECT_EQ(previewLabel("   "), "Atividade");
  EXPECT_EQ(previewLabel("  Leitura "), "Leitura");
}

}  // namespace
}  // namespace pexaro
