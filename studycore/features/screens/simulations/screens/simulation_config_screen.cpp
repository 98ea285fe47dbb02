/*
 * Lays out a form of cards and a create button from the state of one configuration controller, and
 * passes the student's edits back to it. The controller's notifications arrive in onUpdate, which
 * marks the form for rebuilding, queues a new bar, and handles a created room or an error. Some
 * cards are made anew on each build; others are keyed, so their widgets stay and are updated in
 * place. Switching the question source or reopening the route replaces the controller and raises
 * generation_, which retires most keyed cards. Work put off to the next frame is guarded by
 * lifetime_ or by disconnecting barPending_.
 */
#include "features/screens/simulations/screens/simulation_config_screen.h"

#include <gtkmm.h>

#include <utility>

#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rebuild_region.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/widgets/config/config_choosers.h"
#include "features/screens/simulations/widgets/config/config_count_duration.h"
#include "features/screens/simulations/widgets/config/config_kit.h"
#include "features/screens/simulations/widgets/config/config_sections.h"

namespace pexaro {

namespace {

constexpr Color kCfgxViolet{palette::kBrandPurple};
constexpr Color kCfgxGold{palette::kAccentGold};
constexpr Color kCfgxBlue{palette::kInfo};
constexpr Color kCfgxGreen{palette::kSuccess};
constexpr Color kCfgxOrange{palette::kWarning};
constexpr Color kCfgxCyan{palette::kTierDiamond};
constexpr char32_t kCfgxFeatureIcon = 0xE5BF;   // clipboard-plus
constexpr char32_t kCfgxOlympiadIcon = 0xE373;  // trophy
constexpr char32_t kCfgxAreasIcon = 0xE234;     // graduation-cap
constexpr char32_t kCfgxTitleIcon = 0xE198;     // type
constexpr char32_t kCfgxExamIcon = 0xE0CC;      // file-text
constexpr char32_t kCfgxLanguageIcon = 0xE0FE;  // languages
constexpr char32_t kCfgxFiltersIcon = 0xE29A;   // sliders-horizontal
constexpr char32_t kCfgxCountIcon = 0xE0EF;     // hash
constexpr char32_t kCfgxDurationIcon = 0xE087;  // clock
constexpr char32_t kCfgxOrderIcon = 0xE04C;     // arrow-up-narrow-wide
constexpr char32_t kCfgxSeatsIcon = 0xE1A4;     // users
constexpr char32_t kCfgxRulesIcon = 0xE1D0;     // list-checks
constexpr char32_t kCfgxStyleIcon = 0xE1DD;     // palette
constexpr char32_t kCfgxStartIcon = 0xE13C;     // play
constexpr char32_t kCfgxRoomIcon = 0xE3D6;      // door-open
constexpr char32_t kCfgxDoneIcon = 0xE226;      // circle-check
// Given to the seats section both when it is made and when it is updated, so the two calls cannot
// disagree about the limit.
constexpr int64_t kCfgxRoomCeiling = 10;

const char* const kCfgxProgressTitle = "Mostrar o progresso de cada um";
const char* const kCfgxProgressText =
    "Durante a prova, todo mundo vê quantas questões cada um já marcou. Nunca a resposta.";
const char* const kCfgxShuffleTitle = "Embaralhar as alternativas";
const char* const kCfgxShuffleText =
    "Cada um vê as alternativas numa ordem diferente. As questões continuam na mesma ordem.";
// Shared by two cards, the standalone question order and the room rules, which both name their
// switch "cfg-rule-progressive".
const char* const kCfgxOrderTitle = "Da mais fácil para a mais difícil";
const char* const kCfgxOrderText =
    "Igual à prova de verdade da OBMEP. Desligado, a ordem é sorteada.";

// The form's region owns what it is given (not managed); the parts inside are managed.
ConfigSectionCard* cfgxCard(const std::string& label, char32_t icon, std::optional<Color> accent,
                            Gtk::Widget* content) {
  // Plain new rather than make_managed, because the region takes ownership. A null content is
  // accepted here and leaves the card body empty.
  auto* card = new ConfigSectionCard(label, icon, accent);
  if (content) card->body().pack_start(*content, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

// Used by the make lambdas of the keyed cards. Unlike cfgxCard it dereferences content without a
// check, so callers must pass a widget.
ConfigSectionCard* cfgxNewCard(const std::string& label, char32_t icon, std::optional<Color> accent,
                               Gtk::Widget* content) {
  auto* card = new ConfigSectionCard(label, icon, accent);
  card->body().pack_start(*content, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

// Wraps a managed widget in an unmanaged box, so that parts which are not section cards can also
// be handed to the region, which owns what it gets.
Gtk::Widget* cfgxHold(Gtk::Widget* managed) {
  auto* holder = new Gtk::Box(Gtk::ORIENTATION_VERTICAL);
  holder->pack_start(*managed, Gtk::PACK_SHRINK);
  holder->show_all();
  return holder;
}

// Looks at the first child of the card body and returns it if it has type S, otherwise null. The
// update lambdas find their section this way, so a card's section must stay the first thing packed
// in its body; callers test for null and then skip the update.
template <typename S>
S* cfgxInner(ConfigSectionCard& card) {
  auto children = card.body().get_children();
  return children.empty() ? nullptr : dynamic_cast<S*>(children.front());
}

// The caption and chips of the screen's own ENEM year and language rows.
Gtk::Widget* cfgxChipRow(const std::string& caption, const std::vector<Gtk::Widget*>& chips) {
  // Managed, unlike the cards above: the row has to be packed into a container, which then owns it
  // together with the caption and the chips.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  row->pack_start(*configCaption(caption), Gtk::PACK_SHRINK);
  auto* wrap = configChipWrap();
  for (auto* c : chips) configWrapAdd(*wrap, *c);
  row->pack_start(*wrap, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// type_ is read from args_, not from the parameter, which has already been moved from at that
// point. This relies on args_ being declared before type_ in the class.
SimulationConfigScreen::SimulationConfigScreen(SimulationConfigArgs args,
                                               SimulationConfigScreenDeps deps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      args_(std::move(args)),
      deps_(std::move(deps)),
      type_(args_.type) {
  set_name("simulation-config-screen");
  get_style_context()->add_class("page");
  // Must come before the form and the bar are built, as buildForm and buildBar both dereference
  // ctrl_.
  ctrl_ = newController(args_.solo, args_.mode);

  CustomAppBarConfig bar;
  bar.title = "Novo simulado";
  bar.router = deps_.router;
  bar.showAiButton = true;
  bar.featureIcon = kCfgxFeatureIcon;
  bar.featureColor = kCfgxViolet;
  pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);

  // The builder lambda reads ctrl_ each time it runs, so the same region serves one controller
  // after another. The 100000 below stands for no practical width limit until applyWidth sets the
  // real one.
  form_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) { buildForm(b); },
                                           Gtk::ORIENTATION_VERTICAL, 14);
  form_->set_name("cfg-form");
  formCap_ = Gtk::make_managed<MaxWidthBox>(*form_, 100000);
  formCap_->set_valign(Gtk::ALIGN_START);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  scroller_.add(*formCap_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);

  // The bar under the form: a line, then the button (centred on wide windows).
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  // One pixel high; -1 leaves the width to the layout, and the painter reads the allocated width
  // at each draw so that the line follows a resize.
  line->set_size_request(-1, 1);
  line->signal_draw().connect([line](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kRaisedSurface);
    cairo_rectangle(cr->cobj(), 0, 0, line->get_allocated_width(), 1);
    cairo_fill(cr->cobj());
    return true;
  });
  bar_.pack_start(*line, Gtk::PACK_SHRINK);
  buttonCap_ = Gtk::make_managed<MaxWidthBox>(buttonSlot_, 100000);
  buttonCap_->set_margin_top(12);
  buttonCap_->set_margin_bottom(16);
  buttonCap_->set_margin_start(16);
  buttonCap_->set_margin_end(16);
  bar_.pack_start(*buttonCap_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);

  // The width is applied on window changes, again when the screen is mapped, and once right here
  // so that margins and caps are set before the first build.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { applyWidth(); });
  signal_map().connect([this] { applyWidth(); });
  applyWidth();
  // Builds at once instead of waiting for a frame, so cards() and createButton() already answer
  // when the constructor returns.
  flush();
  show_all();
}

// The order matters. Invalidating lifetime_ disarms the queued callbacks that hold an observer;
// the bar callback captures a bare this, so it has to be disconnected instead. The subscription is
// dropped before dispose(), so that nothing the controller announces while closing can reach a
// screen being destroyed.
SimulationConfigScreen::~SimulationConfigScreen() {
  lifetime_.invalidate();
  barPending_.disconnect();
  listening_.reset();
  if (ctrl_) ctrl_->dispose();
}

// Takes the question source from type_ and the rival from args_, so callers must set those members
// first, as switchType and reopen do. It also points listening_ at the new controller; the caller
// still has to store the returned pointer in ctrl_.
std::unique_ptr<SimulationConfigController> SimulationConfigScreen::newController(
    bool solo, SimulationMode mode) {
  // An empty deps_.calls falls back to the production services. The function is called again for
  // each controller, so no two share one set of calls unless that function hands out the same one.
  auto ctrl = std::make_unique<SimulationConfigController>(
      mode, type_, args_.rivalId, solo,
      deps_.calls ? deps_.calls() : SimulationConfigCalls::production());
  listening_ = ctrl->addListener([this] { onUpdate(); });
  return ctrl;
}

// Choosing the current type does nothing, which keeps what was typed. args_ is left as the route
// gave it, so after a switch type_ may differ from args_.type. Solo and mode are read before the
// replacement because the controller holding them is about to go.
void SimulationConfigScreen::switchType(SimulationType type) {
  if (type == type_) return;
  const bool solo = ctrl_->isSolo();
  const SimulationMode mode = ctrl_->mode();
  type_ = type;
  replaceController(solo, mode);
}

// Compares against the arguments last received from the route, not against the form's present
// state. Opening the same query again therefore keeps the edits and even a type switched by hand;
// a differing query discards them.
void SimulationConfigScreen::reopen(SimulationConfigArgs args) {
  if (args == args_) return;
  args_ = std::move(args);
  type_ = args_.type;
  // Cleared before replaceController, because that call rebuilds the bar and buildBar would
  // otherwise still draw the button as done and disabled.
  done_ = false;
  createdRoomId_.reset();
  replaceController(args_.solo, args_.mode);
  scroller_.get_vadjustment()->set_value(0);
}

// Solo and mode come by value, since their source may be the very controller destroyed here. The
// bar is rebuilt at once, while the form is just marked and follows later; until then its old
// widgets remain, and their callbacks reach the new controller through ctrl_.
void SimulationConfigScreen::replaceController(bool solo, SimulationMode mode) {
  // The old controller goes before the new one exists; its late replies change nothing.
  listening_.reset();
  ctrl_->dispose();
  ctrl_.reset();
  // Everything typed so far starts again: the keyed sections of the old form are dropped.
  ++generation_;
  // A report queued for the old controller may still run. It then finds no error on the new one
  // and returns, while this reset lets an error of the new controller queue its own report.
  errorPending_ = false;
  ctrl_ = newController(solo, mode);
  form_->markNeedsBuild();
  buildBar();
}

// Finds the card by its visible label, so "MODO" must match the label given in buildForm. Returns
// null when the form as last built has no mode card.
ConfigModeSection* SimulationConfigScreen::modeSection() const {
  for (Gtk::Widget* child : form_->get_children())
    if (auto* card = dynamic_cast<ConfigSectionCard*>(child); card && card->label() == "MODO")
      return cfgxInner<ConfigModeSection>(*card);
  return nullptr;
}

// The form goes first, then the bar; any bar rebuild still queued is dropped, as this one already
// covers it.
void SimulationConfigScreen::flush() {
  form_->rebuild();
  barPending_.disconnect();
  buildBar();
}

// Touches caps and margins and leaves the cards alone, so a resize needs no rebuild. On a wide
// layout the form is capped at 700 and the button at 420, with side margins of 24; on a narrow one
// the caps are in effect lifted and the margins are 16.
void SimulationConfigScreen::applyWidth() {
  const double width = windowMetricsOf(*this).width;
  const bool wide = configUsesWideLayout(width);
  wide_ = wide;
  formCap_->setMaxWidth(wide ? 700 : 100000);
  const int pad = wide ? 24 : 16;
  form_->set_margin_start(pad);
  form_->set_margin_end(pad);
  form_->set_margin_top(wide ? 24 : 16);
  form_->set_margin_bottom(24);
  buttonCap_->setMaxWidth(wide ? 420 : 100000);
}

// Once done_ is set, later notifications are ignored, so a creation is followed up a single time
// and the form stays as it was. The id is copied into the deferred callback because the controller
// may be gone by the time it runs.
void SimulationConfigScreen::onUpdate() {
  if (done_) return;
  if (const auto& created = ctrl_->createdRoom()) {
    createdRoomId_ = created->roomId;
    done_ = true;
    // Stop listening; the room is left for once this frame is drawn.
    beforeNextFrame([this, alive = lifetime_.observer(), id = created->roomId] {
      if (alive) leaveForRoom(id);
    });
    return;
  }
  // Several notifications in one turn cost one rebuild of the bar: the first queues it and the
  // others see barPending_ still connected.
  form_->markNeedsBuild();
  if (!barPending_.connected()) barPending_ = beforeNextFrame([this] { buildBar(); });
  // The error stays on the controller until the report clears it, so further notifications would
  // find it again; errorPending_ keeps them from queuing a second message.
  if (ctrl_->createError() && !errorPending_) {
    errorPending_ = true;
    beforeNextFrame([this, alive = lifetime_.observer()] {
      if (alive) reportCreateError();
    });
  }
}

// Runs a frame after the error was seen, so it reads the code afresh: the controller may have been
// replaced or the error cleared meanwhile. The flag is lowered before the early return, or later
// errors would go unreported.
void SimulationConfigScreen::reportCreateError() {
  errorPending_ = false;
  const auto code = ctrl_->createError();
  if (!code) return;
  if (*code == "already_in_active_simulation") {
    AppMessageOptions options;
    options.title = "Simulado ativo";
    AppMessage::warning(*this,
                        "Você já está em um simulado em andamento. Finalize-o antes de criar "
                        "outro.",
                        options);
    // Cleared before navigating, and the method returns right after go(), so neither the screen
    // nor its controller is used once the route has changed.
    ctrl_->clearCreateError();
    // The mock-exam hub, where the running exam is listed, when it is part of the app.
    if (deps_.router && deps_.router->resolve("/simulations", {}).error.empty())
      deps_.router->go("/simulations");
    return;
  }
  AppMessageOptions options;
  options.title = "Não foi possível criar";
  AppMessage::error(*this, toSimulationErrorMessage(*code), options);
  ctrl_->clearCreateError();
}

// The route is resolved first and taken if that gives no error. Otherwise the subscription is
// dropped, which freezes the form, and the bar is rebuilt by hand, since onUpdate returned without
// queuing one. A later reopen subscribes again through newController.
void SimulationConfigScreen::leaveForRoom(const std::string& roomId) {
  const std::string location = "/simulations/room/" + roomId;
  if (deps_.router && deps_.router->resolve(location, {}).error.empty()) {
    deps_.router->go(location);
    return;
  }
  // No waiting room in this build: the creation is shown as done and the form stays put.
  listening_.reset();
  buildBar();
  AppMessage::success(*this, ctrl_->isSolo() ? "Simulado criado." : "Sala criada.");
}

// Nothing is awaited here: success and failure both come back as controller state, read in
// onUpdate.
void SimulationConfigScreen::onCreatePressed() {
  spawn(ctrl_->createRoom());
}

// ---- the form

void SimulationConfigScreen::buildForm(RebuildRegion::Builder& b) {
  using C = ConfigCard;
  // c and config are borrowed for this build alone. The widgets' callbacks capture this and go
  // through ctrl_ when they fire, so they reach whichever controller is current and never a
  // disposed one.
  SimulationConfigController& c = *ctrl_;
  const SimulationRoomConfig& config = c.config();
  // Suffix for the keys of cards that must not outlive their controller. After a switch from
  // generation 0 to 1, "title#0" becomes "title#1", no old card matches, and a new field is made
  // with the new controller's title.
  const std::string gen = "#" + std::to_string(generation_);
  // Kept so that cards() can report the order. The second argument tells the rules whether a rival
  // name exists, and the invite banner below depends on it, since it dereferences rivalName
  // without a check.
  built_ = visibleConfigCards(c, args_.rivalName.has_value());
  for (ConfigCard card : built_) {
    switch (card) {
      case C::modeSwitch:
        b.add(cfgxHold(configModeSwitch(
            c.isSolo(), type_, [this](bool solo) { ctrl_->setSolo(solo); },
            [this](SimulationType t) {
              // Out of the tap: the switch goes with the old form.
              beforeNextFrame([this, alive = lifetime_.observer(), t] {
                if (alive) switchType(t);
              });
            })));
        break;
      case C::inviteBanner:
        b.add(cfgxHold(configInviteBanner(*args_.rivalName)));
        break;
      case C::mode: {
        const ConfigModeLook look = configModeLook(c.mode());
        // The key has no generation suffix, so this card survives a switch of question source.
        // That is why its update sets accent and icon as well as the mode and the solo flag: all
        // of them can change under the same widget.
        b.keyed<ConfigSectionCard>(
            "mode",
            [&] {
              return cfgxNewCard(
                  "MODO", look.icon, look.accent,
                  Gtk::make_managed<ConfigModeSection>(
                      c.mode(), c.isSolo(), [this](SimulationMode m) { ctrl_->setMode(m); }));
            },
            [&](ConfigSectionCard& card) {
              card.setAccent(look.accent);
              card.setIcon(look.icon);
              if (auto* section = cfgxInner<ConfigModeSection>(card))
                section->update(c.mode(), c.isSolo());
            });
        break;
      }
      case C::olympiad:
        // Made anew on each build, so the list, the loading state and the error shown are those of
        // this moment and no update path is needed.
        b.add(cfgxCard(
            "OLIMPÍADA", kCfgxOlympiadIcon, kCfgxGold,
            configOlympiadSelector(
                c.olympiads(), config.olympiadId, c.isLoadingOlympiads(), c.olympiadsError(),
                [this](const Olympiad& o) { spawn(ctrl_->selectOlympiad(o)); },
                [this] { spawn(ctrl_->retryLoadOlympiads()); },
                [this](const std::string& id) { return ctrl_->questionsIn(id); })));
        break;
      case C::enemAreas:
        b.add(cfgxCard("ÁREAS DE CONHECIMENTO", kCfgxAreasIcon, kCfgxCyan,
                       c.isLoadingEnemConfig() ? configLoadingIndicator()
                                               : configEnemDisciplineSelector(
                                                     config.disciplines, config.enemDayPreset(),
                                                     [this] { ctrl_->applyEnemAllPreset(); },
                                                     [this] { ctrl_->applyEnemDay1Preset(); },
                                                     [this] { ctrl_->applyEnemDay2Preset(); },
                                                     [this](const std::string& key) {
                                                       ctrl_->toggleDiscipline(key);
                                                     })));
        break;
      case C::loadingConfig:
        b.add(cfgxHold(configLoadingCard()));
        break;
      case C::title:
        // Keyed so that the text field stays the same widget between builds. Making it anew would
        // take focus and caret away while the student types, as edits come back as rebuilds. The
        // two lambdas borrow locals by reference, here and in the other keyed cards, so they must
        // not be kept beyond the b.keyed call.
        b.keyed<ConfigSectionCard>(
            "title" + gen,
            [&] {
              return cfgxNewCard(
                  "TÍTULO", kCfgxTitleIcon, kCfgxViolet,
                  Gtk::make_managed<ConfigTitleField>(
                      config.title, [this](std::string t) { ctrl_->updateTitle(std::move(t)); },
                      c.titleError(), config.autoTitle()));
            },
            [&](ConfigSectionCard& card) {
              if (auto* field = cfgxInner<ConfigTitleField>(card))
                field->update(config.title, c.titleError(), config.autoTitle());
            });
        break;
      case C::officialExam:
        b.add(cfgxCard(
            "PROVA", kCfgxExamIcon, kCfgxBlue,
            configOfficialExamPicker(c.officialExams(), c.isLoadingExams(), config.exam, c.isEnem(),
                                     [this](const OfficialExam& e) { ctrl_->selectExam(e); })));
        break;
      case C::officialLanguage: {
        const auto& lang = config.language;
        std::vector<Gtk::Widget*> chips{
            configFilterChip("cfg-language:ingles", "Inglês", !lang || *lang == "ingles",
                             [this] { ctrl_->updateLanguage("ingles"); }),
            configFilterChip("cfg-language:espanhol", "Espanhol", lang == "espanhol",
                             [this] { ctrl_->updateLanguage("espanhol"); })};
        b.add(cfgxCard("LÍNGUA ESTRANGEIRA", kCfgxLanguageIcon, kCfgxCyan,
                       cfgxChipRow("Idioma estrangeiro", chips)));
        break;
      }
      case C::filters:
        if (c.isEnem()) {
          auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
          rows->set_name("cfg-enem-filters");
          const auto years = c.availableYears();
          if (years.size() > 1) {
            std::vector<Gtk::Widget*> chips{
                configFilterChip("cfg-enem-year:todos", "Todos", !config.year,
                                 [this] { ctrl_->updateYear(std::nullopt); })};
            for (int64_t y : years)
              chips.push_back(configFilterChip("cfg-enem-year:" + std::to_string(y),
                                               std::to_string(y), config.year == y,
                                               [this, y] { ctrl_->updateYear(y); }));
            rows->pack_start(*cfgxChipRow("Ano", chips), Gtk::PACK_SHRINK);
          }
          if (config.hasLanguagens()) {
            const auto& lang = config.language;
            std::vector<Gtk::Widget*> chips{
                configFilterChip("cfg-language:todos", "Todos", !lang,
                                 [this] { ctrl_->updateLanguage(std::nullopt); }),
                configFilterChip("cfg-language:ingles", "Inglês", lang == "ingles",
                                 [this] { ctrl_->updateLanguage("ingles"); }),
                configFilterChip("cfg-language:espanhol", "Espanhol", lang == "espanhol",
                                 [this] { ctrl_->updateLanguage("espanhol"); })};
            rows->pack_start(*cfgxChipRow("Idioma estrangeiro", chips), Gtk::PACK_SHRINK);
          }
          b.add(cfgxCard("FILTROS", kCfgxFiltersIcon, kCfgxViolet, rows));
        } else {
          // Levels and stages are filled in just when the olympiad has more than one of them;
          // otherwise they stay empty. The same input serves the making and the updating of the
          // section, so both see identical choices.
          ConfigFiltersInput in;
          in.level = config.level;
          in.year = config.year;
          in.stage = config.stage;
          in.years = c.availableYears();
          if (const auto& oc = c.olympiadQuestionConfig()) {
            if (oc->hasMultipleLevels()) in.levels = oc->levels;
            if (oc->hasMultipleStages()) in.stages = oc->stages;
          }
          b.keyed<ConfigSectionCard>(
              "filters" + gen,
              [&] {
                return cfgxNewCard("FILTROS", kCfgxFiltersIcon, kCfgxViolet,
                                   Gtk::make_managed<ConfigFiltersSection>(
                                       in, [this](int64_t l) { ctrl_->updateLevel(l); },
                                       [this](std::optional<int64_t> y) { ctrl_->updateYear(y); },
                                       [this](int64_t s) { ctrl_->updateStage(s); }));
              },
              [&](ConfigSectionCard& card) {
                if (auto* section = cfgxInner<ConfigFiltersSection>(card)) section->update(in);
              });
        }
        break;
      case C::questionCount: {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        box->pack_start(
            *configQuestionCountPicker(
                config.questionCount,
                countChooserUpperBound(c.availableCount(), c.minQuestionCount(),
                                       c.maxQuestionCount()),
                c.minQuestionCount(), [this](int64_t n) { ctrl_->updateQuestionCount(n); }),
            Gtk::PACK_SHRINK);
        const std::string label = c.availableCountLabel();
        if (!label.empty()) {
          // A count of zero means no questions only after both configurations have loaded. If
          // availableCount() is 0 while either is still loading, none stays false and the badge is
          // not told that the selection is empty.
          const bool none =
              !c.isLoadingQuestionConfig() && !c.isLoadingEnemConfig() && c.availableCount() == 0;
          box->pack_start(
              *configCountBadge(label, c.hasInsufficientQuestions(), none, c.isCounting()),
              Gtk::PACK_SHRINK);
        }
        b.add(cfgxCard("QUANTIDADE DE QUESTÕES", kCfgxCountIcon, kCfgxGold, box));
        break;
      }
      case C::duration: {
        // All lengths are in seconds. Bounds, presets and suggestion come from the controller, so
        // they follow the current mode; lightning is the one mode that does not allow a custom
        // length.
        ConfigDurationInput in;
        in.seconds = config.durationSeconds;
        in.presets = c.durationPresets();
        in.lower = c.minDurationSeconds();
        in.upper = c.maxDurationSeconds();
        in.customAllowed = c.mode() != SimulationMode::lightning;
        in.suggested = c.suggestedDurationSeconds();
        b.add(cfgxCard("DURAÇÃO", kCfgxDurationIcon, kCfgxViolet,
                       configDurationPicker(in, [this](int64_t s) { ctrl_->updateDuration(s); })));
        break;
      }
      case C::questionOrder:
        b.keyed<ConfigSectionCard>(
            "order" + gen,
            [&] {
              return cfgxNewCard(
                  "ORDEM DAS QUESTÕES", kCfgxOrderIcon, kCfgxGreen,
                  Gtk::make_managed<ConfigRuleSwitch>(
                      "cfg-rule-progressive", kCfgxOrderTitle, kCfgxOrderText, config.progressive,
                      [this](bool v) { ctrl_->updateProgressive(v); }));
            },
            [&](ConfigSectionCard& card) {
              if (auto* sw = cfgxInner<ConfigRuleSwitch>(card)) sw->setValue(config.progressive);
            });
        break;
      case C::roomSeats:
        b.keyed<ConfigSectionCard>(
            "seats" + gen,
            [&] {
              return cfgxNewCard("VAGAS NA SALA", kCfgxSeatsIcon, kCfgxViolet,
                                 Gtk::make_managed<ConfigRoomSection>(
                                     config.maxMembers, kCfgxRoomCeiling,
                                     [this](int64_t n) { ctrl_->updateMaxMembers(n); }));
            },
            [&](ConfigSectionCard& card) {
              if (auto* section = cfgxInner<ConfigRoomSection>(card))
                section->update(config.maxMembers, kCfgxRoomCeiling);
            });
        break;
      case C::roomRules: {
        // The key spells out which rows the card has, because the update can set values but not
        // add or remove rows. In generation 0, official gives "rules#0o" with the progress switch
        // alone, lightning gives "rules#0" with progress and shuffle, and the other modes give
        // "rules#0p" with all three. Changing between these groups thus makes a new card.
        const bool official = c.mode() == SimulationMode::official;
        const bool order = !official && c.mode() != SimulationMode::lightning;
        const std::string key = "rules" + gen + (official ? "o" : "") + (order ? "p" : "");
        b.keyed<ConfigSectionCard>(
            key,
            [&] {
              auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
              rows->pack_start(
                  *Gtk::make_managed<ConfigRuleSwitch>(
                      "cfg-rule-progress", kCfgxProgressTitle, kCfgxProgressText,
                      config.showProgress, [this](bool v) { ctrl_->updateShowProgress(v); }),
                  Gtk::PACK_SHRINK);
              if (!official)
                rows->pack_start(
                    *Gtk::make_managed<ConfigRuleSwitch>(
                        "cfg-rule-shuffle", kCfgxShuffleTitle, kCfgxShuffleText,
                        config.shuffleAlternatives, [this](bool v) { ctrl_->updateShuffle(v); }),
                    Gtk::PACK_SHRINK);
              if (order)
                rows->pack_start(
                    *Gtk::make_managed<ConfigRuleSwitch>(
                        "cfg-rule-progressive", kCfgxOrderTitle, kCfgxOrderText, config.progressive,
                        [this](bool v) { ctrl_->updateProgressive(v); }),
                    Gtk::PACK_SHRINK);
              return cfgxNewCard("REGRAS DA SALA", kCfgxRulesIcon, kCfgxOrange, rows);
            },
            [&](ConfigSectionCard& card) {
              auto* rows = cfgxInner<Gtk::Box>(card);
              if (!rows) return;
              // Switches are matched by widget name, so these names must equal the ones given
              // above. A row missing in this mode is simply not met in the loop.
              for (Gtk::Widget* w : rows->get_children()) {
                auto* sw = dynamic_cast<ConfigRuleSwitch*>(w);
                if (!sw) continue;
                const std::string name = sw->get_name();
                if (name == "cfg-rule-progress") sw->setValue(config.showProgress);
                if (name == "cfg-rule-shuffle") sw->setValue(config.shuffleAlternatives);
                if (name == "cfg-rule-progressive") sw->setValue(config.progressive);
              }
            });
        break;
      }
      case C::roomStyle: {
        // Worked out on each build, since choosing a colour must repaint the card's accent even
        // though the card itself is kept.
        const Color accent = AppTheme::roomColor(config.color);
        b.keyed<ConfigSectionCard>(
            "style" + gen,
            [&] {
              return cfgxNewCard(
                  "SALA COM A SUA CARA", kCfgxStyleIcon, accent,
                  Gtk::make_managed<ConfigRoomStyleSection>(
                      config.color, config.icon, config.message,
                      [this](std::optional<std::string> k) { ctrl_->updateColor(std::move(k)); },
                      [this](std::optional<std::string> k) { ctrl_->updateIcon(std::move(k)); },
                      [this](std::string m) { ctrl_->updateMessage(std::move(m)); }));
            },
            [&](ConfigSectionCard& card) {
              // The message goes in when the section is made and is not part of the update, so a
              // rebuild does not push text into the field while it is being written.
              card.setAccent(accent);
              if (auto* section = cfgxInner<ConfigRoomStyleSection>(card))
                section->update(config.color, config.icon);
            });
        break;
      }
      case C::summary:
        b.add(cfgxHold(configSummaryCard(config)));
        break;
    }
  }
}

// Cancels a queued rebuild first, as this one replaces it. The button is a new widget each time,
// so a pointer from createButton() should not be held across a rebuild.
void SimulationConfigScreen::buildBar() {
  barPending_.disconnect();
  configClear(buttonSlot_);
  const bool creating = ctrl_->isCreating();
  const bool solo = ctrl_->isSolo();
  const bool enabled = !done_ && ctrl_->canCreate();
  button_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  button_->set_name("cfg-create");
  button_->set_size_request(-1, 52);
  // enabled is captured by value: the painter runs at later draws, long after this method's locals
  // are gone.
  button_->setPainter([enabled](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 14);
    canvas::setColour(cr, enabled ? kCfgxViolet : palette::kDivider);
    cairo_fill(cr);
  });
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  content->set_halign(Gtk::ALIGN_CENTER);
  content->set_valign(Gtk::ALIGN_CENTER);
  const Color ink = enabled ? palette::kWhite : palette::kTertiaryText;
  // done_ outranks creating in both label and icon, because the controller may still report a
  // creation in progress when the room is known. A finished solo exam thus reads "Simulado criado"
  // with the check icon, not the spinner.
  std::string label = configCreateLabel(creating, solo);
  if (done_) label = solo ? "Simulado criado" : "Sala criada";
  if (creating && !done_) {
    content->pack_start(*Gtk::make_managed<ArcSpinner>(18, 2.5, palette::kWhite), Gtk::PACK_SHRINK);
  } else {
    content->pack_start(*Gtk::make_managed<GlyphIcon>(done_  ? kCfgxDoneIcon
                                                      : solo ? kCfgxStartIcon
                                                             : kCfgxRoomIcon,
                                                      18, creating ? palette::kWhite : ink),
                        Gtk::PACK_SHRINK);
  }
  content->pack_start(*configLabel(label, 15, 700, creating ? palette::kWhite : ink),
                      Gtk::PACK_SHRINK);
  button_->box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  // A disabled button gets no tap handler at all and cannot take focus. This changes when the bar
  // is next built, so anything that alters canCreate() has to lead to a buildBar call.
  if (enabled) button_->setOnTap([this] { onCreatePressed(); });
  button_->set_can_focus(enabled);
  configCursor(*button_, enabled ? "pointer" : "not-allowed");
  buttonSlot_.pack_start(*button_, Gtk::PACK_SHRINK);
  buttonSlot_.show_all();
}

// The router is asked for when the page is opened, not when the route is registered, so it may be
// created in between. With an empty function the screen gets a null router, which it checks before
// navigating.
PageBuilder simulationConfigPage(std::function<Router*()> router) {
  return [router](const RouteState& state) -> std::shared_ptr<RoutePage> {
    // One parser for both the first opening and later updates, so an unchanged query yields equal
    // arguments and reopen can recognise it.
    auto argsOf = [](const RouteState& st) {
      return simulationConfigArgsFromQuery(st.query("solo"), st.query("type"), st.query("mode"),
                                           st.query("rival"), st.query("rival_name"));
    };
    SimulationConfigScreenDeps deps;
    deps.router = router ? router() : nullptr;
    auto* screen = new SimulationConfigScreen(argsOf(state), std::move(deps));
    auto page = std::make_shared<WidgetPage>(screen);
    // Holds a bare pointer to the screen, so this callback must not be run after the screen is
    // destroyed. argsOf captures nothing and is copied in, which lets it outlive the builder call.
    page->onUpdate = [screen, argsOf](const RouteState& next) { screen->reopen(argsOf(next)); };
    return page;
  };
}

}  // namespace pexaro
