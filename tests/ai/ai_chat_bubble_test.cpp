// A finished answer in the chat's lazily built message list, at the narrow and the wide width:
// its insight card and route chip sit below the answer's last paragraph, never over it.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "core/theme/app_fonts.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "support/gtk_helpers.h"

namespace pexaro::aichat {
namespace {

void letFramesRun(int ms) {
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < until) {
    test::processGtkEvents();
    g_usleep(3000);
  }
}

ChatMessage finishedAnswer() {
  ChatMessage m;
  m.role = ChatRole::assistant;
  m.timestamp = DateTime::fromEpochMs(1'760'000'000'000, true);
  m.content =
      "Na equação de Torricelli, a velocidade final depende da aceleração e do deslocamento, "
      "sem precisar do tempo.\n\n"
      "Um carro parte do repouso e acelera a 2 m/s² por 25 m. A velocidade ao fim do trecho é "
      "a raiz de 2 · 2 · 25, ou seja, 10 m/s.\n\n"
      "Para fixar: quando o enunciado não fala de tempo, comece por Torricelli e confira as "
      "unidades antes de fazer a conta final.";
  AiInsightCard card;
  card.id = "credits";
  card.title = "Créditos hoje";
  card.value = "1200";
  card.subtitle = "de 1500";
  m.insightCards = {card};
  AiSuggestedRoute route;
  route.label = "Praticar no banco de questões";
  route.route = "/questions";
  m.suggestedRoutes = {route};
  return m;
}

// Bottom of what `w` draws, in `root`'s coordinates.
int bottomIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return y + w.get_allocated_height();
}
int topIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return y;
}

TEST(AiChatBubbleTest, TheInsightCardSitsBelowTheAnswersLastParagraph) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  const ChatMessage message = finishedAnswer();
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    const AiLayout layout = layoutForWidth(width);
    Gtk::OffscreenWindow window;
    auto* list = Gtk::make_managed<LazyList>(
        LazyListModel{[] { return 1; }, [] { return Gtk::make_managed<ChatBubbleRow>(); },
                      [&](Gtk::Widget& row, int i) {
                        BubbleContext c;
                        c.layout = layout;
                        c.showArtifacts = true;
                        c.onReport = [] {};
                        row.set_margin_top(14);
                        static_cast<ChatBubbleRow&>(row).show(message, i, std::move(c));
                      }},
        160);
    list->setPadding({8, 16, 16});
    list->setMaxContentWidth(860);
    list->set_size_request(width, 700);
    window.add(*list);
    window.show_all();
    letFramesRun(300);

    Gtk::Widget* answer = test::findWidgetByName(window, "ai-answer");
    Gtk::Widget* card = test::findWidgetByName(window, "ai-insight-card");
    Gtk::Widget* chip = test::findWidgetByName(window, "ai-route-chip");
    ASSERT_TRUE(answer && card && chip);
    ASSERT_TRUE(card->get_mapped());
    // The answer's last paragraph, as it lays its text out at the width it was given.
    Gtk::Widget* last = test::findWidgetContainingText(*answer, "unidades antes de fazer");
    ASSERT_NE(last, nullptr);
    int minH = 0, natH = 0;
    last->get_preferred_height_for_width(last->get_allocated_width(), minH, natH);
    EXPECT_GE(last->get_allocated_height(),
              natH - last->get_margin_top() - last->get_margin_bottom())
        << "the paragraph gets the height it needs";
    EXPECT_LE(bottomIn(*last, window), bottomIn(*answer, window));
    EXPECT_GE(topIn(*card, window), bottomIn(*answer, window))
        << "the card starts below the answer";
    EXPECT_GE(topIn(*chip, window), bottomIn(*card, window));
    window.remove();
  }
}

// A question and its answers in a window at 600, scrolled to the end, then narrowed to 390 and
// 320: the question's bubble wraps at the width it is given, words whole, never a character a
// line. At the end of the list a resize moves the view while the list is being laid out: the
// window made taller at once, or the view kept at the end as the chat keeps it under a new answer.
TEST(AiChatBubbleTest, AQuestionWrapsAtTheWidthItIsGivenAfterANarrowing) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  ChatMessage question;
  question.role = ChatRole::user;
  question.timestamp = DateTime::fromEpochMs(1'760'000'000'000, true);
  question.content = "Como uso a equação de Torricelli no MRUV?";
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "following the end" : "made taller");
    ChatMessage answer = finishedAnswer();
    answer.content += "\n\n" + answer.content;
    std::vector<ChatMessage> messages{question, answer};
    Gtk::Window window;
    window.set_default_size(600, 420);
    auto* list = Gtk::make_managed<LazyList>(
        LazyListModel{[&] { return static_cast<int>(messages.size()); },
                      [] { return Gtk::make_managed<ChatBubbleRow>(); },
                      [&](Gtk::Widget& row, int i) {
                        BubbleContext c;
                        c.layout = layoutForWidth(600);
                        row.set_margin_top(14);
                        static_cast<ChatBubbleRow&>(row).show(messages[i], i, std::move(c));
                      }},
        160);
    list->setPadding({8, 16, 16});
    list->setMaxContentWidth(860);
    auto adj = list->get_vadjustment();
    if (follow)
      adj->signal_changed().connect(
          [adj] { adj->set_value(adj->get_upper() - adj->get_page_size()); });
    window.add(*list);
    window.show_all();
    auto text = [&]() -> Gtk::Label* {
      Gtk::Widget* bubble = test::findWidgetByName(window, "ai-user-bubble");
      return bubble
                 ? dynamic_cast<Gtk::Label*>(test::findWidgetContainingText(*bubble, "Torricelli"))
                 : nullptr;
    };
    auto laidOutAt = [&](int width) {
      const gint64 until = g_get_monotonic_time() + 10'000'000;
      while (g_get_monotonic_time() < until && window.get_allocated_width() != width) {
        test::processGtkEvents();
        g_usleep(3000);
      }
      letFramesRun(400);
      return window.get_allocated_width() == width;
    };
    ASSERT_TRUE(laidOutAt(600));
    ASSERT_TRUE(text());
    EXPECT_EQ(text()->get_layout()->get_line_count(), 1);
    int height = 420;
    for (int width : {390, 320}) {
      SCOPED_TRACE(width);
      // At the end, with the question still built above the view's top.
      adj->set_value(adj->get_upper() - adj->get_page_size());
      letFramesRun(200);
      ASSERT_TRUE(text());
      if (!follow) height += 60;
      window.resize(width, height);
      ASSERT_TRUE(laidOutAt(width));
      Gtk::Label* l = text();
      ASSERT_TRUE(l);
      // The bubble takes the room a bubble has: most of the row, not a character's width.
      EXPECT_GE(l->get_allocated_width(), width / 2) << "allocated " << l->get_allocated_width();
      EXPECT_LE(l->get_layout()->get_line_count(), 3) << "the words wrap, not the characters";
    }
    window.remove();
  }
}

}  // namespace
}  // namespace pexaro::aichat
