/*
 * Builds the widgets of the Practice page and fills them from a snapshot. The PracticeLayout
 * constructor sets up the sections with empty holders, wide or narrow, and update later refills
 * just the holders whose part of the snapshot changed. The free functions make one piece each,
 * such as a card or a grid, and return a managed widget that the caller has to put into a
 * container. Taps leave through callbacks taken from the actions record, so no widget here
 * navigates by itself.
 */
#include "features/pages/practice/widgets/practice_views.h"

#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "core/motion/app_entrance.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/pages/today/widgets/today_cards.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

using namespace today_colour;

namespace {

constexpr double kPracticeMaxWidth = 1180;
constexpr int kPracticeEventsColumn = 380;
constexpr int kPracticeChipWidth = 220;
constexpr char32_t kPracticeCornerIcon = 0xE04D;  // arrow-up-right
constexpr char32_t kPracticeEventIcon = 0xE2B9;   // calendar-days

// Removing a managed widget from its container does not delete it, so without the delete each
// refill would leak the old children. A pointer kept to a cleared child dangles afterwards, which
// is why the callers reset theirs. The loop runs over a copy of the child list, so removing inside
// it is fine.
void practiceClear(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

// Sections start hidden (no_show_all), which show_all on them would skip.
void practiceReveal(Gtk::Box& section, bool shown) {
  section.set_visible(shown);
  // The no_show_all flag belongs to the section and not to its children, so calling show_all on
  // each child still reaches everything inside.
  if (shown)
    for (Gtk::Widget* child : section.get_children()) child->show_all();
}

// Lets a row wider than the page scroll sideways instead of forcing the window wider. Vertical
// scrolling is off, so the strip is as tall as its row.
Gtk::ScrolledWindow* practiceStrip(Gtk::Box& row) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_overlay_scrolling(true);
  scroller->set_propagate_natural_height(true);
  scroller->add(row);
  return scroller;
}

}  // namespace

Gtk::Widget* practiceTitle(bool large) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  box->set_name("practice-title");
  box->pack_start(*todayText("Praticar", large ? 32 : 26, 800, kText), Gtk::PACK_SHRINK);
  box->pack_start(
      *todayText("Tudo pra treinar, num lugar só.", large ? 14.5 : 13.5, 400, kSecondary),
      Gtk::PACK_SHRINK);
  box->show_all();
  return box;
}

Gtk::Widget* practiceSearchField(std::function<void()> onTap, bool aiAllowed, bool keyHint) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->setPadding({14, 0, 10, 0});
  row->set_size_request(-1, 46);
  row->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, kPanel, kPanelBorder);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(today_icon::kSearch, 16, kMuted);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*icon, Gtk::PACK_SHRINK);
  Gtk::Label* text = todayText(practice::searchPlaceholder(aiAllowed), 13, 400, kMuted);
  text->set_name("practice-search-text");
  text->set_valign(Gtk::ALIGN_CENTER);
  // The label gets all the spare width of the row and would centre its text there without this.
  text->set_xalign(0);
  row->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  if (keyHint) row->box().pack_start(*todayKeyCap("Ctrl K"), Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<TodayPressable>(*row, std::move(onTap), 12, "Buscar");
  button->set_name("practice-search");
  button->show_all();
  return button;
}

Gtk::Widget* practiceSectionTitle(const std::string& title,
                                  const std::optional<std::string>& subtitle,
                                  const std::optional<std::string>& actionLabel,
                                  std::function<void()> onAction) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  box->pack_start(
      *todaySectionLabel(title, onAction ? actionLabel : std::nullopt, std::move(onAction)),
      Gtk::PACK_SHRINK);
  if (subtitle) {
    Gtk::Label* sub = todayText(*subtitle, 12.5, 400, kMuted);
    sub->set_xalign(0);
    box->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  box->show_all();
  return box;
}

