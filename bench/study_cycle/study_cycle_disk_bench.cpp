// Opening the cycle screens from the disk copy: the stored text of a large cycle (8 groups,
// 200 subjects, 3 000 topics) decoded and read into the state record, against an anchor that
// only decodes the same text. The goal is under 30 ms for the whole read.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {
namespace {

std::string largeDiskCopy() {
  Json state = Json::object();
  state["week_start"] = "2025-11-09T03:00:00.000Z";
  state["pool_minutes_week"] = 1200;
  Json groups = Json::array();
  int topicId = 0;
  for (int g = 0; g < 8; ++g) {
    Json subjects = Json::array();
    for (int s = 0; s < 25; ++s) {
      Json topics = Json::array();
      for (int t = 0; t < 15; ++t, ++topicId)
        topics.push_back(
            Json{{"id", fmt::format("t{}", topicId)},
                 {"name", "Conteúdo " + std::to_string(topicId)},
                 {"size", 1 + t % 4},
                 {"priority", 1 + t % 3},
                 {"display_order", t},
                 {"invested_seconds_week", 1800},
                 {"last_studied_at", "2025-11-10T13:45:00.000Z"},
                 {"mastery_state", t % 5 == 0 ? "dominado" : "novo"},
                 {"pass_seconds", 600},
                 {"size_seconds", 7200},
                 {"note", t % 7 == 0 ? Json("Revisar a lista de exercícios") : Json(nullptr)},
                 {"link_url", nullptr},
                 {"size_factor", 1.0}});
      subjects.push_back(Json{{"id", fmt::format("s{}", g * 25 + s)},
                              {"name", "Matéria " + std::to_string(s)},
                              {"weight", 6},
                              {"difficulty", 7},
                              {"plan_expected_blocks", 2.5},
                              {"topics", topics}});
    }
    groups.push_back(Json{{"id", "g" + std::to_string(g)},
                          {"label", "Grupo " + std::to_string(g)},
                          {"mode", "planejado"},
                          {"target_date", "2026-06-02T00:00:00.000Z"},
                          {"coverage", Json{{"total_seconds", 100}, {"plan_ratio", 0.5}}},
                          {"subjects", subjects}});
  }
  state["groups"] = groups;
  // Through the record once, so the text is the disk form exactly as the service writes it.
  return StudyCycleState::fromJson(state).toJson().dump();
}

const std::string& diskText() {
  static const std::string text = largeDiskCopy();
  return text;
}

void BM_DecodeOnly(benchmark::State& st) {
  const std::string& text = diskText();
  for (auto _ : st) benchmark::DoNotOptimize(Json::parse(text));
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// The same text into the unordered JSON type, for scale: what the ordered keys cost.
void BM_DecodeUnordered(benchmark::State& st) {
  const std::string& text = diskText();
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DecodeUnordered)->Unit(benchmark::kMillisecond);

// The decoder's scanner alone, building nothing: the floor of any read through this JSON library.
struct ScanOnly : nlohmann::json_sax<Json> {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

void BM_ScanOnly(benchmark::State& st) {
  const std::string& text = diskText();
  for (auto _ : st) {
    ScanOnly sax;
    benchmark::DoNotOptimize(Json::sax_parse(text, &sax));
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);

void BM_DiskCopyIntoState(benchmark::State& st) {
  const std::string& text = diskText();
  for (auto _ : st) benchmark::DoNotOptimize(StudyCycleState::fromJson(Json::parse(text)));
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DiskCopyIntoState)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexaro
