/*
 * Builds the AI chat screen from GTK widgets and keeps it in step with an AiChatController. The
 * controller's notices arrive in onControllerChanged, which brings shown_, the list's own copy of
 * the messages, up to date through syncMessages and then refreshes the bars, banner and composer.
 * User actions go back to the controller, many of them an idle turn later. The window's width
 * chooses between a side column and a sliding drawer, and one history panel is moved between the
 * two. Idle callbacks and coroutines check a lifetime observer before they touch the screen again.
 */
#include "features/screens/ai/screens/ai_chat_screen.h"

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrollbar.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/router/router.h"
#include "core/services/image/image_compress.h"
#include "core/services/reports/report_models.h"
#include "core/theme/palette.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/report/report_sheet.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/study_cycle_plan_sheet.h"

namespace pexaro {

namespace {

constexpr char32_t kAcsIconHistory = 0xE21D;  // panel-left-open
constexpr char32_t kAcsIconBack = 0xE048;
constexpr char32_t kAcsIconNew = 0xE13D;  // plus
constexpr char32_t kAcsIconSparkles = 0xE412;
constexpr char32_t kAcsIconAlert = 0xE077;

// A widget that is not inside a window gets itself back from get_toplevel, hence the second test
// and the fall back to its own width. Callers treat a width of 1 or less as not laid out yet.
int acsWindowWidth(Gtk::Widget& w) {
  auto* top = w.get_toplevel();
  if (top && top->get_is_toplevel()) return top->get_allocated_width();
  return w.get_allocated_width();
}

}  // namespace

// Route data of any other shape gives empty inputs instead of an error. Each text is taken only if
// it really is a string, so one bad entry does not spoil the others.
AiChatScreenInputs AiChatScreenInputs::fromExtra(const Json* extra) {
  AiChatScreenInputs in;
  if (!extra || !extra->is_object()) return in;
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = extra->find(key);
    if (it == extra->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  in.initialMessage = text("initialMessage");
  in.conversationId = text("conversationId");
  auto q = extra->find("questionAttachment");
  if (q != extra->end() && q->is_object()) {
    try {
      in.questionAttachment = AiQuestionAttachment::fromJson(*q);
    } catch (...) {
      // A damaged attachment is left out; the chat still opens.
    }
  }
  return in;
}

AiChatScreen::AiChatScreen(AiChatScreenInputs inputs, Router* router)
    : AiChatScreen(std::move(inputs), router, std::make_unique<AiChatController>()) {}

AiChatScreen::AiChatScreen(AiChatScreenInputs inputs, Router* router,
                           std::unique_ptr<AiChatController> controller)
    : inputs_(std::move(inputs)),
      router_(router),
      controller_(controller ? std::move(controller) : std::make_unique<AiChatController>()) {
  // controller_ is not null from here on, since a null argument was replaced by a new controller
  // above. The rest of the class uses it without a check.
  set_name("ai-chat-screen");
  root_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);

  // The backdrop: a dark diagonal gradient with a purple glow past the top-left corner and a
  // gold one past the bottom-right. Kept as an image: every streamed chunk redraws over it.
  background_ = Gtk::make_managed<Gtk::DrawingArea>();
  background_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& ctx) {
    backdrop_.paint(ctx->cobj(), background_->get_allocated_width(),
                    background_->get_allocated_height(), 0, [](cairo_t* cr, double w, double h) {
                      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
                      cairo_pattern_add_color_stop_rgb(g, 0, 0.102, 0.102, 0.102);
                      cairo_pattern_add_color_stop_rgb(g, 0.5, 0.13, 0.10, 0.15);
                      cairo_pattern_add_color_stop_rgb(g, 1, 0.102, 0.102, 0.102);
                      cairo_set_source(cr, g);
                      cairo_paint(cr);
                      cairo_pattern_destroy(g);
                      paintcache::radialGlow(cr, -20, -20, 260 * 0.9, 0.545, 0.271, 0.639, 0.30);
                      paintcache::radialGlow(cr, w + 30, h + 30, 300 * 0.9, 0.925, 0.784, 0.333,
                                             0.16);
                    });
    return true;
  });
  // Behind the chat and the locked page alike.
  add(*background_);
  add_overlay(root_);

  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Two apart, as the shared app bar's buttons: a phone's width holds the whole compact bar.
  appBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  appBar_->set_name("ai-app-bar");
  appBar_->set_size_request(-1, 60);
  appBar_->set_margin_start(8);
  appBar_->set_margin_end(8);
  page->pack_start(*appBar_, Gtk::PACK_SHRINK);
  auto* hairline = Gtk::make_managed<Gtk::DrawingArea>();
  hairline->set_size_request(-1, 1);
  hairline->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kWhiteA14);
    cr->paint();
    return true;
  });
  page->pack_start(*hairline, Gtk::PACK_SHRINK);

  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // The wide layout's column: it slides open to the panel's width and shut to none (220 ms),
  // the panel keeping its width inside it and fading (160 ms).
  sideReveal_ = Gtk::make_managed<AnimatedReveal>(std::chrono::milliseconds(220),
                                                  Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT);
  sideReveal_->set_name("ai-history-column");
  sideFade_ =
      Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(160), 0.0, curves::linear);
  side_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  side_->set_name("ai-history-side");
  sideFade_->add(*side_);
  sideReveal_->add(*sideFade_);
  // Starts shut without a slide. The first placeHistoryPanel call also sets the resting state
  // directly, so opening the screen does not play the animation.
  sideReveal_->set_transition_duration(0);
  sideReveal_->set_reveal_child(false);
  body_->pack_start(*sideReveal_, Gtk::PACK_SHRINK);

  // The chat column: the conversation, the error banner and the input bar.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  conversation_ = Gtk::make_managed<Gtk::Stack>();
  conversation_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  conversation_->set_transition_duration(240);
  // Kept as a member so that rows bound by the list and rows bound again by syncMessages or
  // rebindAllRows go through the same code. It reads shown_, not the controller's messages, so
  // shown_ must be current before any row is bound.
  bindRow_ = [this](Gtk::Widget& row, int i) {
    const auto idx = static_cast<std::size_t>(i);
    const ChatMessage& m = shown_[idx];
    // The newest rich answer shows its cards; the newest proposal its action.
    const auto [rich, sim, plan] = newestOf(shown_);
    aichat::BubbleContext c;
    c.layout = layout_;
    c.showArtifacts = i == rich;
    c.isLatestSimulationDraft = i == sim;
    c.isCreatingSimulation = controller_->isCreatingSimulation();
    c.isLatestCyclePlan = i == plan;
    if (i == plan) c.onReviewCyclePlan = [this] { later([this] { spawn(reviewCyclePlan()); }); };
    if (i == sim)
      c.onCreateSimulation = [this] { later([this] { spawn(controller_->createSimulation()); }); };
    auto trimmedEmpty = [](const std::string& s) {
      return s.find_first_not_of(" \t\r\n") == std::string::npos;
    };
    if (m.role == ChatRole::assistant && !m.isProcessing && !trimmedEmpty(m.content))
      c.onReport = [this, idx] { reportMessage(idx); };
    // The row's index in shown_ is handed to the controller as its message index. That works
    // because syncMessages keeps both lists in the same order.
    c.onPermissionDecision = [this, idx](const std::string& decision) {
      later([this, idx, decision] { spawn(controller_->resolvePermission(idx, decision)); });
    };
    c.onCopied = [this](const std::string&) { AppMessage::success(*this, "Resposta copiada."); };
    // Spacing: tighter between two messages of the same role.
    const bool sameRole = i > 0 && shown_[idx - 1].role == m.role;
    row.set_margin_top(sameRole ? 6 : 14);
    // The cast relies on the factory given to LazyList below, which makes nothing but
    // ChatBubbleRow widgets.
    static_cast<aichat::ChatBubbleRow&>(row).show(m, i, std::move(c));
  };
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(shown_.size()); },
                    [] { return Gtk::make_managed<aichat::ChatBubbleRow>(); },
                    [this](Gtk::Widget& row, int i) { bindRow_(row, i); }},
      160);
  list_->set_name("ai-message-list");
  list_->setPadding({8, 16, 16});
  list_->setMaxContentWidth(860);
  // Follow the newest text only while the reader stays at the bottom: what the reader does
  // (wheel, scrollbar, keys) decides, not the list's own moves as rows are measured.
  auto adj = list_->get_vadjustment();
  // The position is read an idle turn later, because these handlers run before the list itself has
  // acted on the event. With an upper bound of 2000 and a page of 600 the bottom is 1400, so 1368
  // or more counts as staying at the bottom. Returning false lets the list still handle the event.
  auto readerMoved = [this, adj] {
    // The reader takes over from an ease to the newest.
    if (easingToNewest_ && newestEase_) {
      newestEase_->stop();
      easingToNewest_ = false;
    }
    later([this, adj] {
      follow_ = adj->get_value() >= adj->get_upper() - adj->get_page_size() - 32;
    });
    return false;
  };
  list_->signal_scroll_event().connect([readerMoved](GdkEventScroll*) { return readerMoved(); },
                                       false);
  list_->get_vscrollbar()->signal_button_release_event().connect(
      [readerMoved](GdkEventButton*) { return readerMoved(); }, false);
  list_->signal_key_release_event().connect([readerMoved](GdkEventKey*) { return readerMoved(); },
                                            false);
  // The adjustment reports a change when its bounds move, for example as rows are measured or an
  // answer grows, and the view is then moved to the new bottom. During an ease this stays out of
  // the way, since the ease works out the bottom again on each tick.
  adj->signal_changed().connect([this, adj] {
    if (!follow_ || easingToNewest_) return;
    scrollPending_ = true;
    adj->set_value(adj->get_upper() - adj->get_page_size());
    scrollPending_ = false;
  });
  conversation_->add(*list_, "list");
  empty_ = Gtk::make_managed<aichat::ChatEmptyState>([this](const std::string& p) { send(p); });
  auto* emptyScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  emptyScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The content is at most 720 wide inside its 24 px side insets, centred in the column.
  emptyScroll->add(*Gtk::make_managed<MaxWidthBox>(*empty_, 720 + 2 * 24));
  conversation_->add(*emptyScroll, "empty");
  column->pack_start(*conversation_, Gtk::PACK_EXPAND_WIDGET);

  banner_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  banner_->set_name("ai-error-banner");
  auto* bannerCard = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bannerCard->setPadding({12, 9, 12, 9});
  bannerCard->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, Color(aichat::kRed).withOpacity(0.1),
                         Color(aichat::kRed).withOpacity(0.35));
  });
  bannerCard->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(kAcsIconAlert, 15, Color(aichat::kRed)), Gtk::PACK_SHRINK);
  bannerText_ = aichat::chatLabel("", 13, 500, aichat::kRed, true);
  bannerCard->box().pack_start(*bannerText_, Gtk::PACK_EXPAND_WIDGET);
  banner_->pack_start(*bannerCard, Gtk::PACK_EXPAND_WIDGET);
  banner_->set_margin_start(12);
  banner_->set_margin_end(12);
  banner_->set_margin_top(6);
  // The card's contents are shown now because the next line keeps later show_all calls out of the
  // banner. From then on showing or hiding banner_ alone is enough.
  bannerCard->show_all();
  banner_->set_no_show_all(true);
  column->pack_start(*banner_, Gtk::PACK_SHRINK);

  aichat::InputBarActions actions;
  actions.onSend = [this](const std::string& t) { send(t); };
  actions.onStop = [this] { spawn(controller_->cancelRequest()); };
  actions.onPickImages = [this] { pickImages(); };
  actions.onRemoveImage = [this](std::size_t i) {
    later([this, i] { controller_->removePendingImage(i); });
  };
  actions.onAttachQuestions = [this] { attachQuestions(); };
  actions.onRemoveQuestion = [this](std::size_t i) {
    later([this, i] { controller_->removePendingQuestion(i); });
  };
  actions.onShortcut = [this](GdkEventKey* e) { return onKey(e); };
  input_ = Gtk::make_managed<aichat::ChatInputBar>(actions, inputs_.initialMessage.value_or(""));
  column->pack_start(*input_, Gtk::PACK_SHRINK);
  auto* capped = Gtk::make_managed<MaxWidthBox>(*column, 900);
  capped->set_hexpand(true);
  chatColumn_ = capped;
  body_->pack_start(*capped, Gtk::PACK_EXPAND_WIDGET);
  page->pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  chatPage_.add(*page);

  // The compact layout's drawer: a dimming layer and the panel, which slides in from the left
  // edge or follows a drag from it.
  drawerBarrier_ = Gtk::make_managed<Gtk::EventBox>();
  drawerBarrier_->set_name("ai-history-barrier");
  drawerBarrier_->set_visible_window(false);
  drawerBarrier_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The dimming follows the drawer: fully open gives an alpha of 0.54, half dimmed gives 0.27.
    cr->set_source_rgba(0, 0, 0, 0.54 * drawerDim_->value());
    cr->paint();
    return false;
  });
  drawerBarrier_->signal_button_release_event().connect([this](GdkEventButton*) {
    // A release that ends a drag must not also count as a tap that closes the drawer, but it is
    // still consumed so that nothing beneath receives it.
    if (dragOffset_) return true;
    later([this] { setHistoryOpen(false); });
    return true;
  });
  drawerBarrier_->set_no_show_all(true);
  chatPage_.add_overlay(*drawerBarrier_);
  drawer_ = Gtk::make_managed<Gtk::EventBox>();
  drawer_->set_name("ai-history-drawer");
  drawer_->set_no_show_all(true);
  // Connected ahead of the default handler, so the panel colour is painted first. Returning false
  // then lets the children draw on top of it.
  drawer_->signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPanel);
        cr->paint();
        return false;
      },
      false);
  drawerBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  drawer_->add(*drawerBox_);
  drawerBox_->show();
  chatPage_.add_overlay(*drawer_);
  drawerEdge_ = Gtk::make_managed<Gtk::EventBox>();
  drawerEdge_->set_name("ai-history-edge");
  drawerEdge_->set_visible_window(false);
  // Puts the strip's event window above any child. The strip draws nothing and exists to catch the
  // start of a drag.
  drawerEdge_->set_above_child(true);
  drawerEdge_->set_no_show_all(true);
  chatPage_.add_overlay(*drawerEdge_);
  // GTK asks this handler for each overlay child's rectangle on every allocation of the page,
  // which is how the drawer moves: drawerMoved queues an allocation and placeOverlayChild reads
  // the current value.
  chatPage_.signal_get_child_position().connect(
      sigc::mem_fun(*this, &AiChatScreen::placeOverlayChild), false);
  drawerTicks_ = std::make_unique<WidgetTickerProvider>(chatPage_);
  // Starts at the closed position, with the dimming at 0. Both values tick through chatPage_, and
  // each change of either one runs drawerMoved.
  drawerX_ = std::make_unique<ImplicitValue>(*drawerTicks_, std::chrono::milliseconds(220),
                                             -aichat::kDrawerTravel, curves::easeOutCubic);
  drawerDim_ = std::make_unique<ImplicitValue>(*drawerTicks_, std::chrono::milliseconds(200), 0,
                                               curves::linear);
  drawerX_->signalValue().connect([this] { drawerMoved(); });
  drawerDim_->signalValue().connect([this] { drawerMoved(); });
  // A drag from the edge strip opens the drawer; one across the open panel closes it.
  edgeDrag_ = Gtk::GestureDrag::create(*drawerEdge_);
  edgeDrag_->signal_drag_begin().connect([this](double, double) {
    // Claimed at once, since the strip has no other use for the press. The drag across the panel
    // below has to wait until it is clearly sideways.
    edgeDrag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    beginDrawerDrag(0);
  });
  edgeDrag_->signal_drag_update().connect([this](double dx, double) { dragDrawer(dx); });
  edgeDrag_->signal_drag_end().connect([this](double, double) { settleDrawer(); });
  edgeDrag_->signal_cancel().connect([this](GdkEventSequence*) { cancelDrawerDrag(); });
  panelDrag_ = Gtk::GestureDrag::create(*drawer_);
  // The capture phase lets this gesture see the movement before the panel's own rows and buttons.
  // Until it claims the sequence they go on receiving it: a move of dx -10 and dy 4 is claimed,
  // while dx -10 and dy 12 is left to the panel.
  panelDrag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  panelDrag_->signal_drag_update().connect([this](double dx, double dy) {
    if (!dragOffset_) {
      // A sideways move past the slop becomes the drawer's drag; anything else is the panel's.
      if (std::abs(dx) < 8 || std::abs(dx) < std::abs(dy)) return;
      panelDrag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
      beginDrawerDrag(aichat::kDrawerTravel);
    }
    dragDrawer(dx);
  });
  panelDrag_->signal_drag_end().connect([this](double, double) {
    if (dragOffset_) settleDrawer();
  });
  panelDrag_->signal_cancel().connect([this](GdkEventSequence*) { cancelDrawerDrag(); });

  aichat::HistoryPanelActions history;
  history.onSelect = [this](const std::string& id) {
    later([this, id] { selectConversation(id); });
  };
  history.onDelete = [this](const std::string& id) {
    later([this, id] { spawn(controller_->deleteConversation(id)); });
  };
  history.onRename = [this](const std::string& id, const std::string& title) {
    later([this, id, title] { renameConversation(id, title); });
  };
  history.onNewConversation = [this] { later([this] { newConversation(); }); };
  history.onClose = [this] { later([this] { setHistoryOpen(false); }); };
  history.onDeleteAll = [this] { later([this] { spawn(controller_->deleteAllConversations()); }); };
  history.onSettings = [this] {
    later([this] {
      if (router_) router_->push("/config");
    });
  };
  // Owned by the screen instead of by a container, because placeHistoryPanel takes it out of one
  // box and puts it into another, and it must survive in between.
  history_ = std::make_unique<aichat::AiHistoryPanel>(history);

  locked_ = aichat::buildLevelLockedScreen(
      AiChatController::kRequiredLevel,
      [this] {
        if (router_) router_->back();
      },
      [this] {
        if (router_) router_->go("/praticar");
      });
  root_.add(*locked_, "locked");
  root_.add(chatPage_, "chat");
  show_all();

  signal_key_press_event().connect(sigc::mem_fun(*this, &AiChatScreen::onKey), false);
  // The shortcuts need the focus inside the screen: the composer takes it when the chat shows.
  chatPage_.signal_map().connect([this] {
    // Focus is taken an idle turn after the page is mapped, and only if the composer is mapped by
    // then; the level lock may have replaced the page meanwhile.
    Glib::signal_idle().connect_once([this, alive = lifetime_.observer()] {
      if (alive && input_->get_mapped()) input_->field().grab_focus();
    });
  });
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { updateLayout(); });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    const int w = acsWindowWidth(*this);
    // Only a new width schedules the update. The update itself causes another allocation, so
    // without this test the two would keep triggering each other. It waits for an idle turn so
    // that widgets are not rearranged in the middle of a size allocation.
    if (w != lastWidth_) {
      lastWidth_ = w;
      Glib::signal_idle().connect_once([this, alive = lifetime_.observer()] {
        if (alive) updateLayout();
      });
    }
  });

  // Subscribed before the loading below starts, so that changes made by the loading reach the
  // screen.
  controllerSub_ = controller_->addListener([this] { onControllerChanged(); });

  // Start: settings without waiting, then the conversation asked for (or a fresh one), then the
  // attached question; and the panel's remembered state.
  spawn([](AiChatScreen* self, LifetimeObserver alive) -> Task<void> {
    // The screen and its observer come in as parameters, not captures. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone once
    // the spawn statement ends.
    AiChatController* c = self->controller_.get();
    spawn(c->loadSettings());
    if (self->inputs_.conversationId)
      co_await c->loadConversation(*self->inputs_.conversationId);
    else
      co_await c->startFreshSession();
    // The screen may have been closed during the wait, and self must not be used in that case. The
    // attachment is added after the conversation is in place, so that loading or starting one
    // comes first.
    if (!alive) co_return;
    if (self->inputs_.questionAttachment)
      self->controller_->addPendingQuestions({*self->inputs_.questionAttachment});
  }(this, lifetime_.observer()));
  Glib::signal_idle().connect_once([this, alive = lifetime_.observer()] {
    if (!alive) return;
    // Without a stored choice the panel starts open in the wide layout and closed in the others.
    // That default is not saved, so it is worked out again next time.
    auto stored = PreferencesStore::instance().getBool(historyPrefKey());
    historyValue_ =
        stored.value_or(aichat::layoutForWidth(acsWindowWidth(*this)) == aichat::AiLayout::wide);
    historyLoaded_ = true;
    updateLayout();
  });
  // Fills the screen once by hand, so its first state does not depend on a notice from the
  // controller.
  onControllerChanged();
}

