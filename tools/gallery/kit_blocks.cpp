/*
 * Builds the gallery's pages for the shared widget kit and finds them by name. buildKitBlock turns
 * a name into a Variant and a Builder function and hands both to a LazyPage inside a new
 * OverlayHost. The builder does not run there: it waits for the page's first allocation with a
 * known window width and then for an idle moment of the main loop. Page functions can therefore
 * read the window metrics, and open dialogs and messages through their column, which is in the
 * host's tree by then.
 */
#include "kit_blocks.h"

#include <gtkmm.h>

#include <functional>

#include "core/motion/count_up_text.h"
#include "core/qr/pexaro_qr_code.h"
#include "core/text/number_format.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/streak_level_up.h"
#include "core/widgets/svg_image.h"
#include "core/widgets/zoomable_image.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro::gallery {

namespace {

using namespace palette;

// The theme choice handed to the page functions. It covers only the page and text colours; a page
// that needs more light values tests the flag itself, as appBarPage does for its bars.
struct Variant {
  bool light = false;
  Color page() const { return light ? Color(0xFFF3F2F6) : kPageBackground; }
  Color text() const { return light ? Color(0xFF1A1A1A) : kWhite; }
};

using Builder = std::function<void(OverlayHost& host, Gtk::Box& column, const Variant& v)>;

// A page that builds its content once it knows the width of its window.
class LazyPage : public Gtk::Box {
 public:
  // The host is kept by reference and must outlive the page; buildKitBlock sees to that by making
  // the page the host's content.
  LazyPage(OverlayHost& host, Builder builder, Variant v)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), host_(host), builder_(std::move(builder)), v_(v) {
    set_name("kit-page");
    // Runs before the box's own drawing and returns false, so the background lies under the
    // children. The colour is read from v_ at draw time.
    signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), v_.page());
          cr->paint();
          return false;
        },
        false);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::Box::on_size_allocate(a);
    // Allocation happens again on each resize, but the content is built once. A width of zero or
    // less means that the window's size is not known yet, and a later allocation tries again.
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    // Set here and not in the idle callback: a second allocation before that callback runs would
    // otherwise queue a second build and fill the page twice.
    built_ = true;
    // Adding children during an allocation would change the tree in the middle of its own layout,
    // so the build waits until the main loop is idle.
    Glib::signal_idle().connect_once([this] {
      builder_(host_, *this, v_);
      // GTK 3 widgets start hidden, and an earlier show_all on the window cannot have reached
      // children that did not exist yet.
      show_all();
    });
  }

 private:
  OverlayHost& host_;
  Builder builder_;
  Variant v_;
  bool built_ = false;
};

// For pages that pack straight into the column, which has no padding of its own; that is why the
// label carries its own margins. Pages built on a ContentShell use styledLabel directly.
Gtk::Label* heading(const std::string& text, const Variant& v) {
  auto* l = styledLabel(text, {18, 600, v.text()});
  l->set_margin_start(24);
  l->set_margin_top(20);
  l->set_margin_bottom(8);
  return l;
}

// ---- Toasts --------------------------------------------------------------------------------

void toastPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
  // Shows messages in two ways: three are built as plain content and packed in the page, where
  // they stay, and one goes through AppMessage::success as a real toast.
  column.pack_start(*heading("Avisos da fila", v), Gtk::PACK_SHRINK);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  list->set_margin_start(12);
  list->set_margin_end(12);
  list->set_margin_top(80);
  struct Sample {
    MessageType type;
    const char* title;
    const char* text;
    bool action;
  };
  const Sample samples[] = {
      {MessageType::error, nullptr, "Não foi possível salvar a sessão. Tente de novo.", false},
      {MessageType::warning, "Conexão instável", "Suas respostas serão enviadas quando voltar.",
       false},
      {MessageType::info, nullptr, "Novo simulado semanal disponível.", true},
  };
  for (const auto& s : samples) {
    QueuedMessage m;
    m.type = s.type;
    m.message = s.text;
    // The title is null in two of the samples, and assigning a null C string to a string is
    // undefined, so the field is left at its default for them.
    if (s.title) m.title = s.title;
    if (s.action)
      m.action = AppMessageAction::callback(
          "Abrir", [] {}, 0xE0F9);
    list->pack_start(*AppMessage::buildContent(m, {}), Gtk::PACK_SHRINK);
  }
  column.pack_start(*list, Gtk::PACK_SHRINK);
  AppMessageOptions o;
  o.title = "Sessão salva";
  // 600 000 ms is ten minutes, so the toast does not run out while the page is being looked at.
  o.duration = std::chrono::milliseconds(600000);
  o.action = AppMessageAction::callback(
      "Desfazer", [] {}, 0xE2A1);
  // Opened through the column, not the host parameter: the page already sits in the host's tree
  // when a builder runs, so a widget inside it is enough to find the place.
  AppMessage::success(column, "Seus 25 minutos de foco foram registrados.", o);
  (void)host;
}

// ---- Desktop dialog ------------------------------------------------------------------------

void desktopDialogPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Página atrás do diálogo", v), Gtk::PACK_SHRINK);
  DesktopDialogConfig c;
  c.icon = 0xE087;
  c.accent = kBrandPurple;
  c.title = "Duração do bloco";
  c.subtitle = "Escolha quanto tempo dedicar a esta matéria hoje.";
  c.maxWidth = 520;
  // The dialog has a palette of its own and does not follow the Variant's colours, so it must be
  // switched along with the page.
  c.palette = v.light ? DesktopDialogPalette::light() : DesktopDialogPalette::dark();
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body->pack_start(*Gtk::make_managed<DesktopDialogSection>("Com meta"), Gtk::PACK_SHRINK);
  // The three options pass the flag pairs true/true, false/true and false/false, so the list shows
  // three different states one under another.
  body->pack_start(*Gtk::make_managed<DesktopDialogOption>(0xE087, kBrandPurple, "25 minutos",
                                                           "Um pomodoro", true, true, [] {}),
                   Gtk::PACK_SHRINK);
  // Made apart from its option and passed as the last argument; the other two options leave that
  // argument out.
  auto* badge = styledLabel("Popular", {11, 600, kAccentGold});
  body->pack_start(
      *Gtk::make_managed<DesktopDialogOption>(
          0xE087, kAccentGold, "50 minutos", "Dois pomodoros com pausa", false, true, [] {}, badge),
      Gtk::PACK_SHRINK);
  body->pack_start(
      *Gtk::make_managed<DesktopDialogOption>(0xE087, kGreen, "90 minutos",
                                              "Disponível no plano completo", false, false, [] {}),
      Gtk::PACK_SHRINK);
  c.child = body;
  c.actions = {kitButton("Cancelar", KitButtonKind::text, [] {}),
               kitButton("Salvar", KitButtonKind::filled, [] {})};
  // The dialog is made from the finished config, so the child and the actions have to be set
  // before this line.
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  DesktopDialog::show(column, *dialog);
  (void)host;
}

// ---- Custom dialog -------------------------------------------------------------------------

void customDialogPage(OverlayHost&, Gtk::Box& column, const Variant& v, bool longLabels) {
  // Serves two blocks with one layout. No field here asks for stacked buttons: the stacked block
  // differs by its long labels, 19 and 24 characters against 4 and 8 in the short form, so
  // shortening them could change what the block shows.
  column.pack_start(*heading("Página atrás da confirmação", v), Gtk::PACK_SHRINK);
  CustomDialogConfig c;
  if (longLabels) {
    c.icon = 0xE18E;
    c.iconColor = kErrorRed;
    c.title = "Excluir conta?";
    c.subtitle = "Todo o seu progresso, XP e conquistas serão apagados para sempre.";
    // The returning action carries a value for whoever opened the dialog, here true, while the
    // closing one below carries none. This page ignores the outcome in both forms.
    c.primaryAction = DialogAction::returning("Excluir minha conta", true, 0xE18E, true);
    c.secondaryAction = DialogAction::closing("Manter minha conta agora");
  } else {
    c.icon = 0xE10E;
    c.title = "Sair da conta?";
    c.subtitle = "Você poderá entrar de novo quando quiser.";
    c.primaryAction = DialogAction::returning("Sair", true);
    c.secondaryAction = DialogAction::closing("Cancelar");
  }
  CustomDialog::show(column, c);
}

// ---- App bar -------------------------------------------------------------------------------

Gtk::Widget* iconAction(char32_t glyph) {
  // Makes a new widget on each call. The bar takes its actions as functions, and a GTK widget can
  // have only one parent, so one shared instance could not serve two bars.
  auto* g = Gtk::make_managed<IconGlyph>(glyph, 20, kSecondaryText);
  g->set_size_request(40, 40);
  return g;
}

// Stacks three bars that differ in configuration: one with a feature icon and desktop actions, a
// plain one, and one with a tab strip below.
void appBarPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  CustomAppBarConfig feature;
  feature.title = "Banco de questões";
  feature.featureIcon = 0xE05F;
  feature.showAiButton = true;
  // The actions differ in their last two flags (false/false, false/true, true/false), so one bar
  // shows three kinds of entry.
  feature.desktopActions = std::vector<DesktopAppBarAction>{
      {0xE0DC, "Filtros", [] {}, false, false},
      {0xE0B2, "Exportar", [] {}, false, true},
      {0xE18E, "Limpar", [] {}, true, false},
  };
  feature.actions = {[] { return iconAction(0xE155); }};
  // Colours and title style are functions that return optionals. The dark form leaves them unset,
  // so the bar keeps its own defaults.
  if (v.light) {
    feature.backgroundColorOf = [] { return std::optional<Color>(Color(0xFFFFFFFF)); };
    feature.foregroundColorOf = [] { return std::optional<Color>(Color(0xFF5A5A60)); };
    feature.titleStyleOf = [] {
      TextStyle t;
      t.size = 17;
      t.weight = 700;
      t.color = Color(0xFF1A1A1A);
      return std::optional<TextStyle>(t);
    };
  }
  auto* a = Gtk::make_managed<CustomAppBar>(feature);
  a->set_name("bar-feature");
  column.pack_start(*a, Gtk::PACK_SHRINK);

  CustomAppBarConfig plain;
  plain.title = "Configurações";
  plain.showAiButton = true;
  plain.actions = {[] { return iconAction(0xE155); }};
  if (v.light) {
    plain.backgroundColorOf = feature.backgroundColorOf;
    plain.foregroundColorOf = feature.foregroundColorOf;
    // The light bars share their colours, but not the title style: 19.8 at weight 600 here against
    // 17 at weight 700 for the bar with the feature icon.
    plain.titleStyleOf = [] {
      TextStyle t;
      t.size = 19.8;
      t.weight = 600;
      t.color = Color(0xFF1A1A1A);
      return std::optional<TextStyle>(t);
    };
  }
  auto* b = Gtk::make_managed<CustomAppBar>(plain);
  b->set_name("bar-plain");
  b->set_margin_top(24);
  column.pack_start(*b, Gtk::PACK_SHRINK);

  CustomAppBarConfig tabs;
  tabs.title = "Histórico de simulados";
  // The strip's height is given apart from the function that builds it, so a taller tab row needs
  // this number changed as well.
  tabs.bottomHeight = 48;
  tabs.bottom = [] {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    row->set_margin_start(16);
    for (const char* t : {"Todos", "Semanais", "Salas"}) {
      // Wrapped in std::string because comparing two const char pointers would compare addresses
      // and not text. Only the first tab gets the gold of the active one.
      auto* l = styledLabel(t, {14, 500, std::string(t) == "Todos" ? kAccentGold : kTertiaryText});
      row->pack_start(*l, Gtk::PACK_SHRINK);
    }
    return row;
  };
  auto* c = Gtk::make_managed<CustomAppBar>(tabs);
  c->set_name("bar-tabs");
  c->set_margin_top(24);
  column.pack_start(*c, Gtk::PACK_SHRINK);
}

