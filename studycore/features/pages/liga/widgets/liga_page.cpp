#include "features/pages/liga/widgets/liga_page.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/scrolledwindow.h>

#include "core/motion/animation_controller.h"
#include "core/motion/app_entrance.h"
#include "core/motion/curves.h"
#include "core/motion/entrance_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/utils/app_assets.h"
#include "core/utils/date_time.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/svg_image.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/liga/utils/liga_texts.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

namespace {

using namespace today_colour;
const Color kPurple(palette::kBrandPurple);

namespace liga_icon {
constexpr char32_t kNational = 0xE0D1;   // flag
constexpr char32_t kState = 0xE111;      // map-pin
constexpr char32_t kFollowing = 0xE1A4;  // users
constexpr char32_t kPrivate = 0xE2B4;    // swords
constexpr char32_t kCountdown = 0xE296;  // hourglass
constexpr char32_t kWeekXp = 0xE1B4;     // zap
constexpr char32_t kRefresh = 0xE145;    // refresh-cw
constexpr char32_t kInfo = 0xE0F9;       // info
constexpr char32_t kChevronDown = 0xE06D;
constexpr char32_t kCopy = 0xE086;   // clipboard-list
constexpr char32_t kShare = 0xE156;  // share-2
constexpr char32_t kPlus = 0xE13D;   // plus
constexpr char32_t kJoin = 0xE049;   // arrow-right
}  // namespace liga_icon

// The tiers' icons, bronze to mestre.
char32_t tierIcon(int index) {
  static constexpr char32_t icons[] = {0xE1EB, 0xE36F, 0xE373, 0xE529, 0xE412, 0xE1D6};
  return icons[std::clamp(index, 0, 5)];
}

Color tierColour(int index) {
  return Color(0xFF000000 | ligaTierFromIndex(index).colour);
}

}  // namespace

// Moves an adjustment to a target over a time, eased out. The target is read on every frame, so
// rows measured on the way still land where they should; none ends the run where it is (its
// view went). With reduced motion it lands at once.
class LigaGlide {
 public:
  explicit LigaGlide(Gtk::Widget& owner)
      : ticks_(owner), anim_(ticks_, std::chrono::milliseconds(250)) {
    anim_.signalValue().connect([this] {
      if (!target_ || !adj_) return;
      const auto to = target_();
      if (!to) {
        target_ = nullptr;
        anim_.stop();
        return;
      }
      const double t = curves::easeOutCubic(anim_.value());
      adj_->set_value(from_ + (*to - from_) * t);
    });
  }
  void run(Glib::RefPtr<Gtk::Adjustment> adjustment, std::chrono::milliseconds duration,
           std::function<std::optional<double>()> target, std::function<void()> done = {}) {
    adj_ = std::move(adjustment);
    from_ = adj_->get_value();
    target_ = std::move(target);
    anim_.setDuration(duration);
    anim_.forward(0.0, std::move(done));
  }
  bool running() const { return anim_.isAnimating(); }
  // Expires with the glide: work queued for a later frame may outlive the page that owns it.
  std::weak_ptr<const char> watch() const { return token_; }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
  WidgetTickerProvider ticks_;
  AnimationController anim_;
  Glib::RefPtr<Gtk::Adjustment> adj_;
  double from_ = 0;
  std::function<std::optional<double>()> target_;
};

namespace {

double clampedScroll(const Glib::RefPtr<Gtk::Adjustment>& adj, double v) {
  return std::clamp(v, adj->get_lower(),
                    std::max(adj->get_lower(), adj->get_upper() - adj->get_page_size()));
}

Color readable(Color c) {
  return AppTheme::readableOnDark(c);
}

Gtk::Label* txt(const std::string& s, double size, int weight, Color colour) {
  return todayText(s, size, weight, colour, 1, false);
}

Gtk::Label* wrapped(const std::string& s, double size, int weight, Color colour) {
  return todayText(s, size, weight, colour, 0, true);
}

Gtk::Box* hbox(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
}
Gtk::Box* vbox(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

Gtk::Widget* glyph(char32_t code, double size, Color colour) {
  auto* g = Gtk::make_managed<GlyphIcon>(code, size, colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  return g;
}

// A pill: icon, one-line label and, as a dropdown, a small chevron. Selected chips take the
// accent's wash and edge.
Gtk::Widget* ligaChip(const std::string& label, char32_t iconCode, bool selected, Color accent,
                      std::function<void()> onTap, bool dropdown = false,
                      const std::string& name = {}) {
  const Color ink = selected ? readable(accent) : kSecondary;
  auto* inner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  inner->setPadding(EdgeInsets::symmetric(12, 7));
  inner->setPainter([selected, accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, selected ? accent.withOpacity(0.16) : kPanel);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, selected ? accent.withOpacity(0.55) : kPanelBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  inner->box().pack_start(*glyph(iconCode, 14, ink), false, false);
  auto* l = txt(label, 13, selected ? 700 : 500, ink);
  inner->box().pack_start(*l, false, true);
  if (dropdown) inner->box().pack_start(*glyph(liga_icon::kChevronDown, 12, ink), false, false);
  auto* chip = Gtk::make_managed<TodayPressable>(*inner, std::move(onTap), 999, label);
  if (!name.empty()) chip->set_name(name);
  chip->set_valign(Gtk::ALIGN_CENTER);
  return chip;
}

Gtk::Widget* ligaBar(double value, Color colour, double height) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(-1, static_cast<int>(height));
  const double v = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
  d->signal_draw().connect([d, v, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    const double w = d->get_allocated_width(), h = d->get_allocated_height();
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, kTrack);
    cairo_fill(c);
    if (v > 0) {
      canvas::roundedRect(c, 0, 0, std::max(h, w * v), h, h / 2);
      canvas::setColour(c, colour);
      cairo_fill(c);
    }
    return true;
  });
  return d;
}

Gtk::Widget* medal(int64_t position, double size) {
  const char* asset = position == 1   ? "assets/bradges/medal-gold.svg"
                      : position == 2 ? "assets/bradges/medal-silver.svg"
                                      : "assets/bradges/medal-bronze.svg";
  if (auto bytes = readAsset(asset)) {
    auto* svg = Gtk::make_managed<SvgImage>(*bytes, size, size);
    svg->set_name("liga-medal");
    svg->set_halign(Gtk::ALIGN_CENTER);
    svg->set_valign(Gtk::ALIGN_CENTER);
    return svg;
  }
  return txt(std::to_string(position) + "º", 14, 700, kAccent);
}

Color podiumColour(int64_t position) {
  return position == 1 ? kAccent : position == 2 ? kSilver : kBronze;
}

Gtk::Widget* tierLabel(int index) {
  auto* row = hbox(5);
  row->pack_start(*glyph(tierIcon(index), 13, tierColour(index)), false, false);
  row->pack_start(*txt(ligaTierFromIndex(index).name, 12.5, 600, readable(tierColour(index))),
                  false, false);
  row->set_valign(Gtk::ALIGN_CENTER);
  return row;
}

Gtk::Widget* avatarOf(const RankingEntry& e, double size, std::optional<Color> ring) {
  UserAvatarOptions opts;
  if (ring) {
    opts.showBorder = true;
    opts.borderColor = *ring;
    opts.borderWidth = 2;
  }
  auto* a = Gtk::make_managed<UserAvatarWidget>(e.userId, e.displayName(), size, opts);
  a->set_valign(Gtk::ALIGN_CENTER);
  a->set_halign(Gtk::ALIGN_CENTER);
  return a;
}

Gtk::Widget* nameOf(const RankingEntry& e, Color colour, double size) {
  NameTextSettings ns;
  ns.cssClass = size >= 15 ? "title-medium" : "title-small";
  ns.colour = colour;
  return Gtk::make_managed<UserNameWidget>(e.displayName(), e.nameStyle, ns);
}

// Fixed column widths of the wide table, shared by the header and the rows.
constexpr char32_t kMenuGlyph = 0xE0B6;  // ellipsis
constexpr int kPosWidth = 40, kTierWidth = 110, kStreakWidth = 90, kXpWidth = 120;

// One board row, windowless; keeps its painted image while nothing in it changes.
class LigaRowCard : public Surface {
 public:
  LigaRowCard() : Surface(Gtk::ORIENTATION_HORIZONTAL, 12) {
    set_name("liga-row");
    setPadding(EdgeInsets::symmetric(16, 10));
    setRasterCached(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, kPanel);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
      if (own_) {
        canvas::setColour(cr, kAccent.withOpacity(0.07));
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        canvas::setColour(cr, kAccent);
        cairo_rectangle(cr, 0, 0, 3, h);
        cairo_fill(cr);
      }
      if (hovered() && tappable()) {
        canvas::setColour(cr, palette::kWhiteA0A);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
      }
      if (!last_) {
        canvas::setColour(cr, kPanelBorder);
        cairo_rectangle(cr, 16, h - 1, w - 32, 1);
        cairo_fill(cr);
      }
    });
  }

