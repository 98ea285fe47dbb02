/*
 * Builds a modal search list whose rows come from CommandPalette::results and are remade on each
 * edit of the field. Typing, arrows, hover and taps all meet in selected_, an index into results_;
 * rows_ and rowOn_ are filled in the same loop, so one index serves all three. Running a row hands
 * a copy of its item to the callback made in showCommandPalette, which closes the modal and then
 * navigates through the router. That function and its callbacks share a pointer to the view, set
 * after construction and cleared when the modal completes.
 */
#include "features/pages/home/command_palette.h"

#include <gdk/gdk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/separator.h>
#include <gtkmm/stylecontext.h>

#include <nlohmann/json.hpp>

#include "core/models/json_kinds.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/user/ai_access.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/home/home_icon_button.h"

namespace pexaro {

using namespace palette;

namespace {

constexpr char32_t kPaletteSearchGlyph = 0xE151;
constexpr char32_t kPaletteCloseGlyph = 0xE1B2;
constexpr char32_t kPaletteArrowsGlyph = 0xE37D;
constexpr char32_t kPaletteEnterGlyph = 0xE0A1;
constexpr Color kPaletteSurface{palette::kGrey1F};
constexpr Color kPaletteHairline{palette::kRaisedSurface};

const Glib::RefPtr<Gtk::CssProvider>& paletteFieldStyle() {
  static Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data(
        "entry { background: none; border: none; box-shadow: none; outline: none; padding: 0;"
        " min-height: 24px; color: #FFFFFF; caret-color: #ECC855; font-family: Poppins;"
        " font-size: 15px; font-weight: 500; }"
        "entry selection { background-color: rgba(236, 200, 85, 0.35); }");
    return p;
  }();
  return css;
}

Gtk::Label* paletteLabel(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = true;
  return styledLabel(text, st);
}

Gtk::Widget* paletteHairline() {
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(-1, 1);
  line->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(kPaletteHairline.redF(), kPaletteHairline.greenF(),
                       kPaletteHairline.blueF());
    cr->paint();
    return true;
  });
  return line;
}

// A key cap holding a text or a glyph, with its word.
Gtk::Widget* paletteHint(const std::string& key, char32_t glyph, const std::string& word) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* cap = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
  cap->setPadding({6, 1, 6, 1});
  cap->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 5, palette::kTile, kOutline);
  });
  // A glyph of 0 selects the text form: the arrows hint passes an empty key with a glyph, while
  // Enter and Esc pass a word with 0.
  if (glyph) {
    auto* g = Gtk::make_managed<GlyphIcon>(glyph, 11, kTertiaryText);
    g->set_valign(Gtk::ALIGN_CENTER);
    g->set_margin_top(2);
    g->set_margin_bottom(2);
    cap->box().pack_start(*g, Gtk::PACK_SHRINK);
  } else {
    cap->box().pack_start(*paletteLabel(key, 10.5, 500, kTertiaryText), Gtk::PACK_SHRINK);
  }
  cap->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*cap, Gtk::PACK_SHRINK);
  row->pack_start(*paletteLabel(word, 11.5, 400, kTertiaryText), Gtk::PACK_SHRINK);
  return row;
}

// Grows in from 0.98 while the host fades the palette in.
class PaletteCard : public Surface {
 public:
  PaletteCard()
      : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        grow_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(160))) {
    // The controller's 0 to 1 maps to a scale of 0.98 to 1.0, so the card ends at its true size.
    grow_->signalValue().connect(
        [this] { setDrawTransform(0.98 + 0.02 * curves::easeOutCubic(grow_->value())); });
    setDrawTransform(0.98);
    setShadowClip(24);
    signal_map().connect([this] { grow_->forward(0.0); });
    setPainter([](cairo_t* cr, double w, double h) {
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(16),
                        BoxShadow{kBlack.withOpacity(0.5), 24, 0, 10, 0});
      canvas::borderedRect(cr, w, h, 16, kPaletteSurface, kPaletteHairline);
    });
  }
  ~PaletteCard() override = default;

 private:
  // Declared before grow_, which is built from *ticks_ and, by reverse destruction order, goes
  // away first.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> grow_;
};

}  // namespace

