// The answered-questions workbook: built from raw rows, encoded, unzipped and read back.
#include <gtest/gtest.h>

#include <glib.h>
#include <glibmm/main.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "core/utils/plugin_channel.h"
#include "core/utils/study_day.h"
#include "engine/plugin_channels.h"
#include "features/screens/simulations/services/simulation_export_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_fake_backend.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

// Runs the system's unzip with -p, which writes one member of the archive to stdout, and returns
// that output. The program is looked up in PATH, and a failed start gives an empty text. The
// output is read as a C string, so this suits the XML members only, not binary ones.
std::string exportUnzip(const std::string& file, const char* member) {
  const char* argv[] = {"unzip", "-p", file.c_str(), member, nullptr};
  char* out = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, &out, nullptr, &status, &error)) {
    g_clear_error(&error);
    return {};
  }
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

// Turns XML entities back into characters. The ampersand comes last for a reason: "&amp;lt;"
// stands for the literal text "&lt;", and decoding "&amp;" first would leave a "&lt;" that the
// next pass turns into "<".
std::string exportUnescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, strlen(from), to);
  return s;
}

// Cells by reference ("A1") as their text; numbers as written; formulas marked "=".
std::map<std::string, std::string> exportReadBack(const std::string& bytes, std::string* sheet,
                                                  const test::TempDir& dir) {
  const std::string file = (dir.path() / "book.xlsx").string();
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before unzip
  // opens the file.
  std::ofstream(file, std::ios::binary) << bytes;
  std::vector<std::string> strings;
  const std::string shared = exportUnzip(file, "xl/sharedStrings.xml");
  // A string cell holds only an index into this table, so an entry's place in the vector must
  // equal its place in the XML. That relies on each entry being one plain text run inside its
  // <si>.
  const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
  for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si);
       it != std::sregex_iterator(); ++it)
    strings.push_back(exportUnescape((*it)[1]));
  const std::string book = exportUnzip(file, "xl/workbook.xml");
  std::smatch name;
  // The sheet's name goes out through the pointer, which keeps its old value when no sheet is
  // found.
  if (std::regex_search(book, name, std::regex("<sheet name=\"([^\"]*)\""))) *sheet = name[1];
  std::map<std::string, std::string> cells;
  const std::string xml = exportUnzip(file, "xl/worksheets/sheet1.xml");
  const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(.*?)</c>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator();
       ++it) {
    const std::string ref = (*it)[1], attrs = (*it)[2], body = (*it)[3];
    std::smatch v;
    // The match keeps iterators into body, so body has to be a named string that lives as long as
    // v is read.
    const bool hasValue = std::regex_search(body, v, std::regex("<v>([^<]*)</v>"));
    // The formula test comes first, so a formula with a stored result still reads as "=". The
    // t="s" branch then resolves the index to its text, and other values stay as written. A cell
    // with neither formula nor value gets no entry, which is how the tests recognise an empty
    // cell.
    if (body.find("<f>") != std::string::npos)
      cells[ref] = "=";
    else if (attrs.find("t=\"s\"") != std::string::npos && hasValue)
      cells[ref] = strings.at(std::stoul(v[1]));
    else if (hasValue)
      cells[ref] = v[1];
  }
  return cells;
}

Json exportRow(const char* text) {
  return Json::parse(text);
}

