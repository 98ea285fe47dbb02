// The answered-questions workbook at its largest, 6000 answers: building the 15 cells of every
// row from the raw rows and encoding the XLSX bytes (goal: under 1 s).
//   workbook: SimulationExportService::buildWorkbook + encode;
//   cells:    the building alone;
//   anchor:   a bare libxlsxwriter loop writing the same cells to a file and reading it back.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <xlsxwriter.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_once.h"
#include "features/screens/simulations/services/simulation_export_service.h"

namespace {

using namespace pexaro;

// Every value comes from the row index alone, so each benchmark that calls this works on the same
// 6000 rows from run to run.
std::vector<Json> benchRows() {
  std::vector<Json> rows;
  const char* tags[] = {"cinematica", "estequiometria", "analise-combinatoria", "genetica"};
  for (int i = 0; i < 6000; ++i) {
    Json r = Json::object();
    r["completed_at"] = "2025-03-10T12:30:00Z";
    r["title"] = "Maratona OBMEP · 10 questões";
    r["is_multiplayer"] = i % 3 == 0;
    // Source and olympiad test the same remainder so they agree: rows 0, 4 and 8 are ENEM, the
    // other three of each four OBMEP.
    r["source"] = i % 4 == 0 ? "enem" : "olympiad";
    r["olympiad"] = i % 4 == 0 ? "ENEM" : "OBMEP";
    r["question_order"] = i % 10 + 1;
    r["question_year"] = 2015 + i % 10;
    r["level"] = i % 3;
    r["stage"] = 1;
    r["discipline"] = "matematica";
    r["subarea"] = "geometria";
    // Two neighbouring tags per row; the second index wraps, so row 3 gets "genetica" and
    // "cinematica".
    r["tags"] = Json::array({tags[i % 4], tags[(i + 1) % 4]});
    r["difficulty"] = i % 10 + 1;
    r["is_correct"] = i % 2 == 0;
    // Runs from 30 to 229 and starts over every 200 rows.
    r["seconds"] = 30 + i % 200;
    rows.push_back(std::move(r));
  }
  return rows;
}

void BM_SimWorkbook(benchmark::State& state) {
  // Made before the loop, so the cost of generating the JSON stays out of the measured time.
  const auto rows = benchRows();
  for (auto _ : state) {
    std::string bytes = SimulationExportService::buildWorkbook(rows).encode();
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SimWorkbook)->Unit(benchmark::kMillisecond)->MinTime(pexaro::bench::minTime(1.0));

// The cells alone, without the encoder.
void BM_SimWorkbookCells(benchmark::State& state) {
  const auto rows = benchRows();
  for (auto _ : state) {
    auto book = SimulationExportService::buildWorkbook(rows);
    // Reading the row count gives the optimizer a result it must keep, so the building isn't
    // dropped as unused.
    benchmark::DoNotOptimize(book.rowCount(0));
  }
}
BENCHMARK(BM_SimWorkbookCells)->Unit(benchmark::kMillisecond)->MinTime(pexaro::bench::minTime(1.0));

void BM_SimWorkbookAnchor(benchmark::State& state) {
  // The same cells, precomputed: only the encoder's work remains.
  const auto book = SimulationExportService::buildWorkbook(benchRows());
  char* dir = g_dir_make_tmp("pexaro-xlsx-bench-XXXXXX", nullptr);
  const std::string file = std::string(dir) + "/anchor.xlsx";
  for (auto _ : state) {
    // Each iteration writes to the same path, replacing the previous workbook.
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Questoes");
    for (std::size_t r = 0; r < book.rowCount(0); ++r) {
      const auto& row = book.row(0, r);
      for (std::size_t c = 0; c < row.size(); ++c) {
        // A cell that isn't text is read as int64_t; std::get throws if it holds any other type.
        if (const auto* t = std::get_if<std::string>(&row[c]))
          worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                 t->c_str(), nullptr);
        else
          worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                 static_cast<double>(std::get<int64_t>(row[c])), nullptr);
      }
    }
    // The file is only assembled and written here, so the read has to follow it. Closing also
    // frees wb and ws.
    workbook_close(wb);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
  }
  // The file goes first because g_rmdir removes only an empty directory; dir, allocated by
  // g_dir_make_tmp, is freed after its last use.
  g_remove(file.c_str());
  g_rmdir(dir);
  g_free(dir);
}
BENCHMARK(BM_SimWorkbookAnchor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(1.0));

}  // namespace
