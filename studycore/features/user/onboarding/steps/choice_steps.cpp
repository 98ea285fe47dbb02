/*
 * Builds five wizard pages as GTK widgets: state, competitions, level, goals and daily time. The
 * constructors lay out the lasting parts, and refill() draws the rest from the controller's
 * answers plus any search text or area filter the page holds itself. Taps on answer tiles go to
 * the controller, while search and filter changes are kept in the page and ask for a refill
 * through scheduleRefill(). The level page differs in that it keeps its tiles and restyles them
 * until the layout changes. Helpers at the top supply the tile grid, the clipped labels and the
 * fading note that the level and daily-time pages share.
 */
#include "features/user/onboarding/steps/choice_steps.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/stack.h>

#include <algorithm>
#include <utility>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/models/choice_rules.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace choice_steps_view {

const Color kWhite{palette::kWhite};
// One-off: ink on a chosen band.
const Color kBandInk{0xFF161216};
constexpr std::chrono::milliseconds kBandChange{220};
constexpr std::chrono::milliseconds kNoteFade{250};

// A slot for a step's note that outlives the fills, hidden while there is none.
FadeSwap* noteSlot() {
  auto* slot = Gtk::make_managed<FadeSwap>(kNoteFade);
  // A show_all() on a parent would otherwise reveal the slot while it is empty. With this set,
  // visibility is left to the explicit show() and hide() in showNote.
  slot->set_no_show_all(true);
  return slot;
}

// Shows the note `key` (none when empty), cross-fading from the one shown when it changed. A
// slot coming out of hiding shows its note at once: there was nothing to fade from.
void showNote(FadeSwap& slot, std::string& shownKey, const std::string& key,
              const std::function<Gtk::Widget*()>& make) {
  // Forgetting the key matters as much as hiding: when the same note is wanted again its key
  // differs from the empty one, so it is made afresh.
  if (key.empty()) {
    slot.hide();
    shownKey.clear();
    return;
  }
  // With an unchanged key, make is not called, so a refill that leaves the answer alone keeps the
  // current note widget and starts no fade.
  if (key != shownKey) {
    // Notes faded out for good are hidden and no longer the slot's to show.
    for (Gtk::Widget* child : slot.get_children())
      if (child != slot.shownChild() && !child->get_visible()) {
        slot.remove(*child);
        delete child;
      }
    Gtk::Widget* note = make();
    note->set_hexpand(true);
    slot.showChild(*note);
    shownKey = key;
  }
  // Runs for an unchanged key as well as a new one, and undoes an earlier hide(), which show_all()
  // would not do for this slot.
  slot.show();
}

// A grid of equal tiles at most `maxTile` wide, or exactly `columns` when given.
Gtk::Grid* tileGrid(int available, int maxTile, int gap, int columns = 0) {
  auto* g = Gtk::make_managed<Gtk::Grid>();
  g->set_column_spacing(gap);
  g->set_row_spacing(gap);
  g->set_column_homogeneous(true);
  g->set_row_homogeneous(true);
  // An explicit column count leaves available and maxTile unread, which is why callers with a
  // fixed layout pass zeros for them. The derived count is held to at least 1 because place()
  // divides by it.
  if (columns <= 0) columns = std::max(1, (available + gap) / (maxTile + gap));
  // The count travels with the widget as an integer packed into a pointer, so place() needs no
  // extra argument.
  g->set_data("columns", GINT_TO_POINTER(columns));
  return g;
}

// Fills the grid row by row from a running index. With 4 columns, index 5 lands in column 5 % 4 =
// 1 of row 5 / 4 = 1. The grid must come from tileGrid: without the stored count, columns would
// read as 0 and the division would fail.
void place(Gtk::Grid& g, Gtk::Widget& w, int index) {
  int columns = GPOINTER_TO_INT(g.get_data("columns"));
  g.attach(w, index % columns, index / columns);
}

// Width left for tiles once the step's side padding is taken off. GTK reports a width of 1 before
// the first allocation, so the floor of 200 keeps the result positive; tileGrid then gives one
// column for the tile sizes used here.
int innerWidth(const StepPage& page, int pageWidth) {
  auto p = stepPadding(page.windowWidth());
  return std::max(200, pageWidth - static_cast<int>(p.left + p.right));
}

