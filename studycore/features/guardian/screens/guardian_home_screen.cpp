// "/responsavel": the sign-in for a visitor, a notice for a student, and the supervision panel
// for a guardian, with a sidebar from 980 wide and one column below.

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <memory>

#include "core/app/my_app.h"
#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/rebuild_region.h"
#include "core/widgets/responsive_widgets.h"
#include "features/guardian/controllers/guardian_panel_controller.h"
#include "features/guardian/screens/guardian_screens.h"
#include "features/guardian/widgets/guardian_cards.h"
#include "features/guardian/widgets/guardian_formats.h"
#include "features/guardian/widgets/guardian_kit.h"

namespace pexaro {

using namespace guardian_kit;

namespace {

// Fills the widget with the page colour ahead of its own drawing. The handler is connected before
// the default one and returns false, so the children are still drawn on top; app-paintable keeps
// the theme from painting its background over the fill.
void paintPage(Gtk::Widget& w) {
  w.signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), kPage);
        cairo_paint(cr->cobj());
        return false;
      },
      false);
  w.set_app_paintable(true);
}

// The centre slot shares the free height equally above and below the child, so a caller may give
// the returned box a minimum height and the child stays in the middle.
Gtk::Widget* centred(Gtk::Widget* child) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  child->set_halign(Gtk::ALIGN_CENTER);
  child->set_valign(Gtk::ALIGN_CENTER);
  box->set_center_widget(*child);
  return box;
}

// Goes through text to get from the stored nlohmann::json to the Json that the avatar options
// take. No config becomes an empty object.
Json avatarOf(const std::optional<nlohmann::json>& config) {
  return config ? Json::parse(config->dump()) : Json::object();
}

Gtk::Widget* studentHere() {
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  form->set_size_request(300, -1);
  auto* g = Gtk::make_managed<GlyphIcon>(kUser, 32, kAccent);
  g->set_halign(Gtk::ALIGN_START);
  form->pack_start(*g, Gtk::PACK_SHRINK);
  // Read once while the page is built; this page does not listen for a later change of bracket.
  const AgeBracket bracket = AgeNotifier::instance().value();
  // These two brackets are told to send an invitation and get the button to the guardian settings.
  // Any other bracket is told to sign out first.
  const bool minor = bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15;
  form->pack_start(*guardianText(minor ? "Para ligar a sua conta a um responsável, mande o convite "
                                         "pelo app."
                                       : "Para entrar como responsável, saia desta conta primeiro.",
                                 14, kMuted, 400, 1.4),
                   Gtk::PACK_SHRINK);
  if (minor)
    form->pack_start(*guardianButton("Ver o meu responsável", GuardianButtonKind::filled,
                                     [] { appRouter().go("/config/responsavel"); }),
                     Gtk::PACK_SHRINK);
  form->pack_start(*guardianButton("Voltar para o app", GuardianButtonKind::outlined,
                                   [] { appRouter().go("/hoje"); }),
                   Gtk::PACK_SHRINK);
  return guardianSplitLayout(
      "Este é o painel do responsável",
      "Você está numa conta de aluno. O painel é da conta da sua mãe, pai ou "
      "responsável, que entra com o e-mail dele.",
      form, false);
}