AiChatScreen::~AiChatScreen() {
  // The order matters: the subscription ends first, so that dispose cannot call back into a half
  // destroyed screen. The panel is then taken out of its box before it is freed, since the box
  // would otherwise keep a destroyed child.
  controllerSub_.reset();
  controller_->dispose();
  if (auto* parent = history_->get_parent())
    static_cast<Gtk::Container*>(parent)->remove(*history_);
  history_.reset();
}

// Runs fn on the next idle turn, or drops it if the screen is gone by then. A click handler can
// thus return before its action rebuilds or destroys the button that was clicked, as rebuildAppBar
// does with the whole bar.
void AiChatScreen::later(std::function<void()> fn) {
  Glib::signal_idle().connect_once([fn = std::move(fn), alive = lifetime_.observer()] {
    if (alive) fn();
  });
}

std::string AiChatScreen::historyPrefKey() const {
  // Each user has a separate key, so a user id of u1 gives ai_history_panel_open_u1. Without a
  // user a shared key is used.
  auto uid = aiCurrentUserId();
  return uid ? "ai_history_panel_open_" + *uid : "ai_history_panel_open";
}

aichat::AiLayout AiChatScreen::layout() const {
  return layout_;
}

double AiChatScreen::drawerLeftEdge() const {
  return drawerX_->value();
}

