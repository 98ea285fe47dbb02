/*
 * Turns a finished exam's result into the plain data the share card paints, without any drawing.
 * ShareCardModel::of gathers it all: texts, tones, the pills in their display order, the dots and
 * the web address in its two forms. The dot size decides whether there are dots at all, and
 * shareDotRows is left for the painter to call once it knows the width.
 */
#include "features/screens/simulations/widgets/results/result_share_card_rules.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "core/build_config.h"
#include "core/theme/palette.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

namespace {

constexpr Color kShareGreen{palette::kSuccess}, kShareOrange{palette::kWarning},
    kShareRed{palette::kErrorRed};
constexpr Color kShareGold{palette::kAccentGold}, kShareSilver{palette::kSilver},
    kShareBronze{palette::kBronze};
constexpr Color kShareGrey{palette::kTertiaryText}, kShareLightPurple{palette::kLightPurple};
constexpr char32_t kShareCrownIcon = 0xE1D6, kShareUsersIcon = 0xE1A4, kShareZapIcon = 0xE1B4;
// Also the spacing the painter uses between dots; the two have to change together.
constexpr double kShareDotGap = 5;

}  // namespace

// The higher bound is tested first: 70 is green, 69 and 40 are orange, 39 is red.
Color shareScoreTone(int64_t pct) {
  if (pct >= 70) return kShareGreen;
  if (pct >= 40) return kShareOrange;
  return kShareRed;
}

// 0 means no dots, for an empty exam or one above the limit. The dots shrink as the count grows:
// 20 questions get 18, 21 get 13 and 41 get 10.
double shareDotSide(int64_t total) {
  if (total <= 0 || total > ShareCardModel::kMaxDotted) return 0;
  if (total <= 20) return 18;
  if (total <= 40) return 13;
  return 10;
}

std::vector<ShareDot> shareDots(const SimulationResultModel& result) {
  std::vector<ShareDot> dots;
  if (shareDotSide(result.total) == 0) return dots;
  // An ordered lookup by question number, so the answers may come in any order. For a repeated
  // number the last answer counts, and numbers outside 1..total are not looked up.
  std::map<int64_t, bool> byNumber;
  for (const auto& a : result.answers) byNumber[a.questionNumber] = a.isCorrect;
  dots.reserve(static_cast<std::size_t>(result.total));
  for (int64_t n = 1; n <= result.total; ++n) {
    auto it = byNumber.find(n);
    // A question without an answer entry is blank, not wrong.
    dots.push_back(it == byNumber.end() ? ShareDot::blank
                   : it->second         ? ShareDot::correct
                                        : ShareDot::wrong);
  }
  return dots;
}

// Lower case, as it follows "Medalha de". An empty word marks an unknown code, which
// ShareCardModel::of tests for.
std::string shareMedalWord(const std::string& medal) {
  if (medal == "gold") return "ouro";
  if (medal == "silver") return "prata";
  if (medal == "bronze") return "bronze";
  return {};
}

// Keeps the scheme, which lets a phone open the scanned QR code as a link.
std::string shareWebAddressUrl() {
  return build::kWebsiteUrl;
}

// The readable form for the footer: the same address without its scheme and trailing slashes.
std::string shareWebAddressText() {
  std::string_view url = build::kWebsiteUrl;
  for (std::string_view scheme : {"https://", "http://"})
    if (url.substr(0, scheme.size()) == scheme) url.remove_prefix(scheme.size());
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

std::vector<int> shareDotRows(std::size_t count, double side, double width) {
  std::vector<int> rows;
  if (count == 0 || side <= 0) return rows;
  // The last dot of a row has no gap after it, so one gap is added to the width: for 308 and side
  // 10, 313 / 15 gives 20 per row, and 45 dots become 20, 20 and 5. At least 1 per row, or the
  // loop below would not end.
  const int perRow = std::max(1, static_cast<int>((width + kShareDotGap) / (side + kShareDotGap)));
  for (std::size_t left = count; left > 0;) {
    const int n = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(perRow)));
    rows.push_back(n);
    left -= static_cast<std::size_t>(n);
  }
  return rows;
}

ShareCardModel ShareCardModel::of(const SimulationResultModel& result, ShareHeadline headline) {
  ShareCardModel m;
  m.title = result.roomTitle.empty() ? "Simulado" : result.roomTitle;
  m.mode = parseSimulationMode(result.mode);
  if (m.mode == SimulationMode::classic) m.kindWord = result.isEnem() ? "ENEM" : "SIMULADO";
  // A result without a score is shown as 0 %.
  m.scorePct = result.scorePct.value_or(0);
  // Clamped so the ring makes one full turn at most; the score text keeps the unclamped number.
  m.progress = std::clamp(static_cast<double>(m.scorePct) / 100.0, 0.0, 1.0);
  m.scoreTone = shareScoreTone(m.scorePct);
  m.scoreText = std::to_string(m.scorePct) + "%";
  m.correctLine = std::to_string(result.correct.value_or(0)) + " de " +
                  std::to_string(result.total) + " certas";
  m.headline = std::move(headline);

  if (result.medal) {
    ShareCardPill p;
    p.kind = ShareCardPill::Kind::medal;
    const std::string word = shareMedalWord(*result.medal);
    p.text = "Medalha de " + word;
    // An unknown code borrows the bronze image, greyed by the painter. Only known codes go into an
    // asset path below.
    if (word.empty()) {
      p.tone = kShareGrey;
      p.greyMedal = true;
      p.medalAsset = "assets/bradges/medal-bronze.svg";
    } else {
      p.tone = *result.medal == "gold"     ? kShareGold
               : *result.medal == "silver" ? kShareSilver
                                           : kShareBronze;
      p.medalAsset = "assets/bradges/medal-" + *result.medal + ".svg";
    }
    m.pills.push_back(std::move(p));
  }
  // Comes after the medal and before the XP, which is also the order on the card. Third of twelve
  // reads "3º de 12"; first place gets the crown and gold.
  if (result.standing) {
    ShareCardPill p;
    p.kind = ShareCardPill::Kind::standing;
    p.text = std::to_string(result.standing->rank) + "º de " +
             std::to_string(result.standing->rankedTotal);
    const bool first = result.standing->rank == 1;
    p.tone = first ? kShareGold : kShareLightPurple;
    p.icon = first ? kShareCrownIcon : kShareUsersIcon;
    m.pills.push_back(std::move(p));
  }
  // Missing, zero and negative XP add no pill, so the value is known to exist inside.
  if (result.xpEarned.value_or(0) > 0) {
    ShareCardPill p;
    p.kind = ShareCardPill::Kind::xp;
    p.text = "+" + std::to_string(*result.xpEarned) + " XP";
    p.tone = kShareGold;
    p.icon = kShareZapIcon;
    m.pills.push_back(std::move(p));
  }

  m.dotSide = shareDotSide(result.total);
  m.dots = shareDots(result);
  m.webAddress = shareWebAddressText();
  m.qrText = shareWebAddressUrl();
  return m;
}

}  // namespace pexaro