Gtk::Widget* teenTile(const GuardianTeenSummary& t, bool selected, std::function<void()> onTap,
                      const LookMemory& shown) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->setPadding(EdgeInsets::symmetric(12, 10));
  tile->setHoverable(true);
  tile->set_name("teen-tile");
  // Background and border change over 140 ms; the list is built again on a new selection, so
  // the selection eases from what the tile showed before.
  constexpr std::chrono::milliseconds kLook{140};
  // Hover starts at 0 on each new tile; only the selection is carried over from the tile it
  // replaces.
  LookMotion& hover = LookMotion::attach(*tile, "hover", kLook, curves::linear, 0);
  // The key holds the teen's id, so each tile eases from its own last look. Without the id the
  // tiles would share one remembered value.
  LookMotion& chosen = LookMotion::remembered(*tile, "selected", kLook, curves::linear, shown,
                                              "teen:" + t.teenId, selected ? 1 : 0);
  tile->setPainter([&hover, &chosen](cairo_t* c, double w, double h) {
    // Both run from 0 to 1, and hover gives way as the selection grows: fully hovered with s at
    // 0.25, hot is 0.75.
    const double s = chosen.value(), hot = hover.value() * (1 - s);
    // A tile at rest paints nothing and lets the page colour show through.
    if (s <= 0 && hot <= 0) return;
    // The half-unit inset puts the 1-wide border on pixel centres, which keeps it sharp at integer
    // scale and inside the tile.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    const Color tint = accentTint(), rest = kSurface;
    // Colour and opacity are blended apart. At s = 0.25 under full hover the opacity is 0.75 of
    // the surface's plus 0.25 of the tint's; at s = 1 the tint stands alone.
    canvas::setColour(
        c, Color::lerp(rest, tint, s).withOpacity(rest.opacity() * hot + tint.opacity() * s));
    // Keeps the path, because the border below is stroked along the same outline.
    cairo_fill_preserve(c);
    if (s > 0) {
      const Color border = accentBorder();
      canvas::setColour(c, border.withOpacity(border.opacity() * s));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    } else {
      // Without a border the kept path has to be dropped, or the next drawing on this context
      // would include it.
      cairo_new_path(c);
    }
  });
  tile->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  UserAvatarOptions o;
  o.avatarConfig = avatarOf(t.avatarConfig);
  tile->box().pack_start(*Gtk::make_managed<UserAvatarWidget>(t.teenId, t.name, 34, o),
                         Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*guardianText("@" + t.username, 14, kText, 600, 1.35, false), Gtk::PACK_SHRINK);
  // A suspended account shows its state in place of today's usage.
  texts->pack_start(*guardianText(t.suspended ? std::string("Conta suspensa")
                                              : "Hoje: " + guardianFormatUsage(t.usageTodaySeconds),
                                  12, kMuted, 400, 1.35, false),
                    Gtk::PACK_SHRINK);
  tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // The selected tile takes no tap, in line with select(), which ignores the current account.
  if (!selected) tile->setOnTap(std::move(onTap));
  return tile;
}

}  // namespace

