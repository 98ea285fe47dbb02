/*
 * Builds the bank's tab strip and the widgets that stand in for or follow its question list:
 * loading, error, empty, end and filter badge. The strip keeps its tabs, index and last layout,
 * and throws its children away to build them again when the display notifier fires, when setTabs
 * brings a change, or when the window crosses the large-layout threshold. A tap only reports an
 * index through the callback; the highlight moves when the owner calls setTabs again. The free
 * functions keep no state: they read colours from the notifier once, so a theme change needs a
 * newly built widget. What they return is managed, so the container it is packed into owns it.
 */
#include "features/screens/questions/widgets/shared/bank_list_states.h"

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

Gtk::Label* bankLabel(const std::string& text, double size, int weight, Color colour,
                      bool wrap = false, float xalign = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.xalign = xalign;
  Gtk::Label* l = styledLabel(text, st);
  // xalign places the whole text block, while justify lines up the wrapped lines inside it, so
  // centred wrapping text needs both. 0.5f is exact in binary, which makes the equality test
  // reliable; any other xalign gives left-justified lines.
  if (wrap) l->set_justify(xalign == 0.5f ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
  return l;
}

std::string tabLabel(BankTab tab, bool large) {
  if (tab == BankTab::enem) return "ENEM";
  return large ? "Olimpíadas" : "OLIMPIADAS";
}

char32_t tabIcon(BankTab tab) {
  return tab == BankTab::enem ? bank_icons::kEnem : bank_icons::kOlympiad;
}

// A centred column with 32 of space around.
Gtk::Box* centredColumn() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_start(32);
  col->set_margin_end(32);
  col->set_margin_top(32);
  col->set_margin_bottom(32);
  // Centring only shows if the column is given spare height, so it asks its parent for it.
  col->set_vexpand(true);
  return col;
}

// Shared shell of the two warm notices. The painter copies the colour and radius instead of
// holding the notifier, so it can draw at any later time. Spacing starts at 10 and a caller may
// override it.
Surface* warmBox(QuestionsDisplayNotifier& d, double radius) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  const Color warm = d.accentWarm();
  box->setPainter([warm, radius](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, radius, warm.withOpacity(0.08), warm.withOpacity(0.30));
  });
  return box;
}

}  // namespace

// ---- tab strip ----

BankTabBar::BankTabBar(QuestionsDisplayNotifier& display, std::function<void(int)> onSelect)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), display_(display), onSelect_(std::move(onSelect)) {
  set_name("bank-tab-bar");
  // The listener holds a bare this, so the subscription kept in displayChanged_ must not outlast
  // the bar.
  displayChanged_ = display_.addListener([this] { rebuild(); });
}

// An index outside the list is accepted and simply leaves no tab highlighted, because rebuild
// compares each position with it.
void BankTabBar::setTabs(std::vector<BankTab> tabs, int index) {
  // builtLarge_ is 0 or 1 once rebuild has run, so the last test lets the first call through even
  // when the tabs and index equal the initial values. Later calls with nothing new keep the
  // existing widgets.
  if (tabs == tabs_ && index == index_ && builtLarge_ >= 0) return;
  tabs_ = std::move(tabs);
  index_ = index;
  rebuild();
}

// Compares the layout the window width calls for with the one last built. The window's width
// decides, not the bar's own, so a bar in a narrow pane of a wide window still gets the large
// layout.
void BankTabBar::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  Gtk::Widget* top = get_toplevel();
  const int width = top ? top->get_allocated_width() : allocation.get_width();
  const int large = bankIsLarge(width) ? 1 : 0;
  if (large != builtLarge_) {
    // Children must not be replaced in the middle of an allocation, so the rebuild waits for the
    // next frame. The bar may be destroyed in between, hence the lifetime check. The rebuild
    // stores the new layout, so the allocation it causes finds no difference and the cycle ends.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  }
}