// The first row fills most columns, among them a title that looks like a formula and a tag that is
// a number. The second is nearly bare, with zeros, nulls and absent keys, to show which of them
// become a default and which an empty cell.
TEST(SimExportWorkbook, RowsReadBackWithHeadersLabelsAndEmptyCells) {
  test::TempDir dir("pexaro-sim-export");
  std::vector<Json> rows = {
      exportRow(R"j({"completed_at":"2025-03-10T12:30:00Z","title":"=SUM(A1)","is_multiplayer":true,
          "source":"enem","olympiad":"ENEM","question_order":3,"question_year":2019,
          "discipline":"ciencias-natureza","subarea":"quimica","tags":["analise-combinatoria",
          "mdc_e_mmc",7],"difficulty":6.7,"is_correct":true,"seconds":95})j"),
      exportRow(R"j({"completed_at":"2025-03-10T09:05:00","title":"OBF","source":"olympiad",
          "question_year":0,"level":null,"stage":0,"tags":null})j"),
  };
  auto book = SimulationExportService::buildWorkbook(rows);
  std::string sheet;
  auto cells = exportReadBack(book.encode(), &sheet, dir);
  EXPECT_EQ(sheet, "Questoes");
  const auto& headers = SimulationExportService::headers();
  ASSERT_EQ(headers.size(), 15u);
  // One letter per column is enough here: 15 headers run from A to O.
  for (std::size_t c = 0; c < headers.size(); ++c)
    EXPECT_EQ(cells[std::string(1, static_cast<char>('A' + c)) + "1"], headers[c]);
  EXPECT_EQ(cells["A2"], "10/03/2025 09:30");  // 12:30 UTC on the study clock
  EXPECT_EQ(cells["B2"], "=SUM(A1)");          // a text, never a formula
  EXPECT_EQ(cells["C2"], "sim");
  EXPECT_EQ(cells["D2"], "ENEM");
  EXPECT_EQ(cells["F2"], "3");
  EXPECT_EQ(cells["G2"], "2019");
  // Known tags appear as their labels, joined by commas, while the number 7 is kept as its own
  // text.
  EXPECT_EQ(cells["L2"], "Análise combinatória, MDC e MMC, 7");
  // The difficulty 6.7 is cut to 6, not rounded to 7.
  EXPECT_EQ(cells["M2"], "6");
  EXPECT_EQ(cells["N2"], "sim");
  EXPECT_EQ(cells["O2"], "95");
  EXPECT_EQ(cells["A3"], "10/03/2025 09:05");  // no zone: as written
  // The second row has no is_multiplayer key, and an absent flag reads as "não".
  EXPECT_EQ(cells["C3"], "não");
  EXPECT_EQ(cells["D3"], "Olimpíada");
  // An absent question order is written as 0, unlike the year, whose 0 leaves the cell empty.
  EXPECT_EQ(cells["F3"], "0");
  // Looked up with count, because operator[] would add the missing key. For the same reason none
  // of these references may be read through operator[] earlier in the test.
  for (const char* empty : {"G3", "H3", "I3", "L3", "M3"})
    EXPECT_FALSE(cells.count(empty)) << empty;
  EXPECT_EQ(cells["O3"], "0");

  // Null and absent values are accepted, but a value of the wrong type is not converted: a year
  // given as text, tags given as a bare string and seconds given as a boolean each throw.
  for (const char* bad :
       {R"j({"question_year":"2019"})j", R"j({"tags":"cinematica"})j", R"j({"seconds":true})j"})
    EXPECT_THROW(SimulationExportService::buildWorkbook({exportRow(bad)}), RecordFormatError)
        << bad;
}

// The name's day is the study day on both sides of midnight in Brasília, whatever the
// machine's zone: 22:19 on 30 December there is 01:19 on the 31st in UTC.
TEST(SimExportWorkbook, FileNameUsesTheStudyClocksMinute) {
  // The seconds are dropped, not rounded: 14:05:59 gives 1405.
  EXPECT_EQ(SimulationExportService::fileName(StudyDay::instant(2025, 3, 9, 14, 5, 59).epochMs()),
            "simulados-pexaro-20250309-1405.xlsx");
  EXPECT_EQ(SimulationExportService::fileName(StudyDay::instant(2026, 12, 30, 22, 19).epochMs()),
            "simulados-pexaro-20261230-2219.xlsx");
  EXPECT_EQ(SimulationExportService::fileName(StudyDay::instant(2026, 12, 31, 0, 30).epochMs()),
            "simulados-pexaro-20261231-0030.xlsx");
}

class SimExportServiceTest : public ::testing::Test {
 protected:
  struct Saved {
    std::string bytes, name, extension, mime;
  };
  // Records what the export hands over, then answers with the given outcome, so an empty saved_
  // proves that the saver was never reached. The lambda is a coroutine whose captures live in the
  // lambda object, so that object must outlive the task.
  FileSaver saverGiving(FileSaveOutcome outcome) {
    return [this, outcome](std::string bytes, std::string name, std::string ext,
                           std::string mime) -> Task<FileSaveOutcome> {
      saved_.push_back({std::move(bytes), std::move(name), std::move(ext), std::move(mime)});
      co_return outcome;
    };
  }
  static SimulationExportService::RowSource rowsFrom(SimulationResult<std::vector<Json>> result) {
    // Returns a copy of the stored result, so one source can serve several exports.
    return [result]() -> Task<SimulationResult<std::vector<Json>>> { co_return result; };
  }
  std::vector<Saved> saved_;
  // Holds the time still, so the file name computed in a check matches the export's even if the
  // real minute turns in between.
  test::FakeClock clock_;
};

