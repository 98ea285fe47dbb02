#pragma once
// The wizard's answers, the fixed option lists whose values go to the backend, and a Brazilian
// state row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct OnboardingData {
  std::optional<std::string> name;
  std::optional<std::string> username;  // without the "@"
  std::optional<std::string> bio;
  std::optional<int> birthMonth;
  std::optional<int> birthYear;
  std::optional<std::string> state;
  std::optional<std::string> stateCode;
  std::vector<std::string> selectedOlympics;
  std::optional<std::string> experience;
  std::vector<std::string> mainGoals;
  std::optional<std::string> dailyTime;
  std::optional<Json> avatarConfig;  // never an empty map

  // The eleven answer keys in their fixed order; the avatar stays out.
  Json toJson() const;
  // Overwrites the eleven answers; a value of the wrong kind counts as missing.
  void restoreFromDraft(const Json& map);

  bool operator==(const OnboardingData&) const = default;
};

struct OnboardingOption {
  std::string value;
  std::string label;
  std::string description;
  std::string shortText;
  char32_t icon;
};

class OnboardingOptions {
 public:
  static const std::vector<OnboardingOption>& levels();
  static const std::vector<OnboardingOption>& goals();
  static const std::vector<OnboardingOption>& plans();
  static const OnboardingOption* find(const std::vector<OnboardingOption>& list,
                                      const std::optional<std::string>& value);
  // 1 for "15-30" up to 4 for "2+"; 0 for anything else.
  static int intensityOf(const std::optional<std::string>& dailyTime);
};

struct BrazilianState {
  std::string id;
  std::string nome;
  std::string sigla;
  std::optional<std::string> regiaoNome;

  // Throws RecordFormatError when nome or sigla is not a text.
  static BrazilianState fromJson(const Json& map);
  bool operator==(const BrazilianState&) const = default;
};

}  // namespace pexaro
