#pragma once
// What the result share card shows, without a display: texts, tones, the pills and the answer
// dots of a finished exam.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/simulations/models/simulation_result_model.h"

namespace pexaro {

enum class SimulationMode;

// The headline line of the card: a title in a tone with an icon.
struct ShareHeadline {
  std::string title;
  Color tone{palette::kBrandPurple};
  char32_t icon = 0;
};

enum class ShareDot { correct, wrong, blank };

struct ShareCardPill {
  enum class Kind { medal, standing, xp };
  Kind kind = Kind::xp;
  std::string text;
  Color tone;
  char32_t icon = 0;       // standing and XP pills
  std::string medalAsset;  // medal pills: the image's app path
  bool greyMedal = false;  // an unknown medal code: the bronze image in grey
};

struct ShareCardModel {
  static constexpr double kWidth = 360;
  static constexpr double kHeight = 640;
  // Answer dots are drawn up to this many questions.
  static constexpr int64_t kMaxDotted = 60;

  std::string title;
  // The classic mode's kind word ("ENEM", "SIMULADO"); none when the mode chip stands instead.
  std::optional<std::string> kindWord;
  SimulationMode mode;
  int64_t scorePct = 0;
  double progress = 0;  // 0..1
  Color scoreTone;
  std::string scoreText;    // "87%"
  std::string correctLine;  // "13 de 15 certas"
  ShareHeadline headline;
  std::vector<ShareCardPill> pills;
  std::vector<ShareDot> dots;  // empty above kMaxDotted questions
  double dotSide = 0;          // 0 without dots
  std::string footerTitle = "Bora treinar junto?";
  std::string webAddress;  // as printed
  std::string qrText;      // as encoded

  static ShareCardModel of(const SimulationResultModel& result, ShareHeadline headline);
};

// Green from 70, orange from 40, red below.
Color shareScoreTone(int64_t pct);
// 18 up to 20 questions, 13 up to 40, 10 up to 60, 0 (no dots) beyond or without questions.
double shareDotSide(int64_t total);
// One dot per question number 1..total; none above kMaxDotted.
std::vector<ShareDot> shareDots(const SimulationResultModel& result);
// "ouro", "prata", "bronze"; empty for another code.
std::string shareMedalWord(const std::string& medal);

// The product's web address: printed without its scheme, encoded whole.
std::string shareWebAddressText();
std::string shareWebAddressUrl();

// Rows of dots centred in `width`, 5 px apart both ways: the number of dots on each row.
std::vector<int> shareDotRows(std::size_t count, double side, double width);

}  // namespace pexaro