  void bindEntry(const RankingEntry& e, bool wide, bool showTier, bool last,
                 std::function<void()> onTap, std::function<void()> onMenu = {}) {
    // What decides the row's widgets; rows alike in it are refilled in place as the board
    // scrolls, so a bind sets texts instead of building a row anew.
    const std::string shape =
        std::string(wide ? "w" : "n") + (showTier ? "t" : "") + (e.isCurrentUser ? "o" : "") +
        (e.username.empty() ? "" : "u") + (e.currentStreak >= 1 ? "s" : "") + (onMenu ? "m" : "") +
        (menuColumn_ ? "c" : "") +
        (e.position >= 1 && e.position <= 3 ? std::to_string(e.position) : std::string("p"));
    last_ = last;
    onMenu_ = std::move(onMenu);
    if (shape != shape_ || box().get_children().empty()) {
      build(e, wide, showTier);
      shape_ = shape;
    } else {
      refill(e);
    }
    const bool tappable = static_cast<bool>(onTap);
    setHoverable(tappable);
    setCursorName(tappable ? "pointer" : "");
    setOnTap(std::move(onTap));
    AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
    if (atk) {
      const std::string spoken =
          std::to_string(e.position) + "º " + e.displayName() + ", " + e.xpExactLabel();
      atk_object_set_name(atk, tappable ? spoken.c_str() : "");
    }
    invalidatePaint();
    queue_resize();
  }

  bool own() const { return own_; }
  // The owner's view keeps a column for the member menu on every row.
  void setMenuColumn(bool on) { menuColumn_ = on; }

 private:
  void build(const RankingEntry& e, bool wide, bool showTier) {
    for (auto* ch : box().get_children()) {
      box().remove(*ch);
      delete ch;
    }
    own_ = e.isCurrentUser;
    posLabel_ = nullptr;
    second_ = nullptr;
    streakLabel_ = nullptr;
    tierHolder_ = nullptr;
    shownTier_ = e.tier;
    auto* pos = hbox(0);
    pos->set_size_request(kPosWidth, -1);
    if (e.position >= 1 && e.position <= 3) {
      pos->pack_start(*medal(e.position, 28), true, true);
    } else {
      posLabel_ = txt(std::to_string(e.position) + "º", 14, 700, kSecondary);
      posLabel_->set_halign(Gtk::ALIGN_CENTER);
      pos->pack_start(*posLabel_, true, true);
    }
    box().pack_start(*pos, false, false);
    auto* avatar = avatarOf(e, 40, own_ ? std::optional<Color>(kAccent) : std::nullopt);
    avatar_ = static_cast<UserAvatarWidget*>(avatar);
    box().pack_start(*avatar, false, false);
    auto* mid = vbox(1);
    mid->set_valign(Gtk::ALIGN_CENTER);
    auto* nameRow = hbox(6);
    name_ = static_cast<UserNameWidget*>(nameOf(e, own_ ? kAccent : kText, 14));
    nameRow->pack_start(*name_, false, true);
    if (own_) {
      auto* tag = Gtk::make_managed<Surface>();
      tag->setPadding(EdgeInsets::symmetric(6, 1));
      tag->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, kAccent.withOpacity(0.18));
        cairo_fill(cr);
      });
      tag->box().pack_start(*txt("você", 10, 700, kAccent), false, false);
      tag->set_valign(Gtk::ALIGN_CENTER);
      nameRow->pack_start(*tag, false, false);
    }
    mid->pack_start(*nameRow, false, false);
    if (!e.username.empty()) {
      second_ = txt(secondLine(e), 12, 400, kMuted);
      second_->set_ellipsize(Pango::ELLIPSIZE_END);
      mid->pack_start(*second_, false, false);
    }
    box().pack_start(*mid, true, true);
    const Color xpColour = own_ ? kAccent : kText;
    auto streak = [&]() -> Gtk::Widget* {
      auto* s = hbox(4);
      if (e.currentStreak >= 1) {
        s->pack_start(*glyph(today_icon::kStreak, 13, kWarning), false, false);
        streakLabel_ = txt(ligaStreakLabel(e.currentStreak), 12, 600, kWarning);
        s->pack_start(*streakLabel_, false, false);
      }
      return s;
    };
    if (wide) {
      if (showTier) {
        tierHolder_ = hbox(0);
        tierHolder_->set_size_request(kTierWidth, -1);
        tierHolder_->pack_start(*tierLabel(e.tier), false, false);
        box().pack_start(*tierHolder_, false, false);
      }
      auto* s = streak();
      s->set_size_request(kStreakWidth, -1);
      s->set_valign(Gtk::ALIGN_CENTER);
      box().pack_start(*s, false, false);
      xp_ = txt(e.xpExactLabel(), 14, 700, xpColour);
      xp_->set_size_request(kXpWidth, -1);
      xp_->set_xalign(1);
      box().pack_start(*xp_, false, false);
    } else {
      auto* end = vbox(2);
      end->set_valign(Gtk::ALIGN_CENTER);
      xp_ = txt(e.xpExactLabel(), 14, 700, xpColour);
      xp_->set_xalign(1);
      end->pack_start(*xp_, false, false);
      if (e.currentStreak >= 1) {
        auto* s = streak();
        s->set_halign(Gtk::ALIGN_END);
        end->pack_start(*s, false, false);
      }
      box().pack_start(*end, false, false);
    }
    if (onMenu_) {
      // The button outlives the member it was built for: it opens the one bound now.
      auto* menu = Gtk::make_managed<TodayPressable>(
          *glyph(kMenuGlyph, 18, kSecondary),
          [this] {
            if (auto open = onMenu_) open();
          },
          10, std::string("Opções do membro"));
      menu->set_name("liga-member-menu-button");
      menu->setPadding(EdgeInsets::all(8));
      menu->set_valign(Gtk::ALIGN_CENTER);
      OverlayHost::attachTooltip(*menu, "Opções do membro");
      box().pack_start(*menu, false, false);
    } else if (menuColumn_) {
      auto* blank = Gtk::make_managed<Gtk::Box>();
      blank->set_size_request(34, -1);
      box().pack_start(*blank, false, false);
    }
    box().show_all();
  }

  void refill(const RankingEntry& e) {
    if (posLabel_) posLabel_->set_text(std::to_string(e.position) + "º");
    avatar_->setUser(e.userId, e.displayName());
    name_->setName(e.displayName());
    name_->setNameStyle(e.nameStyle);
    if (second_) second_->set_text(secondLine(e));
    if (streakLabel_) streakLabel_->set_text(ligaStreakLabel(e.currentStreak));
    xp_->set_text(e.xpExactLabel());
    if (tierHolder_ && shownTier_ != e.tier) {
      for (auto* ch : tierHolder_->get_children()) {
        tierHolder_->remove(*ch);
        delete ch;
      }
      auto* t = tierLabel(e.tier);
      tierHolder_->pack_start(*t, false, false);
      t->show_all();
      shownTier_ = e.tier;
    }
  }

  static std::string secondLine(const RankingEntry& e) {
    std::string second = "@" + e.username;
    if (e.stateCode && !e.stateCode->empty()) second += " · " + *e.stateCode;
    return second;
  }

  bool own_ = false, last_ = false, menuColumn_ = false;
  std::string shape_;
  std::function<void()> onMenu_;
  // The widgets a refill sets; those the shape leaves out are null.
  Gtk::Label *posLabel_ = nullptr, *second_ = nullptr, *streakLabel_ = nullptr, *xp_ = nullptr;
  UserAvatarWidget* avatar_ = nullptr;
  UserNameWidget* name_ = nullptr;
  Gtk::Box* tierHolder_ = nullptr;
  int shownTier_ = 0;
};

Gtk::Widget* panelOf(Gtk::Widget& content, std::optional<Color> stripe = std::nullopt,
                     EdgeInsets padding = EdgeInsets::all(18)) {
  TodayPanel::Style st;
  st.padding = padding;
  st.stripe = stripe;
  return Gtk::make_managed<TodayPanel>(content, st);
}

Gtk::Widget* infoText(char32_t code, const std::string& s, bool strong) {
  auto* row = hbox(6);
  const Color c = strong ? kSecondary : kMuted;
  row->pack_start(*glyph(code, 13, c), false, false);
  auto* l = txt(s, 12.5, strong ? 600 : 400, c);
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*l, false, true);
  row->set_valign(Gtk::ALIGN_CENTER);
  return row;
}

Gtk::Widget* periodSwitch(LigaPeriod period, const LigaActions& a) {
  auto* row = hbox(6);
  row->set_name("liga-period-switch");
  row->set_valign(Gtk::ALIGN_CENTER);
  for (auto [p, label] :
       {std::pair{LigaPeriod::week, "Semana"}, std::pair{LigaPeriod::all, "Geral"}}) {
    const bool on = p == period;
    auto* inner = Gtk::make_managed<Surface>();
    inner->setPadding(EdgeInsets::symmetric(14, 7));
    inner->setPainter([on](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
      canvas::setColour(cr, on ? kAccent.withOpacity(0.16) : kPanel);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, on ? kAccent.withOpacity(0.55) : kPanelBorder);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    inner->box().pack_start(*txt(label, 13, on ? 700 : 500, on ? kAccent : kSecondary), false,
                            false);
    auto setPeriod = a.setPeriod;
    const LigaPeriod target = p;
    auto* seg = Gtk::make_managed<TodayPressable>(
        *inner,
        [setPeriod, target] {
          if (setPeriod) setPeriod(target);
        },
        10, std::string(label));
    seg->set_name(std::string("liga-period-") + ligaPeriodName(p));
    row->pack_start(*seg, false, false);
  }
  OverlayHost::attachTooltip(*row, "Semana (S) · Geral (G)");
  return row;
}

Gtk::Widget* header(const LigaSnapshot& s, const LigaActions& a, bool wide) {
  auto* row = hbox(12);
  row->set_name("liga-header");
  auto* titles = vbox(2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  if (wide) {
    const std::string over = s.period == LigaPeriod::week && s.summary
                                 ? "Semana de " + ligaWeekRange(s.summary->weekStart)
                                 : "Desde o começo";
    titles->pack_start(*todayEyebrow(over, kAccent), false, false);
  }
  titles->pack_start(*txt("Liga", wide ? 28 : 24, 800, kText), false, false);
  row->pack_start(*titles, true, true);
  row->pack_start(*periodSwitch(s.period, a), false, false);
  if (wide) {
    auto refresh = a.refresh;
    auto* b = todayGhostButton("Atualizar", liga_icon::kRefresh, [refresh] {
      if (refresh) spawn(refresh());
    });
    b->set_name("liga-refresh");
    b->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*b, "Atualizar (R)");
    row->pack_start(*b, false, false);
  }
  return row;
}

}  // namespace

