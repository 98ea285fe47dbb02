/*
 * Shows one picture of an announcement's Markdown as a box whose single child is the loading ring,
 * the picture or a failure row. Addresses of the asset scheme are read and decoded in the
 * constructor; others are fetched by a coroutine that later swaps the child. Sizes follow the
 * nearest enclosing MarkdownView: the children read its allocated width when measured, and a
 * handler on its allocation has them measured again when that width changes.
 */
#include "features/screens/announcements/announcement_markdown_image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtkmm.h>

#include "core/markdown_view/markdown_view.h"
#include "core/services/image/figure_image.h"
#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/zoomable_image.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr char32_t kBrokenImageIcon = 0xE1C0;
constexpr int kLoadingBox = 160;
constexpr double kCorner = 12;

// The width of the Markdown text the picture sits in, once it is laid out (else `fallback`).
int textWidthAround(const Gtk::Widget& self, int fallback) {
  for (auto* p = self.get_parent(); p; p = p->get_parent())
    if (dynamic_cast<const MarkdownView*>(p)) {
      const int w = p->get_allocated_width();
      // GTK reports a width of 1 for a widget not allocated yet, so that counts as not laid out.
      return w > 1 ? w : fallback;
    }
  return fallback;
}

// A picture scaled down to the width of its text, never up; rounded corners when asked.
class FitPicture : public Gtk::DrawingArea {
 public:
  // The scale is the number of picture pixels per layout unit. It is kept at 1 or more because the
  // width is divided by it.
  FitPicture(Glib::RefPtr<Gdk::Pixbuf> picture, int scale, bool rounded)
      : picture_(std::move(picture)), scale_(std::max(1, scale)), rounded_(rounded) {
    set_name("announcement-md-picture");
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  // A picture 1000 pixels wide at scale 2 counts as 500; in a text 400 wide its natural width is
  // 400. The minimum of 1 keeps a wide picture from forcing the text column wider.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    const int own = std::max(1, picture_->get_width() / scale_);
    minimum = 1;
    natural = std::min(own, textWidthAround(*this, 480));
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // Keeps the picture's proportions: 800 by 600 at width 400 gives 300. The outer limit keeps a
    // very flat picture at least one pixel high.
    minimum = natural =
        std::max(1, static_cast<int>(std::lround(width * double(picture_->get_height()) /
                                                 std::max(1, picture_->get_width()))));
  }
  // Answers a height request that comes without a width by using the natural width.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int minW = 0, natW = 0;
    get_preferred_width_vfunc(minW, natW);
    get_preferred_height_for_width_vfunc(natW, minimum, natural);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    cairo_save(c);
    if (rounded_) {
      // Clipped before the scaling below, so the corner radius stays in widget units whatever the
      // picture's size.
      roundedRect(c, 0, 0, w, h, kCorner);
      cairo_clip(c);
    }
    cairo_scale(c, w / picture_->get_width(), h / picture_->get_height());
    gdk_cairo_set_source_pixbuf(c, picture_->gobj(), 0, 0);
    // The filter belongs to the source pattern, so it can be set only once the pixbuf is the
    // source.
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_restore(c);
    return true;
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> picture_;
  int scale_;
  bool rounded_;
};

// A box of the text's width (at most `cap`): the loading ring's and the failure's.
class TextWidthBox : public Surface {
 public:
  TextWidthBox(int cap, int height) : cap_(cap), height_(height) {}

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = 1;
    natural = std::min(cap_, textWidthAround(*this, cap_));
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = height_;
  }
  // The height does not depend on the width, so both height requests give the same answer.
  void get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const override {
    minimum = natural = height_;
  }

 private:
  int cap_, height_;
};

}  // namespace

std::string announcementAssetPath(const std::string& url) {
  constexpr std::string_view kScheme = "asset:";
  // The length test refuses a bare "asset:" and also guarantees that the comparison has enough
  // characters to read.
  if (url.size() <= kScheme.size() ||
      !std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return {};
  std::string path = url.substr(kScheme.size());
  // An address of nothing but slashes is erased whole and refused by the next test.
  path.erase(0, path.find_first_not_of('/'));
  if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
    return {};
  // The address comes with the announcement: it names a file of the assets folder, never one
  // outside it.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return {};
  // Added only when absent, so addresses may be written with or without the folder.
  if (path.rfind("assets/", 0) != 0) path = "assets/" + path;
  return path;
}

// With no source given, the shared one is used. An asset picture is settled before the constructor
// returns; the others start on the loading ring.
AnnouncementMarkdownImage::AnnouncementMarkdownImage(std::string url, std::string alt,
                                                     std::shared_ptr<FigureSource> figures)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      url_(std::move(url)),
      alt_(std::move(alt)),
      figures_(figures ? std::move(figures) : FigureImageSource::shared()) {
  set_name("announcement-md-image");
  if (!alt_.empty()) set_tooltip_text(alt_);
  if (url_.rfind("asset:", 0) == 0 || url_.rfind("ASSET:", 0) == 0) {
    const std::string path = announcementAssetPath(url_);
    auto bytes = path.empty() ? std::nullopt : readAsset(path);
    Glib::RefPtr<Gdk::Pixbuf> picture;
    if (bytes) try {
        // A failed decode leaves the picture null, which leads to the failure row just as an
        // unreadable file does. The wrapper takes over the reference returned by the decoder.
        picture = Glib::wrap(decodeScaledImage(*bytes, 0, FigureImageSource::kMaxPixels));
      } catch (const std::exception&) {
      }
    if (picture)
      showPicture(picture);
    else
      showFailure();
    return;
  }
  auto* box = Gtk::make_managed<TextWidthBox>(kLoadingBox, kLoadingBox);
  box->set_name("announcement-md-image-loading");
  box->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, kCorner);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  auto* ring = Gtk::make_managed<ArcSpinner>(28, 3, kAccentGold);
  ring->set_size_request(28, 28);
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_valign(Gtk::ALIGN_CENTER);
  ring->set_vexpand(true);
  box->box().pack_start(*ring, Gtk::PACK_EXPAND_WIDGET);
  replace(*box);
  // Started once the ring is in place: should the load finish without suspending, its result still
  // replaces the ring and not the other way round.
  spawn(load());
}

// Both handlers hold this object's address, and the view or the frame callback could call them
// after it is gone.
AnnouncementMarkdownImage::~AnnouncementMarkdownImage() {
  textAllocated_.disconnect();
  pendingResize_.disconnect();
}

void AnnouncementMarkdownImage::on_map() {
  Gtk::Box::on_map();
  textAllocated_.disconnect();
  // The picture fits the text's width: a resized window measures it again.
  for (auto* p = get_parent(); p; p = p->get_parent())
    if (auto* view = dynamic_cast<MarkdownView*>(p)) {
      // A change of height alone is ignored. The picture's own resize alters the view's height, so
      // reacting to that would measure again for nothing.
      textAllocated_ = view->signal_size_allocate().connect([this](Gtk::Allocation& a) {
        if (a.get_width() == textWidth_) return;
        textWidth_ = a.get_width();
        pendingResize_.disconnect();
        // The view is in the middle of its allocation here, so the new measuring waits for the
        // next frame. Dropping the earlier request leaves one for several quick changes.
        pendingResize_ = beforeNextFrame([this] {
          for (auto* c : get_children()) c->queue_resize();
        });
      });
      break;
    }
}

// on_map looks for the view afresh, so the connection does not have to outlast the time on screen.
void AnnouncementMarkdownImage::on_unmap() {
  textAllocated_.disconnect();
  Gtk::Box::on_unmap();
}

Task<void> AnnouncementMarkdownImage::load() {
  // Taken before the wait, because the widget may be destroyed during it; no member is touched
  // afterwards until this has been checked.
  auto alive = widgetLifetime(*this);
  const int scale = std::max(1, get_scale_factor());
  Glib::RefPtr<Gdk::Pixbuf> picture;
  try {
    // Asks for device pixels: a text 400 wide at scale factor 2 requests 800. FitPicture divides
    // by the factor again, which keeps the picture sharp.
    picture = co_await figures_->image(url_, textWidthAround(*this, 680) * scale);
  } catch (const std::exception&) {
  }
  if (!alive) co_return;
  if (picture)
    showPicture(picture);
  else
    showFailure();
}

void AnnouncementMarkdownImage::showPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  state_ = State::ready;
  // Asset pictures count one pixel per layout unit and keep square corners. An 800-pixel asset is
  // up to 800 wide at scale factor 2, while a fetched picture of that size is 400.
  const bool asset = url_.rfind("asset:", 0) == 0 || url_.rfind("ASSET:", 0) == 0;
  replace(
      *Gtk::make_managed<FitPicture>(picture, asset ? 1 : std::max(1, get_scale_factor()), !asset));
}

void AnnouncementMarkdownImage::showFailure() {
  state_ = State::failed;
  auto* box = Gtk::make_managed<TextWidthBox>(480, 56);
  box->set_name("announcement-md-image-failed");
  box->setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the one-pixel outline on whole pixels instead of blurring it over
    // two.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, kCorner);
    setColour(cr, kRaisedSurface.withOpacity(0.5));
    cairo_fill_preserve(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_margin_start(14);
  row->set_margin_end(14);
  row->set_valign(Gtk::ALIGN_CENTER);
  row->set_vexpand(true);
  auto* icon = Gtk::make_managed<GlyphIcon>(kBrokenImageIcon, 20, kTertiaryText);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 13;
  st.colour = kSecondaryText;
  st.ellipsize = true;
  // Without an alternative text the address itself is shown, cut with an ellipsis to stay on the
  // row's single line.
  auto* text = styledLabel(alt_.empty() ? url_ : alt_, st);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_single_line_mode(true);
  text->set_xalign(0);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  box->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  replace(*box);
}

// Keeps the box at one child. The old one is managed, so removing it normally destroys it, and
// pointers to it must not be used afterwards.
void AnnouncementMarkdownImage::replace(Gtk::Widget& child) {
  for (auto* c : get_children()) remove(*c);
  pack_start(child, Gtk::PACK_SHRINK);
  child.show_all();
  queue_resize();
}

}  // namespace pexaro
