/*
 * Provides the simulation hub's gallery pages: its hero, its weekly section and its ranking sheet,
 * along with the sample data they show. The first two are build functions run by a page that
 * watches the window's width and rebuilds its content when the layout changes. The ranking block
 * instead waits for its page to be laid out and then opens the sheet over it, with a fetch
 * function chosen by the name's suffix. Times left are computed from the app's clock, so the
 * challenges do not expire as the samples age.
 */
#include "sim_hub_blocks.h"

#include <gtkmm.h>

#include "core/async/completer.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/widgets/hub/hub_hero.h"
#include "features/screens/simulations/widgets/hub/weekly_ranking_sheet.h"
#include "features/screens/simulations/widgets/hub/weekly_section.h"

namespace pexaro::gallery {

namespace {

// One day in milliseconds: 24 × 60 × 60 × 1000.
constexpr int64_t kHubDayMs = 86'400'000;

WeeklyRankRow hubGalleryRow(int64_t rank, const char* id, const char* name, int64_t score,
                            int64_t seconds) {
  WeeklyRankRow r;
  r.rank = rank;
  r.userId = id;
  r.name = name;
  r.scorePct = score;
  r.timeSpent = seconds;
  return r;
}

Gtk::Label* hubGalleryCaption(const std::string& text) {
  auto* t = styledLabel(text, {13, 600, palette::kSecondaryText});
  t->set_margin_top(18);
  t->set_margin_bottom(8);
  return t;
}

// A dark scrolling page whose content follows the window's width.
class HubGalleryPage : public Gtk::Box {
 public:
  // The build function is kept and may run many times, once for each layout change, so it has to
  // create new widgets on each call and hold none from an earlier one.
  explicit HubGalleryPage(std::function<void(Gtk::Box&, bool wide)> build)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), build_(std::move(build)) {
    set_name("sim-hub-page");
    signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), palette::kPageBackground);
          cr->paint();
          // Returning false lets the children draw over the background painted here.
          return false;
        },
        false);
    watch_ = std::make_unique<WindowWidthWatch>(*this, [this] { rebuild(); });
    rebuild();
  }

 private:
  void rebuild() {
    const double width = windowMetricsOf(*this).width;
    const bool wide = width >= 980;
    // Rebuilds when the width crosses 980, not on each resize: going from 1200 to 1000 does
    // nothing, from 980 to 979 rebuilds. The built_ flag is needed for the first pass, because
    // wide_ starts as false and a narrow window would otherwise look up to date and leave the page
    // empty.
    if (built_ && wide == wide_) return;
    built_ = true;
    wide_ = wide;
    // get_children returns a separate list, so taking children out during the loop does not
    // disturb it.
    for (Gtk::Widget* child : get_children()) {
      remove(*child);
      delete child;
    }
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->set_border_width(wide ? 28 : 16);
    build_(*column, wide);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // Needed on each rebuild, because the new widgets start hidden even when the page itself is
    // already on screen.
    show_all();
  }

  std::function<void(Gtk::Box&, bool)> build_;
  // Declared after build_ and so destroyed before it: the watch, whose callback uses the build
  // function, goes first.
  std::unique_ptr<WindowWidthWatch> watch_;
  bool built_ = false, wide_ = false;
};

std::unique_ptr<Gtk::Widget> hubPageBlock(std::function<void(Gtk::Box&, bool)> build) {
  auto host = std::make_unique<OverlayHost>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*Gtk::make_managed<HubGalleryPage>(std::move(build)));
  static_cast<OverlayHost&>(*host).setContent(*scroller);
  return host;
}

// The buttons get empty callbacks, so pressing them in the gallery has no effect. The flag is what
// differs between the pages: the newcomer's hero is built without AI.
SimHubHeroActions hubGalleryActions(bool ai) {
  SimHubHeroActions a;
  a.onNewSimulation = [] {};
  a.onJoin = [] {};
  a.aiAllowed = ai;
  a.onCreateWithAi = [] {};
  return a;
}

IndividualStats hubGalleryNewcomer() {
  IndividualStats s;  // no exams yet, a stray streak value
  s.weekStreakCurrent = 1;
  return s;
}