// Builds from top to bottom: search row, scrolling results, key hints. The context is kept for the
// view's life, and run and close may be empty, so they are tested before each call.
CommandPaletteView::CommandPaletteView(PaletteContext context, bool desktop,
                                       std::function<void(PaletteItem)> run,
                                       std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(std::move(context)),
      run_(std::move(run)),
      close_(std::move(close)) {
  set_name("command-palette");
  auto* card = Gtk::make_managed<PaletteCard>();
  pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Box& col = card->box();

  auto* search = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  search->set_margin_start(18);
  search->set_margin_end(12);
  search->set_margin_top(desktop ? 14 : 10);
  search->set_margin_bottom(desktop ? 14 : 10);
  auto* glyph = Gtk::make_managed<GlyphIcon>(kPaletteSearchGlyph, 18, kSecondaryText);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  search->pack_start(*glyph, Gtk::PACK_SHRINK);
  field_.set_name("palette-field");
  field_.get_style_context()->add_provider(paletteFieldStyle(),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  field_.set_hexpand(true);
  field_.set_valign(Gtk::ALIGN_CENTER);
  // GTK 3 hides an entry's placeholder while it has the focus, and the palette's field has it
  // from the first frame: the hint is a label over the field, shown while the field is empty.
  const std::string hintText = CommandPalette::hint(CommandPalette::aiOffered(context_));
  field_.get_accessible()->set_description(hintText);
  hint_ = paletteLabel(hintText, 15, 500, kTertiaryText);
  hint_->set_name("palette-hint");
  hint_->set_halign(Gtk::ALIGN_START);
  hint_->set_valign(Gtk::ALIGN_CENTER);
  // Keeps show_all below from revealing the hint whatever the field holds; the explicit
  // set_visible calls decide instead.
  hint_->set_no_show_all(true);
  fieldStack_.add(field_);
  fieldStack_.add_overlay(*hint_);
  // Lets clicks on the hint fall through to the entry beneath it.
  fieldStack_.set_overlay_pass_through(*hint_, true);
  fieldStack_.set_hexpand(true);
  fieldStack_.set_valign(Gtk::ALIGN_CENTER);
  search->pack_start(fieldStack_, Gtk::PACK_EXPAND_WIDGET);
  auto* closeButton = makeHomeIconButton(kPaletteCloseGlyph, 16, "Fechar", [this] {
    if (close_) close_();
  });
  closeButton->set_name("palette-close");
  search->pack_start(*closeButton, Gtk::PACK_SHRINK);
  col.pack_start(*search, Gtk::PACK_SHRINK);
  col.pack_start(*paletteHairline(), Gtk::PACK_SHRINK);

  list_.set_margin_start(8);
  list_.set_margin_end(8);
  list_.set_margin_top(8);
  list_.set_margin_bottom(8);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The list gets its natural height up to the maximum: a few rows make a short palette, and past
  // 400 px (360 off desktop) the rows scroll.
  scroller_.set_propagate_natural_height(true);
  scroller_.set_max_content_height(desktop ? 400 : 360);
  scroller_.add(list_);
  col.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*paletteHairline(), Gtk::PACK_SHRINK);

  auto* hints = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  hints->set_margin_start(18);
  hints->set_margin_end(18);
  hints->set_margin_top(10);
  hints->set_margin_bottom(10);
  hints->pack_start(*paletteHint("", kPaletteArrowsGlyph, "navegar"), Gtk::PACK_SHRINK);
  hints->pack_start(*paletteHint("Enter", 0, "abrir"), Gtk::PACK_SHRINK);
  hints->pack_start(*paletteHint("Esc", 0, "fechar"), Gtk::PACK_SHRINK);
  col.pack_start(*hints, Gtk::PACK_SHRINK);

  // New text means new rows, so the highlight returns to the first before rebuild reads selected_
  // to paint it.
  field_.signal_changed().connect([this] {
    hint_->set_visible(field_.get_text_length() == 0);
    selected_ = 0;
    rebuild();
  });
  hint_->set_visible(field_.get_text_length() == 0);
  // Connected with false to run before the entry's own key handler; returning true keeps Up and
  // Down from moving the focus out of the field. Enter is not taken here and arrives through
  // signal_activate.
  field_.signal_key_press_event().connect([this](GdkEventKey* e) { return handleKey(e->keyval); },
                                          false);
  field_.signal_activate().connect([this] { submit(); });
  // Nothing has been typed yet, so this first list is every catalogue item whose route exists,
  // without a search or AI row.
  rebuild();
  show_all();
  // Every opening starts in the field.
  signal_map().connect([this] { field_.grab_focus(); });
}

CommandPaletteView::~CommandPaletteView() = default;

// Returns false for keys left to the entry, such as letters, and for the arrows when there are no
// rows. Moving wraps: with 15 rows, Down on 14 gives (14 + 1) % 15 = 0 and Up on 0 gives (0 + 15 -
// 1) % 15 = 14.
bool CommandPaletteView::handleKey(unsigned keyval) {
  const int count = static_cast<int>(results_.size());
  switch (keyval) {
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      if (count == 0) return false;
      select(PaletteSelection::down(selected_, count));
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      if (count == 0) return false;
      select(PaletteSelection::up(selected_, count));
      return true;
    case GDK_KEY_Escape:
      if (close_) close_();
      return true;
    default:
      return false;
  }
}

void CommandPaletteView::submit() {
  if (results_.empty()) return;
  runAt(selected_);
}

void CommandPaletteView::runAt(int index) {
  if (index < 0 || index >= static_cast<int>(results_.size())) return;
  // Copied out of results_ because the callback closes the palette and still needs the item
  // afterwards to navigate.
  PaletteItem item = results_[static_cast<size_t>(index)];
  if (run_) run_(std::move(item));
}

void CommandPaletteView::select(int index) {
  // A hover over the highlighted row, or an arrow in a one-row list, ends here without a new
  // animation or scroll.
  if (index == selected_) return;
  selected_ = index;
  for (size_t i = 0; i < rowOn_.size(); ++i)
    rowOn_[i]->setTarget(static_cast<int>(i) == selected_ ? 1.0 : 0.0);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (auto* enter = static_cast<Gtk::Widget*>(rows_[i]->get_data("palette-enter")))
      enter->set_visible(static_cast<int>(i) == selected_);
  scrollToSelected();
}

// Scrolls by the least that shows the whole row. With a page of 400 at offset 0, a row at y 416
// and 52 high has its bottom at 416 + 52 + 8 = 476, so the offset becomes 76.
void CommandPaletteView::scrollToSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(rows_.size())) return;
  Surface* row = rows_[static_cast<size_t>(selected_)];
  auto adj = scroller_.get_vadjustment();
  const Gtk::Allocation a = row->get_allocation();
  // A row that has not been laid out yet reports a height of 1, and its position says nothing.
  if (a.get_height() <= 1) return;
  // The extra 8 matches the list's bottom margin, so the last row is not left flush against the
  // edge.
  const double top = a.get_y(), bottom = a.get_y() + a.get_height() + 8;
  if (top < adj->get_value()) adj->set_value(top);
  if (bottom > adj->get_value() + adj->get_page_size())
    adj->set_value(bottom - adj->get_page_size());
}