void BankTabBar::rebuild() {
  // get_children returns a separate list, so removing children inside the loop does not disturb
  // the iteration.
  for (auto* c : get_children()) remove(*c), delete c;
  Gtk::Widget* top = get_toplevel();
  // Outside a window, get_toplevel gives the topmost ancestor, or the bar itself, whose width says
  // nothing about the screen. 1280 is assumed then, and on_size_allocate corrects the layout once
  // real widths arrive.
  const int width = top && top->get_is_toplevel() ? top->get_allocated_width() : 1280;
  const bool large = bankIsLarge(width);
  // Stored before the early return below, so a bar with too few tabs to show also counts as built
  // and on_size_allocate does not keep asking for rebuilds.
  builtLarge_ = large ? 1 : 0;
  // With no tab or a single one there is nothing to choose, so the strip stays empty and gives up
  // its height. The 48 is requested again when a second tab appears.
  if (tabs_.size() < 2) {
    set_size_request(-1, 0);
    return;
  }
  set_size_request(-1, 48);
  QuestionsDisplayNotifier& d = display_;
  auto* strip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, large ? 8 : 0);
  const Color bg = d.cardBackground(), line = d.borderSubtle();
  strip->setPainter([bg, line](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, bg);
    cairo_paint(cr);
    canvas::setColour(cr, line);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    cairo_fill(cr);
  });
  strip->set_size_request(-1, 48);
  const Color accent = d.primaryAccent(), tertiary = d.textTertiary();
  if (large) strip->setPadding({16, 0, 16, 0});
  constexpr std::chrono::milliseconds kSelect{200};
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const bool selected = static_cast<int>(i) == index_;
    const Color fg = selected ? accent : tertiary;
    auto* tab = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    tab->set_name(std::string("bank-tab-") + (tabs_[i] == BankTab::enem ? "enem" : "olimpiadas"));
    auto* icon = Gtk::make_managed<GlyphIcon>(tabIcon(tabs_[i]), 15, fg);
    icon->set_valign(Gtk::ALIGN_CENTER);
    auto* text = bankLabel(tabLabel(tabs_[i], large), 13, selected ? 600 : 400, fg);
    // The compact selected label is restyled as a whole to add letter spacing, so size, weight and
    // colour are repeated here.
    if (!large && selected) {
      LabelStyle st;
      st.size = 13;
      st.weight = 600;
      st.colour = fg;
      st.letterSpacing = 0.3;
      applyLabelStyle(*text, st);
    }
    text->set_valign(Gtk::ALIGN_CENTER);
    // The key comes from the tab's kind, not its position, and looks_ outlives the widgets deleted
    // by rebuild. The remembered look therefore stays with the same tab when the order changes.
    // The suffixes keep the ink and underline values apart from the box look stored under the
    // plain key.
    const std::string key = tab->get_name();
    qcard::easeRememberedBox(*text, looks_, key + ":ink", {fg}, kSelect, curves::easeOut,
                             [text, icon](const qcard::BoxLook& now) {
                               // The text colour travels in the fill slot of the box look, and the
                               // icon takes the same value so both change together.
                               setLabelColour(*text, now.fill);
                               icon->setColour(now.fill);
                             });
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    inner->pack_start(*icon, Gtk::PACK_SHRINK);
    inner->pack_start(*text, Gtk::PACK_SHRINK);
    inner->set_valign(Gtk::ALIGN_CENTER);
    if (large) {
      tab->setPadding({18, 8, 18, 8});
      tab->set_valign(Gtk::ALIGN_CENTER);
      // An unselected tab uses the same accent at zero opacity, so the easing changes only the
      // opacity and passes through no other hue.
      const double on = selected ? 1 : 0;
      qcard::paintEasedBox(*tab, looks_, key,
                           {accent.withOpacity(0.12 * on), accent.withOpacity(0.35 * on), 1}, 12,
                           kSelect);
      tab->box().pack_start(*inner, Gtk::PACK_SHRINK);
      strip->box().pack_start(*tab, Gtk::PACK_SHRINK);
    } else {
      inner->set_halign(Gtk::ALIGN_CENTER);
      tab->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
      // The underline keeps the light theme's accent in both themes.
      const Color underline = palette::kBrandPurple;
      // Shared by the painter, which reads it, and the easing callback below, which writes it and
      // asks for a redraw.
      auto shown = std::make_shared<double>(selected ? 1 : 0);
      tab->setPainter([shown, underline](cairo_t* cr, double w, double h) {
        if (*shown <= 0) return;
        canvas::roundedRect(cr, 24, h - 2.5, std::max(0.0, w - 48), 2.5, 1.25);
        canvas::setColour(cr, underline.withOpacity(*shown));
        cairo_fill(cr);
      });
      qcard::easeRemembered(*tab, looks_, key + ":line", selected ? 1 : 0, kSelect, curves::easeOut,
                            [shown, tab](double v) {
                              *shown = v;
                              tab->queue_draw();
                            });
      strip->box().pack_start(*tab, Gtk::PACK_EXPAND_WIDGET);
    }
    const int at = static_cast<int>(i);
    tab->setOnTap([this, at] {
      if (onSelect_) onSelect_(at);
    });
  }
  if (large) {
    auto* cap = Gtk::make_managed<MaxWidthBox>(*strip, 1280);
    strip->set_hexpand(true);
    // The strip stops at 1280, so this outer row paints the same background and bottom line to
    // carry them to the window's edges.
    auto* row = Gtk::make_managed<Surface>();
    row->setPainter([bg, line](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, bg);
      cairo_paint(cr);
      canvas::setColour(cr, line);
      cairo_rectangle(cr, 0, h - 1, w, 1);
      cairo_fill(cr);
    });
    row->box().pack_start(*cap, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    pack_start(*strip, Gtk::PACK_EXPAND_WIDGET);
  }
  // GTK 3 widgets start hidden, so the new children need showing after every rebuild.
  show_all();
}