// ---- Layout blocks -------------------------------------------------------------------------

Gtk::Widget* glowContent(const std::string& title, const std::string& body) {
  // The text is white in both variants and does not use v.text(): it lies on a card's gradient,
  // which does not change with the theme.
  auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  b->pack_start(*styledLabel(title, {17, 700, kWhite}), Gtk::PACK_SHRINK);
  b->pack_start(*styledLabel(body, {13, 400, kWhite.withOpacity(0.85), 0, 1.4, true}),
                Gtk::PACK_SHRINK);
  return b;
}

void layoutPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  // The shell wraps the inner box before that box has any content; children packed into inner
  // further down still appear, since both refer to the same widget.
  auto* shell = Gtk::make_managed<ContentShell>(*inner);
  shell->set_vexpand(true);
  column.pack_start(*shell, Gtk::PACK_EXPAND_WIDGET);
  inner->pack_start(*styledLabel("Blocos de layout", {18, 600, v.text()}), Gtk::PACK_SHRINK);
  // Two weights for the two cards appended below. Their texts differ in length, so their natural
  // heights do too, which gives the row something to even out.
  auto* row = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{3, 2}, 16);
  row->set_name("matched-row");
  row->append(*Gtk::make_managed<GlowCard>(
      *glowContent("Simulado semanal",
                   "Vinte questões de olimpíada, com ranking nacional no "
                   "domingo. Garanta sua vaga antes das 20h."),
      LinearGradient{{{0, kBrandPurple}, {1, Color(0xFF5E2C72)}}}, 0xE373, [] {}));
  row->append(*Gtk::make_managed<GlowCard>(
      *glowContent("Ofensiva", "12 dias seguidos."),
      LinearGradient{{{0, Color(0xFFFF9600)}, {1, Color(0xFFC26A00)}}}, 0xE0D2, [] {}));
  inner->pack_start(*row, Gtk::PACK_SHRINK);
  auto* bars = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // Empty, partial, nearly full, and a value beyond the range from 0 to 1. Only 1.7 is greater
  // than 1, so it alone gets 6 as the last argument where the others get 12.
  for (double value : {0.0, 0.35, 0.8, 1.7}) {
    auto* b = Gtk::make_managed<AppProgressBar>(value, kBrandPurple, value > 1 ? 6 : 12);
    bars->pack_start(*b, Gtk::PACK_SHRINK);
  }
  inner->pack_start(*bars, Gtk::PACK_SHRINK);
  auto* numbers = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 32);
  // The formatter takes a double because the number can lie between two whole values while it
  // counts up. Rounding turns 1279.6 into 1280, where a plain cast would cut it to 1279.
  numbers->pack_start(*Gtk::make_managed<CountUpText>(
                          1280, LabelStyle{28, 700, kAccentGold},
                          [](double x) { return std::to_string(std::lround(x)) + " XP"; }),
                      Gtk::PACK_SHRINK);
  numbers->pack_start(*Gtk::make_managed<CountUpText>(0.87, LabelStyle{28, 700, kGreen},
                                                      [](double x) { return fmtPercent(x); }),
                      Gtk::PACK_SHRINK);
  inner->pack_start(*numbers, Gtk::PACK_SHRINK);
  auto* skeletons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Without a width of its own, the first box takes what the row has left beside the fixed 120 px
  // one.
  skeletons->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 64, 12),
                        Gtk::PACK_EXPAND_WIDGET);
  skeletons->pack_start(*Gtk::make_managed<SkeletonBox>(120.0, 64, 12), Gtk::PACK_SHRINK);
  inner->pack_start(*skeletons, Gtk::PACK_SHRINK);
  inner->pack_start(*Gtk::make_managed<AppEmptyState>(
                        "Nenhuma liga privada ainda", "Crie uma liga e convide seus amigos.",
                        0xE373, kAccentGold, kitButton("Criar liga", KitButtonKind::filled, [] {})),
                    Gtk::PACK_SHRINK);
}

// ---- Dashboard kit -------------------------------------------------------------------------