bool AiChatScreen::historyOpen() const {
  // This is the wanted state; historyShowing tells what is on screen, which can differ during a
  // drag.
  if (historyLoaded_) return historyValue_;
  // Before the remembered state is read: open on a wide window, by the width it has now (the
  // layout is brought up to date a turn later).
  const int w = acsWindowWidth(const_cast<AiChatScreen&>(*this));
  return (w > 1 ? aichat::layoutForWidth(w) : layout_) == aichat::AiLayout::wide;
}

bool AiChatScreen::historyShowing() const {
  if (layout_ == aichat::AiLayout::wide)
    return sideReveal_->get_visible() && sideReveal_->get_reveal_child();
  // Compares where the drawer is heading, not where it is: a panel still sliding in counts as
  // showing, one sliding out does not.
  return dragOffset_.has_value() || (drawer_->get_visible() && drawerX_->target() == 0);
}

// Both fields are set before the calls below, because placeHistoryPanel and rebuildAppBar read the
// state through historyOpen. Marking it as loaded stops the guess by width from overriding the
// choice.
void AiChatScreen::setHistoryOpen(bool open) {
  historyValue_ = open;
  historyLoaded_ = true;
  placeHistoryPanel();
  rebuildAppBar();
  PreferencesStore::instance().setBool(historyPrefKey(), open);
}

