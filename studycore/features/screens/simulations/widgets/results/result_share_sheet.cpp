/*
 * Lays out the card preview and the share tiles, asks each action whether it can run here, and
 * carries out one share at a time. The constructor draws the tile area as a spinner and spawns
 * resolve, which fills available_ and queues a rebuild. A tap spawns run, which sets running_,
 * captures the card, executes the action, reports the outcome and clears running_. The tiles are
 * built from available_ and running_, so code that changes either has to call refreshTiles
 * afterwards. Both coroutines check the lifetime observer after a suspension before they touch a
 * member again.
 */
#include "features/screens/simulations/widgets/results/result_share_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <exception>

#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/story_capture_service.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"

namespace pexaro {

namespace {

constexpr char32_t kShareSheetIcon = 0xE156;  // share-2
constexpr Color kShareSheetFace{0xFF1E1A22};  // One-off: the share sheet.
constexpr Color kShareTileFill{palette::kWhiteA0F}, kShareTileHover{0x1CFFFFFF};

}  // namespace

ResultShareSheet::Actions ResultShareSheet::defaultActions() {
  return {std::make_shared<SaveCardAction>("carta"), std::make_shared<CopyCardAction>(),
          std::make_shared<InstagramStoryAction>(),
          std::make_shared<SystemShareAction>("carta", "Minha carta Pexaro 🔥")};
}

// The desktop form leaves 200 px of the window for the rest of the dialog: 700 gives 500, and 900
// gives 700, which is cut to 600. The narrow form takes 56 % of the height: 800 gives 448, and 500
// gives 280, which is raised to 300.
double ResultShareSheet::previewHeight(bool desktop, double screenHeight) {
  if (desktop) return std::clamp(screenHeight - 200, 380.0, 600.0);
  return std::clamp(0.56 * screenHeight, 300.0, 560.0);
}

// An empty action list is replaced by the defaults, so a caller cannot ask for a sheet without
// actions this way.
ResultShareSheet::ResultShareSheet(SimulationResultModel result, bool desktop, double screenHeight,
                                   Actions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      result_(std::move(result)),
      desktop_(desktop),
      actions_(actions.empty() ? defaultActions() : std::move(actions)) {
  set_name("result-share-sheet");
  tiles_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  tiles_->set_name("share-actions");

  const double height = previewHeight(desktop, screenHeight);
  if (desktop) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    row->pack_start(*buildCardFrame(height), Gtk::PACK_SHRINK);
    tiles_->set_valign(Gtk::ALIGN_START);
    row->pack_start(*tiles_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
      canvas::setColour(c, kShareSheetFace);
      cairo_fill(c);
      canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
      canvas::setColour(c, Color(0xFF4A4450));  // One-off: the sheet's handle.
      cairo_fill(c);
    });
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    // Keeps the content below the handle, which is painted from y = 8 to y = 12.
    body->set_margin_top(26);
    body->set_margin_start(18);
    body->set_margin_end(18);
    body->set_margin_bottom(18);
    auto* title = styledLabel("Compartilhar resultado", {17, 800, palette::kWhite});
    title->set_name("share-sheet-title");
    body->pack_start(*title, Gtk::PACK_SHRINK);
    auto* frame = buildCardFrame(height);
    frame->set_halign(Gtk::ALIGN_CENTER);
    body->pack_start(*frame, Gtk::PACK_SHRINK);
    body->pack_start(*tiles_, Gtk::PACK_SHRINK);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without sideways scrolling the content has to fit the sheet's width. Passing on the natural
    // height lets the sheet grow with its content and scroll only when it is given less.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->add(*body);
    panel->box().pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
  // available_ is still unset here, so this first build shows the spinner. It runs after show_all
  // because buildTiles shows its own content.
  buildTiles();
  spawn(resolve());
}

ResultShareSheet::~ResultShareSheet() = default;

// Without an overlay host around the context nothing opens and an empty PushResult comes back. The
// desktop flag handed to the sheet matches the container chosen here, since it decides both the
// preview's height and the tiles' layout.
PushResult ResultShareSheet::show(Gtk::Widget& context, SimulationResultModel result) {
  auto* host = OverlayHost::of(context);
  if (!host) return PushResult();
  const double screenHeight = windowMetricsOf(context).height;
  if (DesktopDialog::applies(context)) {
    auto* sheet = Gtk::make_managed<ResultShareSheet>(std::move(result), true, screenHeight);
    DesktopDialogConfig c;
    c.icon = kShareSheetIcon;
    c.accent = palette::kBrandPurple;
    c.title = "Compartilhar resultado";
    c.subtitle = "O card sai em alta, no formato do story.";
    c.child = sheet;
    c.maxWidth = 760;
    c.scrollable = true;
    Surface* close = nullptr;
    close = kitButton("Fechar", KitButtonKind::outlined,
                      [sheet] { OverlayHost::closeModalOf(*sheet); });
    close->set_name("share-sheet-close");
    c.actions = {close};
    return DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
  }
  auto* sheet = Gtk::make_managed<ResultShareSheet>(std::move(result), false, screenHeight);
  SheetOptions o;
  o.barrier = palette::kBlackA8C;
  return host->showSheet(*sheet, o);
}

// Keeps the new card in card_, the widget that run captures later, so it has to be called before a
// run. The width follows from the 9:16 shape: a height of 560 gives 315 x 560.
Gtk::Widget* ResultShareSheet::buildCardFrame(double height) {
  card_ = Gtk::make_managed<ResultShareCard>(result_);
  card_->set_size_request(static_cast<int>(std::lround(height * 9.0 / 16.0)),
                          static_cast<int>(std::lround(height)));
  card_->setCornerRadius(16);
  card_->set_halign(Gtk::ALIGN_CENTER);
  card_->set_valign(Gtk::ALIGN_START);
  return card_;
}

// The running state is read once, when the tile is built, and matched by label, so two actions
// with the same label would both show the spinner. While something runs, the tiles are built
// without a tap handler, the idle ones included. The tile refers to its action weakly; the sheet's
// lists own it.
Gtk::Widget* ResultShareSheet::buildTile(const std::shared_ptr<CardShareAction>& action) {
  const bool running = running_ && *running_ == action->label();
  const std::string label = action->label();
  std::weak_ptr<CardShareAction> weak = action;
  auto build = [weak, running, label](LookMotion& hover) -> Gtk::Widget* {
    auto* face = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    face->setPadding(EdgeInsets::symmetric(14, 13));
    face->setPainter([&hover](cairo_t* c, double w, double h) {
      const double t = hover.value();
      canvas::borderedRect(
          c, w, h, 14, Color::lerp(kShareTileFill, kShareTileHover, t),
          Color::lerp(palette::kWhiteA1F, palette::kLightPurple.withOpacity(0.7), t));
    });
    if (running) {
      auto* spinner = Gtk::make_managed<ArcSpinner>(18, 2, palette::kLightPurple);
      spinner->set_name("share-action-spinner");
      face->box().pack_start(*spinner, Gtk::PACK_SHRINK);
    } else if (auto a = weak.lock()) {
      face->box().pack_start(*a->buildIcon(palette::kLightPurple, 18), Gtk::PACK_SHRINK);
    }
    face->box().pack_start(*styledLabel(label, {14, 600, palette::kWhite, 0, 0, false, true}),
                           Gtk::PACK_EXPAND_WIDGET);
    return face;
  };
  // Taps count only while no action runs.
  std::function<void()> onTap;
  if (!running_)
    onTap = [this, weak] {
      // run takes the pointer by value, so the action stays alive through the whole share even
      // after this tile has been deleted by a rebuild.
      if (auto a = weak.lock()) spawn(run(a));
    };
  // The tile's look has no time of its own: it follows the pointer at once.
  auto* tile =
      Gtk::make_managed<SimTappable>(build, std::move(onTap), std::chrono::milliseconds(0));
  tile->set_name("share-action-tile");
  tile->show_all();
  return tile;
}

// On the next turn: a tap's own tile must outlive the handler that runs it.
void ResultShareSheet::refreshTiles() {
  // Requests made before the rebuild has run collapse into one. The state is read when the rebuild
  // runs, not when it was requested, so the latest values win.
  if (tilesQueued_) return;
  tilesQueued_ = true;
  const auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    tilesQueued_ = false;
    buildTiles();
  });
}

void ResultShareSheet::buildTiles() {
  // get_children returns its own vector, so removing and deleting children does not disturb the
  // loop.
  for (auto* child : tiles_->get_children()) {
    tiles_->remove(*child);
    delete child;
  }
  Gtk::Widget* content = nullptr;
  if (!available_) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2.5, palette::kLightPurple);
    spinner->set_name("share-actions-spinner");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(12);
    spinner->set_margin_bottom(12);
    content = spinner;
  } else if (available_->empty()) {
    // The checks are over and found nothing: the spinner is gone and the area stays empty.
    return;
  } else if (desktop_) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    for (const auto& action : *available_) column->pack_start(*buildTile(action), Gtk::PACK_SHRINK);
    content = column;
  } else {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(10);
    grid->set_row_spacing(10);
    int i = 0;
    for (const auto& action : *available_) {
      // Fills row by row: the fourth tile (i = 3) lands in column 1 of row 1.
      grid->attach(*buildTile(action), i % 2, i / 2);
      ++i;
    }
    content = grid;
  }
  tiles_->pack_start(*content, Gtk::PACK_SHRINK);
  content->show_all();
}

// The checks run one after another, so the tiles keep the order of actions_. An action whose check
// throws is logged and left out like an unavailable one. available_ is set once at the end, so a
// partial list is not shown.
Task<void> ResultShareSheet::resolve() {
  auto alive = lifetime_.observer();
  Actions found;
  for (auto action : actions_) {
    bool ok = false;
    try {
      ok = co_await action->isAvailable();
    } catch (const std::exception& e) {
      debugLog("⚠️ ResultShareSheet: {} indisponível: {}", action->label(), e.what());
    }
    if (!alive) co_return;
    if (ok) found.push_back(std::move(action));
  }
  available_ = std::move(found);
  refreshTiles();
}

