// The chat screen in a real window under Xvfb, driven through the pointer's path: a finished
// answer's hover actions in the wide layout and its long-press menu once the window narrows
// (and back), and the narrow history drawer dragged from the left edge and across its panel;
// then the bubbles' own looks: wrapping rows, the student's width cap, hover and busy changes.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/db/hive_db.h"
#include "core/markdown_view/markdown_view.h"
#include "core/motion/ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/zoomable_image.h"
#include "fake_http_client.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
  const gint64 until = g_get_monotonic_time() + static_cast<gint64>(ms * test::waitScale()) * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > until) return false;
    test::processGtkEvents();
    g_usleep(2000);
  }
  return true;
}

GdkDevice* pointerOf(Gtk::Widget& w) {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(w.gobj()));
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// A pointer event at (x, y) of `w`, delivered to the window the pointer reaches there (or, for
// a motion or release after a press, to the window holding the press), at `time` ms.
struct Pointer {
  Gtk::Widget& root;
  GdkWindow* grabbed = nullptr;
  double gx = 0, gy = 0;  // the grabbed window's origin in the toplevel

  bool send(GdkEventType type, Gtk::Widget& w, double x, double y, guint32 time) {
    GtkWidget* top = gtk_widget_get_toplevel(w.gobj());
    int tx = 0, ty = 0;
    if (!gtk_widget_translate_coordinates(w.gobj(), top, static_cast<int>(x), static_cast<int>(y),
                                          &tx, &ty))
      return false;
    double wx = 0, wy = 0;
    GdkWindow* target = grabbed;
    if (target) {
      wx = tx - gx;
      wy = ty - gy;
    } else {
      target = test::windowUnderPoint(
          gtk_widget_get_window(top), tx, ty,
          type == GDK_MOTION_NOTIFY ? GDK_POINTER_MOTION_MASK : GDK_BUTTON_PRESS_MASK, &wx, &wy);
      if (!target) return false;
    }
    if (type == GDK_BUTTON_PRESS) {
      grabbed = target;
      gx = tx - wx;
      gy = ty - wy;
    }
    GdkEvent* e = gdk_event_new(type);
    if (type == GDK_MOTION_NOTIFY) {
      e->motion.window = GDK_WINDOW(g_object_ref(target));
      e->motion.x = wx;
      e->motion.y = wy;
      e->motion.time = time;
      e->motion.state = grabbed ? GDK_BUTTON1_MASK : 0;
    } else {
      e->button.window = GDK_WINDOW(g_object_ref(target));
      e->button.x = wx;
      e->button.y = wy;
      e->button.time = time;
      e->button.button = 1;
      if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
    }
    if (GdkDevice* d = pointerOf(w)) gdk_event_set_device(e, d);
    gtk_main_do_event(e);
    gdk_event_free(e);
    if (type == GDK_BUTTON_RELEASE) grabbed = nullptr;
    test::processGtkEvents();
    return true;
  }
  // A drag from (x, y) of `w` by `dx` in `steps` moves of `msPerStep`.
  bool drag(Gtk::Widget& w, double x, double y, double dx, int steps, guint32 msPerStep) {
    guint32 t = 1000;
    if (!send(GDK_BUTTON_PRESS, w, x, y, t)) return false;
    for (int i = 1; i <= steps; ++i)
      if (!send(GDK_MOTION_NOTIFY, w, x + dx * i / steps, y, t += msPerStep)) return false;
    return send(GDK_BUTTON_RELEASE, w, x + dx, y, t += 1);
  }
};

ChatMessage message(ChatRole role, std::string text, int64_t at) {
  ChatMessage m;
  m.role = role;
  m.content = std::move(text);
  m.timestamp = DateTime::fromEpochMs(at, true);
  return m;
}

struct ScreenStage {
  test::TempDir dir;
  Gtk::Window window;
  OverlayHost host;
  AiChatScreen* screen = nullptr;