// One account of the narrow layout's strip. Unlike a sidebar tile it paints its fill and border in
// both states, easing between the two colours, and it leaves hover to the surface.
Gtk::Widget* guardianTeenChip(const GuardianTeenSummary& t, bool selected,
                              std::function<void()> onTap, const LookMemory& shown) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chip->setPadding(EdgeInsets{6, 6, 14, 6});
  chip->setHoverable(!selected);
  chip->set_name("teen-chip");
  // The strip is built again on a new selection: tint, border and label ease from what the chip
  // showed, at the sidebar tiles' pace.
  LookMotion& chosen =
      LookMotion::remembered(*chip, "selected", std::chrono::milliseconds(140), curves::linear,
                             shown, "chip:" + t.teenId, selected ? 1 : 0);
  chip->setPainter([&chosen](cairo_t* c, double w, double h) {
    const double s = chosen.value();
    // Half the height as radius gives round ends: a chip 36 high gets a radius of 18.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(c, Color::lerp(kSurface, accentTint(), s));
    cairo_fill_preserve(c);
    canvas::setColour(c, Color::lerp(kHairline, kAccent, s));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  UserAvatarOptions o;
  o.avatarConfig = avatarOf(t.avatarConfig);
  chip->box().pack_start(*Gtk::make_managed<UserAvatarWidget>(t.teenId, t.name, 24, o),
                         Gtk::PACK_SHRINK);
  // Coloured from the motion's present value, not from `selected`, so a rebuilt chip starts at the
  // colour its predecessor had reached.
  auto* l = guardianText("@" + t.username, 13, Color::lerp(kMuted, kText, chosen.value()), 600,
                         1.35, false);
  l->set_name("teen-chip-label");
  l->set_valign(Gtk::ALIGN_CENTER);
  // The label is a widget of its own that the painter does not colour, so each step of the motion
  // sets its colour as well.
  chosen.onStep([l, &chosen] { setLabelColour(*l, Color::lerp(kMuted, kText, chosen.value())); });
  chip->box().pack_start(*l, Gtk::PACK_SHRINK);
  if (!selected) chip->setOnTap(std::move(onTap));
  return chip;
}

namespace {

Gtk::Widget* spinnerPage() {
  return centred(Gtk::make_managed<ArcSpinner>(32, 3, kAccent));
}

// The panel of one signed-in guardian; its controller lives and dies with it.
class GuardianPanelView : public Gtk::Box {
 public:
  // The order counts: the listener is in place before load() starts, so its first notification is
  // not missed, and update() runs before that to give the view a spinner page at once.
  GuardianPanelView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
    paintPage(*this);
    pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
    changes_ = ctrl_.addListener([this] { update(); });
    signal_size_allocate().connect([this](Gtk::Allocation& a) {
      width_ = a.get_width();
      // True when the page shown no longer fits the width, for example "mobile" at 1000. Before
      // the summary arrives the loading and error pages serve both widths, so nothing is swapped.
      if ((width_ >= 980) != (pages_.current() == "desktop") && ctrl_.me()) {
        auto alive = widgetLifetime(*this);
        // Swapping children in the middle of an allocation would disturb the layout pass that is
        // running, so the change waits for the next frame. The view may be gone by then, hence the
        // check.
        resize_ = beforeNextFrame([this, alive] {
          if (alive) update();
        });
      }
    });
    update();
    show_all();
    spawn(ctrl_.load());
  }
  // Silences the controller before the members are torn down, so a late reply cannot call update()
  // on a half-destroyed view.
  ~GuardianPanelView() override { ctrl_.dispose(); }

 private:
  // Picks the page from the controller's state. Once a summary has arrived the panel stays, even
  // if a later load fails, because the controller never clears me_.
  void update() {
    if (!ctrl_.me()) {
      if (ctrl_.loading()) return pages_.showPage("loading", [] { return spinnerPage(); });
      // A failed first load: its message (fresh each time) and the retry.
      const std::string key = "error:" + ctrl_.error().value_or("");
      return pages_.showPage(key, [this] {
        auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
        auto* msg = guardianText(ctrl_.error().value_or("Não deu para abrir o painel."), 14, kMuted,
                                 400, 1.4);
        msg->set_justify(Gtk::JUSTIFY_CENTER);
        msg->set_xalign(0.5);
        msg->set_max_width_chars(48);
        col->pack_start(*msg, Gtk::PACK_SHRINK);
        // With no summary yet, load() sets the loading flag again and notifies, which brings the
        // spinner back while the retry runs.
        auto* retry = guardianButton("Tentar de novo", GuardianButtonKind::outlined,
                                     [this] { spawn(ctrl_.load()); });
        retry->set_halign(Gtk::ALIGN_CENTER);
        col->pack_start(*retry, Gtk::PACK_SHRINK);
        return centred(col);
      });
    }
    // Before the first allocation width_ is 0, so the responsive helper supplies the width for the
    // choice.
    const int width = width_ > 0 ? width_ : responsiveFor(*this).width();
    // Must use the same limit as the allocation handler. If this said 1000, a width of 990 would
    // show "mobile" while the handler expected "desktop" and asked for another update on every
    // allocation.
    if (width >= 980)
      pages_.showPage("desktop", [this] { return desktop(); });
    else
      pages_.showPage("mobile", [this] { return mobile(); });
  }

  // Builds the frame of the wide layout; its two regions watch the controller and refill
  // themselves. The sidebar stays outside the scroller, so it remains in view while the cards
  // scroll.
  Gtk::Box* desktop() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->set_vexpand(true);
    auto* side = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) { sidebar(b); },
                                                  Gtk::ORIENTATION_VERTICAL, 6);
    side->watch(ctrl_);
    side->set_size_request(280, -1);
    // Its buttons ask to expand; the sidebar keeps its width.
    side->set_hexpand(false);
    side->set_margin_start(20);
    side->set_margin_end(20);
    side->set_margin_top(24);
    side->set_margin_bottom(20);
    row->pack_start(*side, Gtk::PACK_SHRINK);
    auto* line = Gtk::make_managed<Gtk::DrawingArea>();
    line->set_size_request(1, -1);
    line->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), kHairline);
      cr->paint();
      return true;
    });
    row->pack_start(*line, Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no horizontal scrolling the content has to fit the width, and only its height may
    // exceed the view.
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* main = Gtk::make_managed<RebuildRegion>(
        [this](RebuildRegion::Builder& b) { mainColumn(b); }, Gtk::ORIENTATION_VERTICAL, 16);
    main->watch(ctrl_);
    main->set_margin_start(32);
    main->set_margin_end(32);
    main->set_margin_top(32);
    main->set_margin_bottom(32);
    auto* cap = Gtk::make_managed<MaxWidthBox>(*main, 1180);
    scroll->add(*cap);
    row->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
    return row;
  }

  void sidebar(RebuildRegion::Builder& b) {
    // Safe to dereference, since update() builds this page only when a summary exists and later
    // loads replace it without emptying it.
    const GuardianMe& me = *ctrl_.me();
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    head->pack_start(*guardianBadge(40), Gtk::PACK_SHRINK);
    auto* t = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    t->set_valign(Gtk::ALIGN_CENTER);
    t->pack_start(*guardianText("Painel do", 12, kMuted, 400, 1.35, false), Gtk::PACK_SHRINK);
    t->pack_start(*guardianText("responsável", 16, kText, 700, 1.35, false), Gtk::PACK_SHRINK);
    head->pack_start(*t, Gtk::PACK_SHRINK);
    guardianAdd(b, head);
    auto* caption = guardianText("", 11, kDim, 700, 1.35, false);
    // Letter spacing needs markup, which is why the label is created empty. The unit is 1/1024
    // point, so 1200 is about 1.17 points.
    caption->set_markup("<span letter_spacing=\"1200\">CONTAS SUPERVISIONADAS</span>");
    caption->set_margin_top(24);
    caption->set_margin_bottom(6);
    guardianAdd(b, caption);
    if (me.teens.empty()) guardianAdd(b, guardianText("Nenhuma ainda.", 13, kMuted, 400, 1.4));
    for (const auto& teen : me.teens) {
      // Copied for the closure: `teen` refers into me_, which the next load() replaces.
      const std::string id = teen.teenId;
      guardianAdd(b, teenTile(
                         teen, ctrl_.selectedTeenId() == id,
                         [this, id] { spawn(ctrl_.select(id)); }, tileLooks_));
    }
    auto* gap = Gtk::make_managed<Gtk::Box>();
    // The empty box takes the spare height and pushes the name, e-mail and sign-out button to the
    // bottom.
    gap->set_vexpand(true);
    guardianAdd(b, gap);
    guardianAdd(b, guardianText(me.name, 14, kText, 600, 1.35, false));
    guardianAdd(b, guardianText(me.email, 12, kMuted, 400, 1.35, false));
    auto* out = guardianButton(
        "Sair", GuardianButtonKind::outlined, [this] { spawn(ctrl_.signOut()); }, kAccent,
        kSignOut);
    out->set_margin_top(8);
    guardianAdd(b, out);
  }

  void mainColumn(RebuildRegion::Builder& b) {
    const GuardianMe& me = *ctrl_.me();
    // Without supervised accounts no detail is ever fetched, so this case comes before the
    // spinner, which would otherwise stay for good.
    if (me.teens.empty()) {
      auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
      col->pack_start(*guardianEmptyState(me), Gtk::PACK_SHRINK);
      col->pack_start(*guardianAccountCard(ctrl_), Gtk::PACK_SHRINK);
      guardianAdd(b, Gtk::make_managed<MaxWidthBox>(*col, 640));
      return;
    }
    // select() clears the detail first, so each switch of account passes through this spinner.
    if (!ctrl_.detail()) {
      auto* s = spinnerPage();
      s->set_size_request(-1, 320);
      return guardianAdd(b, s);
    }
    const auto& d = *ctrl_.detail();
    guardianAdd(b, guardianTeenHeader(d));
    // Six parts to five: eleven equal grid columns, the left card column over six of them.
    auto* cols = Gtk::make_managed<Gtk::Grid>();
    cols->set_column_homogeneous(true);
    cols->set_column_spacing(16);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    left->set_valign(Gtk::ALIGN_START);
    right->set_valign(Gtk::ALIGN_START);
    for (auto* w : {guardianControlsCard(ctrl_), guardianTransparencyNote(d.username),
                    guardianBirthCard(ctrl_), guardianEndLinkCard(ctrl_)})
      left->pack_start(*w, Gtk::PACK_SHRINK);
    // The usage card also gets the remembered bar heights, because a rebuilt card has none of its
    // own to start from.
    for (auto* w : {guardianTodayCard(d), guardianUsageCard(d, &usageShown_), guardianAdultsCard(d),
                    guardianHistoryCard(d), guardianAccountCard(ctrl_)})
      right->pack_start(*w, Gtk::PACK_SHRINK);
    // At the full 1180 the ten gaps of 16 leave 1020, or about 92.7 a column. The left side gets
    // six columns and five gaps, about 636, and the right five columns and four gaps, about 528.
    cols->attach(*left, 0, 0, 6, 1);
    cols->attach(*right, 6, 0, 5, 1);
    guardianAdd(b, cols);
  }

  // Builds the frame of the narrow layout: a fixed title bar above one scrolling column that
  // refills itself when the controller notifies.
  Gtk::Box* mobile() {
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->set_vexpand(true);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    bar->set_margin_start(16);
    bar->set_margin_end(16);
    bar->set_margin_top(12);
    bar->set_margin_bottom(12);
    bar->pack_start(*guardianBadge(32), Gtk::PACK_SHRINK);
    auto* title = guardianText("Painel do responsável", 17, kText, 600, 1.35, false);
    title->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_start(*title, Gtk::PACK_SHRINK);
    page->pack_start(*bar, Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* list = Gtk::make_managed<RebuildRegion>(
        [this](RebuildRegion::Builder& b) { mobileList(b); }, Gtk::ORIENTATION_VERTICAL, 16);
    list->watch(ctrl_);
    list->set_margin_start(16);
    list->set_margin_end(16);
    list->set_margin_bottom(24);
    auto* cap = Gtk::make_managed<MaxWidthBox>(*list, 720);
    scroll->add(*cap);
    scroll->set_vexpand(true);
    // Hands over the load() task itself, which covers the summary and the selected account's
    // detail, so the refresh can be followed to its end.
    auto* pull = Gtk::make_managed<PullToRefresh>(
        *scroll, [this] { return ctrl_.load(); }, kAccent);
    page->pack_start(*pull, Gtk::PACK_EXPAND_WIDGET);
    return page;
  }

  void mobileList(RebuildRegion::Builder& b) {
    const GuardianMe& me = *ctrl_.me();
    // With a single account there is nothing to choose, since load() selects it by itself.
    if (me.teens.size() >= 2) {
      auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      strip->set_size_request(-1, 44);
      for (const auto& teen : me.teens) {
        const std::string id = teen.teenId;
        auto* chip = guardianTeenChip(
            teen, ctrl_.selectedTeenId() == id, [this, id] { spawn(ctrl_.select(id)); },
            chipLooks_);
        chip->set_valign(Gtk::ALIGN_CENTER);
        strip->pack_start(*chip, Gtk::PACK_SHRINK);
      }
      auto* hs = Gtk::make_managed<Gtk::ScrolledWindow>();
      // The strip scrolls sideways only, so many accounts do not widen the page.
      hs->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
      hs->set_propagate_natural_height(true);
      hs->add(*strip);
      guardianAdd(b, hs);
    }
    if (me.teens.empty()) {
      guardianAdd(b, guardianEmptyState(me));
    } else if (!ctrl_.detail()) {
      auto* s = spinnerPage();
      s->set_size_request(-1, 112);
      guardianAdd(b, s);
    } else {
      const auto& d = *ctrl_.detail();
      // The cards of both wide columns in one reading order, with today's usage and the controls
      // ahead of the rest.
      for (auto* w : {guardianTeenHeader(d), guardianTodayCard(d), guardianControlsCard(ctrl_),
                      guardianTransparencyNote(d.username), guardianUsageCard(d, &usageShown_),
                      guardianAdultsCard(d), guardianBirthCard(ctrl_), guardianHistoryCard(d),
                      guardianEndLinkCard(ctrl_)})
        guardianAdd(b, w);
    }
    // Outside the branches, so the account card is there while a detail loads and when no account
    // is supervised.
    guardianAdd(b, guardianAccountCard(ctrl_));
  }

  // Declared first and so destroyed last among the members, after the pages and the subscription
  // that refer to it.
  GuardianPanelController ctrl_;
  // The usage bars' last heights per teen: the panel is built again on every change.
  LookMemory usageShown_;
  // What the teen tiles last showed of their selection.
  LookMemory tileLooks_;
  // Kept apart from the tiles' memory, as the two layouts hold separate widgets for the same
  // account.
  LookMemory chipLooks_;
  GuardianPages pages_;
  Subscription changes_;
  ScopedConnection resize_;
  // 0 until the first allocation; update() relies on that to know that no width has been measured.
  int width_ = 0;
};