std::vector<DashKpi> sampleKpis() {
  // The figure is in seconds, so 45 000 means 12.5 hours. It arrives as a double and is rounded,
  // because the formatter below works on whole seconds.
  auto hours = [](double s) { return fmtHoursShort(static_cast<std::int64_t>(std::lround(s))); };
  // The tiles vary their optional parts: a change that is positive, negative, exactly zero or
  // absent; a series of seven points, four, a single one or none; a note or no note. Only "Pausas
  // longas" passes false for the flag after the change.
  return {
      {0xE087, "Tempo de foco", 45000, hours, kBrandPurple, 0.12, true,
       std::vector<double>{2, 3, 2.5, 4, 3.5, 5, 6}, "vs. semana passada"},
      {0xE180, "Acertos", 0.74, [](double x) { return fmtPercent(x); }, kGreen, -0.03, true,
       std::vector<double>{0.7, 0.72, 0.78, 0.74}, std::nullopt},
      {0xE0D2, "Ofensiva", 12, [](double x) { return std::to_string(std::lround(x)) + " dias"; },
       kOrange, 0.0, true, std::nullopt, "recorde: 21"},
      {0xE05F, "Questões", 318, [](double x) { return std::to_string(std::lround(x)); }, kLightBlue,
       std::nullopt, true, std::vector<double>{5}, std::nullopt},
      {0xE1E0, "Pausas longas", 6, [](double x) { return std::to_string(std::lround(x)); },
       kLightPurple, -0.2, false, std::nullopt, std::nullopt},
      {0xE373, "Simulados", 4, [](double x) { return std::to_string(std::lround(x)); }, kAccentGold,
       0.5, true, std::nullopt, std::nullopt},
      {0xE3C6, "Matérias", 7, [](double x) { return std::to_string(std::lround(x)); },
       Color(0xFF4DD0A1), std::nullopt, true, std::nullopt, "no ciclo atual"},
  };
}

// A fixed pattern in place of random data, so the heatmap looks the same on each run. Days without
// time are left out of the map, not stored as zero.
DayValues sampleDays(const DashDate& from, int days) {
  DayValues v;
  for (int i = 0; i < days; ++i) {
    // The remainder runs from 0 to 10, so the result lies between -1800 and 7200 seconds and
    // repeats every 11 days. Day 0 gives -1800 and is skipped, day 1 gives 4 * 900 - 1800 = 1800,
    // day 2 gives 8 * 900 - 1800 = 5400. Remainders 0, 1 and 2 give no entry: three days in eleven
    // stay empty.
    const int seconds = ((i * 37) % 11) * 900 - 1800;
    if (seconds > 0) v[addDays(from, i)] = seconds;
  }
  return v;
}

void dashboardPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  // The width is known here because LazyPage waited for it. The value is worked out once, so
  // choices made from it in this function keep the width the window had when the page was built.
  const Responsive r(windowMetricsOf(column));
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* shell = Gtk::make_managed<ContentShell>(*inner);
  shell->set_vexpand(true);
  column.pack_start(*shell, Gtk::PACK_EXPAND_WIDGET);
  inner->pack_start(*styledLabel("Painel do Foco", {20, 700, v.text()}), Gtk::PACK_SHRINK);
  inner->pack_start(*Gtk::make_managed<DashStaleBadge>(r), Gtk::PACK_SHRINK);
  auto* grid = Gtk::make_managed<DashKpiGrid>(r, sampleKpis(), 12, false, true, 180, 3);
  inner->pack_start(*grid, Gtk::PACK_SHRINK);
  // With both ends counted this is 31 + 28 + 31 + 7 = 97 days, the count passed to sampleDays
  // below, so moving a bound means changing that number too. It is one day short of the 14 weeks
  // named on the card.
  const DashDate from{2025, 1, 1}, to{2025, 4, 7};
  auto* heat = Gtk::make_managed<DashHeatmap>(r, sampleDays(from, 97), from, to, true);
  auto* card = Gtk::make_managed<DashCard>(
      r, 0xE2B9, "Consistência", "Últimas 14 semanas", kBrandPurple, *heat, nullptr, [] {}, true);
  inner->pack_start(*card, Gtk::PACK_SHRINK);
  // Puts the kit's empty state and its error state side by side; the matched row gives the two
  // cards one height although their contents differ.
  auto* row = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{1, 1}, 16);
  row->append(
      *Gtk::make_managed<DashCard>(r, 0xE2A3, "Por matéria", std::nullopt, kLightBlue,
                                   *Gtk::make_managed<DashCardEmpty>(
                                       r, 0xE2A3, "Nenhuma sessão ligada a matérias ainda.", 140)));
  row->append(*Gtk::make_managed<DashCard>(
      r, 0xE08D, "Metas", std::nullopt, kErrorRed,
      *Gtk::make_managed<DashErrorState>(r, "Verifique sua conexão e tente de novo.", [] {})));
  inner->pack_start(*row, Gtk::PACK_SHRINK);
  inner->pack_start(*Gtk::make_managed<DashSkeleton>(r, r.isDesktop()), Gtk::PACK_SHRINK);
}

// ---- Celebrations --------------------------------------------------------------------------

void countdownPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Sala de espera", v), Gtk::PACK_SHRINK);
  // This overlay is a plain widget laid over the page, not a dialog, so there is no result to wait
  // for.
  auto* overlay = Gtk::make_managed<FullscreenCountdownOverlay>(
      9, 30, [] {}, false);
  // Sets the number shown at the start; no timer in this function moves it on.
  overlay->setSeconds(8);
  host.add_overlay(*overlay);
  // The show_all in LazyPage covers the page's own children. This overlay is a child of the host,
  // outside the page, so without this call it would stay hidden.
  overlay->show_all();
}

void loadingPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Simulado", v), Gtk::PACK_SHRINK);
  auto* overlay = FullscreenOverlay::loading();
  // Added to the host and shown by hand, for the same reason as in countdownPage: it is not among
  // the page's children.
  host.add_overlay(*overlay);
  overlay->show_all();
}

// A list mid-pull: the indicator part of the way down (pull further and let go to refresh).
void pullPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Notícias e Avisos", v), Gtk::PACK_SHRINK);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  rows->set_border_width(16);
  for (const char* t : {"Simulados semanais de volta!", "Inscrições da OBMEP abertas",
                        "Manutenção programada no domingo", "Novo ciclo de estudos"}) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
    card->setPadding(EdgeInsets::all(14));
    // The painter gets the card's size at each draw and captures nothing, so one body serves the
    // four cards at whatever width they are given.
    card->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
      canvas::setColour(cr, Color(0xFF242424));
      cairo_fill(cr);
    });
    card->box().pack_start(*styledLabel(t, {14, 600, kWhite}), Gtk::PACK_SHRINK);
    card->box().pack_start(*styledLabel("há 3h", {12, 400, Color(0xFF808080)}), Gtk::PACK_SHRINK);
    rows->pack_start(*card, Gtk::PACK_SHRINK);
  }
  auto* list = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Never scrolling sideways ties the rows to the window's width; only the height can overflow.
  list->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list->add(*rows);
  // The task loads nothing: it ends after 1.5 s, long enough to watch the busy state, and leaves
  // the rows as they are.
  auto* pull = Gtk::make_managed<PullToRefresh>(
      *list, []() -> Task<void> { co_await delay(std::chrono::milliseconds(1500)); });
  pull->set_size_request(-1, 420);
  pull->pullBy(130);
  column.pack_start(*pull, Gtk::PACK_EXPAND_WIDGET);
}

// The same figures go with both outcomes, so the kept and the lost streak blocks differ only in
// the status.
void streakPage(OverlayHost&, Gtk::Box& column, const Variant& v, StreakOutcome status) {
  column.pack_start(*heading("Hoje", v), Gtk::PACK_SHRINK);
  StreakCelebration r{status, 10, 25, true, 15};
  StreakSheet::show(column, r, true);
}

// The three sizes the app uses: a profile card's corner, a share card's footer and a room's
// invitation.
void qrPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Códigos QR", v), Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 32);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(24);
  const std::string web = "https://pexaro.com.br";
  // More text can need a denser QR grid, and the path makes this text longer than the bare address
  // in the next code. The smallest code, at 56, therefore carries more than the one at 62.
  row->pack_start(
      *Gtk::make_managed<PexaroQrCode>(web + "/profile/aluna", 56, Color(0xFF8B45A3), 5, 8),
      Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<PexaroQrCode>(web, 62, Color(0xFFECC855), 5, 8),
                  Gtk::PACK_SHRINK);
  // No colour is given for this one, which leaves the choice to the widget, unlike the two codes
  // before it.
  row->pack_start(
      *Gtk::make_managed<PexaroQrCode>(web + "/simulations/join/AB12CD", 260, std::nullopt, 12, 16),
      Gtk::PACK_SHRINK);
  column.pack_start(*row, Gtk::PACK_SHRINK);
}

void levelUpPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Questões", v), Gtk::PACK_SHRINK);
  LevelUpDialog::show(column, LevelUpInfo{1, 5, 400});
}

void artPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Animações e arte", v), Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 32);
  row->set_margin_start(24);
  row->set_margin_top(16);
  // The fallback is a finished widget handed over together with the animation's path, so the page
  // needs no check of its own on whether the file can be used.
  auto* catFallback = styledLabel("🐱", {48, 400, kWhite});
  row->pack_start(*FlexibleLottie::asset("assets/lottie/loader_cat.lottie", *catFallback, 160),
                  Gtk::PACK_SHRINK);
  auto* trophyFallback = styledLabel("🏆", {48, 400, kWhite});
  row->pack_start(
      *FlexibleLottie::asset("assets/lottie/trophy.lottie", *trophyFallback, 160, false),
      Gtk::PACK_SHRINK);
  column.pack_start(*row, Gtk::PACK_SHRINK);
  auto* icons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 32);
  icons->set_margin_start(24);
  icons->set_margin_top(24);
  for (const char* name : {"assets/icons/streak_ativo.svg", "assets/icons/streak_desativado.svg",
                           "assets/icons/sparkles.svg"}) {
    // An asset that cannot be read comes back without a value; value_or lets the rest of the row
    // be built, where calling value() would throw.
    auto* svg = Gtk::make_managed<SvgImage>(readAsset(name).value_or(""), 72, 72);
    icons->pack_start(*svg, Gtk::PACK_SHRINK);
  }
  icons->pack_start(*Gtk::make_managed<SvgImage>(
                        readAsset("assets/icons/pexaro_wordmark_gold.svg").value_or(""), 225, 90),
                    Gtk::PACK_SHRINK);
  column.pack_start(*icons, Gtk::PACK_SHRINK);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  page->pack_start(*styledLabel("Questão do dia: acertou!", {16, 600, kWhite}), Gtk::PACK_SHRINK);
  auto* celebration = Gtk::make_managed<CelebrationOverlay>(*page, true, "triumph", [] {});
  // The wrapped box holds a single line of text, so the requested height is what gives the
  // celebration around it room to show.
  celebration->set_size_request(-1, 240);
  celebration->set_margin_start(24);
  celebration->set_margin_top(24);
  column.pack_start(*celebration, Gtk::PACK_SHRINK);
}