  // A window of `width` showing the stored conversation "c1" with one finished answer.
  explicit ScreenStage(int width, int earlierPairs = 0) {
    static const int kit = prepareUiKit();
    (void)kit;
    test::useFreshLocalStores(dir.path());
    HiveDB::instance().init();
    AiConversation c;
    c.id = "c1";
    c.userId = "u1";
    c.title = "Torricelli";
    c.createdAt = c.updatedAt = DateTime::fromEpochMs(1'735'732'000'000, true);
    for (int i = 0; i < earlierPairs; ++i) {
      const int64_t at = 1'735'700'000'000 + i * 10'000;
      c.messages.push_back(message(ChatRole::user, "Dúvida " + std::to_string(i + 1), at));
      c.messages.push_back(message(ChatRole::assistant,
                                   "Uma resposta de várias linhas para a dúvida " +
                                       std::to_string(i + 1) +
                                       ".\n\nCom um segundo parágrafo, para ocupar a tela.",
                                   at + 1000));
    }
    c.messages.push_back(message(ChatRole::user, "Como uso Torricelli?", 1'735'732'000'000));
    c.messages.push_back(message(ChatRole::assistant,
                                 "Use **v² = v₀² + 2aΔs** quando o enunciado não fala de tempo.",
                                 1'735'732'001'000));
    AiConversationService().upsert("u1", c);
    AiChatControllerDeps d;
    d.service =
        std::make_unique<AiChatService>(std::make_shared<test::FakeHttpClient>(), "http://ai.test",
                                        [] { return std::optional<std::string>(); });
    d.userId = [] { return std::optional<std::string>("u1"); };
    d.profile = [] {
      UserProfile p;
      p.level = 12;
      p.username = "aluna";
      return std::optional<UserProfile>(p);
    };
    d.now = [] { return DateTime::fromEpochUs(1'735'732'800'000'000); };
    d.loadQuality = [] { return std::optional<std::string>("auto"); };
    d.saveQuality = [](const std::string&) {};
    AiChatScreenInputs in;
    in.conversationId = "c1";
    screen = Gtk::make_managed<AiChatScreen>(in, nullptr,
                                             std::make_unique<AiChatController>(std::move(d)));
    host.setContent(*screen);
    window.set_default_size(width, 760);
    window.add(host);
    window.show_all();
  }
  ~ScreenStage() {
    host.settleAnimations();
    window.remove();
    test::processGtkEvents();
    test::drainMainContext();
    HiveDB::instance().resetForTesting();
    test::closeLocalStores();
  }
  Gtk::Widget* named(const std::string& name) {
    for (Gtk::Widget* w : test::findAllWidgets(
             window, [&](Gtk::Widget& x) { return x.get_name() == name && x.get_mapped(); }))
      return w;
    return nullptr;
  }
  bool showsText(const std::string& text) {
    return test::findWidget(window, [&](Gtk::Widget& w) {
             return w.get_mapped() && test::widgetText(w) == text;
           }) != nullptr;
  }
  bool answerShown() {
    return screen->controller().messages().size() == 2 && named("ai-answer") != nullptr;
  }
  void resize(int width) {
    window.resize(width, 760);
    ASSERT_TRUE(waitUntil([&] { return window.get_allocated_width() == width; }));
  }
};

// Scrolled up, a new message eases the list to the newest over 300 ms instead of jumping; at
// the bottom the list stays pinned.
TEST(AiChatScreenLayout, ANewMessageEasesAReaderScrolledUpToTheNewest) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ScreenStage stage(1280, 12);
  auto& list = stage.screen->messageList();
  auto adj = list.get_vadjustment();
  ASSERT_TRUE(waitUntil([&] {
    return stage.screen->controller().messages().size() == 26 &&
           adj->get_upper() > adj->get_page_size() * 2 &&
           adj->get_value() >= adj->get_upper() - adj->get_page_size() - 1;
  }));
  ASSERT_TRUE(stage.screen->followingStream());
  // The reader turns the wheel up: the list stops following.
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(test::pointerWheelAt(list, list.get_allocated_width() / 2.0,
                                     list.get_allocated_height() / 2.0, false));
  ASSERT_TRUE(waitUntil([&] { return !stage.screen->followingStream(); }));
  const double readAt = adj->get_value();
  ASSERT_LT(readAt, adj->get_upper() - adj->get_page_size() - 100);
  // Her question goes in (the answer fails here: no tutor behind the fake client).
  spawn(stage.screen->controller().sendMessage("E quando tem tempo?"));
  ASSERT_TRUE(waitUntil([&] { return stage.screen->easingToNewest(); }))
      << "the list jumped instead of easing";
  EXPECT_LT(adj->get_value(), adj->get_upper() - adj->get_page_size() - 1);
  ASSERT_TRUE(waitUntil([&] {
    return !stage.screen->easingToNewest() &&
           adj->get_value() >= adj->get_upper() - adj->get_page_size() - 1;
  }));
  EXPECT_TRUE(stage.screen->followingStream());
}

TEST(AiChatScreenLayout, AFinishedAnswersActionsFollowTheLayoutAcrossAResize) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ScreenStage stage(1280);
  // Read in a painted frame: the side column is placed as the wide layout comes in, and what was
  // placed since the last frame has no width yet.
  ASSERT_TRUE(test::runUntilPainted(stage.window, [&] {
    return stage.screen->layout() == aichat::AiLayout::wide && stage.answerShown() &&
           stage.named("ai-hover-actions");
  }));
  Pointer pointer{stage.window};
  // The side column keeps its width whether it lists conversations or none: the chat beside it
  // holds still.
  auto leftOf = [&](const char* name) {
    int x = 0, y = 0;
    stage.named(name)->translate_coordinates(stage.window, 0, 0, x, y);
    return x;
  };
  ASSERT_NE(stage.named("ai-history-panel"), nullptr);
  EXPECT_EQ(stage.named("ai-history-panel")->get_allocated_width(), 288);
  const int inputLeft = leftOf("ai-input-bar");
  // The side column's footer: no profile loaded, so "Você", and the way to the settings.
  ASSERT_TRUE(waitUntil([&] { return stage.named("ai-history-footer") != nullptr; }));
  EXPECT_TRUE(stage.showsText("Você"));
  EXPECT_NE(stage.named("ai-history-settings"), nullptr);

  // Wide: the row under the answer shows only under the pointer; a copy says "Copiado" there.
  Gtk::Widget* actions = stage.named("ai-hover-actions");
  EXPECT_DOUBLE_EQ(actions->get_opacity(), 0);
  ASSERT_TRUE(
      pointer.send(GDK_MOTION_NOTIFY, *actions, 10, actions->get_allocated_height() / 2.0, 10));
  ASSERT_TRUE(waitUntil([&] { return actions->get_opacity() == 1; }));
  ASSERT_TRUE(test::pointerClickCentre(*stage.named("ai-copy")));
  ASSERT_TRUE(waitUntil([&] { return stage.showsText("Copiado"); }));
  EXPECT_EQ(stage.window.get_clipboard("CLIPBOARD")->wait_for_text(),
            stage.screen->controller().messages().back().content);
  // A long press on the answer opens nothing in the wide layout.
  Gtk::Widget* answer = stage.named("ai-answer");
  ASSERT_TRUE(pointer.send(GDK_BUTTON_PRESS, *answer, 20, 10, 100));
  test::runFor(std::chrono::milliseconds(900));
  ASSERT_TRUE(pointer.send(GDK_BUTTON_RELEASE, *answer, 20, 10, 1000));
  EXPECT_FALSE(stage.showsText("Copiar resposta"));

  // Narrowed to 600: the same answer has no buttons, and a long press opens its menu.
  stage.resize(600);
  ASSERT_TRUE(waitUntil([&] {
    return stage.screen->layout() == aichat::AiLayout::compact && stage.named("ai-answer") &&
           !stage.named("ai-hover-actions");
  }));
  EXPECT_EQ(stage.named("ai-copy"), nullptr);
  // The panel open beside the wide chat is the drawer now, open over it: a tap beside it
  // closes it.
  ASSERT_TRUE(stage.screen->historyOpen());
  Gtk::Widget* barrier = stage.named("ai-history-barrier");
  ASSERT_NE(barrier, nullptr);
  // Shown, the dimming layer covers the page from the next layout on: the tap waits for it, as
  // a person's would land only on what the window shows.
  ASSERT_TRUE(waitUntil(
      [&] { return barrier->get_allocated_width() == stage.window.get_allocated_width(); }));
  ASSERT_TRUE(test::pointerClickAt(*barrier, barrier->get_allocated_width() - 30, 300));
  ASSERT_TRUE(waitUntil([&] { return stage.named("ai-history-barrier") == nullptr; }));
  answer = stage.named("ai-answer");
  ASSERT_TRUE(pointer.send(GDK_BUTTON_PRESS, *answer, 20, 10, 2000));
  ASSERT_TRUE(waitUntil([&] { return stage.showsText("Copiar resposta"); }));
  ASSERT_TRUE(pointer.send(GDK_BUTTON_RELEASE, *answer, 20, 10, 3000));
  EXPECT_TRUE(stage.showsText("Denunciar resposta"));
  stage.host.settleAnimations();
  // The menu's items are placed from its next layout on: the click waits for them.
  ASSERT_TRUE(waitUntil([&] {
    Gtk::Widget* copy = stage.named("ai-menu-copy");
    int x = -1, y = -1;
    return copy && copy->get_mapped() && copy->get_allocated_width() > 1 &&
           copy->translate_coordinates(stage.window, 0, 0, x, y) && x >= 0 && y >= 0;
  }));
  ASSERT_TRUE(test::pointerClickCentre(*stage.named("ai-menu-copy")));
  ASSERT_TRUE(waitUntil([&] { return !stage.showsText("Denunciar resposta"); }));

  // Wide again: the hover actions are back.
  stage.resize(1280);
  ASSERT_TRUE(waitUntil([&] {
    return stage.screen->layout() == aichat::AiLayout::wide && stage.named("ai-hover-actions");
  }));
  // The panel was closed in the drawer: its shortcut (Ctrl+Backslash, from the composer) opens
  // the column again, and the chat goes back to where it stood beside it.
  stage.screen->inputBar().field().grab_focus();
  test::tapKey(stage.window, GDK_KEY_backslash, GDK_CONTROL_MASK);
  ASSERT_TRUE(waitUntil([&] {
    return stage.named("ai-history-panel") != nullptr && leftOf("ai-input-bar") == inputLeft;
  })) << "the chat stands at "
      << leftOf("ai-input-bar") << ", not " << inputLeft;
  test::runTask(stage.screen->controller().deleteAllConversations());
  ASSERT_TRUE(waitUntil([&] { return stage.showsText("Suas conversas aparecem aqui."); }));
  EXPECT_EQ(stage.named("ai-history-panel")->get_allocated_width(), 288);
  EXPECT_EQ(leftOf("ai-input-bar"), inputLeft) << "no sideways jump as the list empties";
}

// The composer's keys: the main Enter sends the trimmed text and keeps the focus; with Shift,
// and the keypad's Enter, it breaks the line; only spaces send nothing and break nothing.
TEST(AiChatBubbleLook, TheMainEnterSendsAndTheKeypadsBreaksTheLine) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  std::vector<std::string> sent;
  aichat::InputBarActions actions;
  actions.onSend = [&](const std::string& t) { sent.push_back(t); };
  Gtk::Window window;
  OverlayHost host;
  auto* bar = Gtk::make_managed<aichat::ChatInputBar>(actions, "");
  host.setContent(*bar);
  window.set_default_size(600, 300);
  window.add(host);
  window.show_all();
  bar->update(false, {}, {}, aichat::AiLayout::compact, nullptr);
  ASSERT_TRUE(waitUntil([&] { return bar->field().get_mapped(); }));
  bar->field().grab_focus();
  auto typed = [&](const std::string& text) { bar->field().get_buffer()->set_text(text); };

  typed("   ");
  test::tapKey(window, GDK_KEY_Return);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(bar->text(), "   ") << "no line break for a blank text";
  typed("linha um");
  bar->field().get_buffer()->place_cursor(bar->field().get_buffer()->end());
  test::tapKey(window, GDK_KEY_KP_Enter);
  test::tapKey(window, GDK_KEY_Return, GDK_SHIFT_MASK);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(bar->text(), "linha um\n\n");
  test::tapKey(window, GDK_KEY_Return);
  EXPECT_EQ(sent, std::vector<std::string>{"linha um"});
  EXPECT_EQ(bar->text(), "");
  EXPECT_EQ(window.get_focus(), &bar->field()) << "the field keeps the focus";
  host.settleAnimations();
  window.remove();
  test::processGtkEvents();
}

TEST(AiChatScreenLayout, TheNarrowDrawerFollowsADragAndSettlesByVelocityOrHalfItsTravel) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ScreenStage stage(600);
  // Read in a painted frame: the edge is mapped as the narrow layout comes in and placed at the
  // next layout; a press before that lands on what lay there.
  ASSERT_TRUE(test::runUntilPainted(stage.window, [&] {
    return stage.screen->layout() == aichat::AiLayout::compact && stage.answerShown() &&
           stage.named("ai-history-edge");
  }));
  ASSERT_FALSE(stage.screen->historyOpen());
  EXPECT_EQ(stage.named("ai-history-barrier"), nullptr) << "the chat takes taps while closed";
  Pointer pointer{stage.window};
  auto edge = [&] { return stage.named("ai-history-edge"); };
  auto atRest = [&](double x) {
    return waitUntil(
        [&] { return !stage.screen->drawerDragging() && stage.screen->drawerLeftEdge() == x; });
  };

  // A slow drag that shows less than half of the travel goes back; the panel follows the
  // pointer while it is held.
  ASSERT_TRUE(pointer.send(GDK_BUTTON_PRESS, *edge(), 10, 200, 1000));
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, *edge(), 40, 200, 1400));
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, *edge(), 130, 200, 1800));
  EXPECT_TRUE(stage.screen->drawerDragging());
  EXPECT_DOUBLE_EQ(stage.screen->drawerLeftEdge(), 120 - aichat::kDrawerTravel);
  ASSERT_TRUE(pointer.send(GDK_BUTTON_RELEASE, *edge(), 130, 200, 2200));
  ASSERT_TRUE(atRest(-aichat::kDrawerTravel));
  EXPECT_FALSE(stage.screen->historyOpen());

  // Slow past half of the travel: open, with the panel's tiles and the dimming layer.
  ASSERT_TRUE(pointer.drag(*edge(), 10, 200, 200, 4, 200));
  ASSERT_TRUE(atRest(0));
  EXPECT_TRUE(stage.screen->historyOpen());
  ASSERT_TRUE(waitUntil([&] { return stage.named("ai-history-barrier") != nullptr; }));
  EXPECT_TRUE(stage.showsText("Torricelli")) << "the stored conversation is listed";

  // A quick flick to the left across the open panel closes it, though it moved only 60.
  Gtk::Widget* panel = stage.named("ai-history-drawer");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(pointer.drag(*panel, 200, 400, -60, 3, 10));
  ASSERT_TRUE(atRest(-aichat::kDrawerTravel));
  EXPECT_FALSE(stage.screen->historyOpen());
  ASSERT_TRUE(waitUntil([&] { return stage.named("ai-history-barrier") == nullptr; }));

  // A quick flick from the edge opens it, though it moved only 60.
  ASSERT_TRUE(pointer.drag(*edge(), 10, 200, 60, 3, 10));
  ASSERT_TRUE(atRest(0));
  EXPECT_TRUE(stage.screen->historyOpen());

  // A tap on the dimming layer beside the panel closes it.
  Gtk::Widget* barrier = stage.named("ai-history-barrier");
  ASSERT_NE(barrier, nullptr);
  // Shown, the dimming layer covers the page from the next layout on: the tap waits for it, as
  // a person's would land only on what the window shows.
  ASSERT_TRUE(waitUntil(
      [&] { return barrier->get_allocated_width() == stage.window.get_allocated_width(); }));
  ASSERT_TRUE(test::pointerClickAt(*barrier, barrier->get_allocated_width() - 30, 300));
  ASSERT_TRUE(atRest(-aichat::kDrawerTravel));
  EXPECT_FALSE(stage.screen->historyOpen());
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// A picture the student sent, tapped in her bubble: it opens on the full-screen page; her text
// beside it is plain, not selectable.
TEST(AiChatBubbleLook, ASentPictureOpensFullScreenAndTheTextIsPlain) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  auto pix = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 160, 120);
  pix->fill(0x3366CCFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  pix->save_to_buffer(buffer, size, "png");
  ChatMessage m = message(ChatRole::user, "Onde errei aqui?", 1'735'732'000'000);
  m.images.push_back(std::vector<uint8_t>(buffer, buffer + size));
  g_free(buffer);

  Gtk::Window window;
  OverlayHost host;
  auto* row = Gtk::make_managed<aichat::ChatBubbleRow>();
  row->show(m, 0, {});
  host.setContent(*row);
  window.set_default_size(600, 500);
  window.add(host);
  window.show_all();
  Gtk::Widget* thumb = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    thumb = test::findWidgetByName(window, "ai-message-image");
    return thumb && thumb->get_mapped() && thumb->get_allocated_width() >= 90;
  }));
  EXPECT_EQ(thumb->get_allocated_height(), 90);
  auto* text = dynamic_cast<Gtk::Label*>(test::findWidgetByName(window, "ai-user-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->get_selectable());

  ASSERT_TRUE(test::pointerClickCentre(*thumb));
  FullScreenZoomPage* page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = dynamic_cast<FullScreenZoomPage*>(test::findWidget(window, [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<FullScreenZoomPage*>(&w) != nullptr;
    }));
    return page != nullptr;
  }));
  EXPECT_TRUE(page->hasPicture());
  EXPECT_EQ(page->heroTag().rfind("msg_img_", 0), 0u);
  page->requestClose();
  host.settleAnimations();
  window.remove();
  test::processGtkEvents();
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// The steps of an answer: open while it streams on a wide window and closed by themselves once
// it is done; on a narrow one only the current step shimmers until a tap opens the list, which
// then stays open.
TEST(AiChatBubbleLook, TheTimelineOpensByLayoutUntilTheStudentChooses) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  ChatMessage m = message(ChatRole::assistant, "", 1'735'732'000'000);
  m.steps = {{"context", "Lendo seu contexto"}, {"writing", "Escrevendo a explicação"}};
  m.isProcessing = true;
  ChatMessage done = m;
  done.isProcessing = false;
  done.content = "Pronto: a resposta.";
  done.thinkingMs = 2400;

  for (aichat::AiLayout layout : {aichat::AiLayout::wide, aichat::AiLayout::compact}) {
    const bool wide = layout == aichat::AiLayout::wide;
    SCOPED_TRACE(wide ? "wide" : "compact");
    Gtk::Window window;
    OverlayHost host;
    auto* row = Gtk::make_managed<aichat::ChatBubbleRow>();
    aichat::BubbleContext c;
    c.layout = layout;
    row->show(m, 0, c);
    host.setContent(*row);
    window.set_default_size(wide ? 1000 : 600, 400);
    window.add(host);
    window.show_all();
    auto steps = [&] {
      return dynamic_cast<Gtk::Revealer*>(test::findWidgetByName(window, "ai-timeline-steps"));
    };
    auto shimmering = [&] {
      Gtk::Widget* s = test::findWidgetByName(window, "ai-timeline-shimmer");
      return s && s->get_mapped();
    };
    ASSERT_TRUE(waitUntil([&] { return test::findWidgetByName(window, "ai-avatar-spinner"); }));
    EXPECT_TRUE(test::findWidgetByName(window, "ai-avatar-spinner")->get_mapped())
        << "the avatar turns while the answer is made";
    if (wide) {
      ASSERT_NE(steps(), nullptr);
      EXPECT_TRUE(steps()->get_reveal_child()) << "open while it streams";
      EXPECT_TRUE(shimmering()) << "the step in progress shimmers in the list";
      row->show(done, 0, c);
      ASSERT_NE(steps(), nullptr);
      EXPECT_FALSE(steps()->get_reveal_child()) << "closed once done, nobody having chosen";
      EXPECT_TRUE(test::findWidgetContainingText(window, "Pensou por 2,4s"));
    } else {
      EXPECT_EQ(steps(), nullptr) << "only the current step";
      ASSERT_TRUE(waitUntil(shimmering));
      Gtk::Widget* line = test::findWidgetByName(window, "ai-timeline");
      ASSERT_TRUE(test::pointerClickCentre(*line));
      ASSERT_TRUE(waitUntil([&] { return steps() && steps()->get_reveal_child(); }));
      row->show(done, 0, c);
      ASSERT_NE(steps(), nullptr);
      EXPECT_TRUE(steps()->get_reveal_child()) << "the student's choice outlives the stream";
    }
    EXPECT_FALSE(test::findWidgetByName(window, "ai-avatar-spinner")->get_mapped());
    host.settleAnimations();
    window.remove();
    test::processGtkEvents();
  }
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// A window holding `child` at (0, 0), shown and laid out at `width`.
struct LookStage {
  Gtk::Window window;
  OverlayHost host;
  LookStage(Gtk::Widget& child, int width, int height = 500) {
    static const int kit = prepareUiKit();
    (void)kit;
    host.setContent(child);
    window.set_default_size(width, height);
    window.add(host);
    window.show_all();
  }
  ~LookStage() {
    host.settleAnimations();
    window.remove();
    test::processGtkEvents();
  }
  bool laidOut(Gtk::Widget& w) {
    return waitUntil([&] { return w.get_mapped() && w.get_allocated_width() > 1; });
  }
  Gtk::Widget* mapped(const std::string& name) {
    for (Gtk::Widget* w : test::findAllWidgets(
             window, [&](Gtk::Widget& x) { return x.get_name() == name && x.get_mapped(); }))
      return w;
    return nullptr;
  }
};