// The hero as the hub shows it: the desktop card from 980 wide, the narrow one below, each with
// its figures, while loading, and for a newcomer.
void hubHeroPage(Gtk::Box& column, bool wide) {
  auto add = [&](const std::string& caption, Gtk::Widget* hero) {
    column.pack_start(*hubGalleryCaption(caption), Gtk::PACK_SHRINK);
    column.pack_start(*hero, Gtk::PACK_SHRINK);
  };
  if (wide) {
    add("Com estatísticas",
        Gtk::make_managed<SimHubHeroDesktop>(hubSampleStats(), hubGalleryActions(true)));
    // Missing statistics stand for the loading state, as opposed to the newcomer's, which are
    // present but almost empty.
    add("Carregando", Gtk::make_managed<SimHubHeroDesktop>(std::nullopt, hubGalleryActions(true)));
    add("Primeiro acesso, sem IA",
        Gtk::make_managed<SimHubHeroDesktop>(hubGalleryNewcomer(), hubGalleryActions(false)));
  } else {
    add("Com estatísticas",
        Gtk::make_managed<SimHubHeroMobile>(hubSampleStats(), hubGalleryActions(true)));
    add("Carregando", Gtk::make_managed<SimHubHeroMobile>(std::nullopt, hubGalleryActions(true)));
    add("Primeiro acesso, sem IA",
        Gtk::make_managed<SimHubHeroMobile>(hubGalleryNewcomer(), hubGalleryActions(false)));
  }
}

// The weekly section at the side column's 380 px on wide windows, the full width on narrow ones.
void hubWeeklyPage(Gtk::Box& column, bool wide) {
  // The cap and the size request together pin the section to 380 on wide windows; on narrow ones
  // the widget is returned as it is. The cast gives both return statements the same type, which
  // the lambda's deduced return type requires.
  auto place = [&](Gtk::Widget& w) {
    if (wide) {
      auto* column380 = Gtk::make_managed<MaxWidthBox>(w, 380);
      column380->set_size_request(380, -1);
      column380->set_halign(Gtk::ALIGN_START);
      return static_cast<Gtk::Widget*>(column380);
    }
    return &w;
  };
  column.pack_start(*hubGalleryCaption("Desta semana"), Gtk::PACK_SHRINK);
  column.pack_start(*place(*Gtk::make_managed<SimWeeklySection>(hubSampleChallenges(), std::nullopt,
                                                                [](const WeeklyChallenge&) {})),
                    Gtk::PACK_SHRINK);
  column.pack_start(*hubGalleryCaption("Estados do cartão"), Gtk::PACK_SHRINK);
  // Passing "enem" marks the challenge with that track as being started; the other three state
  // samples have different tracks and are not affected.
  column.pack_start(*place(*Gtk::make_managed<SimWeeklySection>(
                        hubStateChallenges(), std::string("enem"), [](const WeeklyChallenge&) {})),
                    Gtk::PACK_SHRINK);
}

// Recognises "failed", "empty" and "loading"; another suffix, or none, shows the sample ranking.
std::unique_ptr<Gtk::Widget> hubRankingBlock(const std::string& variant) {
  auto host = std::make_unique<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::Box>();
  page->signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        return false;
      },
      false);
  static_cast<OverlayHost&>(*host).setContent(*page);
  WeeklyRankingSheet::Fetch fetch;
  if (variant == "failed") {
    // No value at all means the fetch failed, whereas the empty variant below returns a ranking
    // without rows.
    fetch = [](std::string) -> Task<std::optional<WeeklyRanking>> { co_return std::nullopt; };
  } else if (variant == "empty") {
    fetch = [](std::string) -> Task<std::optional<WeeklyRanking>> { co_return WeeklyRanking{}; };
  } else if (variant == "loading") {
    fetch = [](std::string) -> Task<std::optional<WeeklyRanking>> {
      // Never completed, so the awaiting fetch stays suspended and the sheet remains in its
      // loading state. Being static, it outlives the coroutine that waits on it.
      static Completer<std::optional<WeeklyRanking>> never;
      co_return co_await never.future();
    };
  } else {
    fetch = [](std::string) -> Task<std::optional<WeeklyRanking>> { co_return hubSampleRanking(); };
  }
  // Opened once the page is in a window, so that the width picks the dialog or the sheet.
  auto* raw = page;
  // Shared by the handler's later calls: allocation is reported again on each resize, and without
  // the flag a new sheet would open each time.
  auto opened = std::make_shared<bool>(false);
  page->signal_size_allocate().connect([raw, opened, fetch](Gtk::Allocation&) {
    if (*opened) return;
    *opened = true;
    // Put off until the main loop is idle, so that the sheet is not opened in the middle of the
    // layout pass that reports the size.
    Glib::signal_idle().connect_once([raw, fetch] {
      WeeklyRankingSheet::show(*raw, hubSampleChallenges().challenges.front(), fetch);
    });
  });
  return host;
}

}  // namespace

IndividualStats hubSampleStats() {
  IndividualStats s;
  s.summary.totalSimulations = 31;
  s.summary.avgScore = 72;
  s.summary.bestScore = 95;
  s.weekStreakCurrent = 4;
  s.thisWeek = true;
  s.gold = 3;
  s.silver = 12;
  s.bronze = 0;
  return s;
}