Task<void> ResultShareSheet::run(std::shared_ptr<CardShareAction> action) {
  if (running_ || !action) co_return;
  const CaptureBoundary* boundary = card_;
  if (!boundary) co_return;
  auto alive = lifetime_.observer();
  running_ = action->label();
  refreshTiles();
  // Gives the main loop a turn after the refresh was queued and before the capture starts.
  co_await yieldToLoop();
  if (!alive) co_return;
  // Scale 3 turns the card's 360 x 640 into the 1080 x 1920 image, whatever size the preview has
  // on screen.
  auto png = co_await StoryCaptureService::captureBytes(boundary, 3);
  if (!alive) co_return;
  auto tell = [this](bool error, std::string text, std::optional<AppMessageAction> a = {}) {
    if (notifier_) return notifier_(Notice{error, std::move(text), std::move(a)});
    if (error) return AppMessage::error(*this, text);
    AppMessageOptions o;
    o.action = std::move(a);
    AppMessage::success(*this, text, o);
  };
  if (!png) {
    tell(true, "Não deu para gerar a imagem.");
  } else {
    CardShareResult outcome;
    bool threw = false;
    try {
      outcome = co_await action->execute(std::move(*png));
    } catch (const std::exception& e) {
      // A broken action is reported like any failure, never thrown out of the tap.
      debugLog("⚠️ ResultShareSheet: {} falhou: {}", action->label(), e.what());
      threw = true;
    }
    if (!alive) co_return;
    // A cancelled share says nothing. The follow-up action in the outcome is passed on only with a
    // success.
    if (threw)
      tell(true, "Algo deu errado.");
    else if (!outcome.cancelled)
      tell(!outcome.ok,
           outcome.ok ? outcome.message.value_or("Pronto!")
                      : outcome.error.value_or("Algo deu errado."),
           outcome.ok ? outcome.action : std::nullopt);
  }
  // Until this point the guard at the top turns a second run away; the rebuilt tiles get their tap
  // handlers back.
  running_.reset();
  refreshTiles();
}

}  // namespace pexaro