Gtk::Label* title(const std::string& t, Color c, double size = 14, int weight = 600) {
  auto* l = styledLabel(t, {size, weight, c});
  // Ellipsizing lets the label shrink below its text width. Without it one long name would widen
  // its column, and with homogeneous columns the whole grid.
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

Gtk::Label* wrapped(const std::string& t, Color c, double size, int lines) {
  LabelStyle st{size, 400, c};
  st.wrap = true;
  auto* l = styledLabel(t, st);
  // GTK honours the line limit when the label both wraps and ellipsizes, so wrap, set_lines and
  // set_ellipsize have to stay together.
  l->set_lines(lines);
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

}  // namespace choice_steps_view
using namespace choice_steps_view;

// ---- StateStep -----------------------------------------------------------------------------

StateStep::StateStep(OnboardingController& controller, bool inOnboarding)
    : StepPage(controller),
      inOnboarding_(inOnboarding),
      search_(Gtk::make_managed<OnboardingSearchBox>("Buscar estado ou sigla")) {
  set_name("step-state");
  search_->set_name("state-search");
  // These boxes and the search field are packed once. refill() empties the boxes but leaves the
  // field alone, so typing is not interrupted when the list under it is rebuilt.
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(toolbar_, Gtk::PACK_SHRINK);
  content_.pack_start(*search_, Gtk::PACK_SHRINK);
  content_.pack_start(list_, Gtk::PACK_SHRINK);
  search_->entry().signal_changed().connect([this] {
    std::string q = choices::searchQuery(search_->entry().get_text());
    // The comparison is made on the text as searchQuery returns it, so an edit that yields the
    // same query costs no rebuild.
    if (q == query_) return;
    query_ = q;
    scheduleRefill();
  });
}

StateStep::~StateStep() = default;

void StateStep::refill() {
  clear(header_);
  header_.pack_start(*stepHeader("Opcional", "Por qual estado você compete?",
                                 "Você entra no ranking do seu estado. Se preferir, pode pular e "
                                 "escolher depois.",
                                 windowWidth()),
                     Gtk::PACK_SHRINK);
  clear(toolbar_);
  const auto& d = controller_.data();
  // Both the name and the code are needed, since the pill prints the two together and dereferences
  // both.
  const bool chosenState = d.state && d.stateCode;
  // The chosen-state pill and the skip button take turns in one slot as tall as the taller of
  // the two, so the list under them stays put.
  auto* slot = Gtk::make_managed<Gtk::Stack>();
  slot->set_vhomogeneous(true);
  // Height is shared between the two children but width is not, so the slot is as wide as the one
  // on show.
  slot->set_hhomogeneous(false);
  auto* chosen = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chosen->setPadding(EdgeInsets{14, 6, 6, 6});
  chosen->set_halign(Gtk::ALIGN_START);
  chosen->set_valign(Gtk::ALIGN_CENTER);
  chosen->setPainter([](cairo_t* c, double w, double h) {
    // The outline is inset by 0.75 so that the 1.2 wide stroke, which reaches 0.6 past the path,
    // stays inside the surface. A radius of half the inset height gives fully round ends.
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, (h - 1.5) / 2);
    canvas::setColour(c, kGold.withOpacity(0.1));
    // Keeps the path after filling, so the stroke below can follow the same outline.
    cairo_fill_preserve(c);
    canvas::setColour(c, kGold);
    cairo_set_line_width(c, 1.2);
    cairo_stroke(c);
  });
  chosen->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE111, 16, kGold), Gtk::PACK_SHRINK);
  // The pill is built even with no state chosen, with an empty text, because its height still
  // counts towards the slot's.
  chosen->box().pack_start(
      *styledLabel(chosenState ? "Competindo por " + *d.state + " (" + *d.stateCode + ")" : "",
                   {13, 600, kGold}),
      Gtk::PACK_SHRINK);
  auto* x = Gtk::make_managed<Surface>();
  x->setPadding(EdgeInsets::all(6));
  x->set_name("state-clear-chosen");
  x->set_tooltip_text("Tirar estado");
  x->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B2, 14, kGold));
  x->setOnTap([this] { controller_.clearState(); });
  chosen->box().pack_start(*x, Gtk::PACK_SHRINK);
  slot->add(*chosen, "chosen");
  // Outside onboarding there is no page to skip to, so the stack then holds the pill alone.
  if (inOnboarding_) {
    auto* skip =
        kitButton("Pular, escolho depois", KitButtonKind::text, [this] { controller_.nextPage(); });
    skip->set_halign(Gtk::ALIGN_START);
    skip->set_valign(Gtk::ALIGN_CENTER);
    slot->add(*skip, "skip");
  }
  if (chosenState || inOnboarding_) {
    // The children have to be visible first: a GtkStack ignores a request to switch to a hidden
    // child. The name is sure to exist, because reaching this branch without a chosen state
    // implies inOnboarding_, and then "skip" was added.
    slot->show_all();
    slot->set_visible_child(chosenState ? "chosen" : "skip");
    toolbar_.pack_start(*slot, Gtk::PACK_SHRINK);
  } else {
    // The stack was not given to a parent, so no container will free it. Deleting it here disposes
    // of the pill inside it too.
    delete slot;
  }

  clear(list_);
  // Loading, failure and an empty search result each put one status in the list and return, so the
  // grids below are built from a non-empty set of groups. The header and toolbar are already in
  // place by then.
  if (controller_.isLoadingStates()) {
    list_.pack_start(*stepStatus(0xE111, "Carregando estados...", {}, true), Gtk::PACK_SHRINK);
    return;
  }
  if (controller_.statesError()) {
    list_.pack_start(
        *stepStatus(
            0xE1AF, *controller_.statesError(), [this] { spawn(controller_.loadStates()); }, false),
        Gtk::PACK_SHRINK);
    return;
  }
  // Groups that come back already reflect the search query, so the loop below does no filtering of
  // its own.
  auto groups = choices::groupStates(controller_.states(), query_);
  if (groups.empty()) {
    list_.pack_start(*stepStatus(0xE151, "Nenhum estado com esse nome.", {}, false),
                     Gtk::PACK_SHRINK);
    return;
  }
  int avail = innerWidth(*this, get_allocated_width());
  for (const auto& g : groups) {
    auto* label = styledLabel(Glib::ustring(g.region).uppercase(), {11, 700, kGrey, 1.4});
    label->set_margin_top(6);
    list_.pack_start(*label, Gtk::PACK_SHRINK);
    auto* grid = tileGrid(avail, 168, 8);
    int i = 0;
    for (const auto& s : g.states) {
      bool chosen = d.stateCode && *d.stateCode == s.sigla;
      // Copies for the tap handler, which outlives groups: that list is local to this refill.
      std::string nome = s.nome, sigla = s.sigla;
      // The handler captures whether this tile was chosen when it was drawn. Tapping the chosen
      // state takes it back, and tapping another one replaces it, so at most one state is held.
      auto* tile = Gtk::make_managed<ChoiceSurface>(kPurple, 12, [this, chosen, nome, sigla] {
        if (chosen)
          controller_.clearState();
        else
          controller_.setState(nome, sigla);
      });
      tile->set_name("state-tile-" + sigla);
      tile->setSemanticLabel(s.nome);
      showChoice(*tile, chosen);
      tile->set_size_request(-1, 66);
      tile->setPadding(EdgeInsets::symmetric(14, 10));
      tile->set_tooltip_text(s.nome);
      auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      top->pack_start(*title(s.sigla, chosen ? kGold : kWhite, 17, 800), Gtk::PACK_SHRINK);
      // Only the chosen tile gets a mark here, unlike the multiple-choice pages, where unchosen
      // tiles carry one as well.
      if (chosen)
        top->pack_end(
            *Gtk::make_managed<SelectMark>(true, false, 18, popsIn("state:" + sigla, true)),
            Gtk::PACK_SHRINK);
      tile->box().pack_start(*top, Gtk::PACK_SHRINK);
      tile->box().pack_start(*title(s.nome, chosen ? kGold : kLightGrey, 12, 500),
                             Gtk::PACK_SHRINK);
      place(*grid, *tile, i++);
    }
    list_.pack_start(*grid, Gtk::PACK_SHRINK);
  }
}