// ---- Zoomable image ------------------------------------------------------------------------

// Figures drawn here: "wide" (2:1), "tall" (1:2), "slow" never measured, "broken" unreadable.
class SampleFigures : public FigureSource {
 public:
  // Answers at once for the two good figures. For the others it has nothing, which leaves aspectOf
  // to decide their fate.
  std::optional<double> knownAspect(const std::string& url) override {
    if (url == "wide") return 2.0;
    if (url == "tall") return 0.5;
    return std::nullopt;
  }
  // For "slow" the answer takes an hour, so that figure stays in its waiting state; for "broken"
  // it comes at once and is empty, which reads as a failure. The name is taken by value because
  // the coroutine can outlive the caller's argument once it suspends.
  Task<std::optional<double>> aspectOf(std::string url) override {
    if (url == "slow") co_await delay(std::chrono::hours(1));
    co_return std::nullopt;
  }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) override {
    const double a = url == "wide" ? 2.0 : 0.5;
    // The height follows from the width: at 400 the wide figure is 200 high and the tall one 800.
    // The floor of 8 keeps both sides above zero even when the width asked for is 0.
    const int w = std::max(8, width), h = std::max(8, static_cast<int>(w / a));
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, h);
    auto cr = Cairo::Context::create(surface);
    auto g = Cairo::LinearGradient::create(0, 0, w, h);
    g->add_color_stop_rgb(0, 0.33, 0.17, 0.45);
    g->add_color_stop_rgb(1, 0.93, 0.78, 0.33);
    cr->set_source(g);
    cr->paint();
    cr->set_source_rgba(1, 1, 1, 0.85);
    // The ring gets thicker with the figure, 5 px at a width of 800, but not thinner than 2 px,
    // which applies below 320.
    cr->set_line_width(std::max(2.0, w / 160.0));
    cr->arc(w / 2.0, h / 2.0, std::min(w, h) / 3.0, 0, 2 * M_PI);
    cr->stroke();
    // The pixbuf gets its own copy of the pixels, so the surface and its context can go when the
    // coroutine ends.
    co_return Gdk::Pixbuf::create(surface, 0, 0, w, h);
  }
};

void zoomPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  // One source serves the four images, and shared ownership lets it live on after this function
  // returns.
  auto source = std::make_shared<SampleFigures>();
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* shell = Gtk::make_managed<ContentShell>(*inner);
  shell->set_vexpand(true);
  column.pack_start(*shell, Gtk::PACK_EXPAND_WIDGET);
  inner->pack_start(*styledLabel("Figuras das questões", {18, 600, v.text()}), Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  // Equal columns make the two shapes easy to compare: at 300 px each, the wide figure is 150 high
  // and the tall one 600. Top alignment below keeps the shorter one from being stretched to the
  // height of the row.
  row->set_homogeneous(true);
  for (const char* url : {"wide", "tall"}) {
    auto* z = Gtk::make_managed<ZoomableImage>(source, url, std::nullopt, true);
    z->set_name(std::string("zoom-") + url);
    z->set_valign(Gtk::ALIGN_START);
    row->pack_start(*z, Gtk::PACK_EXPAND_WIDGET);
  }
  inner->pack_start(*row, Gtk::PACK_SHRINK);
  auto* row2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row2->set_homogeneous(true);
  for (const char* url : {"slow", "broken"}) {
    // Passes 200 where the first row passes nothing: the source knows no aspect for these two, so
    // no height can be worked out from their width.
    auto* z = Gtk::make_managed<ZoomableImage>(source, url, 200.0, true);
    z->set_name(std::string("zoom-") + url);
    z->set_valign(Gtk::ALIGN_START);
    row2->pack_start(*z, Gtk::PACK_EXPAND_WIDGET);
  }
  inner->pack_start(*row2, Gtk::PACK_SHRINK);
}

// The full-screen page over a figure screen, as a tap on the wide figure opens it.
void zoomFullPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
  // The ordinary figure page is built first so that it lies behind the full-screen one. A second
  // source does no harm, since the drawing depends only on the name and the width.
  zoomPage(host, column, v);
  ZoomableImage::openFullScreen(host, std::make_shared<SampleFigures>(), "wide");
}