// ---- list states ----

Gtk::Widget* bankListSkeleton(QuestionsDisplayNotifier& d, int count) {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  list->set_name("bank-skeleton");
  list->set_margin_start(16);
  list->set_margin_end(16);
  list->set_margin_top(16);
  list->set_margin_bottom(24);
  const Color card = d.cardBackground(), border = d.borderSubtle(), bar = d.surfaceLight();
  for (int i = 0; i < count; ++i) {
    auto* area = Gtk::make_managed<Gtk::DrawingArea>();
    // Must agree with the y steps in the draw handler. The sum is 298; the last option bar ends at
    // 282, which leaves 16 below it, the same as the inset at the top.
    area->set_size_request(-1, 16 + 20 + 16 + 12 * 3 + 16 + 18 + 4 * 42 + 8);
    area->signal_draw().connect(
        [area, card, border, bar](const Cairo::RefPtr<Cairo::Context>& ctx) {
          cairo_t* cr = ctx->cobj();
          const double W = area->get_allocated_width(), H = area->get_allocated_height();
          canvas::borderedRect(cr, W, H, 16, card, border);
          auto fill = [&](double x, double y, double bw, double bh, double r) {
            // The radius is capped at half the height, so 999 means a full pill: a bar 20 high
            // gets 10.
            canvas::roundedRect(cr, x, y, bw, bh, std::min(r, bh / 2));
            canvas::setColour(cr, bar);
            cairo_fill(cr);
          };
          const double inner = W - 32;
          double y = 16;
          // Three pills with gaps of 6: 16 to 86, 92 to 148 and 154 to 198.
          fill(16, y, 70, 20, 999);
          fill(16 + 76, y, 56, 20, 999);
          fill(16 + 138, y, 44, 20, 999);
          y += 20 + 16;
          const double factors[] = {1.0, 0.92, 0.6};
          for (double f : factors) {
            fill(16, y, inner * f, 12, 6);
            y += 20;
          }
          // The text loop leaves y 8 below its last bar (a step of 20 for a height of 12). Taking
          // that 8 off makes the gap before the options exactly 18, so they start at 122.
          y += 18 - 8;
          for (int k = 0; k < 4; ++k) {
            fill(16, y, inner, 34, 10);
            y += 42;
          }
          return true;
        });
    list->pack_start(*area, Gtk::PACK_SHRINK);
  }
  return list;
}

Gtk::Widget* bankErrorState(QuestionsDisplayNotifier& d, const std::string& message,
                            std::function<void()> onRetry) {
  auto* col = centredColumn();
  col->set_name("bank-error-state");
  auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kAlert, 48, d.textTertiary());
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = bankLabel(message, 14, 400, d.textSecondary(), true, 0.5f);
  text->set_margin_top(16);
  // Limits the natural width of the wrapping label; otherwise a long message would ask for one
  // very wide line.
  text->set_max_width_chars(44);
  col->pack_start(*text, Gtk::PACK_SHRINK);
  auto* retry = kitButton("Tentar novamente", KitButtonKind::filled, std::move(onRetry));
  retry->set_name("bank-retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->set_margin_top(16);
  col->pack_start(*retry, Gtk::PACK_SHRINK);
  return col;
}

Gtk::Widget* bankEmptyState(QuestionsDisplayNotifier& d, bool hasFilters, const std::string& search,
                            std::function<void()> onClear) {
  auto* col = centredColumn();
  col->set_name("bank-empty-state");
  // Drives both the icon and the extra hint line, so a search that earns the hint shows the filter
  // icon even when no filter is set.
  const bool searching = bankEmptyHasHint(search);
  auto* icon = Gtk::make_managed<GlyphIcon>(
      hasFilters || searching ? bank_icons::kFilterActive : bank_icons::kEmpty, 48,
      d.textTertiary());
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text =
      bankLabel(bankEmptyMessage(hasFilters, search), 14, 400, d.textSecondary(), true, 0.5f);
  text->set_margin_top(16);
  text->set_max_width_chars(44);
  col->pack_start(*text, Gtk::PACK_SHRINK);
  if (searching) {
    auto* hint = bankLabel("Tente menos palavras, ou o nome da matéria.", 12, 400, d.textTertiary(),
                           true, 0.5f);
    hint->set_margin_top(6);
    col->pack_start(*hint, Gtk::PACK_SHRINK);
  }
  auto clearLabel = bankEmptyClearLabel(hasFilters, search);
  // The button needs both a callback and a label; bankEmptyClearLabel may give none, and then the
  // message stands alone.
  if (onClear && clearLabel) {
    auto* clear = kitButton(*clearLabel, KitButtonKind::text, std::move(onClear));
    clear->set_name("bank-empty-clear");
    clear->set_halign(Gtk::ALIGN_CENTER);
    clear->set_margin_top(16);
    col->pack_start(*clear, Gtk::PACK_SHRINK);
  }
  return col;
}

