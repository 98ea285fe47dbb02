#pragma once
// The first-run tour's slides: a fixed list, shared by every tour.

#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

struct PresentationFact {
  std::string value;
  std::string label;
  bool operator==(const PresentationFact&) const = default;
};

// The animated mock-up beside (wide) or above (narrow) a slide's copy.
enum class SlideStage { phones, question, aiChat, cycle, room, focus, calendar, card, none };

struct PresentationSlide {
  std::optional<std::string> tag;
  char32_t icon = 0;  // Lucide code point; 0 with no tag
  std::string title;
  std::optional<std::string> highlight;
  std::string body;
  std::vector<std::string> bullets;
  std::optional<std::string> note;
  std::vector<PresentationFact> facts;
  Color accent;
  SlideStage stage = SlideStage::none;
  bool isCta = false;
};

namespace presentation {

inline constexpr Color kPurple{palette::kBrandPurple}, kGold{palette::kAccentGold},
    kLilac{palette::kLightPurple}, kLightBlue{palette::kInfo}, kGreen{palette::kSuccess};

// The nine slides in order, made once.
const std::vector<PresentationSlide>& slides();

// The desktop index: the slide's tag, else "O que é o Pexaro" for the first and "Criar conta"
// for any other; the number from 1 on two digits.
std::string indexLabel(int position);
std::string indexNumber(int position);
// Whether the next arrow's icon is dark on this accent (a light accent).
bool darkIconOn(Color accent);

}  // namespace presentation

}  // namespace pexaro
