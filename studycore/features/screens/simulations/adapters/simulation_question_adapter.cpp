/*
 * Converts an exam question into the question bank's record by copying its fields and filling in
 * what the exam lacks. Question types are reduced to the two values the bank distinguishes, and
 * assets and loose files are merged into one ordered list. ENEM questions also get names and the
 * markdown flag.
 */
#include "features/screens/simulations/adapters/simulation_question_adapter.h"

#include <glib.h>

namespace pexaro {

namespace {

// " Dissertativa " becomes "discursive"; an empty or unknown type becomes "objective". g_strstrip
// works in place and returns the same buffer, so the text is copied into the string before the
// buffer is freed.
std::string simAdapterType(const std::string& raw) {
  gchar* folded = g_ascii_strdown(raw.c_str(), static_cast<gssize>(raw.size()));
  std::string t = g_strstrip(folded);
  g_free(folded);
  if (t == "dissertativa" || t == "discursive") return "discursive";
  return "objective";
}

std::optional<std::string> simAdapterAreaLabel(const std::optional<std::string>& slug) {
  if (!slug) return std::nullopt;
  if (*slug == "ciencias-humanas") return "Ciências Humanas";
  if (*slug == "ciencias-natureza") return "Ciências da Natureza";
  if (*slug == "linguagens") return "Linguagens";
  if (*slug == "matematica") return "Matemática";
  return slug;
}

}  // namespace

QuestionModel toQuestionModel(const SimulationQuestion& q) {
  QuestionModel m;
  m.id = q.id;
  m.olympiad_id = q.olympiadId;
  m.year = q.year;
  m.level = std::to_string(q.level);
  m.statement = q.statement;
  m.difficulty = static_cast<int>(q.difficulty);
  m.question_type = simAdapterType(q.questionType);
  // An order below 1 leaves the number unset, which also leaves the number card out of the
  // details.
  if (q.order >= 1) m.question_number = q.order;
  // This is the moment of conversion, so converting the same question twice gives records that
  // differ here.
  m.created_at = DateTime::now();
  for (const auto& a : q.alternatives) {
    AlternativeModel alt;
    alt.id = a.id;
    alt.text = a.text;
    alt.image_url = a.imageUrl;
    alt.order_index = a.orderIndex;
    m.alternatives.push_back(std::move(alt));
  }
  for (const auto& a : q.assets)
    m.question_assets.push_back(
        QuestionAssetModel{q.id + "_" + std::to_string(a.orderIndex), q.id, a.url, a.orderIndex});
  // Files are numbered on from the asset count: after two assets, the files get orders 2 and 3.
  // They land last as long as the assets are numbered from 0 without gaps. The "_file_" part keeps
  // their ids apart from the assets' ids.
  const auto assetCount = static_cast<int64_t>(q.assets.size());
  for (std::size_t i = 0; i < q.files.size(); ++i)
    m.question_assets.push_back(QuestionAssetModel{q.id + "_file_" + std::to_string(i), q.id,
                                                   q.files[i],
                                                   assetCount + static_cast<int64_t>(i)});
  if (q.isEnem()) {
    m.olympiad_short_name = "ENEM";
    m.olympiad_name = simAdapterAreaLabel(q.discipline);
    m.markdown_content = true;
  }
  return m;
}

}  // namespace pexaro
