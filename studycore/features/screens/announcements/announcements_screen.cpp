/*
 * Shows announcements as a list beside a detail pane on a wide page, or as a list alone whose
 * items open in a dialog or a bottom sheet. The controller holds the data and status; its
 * notifications, and a width change that crosses the layout limit, go through scheduleRebuild,
 * which merges them into one rebuildBody before the next frame. rebuildBody drops the body's
 * widgets and makes new ones from the controller's state, so the screen itself remembers which
 * card was highlighted, and new cards can blend on from the old look. The coroutines that touch a
 * widget after an await take a lifetime observer first and check it afterwards.
 */
#include "features/screens/announcements/announcements_screen.h"

#include "core/markdown_view/markdown_view.h"

#include <gdk/gdk.h>
#include <gtkmm.h>

#include <fmt/format.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/services/dialogs/admin_dialog_models.h"
#include "core/services/image/figure_image.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/announcements/announcement_markdown_image.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr char32_t kNewspaperIcon = 0xE348;
constexpr char32_t kRefreshIcon = 0xE145;
constexpr char32_t kClockIcon = 0xE087;
constexpr char32_t kCalendarIcon = 0xE063;
constexpr char32_t kLinkIcon = 0xE0B9;
constexpr char32_t kArrowIcon = 0xE049;
constexpr char32_t kInboxIcon = 0xE0F7;
constexpr char32_t kOfflineIcon = 0xE1AF;
constexpr char32_t kAnnouncementCloseIcon = 0xE1B2;
constexpr char32_t kPointerIcon = 0xE120;
// Applied as a size request, so it is a lower bound on the list's width; the detail pane expands
// into the rest of the row.
constexpr double kListPaneWidth = 360;

// Builds a styled label. A lines value above 0 caps the text and ends it with an ellipsis, while 0
// leaves it uncapped; lineHeight counts only when wrap is on.
Gtk::Label* label(const std::string& s, double size, int weight, Color colour, bool wrap = true,
                  int lines = 0, double lineHeight = 1.4) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = wrap ? lineHeight : 0;
  Gtk::Label* l = styledLabel(s, st);
  if (lines > 0) {
    // GTK applies the line limit only to a label that both wraps and ellipsizes, so the two calls
    // belong together and a capped label needs wrap left on.
    l->set_lines(lines);
    l->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return l;
}

// A picture cropped to fill its box; it takes no space when it cannot be loaded.
class CoverPicture : public Gtk::DrawingArea {
 public:
  // Only the height is fixed here. The width comes from the parent, so nothing is requested until
  // the first real allocation.
  CoverPicture(std::shared_ptr<FigureSource> figures, std::string url, int height, Radii radii)
      : figures_(std::move(figures)), url_(std::move(url)), radii_(radii) {
    set_size_request(-1, height);
    set_name("announcement-image");
  }

 protected:
  // Starts the one load as soon as the width is known; a width of 1 or less is taken as not laid
  // out yet. The request is in device pixels: 360 wide at scale factor 2 asks for 720. requested_
  // is never reset, so a later resize only rescales the picture already held. With no figure
  // source the plain fill stays.
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::DrawingArea::on_size_allocate(a);
    if (!requested_ && figures_ && a.get_width() > 1) {
      requested_ = true;
      spawn(load(a.get_width() * get_scale_factor()));
    }
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    roundedRect(c, 0, 0, w, h, radii_);
    // Clipping comes before the branch, so the plain fill shown while loading gets the same
    // rounded corners as the picture.
    cairo_clip(c);
    if (!pixbuf_) {
      setColour(c, kRaisedSurface);
      cairo_paint(c);
      return true;
    }
    double pw = pixbuf_->get_width(), ph = pixbuf_->get_height();
    // The larger ratio covers the box on both axes and the overflow is cut evenly. A 720x480
    // picture in a 360x130 box gives max(0.5, 0.27) = 0.5, so it is drawn 360x240 and shifted by
    // (130 - 240) / 2 = -55, losing 55 at the top and at the bottom.
    double scale = std::max(w / pw, h / ph);
    cairo_translate(c, (w - pw * scale) / 2, (h - ph * scale) / 2);
    cairo_scale(c, scale, scale);
    gdk_cairo_set_source_pixbuf(c, pixbuf_->gobj(), 0, 0);
    cairo_paint(c);
    return true;
  }

 private:
  // Runs detached from the widget, which a rebuild may destroy during the wait. No member may be
  // touched after the await until alive has been checked.
  Task<void> load(int width) {
    auto alive = widgetLifetime(*this);
    // The local copy keeps the source alive through the await even when the widget and its own
    // pointer are gone.
    std::shared_ptr<FigureSource> figures = figures_;
    Glib::RefPtr<Gdk::Pixbuf> picture;
    // An exception leaves picture null, so a failed load and an empty result take the same path
    // below.
    try {
      picture = co_await figures->image(url_, std::max(width, 1));
    } catch (...) {
    }
    if (!alive) co_return;
    if (!picture) {
      // A picture that cannot be loaded takes no space.
      set_no_show_all(true);
      // Hiding changes the layout, and load is started from inside a size allocation, so the
      // change waits for the next frame. The widget can go in that gap too, hence the second
      // check. The no-show-all flag set above keeps a later show_all on a parent from bringing the
      // box back.
      beforeNextFrame([alive, this] {
        if (alive) hide();
      });
      co_return;
    }
    pixbuf_ = picture;
    // A redraw is enough: the height was reserved from the start, so the picture's arrival does
    // not move the text below it.
    queue_draw();
  }

  std::shared_ptr<FigureSource> figures_;
  std::string url_;
  Radii radii_;
  bool requested_ = false;
  Glib::RefPtr<Gdk::Pixbuf> pixbuf_;
};

// Small marker in a card's footer. It sets no tap handler of its own, and any action type other
// than urlLauncher gets the arrow and the general wording.
Gtk::Widget* actionBadge(const AnnouncementModel& a) {
  bool link = a.actionType == AnnouncementActionType::urlLauncher;
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name("announcement-badge");
  pill->setPadding({8, 3, 8, 3});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    // A radius of half the height turns both ends into half circles whatever the text's length.
    roundedRect(cr, 0, 0, w, h, h / 2);
    setColour(cr, kAccentGold.withOpacity(0.16));
    cairo_fill(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(link ? kLinkIcon : kArrowIcon, 11, kAccentGold);
  icon->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*icon, Gtk::PACK_SHRINK);
  pill->box().pack_start(*label(link ? "Abrir link" : "Ver mais", 11, 600, kAccentGold, false),
                         Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

Gtk::Widget* iconRow(char32_t icon, const std::string& text, double size, Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, size, colour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*glyph, Gtk::PACK_SHRINK);
  row->pack_start(*label(text, size, 400, colour, false), Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* roundIcon(char32_t icon, Color accent) {
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(72, 72);
  circle->set_halign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because the painter runs long after this function has
  // returned.
  circle->setPainter([accent](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    setColour(cr, accent.withOpacity(0.14));
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 30, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  glyph->set_vexpand(true);
  circle->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  return circle;
}

// Expansion gives the child's slot the full height, and the centre alignment then holds the child
// at its natural height in the middle of it. Without the expansion there would be no spare height
// to centre in.
Gtk::Widget* centred(Gtk::Widget* child) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  child->set_valign(Gtk::ALIGN_CENTER);
  child->set_vexpand(true);
  box->pack_start(*child, Gtk::PACK_EXPAND_WIDGET);
  box->set_vexpand(true);
  return box;
}

Gtk::Widget* emptyState() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("announcements-empty");
  box->set_border_width(24);
  box->pack_start(*roundIcon(kInboxIcon, kBrandPurple), Gtk::PACK_SHRINK);
  auto* title = label("Sem comunicados", 17, 700, kWhite, false);
  title->set_xalign(0.5);
  title->set_margin_top(6);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text =
      label("Fique ligado! Novidades e avisos\naparecerão aqui em breve.", 13, 400, kSecondaryText);
  // Two separate settings: justification centres the lines against each other, and the x alignment
  // below centres the whole text block in the label.
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  return centred(box);
}

// Shown in place of the list. A general connection hint stands in when there is no message, and
// retry is handed over to the button, which keeps it for as long as it lives.
Gtk::Widget* errorState(const std::optional<std::string>& message, std::function<void()> retry) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("announcements-error");
  box->set_border_width(24);
  box->pack_start(*roundIcon(kOfflineIcon, kRed), Gtk::PACK_SHRINK);
  auto* title = label("Erro ao carregar", 17, 700, kWhite, false);
  title->set_xalign(0.5);
  title->set_margin_top(6);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text =
      label(message.value_or("Verifique sua conexão e tente novamente."), 13, 400, kSecondaryText);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("announcements-retry");
  button->setPadding({18, 10, 18, 10});
  button->setPainter([](cairo_t* cr, double w, double h) {
    // A 1 px line is centred on its path, so an inset of 0.5 makes it cover whole pixels and keeps
    // it inside the widget.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    setColour(cr, kBrandPurple);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kRefreshIcon, 16, kLightPurple);
  icon->set_valign(Gtk::ALIGN_CENTER);
  button->box().pack_start(*icon, Gtk::PACK_SHRINK);
  button->box().pack_start(*label("Tentar novamente", 14, 600, kLightPurple, false),
                           Gtk::PACK_SHRINK);
  button->setOnTap(std::move(retry));
  button->set_halign(Gtk::ALIGN_CENTER);
  button->set_margin_top(6);
  box->pack_start(*button, Gtk::PACK_SHRINK);
  return centred(box);
}

// Fills the wide layout's detail pane when there is nothing to show: no selection, no items, or an
// error, which the list pane reports.
Gtk::Widget* placeholder() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("announcements-placeholder");
  auto* glyph = Gtk::make_managed<GlyphIcon>(kPointerIcon, 40, kTertiaryText);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* text = label("Selecione um comunicado", 14, 500, kTertiaryText, false);
  text->set_xalign(0.5);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  return centred(box);
}

}  // namespace

Gtk::Widget* announcementsListShimmer() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("announcements-shimmer");
  box->set_border_width(16);
  for (int i = 0; i < 5; ++i) {
    // Each card fades in after the one above, then pulses its opacity.
    const std::chrono::milliseconds delay(80 * i), fade(400);
    // The pulse is held back until the card's fade is over, so two opacity changes do not overlap.
    // The fifth card (i = 4) starts to fade at 320 ms and to pulse at 720 ms.
    const SkeletonPulse pulse{0.45, 1.0, std::chrono::milliseconds(900), delay + fade};
    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    card->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 18, 6, pulse), Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 12, 6, pulse), Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<SkeletonBox>(180.0, 12, 6, pulse), Gtk::PACK_SHRINK);
    auto* entrance = Gtk::make_managed<StagedEntrance>(*card, EntranceTiming{delay, fade, fade});
    box->pack_start(*entrance, Gtk::PACK_SHRINK);
  }
  return box;
}

Gtk::Widget* announcementDetailShimmer() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("announcement-detail-shimmer");
  box->set_border_width(28);
  const SkeletonPulse pulse{0.4, 0.9, std::chrono::milliseconds(950)};
  box->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 200, 16, pulse), Gtk::PACK_SHRINK);
  box->pack_start(*Gtk::make_managed<SkeletonBox>(320.0, 26, 8, pulse), Gtk::PACK_SHRINK);
  box->pack_start(*Gtk::make_managed<SkeletonBox>(120.0, 14, 6, pulse), Gtk::PACK_SHRINK);
  for (double f : {1.0, 0.9, 1.0, 0.7, 0.85, 0.6}) {
    auto* line = Gtk::make_managed<SkeletonBox>(std::nullopt, 14, 6, pulse);
    line->set_hexpand(false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
    if (f < 1) {
      auto* rest = Gtk::make_managed<Gtk::Box>();
      row->pack_start(*rest, Gtk::PACK_EXPAND_WIDGET);
      row->set_homogeneous(false);
      // Proportional widths: the line takes f of the row.
      row->signal_size_allocate().connect([line, f](Gtk::Allocation& a) {
        line->set_size_request(static_cast<int>(a.get_width() * f), 14);
      });
    }
    box->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return box;
}

// Cards are made anew at each rebuild, so the blend is carried by two flags: wasSelected sets the
// starting value and selected the target. A card that has just lost the selection starts at 1 and
// runs to 0, while one whose state has not changed starts at its target. Both animated values
// dereference ticks_, so ticks_ has to stay declared before them in the class, whatever the order
// written here.
AnnouncementCard::AnnouncementCard(const AnnouncementModel& a, bool selected,
                                   std::function<void()> onTap,
                                   std::shared_ptr<FigureSource> figures, bool wasSelected)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0),
      announcement_(a),
      selected_(selected),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      selectedLook_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180),
                                                    wasSelected ? 1.0 : 0.0, curves::easeOut)),
      hoverLook_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), 0.0,
                                                 curves::easeOut)) {
  set_name("announcement-card:" + a.id);
  setHoverable(true);
  setOnTap(std::move(onTap));
  // Selected, hovered and plain looks blend over 180 ms.
  setPainter([this](cairo_t* cr, double w, double h) {
    // Hover is blended first and selection laid over it, so at s = 1 the hover part has no effect
    // and a selected card looks the same under the pointer.
    const double s = selectedLook_->value(), hv = hoverLook_->value();
    const Color restFill = Color::lerp(kSurface, kRaisedSurface, hv);
    const Color restBorder = Color::lerp(kRaisedSurface, kOutline, hv);
    const Color fill = Color::lerp(restFill, Color::lerp(kSurface, kBrandPurple, 0.14), s);
    const Color border = Color::lerp(restBorder, kBrandPurple, s);
    const double line = 1 + 0.5 * s;
    // The inset is half the line width, which keeps the outline inside the card while it thickens:
    // 0.5 for the plain 1 px line, 0.75 for the selected 1.5 px line.
    roundedRect(cr, line / 2, line / 2, w - line, h - line, 14);
    setColour(cr, fill);
    // The path has to survive the fill because the outline below strokes the same one.
    cairo_fill_preserve(cr);
    setColour(cr, border);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  });
  selectedLook_->signalValue().connect([this] { queue_draw(); });
  hoverLook_->signalValue().connect([this] { queue_draw(); });
  // Set only after the redraw listeners are connected, so that the blend's steps are painted.
  selectedLook_->setTarget(selected ? 1.0 : 0.0);
  signalHover().connect([this](bool on) { hoverLook_->setTarget(on ? 1.0 : 0.0); });
  // hasImage guards the dereference of imageUrl. The cover's top corners repeat the card's radius
  // of 14, since the card does not clip its children.
  if (a.hasImage())
    box().pack_start(
        *Gtk::make_managed<CoverPicture>(figures, *a.imageUrl, 130, Radii{14, 14, 0, 0}),
        Gtk::PACK_SHRINK);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  inner->set_border_width(14);
  // The title's weight is fixed when the card is built, so it changes at once with a new selection
  // while the colours blend. The caps of two and three lines keep long announcements from
  // stretching the list.
  inner->pack_start(*label(a.title, 15, selected ? 700 : 600, kWhite, true, 2, 1.3),
                    Gtk::PACK_SHRINK);
  inner->pack_start(*label(a.contentPreview(), 13, 400, kSecondaryText, true, 3, 1.45),
                    Gtk::PACK_SHRINK);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  footer->set_margin_top(4);
  footer->pack_start(*iconRow(kClockIcon, a.formattedDate(), 11.5, kTertiaryText),
                     Gtk::PACK_SHRINK);
  if (a.hasAction()) footer->pack_end(*actionBadge(a), Gtk::PACK_SHRINK);
  inner->pack_start(*footer, Gtk::PACK_SHRINK);
  box().pack_start(*inner, Gtk::PACK_SHRINK);
  // The cursor belongs to the GDK window, which does not exist before the widget is realized.
  signal_realize().connect([this] {
    if (auto w = get_window()) w->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
  });
}

// Defined here, where the types held by the card's unique_ptr members are complete, as destroying
// them requires.
AnnouncementCard::~AnnouncementCard() = default;

// One view serves three places. The wide pane and the dialog use no handle and let the view scroll
// itself; the bottom sheet shows the handle and turns scrolling off because it wraps the view in
// its own scroller.
AnnouncementDetailView::AnnouncementDetailView(const AnnouncementModel& a, bool showHandle,
                                               bool scrollable, double margin, Router* router,
                                               std::shared_ptr<FigureSource> figures)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), announcement_(a), router_(router) {
  set_name("announcement-detail:" + a.id);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (showHandle) {
    auto* handle = Gtk::make_managed<Surface>();
    handle->set_size_request(-1, 22);
    handle->setPainter([](cairo_t* cr, double w, double) {
      // The bar is 40 wide, so it starts 20 left of the middle, and it is 4 high at y = 9, leaving
      // 9 above and 9 below in the 22 px strip.
      roundedRect(cr, w / 2 - 20, 9, 40, 4, 2);
      setColour(cr, kOutline);
      cairo_fill(cr);
    });
    column->pack_start(*handle, Gtk::PACK_SHRINK);
  }
  if (a.hasImage()) {
    // Below a handle the picture no longer touches the top edge, so its corners are square;
    // otherwise they match the dialog card's radius of 16.
    double r = showHandle ? 0 : 16;
    auto* picture = Gtk::make_managed<CoverPicture>(figures, *a.imageUrl, 200, Radii{r, r, 0, 0});
    column->pack_start(*picture, Gtk::PACK_SHRINK);
  }
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  texts->set_margin_start(static_cast<int>(margin));
  texts->set_margin_end(static_cast<int>(margin));
  texts->set_margin_top(20);
  texts->set_margin_bottom(24);
  texts->pack_start(*label(a.title, 22, 700, kWhite, true, 0, 1.25), Gtk::PACK_SHRINK);
  texts->pack_start(*iconRow(kCalendarIcon, a.formattedDate(), 12.5, kTertiaryText),
                    Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Surface>();
  divider->set_size_request(-1, 1);
  divider->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  texts->pack_start(*divider, Gtk::PACK_SHRINK);
  auto* body = announcementMarkdownBody(a.content, 15, figures);
  body->set_name("announcement-body");
  texts->pack_start(*body, Gtk::PACK_SHRINK);
  if (a.hasAction()) {
    bool link = a.actionType == AnnouncementActionType::urlLauncher;
    auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    button->set_name("announcement-action");
    button->setPadding({20, 13, 20, 13});
    button->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 12);
      setColour(cr, kBrandPurple);
      cairo_fill(cr);
    });
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_CENTER);
    row->set_hexpand(true);
    auto* icon = Gtk::make_managed<GlyphIcon>(link ? kLinkIcon : kArrowIcon, 16, kWhite);
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(*label(link ? "Abrir link" : "Ver mais", 14, 600, kWhite, false),
                    Gtk::PACK_SHRINK);
    button->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    // Capturing this is sound here because the button is a descendant of the view and the handler
    // goes with it.
    button->setOnTap([this] { pressAction(); });
    button->set_margin_top(8);
    texts->pack_start(*button, Gtk::PACK_SHRINK);
  }
  column->pack_start(*texts, Gtk::PACK_SHRINK);
  if (scrollable) {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With horizontal scrolling off, the text has to wrap to the width it is given instead of
    // running on sideways.
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Lets the scroller ask for its content's full height, so a short announcement gives a small
    // dialog and a long one grows up to the dialog's height cap and then scrolls.
    scroll->set_propagate_natural_height(true);
    scroll->add(*column);
    pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  } else {
    pack_start(*column, Gtk::PACK_SHRINK);
  }
}

// Follows the announcement's action. Nothing happens when the value is missing or empty, when the
// type is neither of the two handled here, or when a route has no router or is turned down by
// isSafeRoute.
void AnnouncementDetailView::pressAction() {
  const auto& value = announcement_.actionValue;
  if (!value || value->empty()) return;
  if (announcement_.actionType == AnnouncementActionType::urlLauncher) {
    // Only web and mail addresses leave the app; openURL refuses the rest.
    auto open = [](std::string url) -> Task<void> {
      // A failure to open the address is dropped without a message; catching it here keeps it from
      // leaving the detached coroutine.
      try {
        co_await openURL(std::move(url));
      } catch (...) {
      }
    };
    // The lambda captures nothing and takes the address by value, so the coroutine owns all it
    // uses and may finish after this view, and the lambda itself, are gone.
    spawn(open(*value));
  } else if (announcement_.actionType == AnnouncementActionType::router && router_ &&
             AdminDialogButton::isSafeRoute(*value)) {
    router_->push(*value);
  }
}

namespace {

// The app bar's refresh button: a spinner while a manual refresh runs.
class RefreshButton : public Surface {
 public:
  // Keeps a reference to the screen, which is valid because the button sits in the app bar that is
  // the screen's own child. The direct restyle call gives the button its icon before any
  // notification arrives.
  RefreshButton(AnnouncementsScreen& screen)
      : Surface(Gtk::ORIENTATION_HORIZONTAL), screen_(screen) {
    set_name("announcements-refresh");
    set_size_request(40, 40);
    set_valign(Gtk::ALIGN_CENTER);
    setHoverable(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      if (!hovered()) return;
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      setColour(cr, kWhite.withOpacity(0.08));
      cairo_fill(cr);
    });
    signalHover().connect([this](bool) { queue_draw(); });
    OverlayHost::attachTooltip(*this, "Atualizar");
    watch_ = screen_.controller().addListener([this] { restyle(); });
    restyle();
  }

 private:
  // Runs at every controller notification, most of which need not concern the button, so it
  // returns early while the busy state is the same; rebuilding each time would replace a turning
  // spinner. built_ lets the first call through, when busy_ already equals the idle state and
  // there is still no content.
  void restyle() {
    bool busy = screen_.controller().refreshing();
    if (built_ && busy == busy_) return;
    built_ = true;
    busy_ = busy;
    for (auto* c : box().get_children()) box().remove(*c);
    Gtk::Widget* content;
    if (busy) {
      auto* spin = Gtk::make_managed<ArcSpinner>(18, 2, kWhite);
      spin->set_size_request(18, 18);
      content = spin;
      // With an empty handler, taps during a refresh do not start another one from this button.
      setOnTap({});
    } else {
      content = Gtk::make_managed<GlyphIcon>(kRefreshIcon, 20, kWhite);
      setOnTap([this] { spawn(screen_.onRefresh()); });
    }
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    // No hexpand: it would spread to the app bar's action row and pull the button off the edge.
    box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }
  AnnouncementsScreen& screen_;
  Subscription watch_;
  bool built_ = false, busy_ = false;
};

}  // namespace

// A given figure source is used for all pictures on the page, and without one the shared source is
// taken. The router may be null, in which case route actions in the detail view do nothing.
AnnouncementsScreen::AnnouncementsScreen(Router* router, std::shared_ptr<FigureSource> figures,
                                         SupabaseClient* client)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      figures_(figures ? std::move(figures) : FigureImageSource::shared()),
      controller_(std::make_unique<AnnouncementsController>(client)) {
  set_name("announcements-screen");
  get_style_context()->add_class("page");
  CustomAppBarConfig bar;
  bar.title = "Notícias e Avisos";
  bar.featureIcon = kNewspaperIcon;
  bar.featureColor = kAccentGold;
  bar.router = router_;
  bar.actions = {[this]() -> Gtk::Widget* { return Gtk::make_managed<RefreshButton>(*this); }};
  auto* appBar = Gtk::make_managed<CustomAppBar>(bar);
  pack_start(*appBar, Gtk::PACK_SHRINK);
  // The navigator shows the page alone: the bar is shown here.
  appBar->show_all();
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_vexpand(true);
  // Connected before init is spawned, so the notifications of the first load are not missed.
  watch_ = controller_->addListener([this] { scheduleRebuild(); });
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  // Shown by itself for the same reason as the bar; the widgets put into it later are shown by
  // rebuildBody.
  body_->show();
  spawn(controller_->init());
}

// The order matters. First the key handler, the queued rebuild and the controller listener are cut
// off, so none of them can call into a page that is going away. Then the lifetime is ended, so an
// onRefresh still waiting finds its observer dead and stops, and only after that is the controller
// disposed.
AnnouncementsScreen::~AnnouncementsScreen() {
  keyConnection_.disconnect();
  pendingRebuild_.disconnect();
  watch_.reset();
  lifetime_.invalidate();
  controller_->dispose();
}

// The layout is rebuilt only when the width crosses the wide limit, not at each resize step.
// sized_ forces the first pass, even when the result equals the initial wide_, so the body is
// filled without waiting for the controller. The rebuild is deferred because children should not
// be replaced in the middle of an allocation.
void AnnouncementsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  bool wide = announcementsWideLayout(allocation.get_width());
  if (!sized_ || wide != wide_) {
    sized_ = true;
    wide_ = wide;
    scheduleRebuild();
  }
  Gtk::Box::on_size_allocate(allocation);
}

void AnnouncementsScreen::on_map() {
  Gtk::Box::on_map();
  // Drops a handler left from an earlier mapping, so one key press is never handled twice.
  keyConnection_.disconnect();
  // After the focused control had its turn, and only with no dialog or sheet open (those close
  // on Esc themselves): Esc leaves the page as its back button does.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()))
    keyConnection_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* event) {
          if (event->keyval != GDK_KEY_Escape || !get_mapped()) return false;
          // Tests only these modifiers instead of requiring a state of zero, because Caps Lock and
          // Num Lock set bits there as well and would otherwise disable Esc.
          if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK | GDK_SUPER_MASK))
            return false;
          auto* host = OverlayHost::of(*this);
          if (host && host->modalCount() > 0) return false;
          leave();
          return true;
        },
        true);
}

// The handler sits on the window, which can outlive this page's time on show, so it is removed as
// soon as the page is hidden.
void AnnouncementsScreen::on_unmap() {
  keyConnection_.disconnect();
  Gtk::Box::on_unmap();
}

// The router pointer is copied into the callback, which therefore reads nothing from the page when
// it runs.
void AnnouncementsScreen::leave() {
  // Off the handler: leaving deletes this page.
  beforeNextFrame([router = router_] { CustomAppBar::defaultBack(router); });
}

// Shared by the app bar button and the pull gesture. A false result means the controller turned
// the refresh down because the waiting time is not over, and the user is told how many seconds
// remain. The observer is tested first, so a page closed during the wait is not touched.
Task<void> AnnouncementsScreen::onRefresh() {
  auto alive = lifetime_.observer();
  bool ran = co_await controller_->refresh();
  if (!alive || ran) co_return;
  AppMessage::warning(*this, fmt::format("Aguarde {}s para atualizar novamente.",
                                         controller_->secondsUntilRefresh()));
}

// Picks the view that replaces the list, or returns null when there are items to show. The error
// is tested first, so it wins over items loaded earlier, and the empty state appears only once
// loading has ended.
Gtk::Widget* AnnouncementsScreen::stateView(bool wide) {
  const auto& c = *controller_;
  if (c.status() == AnnouncementsStatus::error)
    return errorState(c.errorMessage(), [this] { spawn(controller_->retry()); });
  if (c.status() == AnnouncementsStatus::loading) return announcementsListShimmer();
  if (c.isEmpty()) return emptyState();
  (void)wide;
  return nullptr;
}

// Builds the list, or the state view in its place. In the latter case it returns before touching
// shownSelectedId_ and leaves listScroll_ null, so callers must check that pointer.
Gtk::Widget* AnnouncementsScreen::listPane(bool wide) {
  if (auto* s = stateView(wide)) return s;
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  list->set_name("announcements-list");
  list->set_border_width(16);
  const auto& selected = controller_->selected();
  // Read before the next line overwrites it. When the selection moves from A to B, A's new card
  // gets wasSelected without selected and fades out, and B's gets the reverse and fades in.
  const std::string wasSelected = shownSelectedId_;
  shownSelectedId_ = wide && selected ? selected->id : std::string();
  for (const auto& a : controller_->items()) {
    // Only the wide layout marks a selection, since the narrow one has no pane beside the list to
    // relate it to.
    bool on = wide && selected && selected->id == a.id;
    // Both handlers hold their own copy of the announcement, so they do not depend on the
    // controller's items staying in place after a refresh.
    auto tap = wide ? std::function<void()>([this, a] { controller_->select(a); })
                    : std::function<void()>([this, a] { open(a); });
    list->pack_start(
        *Gtk::make_managed<AnnouncementCard>(a, on, tap, figures_, a.id == wasSelected),
        Gtk::PACK_SHRINK);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  scroll->add(*list);
  listScroll_ = scroll;
  // The wide list has no pull gesture; there the app bar's button is the way to refresh.
  if (wide) return scroll;
  list->set_halign(Gtk::ALIGN_FILL);
  // The narrow list is pulled down to refresh, also when it is short.
  auto* pull = Gtk::make_managed<PullToRefresh>(
      *scroll, [this] { return onRefresh(); }, kAccentGold);
  // A rebuild during a refresh keeps the indicator turning.
  pull->setRefreshing(controller_->refreshing());
  return pull;
}

// The checks run from loading to missing selection, so selected() is dereferenced only when it
// holds a value.
Gtk::Widget* AnnouncementsScreen::detailPane() {
  const auto& c = *controller_;
  if (c.status() == AnnouncementsStatus::loading) return announcementDetailShimmer();
  if (c.status() == AnnouncementsStatus::error || c.isEmpty() || !c.selected())
    return placeholder();
  return Gtk::make_managed<AnnouncementDetailView>(*c.selected(), false, true, 28, router_,
                                                   figures_);
}

// The callback captures the page, which is why the destructor disconnects it.
void AnnouncementsScreen::scheduleRebuild() {
  // Many notifications in one turn give one rebuild.
  if (pendingRebuild_.connected()) return;
  pendingRebuild_ = beforeNextFrame([this] { rebuildBody(); });
}

void AnnouncementsScreen::rebuildBody() {
  // Cleared at the start, so a notification that arrives while the body is being built can
  // schedule the next rebuild instead of being taken as already covered.
  pendingRebuild_.disconnect();
  // The list keeps its scroll position across rebuilds (a new selection, a refresh).
  double scrolled = listScroll_ ? listScroll_->get_vadjustment()->get_value() : 0;
  // The old scroller goes away with the children removed below, so the pointer is cleared first;
  // listPane sets it again only if it builds a list.
  listScroll_ = nullptr;
  for (auto* child : body_->get_children()) body_->remove(*child);
  Gtk::Widget* content;
  if (!wide_) {
    content = listPane(false);
  } else {
    content = nullptr;
  }
  if (content) {
    body_->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    body_->show_all();
    if (listScroll_) listScroll_->get_vadjustment()->set_value(scrolled);
    return;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  row->set_vexpand(true);
  auto* list = listPane(true);
  // Applies to whatever listPane returned, so the error, empty and loading views hold the same
  // column as the list.
  list->set_size_request(static_cast<int>(kListPaneWidth), -1);
  row->pack_start(*list, Gtk::PACK_SHRINK);
  auto* rule = Gtk::make_managed<Surface>();
  rule->set_size_request(1, -1);
  rule->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  row->pack_start(*rule, Gtk::PACK_SHRINK);
  auto* detail = detailPane();
  detail->set_hexpand(true);
  row->pack_start(*detail, Gtk::PACK_EXPAND_WIDGET);
  body_->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
  if (listScroll_) listScroll_->get_vadjustment()->set_value(scrolled);
}

// Shows one announcement over the narrow list: in a dialog where DesktopDialog applies, otherwise
// in a sheet drawn up from the bottom. The selection in the controller is left as it is.
void AnnouncementsScreen::open(const AnnouncementModel& a) {
  if (DesktopDialog::applies(*this)) {
    auto* view = Gtk::make_managed<AnnouncementDetailView>(a, false, true, 28, router_, figures_);
    auto* frame = Gtk::make_managed<Gtk::Overlay>();
    frame->set_name("announcement-dialog");
    int windowWidth = get_toplevel() ? get_toplevel()->get_allocated_width() : 800;
    // Leaves 64 px of the window free, within 320 to 680: a 500 px window gives 436, a 1000 px one
    // gives 680, and a 340 px one gives 320 rather than 276.
    frame->set_size_request(std::min(680, std::max(320, windowWidth - 64)), -1);
    auto* card = Gtk::make_managed<Surface>();
    card->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 16);
      setColour(cr, kSurface);
      cairo_fill(cr);
    });
    card->box().pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
    frame->add(*card);
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("announcement-dialog-close");
    close->set_size_request(36, 36);
    close->set_halign(Gtk::ALIGN_END);
    close->set_valign(Gtk::ALIGN_START);
    close->set_margin_top(10);
    close->set_margin_end(10);
    close->setPainter([](cairo_t* cr, double w, double h) {
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      setColour(cr, kBlack.withOpacity(0.45));
      cairo_fill(cr);
    });
    auto* x = Gtk::make_managed<GlyphIcon>(kAnnouncementCloseIcon, 18, kWhite);
    x->set_halign(Gtk::ALIGN_CENTER);
    x->set_valign(Gtk::ALIGN_CENTER);
    x->set_vexpand(true);
    close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
    close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
    OverlayHost::attachTooltip(*close, "Fechar (Esc)");
    // Placed over the card and outside the view's scroller, so the button stays in its corner
    // while the text scrolls.
    frame->add_overlay(*close);
    frame->show_all();
    if (auto* host = OverlayHost::of(*this)) {
      DialogOptions options;
      options.maxWidth = 680;
      options.maxHeightFraction = 0.88;
      host->showDialog(*frame, options);
    }
    return;
  }
  auto* host = OverlayHost::of(*this);
  if (!host) return;
  auto* card = Gtk::make_managed<Surface>();
  card->set_name("announcement-sheet");
  card->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h + 20, Radii{20, 20, 0, 0});
    setColour(cr, kSurface);
    cairo_fill(cr);
  });
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  // The view's own scroller is off because the one around it already scrolls; the handle is part
  // of the view and moves with the text.
  scroll->add(*Gtk::make_managed<AnnouncementDetailView>(a, true, false, 20, router_, figures_));
  card->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  SheetOptions options;
  // Fractions of the 95 % cap: 45 %, 55 %, 75 % and 95 % of the window.
  options.maxHeightFraction = 0.95;
  // Dividing by 0.95 cancels the cap. In a 1000 px window the cap is 950, and 0.55 / 0.95 (about
  // 0.579) of it is 550, which is 55 % of the window.
  options.snapPoints = {0.55 / 0.95, 0.75 / 0.95, 1.0};
  options.initialSnap = 1;
  card->show_all();
  host->showSheet(*card, options);
}

// The widget is managed, so the container it is added to takes over its lifetime.
Gtk::Widget* makeAnnouncementsScreen(Router* router) {
  return Gtk::make_managed<AnnouncementsScreen>(router);
}

// Renders Markdown in the page's colours, with text sizes derived from base. At 15 the headings
// come out at 26, 22, 19, 17, 16 and 15, so the last one differs from body text only by weight and
// colour.
Gtk::Widget* announcementMarkdownBody(const std::string& markdown, double base,
                                      std::shared_ptr<FigureSource> figures) {
  MarkdownViewOptions o;
  // The source is captured by value because the view keeps this builder and may call it after this
  // function has returned.
  o.imageBuilder = [figures](const std::string& url, const std::string& alt) -> Gtk::Widget* {
    return Gtk::make_managed<AnnouncementMarkdownImage>(url, alt, figures);
  };
  o.style.fontSize = base;
  o.style.height = 1.65;
  o.style.color = kWhite.argb();
  auto theme = std::make_shared<markdown::MarkdownViewThemeData>();
  auto heading = [](double size, int weight, Color colour) {
    markdown::TextStyleRecord t;
    t.color = colour.argb();
    t.fontSize = size;
    t.fontWeight = weight;
    t.height = 1.35;
    return t;
  };
  theme->heading1Style = heading(base + 11, 700, kWhite);
  theme->heading2Style = heading(base + 7, 700, kWhite);
  theme->heading3Style = heading(base + 4, 600, kWhite);
  theme->heading4Style = heading(base + 2, 600, kWhite);
  theme->heading5Style = heading(base + 1, 600, kSecondaryText);
  theme->heading6Style = heading(base, 600, kTertiaryText);
  theme->heading1Rule = false;
  theme->ruleColor = kOutline.argb();
  theme->rulePadding = {0, 8, 0, 8};
  theme->linkColor = kAccentGold.argb();
  theme->linkHoverColor = kWhite.argb();
  markdown::InlineCodeStyle code;
  // The scale is relative to the surrounding text, so this makes code one unit smaller than body
  // text: 14 / 15 at base 15 gives 14. In a heading it shrinks by the same ratio. base must not be
  // 0.
  code.fontScale = (base - 1) / base;
  code.textColor = kAccentGold.argb();
  code.backgroundColor = kRaisedSurface.argb();
  code.borderColor = kOutline.argb();
  theme->inlineCodeStyle = code;  // the rest resolves against the view's scheme
  o.theme = theme;
  auto* view = Gtk::make_managed<MarkdownView>(o);
  view->setText(markdown);
  view->flush();
  return view;
}

}  // namespace pexaro
