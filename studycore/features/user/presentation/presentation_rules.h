#pragma once
// The tour's stage arithmetic, apart from drawing: fitting, bars, the typed chat, the study
// queue, the phones' layout, the question's figure and answer, and the pages' parallax.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace pexaro::presentation {

inline constexpr double kStageDesignWidth = 372;

// The scale a stage of content size (w, h) is drawn at in a space (availW, availH): down to fit,
// never up.
double stageFitScale(double availW, double availH, double contentW, double contentH);

// The drawn fill of a progress bar: clamped to 0..1, nothing shown as a hairline.
double stageBarFraction(double value);

// The AI chat: the student's message, the reply, and how much of each shows at a step.
inline constexpr int kChatSteps = 185;
inline constexpr int kChatStepMs = 26;
inline constexpr int kChatReplyStart = 56;
const std::string& chatQuestion();
const std::string& chatReply();
struct ChatVisible {
  int question = 0;  // characters
  int reply = 0;
  bool questionTyping() const;
  bool replyTyping() const;
  bool operator==(const ChatVisible&) const = default;
};
// `value` is the script's progress, 0..1.
ChatVisible chatVisibleAt(double value);
// The first `characters` characters of `text` (an accented letter is one).
std::string firstCharacters(const std::string& text, int characters);

// The study queue of the cycle stage.
struct CycleBlock {
  const char* subject;
  int minutes;
  const char* topic;
};
inline constexpr std::array<CycleBlock, 3> kCycleBlocks{{
    {"Combinatória", 50, "Princípio multiplicativo"},
    {"Geometria", 50, "Semelhança de triângulos"},
    {"Aritmética", 45, "Divisibilidade"},
}};
inline constexpr int kCycleStudied = 250, kCycleGoal = 495;
int cycleMinutes(const std::set<int>& done);
std::string cycleClock(int minutes);  // 4h10, 5h, 6h05
int cycleNextIndex(const std::set<int>& done);
std::string cycleCount(const std::set<int>& done);  // "1 de 3"
std::string cycleFooter(const std::set<int>& done);

// The opening slide's two phones.
struct PhonesLayout {
  double phoneWidth = 0;  // w
  double unit = 0;        // g: a phone's height
  double width = 0, height = 0;
};
// Unbounded sides are none (or not finite).
PhonesLayout phonesLayout(std::optional<double> maxWidth, std::optional<double> maxHeight);
double floatCardScale(double phoneWidth);

// The question stage's figure: a 6 x 5 grid and the polygon on it.
struct GridGeometry {
  double cell = 0, left = 0, top = 0;
};
GridGeometry gridGeometry(double width, double height);
inline constexpr std::array<std::pair<int, int>, 5> kGridPolygon{
    {{3, 1}, {1, 4}, {3, 4}, {5, 1}, {3, 2}}};
// The polygon's area in cells (shoelace).
double gridPolygonCells();

enum class AltState { aberta, certa, errada, apagada };
inline constexpr const char* kCorrectLetter = "E";
AltState alternativeState(const std::string& letter, const std::optional<std::string>& chosen);

// A page part's offset from the view: the view's fractional page minus the part's page, in
// -1..1; 0 while the view has no position yet.
double parallaxDelta(std::optional<double> viewPage, int page);
inline double parallaxShift(double delta, double factor) {
  return -delta * factor;
}
double parallaxOpacity(double delta);

// The cascades: each bar of the focus chart and each row of the room's ranking over its own
// time.
inline int focusBarMs(int index) {
  return 560 + 70 * index;
}
inline int roomRowMs(int index) {
  return 620 + 90 * index;
}

}  // namespace pexaro::presentation
