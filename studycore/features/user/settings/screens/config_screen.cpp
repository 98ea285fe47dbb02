/*
 * Fills one body box with a spinner, a single scrolling list or a sidebar beside a page host, and
 * swaps them when the controller's loading state changes or the window's width crosses the desktop
 * limit. rebuild() picks the form, and buildNarrow() and buildPage() draw on the same row
 * builders, so a switch or link behaves alike in both. Switches, rankings tiles and sound sections
 * are remembered as raw pointers that onControllerChanged() walks, so those lists are emptied
 * before their widgets are deleted. Widget replacement that answers a signal waits for the next
 * frame and checks the lifetime token first.
 */
#include "features/user/settings/screens/config_screen.h"

#include <gtkmm/scrolledwindow.h>

#include "core/app/licenses.h"
#include "core/build_config.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/app_version.h"
#include "core/utils/audio_helper.h"
#include "core/utils/debug_unlock.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/snapshot_fade.h"
#include "features/user/settings/config_controller.h"
#include "features/user/settings/settings_rules.h"
#include "features/user/settings/widgets/academic_profile_section.h"
#include "features/user/settings/widgets/account_danger_zone.h"
#include "features/user/settings/widgets/ai_context_section.h"
#include "features/user/settings/widgets/birth_date_section.h"
#include "features/user/settings/widgets/config_rows.h"
#include "features/user/settings/widgets/guardian_config_rows.h"
#include "features/user/settings/widgets/support_sheet.h"
#include "features/user/settings/widgets/username_section.h"

namespace pexaro {

namespace {

constexpr Color kPageBackground{palette::kPageBackground};

struct PageInfo {
  ConfigPage page;
  char32_t icon;
  const char* label;
  const char* subtitle;
  const char* key;
};

// The order here is the order of the sidebar, and selectPage() pairs entry i with sidebarItems_[i]
// by position. The key only names the page's scroller: account becomes "config-page:account".
const PageInfo kPages[] = {
    {ConfigPage::account, config_icons::kAccount, "Conta",
     "Informações da sua conta e método de login", "account"},
    {ConfigPage::metrics, config_icons::kGraduation, "Perfil Acadêmico",
     "Seu cartão de atleta e o que o app usa para montar seu treino", "metrics"},
    {ConfigPage::notifications, config_icons::kBell, "Notificações",
     "Controle quais alertas você recebe", "notifications"},
    {ConfigPage::soundMedia, config_icons::kSound, "Som e Mídia",
     "Escolha quais efeitos sonoros o app toca", "sound"},
    {ConfigPage::privacy, config_icons::kPrivacy, "Privacidade", "Controle sua visibilidade no app",
     "privacy"},
    {ConfigPage::support, config_icons::kHelp, "Suporte", "Precisa de ajuda? Entre em contato",
     "support"},
    {ConfigPage::about, config_icons::kInfo, "Sobre", "Informações do app e links legais", "about"},
};

// A page without an entry gets the first one, account. The reference points into the static table,
// so it stays valid after the call.
const PageInfo& infoOf(ConfigPage page) {
  for (const auto& p : kPages)
    if (p.page == page) return p;
  return kPages[0];
}

void paintPage(Gtk::Widget& w) {
  // Connected with false as the last argument, the handler runs before the widget's own drawing,
  // so the fill lies beneath the children. Returning false lets the drawing go on to them.
  w.signal_draw().connect(
      [&w](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), kPageBackground);
        cairo_rectangle(cr->cobj(), 0, 0, w.get_allocated_width(), w.get_allocated_height());
        cairo_fill(cr->cobj());
        return false;
      },
      false);
}

// One entry of the desktop sidebar.
Surface* sidebarItem(char32_t icon, const std::string& label, bool danger,
                     std::function<bool()> selected, std::function<void()> onTap) {
  auto* item = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  item->set_name("config-sidebar:" + label);
  item->setPadding(EdgeInsets{16, 11, 12, 11});
  const Color base = danger ? kConfigDanger : palette::kSecondaryText;
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, base);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  auto* text = styledLabel(label, {14, 400, base});
  text->set_valign(Gtk::ALIGN_CENTER);
  item->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  item->box().pack_start(*text, true, true);
  // Selection and hover change over 140 ms; the screen moves the selection's target.
  constexpr std::chrono::milliseconds kLook{140};
  // Asked once, while the item is built, so the entry of the current page starts lit instead of
  // fading in. A danger entry never asks and starts at 0.
  const bool chosen = !danger && selected();
  // selectPage() finds this motion again by the name "selected", so the two strings must stay
  // equal.
  LookMotion& on = LookMotion::attach(*item, "selected", kLook, curves::linear, chosen ? 1 : 0);
  LookMotion& hover = LookMotion::attach(*item, "hover", kLook, curves::linear, 0);
  // The colour follows t smoothly, but the weight has two values and flips halfway: t = 0.4 gives
  // 400 and t = 0.5 gives 600.
  auto tint = [glyph, text, base, &on] {
    const double t = on.value();
    const Color colour = Color::lerp(base, kConfigAccent, t);
    glyph->setColour(colour);
    applyLabelStyle(*text, {14, t >= 0.5 ? 600 : 400, colour});
  };
  // Sets the first look directly, without waiting for the motion to step.
  tint();
  on.onStep(tint);
  item->signalHover().connect([&hover](bool in) { hover.setTarget(in ? 1 : 0); });
  item->setPainter([&on, &hover](cairo_t* cr, double w, double h) {
    // The hover share shrinks as the selection grows, so the two veils never add up in full. With
    // the pointer on the item and t = 0.5, hot is 0.5 and the opacity is 0.04 * 0.5 + 0.08 * 0.5 =
    // 0.06.
    const double t = on.value(), hot = hover.value() * (1 - t);
    if (t <= 0 && hot <= 0) return;
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    // A white veil at 4 % while hovered, the accent at 8 % when selected.
    canvas::setColour(
        cr, Color::lerp(palette::kWhite, kConfigAccent, t).withOpacity(0.04 * hot + 0.08 * t));
    cairo_fill(cr);
    if (t > 0) {
      // The accent bar at the left edge is 3 wide and stops 6 short of the top and bottom, so an
      // item 40 high gets a bar of 28.
      canvas::roundedRect(cr, 0, 6, 3, h - 12, 1.5);
      canvas::setColour(cr, kConfigAccent.withOpacity(t));
      cairo_fill(cr);
    }
  });
  item->setHoverable(true);
  item->setOnTap(std::move(onTap));
  return item;
}

Gtk::Widget* gap(double height) {
  auto* g = Gtk::make_managed<Gtk::Box>();
  g->set_size_request(-1, static_cast<int>(height));
  return g;
}

}  // namespace

// Without a controller passed in, the screen makes its own; either way it owns it. The listener is
// connected before load() is spawned, so changes reported during loading reach
// onControllerChanged().
ConfigScreen::ConfigScreen(Router* router, std::unique_ptr<ConfigController> controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      controller_(controller ? std::move(controller) : std::make_unique<ConfigController>()) {
  set_name("config-screen");
  paintPage(*this);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  sub_ = controller_->addListener([this] { onControllerChanged(); });
  // The width callback only queues the rebuild, because rebuild() may delete the whole widget
  // tree. The observer makes the queued call do nothing if the screen has gone by then.
  watch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  });
  rebuild();
  spawn(controller_->load());
  show_all();
}

ConfigScreen::~ConfigScreen() {
  // Frame callbacks still queued hold an observer of this token and give up once it is
  // invalidated. Dropping the subscription next keeps the controller from calling into a screen
  // whose members are being destroyed.
  lifetime_.invalidate();
  sub_.reset();
}

