/*
 * A page that follows its controller: each notification rebuilds the content as a spinner, an
 * error with a retry, or the export screen holding the finished card. The load starts when the
 * page is first mapped, and once the export screen is in, later notifications change nothing. The
 * banner builder at the end makes the tappable entry that pushes this page.
 */
#include "features/user/profile/card/screens/player_card_screen.h"

#include <glibmm/main.h>
#include <gtkmm/label.h>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "features/exports/image_export_screen.h"
#include "features/user/profile/card/controllers/player_card_controller.h"
#include "features/user/profile/card/widgets/player_card_rules.h"
#include "features/user/profile/card/widgets/player_card_widget.h"

namespace pexaro {

namespace {

namespace pc = player_card;

constexpr Color kPcPage{palette::kPageBackground}, kPcBar{palette::kSurface},
    kPcPurple{palette::kBrandPurple}, kPcMuted{palette::kTertiaryText},
    kPcSoft{palette::kSecondaryText};

// A card of its own: the export screen paints it; this holder keeps it alive with the page.
struct SharedCard {
  // Takes ownership of a card made with plain new. The deleter casts back to PlayerCardWidget, so
  // the object is destroyed as the type it was created with although the pointer is held as a
  // CaptureBoundary.
  static std::shared_ptr<CaptureBoundary> of(PlayerCardWidget* card) {
    return std::shared_ptr<CaptureBoundary>(
        card, [](CaptureBoundary* c) { delete static_cast<PlayerCardWidget*>(c); });
  }
};

}  // namespace

PlayerCardScreen::PlayerCardScreen() : controller_(std::make_unique<PlayerCardController>()) {
  set_name("player-card-screen");
  // Subscribed before the load can start, so its first notification isn't missed. The direct
  // rebuild() that follows shows the spinner at once, as loading begins true.
  subscription_ = controller_->addListener([this] { rebuild(); });
  rebuild();
}

PlayerCardScreen::~PlayerCardScreen() {
  // Dropped first, so no notification can reach rebuild() while the other members are being
  // destroyed.
  subscription_.reset();
}

PushResult PlayerCardScreen::push(Gtk::Widget& context) {
  auto* page = Gtk::make_managed<PlayerCardScreen>();
  return ExportPage::present(context, *page);
}

// A widget can be mapped many times, for instance when it is hidden and shown again; the flag
// keeps that from loading the card anew.
void PlayerCardScreen::on_map() {
  ExportPage::on_map();
  if (started_) return;
  started_ = true;
  spawn(controller_->load());
}

// Throws away the current children and builds the page from the controller's state. It keeps
// nothing between calls except the export screen, so any new state must live in the controller or
// a member.
void PlayerCardScreen::rebuild() {
  if (export_) return;  // the export screen stays once it is in
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  const PlayerCardController& c = *controller_;
  // Both tests are needed: data alone could be left from an earlier load while a new one is
  // running.
  if (!c.loading && c.data) {
    // Not made with make_managed, because the shared holder in the config owns it and deletes it;
    // a second owner would free it twice.
    auto* widget = new PlayerCardWidget(*c.data);
    const MotionContext motion = MotionPreferences::contextFor(this);
    widget->setReducedMotion(AppMotion::isReduced(motion));
    card_ = widget;
    ImageExportConfig config;
    config.card = SharedCard::of(widget);
    config.cardWidth = pc::kWidth;
    config.cardHeight = pc::kHeight;
    config.pixelRatio = pc::kPixelRatio;
    config.title = "Sua Carta Pexaro";
    config.subtitle = "Seu progresso em uma imagem. Leve pra onde quiser.";
    config.fileBase = "carta";
    config.shareText = "Minha carta Pexaro \U0001F525";
    config.framed = false;
    // With reduced motion the card is there at once, at rest.
    const double turnMs = static_cast<double>(
        AppMotion::duration(motion, std::chrono::milliseconds(int(pc::kPackMs))).count());
    const double fadeMs = static_cast<double>(
        AppMotion::duration(motion, std::chrono::milliseconds(int(pc::kPackFadeMs))).count());
    // Called with the elapsed milliseconds. The durations are captured by value, so the function
    // stays valid after rebuild() returns. The one scale goes to both axes, keeping the card's
    // proportions while it turns and fades in.
    config.entry = [turnMs, fadeMs](double ms) {
      const pc::PackFrame f = pc::packFrame(ms, turnMs, fadeMs);
      return ImageEntryFrame{.scaleX = f.scale,
                             .scaleY = f.scale,
                             .opacity = f.opacity,
                             .done = f.done,
                             .turn = f.angle,
                             .perspective = pc::kPackPerspective};
    };
    // Setting export_ is what closes the guard at the top of rebuild().
    export_ = Gtk::make_managed<ImageExportScreen>(std::move(config));
    pack_start(*export_, Gtk::PACK_EXPAND_WIDGET);
    export_->show_all();
    return;
  }
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  page->setPainter([](cairo_t* cr, double, double) {
    canvas::setColour(cr, kPcPage);
    cairo_paint(cr);
  });
  auto* bar = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  bar->setPainter([](cairo_t* cr, double, double) {
    canvas::setColour(cr, kPcBar);
    cairo_paint(cr);
  });
  bar->set_size_request(-1, 56);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("player-card-close");
  close->setPadding(EdgeInsets::all(12));
  close->set_valign(Gtk::ALIGN_CENTER);
  close->set_margin_start(4);
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B2, 22, palette::kWhite),
                          Gtk::PACK_SHRINK);
  // The explicit this-> is required: a bare close would name the local button, not the page's
  // method.
  close->setOnTap([this] { this->close(); });
  close->setCursorName("pointer");
  bar->box().pack_start(*close, Gtk::PACK_SHRINK);
  page->box().pack_start(*bar, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_valign(Gtk::ALIGN_CENTER);
  body->set_halign(Gtk::ALIGN_CENTER);
  body->set_vexpand(true);
  // Anything that isn't loading and has no data ends up in the else branch, so a failed load
  // always leaves a message and a way to retry.
  if (c.loading) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3, kPcPurple);
    spinner->set_name("player-card-loading");
    body->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    body->set_name("player-card-error");
    body->set_margin_start(24);
    body->set_margin_end(24);
    body->set_spacing(0);
    auto* icon = Gtk::make_managed<GlyphIcon>(0xE077, 40, kPcMuted);
    icon->set_halign(Gtk::ALIGN_CENTER);
    body->pack_start(*icon, Gtk::PACK_SHRINK);
    LabelStyle ms{14, 400, kPcSoft, 0, 0, true};
    ms.xalign = 0.5;
    // The fallback text covers a finished load that set neither data nor an error.
    auto* message = styledLabel(c.error.value_or("Erro desconhecido."), ms);
    message->set_justify(Gtk::JUSTIFY_CENTER);
    message->set_margin_top(12);
    body->pack_start(*message, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Surface>();
    retry->set_name("player-card-retry");
    retry->setPadding(EdgeInsets::symmetric(12, 8));
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->set_margin_top(16);
    retry->box().pack_start(*styledLabel("Tentar novamente", {14, 600, kPcPurple}),
                            Gtk::PACK_SHRINK);
    retry->setCursorName("pointer");
    // load() clears the error and notifies with loading set, so the spinner replaces this message
    // while the new attempt runs.
    retry->setOnTap([this] { spawn(controller_->load()); });
    body->pack_start(*retry, Gtk::PACK_SHRINK);
  }
  page->box().pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  page->show_all();
}

// Builds the banner from the level alone; tier name, colours and glyph come from bannerLook, so no
// loaded card is needed. The wide flag only picks larger sizes and spacing, for example a 52 pixel
// emblem instead of 46.
Gtk::Widget* playerCardEntryBanner(int64_t level, bool wide) {
  const pc::BannerLook look = pc::bannerLook(level);
  const Color F = look.foreground, T = look.tierColour;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  const double side = wide ? 52 : 46;
  auto* emblem = Gtk::make_managed<Surface>();
  emblem->set_size_request(static_cast<int>(side), static_cast<int>(side));
  emblem->set_valign(Gtk::ALIGN_CENTER);
  const double radius = wide ? 16 : 14;
  emblem->setPainter([F, radius](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, radius, F.withOpacity(0.16), F.withOpacity(0.24));
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(look.glyph, wide ? 26 : 22, F);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  emblem->box().set_center_widget(*glyph);
  row->pack_start(*emblem, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(wide ? 18 : 14);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(
      *styledLabel(pc::upper("Liga " + look.tierName), {11, 700, F.withOpacity(0.75), 1.4, 1.2}),
      Gtk::PACK_SHRINK);
  auto* title =
      styledLabel("Sua Carta Pexaro", {wide ? 19.0 : 17.0, 700, F, -0.2, 1.25, false, true});
  title->set_margin_top(5);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  auto* line = styledLabel("Nível " + std::to_string(level) + ". Veja como ela está e compartilhe.",
                           {13.5, 400, F.withOpacity(0.82), 0, 1.4, true});
  // GTK honours the line limit only on a label that wraps and ellipsizes, so the two calls belong
  // together: text beyond the second line is cut with an ellipsis.
  line->set_lines(2);
  line->set_ellipsize(Pango::ELLIPSIZE_END);
  line->set_margin_top(3);
  column->pack_start(*line, Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name("player-card-open");
  pill->setPadding(EdgeInsets::symmetric(14, 10));
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->set_margin_start(12);
  pill->setPainter([F](cairo_t* cr, double w, double h) {
    // Half the height as radius gives fully round ends whatever the text size.
    canvas::borderedRect(cr, w, h, h / 2, F.withOpacity(0.16), F.withOpacity(0.24));
  });
  pill->box().pack_start(*styledLabel("Ver carta", {13.5, 700, F}), Gtk::PACK_SHRINK);
  auto* arrow = Gtk::make_managed<GlyphIcon>(0xE049, 15, F);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*arrow, Gtk::PACK_SHRINK);
  row->pack_start(*pill, Gtk::PACK_SHRINK);
  // The tap handler needs the card as its context, but has to be passed to the constructor before
  // the card exists. The shared slot starts null and is filled right after construction; the
  // handler reads it at tap time. It holds a plain pointer, so the handler doesn't keep the card
  // alive.
  auto holder = std::make_shared<Gtk::Widget*>(nullptr);
  // The gradient runs from the tier colour to a blend 55% of the way towards the page background.
  auto* card = Gtk::make_managed<GlowCard>(
      *row, LinearGradient{{{0, T}, {1, Color::lerp(T, palette::kPageBackground, 0.55)}}},
      look.glyph,
      [holder] {
        if (*holder) (void)PlayerCardScreen::push(**holder);
      },
      EdgeInsets::all(wide ? 22 : 18));
  *holder = card;
  card->set_name("player-card-banner");
  return card;
}

}  // namespace pexaro