bool AiChatScreen::handleBack() {
  // A panel on screen or on its way there takes the back press, whatever the state says.
  if (!historyOpen() && !historyShowing()) return false;
  // The drag is dropped first, since placeHistoryPanel leaves the drawer where it is while
  // dragOffset_ is set. Returning true tells the caller that the press was used up and must not
  // leave the screen.
  dragOffset_.reset();
  dragSamples_.clear();
  setHistoryOpen(false);
  return true;
}

bool AiChatScreen::onKey(GdkEventKey* e) {
  if (layout_ != aichat::AiLayout::wide) return false;
  const bool mod = e->state & (GDK_CONTROL_MASK | GDK_META_MASK | GDK_SUPER_MASK);
  if (!mod) return false;
  const bool shift = e->state & GDK_SHIFT_MASK;
  // With Shift held the key value is the capital letter, so it is lowered before the comparison
  // with the small letters below.
  const guint key = gdk_keyval_to_lower(e->keyval);
  if (shift && key == GDK_KEY_o) {
    newConversation();
    return true;
  }
  if (key == GDK_KEY_backslash) {
    toggleHistoryPanel();
    return true;
  }
  if (!shift && key == GDK_KEY_k) {
    // The panel is opened before its search field is focused, since a hidden field cannot take the
    // focus.
    if (!historyOpen()) setHistoryOpen(true);
    history_->focusSearch();
    return true;
  }
  return false;
}

void AiChatScreen::updateLayout() {
  const int w = acsWindowWidth(*this);
  // Before the first allocation the width is 1 or less, and choosing a layout from that would give
  // the compact one for a moment on any window.
  if (w <= 1) return;
  const aichat::AiLayout was = layout_;
  layout_ = aichat::layoutForWidth(w);
  // layout_ is set before these calls because all three read it. Rows are bound again only when
  // the layout really changed, so that an ordinary resize does not rebind the conversation.
  placeHistoryPanel();
  rebuildAppBar();
  onControllerChanged();
  if (layout_ != was) rebindAllRows();
}

// A new layout reaches every message: the rows in view are bound again at once (a finished
// answer trades its hover actions for the long-press menu), the others when they come back.
void AiChatScreen::rebindAllRows() {
  // The index runs over all messages, but only rows that currently have a widget are bound here;
  // for the rest the list is told that the item changed.
  for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
    if (Gtk::Widget* row = list_->rowFor(i))
      bindRow_(*row, i);
    else
      list_->itemChanged(i);
  }
  list_->remeasure();
}

// Puts the one history panel into the box for the current layout and brings its position in line
// with historyOpen. In the wide layout the drawer's parts are hidden and any drag is forgotten;
// otherwise the drawer slides or jumps to its resting place. It can be called repeatedly: when
// nothing changed the targets stay the same.
void AiChatScreen::placeHistoryPanel() {
  const bool open = historyOpen();
  const bool wide = layout_ == aichat::AiLayout::wide;
  Gtk::Box* target = wide ? side_ : drawerBox_;
  const bool moved = history_->get_parent() != target;
  if (moved) {
    // A GTK widget can have one parent, so it must leave the old box before it is packed into the
    // new one.
    if (auto* parent = history_->get_parent())
      static_cast<Gtk::Container*>(parent)->remove(*history_);
    target->pack_start(*history_, Gtk::PACK_SHRINK);
    history_->show_all();
  }
  history_->update(controller_->conversations(), controller_->activeConversationId(), layout_);
  // The first placing and a change of layout show the panel at rest; later changes move it.
  const bool animate = panelPlaced_ && !moved;
  panelPlaced_ = true;
  sideReveal_->set_visible(wide);
  if (wide) {
    if (animate) {
      sideReveal_->setShown(open);
    } else {
      // A jump needs a duration of zero, or the revealer would play its slide while the panel
      // appears for the first time.
      sideReveal_->set_transition_duration(0);
      sideReveal_->set_reveal_child(open);
    }
    sideFade_->setOpacity(open ? 1 : 0);
    drawer_->hide();
    drawerBarrier_->hide();
    drawerEdge_->hide();
    dragOffset_.reset();
    return;
  }
  const double x = open ? 0 : -aichat::kDrawerTravel;
  // During a drag the finger decides the position. Setting a target here would pull the drawer
  // away from it, so a conversation update in mid drag refreshes only the panel's contents.
  if (!dragOffset_) {
    if (animate) {
      drawerX_->setTarget(x);
      drawerDim_->setTarget(open ? 1 : 0);
    } else {
      drawerX_->jumpTo(x);
      drawerDim_->jumpTo(open ? 1 : 0);
    }
  }
  drawerMoved();
}