// ---- OlympicsStep --------------------------------------------------------------------------

OlympicsStep::OlympicsStep(OnboardingController& controller)
    : StepPage(controller),
      search_(Gtk::make_managed<OnboardingSearchBox>("Buscar por nome ou área")) {
  set_name("step-olympics");
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(*search_, Gtk::PACK_SHRINK);
  content_.pack_start(chips_, Gtk::PACK_SHRINK);
  content_.pack_start(list_, Gtk::PACK_SHRINK);
  search_->entry().signal_changed().connect([this] {
    std::string q = choices::searchQuery(search_->entry().get_text());
    if (q == query_) return;
    query_ = q;
    scheduleRefill();
  });
  // Loading is started without waiting for it; refill() shows the loading status, the error or the
  // list according to the controller's state at that time.
  spawn(controller_.loadOlympics());
}

OlympicsStep::~OlympicsStep() = default;

void OlympicsStep::toggle(const std::string& id) {
  // A false result means the selection was refused, and the user is told about the limit. A
  // successful toggle needs nothing more from this method.
  if (controller_.toggleOlympic(id)) return;
  // Clears earlier messages first, so repeated taps at the limit do not pile up copies of the same
  // warning.
  AppMessage::dismissAll();
  AppMessageOptions options;
  options.duration = std::chrono::seconds(3);
  AppMessage::warning(*this, "Dá para escolher até 20 competições. Desmarque uma para trocar.",
                      options);
}