Gdk::Rectangle boxIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, w.get_allocated_width(), w.get_allocated_height());
}

// The answer extras and the student's own message lay their pieces out as wrapping rows: each
// piece at its own width, `gap` after the one before it on a line, a new line `gap` below, the
// lines against the start (or, for her pictures, the end) of the row. A grid would line the
// pieces up in columns and leave uneven gaps.
TEST(AiChatBubbleLook, ChipsAndPicturesWrapAsRowsWithTheirGaps) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  auto png = [] {
    auto pix = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 120, 120);
    pix->fill(0x55AA77FF);
    gchar* buffer = nullptr;
    gsize size = 0;
    pix->save_to_buffer(buffer, size, "png");
    std::vector<uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
  };
  ChatMessage draft = message(ChatRole::assistant, "Montei um simulado.", 1'735'732'001'000);
  SimulationDraft d;
  d.title = "Simulado: Estequiometria";
  d.questionCount = 10;
  d.subject = "Química";
  d.topic = "Estequiometria e cálculo de rendimento";
  d.olympiad = "OBQ";
  d.difficulty = "medium";
  d.ready = true;
  draft.simulationDraft = d;
  ChatMessage routes = message(ChatRole::assistant, "Siga por aqui.", 1'735'732'001'000);
  for (const char* label : {"Praticar no banco de questões", "Abrir o ciclo de estudos",
                            "Ver meus simulados", "Revisar erros recentes"}) {
    AiSuggestedRoute r;
    r.label = label;
    r.route = "/questions";
    routes.suggestedRoutes.push_back(r);
  }
  ChatMessage plan = message(ChatRole::assistant, "Sugiro um novo ciclo.", 1'735'732'001'000);
  StudyCyclePlan p;
  p.kind = StudyCyclePlanKind::createGroup;
  p.rationale = "Um ciclo para a reta final do ENEM.";
  p.ready = true;
  StudyCyclePlanGroup g;
  g.label = "Reta final do ENEM: Natureza";
  for (const char* s : {"Física", "Química", "Biologia"}) {
    StudyCyclePlanSubject subject;
    subject.name = s;
    subject.topics = {{"Tópico A"}, {"Tópico B"}};
    g.subjects.push_back(subject);
  }
  p.group = g;
  plan.studyCyclePlan = p.toJson();
  ChatMessage pictures = message(ChatRole::user, "", 1'735'732'000'000);
  for (int i = 0; i < 4; ++i) pictures.images.push_back(png());

  struct Case {
    const char* what;
    ChatMessage m;
    const char* row;
    int gap;
    bool againstEnd;
  };
  const Case cases[] = {{"proposal chips", draft, "ai-draft-chips", 8, false},
                        {"route chips", routes, "ai-route-chips", 8, false},
                        {"plan chips", plan, "ai-plan-chips", 6, false},
                        {"her pictures", pictures, "ai-user-images", 6, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto* row = Gtk::make_managed<aichat::ChatBubbleRow>();
    aichat::BubbleContext c;
    c.showArtifacts = true;
    c.isLatestSimulationDraft = true;
    c.onCreateSimulation = [] {};
    c.isLatestCyclePlan = true;
    c.onReviewCyclePlan = [] {};
    row->show(k.m, 0, c);
    LookStage stage(*row, 360);
    Gtk::Widget* flow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      flow = stage.mapped(k.row);
      return flow && flow->get_allocated_width() > 1;
    }));
    // Read once the layout has come to rest (a wrapped row may take a second pass).
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    std::vector<Gdk::Rectangle> pieces;
    static_cast<Gtk::Container*>(flow)->foreach (
        [&](Gtk::Widget& w) { pieces.push_back(boxIn(w, *flow)); });
    ASSERT_GE(pieces.size(), 3u);
    int lines = 1;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const Gdk::Rectangle &a = pieces[i - 1], &b = pieces[i];
      if (b.get_y() == a.get_y()) {
        EXPECT_EQ(b.get_x(), a.get_x() + a.get_width() + k.gap) << "piece " << i;
      } else {
        ++lines;
        EXPECT_EQ(b.get_y(), a.get_y() + a.get_height() + k.gap) << "piece " << i;
      }
      if (k.againstEnd && (i + 1 == pieces.size() || pieces[i + 1].get_y() != b.get_y()))
        EXPECT_EQ(b.get_x() + b.get_width(), flow->get_allocated_width()) << "piece " << i;
      if (!k.againstEnd && b.get_y() != a.get_y()) EXPECT_EQ(b.get_x(), 0) << "piece " << i;
    }
    EXPECT_GE(lines, 2) << "the narrow row wraps";
  }
}

// Her message is at most 82 % of the window wide, whatever the window: a long question fills that
// share and wraps, at 600 and after a widening to 900; a short one keeps its own width.
TEST(AiChatBubbleLook, TheStudentsBubbleIsCappedAtFourFifthsOfTheWindow) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ChatMessage longQuestion = message(
      ChatRole::user,
      "Professora, no exercício do plano inclinado com atrito eu achei a aceleração de 5 m/s², "
      "mas o gabarito diz 3,3 m/s². Onde eu errei a decomposição do peso e da normal?",
      1'735'732'000'000);
  ChatMessage shortQuestion = message(ChatRole::user, "E o atrito?", 1'735'732'000'000);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* longRow = Gtk::make_managed<aichat::ChatBubbleRow>();
  auto* shortRow = Gtk::make_managed<aichat::ChatBubbleRow>();
  longRow->show(longQuestion, 0, {});
  shortRow->show(shortQuestion, 1, {});
  column->pack_start(*longRow, Gtk::PACK_SHRINK);
  column->pack_start(*shortRow, Gtk::PACK_SHRINK);
  LookStage stage(*column, 600);
  auto bubbles = [&] {
    return test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
      return w.get_name() == "ai-user-bubble" && w.get_mapped();
    });
  };
  for (int width : {600, 900}) {
    SCOPED_TRACE(width);
    stage.window.resize(width, 500);
    ASSERT_TRUE(waitUntil([&] {
      return stage.window.get_allocated_width() == width && bubbles().size() == 2 &&
             bubbles()[0]->get_allocated_width() > 1;
    }));
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    const auto b = bubbles();
    const int cap = static_cast<int>(0.82 * width);
    EXPECT_LE(b[0]->get_allocated_width(), cap);
    EXPECT_GE(b[0]->get_allocated_width(), cap - 40) << "a long question takes the share";
    auto* text = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*b[0], "ai-user-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->get_layout()->get_line_count(), 2);
    EXPECT_LT(b[1]->get_allocated_width(), 200) << "a short one keeps its own width";
    const Gdk::Rectangle r = boxIn(*b[0], stage.window);
    EXPECT_EQ(r.get_x() + r.get_width(),
              boxIn(*b[1], stage.window).get_x() + b[1]->get_allocated_width())
        << "both against the right edge";
  }
}