// Typeset formulas in both built-in math fonts, side by side when the width allows: inline
// forms in a grid and display forms with equation numbers.
Gtk::Widget* formulaColumn(const zeph::latex::MathFont& font, const Variant& v) {
  // Backslashes are doubled because these are ordinary C++ literals: "\\frac" reaches the formula
  // view as a single-backslash command.
  static const char* samples[] = {"x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}",
                                  "\\int_0^{\\pi}\\sin x\\,dx=2",
                                  "\\sum_{n=1}^{\\infty}\\frac{1}{n^2}=\\frac{\\pi^2}{6}",
                                  "e^{i\\pi}+1=0",
                                  "\\lim_{n\\to\\infty}\\left(1+\\frac{1}{n}\\right)^n=e",
                                  "\\binom{n}{k}=\\frac{n!}{k!\\,(n-k)!}",
                                  "\\vec{F}=m\\vec{a}",
                                  "\\sqrt[3]{x^3+y^3}",
                                  "\\log_2 1024=10",
                                  "\\text{área}=\\pi r^2",
                                  "\\overline{AB}\\perp\\overline{CD}",
                                  "\\prod_{k=1}^{n}k=n!"};
  static const char* numbered[] = {"a^2+b^2=c^2\\tag{1}", "\\frac{d}{dx}\\cos x=-\\sin x\\tag{2}"};
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_size_request(380, -1);
  auto* name = styledLabel(font.name(), {15, 600, v.text().withOpacity(0.75)});
  name->set_xalign(0);
  name->set_margin_bottom(10);
  column->pack_start(*name, Gtk::PACK_SHRINK);
  zeph::latex::MathView::Style st;
  st.fontSize = 19;
  st.color = v.text().argb();
  // The style holds a pointer to the font, not a copy, so the caller has to pass a font that lives
  // as long as the views.
  st.mathFont = &font;
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_spacing(28);
  grid->set_row_spacing(14);
  grid->set_column_homogeneous(true);
  int i = 0;
  for (const char* tex : samples) {
    auto* view = Gtk::make_managed<zeph::latex::MathView>(tex, st);
    view->set_halign(Gtk::ALIGN_START);
    // Fills the grid row by row in two columns: index 5 goes to column 1, row 2, and the twelve
    // samples take six rows.
    grid->attach(*view, i % 2, i / 2);
    ++i;
  }
  column->pack_start(*grid, Gtk::PACK_SHRINK);
  for (const char* tex : numbered) {
    // These keep the default fill alignment, unlike the samples in the grid, so each view spans
    // the column and has room for its equation number.
    auto* view = Gtk::make_managed<zeph::latex::MathView>(tex, st);
    view->set_margin_top(14);
    column->pack_start(*view, Gtk::PACK_SHRINK);
  }
  return column;
}

void formulasPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Fórmulas", v), Gtk::PACK_SHRINK);
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  // Without this a click on a font's column would select it, as a FlowBox does by default.
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(true);
  // Each column asks for at least 380 px, so a pair needs at least 2 * 380 + 40 = 800 px, plus 48
  // px of side margins. In a narrower window the FlowBox puts the second font under the first.
  flow->set_max_children_per_line(2);
  flow->set_column_spacing(40);
  flow->set_row_spacing(28);
  flow->set_margin_start(24);
  flow->set_margin_end(24);
  flow->set_margin_top(8);
  flow->set_margin_bottom(24);
  flow->set_valign(Gtk::ALIGN_START);
  flow->add(*formulaColumn(zeph::latex::MathFont::latinModern(), v));
  flow->add(*formulaColumn(zeph::latex::MathFont::stixTwo(), v));
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*flow);
  column.pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
}

// ---- Long lists ------------------------------------------------------------------------------