void OlympicsStep::refill() {
  const auto& d = controller_.data();
  size_t count = d.selectedOlympics.size();
  // Grey at 0, gold from 1 to 19 and the warning colour from 20 on, so the counter signals the
  // limit before a further tap is refused.
  Color cc = count == 0 ? kGrey : count >= 20 ? palette::kWarning : kGold;
  auto* counter = pill(choices::counterText(count), cc, cc.withOpacity(0.12), cc.withOpacity(0.4));
  counter->set_name("olympics-counter");
  clear(header_);
  header_.pack_start(*stepHeader("Suas competições", "Em quais você vai brilhar?",
                                 "Marque as que quer treinar. O app monta questões e simulados em "
                                 "cima delas, e dá para mudar depois.",
                                 windowWidth(), counter),
                     Gtk::PACK_SHRINK);

  clear(chips_);
  auto labels = choices::areaLabels(controller_.olympics());
  // With fewer than two areas a filter could not narrow anything, so the chip row is left out.
  if (labels.size() >= 2) {
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(8);
    flow->set_row_spacing(8);
    // GTK's default is 7 children per line; the higher limit lets the window width decide where
    // the chips wrap.
    flow->set_max_children_per_line(30);
    tabThroughFlow(*flow);
    // Captures by reference are fine for this helper, as it is called during this refill and then
    // dropped. The tap handlers passed to it are stored in the chips, so they capture this and the
    // label by value.
    auto chip = [&](const std::string& text, bool selected, std::function<void()> tap) {
      auto* c = Gtk::make_managed<ChoiceSurface>(kPurple, 16, std::move(tap));
      c->set_name("olympics-chip-" + text);
      c->setSemanticLabel(text);
      showChoice(*c, selected);
      c->setPadding(EdgeInsets::symmetric(14, 7));
      c->box().pack_start(*styledLabel(text, {12.5, 600, selected ? kWhite : kLightGrey}),
                          Gtk::PACK_SHRINK);
      flow->add(*c);
    };
    // An unset area_ means no filter, which is also what makes this chip the selected one.
    chip("Todas", !area_, [this] {
      area_.reset();
      scheduleRefill();
    });
    for (const auto& l : labels)
      chip(l, area_ == l, [this, l] {
        // Tapping the active area again lifts the filter. The filter lives in the page and not in
        // the controller, so the handler has to ask for the refill itself.
        if (area_ == l)
          area_.reset();
        else
          area_ = l;
        scheduleRefill();
      });
    chips_.pack_start(*flow, Gtk::PACK_SHRINK);
  }

  clear(list_);
  if (controller_.isLoadingOlympics()) {
    list_.pack_start(*stepStatus(0xE373, "Carregando competições...", {}, true), Gtk::PACK_SHRINK);
    return;
  }
  if (controller_.olympicsError()) {
    // The retry passes true to loadOlympics, which the first load in the constructor does not.
    list_.pack_start(*stepStatus(
                         0xE1AF, *controller_.olympicsError(),
                         [this] { spawn(controller_.loadOlympics(true)); }, false),
                     Gtk::PACK_SHRINK);
    return;
  }
  auto shown = choices::filterOlympics(controller_.olympics(), area_, query_);
  if (shown.empty()) {
    // The wording depends on whether a search is active: an empty list without a query is not
    // blamed on the name typed.
    list_.pack_start(*stepStatus(0xE151,
                                 query_.empty() ? "Nenhuma competição disponível agora."
                                                : "Nenhuma competição com esse nome.",
                                 {}, false),
                     Gtk::PACK_SHRINK);
    return;
  }
  auto* grid = tileGrid(innerWidth(*this, get_allocated_width()), 260, 10);
  int i = 0;
  for (const auto& o : shown) {
    // A linear search per card is enough, since the selection is capped at 20 entries.
    bool sel = std::find(d.selectedOlympics.begin(), d.selectedOlympics.end(), o.id) !=
               d.selectedOlympics.end();
    Color accent = choices::areaColor(o);
    // The tap handler needs its own copy of the id, because shown ends with this refill while the
    // card lives on.
    std::string id = o.id;
    auto* card = Gtk::make_managed<ChoiceSurface>(accent, 16, [this, id] { toggle(id); });
    card->set_name("olympics-card-" + id);
    card->setSemanticLabel(o.name);
    showChoice(*card, sel);
    card->set_size_request(-1, 140);
    card->setPadding(EdgeInsets::all(14));
    card->set_tooltip_text(o.name);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->pack_start(*Gtk::make_managed<IconPlate>(choices::olympiadIcon(o), accent, 38, sel),
                    Gtk::PACK_SHRINK);
    // Every card carries a mark, filled or not, to show that several can be chosen. popsIn gets
    // the state under a key made from the id, so the mark's history follows the competition and
    // not its place in the filtered grid.
    auto* mark = Gtk::make_managed<SelectMark>(sel, true, 20, popsIn("olympiad:" + id, sel));
    mark->set_valign(Gtk::ALIGN_START);
    top->pack_end(*mark, Gtk::PACK_SHRINK);
    card->box().pack_start(*top, Gtk::PACK_SHRINK);
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    bottom->set_valign(Gtk::ALIGN_END);
    bottom->pack_start(*title(o.shortName, sel ? kWhite : kWhite, 15, 700), Gtk::PACK_SHRINK);
    bottom->pack_start(*wrapped(o.name, kLightGrey, 11.5, 2), Gtk::PACK_SHRINK);
    card->box().pack_end(*bottom, Gtk::PACK_SHRINK);
    place(*grid, *card, i++);
  }
  list_.pack_start(*grid, Gtk::PACK_SHRINK);
}