// Returning true means the rectangle was filled in; false leaves the child to GTK's own placing.
// The drawer's position is rounded to whole pixels, so -120.6 becomes -121.
bool AiChatScreen::placeOverlayChild(Gtk::Widget* child, Gdk::Rectangle& rect) {
  const int h = chatPage_.get_allocated_height(), w = chatPage_.get_allocated_width();
  if (child == drawer_) {
    const int x = static_cast<int>(std::lround(drawerX_->value()));
    rect = Gdk::Rectangle(x, 0, static_cast<int>(aichat::kDrawerWidth), h);
    return true;
  }
  if (child == drawerEdge_) {
    // Below the app bar: its first button stays the app bar's.
    const int top = appBar_->get_allocated_height() + 1;
    rect = Gdk::Rectangle(0, top, 20, std::max(1, h - top));
    return true;
  }
  if (child == drawerBarrier_) {
    rect = Gdk::Rectangle(0, 0, w, h);
    return true;
  }
  return false;
}

// What the drawer's place and dimming show: the panel where it is, the dimming layer taking
// taps only once it shows, and the edge strip while the drawer rests closed.
void AiChatScreen::drawerMoved() {
  if (layout_ == aichat::AiLayout::wide) return;
  const bool dragging = dragOffset_.has_value();
  const bool resting = !dragging && !drawerX_->isAnimating() && !drawerDim_->isAnimating();
  // The drawer counts as shut only when both animations have ended, so it stays visible while it
  // slides out. Hiding it as soon as the state says closed would cut off that slide.
  const bool shut = resting && !historyOpen();
  drawer_->set_visible(!shut);
  drawerBarrier_->set_visible(!shut && (dragging || drawerDim_->value() >= 0.05));
  // During a drag the strip must stay visible even if the state is open, because the gesture that
  // moves the drawer belongs to this widget.
  drawerEdge_->set_visible(!historyOpen() || dragging);
  chatPage_.queue_allocate();
  drawerBarrier_->queue_draw();
}

void AiChatScreen::beginDrawerDrag(double offset) {
  if (layout_ == aichat::AiLayout::wide) return;
  // The offset is how far the drawer is already out when the drag starts: 0 from the edge, the
  // full travel from the open panel. The call with no movement records the first sample, on which
  // the later positions are based.
  dragOffset_ = offset;
  dragSamples_.clear();
  dragDrawer(0);
}

// The time of the event being handled, in milliseconds (the drag's velocity is read from the
// events' own times).
static gint64 acsEventTimeMs() {
  // Falls back to the monotonic clock when no event with a time is being handled. The times are
  // only ever subtracted from each other, so their starting point does not matter.
  const guint32 t = gtk_get_current_event_time();
  return t != GDK_CURRENT_TIME ? static_cast<gint64>(t) : g_get_monotonic_time() / 1000;
}

void AiChatScreen::dragDrawer(double movedX) {
  if (!dragOffset_) return;
  const gint64 now = acsEventTimeMs();
  if (dragSamples_.empty()) dragSamples_.push_back({now, *dragOffset_});
  // The gesture reports the movement since its start, not since the last update, so it is added to
  // the first sample. Updates of 40 and then 70 from the edge give 70, not 110. The trimming below
  // therefore removes the second sample onward and keeps the first as the base.
  dragOffset_ = dragSamples_.front().second + movedX;
  dragSamples_.push_back({now, *dragOffset_});
  // The velocity is read over the drag's last tenth of a second.
  while (dragSamples_.size() > 3 && now - dragSamples_[1].first > 100)
    dragSamples_.erase(dragSamples_.begin() + 1);
  const double x = aichat::drawerLeftEdge(*dragOffset_);
  drawerX_->jumpTo(x);
  drawerDim_->jumpTo(aichat::drawerDim(x));
  drawerMoved();
}

void AiChatScreen::settleDrawer() {
  if (!dragOffset_) return;
  const double offset = *dragOffset_;
  double velocity = 0;
  // Measures from the oldest sample left after the base to the newest: 60 pixels in 50 ms give
  // 1200 pixels a second. With fewer than three samples, or with equal times, the velocity stays 0
  // and only the distance counts.
  if (dragSamples_.size() >= 3) {
    const auto& a = dragSamples_[1];
    const auto& b = dragSamples_.back();
    if (b.first > a.first) velocity = (b.second - a.second) * 1000.0 / double(b.first - a.first);
  }
  // Cleared before the panel is placed, because placeHistoryPanel does not move the drawer while a
  // drag is set.
  dragOffset_.reset();
  dragSamples_.clear();
  const bool open = aichat::drawerSettlesOpen(offset, velocity);
  // A changed state goes through setHistoryOpen, which also saves it. An unchanged one needs just
  // the slide back to its resting place, with nothing written.
  if (open != historyOpen())
    setHistoryOpen(open);
  else
    placeHistoryPanel();
}

void AiChatScreen::cancelDrawerDrag() {
  // Guards against a cancel that comes when no drawer drag is running, such as one for a gesture
  // that was never claimed. Otherwise the drawer returns to the state it had before the drag.
  if (!dragOffset_) return;
  dragOffset_.reset();
  dragSamples_.clear();
  placeHistoryPanel();
}

void AiChatScreen::rebuildAppBar() {
  const bool wide = layout_ == aichat::AiLayout::wide;
  const bool open = historyOpen();
  const AiQualityLevel quality = controller_->activeQuality();
  // Holds everything the bar's structure depends on; a wide window with the panel shut gives "10"
  // followed by the quality's id and label. While it stays the same the buttons are kept and only
  // the credits chip is refreshed, so frequent notices do not destroy a button that is being used.
  std::string key = std::to_string(wide) + std::to_string(open) + quality.id + quality.label;
  if (key == appBarKey_) {
    if (chip_) {
      chip_->set_visible(controller_->creditsRemaining().has_value());
      if (controller_->creditsRemaining())
        chip_->update(aichat::creditsChip(*controller_->creditsRemaining(),
                                          controller_->messagesRemaining(),
                                          controller_->messagesTotal()));
    }
    return;
  }
  appBarKey_ = key;
  // This destroys the old chip too; chip_ points to a dead widget until it is assigned again
  // further down, so nothing in between may use it.
  destroyChildren(*appBar_);
  auto* historyToggle = aichat::iconButton(
      kAcsIconHistory, "ai-history-toggle", [this] { later([this] { toggleHistoryPanel(); }); },
      wide ? "Mostrar conversas" : "");
  appBar_->pack_start(*historyToggle, Gtk::PACK_SHRINK);
  // Hidden while the wide panel is open, it keeps its room: the back arrow stays where it was
  // clicked, and a second click there does not reopen the panel.
  if (wide && open) historyToggle->set_child_visible(false);
  appBar_->pack_start(*aichat::iconButton(kAcsIconBack, "ai-back",
                                          [this] {
                                            later([this] {
                                              if (handleBack()) return;
                                              if (router_) router_->back();
                                            });
                                          }),
                      Gtk::PACK_SHRINK);
  auto qualityButton = [this](bool inComposer) {
    aichat::AiQualitySource source;
    source.levels = [this] { return controller_->qualityLevels(); };
    source.active = [this] { return controller_->activeQuality(); };
    source.setQuality = [this](const std::string& id) {
      later([this, id] { spawn(controller_->setQuality(id)); });
    };
    return Gtk::make_managed<aichat::AiQualitySelector>(
        std::move(source), inComposer ? aichat::AiQualitySelectorVariant::composer
                                      : aichat::AiQualitySelectorVariant::appBar);
  };
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (wide) {
    title->pack_start(*Gtk::make_managed<GlyphIcon>(kAcsIconSparkles, 16, Color(aichat::kGold)),
                      Gtk::PACK_SHRINK);
    auto* name = aichat::chatLabel("Pexaro AI", 17, 700, palette::kWhite.argb());
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    title->pack_start(*name, Gtk::PACK_SHRINK);
  } else {
    title->pack_start(*qualityButton(false), Gtk::PACK_SHRINK);
  }
  title->set_margin_start(wide ? 6 : 0);
  appBar_->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  chip_ = Gtk::make_managed<aichat::CreditsChipView>();
  // With less than one credit left, or credits reported as exhausted, the tap explains that
  // instead of opening the limits. Without known limits the tap does nothing.
  chip_->setOnTap([this] {
    if (controller_->creditsExhausted() ||
        (controller_->creditsRemaining() && *controller_->creditsRemaining() < 1))
      showCreditsExhaustedSheet();
    else if (controller_->limits())
      openLimits(*chip_);
  });
  appBar_->pack_start(*chip_, Gtk::PACK_SHRINK);
  // With the wide panel open this button is left out, since the panel has its own action for a new
  // conversation.
  if (!wide || !open)
    appBar_->pack_start(
        *aichat::iconButton(
            kAcsIconNew, "ai-new-conversation",
            [this] { later([this] { spawn(controller_->startNewConversation()); }); },
            wide ? "Nova conversa" : ""),
        Gtk::PACK_SHRINK);
  appBar_->show_all();
  // Must come after show_all, which would otherwise show the chip even when the remaining credits
  // are unknown.
  chip_->set_visible(controller_->creditsRemaining().has_value());
  if (controller_->creditsRemaining())
    chip_->update(aichat::creditsChip(*controller_->creditsRemaining(),
                                      controller_->messagesRemaining(),
                                      controller_->messagesTotal()));
  // The composer's selector is made again with the bar; the old one (in the composer, or never
  // put there) goes with it.
  delete composerQuality_;
  composerQuality_ = wide ? qualityButton(true) : nullptr;
}

void AiChatScreen::openLimits(Gtk::Widget& anchor) {
  if (!controller_->limits()) return;
  const int w = acsWindowWidth(*this);
  // A window 340 wide gets a panel of 316, leaving 24 free. The content is made 28 narrower than
  // the panel, which matches its two side margins of 14.
  const int width = w >= 360 ? 320 : w - 24;
  aichat::AiDropdown::show(
      anchor, aichat::AiDropdownSide::below,
      [this, width](aichat::AiLayout) -> Gtk::Widget* {
        auto* panel =
            aichat::buildLimitsPanel(*controller_->limits(), controller_->creditsPerMessage(),
                                     controller_->activeQuality().label, DateTime::now());
        panel->set_size_request(width - 28, -1);
        panel->set_margin_start(14);
        panel->set_margin_end(14);
        panel->set_margin_top(12);
        panel->set_margin_bottom(12);
        return panel;
      },
      aichat::AiDropdownAlignment::centreRight, width);
}

void AiChatScreen::showCreditsExhaustedSheet() {
  // The sheet is called for from an idle turn as well, and by then the screen may no longer be on
  // show.
  if (!get_mapped()) return;
  aichat::showCreditsExhausted(*this, controller_->creditLimitMessage());
}

// Walks back from the end, so the first match for each kind is the newest; -1 means there is none.
// If message 1 is an answer with cards and message 3 an answer with a simulation draft, the result
// is {1, 3, -1}. The order of the three numbers is relied on by bindRow_ and by the comparison in
// syncMessages.
std::array<int, 3> AiChatScreen::newestOf(const std::vector<ChatMessage>& messages) const {
  int rich = -1, sim = -1, plan = -1;
  for (int k = static_cast<int>(messages.size()) - 1; k >= 0; --k) {
    const ChatMessage& x = messages[static_cast<std::size_t>(k)];
    if (x.role != ChatRole::assistant) continue;
    if (rich < 0 && (!x.insightCards.empty() || !x.suggestedRoutes.empty())) rich = k;
    if (sim < 0 && x.simulationDraft) sim = k;
    if (plan < 0 && x.studyCyclePlan) plan = k;
  }
  return {rich, sim, plan};
}

// Brings shown_ in line with the controller's messages and tells the list as little as will do. It
// tries the cheap cases first, a grown answer and then changed steps, next a comparison of all
// messages, and last a full reload. Each path must update shown_ before it touches the list,
// because binding a row reads from it.
void AiChatScreen::syncMessages() {
  const auto& now = controller_->messages();
  const std::size_t before = shown_.size();
  // A streamed piece: only its bytes are taken and only the answer's row is bound again, so a
  // piece at the end of a long answer costs what one at its start does.
  if (std::size_t grew = controller_->answerGrowth();
      grew > 0 && before > 0 && before == now.size() &&
      shown_.back().content.size() + grew == now.back().content.size()) {
    // This path is taken only when the sizes add up: 120 bytes shown and 8 grown must equal 128
    // now. If a notice was missed they do not, and the full comparison below repairs the
    // difference.
    ChatMessage& answer = shown_.back();
    const ChatMessage& latest = now.back();
    answer.content.append(latest.content, answer.content.size());
    answer.isProcessing = latest.isProcessing;
    answer.thinkingMs = latest.thinkingMs;
    const int last = static_cast<int>(before) - 1;
    if (Gtk::Widget* row = list_->rowFor(last))
      bindRow_(*row, last);
    else
      list_->itemChanged(last);
    list_->remeasure();
    return;
  }
  // A status event: the newest answer's steps alone are taken and its row bound again, not a
  // copy and comparison of the whole conversation per event.
  if (controller_->stepsOnly() && before > 0 && before == now.size() &&
      shown_.back().role == now.back().role && shown_.back().timestamp == now.back().timestamp) {
    ChatMessage& answer = shown_.back();
    // The text is not copied here. Should it have changed as well, the size test above fails at
    // the next streamed piece and the full comparison picks it up.
    answer.steps = now.back().steps;
    answer.isProcessing = now.back().isProcessing;
    const int last = static_cast<int>(before) - 1;
    if (Gtk::Widget* row = list_->rowFor(last))
      bindRow_(*row, last);
    else
      list_->itemChanged(last);
    list_->remeasure();
    return;
  }
  // A new turn appends; a stream changes the last rows; anything else is a new conversation.
  bool prefix = now.size() >= before;
  // With no difference found this stays at the length of the shorter list, meaning that only the
  // rows after it are new.
  std::size_t firstChanged = std::min(before, now.size());
  for (std::size_t i = 0; i < std::min(before, now.size()); ++i) {
    if (!(now[i] == shown_[i])) {
      firstChanged = i;
      break;
    }
  }
  // A change further back than the last two rows is taken for another conversation. With 6 rows
  // shown, a first difference at 4 or 5 is handled row by row, while one at 3 leads to a reload.
  if (prefix && before > 0 && firstChanged + 2 < before) prefix = false;
  if (!prefix || before == 0) {
    // All three are set before the reload, as the rows it makes are bound from shown_ and the view
    // then follows the changed bounds down to the newest message.
    shown_ = now;
    newest_ = newestOf(shown_);
    follow_ = true;
    list_->reload();
    return;
  }
  std::vector<int> changed;
  // The changed rows are collected while shown_ still holds the old messages; after the assignment
  // below there would be nothing left to compare with.
  for (std::size_t i = firstChanged; i < before; ++i)
    if (!(now[i] == shown_[i])) changed.push_back(static_cast<int>(i));
  shown_ = now;
  // The list learns of new rows before any other change (each notice lays it out at once).
  if (now.size() > before) {
    list_->itemsInserted(static_cast<int>(before), static_cast<int>(now.size() - before));
    followNewest();
  }
  // A row in view is bound again in place (a streaming answer appends to its Markdown view);
  // one out of view is measured again when it comes back.
  for (int i : changed) {
    if (Gtk::Widget* row = list_->rowFor(i))
      bindRow_(*row, i);
    else
      list_->itemChanged(i);
  }
  // Rows before the newest answer re-bind too: only the newest rich answer shows its cards, so
  // does a row that a newer answer took that place from.
  if (now.size() > before && before > 0) list_->itemChanged(static_cast<int>(before) - 1);
  // Rows that lost a newest place did not change themselves, so the comparison above misses them.
  // If the places go from {1, 3, -1} to {5, 3, -1}, only row 1 is bound again, which takes its
  // cards away.
  const auto was = newest_;
  newest_ = newestOf(shown_);
  for (std::size_t k = 0; k < was.size(); ++k) {
    const int i = was[k];
    if (i < 0 || i == newest_[k] || i >= static_cast<int>(shown_.size())) continue;
    if (Gtk::Widget* row = list_->rowFor(i))
      bindRow_(*row, i);
    else
      list_->itemChanged(i);
  }
  list_->remeasure();
}

void AiChatScreen::onControllerChanged() {
  AiChatController& c = *controller_;
  // Returns before the messages are synced, so the hidden list may fall behind while the screen is
  // locked. The first notice after the level is reached compares everything and catches up.
  if (!c.hasRequiredLevel()) {
    if (root_.get_visible_child_name() != "locked") root_.set_visible_child("locked");
    return;
  }
  if (root_.get_visible_child_name() != "chat") root_.set_visible_child("chat");

  syncMessages();
  // A streamed piece or step changes the answer and nothing the bars, banner or composer show.
  if (c.answerGrowth() > 0 || c.stepsOnly()) return;
  // While loading, the list page is shown even without messages, so the welcome page does not
  // flash up before a conversation arrives.
  const bool showList = !c.messages().empty() || c.isLoading();
  const char* want = showList ? "list" : "empty";
  if (conversation_->get_visible_child_name() != want) conversation_->set_visible_child(want);
  if (!showList) {
    auto profile = UserProfileService::instance().currentProfile();
    std::optional<std::string> first;
    // "Ana Souza" gives "Ana". Without a space find returns npos and substr takes the whole name.
    if (profile && !profile->name.empty()) first = profile->name.substr(0, profile->name.find(' '));
    // The hour on the study clock, as Today greets her, whatever the machine's zone.
    empty_->update(layout_, first, StudyDay::now().hour);
  }
  if (c.error()) {
    bannerText_->set_text(*c.error());
    // show_all stops at a widget kept out of it, as the banner is: shown by itself.
    banner_->show();
  } else {
    banner_->hide();
  }
  rebuildAppBar();
  // Must follow rebuildAppBar, which may have deleted the old quality selector and made a new one;
  // the composer needs the current pointer.
  input_->update(c.isLoading(), c.pendingImages(), c.pendingQuestions(), layout_, composerQuality_);
  // Until placeHistoryPanel has run for the first time the panel has no parent, and that call
  // updates it anyway.
  if (history_->get_parent())
    history_->update(c.conversations(), c.activeConversationId(), layout_);

  if (c.creditsExhausted() && !exhaustedLatch_) {
    // The latch lets the sheet appear once each time the credits run out, however many notices
    // follow. It is released when credits are available again.
    exhaustedLatch_ = true;
    Glib::signal_idle().connect_once([this, alive = lifetime_.observer()] {
      if (alive) showCreditsExhaustedSheet();
    });
  } else if (!c.creditsExhausted()) {
    exhaustedLatch_ = false;
  }
  if (auto created = c.lastCreatedSimulation()) {
    // The id is copied before the record is cleared, and the clearing comes before the navigation,
    // so a further notice does not open the same room twice.
    const std::string id = created->id;
    c.clearLastCreatedSimulation();
    Glib::signal_idle().connect_once([this, id, alive = lifetime_.observer()] {
      if (alive && !id.empty() && router_) router_->push("/simulations/room/" + id);
    });
  }
}