// Brings the body to the form that fits the loading state and the width, and is cheap to call
// again: an unchanged loading or narrow form returns early, and an unchanged desktop form only
// gets a new sidebar width.
void ConfigScreen::rebuild() {
  Form want = Form::loading;
  const double width = windowMetricsOf(*this).width;
  // A width of 0 or less counts as desktop, so the narrow list is chosen only on a measured width.
  if (!controller_->isLoading())
    want = width > 0 && !settings::settingsDesktop(width) ? Form::narrow : Form::desktop;
  // Refreshed ahead of the early returns, so on the desktop the next page opened uses the new
  // scale even when the form stays the same.
  scale_ = responsiveFor(*this).scaleFactor();
  if (want == form_ && want != Form::desktop) return;
  if (want == Form::desktop && form_ == Form::desktop) {
    // Only the sidebar's width follows the window.
    if (sidebar_) sidebar_->set_size_request(settings::settingsSidebarWidth(width), -1);
    return;
  }
  // Reached only when the desktop form is entered anew, so coming back from the narrow list starts
  // at the account page and not at the page last open.
  if (want == Form::desktop) page_ = ConfigPage::account;
  form_ = want;
  // These lists and pointers refer to widgets inside body_ without owning them. They are cleared
  // before the deletion below, or the next controller change would reach freed widgets.
  bindings_.clear();
  rankingTiles_.clear();
  soundSections_.clear();
  sidebarItems_.clear();
  pageHost_ = nullptr;
  pageFade_ = nullptr;
  sidebar_ = nullptr;
  // get_children() returns its own vector, so deleting a child, which also takes it out of the
  // box, doesn't disturb the loop.
  for (auto* child : body_->get_children()) delete child;
  if (want == Form::loading) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3.5, kConfigAccent);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    body_->pack_start(*spinner, true, true);
  } else {
    CustomAppBarConfig bar;
    bar.title = want == Form::narrow ? "Configurações" : "";
    bar.router = router_;
    bar.showAiButton = true;
    body_->pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
    body_->pack_start(*(want == Form::narrow ? buildNarrow() : buildDesktop()), true, true);
  }
  body_->show_all();
}

void ConfigScreen::onControllerChanged() {
  // True when loading has ended but the spinner still stands, or when loading began again over a
  // built form. Several notifications before the next frame queue several rebuilds; the later ones
  // find the form already right and change little or nothing.
  if ((controller_->isLoading()) != (form_ == Form::loading)) {
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  }
  // Each switch is set from the controller's value, so it shows what the controller holds even
  // when that differs from the last click.
  for (auto& b : bindings_) b.view->setValue(b.value());
  for (auto* t : rankingTiles_) t->refreshValue();
  // The set of sound rows depends on the master switch, so the rows are rebuilt only when it
  // differs from the state they were built with; other changes leave them alone.
  if (AudioHelper::masterEnabled != soundsBuiltOn_ && !soundSections_.empty()) {
    // Not from inside the master switch's own handler: that switch is rebuilt.
    auto alive = lifetime_.observer();
    // The list is read when the frame comes, not now. If the page was changed in between,
    // soundSections_ holds the new page's sections or none.
    beforeNextFrame([this, alive] {
      if (!alive) return;
      soundsBuiltOn_ = AudioHelper::masterEnabled;
      for (auto* s : soundSections_) s->setRows(buildSoundConfigTiles(*controller_, scale_));
    });
  }
  if (auto message = controller_->takeMessage()) AppMessage::error(*this, *message);
}

