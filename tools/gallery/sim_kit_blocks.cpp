/*
 * Builds gallery pages for the mock-exam widgets from fixed sample data. simBlocks lists the page
 * names and buildSimBlock turns a name into a page through one of three builders. Each builder
 * returns an OverlayHost that the caller owns, while the widgets made inside it are managed and
 * belong to their GTK parents. The two join pages stand in for the room service with small
 * coroutines that give a fixed reply, so success and failure can be seen without a real room.
 */
#include "sim_kit_blocks.h"

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/screens/join_room_screen.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro::gallery {

namespace {

// Packs a caption and, under it, an empty horizontal row into the column, and returns that row for
// the caller to fill. Both widgets are managed, so the column owns them and the caller must not
// delete the row.
Gtk::Box* simKitRow(Gtk::Box& column, const std::string& title) {
  auto* t = styledLabel(title, {13, 600, palette::kSecondaryText});
  t->set_margin_top(14);
  column.pack_start(*t, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  row->set_margin_top(6);
  column.pack_start(*row, Gtk::PACK_SHRINK);
  return row;
}

// Every piece of the mock-exam kit on the app's dark page, as the screens use them.
std::unique_ptr<Gtk::Widget> simKitBlock() {
  auto host = std::make_unique<OverlayHost>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->set_name("sim-kit-page");
  // The handler is connected ahead of the default one (after = false), so the colour is painted
  // first and the children are drawn over it. Returning false lets that default drawing run;
  // returning true would stop it and leave a bare background.
  page->signal_draw().connect(
      [page](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        (void)page;
        return false;
      },
      false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_border_width(24);
  page->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  scroller->add(*page);

  column->pack_start(*styledLabel("Kit visual dos simulados", {22, 700, palette::kWhite}),
                     Gtk::PACK_SHRINK);

  auto* rings = simKitRow(*column, "Anel de nota e mostrador");
  struct RingSample {
    int percent;
    Color colour;
  };
  const RingSample ringSamples[] = {{86, Color(0xFF4CAF50)},
                                    {54, Color(0xFFFFA726)},
                                    {23, Color(0xFFEF5350)},
                                    {0, Color(0xFF8B45A3)}};
  int index = 0;
  for (const auto& s : ringSamples) {
    auto* text = styledLabel(std::to_string(s.percent) + "%", {18, 700, palette::kWhite});
    auto* ring = Gtk::make_managed<SimScoreRing>(s.percent, s.colour, 84, 8, text);
    // The post-increment hands the entrances the positions 0 to 3 in the order of the samples.
    rings->pack_start(*Gtk::make_managed<SimEntrance>(*ring, index++), Gtk::PACK_SHRINK);
  }
  for (int p : {92, 61, 18})
    rings->pack_start(*Gtk::make_managed<SimScoreDial>(p, 56), Gtk::PACK_SHRINK);

  // Built by hand because simKitRow makes a horizontal row and these bars are stacked. The margins
  // of 14 and 6 repeat the spacing of simKitRow, so a change there is needed here too.
  auto* bars = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  bars->set_margin_top(6);
  auto* barTitle =
      styledLabel("Barras de estatística (marcador na média)", {13, 600, palette::kSecondaryText});
  barTitle->set_margin_top(14);
  column->pack_start(*barTitle, Gtk::PACK_SHRINK);
  column->pack_start(*bars, Gtk::PACK_SHRINK);
  // The first bar puts its average at 0.62, the second gives none, and the third gives 1.4, which
  // is past the end of a scale from 0 to 1. Keep all three, since they show the bar with an
  // ordinary, an absent and an out-of-range marker.
  bars->pack_start(*Gtk::make_managed<SimStatBar>(0.78, Color(0xFF4CAF50), 8, 0.62),
                   Gtk::PACK_SHRINK);
  bars->pack_start(*Gtk::make_managed<SimStatBar>(0.41, Color(0xFFECC855), 8), Gtk::PACK_SHRINK);
  bars->pack_start(
      *Gtk::make_managed<SimStatBar>(0.12, Color(0xFFEF5350), 6, 1.4, Color(0xFFFFFFFF)),
      Gtk::PACK_SHRINK);

  auto* chips = simKitRow(*column, "Modos");
  for (SimulationMode m :
       {SimulationMode::classic, SimulationMode::lightning, SimulationMode::duel,
        SimulationMode::official, SimulationMode::weekly, SimulationMode::practice})
    chips->pack_start(*Gtk::make_managed<SimModeChip>(m), Gtk::PACK_SHRINK);

  auto* medals = simKitRow(*column, "Medalhas");
  for (const char* m : {"gold", "silver", "bronze"})
    medals->pack_start(*Gtk::make_managed<SimMedalBadge>(std::string(m), 22), Gtk::PACK_SHRINK);
  // nullopt is the case without a medal, shown at the same size of 22 as the three medals before
  // it.
  medals->pack_start(*Gtk::make_managed<SimMedalBadge>(std::nullopt, 22), Gtk::PACK_SHRINK);

  auto* badges = simKitRow(*column, "Estilo da sala");
  struct BadgeSample {
    std::optional<std::string> colour, icon;
    SimulationMode mode;
  };
  // The first two samples give neither colour nor icon and differ only in the mode, so whatever
  // sets them apart on the page comes from the mode alone.
  const BadgeSample badgeSamples[] = {
      {std::nullopt, std::nullopt, SimulationMode::classic},
      {std::nullopt, std::nullopt, SimulationMode::duel},
      {"gold", "trophy", SimulationMode::classic},
      {"cyan", "rocket", SimulationMode::lightning},
      {"green", "atom", SimulationMode::classic},
      {"pink", "brain", SimulationMode::practice},
      {"orange", "flame", SimulationMode::classic},
      {"magenta", "calculator", SimulationMode::classic},
  };
  for (const auto& b : badgeSamples)
    badges->pack_start(*Gtk::make_managed<RoomStyleBadge>(b.colour, b.icon, b.mode, 44),
                       Gtk::PACK_SHRINK);

  auto* tags = simKitRow(*column, "Etiquetas");
  tags->pack_start(*Gtk::make_managed<SimTag>("Ao vivo", Color(0xFF4CAF50), std::nullopt, true),
                   Gtk::PACK_SHRINK);
  tags->pack_start(*Gtk::make_managed<SimTag>("Aguardando", Color(0xFFECC855), char32_t{0xE296}),
                   Gtk::PACK_SHRINK);
  tags->pack_start(*Gtk::make_managed<SimTag>("Encerrada", Color(0xFF808080)), Gtk::PACK_SHRINK);

  static_cast<OverlayHost&>(*host).setContent(*scroller);
  return host;
}

// The join-by-code entry over a page, with three characters typed; joins answer "room_not_found".
std::unique_ptr<Gtk::Widget> simJoinSheetBlock() {
  auto host = std::make_unique<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        return false;
      },
      false);
  auto* label = styledLabel("Simulados", {22, 700, palette::kWhite});
  label->set_margin_start(24);
  label->set_margin_top(24);
  page->pack_start(*label, Gtk::PACK_SHRINK);
  auto& h = static_cast<OverlayHost&>(*host);
  h.setContent(*page);
  // The sheet is opened only once the page is mapped, and from an idle callback, so the main loop
  // has finished the mapping work before another widget goes over the page.
  page->signal_map().connect([page] {
    Glib::signal_idle().connect_once([page] {
      auto join = [](std::string) -> Task<SimulationResult<JoinRoomData>> {
        co_return SimulationResult<JoinRoomData>::failure("room_not_found");
      };
      JoinRoomBottomSheet::show(*page, join, [](const std::string&) {});
    });
  });
  return host;
}

// The invitation page of the class room, for a signed-in student (":signed-out" for a visitor,
// ":missing" for an unknown code).
std::unique_ptr<Gtk::Widget> simJoinScreenBlock(const std::string& variant) {
  auto host = std::make_unique<OverlayHost>();
  JoinRoomScreenDeps deps;
  // Only "missing" and "signed-out" change anything. Any other variant, the empty one included,
  // gives a signed-in student and a room that is found.
  const bool missing = variant == "missing";
  // The flag is read from the function object and not from the coroutine's own frame, so the copy
  // of preview being called has to live until the body has read it.
  deps.preview = [missing](std::string code) -> Task<SimulationResult<RoomPreviewData>> {
    if (missing) co_return SimulationResult<RoomPreviewData>::failure("room_not_found");
    RoomPreviewData p;
    p.id = "11111111-2222-4333-8444-555555555555";
    // The reply echoes the code it was asked for, so the room agrees with the "TURMA9" given to
    // the screen below.
    p.code = code;
    p.title = "Revisão OBMEP da turma";
    p.olympiadName = "OBMEP";
    p.membersCount = 3;
    p.maxMembers = 8;
    p.questionCount = 10;
    p.durationSeconds = 1800;
    co_return SimulationResult<RoomPreviewData>::success(p);
  };
  // The preview shows 3 of 8 places taken, yet joining answers "room_full", as when a room fills
  // up after its invitation was opened.
  deps.join = [](std::string) -> Task<SimulationResult<JoinRoomData>> {
    co_return SimulationResult<JoinRoomData>::failure("room_full");
  };
  const bool signedIn = variant != "signed-out";
  deps.signedIn = [signedIn] { return signedIn; };
  // Both callbacks are empty, so the screen's calls to them have no effect in the gallery.
  deps.savePendingDeepLink = [](const std::string&) {};
  deps.go = [](const std::string&) {};
  auto* screen = Gtk::make_managed<JoinRoomScreen>("TURMA9", deps);
  static_cast<OverlayHost&>(*host).setContent(*screen);
  return host;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each name needs a matching branch in buildSimBlock, or it leads to nullptr.
const std::vector<BlockInfo>& simBlocks() {
  static const std::vector<BlockInfo> list = {
      {"sim-kit", "Simulados: kit visual"},
      {"sim-join-sheet", "Simulados: entrar por código"},
      {"sim-join-screen", "Simulados: convite por link"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildSimBlock(const std::string& name) {
  if (name == "sim-kit") return simKitBlock();
  if (name == "sim-join-sheet") return simJoinSheetBlock();
  // rfind with position 0 matches only at the start of the name. The prefix has 15 characters and
  // the separator is the sixteenth, so the variant begins at index 16: "sim-join-screen:missing"
  // gives "missing", and the bare name gives an empty variant.
  if (name.rfind("sim-join-screen", 0) == 0)
    return simJoinScreenBlock(name.size() > 16 ? name.substr(16) : std::string());
  return nullptr;
}

}  // namespace pexaro::gallery