// The selection the narrow scope bar last showed and where its row rested.
struct LigaScopeReveal {
  std::optional<std::string> key;
  double value = 0;
};

namespace {

std::string scopeSelectionKey(const LigaSnapshot& s) {
  return std::string(ligaScopeName(s.scope)) + ":" +
         (s.scope == LigaScope::privada && s.league ? s.league->id : std::string("null"));
}

// `glide` belongs to the page, which outlives its bars.
Gtk::Widget* scopeBar(const LigaSnapshot& s, const LigaActions& a, bool wide,
                      const std::shared_ptr<LigaScopeReveal>& reveal, LigaGlide* glide) {
  auto setScope = a.setScope;
  auto scopeChip = [&](LigaScope scope, const std::string& label, char32_t code) {
    return ligaChip(
        label, code, s.scope == scope, kAccent,
        [setScope, scope] {
          if (setScope) setScope(scope);
        },
        false, std::string("liga-scope-") + ligaScopeName(scope));
  };
  std::vector<Gtk::Widget*> chips{
      scopeChip(LigaScope::nacional, "Brasil", liga_icon::kNational),
      scopeChip(LigaScope::estadual, ligaStateChipLabel(s), liga_icon::kState),
      scopeChip(LigaScope::liga, "Minha Liga", tierIcon(s.summary ? s.summary->tier : 0)),
      scopeChip(LigaScope::amigos, "Seguindo", liga_icon::kFollowing)};
  for (const auto& league : s.myLeagues) {
    const bool selected = s.scope == LigaScope::privada && s.league && s.league->id == league.id;
    if (wide && !selected) continue;
    auto select = a.selectLeague;
    const std::string id = league.id;
    chips.push_back(ligaChip(
        league.name, liga_icon::kPrivate, selected, kPurple,
        [select, id] {
          if (select) select(id);
        },
        false, "liga-league-chip"));
  }
  if (wide) {
    // Four scope chips and at most the selected league's: one line beside the side column.
    auto* row = hbox(8);
    for (auto* c : chips) row->pack_start(*c, false, false);
    row->set_name("liga-scope-bar");
    return row;
  }
  {
    // The add chip opens its menu; the chip itself takes no tap of its own.
    auto create = a.createLeague, join = a.joinLeague;
    auto holder = std::make_shared<Gtk::Widget*>(nullptr);
    auto* add = ligaChip(
        "Liga", liga_icon::kPlus, false, kPurple,
        [holder, create, join] {
          if (!*holder) return;
          OverlayHost::MenuItem createItem, joinItem;
          createItem.label = "Criar liga";
          createItem.icon = liga_icon::kPlus;
          createItem.onActivate = [create] {
            if (create) create();
          };
          joinItem.label = "Entrar com código";
          joinItem.icon = liga_icon::kJoin;
          joinItem.onActivate = [join] {
            if (join) join();
          };
          OverlayHost::showMenu(**holder, {createItem, joinItem});
        },
        false, "liga-add-league");
    *holder = add;
    OverlayHost::attachTooltip(*add, "Ligas privadas");
    chips.push_back(add);
  }
  auto* row = hbox(8);
  // Whole labels: an ellipsised chip let the row squeeze into the window instead of scrolling,
  // and the last chips were cut.
  std::function<void(Gtk::Widget&)> whole = [&whole](Gtk::Widget& w) {
    if (auto* l = dynamic_cast<Gtk::Label*>(&w)) l->set_ellipsize(Pango::ELLIPSIZE_NONE);
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
      for (Gtk::Widget* child : c->get_children()) whole(*child);
  };
  for (auto* c : chips) {
    whole(*c);
    row->pack_start(*c, false, false);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The chips keep their whole labels; the row scrolls sideways instead.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_overlay_scrolling(true);
  scroller->add(*row);
  scroller->set_name("liga-scope-bar");
  // A mouse's wheel turns up and down: over the bar it moves the chips sideways while they can
  // move that way, and scrolls the page past either end.
  scroller->add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  scroller->signal_scroll_event().connect(
      [scroller](GdkEventScroll* e) {
        double dy = 0;
        if (e->direction == GDK_SCROLL_SMOOTH) {
          if (e->delta_x != 0) return false;  // a sideways wheel or touchpad: the usual way
          dy = e->delta_y;
        } else if (!(e->state & GDK_SHIFT_MASK)) {
          if (e->direction == GDK_SCROLL_DOWN) dy = 1;
          if (e->direction == GDK_SCROLL_UP) dy = -1;
        }
        if (dy == 0) return false;
        auto adj = scroller->get_hadjustment();
        const double end = adj->get_upper() - adj->get_page_size();
        const double v = adj->get_value();
        if ((dy > 0 && v >= end) || (dy < 0 && v <= adj->get_lower())) return false;
        const double step = std::max(48.0, std::pow(adj->get_page_size(), 2.0 / 3.0));
        adj->set_value(std::clamp(v + dy * step, adj->get_lower(), end));
        return true;
      },
      false);
  // The selected chip comes into view once the row is laid out.
  int selectedIndex = int(s.scope);
  if (s.scope == LigaScope::privada) {
    selectedIndex = 0;
    for (size_t i = 0; i < s.myLeagues.size(); ++i)
      if (s.league && s.myLeagues[i].id == s.league->id) selectedIndex = 4 + int(i);
  }
  Gtk::Widget* target = chips[std::clamp(selectedIndex, 0, int(chips.size()) - 1)];
  // A bar built again for the same selection (another period, a reload) stays where it rested;
  // a new selection, or the first showing, glides its chip to the centre.
  const std::string key = scopeSelectionKey(s);
  const bool glideIn = reveal->key != key;
  reveal->key = key;
  auto adj = scroller->get_hadjustment();
  auto alive = widgetLifetime(*scroller);
  auto centred = [adj, target] {
    const auto al = target->get_allocation();
    return clampedScroll(adj, al.get_x() + al.get_width() / 2.0 - adj->get_page_size() / 2.0);
  };
  auto placed = std::make_shared<bool>(false);
  const double rested = reveal->value;
  Gtk::Adjustment* moved = adj.get();
  adj->signal_value_changed().connect([moved, reveal, alive] {
    if (alive) reveal->value = moved->get_value();
  });
  auto width = std::make_shared<int>(-1);
  const std::weak_ptr<const char> glideAlive = glide->watch();
  scroller->signal_size_allocate().connect(
      [target, alive, adj, glide, glideAlive, centred, placed, glideIn, rested,
       width](Gtk::Allocation& a) {
        if (!alive || glideAlive.expired() || target->get_allocation().get_width() <= 1 ||
            glide->running())
          return;
        const bool newWidth = a.get_width() != *width;
        *width = a.get_width();
        if (*placed) {
          // A new width: the chip stays centred. Any other layout leaves the row where the
          // student scrolled it.
          if (!newWidth) return;
          const double v = centred();
          if (std::abs(adj->get_value() - v) > 0.5) adj->set_value(v);
          return;
        }
        *placed = true;
        adj->set_value(clampedScroll(adj, glideIn ? rested : centred()));
        if (!glideIn) return;
        // After the frame that shows the bar.
        beforeNextFrame([alive, glide, glideAlive, adj, centred] {
          if (!alive || glideAlive.expired()) return;
          glide->run(adj, std::chrono::milliseconds(250),
                     [alive, centred]() -> std::optional<double> {
                       if (!alive) return std::nullopt;
                       return centred();
                     });
        });
      },
      true);
  return scroller;
}

Gtk::Widget* contextBar(const LigaSnapshot& s, const LigaActions& a, int64_t nowMs) {
  auto* row = hbox(12);
  row->set_name("liga-context-bar");
  Gtk::Widget* first = nullptr;
  switch (s.scope) {
    case LigaScope::nacional:
      first = infoText(liga_icon::kNational, "Todos os alunos do Brasil", true);
      break;
    case LigaScope::estadual: {
      auto* col = hbox(10);
      std::optional<std::string> shown = s.stateCode ? s.stateCode : s.myState;
      const std::string label = shown ? brStateName(*shown) : "Escolher estado";
      auto pick = a.pickState;
      col->pack_start(*ligaChip(
                          label, liga_icon::kState, true, kAccent,
                          [pick] {
                            if (pick) pick();
                          },
                          true, "liga-state-control"),
                      false, false);
      if (s.myState && shown && *s.myState != *shown)
        col->pack_start(*txt("Você não é deste estado", 12.5, 500, kNewsBlue), false, false);
      first = col;
      break;
    }
    case LigaScope::liga: {
      const int tier = ligaShownTier(s);
      auto ladder = a.openLadder;
      first = ligaChip(
          std::string("Liga ") + ligaTierFromIndex(tier).name, tierIcon(tier), true,
          tierColour(tier),
          [ladder] {
            if (ladder) ladder();
          },
          true, "liga-tier-control");
      break;
    }
    case LigaScope::amigos:
      first = infoText(liga_icon::kFollowing, "Você e quem você segue", true);
      break;
    case LigaScope::privada:
      first = infoText(liga_icon::kPrivate, s.league ? s.league->name : "Liga privada", true);
      break;
  }
  row->pack_start(*first, false, true);
  auto* info = hbox(14);
  if (s.board) {
    if (s.period == LigaPeriod::week && s.board->weekEndsAt)
      info->pack_start(
          *infoText(liga_icon::kCountdown,
                    "Fecha em " + ligaCountdown(s.board->weekEndsAt->epochMs(), nowMs), false),
          false, false);
    if (s.board->participants > 0)
      info->pack_start(
          *infoText(liga_icon::kFollowing, ligaParticipantsLabel(s.board->participants), false),
          false, false);
  }
  row->pack_end(*info, false, false);
  return row;
}

Gtk::Widget* notice(const LigaActions& a) {
  auto* row = hbox(12);
  row->pack_start(*glyph(liga_icon::kInfo, 18, readable(kNewsBlue)), false, false);
  row->pack_start(*wrapped("Você está fora dos rankings, então não aparece no placar de "
                           "ninguém. Dá para mudar nas configurações.",
                           13, 400, kSecondary),
                  true, true);
  auto open = a.openSettings;
  auto* b = todayGhostButton("Configurar", std::nullopt, [open] {
    if (open) open();
  });
  b->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*b, false, false);
  auto* p = panelOf(*row, kNewsBlue, EdgeInsets::all(14));
  p->set_name("liga-hidden-notice");
  return p;
}

Gtk::Widget* codeBox(const PrivateLeague& league, const LigaActions& a) {
  auto* row = hbox(12);
  row->set_name("liga-code-box");
  auto* col = vbox(2);
  col->pack_start(*todayEyebrow("CÓDIGO DE ENTRADA", kMuted), false, false);
  auto* code = txt(league.codeLabel(), 22, 800, kText);
  code->set_selectable(true);
  code->set_name("liga-code");
  col->pack_start(*code, false, false);
  row->pack_start(*col, true, true);
  auto copy = a.copyCode;
  auto* b = Gtk::make_managed<TodayPressable>(
      *glyph(liga_icon::kCopy, 18, kSecondary),
      [copy, league] {
        if (copy) copy(league);
      },
      10, std::string("Copiar código"));
  b->set_name("liga-copy-code");
  b->setPadding(EdgeInsets::all(10));
  b->set_valign(Gtk::ALIGN_CENTER);
  OverlayHost::attachTooltip(*b, "Copiar código");
  row->pack_start(*b, false, false);
  auto share = a.shareCode;
  auto* sb = Gtk::make_managed<TodayPressable>(
      *glyph(liga_icon::kShare, 18, kSecondary),
      [share, league] {
        if (share) share(league);
      },
      10, std::string("Compartilhar"));
  sb->set_name("liga-share-code");
  sb->setPadding(EdgeInsets::all(10));
  sb->set_valign(Gtk::ALIGN_CENTER);
  OverlayHost::attachTooltip(*sb, "Compartilhar");
  row->pack_start(*sb, false, false);
  return row;
}

Gtk::Widget* leagueHeader(const PrivateLeague& league, const LigaActions& a) {
  auto* col = vbox(14);
  auto* row = hbox(12);
  row->pack_start(*todayIconChip(liga_icon::kPrivate, kPurple, 40), false, false);
  auto* texts = vbox(2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* name = txt(league.name, 16, 700, kText);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(*name, false, false);
  std::string line =
      std::to_string(league.memberCount) + " de " + std::to_string(league.maxMembers) + " membros";
  if (league.isOwner()) line += " · você é o dono";
  texts->pack_start(*txt(line, 12.5, 400, kMuted), false, false);
  row->pack_start(*texts, true, true);
  auto manage = a.manageLeague;
  auto* b =
      todayGhostButton(league.isOwner() ? "Gerenciar" : "Opções", std::nullopt, [manage, league] {
        if (manage) manage(league);
      });
  b->set_name("liga-manage-league");
  b->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*b, false, false);
  col->pack_start(*row, false, false);
  if (league.isOwner() && league.code && !league.code->empty())
    col->pack_start(*codeBox(league, a), false, false);
  auto* p = panelOf(*col, kPurple, EdgeInsets::all(16));
  p->set_name("liga-league-header");
  return p;
}

Gtk::Widget* podiumCard(const RankingEntry& e, bool wide, bool first, const LigaActions& a) {
  const Color accent = podiumColour(e.position);
  auto* col = vbox(6);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->pack_start(*medal(e.position, first ? 40 : 32), false, false);
  col->pack_start(*avatarOf(e, first ? 64 : 52, e.isCurrentUser ? kAccent : accent), false, false);
  auto* name = nameOf(e, e.isCurrentUser ? kAccent : kText, 14);
  name->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*name, false, false);
  auto* xp = txt(e.xpExactLabel(), 13, 700, readable(accent));
  xp->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*xp, false, false);
  if (wide) {
    auto* t = tierLabel(e.tier);
    t->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*t, false, false);
  }
  auto* inner = Gtk::make_managed<Surface>();
  inner->setPadding(EdgeInsets::symmetric(10, first ? 22 : 14));
  const bool own = e.isCurrentUser;
  inner->setPainter([accent, own](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
    canvas::setColour(cr, kPanel);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, own ? kAccent.withOpacity(0.7) : kPanelBorder);
    cairo_set_line_width(cr, own ? 1.5 : 1);
    cairo_stroke(cr);
    cairo_save(cr);
    canvas::roundedRect(cr, 0, 0, w, h, 16);
    cairo_clip(cr);
    canvas::setColour(cr, accent);
    cairo_rectangle(cr, 0, 0, w, 4);
    cairo_fill(cr);
    cairo_restore(cr);
  });
  inner->box().pack_start(*col, true, true);
  std::function<void()> tap;
  if (a.canOpenProfile && a.canOpenProfile(e)) {
    auto open = a.openProfile;
    tap = [open, e] { open(e); };
  }
  auto* card = Gtk::make_managed<TodayPressable>(
      *inner, std::move(tap), 16, std::to_string(e.position) + "º, " + e.displayName());
  card->set_name("liga-podium-card");
  card->set_valign(Gtk::ALIGN_END);
  return card;
}