// Replaces the content of the page host, while the sidebar stays and only moves its highlight.
// Picking the page already open builds it afresh.
void ConfigScreen::selectPage(ConfigPage page) {
  // A tap waits for the next frame, and the form may have turned narrow by then; without a page
  // host there is nothing to fill.
  if (form_ != Form::desktop || !pageHost_) return;
  page_ = page;
  // Emptied before the old page is deleted below; building the new page fills them again with its
  // own widgets.
  bindings_.clear();
  rankingTiles_.clear();
  soundSections_.clear();
  // The logout entry isn't in sidebarItems_, so its highlight stays at 0. The second bound keeps
  // the index inside kPages.
  for (std::size_t i = 0; i < sidebarItems_.size() && i < std::size(kPages); ++i)
    if (auto* look = LookMotion::find(*sidebarItems_[i], "selected"))
      look->setTarget(kPages[i].page == page ? 1 : 0);
  // Must come before the old children are deleted, since the fade needs the outgoing page still in
  // place. On the first page the host is empty and there is nothing to fade from.
  if (pageFade_ && !pageHost_->get_children().empty()) pageFade_->fadeFromNow();
  for (auto* child : pageHost_->get_children()) delete child;
  const PageInfo& info = infoOf(page);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name(std::string("config-page:") + info.key);
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  const int pad = static_cast<int>(32 * scale_);
  column->set_margin_start(pad);
  column->set_margin_end(pad);
  column->set_margin_top(static_cast<int>(28 * scale_));
  column->set_margin_bottom(pad);
  column->pack_start(*styledLabel(info.label, {22, 700, palette::kWhite}), Gtk::PACK_SHRINK);
  auto* sub = styledLabel(info.subtitle, {13, 400, kConfigGrey, 0, 0, true});
  sub->set_margin_top(4);
  sub->set_margin_bottom(static_cast<int>(24 * scale_));
  column->pack_start(*sub, Gtk::PACK_SHRINK);
  column->pack_start(*buildPage(page), Gtk::PACK_SHRINK);
  // The cap takes in the column's side margins, which leaves 600 for the rows at any scale: at
  // scale 1, 600 + 2 * 32 = 664.
  auto* capped = Gtk::make_managed<MaxWidthBox>(*column, 600 + 2 * pad);
  capped->set_halign(Gtk::ALIGN_START);
  auto* fade = Gtk::make_managed<FadeIn>(std::chrono::milliseconds(200));
  fade->add(*capped);
  scroller->add(*fade);
  pageHost_->pack_start(*scroller, true, true);
  pageHost_->show_all();
}

// Returns the row with an empty page host; the page itself is built by selectPage() before the
// next frame, when rebuild() has packed the row into the body.
Gtk::Widget* ConfigScreen::buildDesktop() {
  const double width = windowMetricsOf(*this).width;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  side->set_name("config-sidebar");
  sidebar_ = side;
  side->set_size_request(settings::settingsSidebarWidth(width), -1);
  // Connected with true as the last argument, so this runs after the sidebar's own drawing and the
  // one-pixel line at the right edge lies over the children.
  side->signal_draw().connect(
      [side](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kRaisedSurface);
        cairo_rectangle(cr->cobj(), side->get_allocated_width() - 1, 0, 1,
                        side->get_allocated_height());
        cairo_fill(cr->cobj());
        return false;
      },
      true);
  auto* heading = styledLabel("Configurações", {18, 700, palette::kWhite});
  heading->set_margin_start(20);
  heading->set_margin_top(24);
  heading->set_margin_bottom(16);
  side->pack_start(*heading, Gtk::PACK_SHRINK);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  list->set_margin_start(12);
  list->set_margin_end(12);
  for (const auto& p : kPages) {
    const ConfigPage page = p.page;
    auto* item = sidebarItem(
        p.icon, p.label, false, [this, page] { return page_ == page; },
        [this, page] {
          // The page is switched outside the tap handler, and the observer drops the switch if the
          // screen is destroyed first.
          auto alive = lifetime_.observer();
          beforeNextFrame([this, alive, page] {
            if (alive) selectPage(page);
          });
        });
    // Pushed in table order, which selectPage() relies on when it moves the highlight.
    sidebarItems_.push_back(item);
    list->pack_start(*item, Gtk::PACK_SHRINK);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  side->pack_start(*scroller, true, true);
  // Packed at the end, outside the scroller, so logging out stays in view when the window is too
  // low for the list. As a danger entry it opens no page and never looks selected.
  auto* out = sidebarItem(
      config_icons::kLogOut, "Sair da conta", true, [] { return false; },
      [this] { spawn(AccountDangerZone::confirmLogout(this, controller_.get(), router_)); });
  out->set_margin_start(12);
  out->set_margin_end(12);
  out->set_margin_bottom(16);
  side->pack_end(*out, Gtk::PACK_SHRINK);
  row->pack_start(*side, Gtk::PACK_SHRINK);
  pageHost_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // Another page fades in over a picture of the one it replaces, which fades out.
  pageFade_ =
      Gtk::make_managed<SnapshotFade>(std::chrono::milliseconds(200), palette::kPageBackground);
  pageFade_->set_name("config-page-fade");
  pageFade_->add(*pageHost_);
  row->pack_start(*pageFade_, true, true);
  const ConfigPage first = page_;
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive, first] {
    if (alive) selectPage(first);
  });
  return row;
}