TEST_F(SimExportServiceTest, OutcomesOfTheExport) {
  using R = SimulationResult<std::vector<Json>>;
  auto one = R::success({exportRow(R"j({"title":"OBF","seconds":12})j")});
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(R::failure("network_error")),
                                            saverGiving(std::string("/tmp/planilha.xlsx")))
                        .exportAll()),
            "network_error");
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(R::success({})),
                                            saverGiving(std::string("/tmp/planilha.xlsx")))
                        .exportAll()),
            "empty");
  // Neither the failed fetch nor the empty list may get as far as asking where to save.
  EXPECT_TRUE(saved_.empty());
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(R::success({exportRow(R"j({"level":"x"})j")})),
                                            saverGiving(std::string("/tmp/planilha.xlsx")))
                        .exportAll()),
            "export_failed");
  // A row that is an array instead of an object also ends as an error code, not as an exception
  // reaching the caller.
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(R::success({Json::array()})),
                                            saverGiving(std::string("/tmp/planilha.xlsx")))
                        .exportAll()),
            "export_failed");
  EXPECT_TRUE(saved_.empty());
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(one), saverGiving(std::nullopt)).exportAll()),
            "cancelled");
  FileSaver failing = [](std::string, std::string, std::string,
                         std::string) -> Task<FileSaveOutcome> {
    throw std::runtime_error("disco cheio");
    // Never reached, yet needed: a co_return makes this lambda a coroutine, so the exception
    // travels inside the task instead of leaving the call itself.
    co_return std::nullopt;
  };
  EXPECT_EQ(runTask(SimulationExportService(rowsFrom(one), failing).exportAll()), "export_failed");
  EXPECT_EQ(
      runTask(SimulationExportService(rowsFrom(one), saverGiving(std::string("/tmp/planilha.xlsx")))
                  .exportAll()),
      std::nullopt);
  // The cancelled export was recorded too, since its workbook was built before the saver answered;
  // the throwing saver records nothing. Index 1 is therefore the successful export.
  ASSERT_EQ(saved_.size(), 2u);
  EXPECT_EQ(saved_[1].name, SimulationExportService::fileName(clock_.nowMs()));
  EXPECT_EQ(saved_[1].extension, "xlsx");
  EXPECT_EQ(saved_[1].mime, SimulationExportService::kXlsxMime);
  // An xlsx file is a zip archive, and those begin with "PK".
  EXPECT_EQ(saved_[1].bytes.substr(0, 2), "PK");
}

TEST_F(SimExportServiceTest, TheDialogDecidesWhereAndTheFileSaverWrites) {
  using R = SimulationResult<std::vector<Json>>;
  struct Call {
    std::string channel, method;
    nlohmann::json args;
  };
  std::vector<Call> calls;
  nlohmann::json chosen;                 // the dialog's answer
  std::optional<std::string> saveError;  // the file saver's failure
  setPluginInvoker([&](const std::string& channel, const std::string& method, nlohmann::json args,
                       PluginReply reply) {
    calls.push_back({channel, method, args});
    std::optional<nlohmann::json> value;
    std::optional<std::string> error;
    // The dialog answers with the chosen path, or null when closed. The file saver either fails
    // with saveError or echoes the path it was given.
    if (method == "saveFile")
      value = chosen;
    else if (saveError)
      error = *saveError;
    else
      value = args["path"];
    // The reply comes from the main loop after this function has returned, so reply, value and
    // error are captured by copy.
    Glib::signal_idle().connect_once([reply, value, error] { reply(value, error); });
  });
  auto one = R::success({exportRow(R"j({"title":"OBF","seconds":12})j")});
  SimulationExportService exporter(rowsFrom(one), saveThroughDialog);

  // Closed without choosing: a cancel, and nothing is written.
  chosen = nullptr;
  EXPECT_EQ(runTask(exporter.exportAll()), "cancelled");
  // One call only: the dialog was asked and the file saver was not.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].channel, PEXARO_CHANNEL_FILE_SELECTOR);
  EXPECT_EQ(calls[0].method, "saveFile");
  EXPECT_EQ(calls[0].args["suggestedName"], SimulationExportService::fileName(clock_.nowMs()));
  EXPECT_EQ(calls[0].args["filters"][0]["patterns"][0], "*.xlsx");
  EXPECT_FALSE(exporter.lastSavedPath());

  // A chosen place: the file saver gets that path and the workbook's bytes.
  calls.clear();
  chosen = "/home/aluna/Documentos/minhas-questoes.xlsx";
  EXPECT_EQ(runTask(exporter.exportAll()), std::nullopt);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].channel, PEXARO_CHANNEL_FILE_SAVER);
  EXPECT_EQ(calls[1].method, "saveBytes");
  EXPECT_EQ(calls[1].args["path"], chosen);
  gsize n = 0;
  // The bytes travel as base64 inside the JSON arguments. The decoded buffer belongs to the caller
  // and is freed below.
  guchar* raw = g_base64_decode(calls[1].args["data"].get<std::string>().c_str(), &n);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 2), "PK");
  g_free(raw);
  EXPECT_EQ(exporter.lastSavedPath(), chosen.get<std::string>());

  // A failed write is a failure, not a success.
  calls.clear();
  saveError = "write_failed: disco cheio";
  chosen = "/home/aluna/outra.xlsx";
  EXPECT_EQ(runTask(exporter.exportAll()), "export_failed");
  // The failed write leaves the path of the last successful save in place.
  EXPECT_EQ(exporter.lastSavedPath(), "/home/aluna/Documentos/minhas-questoes.xlsx");
  // The invoker refers to this test's locals, so it is removed before they go out of scope.
  setPluginInvoker({});
}

TEST_F(SimExportServiceTest, PagesOfRawRowsFillTheWorkbook) {
  // Rows come in pages of 2000. With 4500 the third page is short, holding 500 rows; with 9000 all
  // three pages are full and the fetch stops there, at 6000 rows.
  for (int total : {4500, 9000}) {
    SCOPED_TRACE(total);
    test::SimFakeBackend backend;
    std::vector<int> asked;
    backend.http->on("POST", test::SimFakeBackend::rpcPath("get_my_simulation_raw"),
                     [&](const HttpRequest& req) {
                       auto params = nlohmann::json::parse(req.body);
                       const int offset = params["p_offset"].get<int>();
                       asked.push_back(offset);
                       nlohmann::json rows = nlohmann::json::array();
                       for (int i = offset; i < std::min(total, offset + 2000); ++i)
                         rows.push_back({{"question_order", i + 1}, {"seconds", 10}});
                       return test::FakeHttpClient::json(
                           200, nlohmann::json{{"success", true}, {"rows", rows}}.dump());
                     });
    SimulationService service(backend.client);
    std::size_t rowsInBook = 0;
    SimulationExportService exporter(
        [&] { return service.getRawRows(); },
        [&](std::string bytes, std::string, std::string, std::string) -> Task<FileSaveOutcome> {
          // Only a mark that a non-empty workbook arrived; the rows themselves are counted on the
          // workbook built below.
          rowsInBook = bytes.empty() ? 0 : 1;
          co_return std::string("/tmp/planilha.xlsx");
        });
    auto fetched = runTask(service.getRawRows());
    ASSERT_TRUE(fetched.ok());
    // The extra row is the header: 4501 for the first total, 6001 for the second.
    EXPECT_EQ(SimulationExportService::buildWorkbook(*fetched.data).rowCount(0),
              static_cast<std::size_t>(std::min(total, 6000) + 1));
    EXPECT_EQ(runTask(exporter.exportAll()), std::nullopt);
    EXPECT_EQ(rowsInBook, 1u);
    // The offsets appear twice because the rows are fetched once directly and once by the export.
    // No request at 6000 follows, even when the third page was full.
    EXPECT_EQ(asked, total == 4500 ? (std::vector<int>{0, 2000, 4000, 0, 2000, 4000})
                                   : (std::vector<int>{0, 2000, 4000, 0, 2000, 4000}));
  }
}

}  // namespace
}  // namespace pexaro
