/*
 * Turns the four notice calls into queued messages and draws the one whose turn has come. Each
 * call goes through enqueue(), which packs text, options and a liveness check for the single
 * MessageQueue. The queue later calls presentToast(), which finds the overlay host of the
 * reporting view, shows the built content there and returns a way to dismiss it. The host's
 * dismissed callback is what lets the queue move on, so it has to be passed along on every path.
 */
#include "core/utils/app_message.h"
#include "core/utils/app_message_testing.h"

#include <gtkmm.h>

#include <memory>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

using namespace palette;

namespace {

constexpr int kShadowRoom = 22;  // transparent space under the card for its shadow

std::function<void()> presentToast(const QueuedMessage& m, std::function<void()> dismissed) {
  // The raw context pointer is followed here because the queue has called mounted() just before
  // presenting.
  OverlayHost* host = m.context ? OverlayHost::of(*m.context) : nullptr;
  if (!host) {
    // Nowhere to show it: report it gone on the next turn so the queue moves on.
    beforeNextFrame([dismissed] { dismissed(); });
    return {};
  }
  // The content needs its dismiss function before the toast exists, so the holder is filled in
  // afterwards. It is weak, so the button's closure does not keep the toast alive, and dismissing
  // one that has gone does nothing.
  auto holder = std::make_shared<std::weak_ptr<OverlayHost::Toast>>();
  auto dismiss = [holder] {
    if (auto t = holder->lock()) t->dismiss();
  };
  Gtk::Widget* content = AppMessage::buildContent(m, dismiss);
  ToastOptions options;
  options.duration = m.displayDuration();
  options.animation = std::chrono::milliseconds(360);
  options.marginH = 12;
  options.top = 4;
  *holder = host->showToast(*content, options, std::move(dismissed));
  return dismiss;
}

std::function<void(const QueuedMessage&)>& appMessageQueuedObserver() {
  static std::function<void(const QueuedMessage&)> observer;
  return observer;
}

void enqueue(Gtk::Widget& context, MessageType type, const std::string& message,
             AppMessageOptions options) {
  QueuedMessage m;
  m.context = &context;
  LifetimeObserver alive = widgetLifetime(context);
  Gtk::Widget* widget = &context;
  // Asked when the notice's turn comes, perhaps long after the call. The widget pointer is touched
  // only once the observer says it still lives.
  m.mounted = [alive, widget] {
    if (!alive) return false;
    // GTK returns the topmost ancestor even when it is no window, so the second test catches a
    // view that has been taken out of its window.
    Gtk::Widget* top = widget->get_toplevel();
    return top && top->get_is_toplevel();
  };
  m.message = message;
  m.type = type;
  m.title = std::move(options.title);
  m.duration = options.duration;
  m.action = std::move(options.action);
  // The observer runs before the move into the queue, so it sees the whole message even if the
  // notice is later dropped.
  if (appMessageQueuedObserver()) appMessageQueuedObserver()(m);
  AppMessage::queue().enqueue(std::move(m));
}

}  // namespace

void setAppMessageObserverForTesting(std::function<void(const QueuedMessage&)> observer) {
  appMessageQueuedObserver() = std::move(observer);
}

MessageQueue& AppMessage::queue() {
  static MessageQueue q(presentToast);
  return q;
}

void AppMessage::success(Gtk::Widget& c, const std::string& m, AppMessageOptions o) {
  enqueue(c, MessageType::success, m, std::move(o));
}
void AppMessage::info(Gtk::Widget& c, const std::string& m, AppMessageOptions o) {
  enqueue(c, MessageType::info, m, std::move(o));
}
void AppMessage::warning(Gtk::Widget& c, const std::string& m, AppMessageOptions o) {
  // The queue strips actions from warnings and errors too, but the observer is told before that,
  // so it is done here as well.
  o.action.reset();
  enqueue(c, MessageType::warning, m, std::move(o));
}
void AppMessage::error(Gtk::Widget& c, const std::string& m, AppMessageOptions o) {
  o.action.reset();
  enqueue(c, MessageType::error, m, std::move(o));
}
void AppMessage::dismissAll() {
  queue().dismissAll();
}

Gtk::Widget* AppMessage::buildContent(const QueuedMessage& m, std::function<void()> dismiss) {
  const MessageStyle style = messageStyleOf(m.type);
  const Color colour = style.colour;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("app-message");
  // On the left, 14 + 8 = 22 clears the 8-wide colour bar; at the bottom, 14 + 22 = 36 keeps the
  // content above the shadow space.
  card->setPadding({14 + 8, 14, 14, 14 + kShadowRoom});
  const Color fillColour = Color::lerp(kSurface, colour, 0.07);
  // Colours are captured by value, since the painter runs long after this function has returned.
  card->setPainter([colour, fillColour](cairo_t* c, double w, double h) {
    // The widget is taller than the visible card: a height of 82 leaves a card of 60 and 22 for
    // the shadow.
    const double ch = h - kShadowRoom;
    canvas::boxShadow(c, 0, 0, w, ch, canvas::Radii::all(12),
                      BoxShadow{kBlack.withOpacity(0.25), 16, 0, 6, 0});
    canvas::roundedRect(c, 0, 0, w, ch, 12);
    canvas::setColour(c, fillColour);
    cairo_fill(c);
    // The type's bar along the left edge, rounded with the card's left corners.
    cairo_save(c);
    canvas::roundedRect(c, 0, 0, w, ch, 12);
    cairo_clip(c);
    cairo_rectangle(c, 0, 0, 8, ch);
    canvas::setColour(c, colour);
    cairo_fill(c);
    // Ends the clip, so it does not carry over to the border drawn next.
    cairo_restore(c);
    canvas::roundedRect(c, 0.5, 0.5, w - 1, ch - 1, 11.5);
    canvas::setColour(c, colour.withOpacity(0.3));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });

  auto* disc = Gtk::make_managed<Gtk::DrawingArea>();
  disc->set_size_request(38, 38);
  disc->set_valign(Gtk::ALIGN_CENTER);
  disc->signal_draw().connect([colour, icon = style.icon](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    cairo_arc(c, 19, 19, 19, 0, 2 * M_PI);
    canvas::setColour(c, colour.withOpacity(0.13));
    cairo_fill(c);
    (void)icon;
    // Returning false lets GTK go on with the remaining draw handling.
    return false;
  });
  auto* discBox = Gtk::make_managed<Gtk::Overlay>();
  discBox->add(*disc);
  auto* glyph = Gtk::make_managed<GlyphIcon>(style.icon, 19, colour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  discBox->add_overlay(*glyph);
  discBox->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*discBox, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  column->set_valign(Gtk::ALIGN_CENTER);
  if (m.title) {
    auto* title = styledLabel(*m.title, {14, 600, kWhite, 0, 1.3, true});
    title->set_name("app-message-title");
    column->pack_start(*title, Gtk::PACK_SHRINK);
  }
  // Without a title the message takes the white text colour itself; under a title it steps back to
  // the secondary one.
  auto* text = styledLabel(m.message, {13.5, 400, m.title ? kSecondaryText : kWhite, 0, 1.4, true});
  text->set_name("app-message-text");
  column->pack_start(*text, Gtk::PACK_SHRINK);
  card->box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  // Tested again because buildContent() can be called directly, without the queue having stripped
  // the action.
  const bool actionable = m.type == MessageType::success || m.type == MessageType::info;
  if (m.action && actionable) {
    auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
    button->set_name("app-message-action");
    button->setPadding({12, 8, 12, 8});
    button->set_valign(Gtk::ALIGN_CENTER);
    // Comes to 2, which with the card's right padding of 14 leaves the button 16 from the edge.
    button->set_margin_end(8 - 14 + 8);
    button->setHoverable(true);
    // Paints nothing at rest; when pressed and hovered at once, the stronger pressed tint wins.
    button->setPainter([button, colour](cairo_t* c, double w, double h) {
      if (!button->pressed() && !button->hovered()) return;
      canvas::roundedRect(c, 0, 0, w, h, 8);
      canvas::setColour(c, colour.withOpacity(button->pressed() ? 0.12 : 0.08));
      cairo_fill(c);
    });
    if (m.action->icon)
      button->box().pack_start(*Gtk::make_managed<GlyphIcon>(m.action->icon, 15, colour),
                               Gtk::PACK_SHRINK);
    button->box().pack_start(*styledLabel(m.action->label, {13, 600, colour}), Gtk::PACK_SHRINK);
    // Copied for the tap handler, because the message is a local of the queue's run() and is gone
    // by the time of a tap.
    auto action = *m.action;
    button->setOnTap([dismiss, action] {
      // This very toast leaves first; then the callback runs.
      if (dismiss) dismiss();
      action.execute();
    });
    card->box().pack_start(*button, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden, so the whole tree is shown here. The card is managed, so the
  // container it is added to owns it.
  card->show_all();
  return card;
}

}  // namespace pexaro