// An attached question is a chip of 208 by 56 whatever it says: a long label ends in an ellipsis
// inside it, a label without preview sits alone in its middle; pending in the composer, its dot
// at the top right corner removes it.
TEST(AiChatBubbleLook, AnAttachedQuestionIsAFixedChipWhoseDotRemovesIt) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ChatMessage sent = message(ChatRole::user, "Me ajuda?", 1'735'732'000'000);
  AiQuestionAttachment longOne;
  longOne.id = "q1";
  longOne.label = "Q12 • OBF 2024 • Cinemática vetorial e lançamento oblíquo";
  longOne.preview = "Um projétil é lançado com velocidade inicial de 20 m/s a 30° da horizontal";
  AiQuestionAttachment bare;
  bare.id = "q2";
  bare.label = "Q3 • ENEM";
  sent.questionAttachments = {longOne, bare};
  auto* row = Gtk::make_managed<aichat::ChatBubbleRow>();
  row->show(sent, 0, {});
  LookStage stage(*row, 600);
  std::vector<Gtk::Widget*> chips;
  ASSERT_TRUE(waitUntil([&] {
    chips = test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
      return w.get_name() == "ai-question-chip" && w.get_mapped();
    });
    return chips.size() == 2 && chips[0]->get_allocated_width() > 1;
  }));
  ASSERT_TRUE(test::runUntilSettled(stage.window));
  for (Gtk::Widget* chip : chips) {
    EXPECT_EQ(chip->get_allocated_width(), 208);
    EXPECT_EQ(chip->get_allocated_height(), 56);
  }
  auto* title = dynamic_cast<Gtk::Label*>(test::findWidgetContainingText(*chips[0], "Cinemática"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->get_layout()->is_ellipsized());
  auto* alone = dynamic_cast<Gtk::Label*>(test::findWidgetByText(*chips[1], "Q3 • ENEM"));
  ASSERT_NE(alone, nullptr);
  const Gdk::Rectangle a = boxIn(*alone, *chips[1]);
  EXPECT_NEAR(a.get_y() + a.get_height() / 2.0, 28, 1.5) << "centred in the chip";

  std::vector<std::size_t> removed;
  aichat::InputBarActions actions;
  actions.onRemoveQuestion = [&](std::size_t i) { removed.push_back(i); };
  auto* bar = Gtk::make_managed<aichat::ChatInputBar>(actions, "");
  LookStage barStage(*bar, 600, 300);
  bar->update(false, {}, {longOne, bare}, aichat::AiLayout::compact, nullptr);
  Gtk::Widget* dot = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    dot = barStage.mapped("ai-remove-question");
    return dot && dot->get_allocated_width() > 1;
  }));
  Gtk::Widget* pending = barStage.mapped("ai-question-chip");
  ASSERT_NE(pending, nullptr);
  const Gdk::Rectangle d = boxIn(*dot, barStage.window), p = boxIn(*pending, barStage.window);
  EXPECT_EQ(d.get_x() + d.get_width(), p.get_x() + p.get_width() + 6);
  EXPECT_EQ(d.get_y(), p.get_y() - 6);
  ASSERT_TRUE(test::pointerClickCentre(*dot));
  ASSERT_TRUE(waitUntil([&] { return !removed.empty(); }));
  EXPECT_EQ(removed, std::vector<std::size_t>{0});
}

// The chat's start: below a window of 760 the four suggestions stack 10 apart; from 760 they stand
// two to a row, 12 apart both ways. A click sends the full prompt, not the label.
TEST(AiChatBubbleLook, TheSuggestionsStackBelow760AndPairFromIt) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  std::vector<std::string> sent;
  auto* empty = Gtk::make_managed<aichat::ChatEmptyState>(
      [&](const std::string& prompt) { sent.push_back(prompt); });
  LookStage stage(*empty, 759, 700);
  for (int width : {759, 760}) {
    SCOPED_TRACE(width);
    stage.window.resize(width, 700);
    ASSERT_TRUE(waitUntil([&] { return stage.window.get_allocated_width() == width; }));
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    empty->update(aichat::AiLayout::compact, std::string("Ana"), 9);
    std::vector<Gdk::Rectangle> tiles;
    ASSERT_TRUE(waitUntil([&] {
      tiles.clear();
      for (Gtk::Widget* t : test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
             return w.get_name() == "ai-suggestion" && w.get_mapped();
           }))
        tiles.push_back(boxIn(*t, stage.window));
      return tiles.size() == 4 && tiles[3].get_width() > 1;
    }));
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    tiles.clear();
    for (Gtk::Widget* t : test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
           return w.get_name() == "ai-suggestion" && w.get_mapped();
         }))
      tiles.push_back(boxIn(*t, stage.window));
    ASSERT_EQ(tiles.size(), 4u);
    // In reading order, whatever order the container keeps them in.
    std::sort(tiles.begin(), tiles.end(), [](const Gdk::Rectangle& a, const Gdk::Rectangle& b) {
      return std::pair(a.get_y(), a.get_x()) < std::pair(b.get_y(), b.get_x());
    });
    if (width < 760) {
      for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(tiles[i].get_x(), tiles[0].get_x());
        EXPECT_EQ(tiles[i].get_y(), tiles[i - 1].get_y() + tiles[i - 1].get_height() + 10);
      }
    } else {
      EXPECT_EQ(tiles[1].get_y(), tiles[0].get_y());
      EXPECT_EQ(tiles[1].get_x(), tiles[0].get_x() + tiles[0].get_width() + 12);
      EXPECT_EQ(tiles[2].get_x(), tiles[0].get_x());
      EXPECT_EQ(tiles[2].get_y(), tiles[0].get_y() + tiles[0].get_height() + 12);
    }
  }
  Gtk::Widget* plan = test::findWidgetContainingText(stage.window, "Plano de estudo pra hoje");
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*plan));
  ASSERT_TRUE(waitUntil([&] { return !sent.empty(); }));
  EXPECT_EQ(sent, std::vector<std::string>{
                      "Monte um plano rápido de estudo para hoje com foco no que mais preciso "
                      "melhorar."});
}