Gtk::Widget* podium(const RankingData& b, bool wide, const LigaActions& a) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, wide ? 16 : 8);
  row->set_homogeneous(true);
  row->set_name("liga-podium");
  row->pack_start(*podiumCard(b.entries[1], wide, false, a), true, true);
  row->pack_start(*podiumCard(b.entries[0], wide, true, a), true, true);
  row->pack_start(*podiumCard(b.entries[2], wide, false, a), true, true);
  row->set_margin_bottom(4);
  return row;
}

Gtk::Widget* tableHeader(bool weekly, bool showTier) {
  auto* row = hbox(12);
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_top(8);
  row->set_margin_bottom(2);
  auto cap = [](const std::string& s, int width, float xalign) {
    auto* l = todayEyebrow(s, kMuted);
    if (width > 0) l->set_size_request(width, -1);
    l->set_xalign(xalign);
    return l;
  };
  row->pack_start(*cap("#", kPosWidth, 0.5), false, false);
  auto* aluno = cap("ALUNO", -1, 0);
  row->pack_start(*aluno, true, true);
  if (showTier) row->pack_start(*cap("LIGA", kTierWidth, 0), false, false);
  row->pack_start(*cap("OFENSIVA", kStreakWidth, 0), false, false);
  row->pack_start(*cap(weekly ? "XP DA SEMANA" : "XP TOTAL", kXpWidth, 1), false, false);
  row->set_name("liga-table-header");
  return row;
}

Gtk::Widget* yourPosition() {
  auto* row = hbox(10);
  row->set_name("liga-your-position");
  row->set_margin_top(12);
  row->set_margin_bottom(8);
  auto line = [] {
    auto* d = Gtk::make_managed<Gtk::DrawingArea>();
    d->set_size_request(-1, 1);
    d->set_valign(Gtk::ALIGN_CENTER);
    d->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), kStrongBorder);
      cr->paint();
      return true;
    });
    return d;
  };
  row->pack_start(*line(), true, true);
  row->pack_start(*txt("Sua posição", 12, 600, kMuted), false, false);
  row->pack_start(*line(), true, true);
  return row;
}

Gtk::Widget* loadMoreLine(const LigaSnapshot& s, const LigaActions& a) {
  auto* col = vbox(8);
  col->set_name("liga-load-more");
  col->set_margin_top(12);
  col->set_margin_bottom(8);
  auto* l = txt("Mostrando " + std::to_string(s.board->entries.size()) + " de " +
                    std::to_string(s.board->participants),
                12.5, 500, kMuted);
  l->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*l, false, false);
  if (s.loadingMore) {
    auto* sp = Gtk::make_managed<ArcSpinner>(20, 2.5, kAccent);
    sp->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*sp, false, false);
  } else {
    auto more = a.loadMore;
    auto* b = todayGhostButton("Ver mais", std::nullopt, [more] {
      if (more) more();
    });
    b->set_name("liga-see-more");
    b->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*b, false, false);
  }
  return col;
}