// ---- ExperienceStep ------------------------------------------------------------------------

ExperienceStep::ExperienceStep(OnboardingController& controller)
    : StepPage(controller), note_(noteSlot()) {
  set_name("step-experience");
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(tiles_, Gtk::PACK_SHRINK);
  content_.pack_start(*note_, Gtk::PACK_SHRINK);
}

ExperienceStep::~ExperienceStep() = default;

void ExperienceStep::refill() {
  // Two flags describe the layout: the first picks columns or rows for the tiles, the second
  // tracks the desktop threshold. A window resize that changes neither keeps the existing widgets.
  const std::pair<bool, bool> layout{wide(), windowWidth() >= kDesktopWidth};
  // builtFor_ starts out empty and an empty optional differs from any pair, so the first refill
  // builds.
  if (builtFor_ != layout) {
    builtFor_ = layout;
    build();
  }
  // Has to follow build(), which fills levels_ and sets the flag that showLevels() reads.
  showLevels();
  const std::optional<std::string> level = controller_.data().experience;
  // The maker dereferences level without a check. That holds because showNote returns before
  // calling it when the key is empty, and the key is empty exactly when no level is set.
  showNote(*note_, noteKey_, level ? "level:" + *level : "", [level] {
    auto* note = onboardingNote(0xE412, choices::levelNote(*level), choices::tierColour(level));
    note->set_name("experience-note");
    return note;
  });
}

void ExperienceStep::showLevels() {
  const auto& d = controller_.data();
  // Reads the flag and resets it in one step, so the first pass after a build is treated as fresh
  // and later passes ease from the current look.
  const bool fresh = std::exchange(freshTiles_, false);
  for (auto& t : levels_) {
    const bool sel = d.experience == t.value;
    if (fresh) {
      showChoice(*t.tile, sel);
    } else {
      // Kept, the tile eases from the look it shows now; noted as chosen for the next build.
      popsIn("choice:" + t.tile->get_name(), sel);
      t.tile->setSelected(sel);
    }
    t.plate->setHighlighted(sel);
    setLabelColour(*t.title, sel ? t.tier : kWhite);
    // The mark, the band's motion and the bars exist in one layout each, and the pointers of the
    // other layout are null, hence the checks.
    if (t.mark) {
      // Made once, the mark pops in when its level is newly chosen.
      popsIn("level:" + t.value, sel);
      t.mark->setSelected(sel);
    }
    if (t.lit) t.lit->setTarget(sel ? 1 : 0);
    // The bars read the tile's selected state while drawing, so they need a redraw after the tile
    // has been updated above.
    if (t.bars) t.bars->queue_draw();
  }
}

