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
  if (!test::gtkAvailable()) GTEST_SKIP();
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

}  // namespace
}  // namespace pexaro::aichat