// Discards the rows and makes new ones from the field's current text. Callers settle selected_
// first, as each row takes its initial highlight from it.
void CommandPaletteView::rebuild() {
  results_ = CommandPalette::results(field_.get_text().raw(), context_);
  selected_ = PaletteSelection::clamp(selected_, static_cast<int>(results_.size()));
  // The values go before the rows because their signal handlers hold raw row pointers. The
  // painters in turn hold raw value pointers, so no drawing may come between the two steps.
  rowOn_.clear();
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);
    // Rows are made with plain new and are not managed, so removing one from the list does not
    // free it.
    delete child;
  }
  rows_.clear();
  // One provider serves every rebuild; it is declared before rowOn_, so the values built on it are
  // destroyed first.
  if (!ticks_) ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  for (size_t i = 0; i < results_.size(); ++i) {
    const PaletteItem& item = results_[i];
    const int index = static_cast<int>(i);
    auto* row = new Surface(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name("palette-row");
    row->setPadding({10, 8, 12, 8});
    // The value lives on the heap behind a unique_ptr, so this raw pointer stays good when rowOn_
    // grows. It starts at 1 for the selected row, which is therefore highlighted at once instead
    // of fading in.
    auto* on = rowOn_
                   .emplace_back(std::make_unique<ImplicitValue>(
                       *ticks_, std::chrono::milliseconds(90), index == selected_ ? 1.0 : 0.0,
                       curves::easeOut))
                   .get();
    on->signalValue().connect([row] { row->queue_draw(); });
    row->setPainter([on](cairo_t* cr, double w, double h) {
      if (on->value() <= 0) return;
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, kRaisedSurface.withOpacity(on->value()));
      cairo_fill(cr);
    });
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(36, 36);
    // Copied because item refers into results_, which the next rebuild replaces while this painter
    // still exists.
    const Color colour = item.color;
    tile->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, AppTheme::toolWash(colour));
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(item.icon, 18, colour);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    tile->set_valign(Gtk::ALIGN_CENTER);
    row->box().pack_start(*tile, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*paletteLabel(item.title, 14, 600, kWhite), Gtk::PACK_SHRINK);
    if (item.subtitle)
      texts->pack_start(*paletteLabel(*item.subtitle, 12, 400, kTertiaryText), Gtk::PACK_SHRINK);
    row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* enter = Gtk::make_managed<GlyphIcon>(kPaletteEnterGlyph, 15, kTertiaryText);
    enter->set_valign(Gtk::ALIGN_CENTER);
    // Otherwise list_.show_all() below would show this sign on every row.
    enter->set_no_show_all(true);
    enter->set_visible(index == selected_);
    // A borrowed pointer that select reads back under the same key; the glyph sits inside the row
    // and goes with it.
    row->set_data("palette-enter", enter);
    row->box().pack_start(*enter, Gtk::PACK_SHRINK);
    row->setHoverable(true);
    // Only entering selects: when the pointer leaves, the highlight stays, so Enter still has a
    // row to run.
    row->signalHover().connect([this, index](bool in) {
      if (in) select(index);
    });
    row->setOnTap([this, index] { runAt(index); });
    // The field keeps the keyboard: rows are reached with the arrows, not Tab.
    row->set_can_focus(false);
    list_.pack_start(*row, Gtk::PACK_SHRINK);
    rows_.push_back(row);
  }
  list_.show_all();
}