void ExperienceStep::build() {
  clear(header_);
  clear(tiles_);
  // The entries point into the tiles being cleared away, so they must go at the same time; build()
  // adds new ones as it makes each tile.
  levels_.clear();
  freshTiles_ = true;
  header_.pack_start(*stepHeader("Seu nível", "Em que degrau você está?",
                                 "Sem resposta certa. Serve para calibrar o nível das questões "
                                 "logo de cara.",
                                 windowWidth()),
                     Gtk::PACK_SHRINK);
  const auto& d = controller_.data();
  const auto& levels = OnboardingOptions::levels();
  auto* row = Gtk::make_managed<Gtk::Box>(
      wide() ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 10);
  if (wide()) {
    row->set_homogeneous(true);
    // The tiles rise step by step from a common floor: GTK would order them by their middles,
    // tallest first, right to left.
    tabInPackingOrder(*row);
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& lv = levels[i];
    bool sel = d.experience == lv.value;
    Color tier = choices::tierColour(lv.value);
    std::string value = lv.value;
    auto* tile = Gtk::make_managed<ChoiceSurface>(
        tier, 16, [this, value] { controller_.setExperience(value); });
    tile->set_name("level-tile-" + value);
    tile->setSemanticLabel(lv.label + ". " + lv.description);
    tile->set_tooltip_text(lv.label + ". " + lv.description);
    // The null pointers stand for plate, mark, title, lit and bars, in that order. Both branches
    // below set the plate and title, and each adds the parts of its own layout.
    LevelTile kept{value, tier, tile, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (wide()) {
      // Each step up adds 22 to the height: 176 for the first level, 198 for the second, 220 for
      // the third.
      int h = 176 + 22 * static_cast<int>(i);
      tile->set_size_request(-1, h);
      // Aligned to the bottom, the tiles keep their different heights and stand on one floor; the
      // default would stretch them all to the row's height.
      tile->set_valign(Gtk::ALIGN_END);
      auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      inner->set_margin_start(14);
      inner->set_margin_end(14);
      inner->set_margin_top(14);
      auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      kept.plate = Gtk::make_managed<IconPlate>(lv.icon, tier, 40, sel);
      top->pack_start(*kept.plate, Gtk::PACK_SHRINK);
      kept.mark = Gtk::make_managed<SelectMark>(sel, false, 20, popsIn("level:" + value, sel));
      kept.mark->set_valign(Gtk::ALIGN_START);
      top->pack_end(*kept.mark, Gtk::PACK_SHRINK);
      inner->pack_start(*top, Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      texts->set_valign(Gtk::ALIGN_END);
      kept.title = title(lv.label, sel ? tier : kWhite, 15, 700);
      texts->pack_start(*kept.title, Gtk::PACK_SHRINK);
      texts->pack_start(*wrapped(lv.description, kLightGrey, 11.5, 2), Gtk::PACK_SHRINK);
      inner->pack_end(*texts, Gtk::PACK_SHRINK);
      tile->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
      auto* band = Gtk::make_managed<Surface>();
      band->set_name("level-band-" + value);
      band->set_size_request(-1, 26);
      band->set_margin_top(10);
      auto* bl = styledLabel(std::to_string(i + 1) + "º degrau", {11.5, 700, tier, 0.6});
      bl->set_halign(Gtk::ALIGN_CENTER);
      bl->set_valign(Gtk::ALIGN_CENTER);
      band->box().pack_start(*bl, Gtk::PACK_EXPAND_WIDGET);
      // Lit while chosen, easing from how the last fill showed it.
      LookMotion& lit = LookMotion::remembered(*band, "lit", kBandChange, curves::easeInOut, looks_,
                                               "band:" + value, sel ? 1 : 0);
      kept.lit = &lit;
      band->setPainter([tier, &lit](cairo_t* c, double w, double h) {
        // Leaves 1.6 free at the left, right and bottom, so the band does not paint over the
        // tile's edge there, while its top runs straight across.
        canvas::roundedRect(c, 1.6, 0, w - 3.2, h - 1.6, canvas::Radii{0, 0, 14.4, 14.4});
        // Opacity runs from 0.16 when unlit to 0.9 when fully lit; halfway, at 0.5, it is 0.16 +
        // 0.74 * 0.5 = 0.53.
        canvas::setColour(c, tier.withOpacity(0.16 + (0.9 - 0.16) * lit.value()));
        cairo_fill(c);
      });
      auto ink = [bl, tier, &lit] {
        setLabelColour(*bl, Color::lerp(tier, kBandInk, lit.value()));
      };
      // Applied once right away, because the label was made in the plain tier colour and the
      // motion may start lit. Later steps then keep the text in time with the band behind it.
      ink();
      lit.onStep(ink);
      tile->box().pack_end(*band, Gtk::PACK_SHRINK);
    } else {
      tile->setPadding(EdgeInsets::all(14));
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      kept.plate = Gtk::make_managed<IconPlate>(lv.icon, tier, 44, sel);
      line->pack_start(*kept.plate, Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      texts->set_valign(Gtk::ALIGN_CENTER);
      kept.title = title(lv.label, sel ? tier : kWhite, 15, 700);
      texts->pack_start(*kept.title, Gtk::PACK_SHRINK);
      texts->pack_start(*wrapped(lv.description, kLightGrey, 12, 2), Gtk::PACK_SHRINK);
      line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      auto* bars = Gtk::make_managed<Gtk::DrawingArea>();
      // Four bars of 5 with three gaps of 3 make a width of 29, which matches the drawing: bars
      // start every 8, and the last spans 24 to 29.
      bars->set_size_request(4 * 5 + 3 * 3, 20);
      bars->set_valign(Gtk::ALIGN_CENTER);
      int rung = static_cast<int>(i);
      bars->signal_draw().connect([tier, tile, rung](const Cairo::RefPtr<Cairo::Context>& cr) {
        // Asks the tile at draw time instead of capturing the choice, since the same bars stay in
        // use when the level changes.
        const bool sel = tile->selected();
        for (int k = 0; k < 4; ++k) {
          // Heights are 8, 12, 16 and 20; starting each bar at 20 - h lines them up along the
          // bottom. Bars up to this level's rung take its colour, so the third level colours three
          // of them.
          double h = 8 + 4 * k;
          canvas::roundedRect(cr->cobj(), k * 8, 20 - h, 5, h, 1.5);
          canvas::setColour(cr->cobj(),
                            k <= rung ? tier.withOpacity(sel ? 1 : 0.6) : palette::kDivider);
          cairo_fill(cr->cobj());
        }
        return true;
      });
      kept.bars = bars;
      line->pack_end(*bars, Gtk::PACK_SHRINK);
      tile->box().pack_start(*line, Gtk::PACK_SHRINK);
    }
    row->pack_start(*tile, wide() ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    // Stored after the branches, once all the pointers for this layout are set, since the vector
    // takes a copy.
    levels_.push_back(kept);
  }
  tiles_.pack_start(*row, Gtk::PACK_SHRINK);
}

// ---- GoalsStep -----------------------------------------------------------------------------

GoalsStep::GoalsStep(OnboardingController& controller) : StepPage(controller) {
  set_name("step-goals");
}

void GoalsStep::refill() {
  // The whole page is remade on each refill. Unlike its neighbours it has no search field or
  // fading note that must survive.
  clear(content_);
  const auto& d = controller_.data();
  // Stays null until a goal is chosen, so the header starts without a counter.
  Gtk::Widget* counter = nullptr;
  if (!d.mainGoals.empty())
    counter = pill(std::to_string(d.mainGoals.size()) + " de 5", kGold, kGold.withOpacity(0.12),
                   kGold.withOpacity(0.4));
  content_.pack_start(*stepHeader("Seus objetivos", "O que te move?",
                                  "Marque quantos quiser. O app usa isso para escolher o que te "
                                  "mostrar primeiro.",
                                  windowWidth(), counter),
                      Gtk::PACK_SHRINK);
  // The column count is fixed by the layout, so no measured width is needed and the grid comes out
  // the same before the page has its first allocation.
  auto* grid = tileGrid(0, 0, 10, wide() ? 2 : 1);
  int i = 0;
  for (const auto& g : OnboardingOptions::goals()) {
    bool sel = std::find(d.mainGoals.begin(), d.mainGoals.end(), g.value) != d.mainGoals.end();
    std::string value = g.value;
    auto* tile = Gtk::make_managed<ChoiceSurface>(
        kPurple, 16, [this, value] { controller_.toggleMainGoal(value); });
    tile->set_name("goal-tile-" + value);
    tile->setSemanticLabel(g.label);
    showChoice(*tile, sel);
    tile->set_size_request(-1, 78);
    tile->setPadding(EdgeInsets::symmetric(14, 12));
    tile->set_tooltip_text(g.label);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->pack_start(*Gtk::make_managed<IconPlate>(g.icon, sel ? kGold : kLightPurple, 42, sel),
                     Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*title(g.label, kWhite, 14.5, 700), Gtk::PACK_SHRINK);
    texts->pack_start(*wrapped(g.description, kLightGrey, 12, 2), Gtk::PACK_SHRINK);
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    line->pack_end(*Gtk::make_managed<SelectMark>(sel, true, 20, popsIn("goal:" + value, sel)),
                   Gtk::PACK_SHRINK);
    tile->box().pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
    place(*grid, *tile, i++);
  }
  content_.pack_start(*grid, Gtk::PACK_SHRINK);
}

// ---- DailyTimeStep -------------------------------------------------------------------------

DailyTimeStep::DailyTimeStep(OnboardingController& controller, bool inOnboarding)
    : StepPage(controller), inOnboarding_(inOnboarding), note_(noteSlot()) {
  set_name("step-daily-time");
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(tiles_, Gtk::PACK_SHRINK);
  content_.pack_start(*note_, Gtk::PACK_SHRINK);
}

DailyTimeStep::~DailyTimeStep() = default;

void DailyTimeStep::refill() {
  // Header and tiles are rebuilt, but the note slot is left in place so that a new note can fade
  // from the old one.
  clear(header_);
  clear(tiles_);
  const auto& d = controller_.data();
  header_.pack_start(*stepHeader("Sua meta", "Quanto você vai treinar por dia?",
                                 "Comece leve. Constância ganha de maratona, e dá para ajustar "
                                 "quando quiser.",
                                 windowWidth()),
                     Gtk::PACK_SHRINK);
  auto* grid = tileGrid(0, 0, 10, wide() ? 4 : 2);
  const auto& plans = OnboardingOptions::plans();
  for (size_t i = 0; i < plans.size(); ++i) {
    const auto& p = plans[i];
    bool sel = d.dailyTime == p.value;
    // The badge is tied to this one plan value and does not depend on its position in the list.
    bool popular = p.value == "30-60";
    std::string value = p.value;
    auto* tile = Gtk::make_managed<ChoiceSurface>(
        kPurple, 16, [this, value] { controller_.setDailyTime(value); });
    tile->set_name("plan-tile-" + value);
    tile->setSemanticLabel(p.label + ", " + p.description + " por dia");
    showChoice(*tile, sel);
    tile->set_size_request(-1, 150);
    tile->setPadding(EdgeInsets::all(14));
    tile->set_tooltip_text(p.label + ", " + p.description + " por dia");
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->pack_start(*Gtk::make_managed<IntensityBars>(static_cast<int>(i) + 1, 22),
                    Gtk::PACK_SHRINK);
    // The badge and the mark share the tile's top right corner. The badge shows while this plan is
    // unchosen and gives way to the mark once it is picked; the other plans have a mark in both
    // states.
    if (popular && !sel)
      top->pack_end(
          *pill("Mais escolhido", kGold, kGold.withOpacity(0.12), kGold.withOpacity(0.0), 10.5),
          Gtk::PACK_SHRINK);
    else
      top->pack_end(*Gtk::make_managed<SelectMark>(sel, false, 20, popsIn("plan:" + value, sel)),
                    Gtk::PACK_SHRINK);
    tile->box().pack_start(*top, Gtk::PACK_SHRINK);
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    bottom->set_valign(Gtk::ALIGN_END);
    LabelStyle big{20, 800, sel ? kGold : kWhite};
    big.wrap = true;
    bottom->pack_start(*styledLabel(p.description, big), Gtk::PACK_SHRINK);
    auto* sub = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    sub->pack_start(*Gtk::make_managed<GlyphIcon>(p.icon, 13, kGrey), Gtk::PACK_SHRINK);
    sub->pack_start(*title(p.label, kGrey, 12, 500), Gtk::PACK_SHRINK);
    bottom->pack_start(*sub, Gtk::PACK_SHRINK);
    tile->box().pack_end(*bottom, Gtk::PACK_SHRINK);
    place(*grid, *tile, static_cast<int>(i));
  }
  tiles_.pack_start(*grid, Gtk::PACK_SHRINK);
  const char32_t icon = inOnboarding_ ? 0xE343 : 0xE412;
  // The text is made before the key, and is empty without a plan, so the optional is not
  // dereferenced when unset.
  const std::string text =
      d.dailyTime ? choices::dailyTimeNote(*d.dailyTime, inOnboarding_, d.name) : "";
  // The key holds the text as well as the plan, because the text is also built from the user's
  // name. With the plan alone, a changed name would leave the old note standing. The maker takes
  // icon and text by value and needs nothing from the controller.
  showNote(*note_, noteKey_, d.dailyTime ? "plan:" + *d.dailyTime + "|" + text : "", [icon, text] {
    auto* note = onboardingNote(icon, text, kGold);
    note->set_name("daily-time-note");
    return note;
  });
}

}  // namespace pexaro