// Turns following on and brings the view to the bottom. A view already following needs nothing,
// since the adjustment handler keeps it there; one scrolled up eases down over 300 ms. A second
// call during an ease leaves the running one alone.
void AiChatScreen::followNewest() {
  const bool pinned = follow_;
  follow_ = true;
  if (pinned || easingToNewest_ || !drawerTicks_) return;
  auto adj = list_->get_vadjustment();
  easeFrom_ = adj->get_value();
  if (!newestEase_) {
    newestEase_ =
        std::make_unique<AnimationController>(*drawerTicks_, std::chrono::milliseconds(300));
    newestEase_->signalValue().connect([this] {
      if (!easingToNewest_) return;
      auto a = list_->get_vadjustment();
      // The bottom is read again on each tick because rows are still being measured and the list
      // may grow. From 400 with the bottom at 1400, an eased progress of 0.5 gives 900.
      const double bottom = a->get_upper() - a->get_page_size();
      scrollPending_ = true;
      a->set_value(easeFrom_ + (bottom - easeFrom_) * curves::easeOutCubic(newestEase_->value()));
      scrollPending_ = false;
    });
  }
  // Set before the animation starts, because the tick handler ignores every tick while it is
  // false.
  easingToNewest_ = true;
  newestEase_->forward(0, [this] {
    // Cleared at the end so the adjustment handler takes over again, and the view is then set to
    // the exact bottom.
    easingToNewest_ = false;
    auto a = list_->get_vadjustment();
    scrollPending_ = true;
    a->set_value(a->get_upper() - a->get_page_size());
    scrollPending_ = false;
  });
}

void AiChatScreen::send(const std::string& text) {
  // Comes before the sending, so that following is already on when the rows of the new turn are
  // inserted.
  followNewest();
  spawn(controller_->sendMessage(text));
}

void AiChatScreen::newConversation() {
  spawn([](AiChatScreen* self, LifetimeObserver alive) -> Task<void> {
    co_await self->controller_->startNewConversation();
    // In the compact layout the drawer covers the chat, so it closes once the new conversation has
    // started. The wide panel sits beside the chat and stays as it is.
    if (alive && self->layout_ == aichat::AiLayout::compact) self->setHistoryOpen(false);
  }(this, lifetime_.observer()));
}

void AiChatScreen::selectConversation(const std::string& id) {
  // The id is taken by value, so the coroutine's frame keeps a copy of it. The caller's string may
  // be gone when the coroutine resumes.
  spawn([](AiChatScreen* self, std::string id, LifetimeObserver alive) -> Task<void> {
    co_await self->controller_->loadConversation(id);
    if (alive && self->layout_ == aichat::AiLayout::compact) self->setHistoryOpen(false);
  }(this, id, lifetime_.observer()));
}

void AiChatScreen::renameConversation(const std::string& id, const std::string& title) {
  auto alive = lifetime_.observer();
  aichat::showRenameConversationDialog(*this, title).then([this, id, alive](const std::any& v) {
    if (!alive) return;
    // The pointer form of any_cast gives null instead of throwing, so a dialog closed without a
    // text is simply ignored, as is a title of blanks.
    const std::string* text = std::any_cast<std::string>(&v);
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return;
    spawn(controller_->renameConversation(id, *text));
  });
}

void AiChatScreen::reportMessage(std::size_t index) {
  const auto& messages = controller_->messages();
  // The row was bound earlier and the conversation may have become shorter since then, so the
  // index is checked again.
  if (index >= messages.size()) return;
  std::optional<std::string> prompt;
  // Looks for the question that led to the answer: from index 3 it tries 2, 1 and 0. For index 0
  // the loop does not run and the report goes out without a prompt.
  for (std::size_t k = index; k-- > 0;)
    if (messages[k].role == ChatRole::user) {
      prompt = messages[k].content;
      break;
    }
  showReport(*this, ReportTarget::aiMessage(messages[index].content, prompt));
}

// The newest plan reviewed on a cycle controller made for the purpose, released with the sheet;
// an applied plan leads to the cycle.
Task<void> AiChatScreen::reviewCyclePlan() {
  auto json = controller_->currentStudyCyclePlan();
  // A plan already applied is not offered again, even if its button is still on screen.
  if (!json || controller_->currentStudyCyclePlanApplied()) co_return;
  auto plan = StudyCyclePlan::fromJson(*json);
  if (!plan) co_return;
  auto alive = lifetime_.observer();
  auto cycle = std::make_unique<StudyCycleController>();
  co_await cycle->load();
  if (!alive) co_return;
  PushResult sheet = StudyCyclePlanSheet::show(*this, *cycle, *plan);
  // The sheet works on *cycle, so this coroutine keeps the controller alive until the sheet has
  // given its result. It is released before the check for the screen, so it goes in either case.
  std::any result = co_await sheet;
  cycle.reset();
  // An empty result means the sheet was closed without applying the plan, so nothing is marked. A
  // result that is not text still counts as applied, with an empty string.
  if (!alive || !result.has_value()) co_return;
  const auto* text = std::any_cast<std::string>(&result);
  controller_->markStudyCyclePlanApplied(text ? *text : std::string());
  if (!router_) co_return;
  // Until the cycle's screen is in the app its route resolves to nothing: stay in the chat.
  if (router_->resolve("/ciclo-de-estudos", {}).error.empty()) router_->push("/ciclo-de-estudos");
}

void AiChatScreen::attachQuestions() {
  const std::size_t pending = controller_->pendingQuestions().size();
  // This test also protects the subtraction below: the sizes are unsigned, so a count above the
  // maximum would wrap round to a huge limit.
  if (pending >= AiChatController::kMaxQuestions || !router_) return;
  const std::size_t free = AiChatController::kMaxQuestions - pending;
  auto alive = lifetime_.observer();
  router_->push("/questions?attach=1&limit=" + std::to_string(free))
      .then([this, alive](const std::any& v) {
        if (!alive) return;
        const auto* picked = std::any_cast<std::vector<AiQuestionAttachment>>(&v);
        // A result of another type, or none, gives a null pointer and is treated like an empty
        // choice.
        if (picked && !picked->empty()) controller_->addPendingQuestions(*picked);
      });
}

void AiChatScreen::pickImages() {
  const std::size_t pending = controller_->pendingImages().size();
  if (pending >= AiChatController::kMaxImages) return;
  // The free room is worked out now and passed in by value, so the picker is asked for no more
  // images than the message can still take.
  spawn([](AiChatScreen* self, int room, LifetimeObserver alive) -> Task<void> {
    std::vector<PickedCompressedImage> picked;
    try {
      picked = co_await ImagePickerCompressService::instance().pickAndCompress(room);
    } catch (const ImagePickCompressException& e) {
      // The coroutine ends here even when the screen is gone; just the message depends on the
      // screen, since it is shown on it.
      if (alive) AppMessage::error(*self, e.message());
      co_return;
    }
    if (alive && !picked.empty()) self->controller_->addPendingImages(picked);
  }(this, static_cast<int>(AiChatController::kMaxImages - pending), lifetime_.observer()));
}

}  // namespace pexaro