// Ties one switch to one controller setting in both directions: a click spawns toggle(), and the
// binding brings the controller's value back on its next notification.
Gtk::Widget* ConfigScreen::switchRow(char32_t icon, const char* title, const char* subtitle,
                                     int which) {
  // Callers pass 0 to 5, taken as the enum's underlying values. Changing those values in
  // ConfigSetting would make the rows switch other settings without a compile error.
  const auto key = static_cast<ConfigSetting>(which);
  auto* sw = Gtk::make_managed<ConfigSwitch>(
      controller_->value(key), [this, key](bool v) { spawn(controller_->toggle(key, v)); });
  sw->set_name(std::string("config-switch:") + title);
  bindings_.push_back({sw, [this, key] { return controller_->value(key); }});
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = icon;
  row.title = title;
  row.subtitle = subtitle;
  row.trailing = sw;
  return Gtk::make_managed<ConfigTile>(row);
}

// Both values are read once, when the section is built. onControllerChanged() doesn't refresh
// them, so a later change shows only after the section is built again.
ConfigSection* ConfigScreen::accountInfo(const char* title) {
  ConfigTileRow email;
  email.scale = scale_;
  email.icon = config_icons::kMail;
  email.iconColor = kConfigLightBlue;
  email.title = "E-mail";
  email.subtitle = controller_->userEmail().value_or("Não disponível");
  // Copied after the scale and icon colour are set, so only the icon, title and subtitle need
  // replacing.
  ConfigTileRow via = email;
  via.icon = config_icons::kShield;
  via.title = "Login via";
  via.subtitle = controller_->authProvider().value_or("Desconhecido");
  return Gtk::make_managed<ConfigSection>(
      title, std::vector<Gtk::Widget*>{Gtk::make_managed<ConfigTile>(email),
                                       Gtk::make_managed<ConfigTile>(via)});
}

ConfigSection* ConfigScreen::soundSection(const char* title) {
  // Records the master state these rows are built for; onControllerChanged() compares against it
  // to decide on new rows.
  soundsBuiltOn_ = AudioHelper::masterEnabled;
  auto* s = Gtk::make_managed<ConfigSection>(title, buildSoundConfigTiles(*controller_, scale_));
  soundSections_.push_back(s);
  return s;
}

Gtk::Widget* ConfigScreen::rankingRow() {
  // Locked while the guardian's controls keep the student out of the rankings.
  auto* tile = Gtk::make_managed<RankingsPrivacyTile>(router_, *controller_, scale_);
  rankingTiles_.push_back(tile);
  return tile;
}

// The address is a parameter of the coroutine lambda rather than a capture. A parameter is copied
// into the coroutine's frame, while a capture would vanish with the temporary lambda at the end of
// the statement, possibly before openURL() has finished.
void ConfigScreen::openSite(const char* path) {
  // Our own https pages only; a failure to open shows nothing.
  spawn([](std::string url) -> Task<void> {
    try {
      co_await openURL(url);
    } catch (const std::exception&) {
    }
  }(settings::sitePage(build::kWebsiteUrl, path)));
}

std::vector<Gtk::Widget*> ConfigScreen::supportRows() {
  ConfigTileRow contact;
  contact.scale = scale_;
  contact.icon = config_icons::kSend;
  contact.title = "Contatar suporte";
  contact.subtitle = build::kSupportEmail;
  contact.showChevron = true;
  contact.onTap = [this] { SupportBottomSheet::show(*this); };
  ConfigTileRow help;
  help.scale = scale_;
  help.icon = config_icons::kHelp;
  help.title = "Central de ajuda";
  help.subtitle = settings::withoutScheme(settings::sitePage(build::kWebsiteUrl, "/faq"));
  help.showChevron = true;
  help.onTap = [this] { openSite("/faq"); };
  return {Gtk::make_managed<ConfigTile>(contact), Gtk::make_managed<ConfigTile>(help)};
}