Gtk::Widget* emptyBoard(const LigaSnapshot& s, const LigaActions& a) {
  const LigaEmptyState e = ligaEmptyState(s);
  char32_t code = today_icon::kLeague;
  Color colour = kAccent;
  Gtk::Widget* action = nullptr;
  switch (e.kind) {
    case LigaEmptyKind::failed: {
      colour = kMuted;
      code = liga_icon::kRefresh;
      auto refresh = a.refresh;
      action = todayGhostButton(e.actionLabel, liga_icon::kRefresh, [refresh] {
        if (refresh) spawn(refresh());
      });
      break;
    }
    case LigaEmptyKind::noState: {
      code = liga_icon::kState;
      auto pick = a.pickState;
      action = todayGhostButton(e.actionLabel, std::nullopt, [pick] {
        if (pick) pick();
      });
      break;
    }
    case LigaEmptyKind::privada:
      colour = kPurple;
      code = liga_icon::kPrivate;
      break;
    case LigaEmptyKind::amigos: {
      code = liga_icon::kFollowing;
      if (a.openFollowing) {
        auto open = a.openFollowing;
        action = todayGhostButton(e.actionLabel, std::nullopt, [open] { open(); });
      }
      break;
    }
    case LigaEmptyKind::allTime:
      break;
    case LigaEmptyKind::week: {
      auto practice = a.openPractice;
      TodayButtonLook look;
      look.label = e.actionLabel;
      look.onTap = [practice] {
        if (practice) practice();
      };
      action = todayPrimaryButton(look);
      break;
    }
  }
  if (action) action->set_halign(Gtk::ALIGN_CENTER);
  auto* block = Gtk::make_managed<AppEmptyState>(
      e.title, e.message.empty() ? std::nullopt : std::optional<std::string>(e.message), code,
      colour, action, EdgeInsets::symmetric(24, 36));
  auto* p = panelOf(*block, std::nullopt, EdgeInsets::all(8));
  p->set_name("liga-empty");
  return p;
}

Gtk::Widget* skeletonRow() {
  auto* row = hbox(12);
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_top(12);
  row->set_margin_bottom(12);
  auto* pos = Gtk::make_managed<SkeletonBox>(28, 14, 4);
  pos->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*pos, false, false);
  auto* av = Gtk::make_managed<SkeletonBox>(40, 40, 20);
  row->pack_start(*av, false, false);
  auto* lines = vbox(6);
  lines->set_valign(Gtk::ALIGN_CENTER);
  lines->pack_start(*Gtk::make_managed<SkeletonBox>(150, 13, 4), false, false);
  lines->pack_start(*Gtk::make_managed<SkeletonBox>(90, 11, 4), false, false);
  row->pack_start(*lines, true, true);
  auto* xp = Gtk::make_managed<SkeletonBox>(70, 16, 4);
  xp->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*xp, false, false);
  row->set_name("liga-skeleton");
  return row;
}

Gtk::Widget* rankStat(const std::string& label, const std::optional<LeagueRankSlot>& slot) {
  auto* col = vbox(1);
  const bool shown = slot && slot->pos;
  auto* v = txt(shown ? std::to_string(*slot->pos) + "º" : "—", 18, 800, kText);
  v->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*v, false, false);
  auto* l = txt(label, 12, 500, kMuted);
  l->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*l, false, false);
  if (shown && slot->total > 0) {
    auto* t = txt("de " + std::to_string(slot->total), 11, 400, kMuted);
    t->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*t, false, false);
  }
  return col;
}

Gtk::Widget* fact(char32_t code, const std::string& label, const std::string& value) {
  auto* col = vbox(2);
  auto* top = hbox(5);
  top->pack_start(*glyph(code, 13, kMuted), false, false);
  top->pack_start(*txt(label, 12, 500, kMuted), false, false);
  col->pack_start(*top, false, false);
  col->pack_start(*txt(value, 15, 700, kText), false, false);
  return col;
}

Gtk::Widget* deltaPill(int64_t delta) {
  const Color c = delta > 0 ? kSuccess : kDanger;
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 2);
  pill->setPadding(EdgeInsets::symmetric(6, 2));
  pill->setPainter([c](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, c.withOpacity(0.16));
    cairo_fill(cr);
  });
  pill->box().pack_start(*glyph(delta > 0 ? today_icon::kArrowUp : today_icon::kArrowDown, 11, c),
                         false, false);
  pill->box().pack_start(*txt(std::to_string(std::llabs(delta)), 11, 700, c), false, false);
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->set_name("liga-delta");
  return pill;
}

Gtk::Widget* meCard(const LigaSnapshot& s, const LigaActions& a, bool showRanks, int64_t nowMs) {
  if (!s.summary) {
    auto* col = vbox(10);
    col->pack_start(*Gtk::make_managed<SkeletonBox>(160, 18, 6), false, false);
    col->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 10, 5), false, false);
    col->pack_start(*Gtk::make_managed<SkeletonBox>(120, 14, 6), false, false);
    auto* p = panelOf(*col);
    p->set_name("liga-me-card");
    return p;
  }
  const LeagueSummary& sum = *s.summary;
  const LigaTier& tier = ligaTierFromIndex(sum.tier);
  const Color tc = tierColour(sum.tier);
  const auto me = s.board ? s.board->me() : std::nullopt;
  auto* col = vbox(12);
  auto* head = hbox(12);
  head->pack_start(*todayIconChip(tierIcon(sum.tier), tc, 44), false, false);
  auto* names = vbox(2);
  names->set_valign(Gtk::ALIGN_CENTER);
  names->pack_start(*txt(std::string("Liga ") + tier.name, 17, 800, readable(tc)), false, false);
  names->pack_start(
      *txt("Nível " + std::to_string(ligaLevelOf(sum.xp)) + " · " + formatXpExact(sum.xp) + " XP",
           12.5, 400, kSecondary),
      false, false);
  head->pack_start(*names, true, true);
  auto* place = vbox(1);
  place->set_valign(Gtk::ALIGN_CENTER);
  auto* placeRow = hbox(6);
  placeRow->set_halign(Gtk::ALIGN_END);
  if (me && s.board->positionDelta && *s.board->positionDelta != 0)
    placeRow->pack_start(*deltaPill(*s.board->positionDelta), false, false);
  auto* pos = txt(me ? std::to_string(me->position) + "º" : "—", 22, 800, kText);
  pos->set_name("liga-me-position");
  placeRow->pack_start(*pos, false, false);
  place->pack_start(*placeRow, false, false);
  auto* ctx = txt(ligaContextLabel(s), 11.5, 400, kMuted);
  ctx->set_xalign(1);
  ctx->set_ellipsize(Pango::ELLIPSIZE_END);
  ctx->set_max_width_chars(18);
  place->pack_start(*ctx, false, false);
  head->pack_start(*place, false, false);
  col->pack_start(*head, false, false);
  col->pack_start(*ligaBar(sum.tierProgress(), tc, 8), false, false);
  auto* prog = hbox(4);
  prog->pack_start(*txt(ligaProgressText(sum), 12.5, 500, kSecondary), false, true);
  prog->pack_start(*glyph(today_icon::kChevron, 12, kMuted), false, false);
  col->pack_start(*prog, false, false);
  if (showRanks) {
    const std::string period = s.period == LigaPeriod::week ? "week" : "all";
    auto* grid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    grid->set_homogeneous(true);
    grid->set_name("liga-rank-grid");
    grid->pack_start(*rankStat("Brasil", sum.rank.slot(period, "nacional")), true, true);
    if (sum.stateCode && !sum.stateCode->empty())
      grid->pack_start(*rankStat(*sum.stateCode, sum.rank.slot(period, "estadual")), true, true);
    grid->pack_start(*rankStat(std::string("Liga ") + tier.name, sum.rank.slot(period, "liga")),
                     true, true);
    auto* well = Gtk::make_managed<Surface>();
    well->setPadding(EdgeInsets::symmetric(8, 10));
    well->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kWell);
      cairo_fill(cr);
    });
    well->box().pack_start(*grid, true, true);
    col->pack_start(*well, false, false);
  }
  auto* facts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  facts->set_homogeneous(true);
  facts->pack_start(*fact(liga_icon::kWeekXp, "Esta semana", formatXpExact(sum.weekXp) + " XP"),
                    true, true);
  facts->pack_start(
      *fact(liga_icon::kCountdown, "Fecha em", ligaCountdown(sum.weekEndsAt.epochMs(), nowMs)),
      true, true);
  auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
  divider->set_size_request(-1, 1);
  divider->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), kPanelBorder);
    cr->paint();
    return true;
  });
  col->pack_start(*divider, false, false);
  col->pack_start(*facts, false, false);
  const LigaHint hint = ligaHint(s);
  if (hint.kind != LigaHintKind::none) {
    const Color hc = hint.kind == LigaHintKind::gap ? kPurple : kAccent;
    const char32_t hi = hint.kind == LigaHintKind::gap      ? today_icon::kArrowUp
                        : hint.kind == LigaHintKind::leader ? tierIcon(5)
                                                            : liga_icon::kWeekXp;
    auto* row = hbox(10);
    row->set_name("liga-hint");
    row->pack_start(*glyph(hi, 16, readable(hc)), false, false);
    row->pack_start(*wrapped(hint.text, 12.5, 500, kSecondary), true, true);
    if (!hint.actionLabel.empty()) {
      auto practice = a.openPractice;
      auto* b = todayGhostButton(hint.actionLabel, std::nullopt, [practice] {
        if (practice) practice();
      });
      b->set_valign(Gtk::ALIGN_CENTER);
      row->pack_start(*b, false, false);
    }
    col->pack_start(*row, false, false);
  }
  auto* panel = panelOf(*col, tc);
  auto ladder = a.openLadder;
  auto* p = Gtk::make_managed<TodayPressable>(
      *panel,
      [ladder] {
        if (ladder) ladder();
      },
      16, std::string("Ver as ligas"));
  p->set_name("liga-me-card");
  return p;
}

