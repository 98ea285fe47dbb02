#pragma once
// What the question menus, the community statistics, the details sheets and the discursive
// panel decide before anything is drawn: entries offered, titles, links, chart scale and
// colours, detail cards, score colour and the panel's image list. No GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

inline constexpr Color kSheetPurple{palette::kBrandPurple};
inline constexpr Color kSheetRed{palette::kErrorRed};
inline constexpr Color kSheetGreen{palette::kSuccess};
inline constexpr Color kSheetAmber{palette::kWarning};
inline constexpr Color kSheetGold{palette::kAccentGold};
inline constexpr Color kSheetSky{palette::kInfo};
inline constexpr Color kSheetLilac{palette::kLightPurple};

// Lucide glyphs, one per entry in every form of the menu.
inline constexpr char32_t kMenuCopyIcon = 0xE09E;
inline constexpr char32_t kMenuLinkIcon = 0xE102;
inline constexpr char32_t kMenuStatsIcon = 0xE2A3;
inline constexpr char32_t kMenuDetailsIcon = 0xE0F9;
inline constexpr char32_t kMenuReportIcon = 0xE0D1;
inline constexpr char32_t kMenuAskAiIcon = 0xE412;  // sparkles
inline constexpr char32_t kMenuMoreIcon = 0xE0B7;

// ---- Menus

// Offered once the answer is confirmed and the reply counted at least one attempt.
bool hasCommunityStats(bool isConfirmed, const std::optional<AnswerResult>& result);
bool hasCommunityStats(const EnemAnswerState& state);

// The olympiad's short name, else its name, else "Olimpíada" (an empty short name stays empty).
std::string olympiadMenuLabel(const QuestionModel& question);
// "Questão · <label>", or "Ações da Questão" for an empty label.
std::string questionSheetTitle(const QuestionModel& question);
// "ENEM <year> · Q<index>".
std::string enemSheetTitle(const EnemQuestionModel& question);
// "Questão", the label when not empty and the year, joined with " · ".
std::string questionReportTitle(const QuestionModel& question);
// "Questão · ENEM <year> · <discipline label>".
std::string enemReportTitle(const EnemQuestionModel& question);

// The discipline's label; an unlisted value stands unchanged.
std::string enemDisciplineLabel(const std::string& discipline);

inline constexpr const char* kWebAppBase = "https://pexaro.com.br";
inline constexpr const char* kWebAppHost = "pexaro.com.br";
std::string questionLink(const std::string& id);
std::string enemQuestionLink(int64_t id);
// Without a scheme: "pexaro.com.br/questions/1234abcd..." and "pexaro.com.br/enem/42".
std::string questionLinkDisplay(const std::string& id);
std::string enemQuestionLinkDisplay(int64_t id);

// ---- Community statistics

inline constexpr double kStatsBarAreaWide = 500;  // wider: bars and ring side by side
// The largest count over `ids` (a missing key counts 0).
int64_t statsMaxCount(const CommunityStats& stats, const std::vector<std::string>& ids);
// The top of the value axis: 1.2 × the largest count, else 5.
double statsAxisTop(int64_t maxCount);
int64_t statsCountOf(const CommunityStats& stats, const std::string& id);

enum class StatsBarTone { correct, selectedWrong, neutral };
StatsBarTone statsBarTone(const std::string& id, const std::optional<std::string>& correctId,
                          const std::optional<std::string>& selectedId);
Color statsBarColor(StatsBarTone tone);

// "<n> resposta(s) da comunidade".
std::string statsCaption(int64_t total);
// "<label>: <count> (<p>%)".
std::string statsTooltip(const std::string& label, int64_t count, int64_t total);
// The ring's two titles: correct and wrong shares, each rounded on its own.
struct StatsRing {
  int correctPercent = 0;
  int wrongPercent = 0;
};
StatsRing statsRing(const CommunityStats& stats);

// The chart's labels and keys for a question: letters from each alternative's stored order, in
// the order the card shows them.
struct StatsKeys {
  std::vector<std::string> labels, ids;
};
StatsKeys olympiadStatsKeys(const QuestionModel& question);
StatsKeys enemStatsKeys();

// ---- Details

enum class DetailIcon {
  olympiad,
  year,
  subject,
  level,
  difficulty,
  type,
  alternatives,
  number,
  discipline,
  language,
  attempts,
  lastResult
};
struct DetailItem {
  DetailIcon icon = DetailIcon::year;
  std::string label;
  std::string value;
  Color color;
  bool operator==(const DetailItem&) const = default;
};

// "Objetiva", "Discursiva", or "Outro" for a type the app does not know.
std::string questionTypeLabel(const std::string& questionType);

// The grid's cards in order; `secondary` and `tertiary` are the reading theme's text colours.
std::vector<DetailItem> questionDetailItems(const QuestionModel& question, Color secondary,
                                            Color tertiary);
std::vector<DetailItem> enemDetailItems(const EnemQuestionModel& question, Color secondary);
// The olympiad dialog's subtitle: the olympiad name (when present) and the year.
std::string questionDetailsSubtitle(const QuestionModel& question);
// Card width in a grid of `columns` with 12 between cards.
double detailCardWidth(double available, int columns);

// ---- Discursive panel

inline constexpr int kDiscursiveMaxImages = 4;

// score / maxScore, 0 when maxScore is below 1.
double discursiveScoreRatio(int64_t score, int64_t maxScore);
// Green from 0.8, amber from 0.5, red below.
Color discursiveScoreColor(double ratio);
// "<count>/<max> imagem", plural ("imagens") when the maximum is above 1.
std::string imageCountText(std::size_t count, int maxImages);
// Appends in order and keeps the earliest `maxImages`.
template <typename T>
void appendKeepingFirst(std::vector<T>& list, std::vector<T> picked, int maxImages) {
  for (auto& one : picked) list.push_back(std::move(one));
  if (list.size() > static_cast<std::size_t>(maxImages)) list.resize(maxImages);
}
bool discursiveCanSubmit(bool expanded, bool hasText, std::size_t imageCount);

// What the student reads for a failed correction: the service's fixed texts as they are, any
// other text (a reply's or the transport's own words) replaced by the fixed message.
inline constexpr const char* kCorrectionFailed =
    "Não foi possível avaliar sua resposta. Tente novamente.";
std::string correctionFailureText(const DiscursiveAnswerException& failure);

}  // namespace pexaro