Gtk::Widget* practiceToolCard(const PracticeTool& tool, std::function<void()> onTap, bool compact) {
  // The tables hold colours as 0xRRGGBB, so the alpha byte is added here: 0x6B9BF2 becomes
  // 0xFF6B9BF2.
  const Color accent{0xFF000000u | tool.color};
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, compact ? 8 : 10);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(*todayIconChip(tool.icon, accent, compact ? 36 : 42), Gtk::PACK_SHRINK);
  // The empty box takes the spare width and so pushes the seal or the corner icon to the right
  // edge.
  auto* gap = Gtk::make_managed<Gtk::Box>();
  top->pack_start(*gap, Gtk::PACK_EXPAND_WIDGET);
  // Only the presence of the seal counts here; its text is not passed on to the widget.
  if (tool.seal) {
    Gtk::Widget* seal = todaySeal();
    seal->set_valign(Gtk::ALIGN_START);
    top->pack_start(*seal, Gtk::PACK_SHRINK);
  } else {
    auto* corner = Gtk::make_managed<GlyphIcon>(kPracticeCornerIcon, 15, kMuted);
    corner->set_valign(Gtk::ALIGN_START);
    top->pack_start(*corner, Gtk::PACK_SHRINK);
  }
  content->pack_start(*top, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  Gtk::Label* title = todayText(tool.title, compact ? 14.5 : 16, 700, kText);
  title->set_xalign(0);
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  Gtk::Label* description =
      todayText(tool.description, compact ? 12 : 13, 400, kSecondary, compact ? 3 : 2, true);
  description->set_xalign(0);
  // Cards in a grid are stretched to equal height, so the label may get more room than it needs.
  // These settings keep its text directly below the title.
  description->set_yalign(0);
  description->set_valign(Gtk::ALIGN_START);
  texts->pack_start(*description, Gtk::PACK_SHRINK);
  content->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (tool.stat) {
    auto* pill = Gtk::make_managed<Surface>();
    pill->set_name("practice-tool-stat");
    pill->setPadding({10, 3, 10, 3});
    // The painter runs long after this function has returned, so it holds its own copy of the
    // accent.
    pill->setPainter([accent](cairo_t* cr, double w, double h) {
      // Half the height as radius gives fully round ends, for example 11 for a pill 22 high.
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, AppTheme::toolWash(accent));
      cairo_fill(cr);
    });
    pill->box().pack_start(*todayText(*tool.stat, 11.5, 600, AppTheme::readableOnDark(accent)),
                           Gtk::PACK_SHRINK);
    pill->set_halign(Gtk::ALIGN_START);
    // Packed from the end while the texts above expand, so the pills of cards in one row line up
    // at the bottom whatever the length of the descriptions.
    content->pack_end(*pill, Gtk::PACK_SHRINK);
  }
  TodayPanel::Style style;
  style.padding = EdgeInsets::all(compact ? 14 : 18);
  auto* panel = Gtk::make_managed<TodayPanel>(*content, style);
  auto* card = Gtk::make_managed<TodayPressable>(*panel, std::move(onTap), 16, tool.title);
  card->set_name("practice-tool-" + tool.id);
  // Under maintenance the card is dimmed but still opens its route.
  if (tool.seal) card->set_opacity(0.55);
  card->show_all();
  return card;
}

Gtk::Grid* practiceToolGrid(const std::vector<PracticeTool>& tools, int columns,
                            const std::function<void(const PracticeTool&)>& open, bool compact) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("practice-tool-grid");
  grid->set_column_homogeneous(true);
  // Makes every row as tall as the tallest card, so the cards do not differ in height when only
  // some have a statistic.
  grid->set_row_homogeneous(true);
  grid->set_column_spacing(compact ? 10 : 14);
  grid->set_row_spacing(compact ? 10 : 14);
  // The positions below divide by columns, so it must be at least 1. With 3 columns the item at
  // index 4 lands in column 1 of row 1.
  columns = std::max(1, columns);
  for (size_t i = 0; i < tools.size(); ++i) {
    // The callback keeps its own copy of the tool, since the snapshot that the list came from may
    // be replaced while the card is still shown.
    PracticeTool tool = tools[i];
    // Calling an empty std::function throws, so a missing handler is passed on as an empty
    // callback instead of being wrapped in a lambda.
    auto tap = open ? std::function<void()>([open, tool] { open(tool); }) : std::function<void()>();
    grid->attach(*practiceToolCard(tool, std::move(tap), compact), static_cast<int>(i) % columns,
                 static_cast<int>(i) / columns);
  }
  // A spacer keeps every column when the list is shorter than a row.
  if (!tools.empty() && static_cast<int>(tools.size()) < columns) {
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    grid->attach(*spacer, columns - 1, 0);
  }
  grid->show_all();
  return grid;
}

Gtk::Widget* practiceQuickStartTile(const PracticeQuickStart& start, std::function<void()> onTap) {
  const Color accent{0xFF000000u | start.color};
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->setPadding(EdgeInsets::all(14));
  row->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, kPanel, kPanelBorder);
  });
  Gtk::Widget* chip = todayIconChip(start.icon, accent, 38);
  chip->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*chip, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Keeps the two lines level with the chip when the grid makes the tile taller than its content.
  texts->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* title = todayText(start.title, 14, 700, kText);
  title->set_xalign(0);
  Gtk::Label* subtitle = todayText(start.subtitle, 12, 400, kMuted);
  subtitle->set_xalign(0);
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* tile = Gtk::make_managed<TodayPressable>(*row, std::move(onTap), 14, start.title);
  tile->show_all();
  return tile;
}

Gtk::Grid* practiceQuickGrid(const PracticeSnapshot& snapshot, const PracticeActions& actions) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_row_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_row_spacing(12);
  const auto& starts = snapshot.quickStarts;
  for (size_t i = 0; i < starts.size(); ++i) {
    // Copied for the callback, which outlives this loop and possibly the snapshot.
    const std::string route = starts[i].route;
    auto open = actions.onOpen;
    // Two tiles to a row: the start at index 2 opens row 1 in column 0, and index 3 sits beside
    // it.
    grid->attach(*practiceQuickStartTile(
                     starts[i], open ? std::function<void()>([open, route] { open(route); })
                                     : std::function<void()>()),
                 static_cast<int>(i % 2), static_cast<int>(i / 2));
  }
  // A single tile would otherwise stretch over the whole grid. Three starts need no filler,
  // because the second column already exists in row 0.
  if (starts.size() == 1) grid->attach(*Gtk::make_managed<Gtk::Box>(), 1, 0);
  grid->show_all();
  return grid;
}

Gtk::Widget* practiceEventChip(const TodayEvent& event, std::function<void()> onTap) {
  // A soon event shows the warning colour in three places that should stay in step: the edge, the
  // calendar icon and the date line.
  const Color edge = event.soon ? kWarning.withOpacity(0.45) : kPanelBorder;
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  box->setPadding(EdgeInsets::all(14));
  // Sets a minimum width only; the height follows the content.
  box->set_size_request(kPracticeChipWidth, -1);
  box->setPainter([edge](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, kPanel, edge);
  });
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (Gtk::Label* eyebrow =
          event.olympiad.empty() ? nullptr : todayEyebrow(event.olympiad, kAccent)) {
    eyebrow->set_xalign(0);
    // A long olympiad name is shortened instead of pushing the icon out or widening the chip.
    eyebrow->set_ellipsize(Pango::ELLIPSIZE_END);
    top->pack_start(*eyebrow, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // Stands in for the missing name, so the icon stays at the right edge.
    top->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  }
  top->pack_start(
      *Gtk::make_managed<GlyphIcon>(kPracticeEventIcon, 14, event.soon ? kWarning : kMuted),
      Gtk::PACK_SHRINK);
  box->box().pack_start(*top, Gtk::PACK_SHRINK);
  Gtk::Label* title = todayText(event.title, 13.5, 600, kText, 2, true);
  title->set_xalign(0);
  // Limits the width the title asks for, so one long title does not make its chip much wider than
  // its neighbours in the strip.
  title->set_max_width_chars(22);
  box->box().pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label* when = todayText(event.when, 12, 500, event.soon ? kWarning : kSecondary);
  when->set_xalign(0);
  // Packed from the end, so the date stays at the bottom of the chip under titles of one or two
  // lines.
  box->box().pack_end(*when, Gtk::PACK_SHRINK);
  auto* chip = Gtk::make_managed<TodayPressable>(*box, std::move(onTap), 14, event.title);
  chip->set_name("practice-event-chip");
  chip->show_all();
  return chip;
}

// ---- PracticeLayout --------------------------------------------------------------------------

PracticeLayout::PracticeLayout(bool wide, const PracticeActions& actions)
    : wide_(wide), actions_(actions) {
  set_name(wide ? "practice-desktop" : "practice-mobile");
  // Without a visible window of its own the layout paints no background, and that of the screen
  // shows through.
  set_visible_window(false);
  // Must exist before either build method runs, since both pack their sections into it.
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, wide ? 26 : 16);
  if (wide)
    buildWide();
  else
    buildNarrow();
  // With horizontal scrolling off, the minimum width of the content becomes that of the page.
  // Anything wide therefore needs its own scrolling strip or a width-limiting wrapper.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_overlay_scrolling(true);
  // The narrow value of 10000 works as no limit, so the content fills the width it gets. The wide
  // page stops growing at 1180.
  auto* centre = Gtk::make_managed<CentredColumn>(
      *content_, wide ? kPracticeMaxWidth : 10000,
      wide ? EdgeInsets{32, 28, 32, 40} : EdgeInsets{16, 14, 16, 24});
  scroller_.add(*centre);
  add(scroller_);
  show_all();
}

PracticeLayout::~PracticeLayout() = default;

// Indexes rise from the top of the page to the bottom: 0 to 2 in the wide layout and 0 to 7 in the
// narrow one, where fillNarrow uses the last two. Callers must pack the returned wrapper, not the
// child.
Gtk::Widget* PracticeLayout::entrance(Gtk::Widget& child, int index) {
  auto* e = Gtk::make_managed<AppEntrance>(child, index);
  child.show();
  return e;
}

// The entrance wrappers go around holders that live as long as the layout, so a later update
// replaces what is inside and leaves the wrappers alone.
void PracticeLayout::buildWide() {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 20);
  Gtk::Widget* title = practiceTitle(true);
  title->set_valign(Gtk::ALIGN_END);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  searchHolder_ = Gtk::make_managed<Gtk::Box>();
  searchHolder_->set_size_request(440, -1);
  searchHolder_->set_valign(Gtk::ALIGN_END);
  header->pack_start(*searchHolder_, Gtk::PACK_SHRINK);
  content_->pack_start(*entrance(*header, 0), Gtk::PACK_SHRINK);

  // The wide page has no title above its tools and makes no toolsSection_, which is why update
  // tests that pointer first.
  toolsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content_->pack_start(*entrance(*toolsHolder_, 1), Gtk::PACK_SHRINK);

  auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  // Kept because fillWide changes how eventsHolder_ expands inside this row.
  bottomRow_ = bottom;
  quickSection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  quickSection_->pack_start(
      *practiceSectionTitle("Começo rápido", std::string("Um clique e já está valendo.")),
      Gtk::PACK_SHRINK);
  quickHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  quickSection_->pack_start(*quickHolder_, Gtk::PACK_SHRINK);
  // The constructor ends with show_all, which would reveal the title above an empty holder. The
  // section stays hidden until update has quick starts to show.
  quickSection_->set_no_show_all(true);
  bottom->pack_start(*quickSection_, Gtk::PACK_EXPAND_WIDGET);
  eventsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  bottom->pack_start(*eventsHolder_, Gtk::PACK_EXPAND_WIDGET);
  content_->pack_start(*entrance(*bottom, 2), Gtk::PACK_SHRINK);
}