Gtk::Widget* historyPanel(const std::vector<LeagueWeekResult>& weeks, size_t n) {
  auto* col = vbox(12);
  col->pack_start(*todaySectionLabel("Suas últimas semanas"), false, false);
  const size_t shown = std::min(n, weeks.size());
  int64_t top = 0;
  for (size_t i = 0; i < shown; ++i) top = std::max(top, weeks[i].xp);
  for (size_t i = 0; i < shown; ++i) {
    const auto& w = weeks[i];
    const bool podium = w.position >= 1 && w.position <= 3;
    auto* entry = vbox(6);
    auto* row = hbox(10);
    const DateTime end = DateTime::fromEpochMs(w.weekStart.epochMs() + 6 * 86'400'000LL);
    row->pack_start(
        *txt(ligaDayLabel(w.weekStart) + " a " + ligaDayLabel(end), 12.5, 500, kSecondary), true,
        true);
    row->pack_start(*txt(std::to_string(w.position) + "º de " + std::to_string(w.participants),
                         12.5, 700, podium ? kAccent : kText),
                    false, false);
    auto* xp = txt(formatXpExact(w.xp) + " XP", 12.5, 400, kMuted);
    xp->set_size_request(80, -1);
    xp->set_xalign(1);
    row->pack_start(*xp, false, false);
    entry->pack_start(*row, false, false);
    entry->pack_start(*ligaBar(top > 0 ? double(w.xp) / double(top) : 0,
                               podium ? kAccent : kMuted.withOpacity(0.5), 4),
                      false, false);
    col->pack_start(*entry, false, false);
  }
  auto* p = panelOf(*col);
  p->set_name("liga-history");
  return p;
}

Gtk::Widget* leaguesPanel(const LigaSnapshot& s, const LigaActions& a) {
  auto* col = vbox(10);
  col->pack_start(*todaySectionLabel("Minhas ligas"), false, false);
  if (s.myLeagues.empty()) {
    col->pack_start(*wrapped("Crie uma liga para a sua turma, escola ou cursinho. Todo mundo "
                             "entra com um código e disputa o XP da semana.",
                             12.5, 400, kMuted),
                    false, false);
  }
  for (const auto& league : s.myLeagues) {
    const bool selected = s.scope == LigaScope::privada && s.league && s.league->id == league.id;
    auto* row = hbox(10);
    row->pack_start(*todayIconChip(liga_icon::kPrivate, kPurple, 34), false, false);
    auto* texts = vbox(1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    auto* name = txt(league.name, 13.5, 600, kText);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*name, false, false);
    texts->pack_start(*txt(std::to_string(league.memberCount) + " de " +
                               std::to_string(league.maxMembers) + " membros",
                           11.5, 400, kMuted),
                      false, false);
    row->pack_start(*texts, true, true);
    if (league.weekPosition) {
      const bool podium = *league.weekPosition >= 1 && *league.weekPosition <= 3;
      row->pack_start(
          *txt(std::to_string(*league.weekPosition) + "º", 14, 700, podium ? kAccent : kText),
          false, false);
    }
    auto* inner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    inner->setPadding(EdgeInsets::all(10));
    inner->setPainter([selected](cairo_t* cr, double w, double h) {
      if (!selected) return;
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
      canvas::setColour(cr, kPurple.withOpacity(0.16));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kPurple.withOpacity(0.6));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    inner->box().pack_start(*row, true, true);
    auto select = a.selectLeague;
    const std::string id = league.id;
    auto* tile = Gtk::make_managed<TodayPressable>(
        *inner,
        [select, id] {
          if (select) select(id);
        },
        12, league.name);
    tile->set_name("liga-league-tile");
    col->pack_start(*tile, false, false);
  }
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_homogeneous(true);
  buttons->set_margin_top(4);
  auto create = a.createLeague, join = a.joinLeague;
  auto* c = todayGhostButton("Criar liga", liga_icon::kPlus, [create] {
    if (create) create();
  });
  c->set_name("liga-create");
  auto* j = todayGhostButton("Entrar", liga_icon::kJoin, [join] {
    if (join) join();
  });
  j->set_name("liga-join");
  buttons->pack_start(*c, true, true);
  buttons->pack_start(*j, true, true);
  col->pack_start(*buttons, false, false);
  auto* p = panelOf(*col);
  p->set_name("liga-leagues-panel");
  return p;
}

// A slot of the list: holds one item's view, made anew when bound (a row card is kept).
class LigaSlot : public Gtk::Box {
 public:
  explicit LigaSlot(int kind) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), kind_(kind) {
    set_name("liga-slot");
    if (kind == LigaPage::kRow || kind == LigaPage::kOwnRow) {
      row_ = Gtk::make_managed<LigaRowCard>();
      pack_start(*row_, true, true);
      row_->show();
    }
  }
  int kind() const { return kind_; }
  LigaRowCard* row() { return row_; }
  // The page's staggered entrance, once per slot: it fades in rising to its place.
  void enter(int index) {
    if (entrance_) return;
    ticks_ = std::make_unique<WidgetTickerProvider>(*this);
    auto schedule = [](std::chrono::milliseconds delay, std::function<void()> fn) {
      Glib::signal_timeout().connect_once(std::move(fn), static_cast<unsigned>(delay.count()));
    };
    entrance_ = std::make_unique<EntranceController>(*ticks_, index, schedule);
    entrance_->signalFrame().connect([this] {
      set_opacity(entrance_->frame().opacity);
      queue_allocate();
    });
    set_opacity(0);
    if (get_mapped()) started();
  }
  // What the slot shows now: bound again to the same, it keeps its widgets (a control being
  // tapped stays the same control).
  const std::string& shown() const { return shown_; }
  void setShown(std::string shown) { shown_ = std::move(shown); }
  void setContent(Gtk::Widget* w) {
    for (auto* ch : get_children()) {
      remove(*ch);
      delete ch;
    }
    if (w) {
      pack_start(*w, true, true);
      w->show_all();
    }
  }

 protected:
  void on_map() override {
    Gtk::Box::on_map();
    if (entrance_) started();
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    const double dy = entrance_ ? entrance_->frame().dy : 0;
    if (std::abs(dy) < 0.5) {
      Gtk::Box::on_size_allocate(allocation);
      return;
    }
    Gtk::Allocation moved = allocation;
    moved.set_y(allocation.get_y() + static_cast<int>(std::lround(dy)));
    Gtk::Box::on_size_allocate(moved);
    set_allocation(allocation);
  }

 private:
  // The first time the slot knows its context (and so whether motion is reduced).
  void started() {
    entrance_->didChangeDependencies();
    set_opacity(entrance_->frame().opacity);
    queue_allocate();
  }

  int kind_;
  LigaRowCard* row_ = nullptr;
  std::string shown_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<EntranceController> entrance_;
};

// Where a block of the page enters in the stagger; -1 for none.
int entranceIndex(int kind, bool wide) {
  switch (kind) {
    case LigaPage::kHeader:
      return 0;
    case LigaPage::kMeCard:
      return wide ? -1 : 1;
    case LigaPage::kScopeBar:
      return wide ? 1 : 2;
    case LigaPage::kContextBar:
    case LigaPage::kLeagueHeader:
      return wide ? 2 : -1;
    case LigaPage::kNotice:
    case LigaPage::kHistory:
    case LigaPage::kTail:
      return -1;
    default:
      // The board section.
      return wide ? 3 : -1;
  }
}

int64_t nowMs() {
  return DateTime::now().epochMs();
}

Task<void> pulled(const LigaActions& actions) {
  if (actions.refresh) co_await actions.refresh();
}

}  // namespace

namespace {

std::string rowSig(const RankingEntry& e) {
  return e.userId + "|" + std::to_string(e.position) + "|" + e.name + "|" + e.username + "|" +
         std::to_string(e.xpTotal) + "|" + std::to_string(e.tier) + "|" +
         std::to_string(e.currentStreak) + "|" + (e.isCurrentUser ? "1" : "0") + "|" +
         e.stateCode.value_or("");
}

// Everything the items other than rows read of a snapshot.
std::string pageSig(const LigaSnapshot& s) {
  std::string out = std::to_string(int(s.period)) + std::to_string(int(s.scope)) +
                    (s.loading ? "L" : "") + (s.loadingMore ? "M" : "") + (s.failed ? "F" : "") +
                    "|" + s.myState.value_or("") + "|" + s.stateCode.value_or("") + "|" +
                    (s.tier ? std::to_string(*s.tier) : "");
  auto league = [](const PrivateLeague& l) {
    return l.id + "," + l.name + "," + l.role + "," + std::to_string(l.memberCount) + "," +
           std::to_string(l.maxMembers) + "," + l.code.value_or("") + "," +
           (l.weekPosition ? std::to_string(*l.weekPosition) : "") + ";";
  };
  if (s.league) out += "|" + league(*s.league);
  out += "|";
  for (const auto& l : s.myLeagues) out += league(l);
  if (s.board) {
    const auto& b = *s.board;
    out += "|" + std::to_string(b.entries.size()) + "," + std::to_string(b.participants) + "," +
           (b.viewerHidden ? "h" : "") + "," +
           (b.weekEndsAt ? std::to_string(b.weekEndsAt->epochMs()) : "") + "," +
           (b.tier ? std::to_string(*b.tier) : "") + "," +
           (b.xpNextPosition ? std::to_string(*b.xpNextPosition) : "") + "," +
           b.aheadUsername.value_or("") + "," +
           (b.positionDelta ? std::to_string(*b.positionDelta) : "");
    if (auto me = b.me()) out += "," + rowSig(*me);
    for (size_t i = 0; i < std::min<size_t>(3, b.entries.size()); ++i) {
      out += '/';
      out += rowSig(b.entries[i]);
    }
  }
  if (s.summary) {
    const auto& m = *s.summary;
    out += "|" + std::to_string(m.xp) + "," + std::to_string(m.tier) + "," +
           std::to_string(m.weekXp) + "," + std::to_string(m.weekStart.epochMs()) + "," +
           std::to_string(m.weekEndsAt.epochMs()) + "," + std::to_string(m.history.size()) + "," +
           (m.ranked ? "r" : "");
  }
  return out;
}

}  // namespace