// A route chip's tint deepens under the pointer over 140 ms and goes back as it leaves.
TEST(AiChatBubbleLook, ARouteChipsTintFollowsThePointerOver140Ms) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ManualTickerProvider ticks;
  AiSuggestedRoute route;
  route.label = "Praticar no banco de questões";
  route.route = "/questions";
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* chip = Gtk::make_managed<aichat::RouteChip>(route, &ticks);
  chip->set_halign(Gtk::ALIGN_START);
  chip->set_margin_top(40);
  chip->set_margin_start(40);
  box->pack_start(*chip, Gtk::PACK_SHRINK);
  LookStage stage(*box, 500, 200);
  ASSERT_TRUE(stage.laidOut(*chip));
  Pointer pointer{stage.window};
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, *chip, 20, chip->get_allocated_height() / 2.0, 10));
  ASSERT_TRUE(chip->hovered());
  EXPECT_DOUBLE_EQ(chip->hoverAmount(), 0);
  ticks.pump(std::chrono::milliseconds(70));
  EXPECT_GT(chip->hoverAmount(), 0.2);
  EXPECT_LT(chip->hoverAmount(), 0.8);
  ticks.pump(std::chrono::milliseconds(70));
  EXPECT_DOUBLE_EQ(chip->hoverAmount(), 1);
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, *box, 480, 180, 20));
  ASSERT_FALSE(chip->hovered());
  ticks.pump(std::chrono::milliseconds(70));
  EXPECT_GT(chip->hoverAmount(), 0.2);
  EXPECT_LT(chip->hoverAmount(), 0.8);
  ticks.pump(std::chrono::milliseconds(70));
  EXPECT_DOUBLE_EQ(chip->hoverAmount(), 0);
}

// A conversation's row eases its hover tint in over 140 ms and its options button over 120 ms;
// the button takes no tap while it is hidden. The menu holds "Renomear", a divider and
// "Excluir".
TEST(AiChatBubbleLook, HistoryRowsFadeTheirHoverAndTheMenuSetsExcluirApart) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  std::vector<std::string> renamed;
  aichat::HistoryPanelActions actions;
  actions.onRename = [&](const std::string& id, const std::string&) { renamed.push_back(id); };
  auto* panel = Gtk::make_managed<aichat::AiHistoryPanel>(actions);
  std::vector<AiConversation> list;
  for (const char* id : {"c1", "c2"}) {
    AiConversation c;
    c.id = id;
    c.title = std::string("Conversa ") + id;
    c.createdAt = c.updatedAt = DateTime::now();
    list.push_back(c);
  }
  panel->update(list, std::string("c1"), aichat::AiLayout::wide);
  LookStage stage(*panel, 288, 600);
  auto tiles = test::findAllWidgets(
      stage.window, [](Gtk::Widget& w) { return dynamic_cast<aichat::HistoryTile*>(&w); });
  ASSERT_EQ(tiles.size(), 2u);
  auto& quiet = *dynamic_cast<aichat::HistoryTile*>(tiles[1]);
  ASSERT_TRUE(stage.laidOut(quiet));
  auto* fade =
      dynamic_cast<AnimatedOpacity*>(test::findWidgetByName(quiet, "ai-history-options-fade"));
  ASSERT_TRUE(fade);
  Gtk::Widget* options = test::findWidgetByName(quiet, "ai-history-options");
  ASSERT_TRUE(options);
  EXPECT_DOUBLE_EQ(fade->opacity(), 0);
  ASSERT_TRUE(test::pointerClickCentre(*options));
  // A menu the click opened would be shown and laid out by the time the windows rest.
  ASSERT_TRUE(test::runUntilWindowsSettled());
  EXPECT_EQ(stage.mapped("ai-history-menu"), nullptr) << "a hidden button opened its menu";

  Pointer pointer{stage.window};
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, quiet, 20, quiet.get_allocated_height() / 2.0, 10));
  ASSERT_TRUE(quiet.hovered());
  EXPECT_LT(quiet.hoverAmount(), 1) << "the tint jumped in";
  EXPECT_LT(fade->opacity(), 1) << "the button jumped in";
  ASSERT_TRUE(waitUntil([&] { return quiet.hoverAmount() >= 1 && fade->opacity() >= 1; }));
  ASSERT_TRUE(pointer.send(GDK_MOTION_NOTIFY, quiet, 20, quiet.get_allocated_height() + 40, 20));
  ASSERT_FALSE(quiet.hovered());
  EXPECT_GT(fade->opacity(), 0) << "the button vanished at once";
  ASSERT_TRUE(waitUntil([&] { return quiet.hoverAmount() <= 0 && fade->opacity() <= 0; }));

  // The active row's button is always there; its menu sets "Excluir" apart.
  Gtk::Widget* activeOptions = test::findWidgetByName(*tiles[0], "ai-history-options");
  ASSERT_TRUE(activeOptions);
  ASSERT_TRUE(test::pointerClickCentre(*activeOptions));
  Gtk::Widget* menu = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (menu = stage.mapped("ai-history-menu")) != nullptr; }));
  std::vector<std::string> rows;
  for (Gtk::Widget* c : dynamic_cast<Gtk::Box*>(menu)->get_children())
    rows.push_back(c->get_name());
  EXPECT_EQ(rows, (std::vector<std::string>{"ai-dropdown-item", "ai-dropdown-divider",
                                            "ai-dropdown-item"}));
  stage.host.closeTopModal();
}

