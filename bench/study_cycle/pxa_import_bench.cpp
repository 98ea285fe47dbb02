// Reading a hand-edited ".pxa" file of the largest size the app opens: 1 MiB, 800 topics, a
// comment on every line that holds a topic and trailing commas, repaired, read and turned into
// the preview's texts. The anchor reads the same document written clean, which the strict
// parser takes at once. The goal is under 150 ms for the repaired file.
//   many_subjects: a clean file of the same size holding about 25 000 small subjects
//   (far past what a cycle keeps), read and previewed: under a second. Its anchor parses the
//   same bytes with the JSON reader alone, with no depth check or reading into a cycle.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/sharing/import_texts.h"

namespace pexaro {
namespace {

constexpr std::size_t kTarget = 1'040'000;

// The same document twice: with comments and trailing commas, and without.
std::pair<std::string, std::string> files() {
  std::string dirty, clean;
  auto both = [&](const std::string& text) {
    dirty += text;
    clean += text;
  };
  both("{\n  \"format\": \"pxa\",\n  \"version\": 3,\n  \"group\": {\n");
  dirty += "    // montado à mão a partir do edital\n";
  both(
      "    \"label\": \"ENEM 2026 completo\",\n    \"colorHex\": \"#abc\",\n    \"subjects\": [\n");
  // Notes and comments sized so that the dirty file lands just under the limit.
  const std::string note = std::string(220, 'n');
  const std::string comment(kTarget / 800 - 372, 'c');
  for (int s = 0; s < 8; ++s) {
    both("      {\"name\": \"Matéria " + std::to_string(s) + "\", \"weight\": 7, \"topics\": [\n");
    for (int t = 0; t < 100; ++t) {
      both("        {\"name\": \"Conteúdo " + std::to_string(s * 100 + t) +
           " com um nome de tamanho realista\", \"size\": 3, \"priority\": 2, \"note\": \"" + note +
           "\", \"link\": \"https://pexaro.dev/materiais/" + std::to_string(t) + "\"}");
      dirty += ", // " + comment + "\n";
      clean += t == 99 ? "\n" : ",\n";
    }
    dirty += "      ]},\n";
    clean += s == 7 ? "      ]}\n" : "      ]},\n";
  }
  both("    ]\n  }\n}\n");
  return {dirty, clean};
}

const std::pair<std::string, std::string>& fixture() {
  static const auto f = files();
  return f;
}

std::size_t readAndPreview(const std::string& bytes) {
  const StudyCycleExportFile f = StudyCycleExportService::instance().parseImportFile(bytes);
  std::size_t n = importSummaryLine(f.group).size();
  if (auto fixes = importFixesLine(f.fixes())) n += fixes->size();
  for (const auto& s : f.group.subjects) n += importTopicChips(s).size();
  return n;
}

void BM_RepairReadPreview(benchmark::State& st) {
  const std::string& dirty = fixture().first;
  if (dirty.size() > StudyCycleExportService::kMaxFileBytes) {
    st.SkipWithError("fixture over the limit");
    return;
  }
  for (auto _ : st) benchmark::DoNotOptimize(readAndPreview(dirty));
  st.counters["bytes"] = static_cast<double>(dirty.size());
  st.counters["topics"] = 800;
}
BENCHMARK(BM_RepairReadPreview)->Unit(benchmark::kMillisecond);

// The anchor: the same document without comments or trailing commas.
void BM_CleanReadPreview(benchmark::State& st) {
  const std::string& clean = fixture().second;
  for (auto _ : st) benchmark::DoNotOptimize(readAndPreview(clean));
  st.counters["bytes"] = static_cast<double>(clean.size());
}
BENCHMARK(BM_CleanReadPreview)->Unit(benchmark::kMillisecond);

int manySubjectCount = 0;

// Small subjects until the file is just under the limit.
std::string manySubjects() {
  std::string out =
      "{\"format\": \"pxa\", \"version\": 3, \"group\": {\"label\": \"Tudo\", "
      "\"subjects\": [\n";
  for (int s = 0;; ++s) {
    std::string one = std::string(s ? ",\n" : "") + "{\"name\": \"Matéria " + std::to_string(s) +
                      "\", \"weight\": 3}";
    if (out.size() + one.size() + 8 > kTarget) break;
    out += one;
    manySubjectCount = s + 1;
  }
  return out + "\n]}}\n";
}

const std::string& manySubjectsFixture() {
  static const std::string f = manySubjects();
  return f;
}

void BM_ManySubjectsReadPreview(benchmark::State& st) {
  const std::string& bytes = manySubjectsFixture();
  for (auto _ : st) benchmark::DoNotOptimize(readAndPreview(bytes));
  st.counters["bytes"] = static_cast<double>(bytes.size());
  st.counters["subjects"] = manySubjectCount;
}
BENCHMARK(BM_ManySubjectsReadPreview)->Unit(benchmark::kMillisecond);

void BM_ManySubjectsPlainParseAnchor(benchmark::State& st) {
  const std::string& bytes = manySubjectsFixture();
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(bytes).size());
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ManySubjectsPlainParseAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexaro
