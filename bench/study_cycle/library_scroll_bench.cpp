// The public library's results, five pages of 20 cycles loaded as the list nears its end, in the
// wide dialog's page area (1180 x 780, three columns at the desktop scale) and in the phone sheet
// (600 x 820, one column), scrolled top to end in steps of 60 px, frame by frame. Needs a display
// (xvfb-run).
//   library: the library's own view (cards on the lazily built list, pages from a local backend);
//   anchor: the same rows as plain labels in a box, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "bench_once.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
// Their product, 100, is the size of the whole result set: catalogue() builds that many items, and
// runLibrary() counts the list as still growing below it.
constexpr int kPages = 5, kPageSize = 20;

// Both the library and its anchor take their pass from here, so a run-once start shortens them
// alike, with a limit of 30.
bench::ScrollPass onePass() {
  bench::ScrollPass p;
  if (bench::runOnce()) p.limit = 30;
  return p;
}

// Everything derives from the index, so each run scrolls identical content with mixed card
// heights. Item 3, for example, gets the title "OBF: ciclo 4" with the long suffix (3 % 3 == 0),
// no description (3 % 4 == 3) and the author "estudante3", as odd items are not official.
std::vector<LibraryItem> catalogue() {
  const char* exams[] = {"ENEM", "FUVEST", "OBMEP", "OBF", "UNICAMP", "Banco do Brasil"};
  const char* icons[] = {"graduation", "book", "trophy", "rocket", "flask", "calculator"};
  const char* colours[] = {"#8B45A3", "#26A69A", "#F59E0B", "#5C6BC0", "#FF7043", "#FBC02D"};
  std::vector<LibraryItem> items;
  for (int i = 0; i < kPages * kPageSize; ++i) {
    LibraryItem it;
    it.id = "item-" + std::to_string(i);
    it.title = std::string(exams[i % 6]) + ": ciclo " + std::to_string(i + 1) +
               (i % 3 == 0 ? " com revisão semanal e simulados no fim de semana" : "");
    it.description = i % 4 == 3 ? ""
                                : "Matérias com peso maior para o que mais cai, revisão toda "
                                  "semana e um simulado por mês até a prova.";
    it.category = kLibraryCategories[i % 6];
    it.isOfficial = i % 2 == 0;
    it.authorName = it.isOfficial ? "Pexaro" : "estudante" + std::to_string(i);
    it.isVerified = i % 3 != 2;
    it.iconName = icons[i % 6];
    it.colorHex = colours[i % 6];
    it.subjectsCount = 3 + i % 7;
    it.topicsCount = 10 + i % 30;
    // Falls from 100000 for the first item to 1000 for the hundredth, which varies the label's
    // length; the + 1 keeps item 0 from dividing by zero.
    it.downloadsCount = 100000 / (i + 1);
    it.installed = i % 11 == 0;
    items.push_back(it);
  }
  return items;
}

// Answers from the offset and limit alone; other search arguments change nothing. The catalogue is
// built on the first call and kept, so later pages only copy their items.
Task<LibraryPage> servePage(LibrarySearchArgs args) {
  static const std::vector<LibraryItem> all = catalogue();
  LibraryPage page;
  // Bounded by both the catalogue and the page, so an offset past the end gives an empty page.
  for (int64_t i = args.offset; i < int64_t(all.size()) && i < args.offset + args.limit; ++i)
    page.items.push_back(all[size_t(i)]);
  // With a limit of 20, offset 60 still has more (80 < 100) and offset 80 is the last page (100 <
  // 100 is false).
  page.hasMore = args.offset + args.limit < int64_t(all.size());
  // A fixed figure equal to the number of indices from 0 to 99 divisible by 6, the items titled
  // "ENEM"; it does not follow a change of kPages or kPageSize.
  page.categories = std::map<LibraryCategory, int64_t>{{LibraryCategory::enem, 17}};
  co_return page;
}

Task<LibraryItemDetail> serveItem(std::string id) {
  LibraryItemDetail d;
  d.item.id = id;
  co_return d;
}

Task<LibraryAccess> serveAccess() {
  co_return LibraryAccess{};
}

// Installing and removing complete at once and change nothing, so the catalogue stays the same
// through the scroll.
Task<LibraryInstallOutcome> noInstall(std::string, LibraryInstallChoices) {
  co_return LibraryInstallOutcome{};
}

Task<void> noRemove(std::string) {
  co_return;
}

void runLibrary(benchmark::State& state, bool wide) {
  const library::LibScale scale =
      wide ? library::LibScale{1.2, 1.1, 1.15} : library::LibScale{1.0, 1.0, 1.0};
  Gtk::Widget* view = StudyCycleLibrary::buildView(
      scale, wide, LibraryBackend{servePage, serveItem, serveAccess}, noInstall, noRemove);
  const int width = wide ? 1180 : 600, height = wide ? 780 : 820;
  bench::ScrollStage stage(*view, width, height);
  // The results list is looked up only after this wait, once the view is on the stage.
  bench::settle(300);
  LazyList* list = nullptr;
  // A std::function because the lambda calls itself. forall() also visits a container's internal
  // children, which get_children() can leave out. The first match is kept.
  std::function<void(Gtk::Widget&)> find = [&](Gtk::Widget& w) {
    if (!list && w.get_name() == "library-results") list = dynamic_cast<LazyList*>(&w);
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) c->forall([&](Gtk::Widget& ch) { find(ch); });
  };
  find(*view);
  if (!list) {
    state.SkipWithError("no results list");
    return;
  }
  bench::ScrollPass p = onePass();
  // Pages arrive during the scroll, so the end reached early on is not the final one; the pass
  // learns from this that rows are still due until all 100 are in.
  p.more = [list] { return list->layout().count() < kPages * kPageSize; };
  stage.measure(state, *list, p);
  // Read after the scroll, so it shows how many items were really loaded.
  state.counters["items"] = list->layout().count();
  state.counters["columns"] = list->layout().columns();
}

void BM_LibraryWide(benchmark::State& state) {
  runLibrary(state, true);
}
void BM_LibraryPhone(benchmark::State& state) {
  runLibrary(state, false);
}

Gtk::Label* plain(const std::string& text) {
  auto* l = Gtk::make_managed<Gtk::Label>(text);
  l->set_xalign(0);
  // Lets long titles and descriptions break within the 600 px window instead of widening the
  // column.
  l->set_line_wrap(true);
  return l;
}

// The same rows as plain labels: title, author, description and the meta line.
void runAnchor(benchmark::State& state, bool wide) {
  // All 100 rows are built before timing starts, with no paging, so the pass below needs no "more"
  // test.
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  for (const auto& it : catalogue()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    row->pack_start(*plain(it.title), Gtk::PACK_SHRINK);
    row->pack_start(*plain(it.isOfficial ? it.authorName : "@" + it.authorName), Gtk::PACK_SHRINK);
    if (!it.description.empty()) row->pack_start(*plain(it.description), Gtk::PACK_SHRINK);
    row->pack_start(*plain(it.sizeLabel() + "   " + it.downloadsLabel()), Gtk::PACK_SHRINK);
    col->pack_start(*row, Gtk::PACK_SHRINK);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the column takes the window's width, which makes the labels wrap.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*col);
  // The same sizes as in runLibrary(); the two have to change together for the comparison to hold.
  bench::ScrollStage stage(*scroller, wide ? 1180 : 600, wide ? 780 : 820);
  bench::settle(200);
  stage.measure(state, *scroller, onePass());
}

void BM_AnchorWide(benchmark::State& state) {
  runAnchor(state, true);
}
void BM_AnchorPhone(benchmark::State& state) {
  runAnchor(state, false);
}

}  // namespace

// Each layout is followed by its anchor with the same number of iterations, so their figures can
// be compared pair by pair.
BENCHMARK(BM_LibraryWide)
    ->Name("library_wide")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_AnchorWide)
    ->Name("anchor_wide")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_LibraryPhone)
    ->Name("library_phone")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_AnchorPhone)
    ->Name("anchor_phone")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "library_scroll_bench");
}