WeeklyChallenges hubSampleChallenges() {
  WeeklyChallenges w;
  // Three days and five hours from now, 277,200,000 ms ahead, worked out anew on each call.
  w.endsAtMs = Clock::instance().nowMs() + 3 * kHubDayMs + 5 * 3'600'000LL;
  WeeklyChallenge olympiad;
  olympiad.track = "olympiad";
  olympiad.title = "Desafio OBMEP da semana";
  olympiad.olympiadName = "OBMEP";
  olympiad.questionCount = 10;
  olympiad.durationSeconds = 1800;
  olympiad.participants = 12;
  // The second and third rows tie on 80 percent; the shorter time, 1150 against 1410 seconds,
  // comes first.
  olympiad.top = {hubGalleryRow(1, "a1", "Marina Costa", 90, 1320),
                  hubGalleryRow(2, "a2", "João Pedro Almeida", 80, 1150),
                  hubGalleryRow(3, "a3", "Beatriz Lima", 80, 1410)};
  WeeklyMyEntry mine;
  mine.status = "completed";
  mine.scorePct = 70;
  // Rank 5 lies outside the three rows above, so the user's own entry does not repeat one of them.
  mine.rank = 5;
  olympiad.my = mine;
  WeeklyChallenge enem;
  enem.track = "enem";
  enem.title = "Desafio ENEM da semana";
  enem.questionCount = 10;
  enem.durationSeconds = 1800;
  enem.participants = 3;
  enem.top = {hubGalleryRow(1, "a5", "Ana Clara Souza", 90, 1580),
              hubGalleryRow(2, "a4", "Lucas Ferreira", 80, 1490)};
  // The order matters: the state samples take the first as the olympiad challenge and the last as
  // the ENEM one, and the ranking sheet opens for the first.
  w.challenges = {olympiad, enem};
  return w;
}

WeeklyChallenges hubStateChallenges() {
  WeeklyChallenges w;
  w.endsAtMs = Clock::instance().nowMs() + 6 * 3'600'000LL;
  WeeklyChallenge base = hubSampleChallenges().challenges.front();
  // Clears the completed entry copied from the sample, so the challenges derived from this one
  // start without a result of the user's own.
  base.my.reset();
  WeeklyChallenge inProgress = base;
  inProgress.track = "olympiad";
  WeeklyMyEntry e;
  e.status = "in_progress";
  inProgress.my = e;
  WeeklyChallenge abandoned = base;
  abandoned.track = "olympiad-b";
  abandoned.olympiadName = "OBF";
  // The entry is reused: the in-progress challenge already holds its own copy, so changing the
  // status here does not touch it.
  e.status = "abandoned";
  abandoned.my = e;
  WeeklyChallenge starting = hubSampleChallenges().challenges.back();  // "enem": being started
  starting.my.reset();
  WeeklyChallenge nobody = base;
  // The track is changed along with the content so that the four cards have distinct tracks.
  nobody.track = "olympiad-c";
  nobody.olympiadName.reset();
  nobody.participants = 0;
  nobody.top.clear();
  w.challenges = {inProgress, abandoned, starting, nobody};
  return w;
}

WeeklyRanking hubSampleRanking() {
  WeeklyRanking r;
  r.participants = 74;
  r.rows = {hubGalleryRow(1, "a1", "Marina Costa", 90, 1320),
            hubGalleryRow(2, "a2", "João Pedro Almeida", 80, 1150),
            hubGalleryRow(3, "a3", "Beatriz Lima", 80, 1410),
            hubGalleryRow(4, "a4", "Lucas Ferreira", 70, 754),
            hubGalleryRow(5, "a5", "Ana Clara Souza", 70, 1610),
            hubGalleryRow(6, "a6", "Gabriel Santos", 60, 999999)};
  // The user is 73rd of 74, far below the six listed rows, so the entry is supplied separately
  // instead of being marked within them.
  WeeklyRankRow me;
  me.rank = 73;
  me.name = "Você";
  me.isMe = true;
  me.scorePct = 20;
  me.timeSpent = 61;
  r.me = me;
  return r;
}

const std::vector<BlockInfo>& simHubBlocks() {
  static const std::vector<BlockInfo> list = {
      {"sim-hub-hero", "Simulados: herói do hub"},
      {"sim-hub-weekly", "Simulados: desafio da semana"},
      {"sim-hub-ranking", "Simulados: ranking semanal"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildSimHubBlock(const std::string& name) {
  if (name == "sim-hub-hero") return hubPageBlock(hubHeroPage);
  if (name == "sim-hub-weekly") return hubPageBlock(hubWeeklyPage);
  // The base name has 15 characters and one separator follows, so the variant starts at index 16:
  // "sim-hub-ranking:failed" gives "failed". The length check matters for the bare name, where
  // substr(16) would throw. The variants are reachable by name but are not in the list above.
  if (name.rfind("sim-hub-ranking", 0) == 0)
    return hubRankingBlock(name.size() > 16 ? name.substr(16) : std::string());
  return nullptr;
}

}  // namespace pexaro::gallery