// The version row, when asked for, comes first, followed by terms, privacy and licences.
// buildPage() picks the rows by index, so this order and the count must hold.
std::vector<Gtk::Widget*> ConfigScreen::aboutRows(bool withVersion) {
  std::vector<Gtk::Widget*> rows;
  if (withVersion) {
    ConfigTileRow version;
    version.scale = scale_;
    version.icon = config_icons::kInfo;
    version.iconColor = palette::kSecondaryText;
    version.title = "Versão do app";
    // Cuts the build part: "2.3.1+45" shows as "v2.3.1". Without a plus sign find() returns npos
    // and substr() keeps the whole text.
    std::string v = kAppVersionText;
    version.subtitle = "v" + v.substr(0, v.find('+'));
    // Five quick taps unlock the debug tab.
    version.onTap = [] { DebugUnlock::registerTap(); };
    rows.push_back(Gtk::make_managed<ConfigTile>(version));
  }
  ConfigTileRow terms;
  terms.scale = scale_;
  terms.icon = config_icons::kDocument;
  terms.title = "Termos de uso";
  terms.showChevron = true;
  terms.onTap = [this] { openSite("/termos"); };
  // A copy of the terms row keeps its scale and chevron. The tap handler is copied too, so each
  // copy has to set its own or it would open the terms page.
  ConfigTileRow privacy = terms;
  privacy.icon = config_icons::kPrivacyDocument;
  privacy.title = "Política de privacidade";
  privacy.onTap = [this] { openSite("/privacidade"); };
  ConfigTileRow licences = terms;
  licences.icon = config_icons::kLicences;
  licences.title = "Licenças de código aberto";
  licences.subtitle = "Bibliotecas e pacotes utilizados no app";
  licences.onTap = [this] { openLicences(); };
  rows.push_back(Gtk::make_managed<ConfigTile>(terms));
  rows.push_back(Gtk::make_managed<ConfigTile>(privacy));
  rows.push_back(Gtk::make_managed<ConfigTile>(licences));
  return rows;
}

// The tap deletes nothing by itself; it hands the screen, controller and router to
// AccountDangerZone, which takes it from there.
Gtk::Widget* ConfigScreen::deleteRow() {
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = config_icons::kTrash;
  row.title = "Excluir conta";
  row.subtitle = "Remove permanentemente sua conta e todos os dados";
  row.isDanger = true;
  row.onTap = [this] {
    spawn(AccountDangerZone::confirmDeleteAccount(this, controller_.get(), router_));
  };
  return Gtk::make_managed<ConfigTile>(row);
}

Gtk::Widget* ConfigScreen::logoutRow() {
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = config_icons::kLogOut;
  row.title = "Sair da conta";
  row.subtitle = "Encerrar sessão e voltar ao login";
  row.isDanger = true;
  row.onTap = [this] { spawn(AccountDangerZone::confirmLogout(this, controller_.get(), router_)); };
  return Gtk::make_managed<ConfigTile>(row);
}