// Here the quick starts come before the tools, the reverse of the wide page. Each section hides as
// a whole, so an empty one leaves neither a title nor a gap.
void PracticeLayout::buildNarrow() {
  content_->pack_start(*entrance(*practiceTitle(false), 0), Gtk::PACK_SHRINK);
  searchHolder_ = Gtk::make_managed<Gtk::Box>();
  content_->pack_start(*entrance(*searchHolder_, 1), Gtk::PACK_SHRINK);

  quickSection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  quickSection_->pack_start(
      *entrance(*practiceSectionTitle("Começo rápido", std::string("Um toque e já está valendo.")),
                2),
      Gtk::PACK_SHRINK);
  quickHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  quickSection_->pack_start(*entrance(*quickHolder_, 3), Gtk::PACK_SHRINK);
  quickSection_->set_no_show_all(true);
  content_->pack_start(*quickSection_, Gtk::PACK_SHRINK);

  toolsSection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  toolsSection_->pack_start(*entrance(*practiceSectionTitle("Ferramentas", std::nullopt), 4),
                            Gtk::PACK_SHRINK);
  toolsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  toolsSection_->pack_start(*entrance(*toolsHolder_, 5), Gtk::PACK_SHRINK);
  toolsSection_->set_no_show_all(true);
  content_->pack_start(*toolsSection_, Gtk::PACK_SHRINK);

  eventsSection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // This holder will contain the section title as well as the strip, because fillNarrow builds
  // both anew on each refill.
  eventsHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  eventsSection_->pack_start(*eventsHolder_, Gtk::PACK_SHRINK);
  eventsSection_->set_no_show_all(true);
  content_->pack_start(*eventsSection_, Gtk::PACK_SHRINK);
}

// The search field depends on the snapshot through this flag alone, so it is left in place while
// other parts of the page change.
void PracticeLayout::setSearch(bool aiAllowed) {
  if (searchAi_ == aiAllowed) return;
  searchAi_ = aiAllowed;
  practiceClear(*searchHolder_);
  auto search = actions_.onSearch;
  Gtk::Widget* field = practiceSearchField(
      search ? std::function<void()>([search] { search(); }) : std::function<void()>(), aiAllowed,
      wide_);
  searchHolder_->pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
  field->show();
}

void PracticeLayout::update(const PracticeSnapshot& s) {
  // Runs ahead of the early return and does its own comparison, as the field is tracked apart from
  // last_.
  setSearch(s.aiAllowed);
  // An equal snapshot leaves the widgets untouched, so a repeated notification does not rebuild
  // the page or reset a scrolled strip.
  if (last_ && *last_ == s) return;
  const bool toolsChanged = !last_ || last_->tools != s.tools;
  const bool quickChanged = !last_ || last_->quickStarts != s.quickStarts;
  // A change in the quick starts also refills the events, because the wide events card takes its
  // width from whether quick starts are shown.
  const bool eventsChanged = !last_ || last_->events != s.events || quickChanged;
  last_ = s;
  auto open = actions_.onOpen;
  auto openTool = [open](const PracticeTool& t) {
    if (open) open(t.route);
  };
  if (toolsChanged) {
    practiceClear(*toolsHolder_);
    // The old grid was deleted by the clear just above, and with no tools there is no new one to
    // point to.
    toolGrid_ = nullptr;
    if (!s.tools.empty()) {
      toolGrid_ = practiceToolGrid(s.tools, wide_ ? 3 : 2, openTool, !wide_);
      toolsHolder_->pack_start(*toolGrid_, Gtk::PACK_SHRINK);
    }
    if (toolsSection_) practiceReveal(*toolsSection_, !s.tools.empty());
    toolsHolder_->show_all();
  }
  // Has to run before the events are filled, since fillWide reads the quickShown_ set here.
  if (quickChanged) {
    practiceClear(*quickHolder_);
    quickShown_ = !s.quickStarts.empty();
    if (quickShown_) {
      if (wide_) {
        quickHolder_->pack_start(*practiceQuickGrid(s, actions_), Gtk::PACK_SHRINK);
      } else {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
        for (const auto& q : s.quickStarts) {
          const std::string route = q.route;
          Gtk::Widget* tile =
              practiceQuickStartTile(q, open ? std::function<void()>([open, route] { open(route); })
                                             : std::function<void()>());
          // Gives the tiles a common minimum width in the strip, where no grid evens them out.
          tile->set_size_request(260, -1);
          row->pack_start(*tile, Gtk::PACK_SHRINK);
        }
        quickHolder_->pack_start(*practiceStrip(*row), Gtk::PACK_SHRINK);
      }
    }
    practiceReveal(*quickSection_, quickShown_);
  }
  if (eventsChanged) {
    if (wide_)
      fillWide(s);
    else
      fillNarrow(s);
  }
}

void PracticeLayout::fillWide(const PracticeSnapshot& s) {
  practiceClear(*eventsHolder_);
  // Reset before the early return, so that no pointer to the deleted card remains when there are
  // no events.
  eventsCard_ = nullptr;
  if (s.events.empty()) {
    eventsHolder_->hide();
    return;
  }
  // The wide card shows four of the up to six events. The minimum keeps the range inside the list:
  // with 2 events it ends after the second.
  std::vector<TodayEvent> four(s.events.begin(),
                               s.events.begin() + std::min<size_t>(4, s.events.size()));
  auto onEvent = actions_.onEvent;
  auto openFor = [onEvent](const TodayEvent& e) -> std::function<void()> {
    if (!onEvent) return {};
    // The event is copied into the callback because the list of four is local and gone once this
    // method returns.
    return [onEvent, e] { onEvent(e); };
  };
  Gtk::Widget* card = todayEventsCard(four, openFor, actions_.onCalendar);
  eventsCard_ = card;
  // Beside the quick starts the card keeps its column; alone it takes the whole row.
  if (quickShown_) {
    auto* column = Gtk::make_managed<FixedWidthColumn>(*card, kPracticeEventsColumn);
    eventsHolder_->pack_start(*column, Gtk::PACK_SHRINK);
    eventsHolder_->set_size_request(kPracticeEventsColumn, -1);
    // The quick starts still expand and so take all the width beyond the 380 of this column.
    bottomRow_->child_property_expand(*eventsHolder_) = false;
  } else {
    // Alone it takes the whole row; its own minimum (the rows' full texts) must not hold the
    // window wide.
    auto* row = Gtk::make_managed<FixedWidthColumn>(*card, kPracticeEventsColumn);
    eventsHolder_->pack_start(*row, Gtk::PACK_SHRINK);
    // Drops the fixed 380 that an earlier fill beside quick starts may have left.
    eventsHolder_->set_size_request(-1, -1);
    bottomRow_->child_property_expand(*eventsHolder_) = true;
  }
  // Also brings the holder back after an earlier empty list has hidden it.
  eventsHolder_->show_all();
}

void PracticeLayout::fillNarrow(const PracticeSnapshot& s) {
  // Removes the title together with the strip, so both entrance wrappers are made anew on each
  // refill.
  practiceClear(*eventsHolder_);
  // Set to zero before the early return, so the count is right for an empty list too.
  eventChips_ = 0;
  if (s.events.empty()) {
    practiceReveal(*eventsSection_, false);
    return;
  }
  auto olympiads = actions_.onOlympiads;
  eventsHolder_->pack_start(
      *entrance(
          *practiceSectionTitle("Olimpíadas", std::string("O que abre e fecha nos próximos dias."),
                                std::string("Ver todas"), olympiads),
          6),
      Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto onEvent = actions_.onEvent;
  // Unlike the wide card, the strip shows every event of the snapshot, since it can scroll.
  for (const auto& e : s.events) {
    row->pack_start(
        *practiceEventChip(e, onEvent ? std::function<void()>([onEvent, e] { onEvent(e); })
                                      : std::function<void()>()),
        Gtk::PACK_SHRINK);
    ++eventChips_;
  }
  eventsHolder_->pack_start(*entrance(*practiceStrip(*row), 7), Gtk::PACK_SHRINK);
  // Comes last because it shows the children present at this moment; anything packed into the
  // section later would need its own show call.
  practiceReveal(*eventsSection_, true);
}

}  // namespace pexaro