Gtk::Widget* bankLoadMoreError(QuestionsDisplayNotifier& d, const std::string& message,
                               std::function<void()> onRetry) {
  auto* box = warmBox(d, 12);
  box->set_name("bank-load-more-error");
  box->setPadding({16, 12, 16, 12});
  box->set_margin_start(16);
  box->set_margin_end(16);
  box->set_margin_top(20);
  box->set_margin_bottom(20);
  box->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kRetry, 16, d.accentWarm());
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*icon, Gtk::PACK_SHRINK);
  // A second sentence is appended, so the message should arrive as a complete sentence with its
  // own full stop.
  auto* text = bankLabel(message + " Tocar para tentar de novo.", 12, 400, d.textSecondary(), true);
  text->set_max_width_chars(60);
  box->box().pack_start(*text, Gtk::PACK_SHRINK);
  // The whole box is the retry target, unlike the not-found notice, where only the close icon
  // responds.
  box->setOnTap(std::move(onRetry));
  setPointerCursor(*box);
  return box;
}

Gtk::Widget* bankFocusedNotFound(QuestionsDisplayNotifier& d, std::function<void()> onClose) {
  auto* box = warmBox(d, 8);
  box->set_name("bank-focused-not-found");
  box->box().set_spacing(8);
  box->setPadding({16, 10, 16, 10});
  box->set_margin_start(16);
  box->set_margin_end(16);
  box->set_margin_top(6);
  box->set_margin_bottom(6);
  auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kInfo, 16, d.accentWarm());
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text =
      bankLabel("Questão não encontrada nos resultados atuais.", 12, 400, d.textSecondary(), true);
  // The text takes the spare width, which pushes the close icon to the far end.
  box->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("bank-focused-close");
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(bank_icons::kClose, 16, d.textTertiary()));
  close->setOnTap(std::move(onClose));
  close->set_valign(Gtk::ALIGN_CENTER);
  setPointerCursor(*close);
  box->box().pack_start(*close, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* bankListEndText(QuestionsDisplayNotifier& d, const std::string& text) {
  auto* l = bankLabel(text, 12, 400, d.textTertiary(), false, 0.5f);
  l->set_name("bank-list-end");
  l->set_margin_top(24);
  l->set_margin_bottom(24);
  return l;
}

Gtk::Widget* bankLoadingMore(QuestionsDisplayNotifier& d) {
  auto* ring = Gtk::make_managed<ArcSpinner>(22, 2.5, d.primaryAccent());
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_margin_top(24);
  ring->set_margin_bottom(24);
  ring->set_name("bank-loading-more");
  return ring;
}

// A count below 1 gives the plain icon in the idle colour; otherwise the active icon carries a
// badge with the number. The count is printed in full, with no upper cap.
Gtk::Widget* bankFilterIcon(int count, Color idle, Color active) {
  if (count < 1) return Gtk::make_managed<GlyphIcon>(bank_icons::kFilter, 20, idle);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kFilterActive, 20, active);
  // The margins move the icon down and away from the end edge, leaving the badge room to sit on
  // its top corner instead of covering it.
  icon->set_margin_top(5);
  icon->set_margin_end(5);
  overlay->add(*icon);
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_name("bank-filter-badge");
  badge->setPadding({4, 1, 4, 1});
  badge->setPainter([active](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, active);
    cairo_fill(cr);
  });
  auto* n = bankLabel(std::to_string(count), 9, 700, palette::kPageBackground, false, 0.5f);
  badge->box().pack_start(*n, Gtk::PACK_SHRINK);
  // A minimum width, so a single digit still gets a rounded badge; longer numbers widen it and the
  // h / 2 radius keeps the ends round.
  badge->set_size_request(15, -1);
  badge->set_halign(Gtk::ALIGN_END);
  badge->set_valign(Gtk::ALIGN_START);
  overlay->add_overlay(*badge);
  return overlay;
}

}  // namespace pexaro