// The pending permission card: its gold header, the request, and the three choices handed on as
// "always", "deny" and "once"; an irreversible request has no "Sempre permitir" and its two
// actions stand at the right.
TEST(AiChatBubbleLook, ThePendingPermissionCardHandsOnEachChoice) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  for (bool reversible : {true, false}) {
    for (int width : {600, 1280}) {
      AiPermissionRequest p;
      p.key = "study_cycle.edit";
      p.title = "Posso criar um grupo no seu ciclo de estudos?";
      p.impact =
          "Cria o grupo \"OBF 2025 — Nível 2\" no seu ciclo, com as matérias e os "
          "conteúdos da proposta.";
      p.reversible = reversible;
      std::vector<std::string> decided;
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      // The bubble's column: narrower than the window on wide screens.
      column->set_size_request(width >= 1024 ? 560 : width - 80, -1);
      column->set_halign(Gtk::ALIGN_START);
      column->set_margin_start(20);
      Gtk::Widget* card =
          aichat::pendingPermissionCard(p, [&](const std::string& d) { decided.push_back(d); });
      column->pack_start(*card, Gtk::PACK_SHRINK);
      LookStage stage(*column, width, 320);
      ASSERT_TRUE(stage.laidOut(*card));
      EXPECT_TRUE(test::findWidgetByText(*card, "Ciclo de Estudos"));
      EXPECT_TRUE(test::findWidgetByText(*card, p.title));
      Gtk::Widget* always = stage.mapped("ai-permission-always");
      Gtk::Widget* deny = stage.mapped("ai-permission-deny");
      Gtk::Widget* once = stage.mapped("ai-permission-once");
      ASSERT_TRUE(deny && once);
      EXPECT_EQ(always != nullptr, reversible);
      const Gdk::Rectangle cardBox = boxIn(*card, stage.window);
      EXPECT_GT(boxIn(*deny, stage.window).get_x(), cardBox.get_x() + cardBox.get_width() / 2)
          << "Negar stands at the right";
      EXPECT_LT(boxIn(*once, stage.window).get_x() + boxIn(*once, stage.window).get_width(),
                cardBox.get_x() + cardBox.get_width());
      for (Gtk::Widget* w : {always, deny, once})
        if (w) ASSERT_TRUE(test::pointerClickCentre(*w));
      test::processGtkEvents();
      const std::vector<std::string> expected =
          reversible ? std::vector<std::string>{"always", "deny", "once"}
                     : std::vector<std::string>{"deny", "once"};
      EXPECT_EQ(decided, expected);
      const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "ai";
      std::filesystem::create_directories(dir);
      test::renderToPng(*column,
                        dir / ("permission-card-" + std::string(reversible ? "" : "fixed-") +
                               std::to_string(width) + ".png"),
                        width, 320);
    }
  }
}

// A chip to a screen a tutor points to opens it through the router; one to a location links may
// not open (an invitation) opens nothing and says so.
TEST(AiChatBubbleLook, RouteChipsOpenTheTutorsScreensAndSayWhenARouteIsRefused) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  std::vector<std::string> went;
  setMarkdownAppRouteHandler([&](const std::string& l) { went.push_back(l); });
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  std::vector<aichat::RouteChip*> chips;
  for (const char* to : {"/ciclo-de-estudos", "/olimpiadas", "/calendario-olimpico",
                         "/achievements", "/join/ABC123"}) {
    AiSuggestedRoute route;
    route.label = to;
    route.route = to;
    auto* chip = Gtk::make_managed<aichat::RouteChip>(route);
    chip->set_halign(Gtk::ALIGN_START);
    box->pack_start(*chip, Gtk::PACK_SHRINK);
    chips.push_back(chip);
  }
  LookStage stage(*box, 500, 400);
  for (auto* chip : chips) {
    ASSERT_TRUE(stage.laidOut(*chip));
    ASSERT_TRUE(test::pointerClickCentre(*chip));
    test::processGtkEvents();
  }
  EXPECT_EQ(went, (std::vector<std::string>{"/ciclo-de-estudos", "/olimpiadas",
                                            "/calendario-olimpico", "/achievements"}));
  EXPECT_TRUE(waitUntil([&] {
    return test::findWidgetContainingText(stage.window, kRefusedLinkMessage) != nullptr;
  })) << "a refused route says nothing";
  setMarkdownAppRouteHandler({});
}

// The create button blends into its busy look over 200 ms (gold at half, the ring and "Criando
// simulado..."), takes no click while busy and comes back; the proposal's row keeps the same
// button through that change, so the look animates rather than jumps.
TEST(AiChatBubbleLook, TheCreateButtonBlendsIntoItsBusyLookAndRefusesClicks) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ManualTickerProvider ticks;
  int created = 0;
  auto* button = Gtk::make_managed<aichat::CreateSimulationButton>(
      "Criar simulado", false, [&] { ++created; }, &ticks);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->pack_start(*button, Gtk::PACK_SHRINK);
  LookStage stage(*box, 400, 200);
  ASSERT_TRUE(stage.laidOut(*button));
  auto showing = [&](const char* text) {
    Gtk::Widget* w = test::findWidgetByText(*button, text);
    return w && w->get_mapped();
  };
  ASSERT_TRUE(test::pointerClickCentre(*button));
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(showing("Criar simulado"));

  button->setCreating(true);
  ticks.pump(std::chrono::milliseconds(100));
  EXPECT_GT(button->fillOpacity(), 0.55);
  EXPECT_LT(button->fillOpacity(), 0.95);
  ticks.pump(std::chrono::milliseconds(100));
  EXPECT_DOUBLE_EQ(button->fillOpacity(), 0.5);
  test::processGtkEvents();
  EXPECT_TRUE(showing("Criando simulado..."));
  EXPECT_FALSE(showing("Criar simulado"));
  ASSERT_TRUE(test::pointerClickCentre(*button));
  EXPECT_EQ(created, 1) << "busy: the click does nothing";

  button->setCreating(false);
  ticks.pump(std::chrono::milliseconds(200));
  test::processGtkEvents();
  EXPECT_GE(button->fillOpacity(), 0.9);
  EXPECT_TRUE(showing("Criar simulado"));
  ASSERT_TRUE(test::pointerClickCentre(*button));
  EXPECT_EQ(created, 2);

  // In the answer's row: the busy flag reaches the button that is there.
  ChatMessage m = message(ChatRole::assistant, "Montei um simulado.", 1'735'732'001'000);
  SimulationDraft d;
  d.title = "Simulado: Estequiometria";
  d.questionCount = 10;
  d.ready = true;
  m.simulationDraft = d;
  auto* row = Gtk::make_managed<aichat::ChatBubbleRow>();
  aichat::BubbleContext c;
  c.isLatestSimulationDraft = true;
  c.onCreateSimulation = [] {};
  row->show(m, 0, c);
  LookStage rowStage(*row, 600);
  Gtk::Widget* before = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (before = rowStage.mapped("ai-create-simulation")); }));
  c.isCreatingSimulation = true;
  row->show(m, 0, c);
  auto* after =
      dynamic_cast<aichat::CreateSimulationButton*>(rowStage.mapped("ai-create-simulation"));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, before) << "the same button changes its look";
  EXPECT_TRUE(after->creating());
}

}  // namespace
}  // namespace pexaro