// Chooses between spinner, sign-in, student notice and panel from the session, and chooses again
// whenever the auth provider notifies.
class GuardianHomeScreen : public Gtk::Box {
 public:
  explicit GuardianHomeScreen(std::optional<std::string> notice)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), notice_(std::move(notice)) {
    pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
    session_ = AuthGuardProvider::instance().addListener([this] { update(); });
    update();
    show_all();
  }

 private:
  void update() {
    auto& g = AuthGuardProvider::instance();
    // Tested first: until the session is known, "not logged in" would be a guess, and a signed-in
    // guardian would see the sign-in page flash by.
    if (!g.isInitialized())
      pages_.showPage("starting", [] { return spinnerPage(); });
    else if (!g.isLoggedIn())
      pages_.showPage("login", [this] { return createGuardianLoginView(notice_); });
    else if (!g.isGuardianAccount())
      pages_.showPage("student", [] { return studentHere(); });
    else
      // Another guardian gets a panel, and a controller, of their own.
      pages_.showPage("panel:" + g.userId().value_or(""),
                      [] { return Gtk::make_managed<GuardianPanelView>(); });
  }

  // Kept as a member because the sign-in page is built on demand and may be needed again after a
  // sign-out.
  std::optional<std::string> notice_;
  GuardianPages pages_;
  Subscription session_;
};

}  // namespace

// The widget is managed, so the container it is added to takes ownership.
Gtk::Widget* createGuardianHomeScreen(std::optional<std::string> notice) {
  return Gtk::make_managed<GuardianHomeScreen>(std::move(notice));
}

// The panel without the session check of the home screen. Its constructor starts loading at once,
// so the caller should have a guardian signed in by then.
Gtk::Widget* createGuardianPanelView() {
  return Gtk::make_managed<GuardianPanelView>();
}

}  // namespace pexaro