// Builds fresh widgets at each call and registers the switches, rankings tile and sound section
// among them for refreshing. The caller must therefore have emptied those lists first, as
// selectPage() does.
Gtk::Widget* ConfigScreen::buildPage(ConfigPage page) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(20 * scale_));
  auto section = [](const char* title, std::vector<Gtk::Widget*> rows) {
    return Gtk::make_managed<ConfigSection>(title, std::move(rows));
  };
  switch (page) {
    case ConfigPage::account:
      col->pack_start(*accountInfo("Informações"), Gtk::PACK_SHRINK);
      col->pack_start(*Gtk::make_managed<GuardianConfigSection>(router_, 0, scale_),
                      Gtk::PACK_SHRINK);
      col->pack_start(*Gtk::make_managed<UsernameSection>(scale_), Gtk::PACK_SHRINK);
      col->pack_start(*Gtk::make_managed<BirthDateSection>(scale_), Gtk::PACK_SHRINK);
      col->pack_start(*section("Zona de perigo", {deleteRow()}), Gtk::PACK_SHRINK);
      break;
    case ConfigPage::metrics:
      col->pack_start(*Gtk::make_managed<AcademicProfileSection>(router_, true, scale_),
                      Gtk::PACK_SHRINK);
      break;
    case ConfigPage::notifications:
      // The desktop asks for no notification permission: that row has nothing to show here.
      col->pack_start(
          *section("Canais", {switchRow(config_icons::kBell, "Ativar lembretes inteligentes",
                                        "Liga ou desliga tudo do grupo abaixo de uma vez", 0),
                              switchRow(config_icons::kTimer, "Notificações do timer",
                                        "Alerta ao fim de cada sessão de foco", 1)}),
          Gtk::PACK_SHRINK);
      col->pack_start(
          *section("Lembretes Inteligentes",
                   {switchRow(config_icons::kFlame, "Lembrete de ofensiva",
                              "Avisa às 20h se você ainda não ativou a ofensiva", 2),
                    switchRow(config_icons::kTarget, "Meta de estudos",
                              "Lembrete às 19h da sua meta diária de estudo", 3),
                    switchRow(config_icons::kSparkles, "Motivação diária",
                              "Mensagem motivacional às 8h para começar o dia", 4),
                    switchRow(config_icons::kWeekly, "Resumo semanal",
                              "Lembrete todo domingo às 18h para ver seu progresso", 5)}),
          Gtk::PACK_SHRINK);
      break;
    case ConfigPage::soundMedia:
      col->pack_start(*soundSection("Áudio"), Gtk::PACK_SHRINK);
      break;
    case ConfigPage::privacy: {
      // The AI section and the rankings follow each other without a gap.
      auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      // The 20 below is a margin of the section itself, so it goes away with the section whenever
      // that is hidden. A spacing of 20 in the column can't be used here, as the two share one box
      // with spacing 0.
      auto* ai = Gtk::make_managed<AiContextSection>(scale_);
      ai->set_margin_bottom(static_cast<int>(20 * scale_));
      pair->pack_start(*ai, Gtk::PACK_SHRINK);
      pair->pack_start(*section("Rankings", {rankingRow()}), Gtk::PACK_SHRINK);
      col->pack_start(*pair, Gtk::PACK_SHRINK);
      break;
    }
    case ConfigPage::support:
      col->pack_start(*section("Contato", supportRows()), Gtk::PACK_SHRINK);
      break;
    case ConfigPage::about: {
      // Asked for with the version row, so index 0 is the version and 1 to 3 are the legal links.
      // With false there would be only three rows and index 3 would be out of range.
      auto about = aboutRows(true);
      col->pack_start(*section("App", {about[0]}), Gtk::PACK_SHRINK);
      col->pack_start(*section("Legal", {about[1], about[2], about[3]}), Gtk::PACK_SHRINK);
      break;
    }
  }
  return col;
}

// Puts the sections of the sidebar pages into one column, without a page host, so selectPage() has
// no effect in this form. The six reminder switches are all bound at the same time here.
Gtk::Widget* ConfigScreen::buildNarrow() {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("config-list");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  const double s = scale_;
  col->set_margin_start(static_cast<int>(16 * s));
  col->set_margin_end(static_cast<int>(16 * s));
  col->set_margin_top(static_cast<int>(16 * s));
  col->set_margin_bottom(static_cast<int>(40 * s));
  // The gap is given unscaled and multiplied here: 24 at scale 1.25 becomes 30. An after of 0 adds
  // no spacer, for widgets that bring their own space.
  auto add = [&](Gtk::Widget* w, double after) {
    col->pack_start(*w, Gtk::PACK_SHRINK);
    if (after > 0) col->pack_start(*gap(after * s), Gtk::PACK_SHRINK);
  };
  auto section = [](const char* title, std::vector<Gtk::Widget*> rows) {
    return Gtk::make_managed<ConfigSection>(title, std::move(rows));
  };
  add(accountInfo("Conta"), 16);
  // This section is given its spacing as an argument, already scaled, and add() puts no spacer
  // after it. An extra gap here would come on top of that.
  add(Gtk::make_managed<GuardianConfigSection>(router_, 24 * s, scale_), 0);
  add(Gtk::make_managed<UsernameSection>(scale_), 24);
  add(Gtk::make_managed<BirthDateSection>(scale_), 24);
  add(Gtk::make_managed<AcademicProfileSection>(router_, false, scale_), 24);
  add(section("Notificações", {switchRow(config_icons::kBell, "Ativar lembretes inteligentes",
                                         "Liga ou desliga tudo do grupo abaixo de uma vez", 0),
                               switchRow(config_icons::kTimer, "Notificações do timer",
                                         "Alerta ao fim de cada sessão de foco", 1)}),
      12);
  add(section("Lembretes Inteligentes",
              {switchRow(config_icons::kFlame, "Lembrete de ofensiva",
                         "Avisa às 20h se você ainda não ativou a ofensiva", 2),
               switchRow(config_icons::kTarget, "Meta de estudos",
                         "Lembrete às 19h da sua meta diária de estudo", 3),
               switchRow(config_icons::kSparkles, "Motivação diária",
                         "Mensagem motivacional às 8h para começar o dia", 4),
               switchRow(config_icons::kWeekly, "Resumo semanal",
                         "Lembrete todo domingo às 18h para ver seu progresso", 5)}),
      24);
  add(soundSection("Som e Mídia"), 24);
  // As on the privacy page, the space below is the widget's own margin, so no empty gap remains
  // when the section is hidden.
  auto* ai = Gtk::make_managed<AiContextSection>(scale_);
  ai->set_margin_bottom(static_cast<int>(24 * s));
  add(ai, 0);
  add(section("Privacidade", {rankingRow()}), 24);
  add(section("Suporte", supportRows()), 24);
  add(section("Sobre", aboutRows(true)), 24);
  add(section("", {logoutRow(), deleteRow()}), 16);
  std::string v = kAppVersionText;
  auto* footer = styledLabel("Pexaro v" + v.substr(0, v.find('+')),
                             {11, 400, kConfigGrey, 0, 0, false, false, 0.5f});
  add(footer, 0);
  scroller->add(*col);
  return scroller;
}