// The returned callback keeps a reference to the router, which must outlive the context. AI access
// is read once, here, so a change while the palette is open shows at the next opening.
PaletteContext paletteContextFor(Router& router) {
  PaletteContext context;
  context.aiAllowed = AiAccess::allowed();
  context.routeExists = [&router](const std::string& location) {
    return router.resolve(location, {}).error.empty();
  };
  return context;
}

PushResult showCommandPalette(Gtk::Widget& context, Router& router) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return PushResult();
  const bool desktop = dialogApplies(context);
  // Filled once the view exists; emptied when the modal has gone.
  auto holder = std::make_shared<CommandPaletteView*>(nullptr);
  Router* r = &router;
  auto* palette = Gtk::make_managed<CommandPaletteView>(
      paletteContextFor(router), desktop,
      [holder, r](PaletteItem item) {
        if (*holder) OverlayHost::closeModalOf(**holder);
        if (item.isTab)
          r->go(item.route);
        else if (item.initialMessage)
          r->push(item.route, Json{{"initialMessage", *item.initialMessage}});
        else
          r->push(item.route);
      },
      [holder] {
        if (*holder) OverlayHost::closeModalOf(**holder);
      });
  *holder = palette;
  DialogOptions options;
  options.barrier = palette::kBlackAB3;
  // Esc closes the palette; a tap on the barrier does not.
  options.dismissible = true;
  options.barrierCloses = false;
  options.maxWidth = 620;
  // As wide as the room allows, up to 620.
  const int room = static_cast<int>(windowMetricsOf(context).width) - 2 * (desktop ? 24 : 12);
  // A 1000 px desktop window leaves 1000 - 48 = 952, cut to 620; a 360 px narrow one leaves 360 -
  // 24 = 336, used as it is; below 200 the floor of 200 holds.
  palette->set_size_request(std::max(200, std::min(620, room)), -1);
  options.maxHeight = 520;
  options.insetH = desktop ? 24 : 12;
  options.insetV = desktop ? 24 : 12;
  options.topBias = desktop ? 0.55 : 1.0;
  options.barrierLabel = "Fechar busca";
  options.duration = std::chrono::milliseconds(160);
  PushResult result = host->showDialog(*palette, options);
  // The modal puts the focus on its first stop after the field took it: typing starts here.
  palette->field().grab_focus();
  // The view dies with the modal; nothing may reach it afterwards.
  result.then([holder](const std::any&) { *holder = nullptr; });
  return result;
}

}  // namespace pexaro