std::vector<LigaPage::Item> LigaPage::itemsFor(const LigaSnapshot& s, bool wide) {
  std::vector<Item> items = itemsOf(s, wide);
  const std::string page = pageSig(s);
  const bool ownerView = s.scope == LigaScope::privada && s.league && s.league->isOwner();
  for (auto& item : items) item.sig = item.row ? rowSig(*item.row) + (ownerView ? "o" : "") : page;
  return items;
}

std::vector<LigaPage::Item> LigaPage::itemsOf(const LigaSnapshot& s, bool wide) {
  std::vector<Item> items;
  items.push_back({kHeader, "header"});
  if (!wide) items.push_back({kMeCard, "me"});
  items.push_back({kScopeBar, "scope"});
  items.push_back({kContextBar, "context"});
  if (s.board && s.board->viewerHidden) items.push_back({kNotice, "notice"});
  if (s.scope == LigaScope::privada && s.league) items.push_back({kLeagueHeader, "league"});
  if (s.loading) {
    for (int i = 0; i < 8; ++i) items.push_back({kSkeleton, "skeleton" + std::to_string(i)});
  } else if (!s.board || s.board->isEmpty()) {
    items.push_back({kEmpty, "empty"});
  } else {
    const auto& entries = s.board->entries;
    const bool hasPodium = entries.size() >= 3;
    if (hasPodium) items.push_back({kPodium, "podium"});
    const int firstRow = hasPodium ? 3 : 0;
    const bool own = s.board->currentUser && !s.board->currentUserInEntries();
    if (int(entries.size()) > firstRow || own) {
      if (wide) items.push_back({kTableHeader, "table-header"});
      for (int i = firstRow; i < int(entries.size()); ++i)
        items.push_back({kRow, "r:" + entries[i].userId, entries[i]});
      if (own) {
        items.push_back({kYourPosition, "your-position"});
        items.push_back({kOwnRow, "own", *s.board->currentUser});
      }
    }
    if (int64_t(entries.size()) < s.board->participants && s.scope != LigaScope::privada)
      items.push_back({kLoadMore, "more"});
  }
  if (!wide && s.period == LigaPeriod::week && s.summary && !s.summary->history.empty())
    items.push_back({kHistory, "history"});
  if (!wide) items.push_back({kTail, "tail"});
  return items;
}

LigaPage::LigaPage(bool wide, const LigaActions& actions)
    : wide_(wide),
      actions_(actions),
      scopeReveal_(std::make_shared<LigaScopeReveal>()),
      scopeGlide_(std::make_unique<LigaGlide>(*this)),
      jumpGlide_(std::make_unique<LigaGlide>(*this)) {
  set_name(wide ? "liga-wide" : "liga-narrow");
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return int(items_.size()); },
                    [] { return Gtk::make_managed<LigaSlot>(kHeader); },
                    [this](Gtk::Widget& row, int i) { bindSlot(row, i); }},
      64);
  list_->setKinds([this](int i) { return int(items_[i].kind); },
                  [](int kind) { return Gtk::make_managed<LigaSlot>(kind); });
  list_->set_name("liga-list");
  list_->setMaxContentWidth(wide ? 1180 : 720);
  list_->setPadding({wide ? 28.0 : 16.0, wide ? 40.0 : 16.0, wide ? 32.0 : 16.0});
  if (wide) {
    aside_ = vbox(20);
    aside_->set_name("liga-aside");
    // The side column's three blocks enter with the page, once; their content changes inside.
    for (auto [holder, index] :
         {std::pair{&meHolder_, 2}, std::pair{&historyHolder_, 3}, std::pair{&leaguesHolder_, 4}}) {
      *holder = vbox(0);
      aside_->pack_start(*Gtk::make_managed<AppEntrance>(**holder, index), false, false);
    }
    aside_->show_all();
    list_->setAside(aside_, 1, 360, 24);
  }
  if (!wide) {
    pull_ = Gtk::make_managed<PullToRefresh>(*list_, [this] { return pulled(actions_); });
    add(*pull_);
    // The jump bar floats over the list's bottom.
    bar_ = hbox(10);
    auto* content = hbox(10);
    content->set_name("liga-jump-bar-content");
    barContent_ = content;
    auto* panel = Gtk::make_managed<TodayPanel>(
        *content,
        TodayPanel::Style{EdgeInsets::symmetric(16, 12), kRaised, kStrongBorder, kAccent, 14});
    auto* press = Gtk::make_managed<TodayPressable>(
        *panel, [this] { jumpToOwnRow(); }, 14, std::string("Ir para a sua posição"));
    press->set_name("liga-jump-bar");
    bar_->pack_start(*press, true, true);
    bar_->set_valign(Gtk::ALIGN_END);
    bar_->set_margin_start(16);
    bar_->set_margin_end(16);
    bar_->set_margin_bottom(16);
    bar_->set_no_show_all(true);
    add_overlay(*bar_);
    scrolled_ =
        list_->get_vadjustment()->signal_value_changed().connect([this] { recomputeBar(); });
    list_->get_vadjustment()->signal_changed().connect([this] {
      if (!barCheck_.connected()) barCheck_ = beforeNextFrame([this] { recomputeBar(); });
    });
  } else {
    add(*list_);
    set_can_focus(true);
    passFocusInside(*this);
    add_events(Gdk::KEY_PRESS_MASK);
  }
  show_all();
}

LigaPage::~LigaPage() {
  entranceEnd_.disconnect();
  tierCheck_.disconnect();
  scrolled_.disconnect();
  barCheck_.disconnect();
}

void LigaPage::on_map() {
  Gtk::Overlay::on_map();
  // The wide page takes the keys S, G and R while it is shown.
  if (wide_) grab_focus();
  // Blocks in the first frame enter; those bound later (scrolled to, loaded) just show.
  if (entering_ && !entranceEnd_.connected())
    entranceEnd_ = list_->signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          entering_ = false;
          entranceEnd_.disconnect();
          return false;
        },
        true);
}

bool LigaPage::on_key_press_event(GdkEventKey* event) {
  if (Gtk::Overlay::on_key_press_event(event)) return true;
  if (!wide_) return false;
  const unsigned mods = event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK |
                                        GDK_SHIFT_MASK | GDK_META_MASK);
  if (mods) return false;
  // A held key repeats its press without a release between: only the first one counts.
  if (heldKey_ != 0 && heldKey_ == event->keyval) return true;
  switch (event->keyval) {
    case GDK_KEY_s:
    case GDK_KEY_S:
      heldKey_ = event->keyval;
      if (actions_.setPeriod) actions_.setPeriod(LigaPeriod::week);
      return true;
    case GDK_KEY_g:
    case GDK_KEY_G:
      heldKey_ = event->keyval;
      if (actions_.setPeriod) actions_.setPeriod(LigaPeriod::all);
      return true;
    case GDK_KEY_r:
    case GDK_KEY_R:
      heldKey_ = event->keyval;
      if (actions_.refresh) spawn(actions_.refresh());
      return true;
    default:
      return false;
  }
}

bool LigaPage::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == heldKey_) heldKey_ = 0;
  return Gtk::Overlay::on_key_release_event(event);
}

void LigaPage::update(const LigaSnapshot& snapshot) {
  snapshot_ = snapshot;
  auto next = itemsFor(snapshot_, wide_);
  // Keep the rows in view still: only the changed middle is removed and inserted.
  size_t prefix = 0;
  while (prefix < items_.size() && prefix < next.size() && items_[prefix].key == next[prefix].key &&
         items_[prefix].kind == next[prefix].kind)
    ++prefix;
  size_t suffix = 0;
  while (suffix < items_.size() - prefix && suffix < next.size() - prefix &&
         items_[items_.size() - 1 - suffix].key == next[next.size() - 1 - suffix].key &&
         items_[items_.size() - 1 - suffix].kind == next[next.size() - 1 - suffix].kind)
    ++suffix;
  const int removed = int(items_.size() - prefix - suffix);
  const int inserted = int(next.size() - prefix - suffix);
  const bool first = items_.empty();
  const std::vector<Item> before = items_;
  if (first) {
    items_ = std::move(next);
    list_->reload();
  } else {
    if (removed > 0) {
      items_.erase(items_.begin() + long(prefix), items_.begin() + long(prefix + removed));
      list_->itemsRemoved(int(prefix), removed);
    }
    if (inserted > 0) {
      items_.insert(items_.begin() + long(prefix), next.begin() + long(prefix),
                    next.begin() + long(prefix + inserted));
      list_->itemsInserted(int(prefix), inserted);
    }
    items_ = std::move(next);
    for (size_t i = 0; i < prefix; ++i)
      if (before[i].sig != items_[i].sig) list_->itemChanged(int(i));
    for (size_t i = 0; i < suffix; ++i) {
      const size_t now = items_.size() - 1 - i, old = before.size() - 1 - i;
      if (before[old].sig != items_[now].sig) list_->itemChanged(int(now));
    }
  }
  if (wide_) rebuildAside();
  recomputeBar();
}

