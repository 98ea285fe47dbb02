/*
 * Pure arithmetic behind the tour's stages: no drawing and no stored state beyond two fixed texts.
 * The stages pass in sizes, progress values and the set of done blocks, and get back scales,
 * character counts, labels and positions. Bad input such as empty sizes or unknown indexes is
 * clamped or skipped.
 */
#include "features/user/presentation/presentation_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/text/utf16.h"

namespace pexaro::presentation {

// The tighter side wins: 372 x 400 content in a 186 x 300 space gives min(0.5, 0.75) = 0.5. Empty
// content gives 1, which avoids a division by zero, and negative space counts as 0.
double stageFitScale(double availW, double availH, double contentW, double contentH) {
  if (contentW <= 0 || contentH <= 0) return 1;
  double s = 1;
  if (availW < contentW) s = std::min(s, std::max(0.0, availW) / contentW);
  if (availH < contentH) s = std::min(s, std::max(0.0, availH) / contentH);
  return s;
}

double stageBarFraction(double value) {
  const double f = std::clamp(value, 0.0, 1.0);
  return f == 0 ? 0.0001 : f;
}

const std::string& chatQuestion() {
  static const std::string kText = "não tô entendendo semelhança de triângulos";
  return kText;
}

const std::string& chatReply() {
  static const std::string kText =
      "Você errou 4 das últimas 6 de semelhança, e todas no mesmo ponto: montou a razão com lados "
      "que não se correspondem. Vamos por aí.";
  return kText;
}

bool ChatVisible::questionTyping() const {
  return question > 0 && question < static_cast<int>(utf16Length(chatQuestion()));
}

bool ChatVisible::replyTyping() const {
  return reply > 0 && reply < static_cast<int>(utf16Length(chatReply()));
}

// Question and reply run on one step counter. At 0.5, 92.5 rounds to step 93: the 42 characters of
// the question are out and the reply shows 93 - 56 = 37. Steps 42 to 56 are a pause, and the 129
// characters of the reply end exactly at step 185.
ChatVisible chatVisibleAt(double value) {
  const int n = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * kChatSteps));
  const int q = static_cast<int>(utf16Length(chatQuestion()));
  const int r = static_cast<int>(utf16Length(chatReply()));
  return {std::clamp(n, 0, q), std::clamp(n - kChatReplyStart, 0, r)};
}

std::string firstCharacters(const std::string& text, int characters) {
  return truncateUtf16(text, static_cast<std::size_t>(std::max(0, characters)));
}

int cycleMinutes(const std::set<int>& done) {
  int m = kCycleStudied;
  for (int i : done)
    if (i >= 0 && i < static_cast<int>(kCycleBlocks.size())) m += kCycleBlocks[i].minutes;
  return m;
}

std::string cycleClock(int minutes) {
  const int h = minutes / 60, m = minutes % 60;
  return m == 0 ? fmt::format("{}h", h) : fmt::format("{}h{:02d}", h, m);
}

int cycleNextIndex(const std::set<int>& done) {
  for (int i = 0; i < static_cast<int>(kCycleBlocks.size()); ++i)
    if (!done.count(i)) return i;
  return -1;
}

std::string cycleCount(const std::set<int>& done) {
  return fmt::format("{} de {}", done.size(), kCycleBlocks.size());
}

// With block 0 done, 250 + 50 = 300 minutes, so 195 are left.
std::string cycleFooter(const std::set<int>& done) {
  if (done.empty()) return "Marca um bloco pra ver a meta andar.";
  const int left = kCycleGoal - cycleMinutes(done);
  if (left <= 0) return "Meta da semana batida. O resto é lucro.";
  return fmt::format("Faltam {} min pra fechar a semana.", left);
}

// With no bounds, W is 360 and H 540: the phone is min(199.26, 144) = 144 wide, the unit 320 and
// the height 339.2.
PhonesLayout phonesLayout(std::optional<double> maxWidth, std::optional<double> maxHeight) {
  const double W = maxWidth && std::isfinite(*maxWidth) ? *maxWidth : 360;
  const double H = maxHeight && std::isfinite(*maxHeight) ? *maxHeight : 1.5 * W;
  PhonesLayout l;
  l.phoneWidth = std::clamp(std::min(H * 0.82 * 0.45, 0.4 * W), 88.0, 236.0);
  l.width = std::min(W, 2.22 * l.phoneWidth);
  l.unit = l.phoneWidth / 0.45;
  l.height = 1.06 * l.unit;
  return l;
}

double floatCardScale(double phoneWidth) {
  return std::clamp(phoneWidth / 200, 0.62, 1.15);
}

GridGeometry gridGeometry(double width, double height) {
  GridGeometry g;
  g.cell = std::max(1.0, std::min(width / 6, height / 5));
  g.left = (width - 6 * g.cell) / 2;
  g.top = (height - 5 * g.cell) / 2;
  return g;
}

// The signed terms add up to -10 for this winding; abs and the halving give 5 cells.
double gridPolygonCells() {
  double twice = 0;
  for (std::size_t i = 0; i < kGridPolygon.size(); ++i) {
    const auto [x0, y0] = kGridPolygon[i];
    const auto [x1, y1] = kGridPolygon[(i + 1) % kGridPolygon.size()];
    twice += double(x0) * y1 - double(x1) * y0;
  }
  return std::abs(twice) / 2;
}

// The correct letter is tested before the chosen one, so it shows as certa after a wrong answer
// too.
AltState alternativeState(const std::string& letter, const std::optional<std::string>& chosen) {
  if (!chosen) return AltState::aberta;
  if (letter == kCorrectLetter) return AltState::certa;
  if (letter == *chosen) return AltState::errada;
  return AltState::apagada;
}

double parallaxDelta(std::optional<double> viewPage, int page) {
  if (!viewPage || !std::isfinite(*viewPage)) return 0;
  return std::clamp(*viewPage - page, -1.0, 1.0);
}

double parallaxOpacity(double delta) {
  return std::clamp(1 - std::abs(delta), 0.0, 1.0);
}

}  // namespace pexaro::presentation