// Two thousand cards of varying height: rows exist only for the view and its margin. Narrow, a
// header before every ten (rows of two kinds); from 900 pixels, two columns of cards.
void lazyListPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  column.pack_start(*heading("Lista longa: 2.000 questões", v), Gtk::PACK_SHRINK);
  constexpr int kCount = 2000;
  // Decided once, when the page is built, and captured by the callbacks below. Resizing across 900
  // px later changes neither the columns nor the headers.
  const bool wide = windowMetricsOf(column).width >= 900;
  const bool headers = !wide;
  auto* list = Gtk::make_managed<LazyList>(
      LazyListModel{
          [] { return kCount; }, nullptr,
          [headers](Gtk::Widget& row, int i) {
            // The row was made by the factory given to setKinds, with empty labels, and gets its
            // text here. The casts and indexes depend on that factory: one label in a header, two
            // in a question card. A change to the children there must be matched here.
            auto& card = static_cast<Surface&>(row);
            auto kids = card.box().get_children();
            // Has to be the same test as in setKinds. If the two disagreed, a header with its
            // single label would be treated as a card and kids[1] would not exist.
            if (headers && i % 10 == 0) {
              // Index 10 gives "Bloco 2". The number at the end cycles through 19 values, so block
              // 20 shows the same one as block 1.
              static_cast<Gtk::Label*>(kids[0])->set_text("Bloco " + std::to_string(i / 10 + 1) +
                                                          " · OBMEP " +
                                                          std::to_string(2005 + (i / 10) % 19));
              return;
            }
            // The number comes from the list index, and headers take an index too: in the narrow
            // form the first card, at index 1, is "Questão 2".
            static_cast<Gtk::Label*>(kids[0])->set_text("Questão " + std::to_string(i + 1));
            std::string text =
                "Um triângulo retângulo tem catetos inteiros e "
                "hipotenusa 25.";
            // Adds zero to three sentences by index, three at index 7 for example, so neighbouring
            // cards differ in height and the list has to cope with that.
            for (int k = 0; k < i % 4; ++k)
              text += " Quantos triângulos assim existem, a menos de congruência?";
            static_cast<Gtk::Label*>(kids[1])->set_text(text);
          }},
      140);
  // Kind 1 is a header and kind 0 a question card. In the wide form the flag is false, so each
  // index is a card.
  list->setKinds(
      [headers](int i) { return headers && i % 10 == 0 ? 1 : 0; },
      [](int kind) -> Gtk::Widget* {
        // The factory knows the kind but not the index, so it builds only the shape; any text that
        // depends on the position belongs in the callback above.
        auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
        card->set_margin_bottom(12);
        // A header returns early and so gets no background, hover effect or tap handler.
        if (kind == 1) {
          card->setPadding(EdgeInsets::symmetric(4, 10));
          card->box().pack_start(*styledLabel("", {13, 700, kAccentGold}), Gtk::PACK_SHRINK);
          return card;
        }
        card->setPadding(EdgeInsets::all(16));
        card->setHoverable(true);
        card->setOnTap([] {});
        card->setPainter([card](cairo_t* c, double w, double h) {
          canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 14);
          // The hover state is read at each draw, so the card changes colour when it is repainted,
          // with no second painter. The captured pointer is valid because the painter is held by
          // the card itself.
          canvas::setColour(c, card->hovered() ? Color(0xFF2A2A2A) : kSurface);
          cairo_fill_preserve(c);
          canvas::setColour(c, kOutline);
          cairo_set_line_width(c, 1);
          cairo_stroke(c);
        });
        card->box().pack_start(*styledLabel("", {14, 600, kWhite}), Gtk::PACK_SHRINK);
        card->box().pack_start(*styledLabel("", {13.5, 400, kSecondaryText, 0, 0, true}),
                               Gtk::PACK_SHRINK);
        return card;
      });
  // Two columns go only with the form that has no headers; otherwise a header would take up one
  // cell beside a card.
  list->setColumns(wide ? 2 : 1, 16);
  list->setMaxContentWidth(1100);
  list->setPadding({8, 24, 16});
  list->set_vexpand(true);
  column.pack_start(*list, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace

// The names must match the comparisons in buildKitBlock, since a listed name without a branch
// there gives null. The ":light" forms can be built but are not listed.
const std::vector<BlockInfo>& kitBlocks() {
  static const std::vector<BlockInfo> list = {
      {"kit-toast", "Kit: avisos (toasts)"},
      {"kit-desktop-dialog", "Kit: diálogo de desktop"},
      {"kit-custom-dialog", "Kit: confirmação"},
      {"kit-custom-dialog-stacked", "Kit: confirmação com botões empilhados"},
      {"kit-app-bar", "Kit: barras de topo"},
      {"kit-layout", "Kit: blocos de layout"},
      {"kit-dashboard", "Kit: painel (cartões, números, mapa de calor)"},
      {"kit-countdown", "Kit: contagem regressiva"},
      {"kit-loading", "Kit: carregando em tela cheia"},
      {"kit-pull", "Kit: puxar para atualizar"},
      {"kit-formulas", "Kit: fórmulas"},
      {"kit-streak", "Kit: ofensiva mantida"},
      {"kit-streak-lost", "Kit: ofensiva perdida"},
      {"kit-level-up", "Kit: subiu de nível"},
      {"kit-art", "Kit: animações, arte e confete"},
      {"kit-zoom", "Kit: figura ampliável"},
      {"kit-zoom-full", "Kit: figura em tela cheia"},
      {"kit-qr", "Kit: código QR"},
      {"kit-lazy-list", "Kit: lista longa construída sob demanda"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildKitBlock(const std::string& fullName) {
  std::string name = fullName;
  Variant v;
  // Cuts the name at the suffix and drops anything after it. "kit-app-bar:light" becomes
  // "kit-app-bar" with the light flag set; "kit-qr:light" becomes "kit-qr" with the flag still
  // false.
  if (auto p = name.find(":light"); p != std::string::npos) {
    name = name.substr(0, p);
    // Only the dialog palette, the reading-mode bar and formulas have light forms; the rest of the
    // kit draws the one dark theme, so their light pages are the dark ones.
    v.light = name == "kit-desktop-dialog" || name == "kit-app-bar" || name == "kit-formulas";
  }
  Builder b;
  if (name == "kit-toast") b = toastPage;
  if (name == "kit-desktop-dialog") b = desktopDialogPage;
  // customDialogPage takes a fourth argument that the Builder type has no place for, so a lambda
  // fixes it; the streak blocks do the same with their outcome.
  if (name == "kit-custom-dialog")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) { customDialogPage(h, c, v, false); };
  if (name == "kit-custom-dialog-stacked")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) { customDialogPage(h, c, v, true); };
  if (name == "kit-app-bar") b = appBarPage;
  if (name == "kit-layout") b = layoutPage;
  if (name == "kit-dashboard") b = dashboardPage;
  if (name == "kit-countdown") b = countdownPage;
  if (name == "kit-loading") b = loadingPage;
  if (name == "kit-pull") b = pullPage;
  if (name == "kit-streak")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) {
      streakPage(h, c, v, StreakOutcome::updated);
    };
  if (name == "kit-streak-lost")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) {
      streakPage(h, c, v, StreakOutcome::reset);
    };
  if (name == "kit-level-up") b = levelUpPage;
  if (name == "kit-art") b = artPage;
  if (name == "kit-formulas") b = formulasPage;
  if (name == "kit-zoom") b = zoomPage;
  if (name == "kit-zoom-full") b = zoomFullPage;
  if (name == "kit-qr") b = qrPage;
  if (name == "kit-lazy-list") b = lazyListPage;
  // A std::function that was never assigned tests false, so an unknown name ends here, before any
  // widget is made.
  if (!b) return nullptr;
  auto host = std::make_unique<OverlayHost>();
  // The host comes first because the page keeps a reference to it. Returning the unique_ptr moves
  // only the pointer, so the host stays at the same address and the reference holds.
  auto* page = Gtk::make_managed<LazyPage>(*host, b, v);
  // The page is still empty at this point. Its content, and any dialog it opens, appears only
  // after the caller has put the host in a window and the page has been given a size.
  host->setContent(*page);
  return host;
}

}  // namespace pexaro::gallery