bool LigaPage::showsTier(int width) const {
  return wide_ && width - 360 - 24 - 64 >= 600;
}

void LigaPage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Overlay::on_size_allocate(allocation);
  const bool tier = showsTier(allocation.get_width());
  if (tier == tierShown_) return;
  tierShown_ = tier;
  // The tier column comes or goes: the header and rows are bound again after this layout.
  if (!tierCheck_.connected())
    tierCheck_ = beforeNextFrame([this] {
      for (int i = 0; i < int(items_.size()); ++i)
        if (items_[i].kind == kRow || items_[i].kind == kOwnRow || items_[i].kind == kTableHeader)
          list_->itemChanged(i);
    });
}

void LigaPage::rebuildAside() {
  auto fill = [](Gtk::Box* holder, Gtk::Widget* content) {
    for (auto* ch : holder->get_children()) {
      holder->remove(*ch);
      delete ch;
    }
    if (content) {
      holder->pack_start(*content, false, false);
      content->show_all();
    }
    // An empty block takes no gap of the column.
    holder->get_parent()->set_visible(content != nullptr);
  };
  fill(meHolder_, meCard(snapshot_, actions_, true, nowMs()));
  fill(historyHolder_, snapshot_.summary && !snapshot_.summary->history.empty()
                           ? historyPanel(snapshot_.summary->history, 5)
                           : nullptr);
  fill(leaguesHolder_, leaguesPanel(snapshot_, actions_));
}

void LigaPage::bindSlot(Gtk::Widget& widget, int index) {
  auto& slot = static_cast<LigaSlot&>(widget);
  const Item& item = items_[index];
  const int width = list_->get_allocated_width();
  if (item.kind == kRow || item.kind == kOwnRow) {
    const RankingEntry& e = *item.row;
    // The section's width decides whether the tier column fits.
    const bool showTier = showsTier(width);
    const bool last = index + 1 >= int(items_.size()) ||
                      (items_[index + 1].kind != kRow && items_[index + 1].kind != kOwnRow);
    std::function<void()> tap;
    if (actions_.canOpenProfile && actions_.canOpenProfile(e)) {
      auto open = actions_.openProfile;
      tap = [open, e] { open(e); };
    }
    // The owner's view of a private league: every row but the viewer's has the member menu.
    const bool ownerView =
        snapshot_.scope == LigaScope::privada && snapshot_.league && snapshot_.league->isOwner();
    std::function<void()> menu;
    if (ownerView && !e.isCurrentUser && actions_.memberMenu) {
      auto open = actions_.memberMenu;
      menu = [open, e] { open(e); };
    }
    slot.row()->setMenuColumn(ownerView && wide_);
    slot.row()->bindEntry(e, wide_, showTier, last, std::move(tap), std::move(menu));
    if (entering_ && entranceIndex(item.kind, wide_) >= 0)
      slot.enter(entranceIndex(item.kind, wide_));
    return;
  }
  if (entering_ && entranceIndex(item.kind, wide_) >= 0)
    slot.enter(entranceIndex(item.kind, wide_));
  const std::string shown = item.kind == kTail
                                ? std::string(showBar_ ? "tail:bar" : "tail")
                                : item.key + "\n" + item.sig + "\n" + std::to_string(width);
  if (slot.shown() == shown && !slot.get_children().empty()) return;
  slot.setContent(buildItem(item, width));
  slot.setShown(shown);
}

Gtk::Widget* LigaPage::buildItem(const Item& item, int width) {
  const LigaSnapshot& s = snapshot_;
  auto spaced = [](Gtk::Widget* w, int below) {
    w->set_margin_bottom(below);
    return w;
  };
  switch (item.kind) {
    case kHeader:
      return spaced(header(s, actions_, wide_), wide_ ? 24 : 14);
    case kMeCard:
      return spaced(meCard(s, actions_, false, nowMs()), 14);
    case kScopeBar:
      return spaced(scopeBar(s, actions_, wide_, scopeReveal_, scopeGlide_.get()), 10);
    case kContextBar:
      return spaced(contextBar(s, actions_, nowMs()), 14);
    case kNotice:
      return spaced(notice(actions_), 14);
    case kLeagueHeader:
      if (!s.league) return nullptr;
      return spaced(leagueHeader(*s.league, actions_), 14);
    case kPodium:
      if (!s.board || s.board->entries.size() < 3) return nullptr;
      return spaced(podium(*s.board, wide_, actions_), 14);
    case kTableHeader: {
      const bool showTier = showsTier(width);
      auto* h = tableHeader(s.period == LigaPeriod::week, showTier);
      if (s.scope == LigaScope::privada && s.league && s.league->isOwner()) {
        auto* blank = Gtk::make_managed<Gtk::Box>();
        blank->set_size_request(34, -1);
        static_cast<Gtk::Box*>(h)->pack_start(*blank, false, false);
      }
      return h;
    }
    case kYourPosition:
      return yourPosition();
    case kLoadMore:
      if (!s.board) return nullptr;
      return loadMoreLine(s, actions_);
    case kEmpty:
      return emptyBoard(s, actions_);
    case kSkeleton:
      return skeletonRow();
    case kHistory: {
      if (!s.summary) return nullptr;
      auto* w = historyPanel(s.summary->history, 4);
      w->set_margin_top(16);
      return w;
    }
    case kTail: {
      auto* blank = Gtk::make_managed<Gtk::Box>();
      blank->set_size_request(-1, showBar_ ? 96 : 24);
      return blank;
    }
    default:
      return nullptr;
  }
}

int LigaPage::ownRowIndex() const {
  if (!snapshot_.board) return -1;
  for (int i = 0; i < int(items_.size()); ++i) {
    const Item& it = items_[i];
    if (it.kind == kOwnRow) return i;
    if (it.kind == kRow && it.row && it.row->isCurrentUser) return i;
    if (it.kind == kPodium && snapshot_.board->entries.size() >= 3) {
      for (int k = 0; k < 3; ++k)
        if (snapshot_.board->entries[k].isCurrentUser) return i;
    }
  }
  return -1;
}

void LigaPage::jumpToOwnRow() {
  const int index = ownRowIndex();
  if (index < 0) return;
  auto adj = list_->get_vadjustment();
  // The own row comes to rest at 40 % of the view: measured where it is built, else at the
  // place the list's layout gives it so far.
  auto target = [this, index, adj]() -> std::optional<double> {
    const double page = adj->get_page_size();
    if (Gtk::Widget* row = list_->rowFor(index); row && row->get_mapped()) {
      int x = 0, y = 0;
      if (row->translate_coordinates(*list_, 0, 0, x, y))
        return clampedScroll(adj, adj->get_value() + y - page * 0.4);
    }
    const auto& layout = list_->layout();
    return clampedScroll(adj, layout.offsetOf(layout.lineOf(index)) - page * 0.4);
  };
  auto alive = widgetLifetime(*this);
  jumpGlide_->run(adj, std::chrono::milliseconds(300), target, [this, alive, index] {
    if (!alive) return;
    // Anchored on the row itself: rows measured after this keep it where it landed.
    list_->scrollToIndex(index, -list_->get_vadjustment()->get_page_size() * 0.4);
  });
}

void LigaPage::recomputeBar() {
  if (wide_ || !bar_) return;
  bool show = false;
  const auto me = snapshot_.board ? snapshot_.board->me() : std::nullopt;
  const int index = ownRowIndex();
  auto adj = list_->get_vadjustment();
  if (me && index >= 0 && list_->get_mapped() && adj->get_value() > 160) {
    bool visible = false;
    Gtk::Widget* row = list_->rowFor(index);
    if (row && row->get_mapped() && row->get_allocated_height() > 1) {
      int x = 0, y = 0;
      if (row->translate_coordinates(*this, 0, 0, x, y)) {
        const int h = row->get_allocated_height(), viewH = get_allocated_height();
        visible = y > 90 && y + h < viewH - 96;
      }
    } else {
      // Where the list already has the row in view but has not built or placed it yet (a
      // busy machine takes a frame or more), it is looked at again once it has: no scroll or
      // size change may come to ask.
      const auto& layout = list_->layout();
      const double top = layout.offsetOf(layout.lineOf(index)) - adj->get_value();
      if (top > -1 && top < adj->get_page_size() && !barCheck_.connected())
        barCheck_ = beforeNextFrame([this] { recomputeBar(); });
    }
    show = !visible;
  }
  if (show == showBar_) return;
  showBar_ = show;
  if (show) {
    if (auto* content = barContent_) {
      for (auto* ch : content->get_children()) {
        content->remove(*ch);
        delete ch;
      }
      content->pack_start(*txt(std::to_string(me->position) + "º", 16, 800, kAccent), false, false);
      content->pack_start(*txt("Você", 14, 600, kText), true, true);
      content->pack_start(*txt(me->xpExactLabel(), 13.5, 700, kSecondary), false, false);
      content->pack_start(*glyph(today_icon::kChevron, 14, kMuted), false, false);
      content->show_all();
    }
    // The bar is kept out of show_all(): its own children are shown here.
    for (auto* ch : bar_->get_children()) ch->show_all();
    bar_->show();
  } else {
    bar_->hide();
  }
  // The blank at the end grows with the bar.
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[i].kind == kTail) list_->itemChanged(i);
}

}  // namespace pexaro