// Builds the list of notices once, then places it in a dialog where DesktopDialog applies and in a
// bottom sheet otherwise.
void ConfigScreen::openLicences() {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  list->set_name("licence-list");
  for (const auto& notice : licenseNotices()) {
    std::string names;
    // Joins the packages that share one text: "a" and "b" give "a, b", with no comma before the
    // first.
    for (const auto& p : notice.packages) names += (names.empty() ? "" : ", ") + p;
    list->pack_start(*styledLabel(names, {14, 600, palette::kWhite, 0, 0, true}), Gtk::PACK_SHRINK);
    auto* text = styledLabel(notice.text, {11, 400, palette::kSecondaryText, 0, 0, true});
    text->set_selectable(false);
    list->pack_start(*text, Gtk::PACK_SHRINK);
  }
  if (licenseNotices().empty())
    list->pack_start(*styledLabel("Nenhuma licença registrada.", {13, 400, kConfigGrey}),
                     Gtk::PACK_SHRINK);
  if (DesktopDialog::applies(*this)) {
    DesktopDialogConfig cfg;
    cfg.icon = config_icons::kLicences;
    cfg.accent = kConfigAccent;
    cfg.title = "Licenças de código aberto";
    cfg.subtitle = std::string("Pexaro v") + kAppVersionText;
    cfg.child = list;
    cfg.maxWidth = 640;
    DesktopDialog::show(*this, *Gtk::make_managed<DesktopDialog>(cfg));
    return;
  }
  OverlayHost* host = OverlayHost::of(*this);
  // The sheet needs an overlay host above this widget; without one nothing opens.
  if (!host) return;
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  panel->setPadding(EdgeInsets{20, 12, 20, 20});
  panel->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{20, 20, 0, 0});
    canvas::setColour(cr, palette::kSurface);
    cairo_fill(cr);
  });
  panel->box().pack_start(*sheetGrabber(palette::kHandle), Gtk::PACK_SHRINK);
  auto* title = styledLabel("Licenças de código aberto", {18, 700, palette::kWhite});
  title->set_margin_top(14);
  title->set_margin_bottom(12);
  panel->box().pack_start(*title, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // A scroller that scrolls vertically asks for little height by itself, so it gets at least 60 %
  // of the window: 480 in a window 800 high.
  scroller->set_min_content_height(static_cast<int>(windowMetricsOf(*this).height * 0.6));
  scroller->add(*list);
  panel->box().pack_start(*scroller, true, true);
  panel->show_all();
  host->showSheet(*panel, SheetOptions{});
}

}  // namespace pexaro
