#include "kit_blocks.h"

#include <gtkmm.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro::gallery {

namespace {

using namespace palette;

struct Variant {
  bool light = false;
  Color page() const { return light ? Color(0xFFF3F2F6) : kPageBackground; }
  Color text() const { return light ? Color(0xFF1A1A1A) : kWhite; }
};

using Builder = std::function<void(OverlayHost& host, Gtk::Box& column, const Variant& v)>;

// A page that builds its content once it knows the width of its window.
class LazyPage : public Gtk::Box {
 public:
  LazyPage(OverlayHost& host, Builder builder, Variant v)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), host_(host), builder_(std::move(builder)), v_(v) {
    set_name("kit-page");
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
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    built_ = true;
    Glib::signal_idle().connect_once([this] {
      builder_(host_, *this, v_);
      show_all();
    });
  }

 private:
  OverlayHost& host_;
  Builder builder_;
  Variant v_;
  bool built_ = false;
};

Gtk::Label* heading(const std::string& text, const Variant& v) {
  auto* l = styledLabel(text, {18, 600, v.text()});
  l->set_margin_start(24);
  l->set_margin_top(20);
  l->set_margin_bottom(8);
  return l;
}

// ---- Toasts --------------------------------------------------------------------------------

void toastPage(OverlayHost& host, Gtk::Box& column, const Variant& v) {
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
    if (s.title) m.title = s.title;
    if (s.action)
      m.action = AppMessageAction::callback(
          "Abrir", [] {}, 0xE0F9);
    list->pack_start(*AppMessage::buildContent(m, {}), Gtk::PACK_SHRINK);
  }
  column.pack_start(*list, Gtk::PACK_SHRINK);
  AppMessageOptions o;
  o.title = "Sessão salva";
  o.duration = std::chrono::milliseconds(600000);
  o.action = AppMessageAction::callback(
      "Desfazer", [] {}, 0xE2A1);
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
  c.palette = v.light ? DesktopDialogPalette::light() : DesktopDialogPalette::dark();
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body->pack_start(*Gtk::make_managed<DesktopDialogSection>("Com meta"), Gtk::PACK_SHRINK);
  body->pack_start(*Gtk::make_managed<DesktopDialogOption>(0xE087, kBrandPurple, "25 minutos",
                                                           "Um pomodoro", true, true, [] {}),
                   Gtk::PACK_SHRINK);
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
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  DesktopDialog::show(column, *dialog);
  (void)host;
}

// ---- Custom dialog -------------------------------------------------------------------------

void customDialogPage(OverlayHost&, Gtk::Box& column, const Variant& v, bool longLabels) {
  column.pack_start(*heading("Página atrás da confirmação", v), Gtk::PACK_SHRINK);
  CustomDialogConfig c;
  if (longLabels) {
    c.icon = 0xE18E;
    c.iconColor = kErrorRed;
    c.title = "Excluir conta?";
    c.subtitle = "Todo o seu progresso, XP e conquistas serão apagados para sempre.";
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
  auto* g = Gtk::make_managed<IconGlyph>(glyph, 20, kSecondaryText);
  g->set_size_request(40, 40);
  return g;
}

void appBarPage(OverlayHost&, Gtk::Box& column, const Variant& v) {
  CustomAppBarConfig feature;
  feature.title = "Banco de questões";
  feature.featureIcon = 0xE05F;
  feature.showAiButton = true;
  feature.desktopActions = std::vector<DesktopAppBarAction>{
      {0xE0DC, "Filtros", [] {}, false, false},
      {0xE0B2, "Exportar", [] {}, false, true},
      {0xE18E, "Limpar", [] {}, true, false},
  };
  feature.actions = {[] { return iconAction(0xE155); }};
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
  tabs.bottomHeight = 48;
  tabs.bottom = [] {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    row->set_margin_start(16);
    for (const char* t : {"Todos", "Semanais", "Salas"}) {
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

}  // namespace

const std::vector<BlockInfo>& kitBlocks() {
  static const std::vector<BlockInfo> list = {
      {"kit-toast", "Kit: avisos (toasts)"},
      {"kit-desktop-dialog", "Kit: diálogo de desktop"},
      {"kit-custom-dialog", "Kit: confirmação"},
      {"kit-custom-dialog-stacked", "Kit: confirmação com botões empilhados"},
      {"kit-app-bar", "Kit: barras de topo"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildKitBlock(const std::string& fullName) {
  std::string name = fullName;
  Variant v;
  if (auto p = name.find(":light"); p != std::string::npos) {
    v.light = true;
    name = name.substr(0, p);
  }
  Builder b;
  if (name == "kit-toast") b = toastPage;
  if (name == "kit-desktop-dialog") b = desktopDialogPage;
  if (name == "kit-custom-dialog")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) { customDialogPage(h, c, v, false); };
  if (name == "kit-custom-dialog-stacked")
    b = [](OverlayHost& h, Gtk::Box& c, const Variant& v) { customDialogPage(h, c, v, true); };
  if (name == "kit-app-bar") b = appBarPage;
  if (!b) return nullptr;
  auto host = std::make_unique<OverlayHost>();
  auto* page = Gtk::make_managed<LazyPage>(*host, b, v);
  host->setContent(*page);
  return host;
}

}  // namespace pexaro::gallery
