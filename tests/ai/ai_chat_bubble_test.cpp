// A finished answer in the chat's lazily built message list, at the narrow and the wide width:
// its insight card and route chip sit below the answer's last paragraph, never over it.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "core/markdown_view/markdown_view.h"
#include "core/theme/app_fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/rich_paragraph.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::aichat {
namespace {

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
    // The list builds its rows over its first frames: read once they have come to rest.
    ASSERT_TRUE(test::runUntilSettled(window));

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

// What a label's attributes say: underlined, the family and the absolute size (pixels).
struct LabelLook {
  bool underline = false;
  std::string family;
  double size = 0;
};
LabelLook lookOf(Gtk::Label& label) {
  LabelLook look;
  PangoAttrList* list = pango_layout_get_attributes(label.get_layout()->gobj());
  if (!list) return look;
  GSList* attrs = pango_attr_list_get_attributes(list);
  for (GSList* i = attrs; i; i = i->next) {
    auto* a = static_cast<PangoAttribute*>(i->data);
    if (a->klass->type == PANGO_ATTR_UNDERLINE &&
        reinterpret_cast<PangoAttrInt*>(a)->value != PANGO_UNDERLINE_NONE)
      look.underline = true;
    if (a->klass->type == PANGO_ATTR_FAMILY)
      look.family = reinterpret_cast<PangoAttrString*>(a)->value;
    if (a->klass->type == PANGO_ATTR_ABSOLUTE_SIZE)
      look.size = reinterpret_cast<PangoAttrSize*>(a)->size / double(PANGO_SCALE);
    pango_attribute_destroy(a);
  }
  g_slist_free(attrs);
  return look;
}
bool hasUnderline(Gtk::Label& label) {
  return lookOf(label).underline;
}

// Where a label's first baseline falls, in `root`'s coordinates.
int labelBaselineIn(Gtk::Label& label, Gtk::Widget& root) {
  int lx = 0, ly = 0, x = 0, y = 0;
  label.get_layout_offsets(lx, ly);
  Gtk::Allocation a = label.get_allocation();
  label.translate_coordinates(root, 0, 0, x, y);
  return y + (ly - a.get_y()) + PANGO_PIXELS(label.get_layout()->get_baseline());
}

// An answer is drawn in the chat's look: white 16 with line height 1.55 and the chat theme; its
// inline code is the chat's own box (monospace #AB68C4 at 92 % of the text, on the text's
// baseline, still copied with a selection) and its link the chat's own link (#AB68C4, then gold
// and underlined under the pointer, opening its location when clicked, left out of a copy). At
// both widths.
TEST(AiChatBubbleTest, AnswersUseTheChatMarkdownLook) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  static const int kit = prepareUiKit();
  (void)kit;
  const MarkdownViewOptions o = aiAnswerMarkdownOptions();
  EXPECT_EQ(o.style.fontSize, 16);
  EXPECT_EQ(o.style.height, 1.55);
  EXPECT_EQ(o.style.color, palette::kWhite.argb());
  ASSERT_TRUE(o.theme);
  EXPECT_EQ(o.theme->linkColor, 0xFFAB68C4u);
  EXPECT_EQ(o.theme->linkHoverColor, 0xFFECC855u);
  EXPECT_EQ(o.theme->ruleColor, palette::kOutline.withOpacity(0.5).argb());
  EXPECT_TRUE(o.inlineCodeBuilder && o.linkBuilder);
  std::vector<std::string> routed;
  setMarkdownAppRouteHandler([&](const std::string& to) { routed.push_back(to); });
  ChatMessage message = finishedAnswer();
  message.content =
      "Use `v² = v0² + 2·a·Δs` quando o tempo não aparece.\n\n"
      "Veja também [a aula de **cinemática**](appRoute://questions) antes da lista.";
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    routed.clear();
    Gtk::Window window;
    auto* list = Gtk::make_managed<LazyList>(
        LazyListModel{[] { return 1; }, [] { return Gtk::make_managed<ChatBubbleRow>(); },
                      [&](Gtk::Widget& row, int i) {
                        BubbleContext c;
                        c.layout = layoutForWidth(width);
                        static_cast<ChatBubbleRow&>(row).show(message, i, std::move(c));
                      }},
        160);
    list->set_size_request(width, 400);
    window.add(*list);
    window.show_all();
    MarkdownView* answer = nullptr;
    Gtk::Label* code = nullptr;
    AiLink* link = nullptr;
    ASSERT_TRUE(test::runUntilPainted(window, [&] {
      answer = dynamic_cast<MarkdownView*>(test::findWidgetByName(window, "ai-answer"));
      if (!answer) return false;
      code = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*answer, "ai-inline-code"));
      link = dynamic_cast<AiLink*>(test::findWidgetByName(*answer, "ai-link"));
      return code && link && code->get_mapped() && link->get_mapped() &&
             link->get_allocated_width() > 1;
    }));
    const double k = answer->textScale();
    // The code: its own text in monospace at 92 % of 16, purple, on the line's baseline.
    EXPECT_EQ(std::string(code->get_text()), "v² = v0² + 2·a·Δs");
    EXPECT_EQ(lookOf(*code).family, "monospace");
    EXPECT_NEAR(lookOf(*code).size, 16 * k * 0.92, 0.05);
    auto* codeParagraph = dynamic_cast<RichParagraph*>(code->get_parent());
    ASSERT_TRUE(codeParagraph);
    EXPECT_NEAR(codeParagraph->layout()->get_font_description().get_size() / double(PANGO_SCALE),
                16 * k, 0.05);
    const test::RenderedImage codeImage = test::renderWidget(*code, width, 400);
    EXPECT_LT(test::colourDistance(codeImage.inkColour(), 0xFFAB68C4u), 40 * 40);
    EXPECT_NEAR(labelBaselineIn(*code, *codeParagraph), codeParagraph->baselineAt(0), 1);
    // The whole answer selected and copied: the code goes with it, the link does not.
    codeParagraph->select(0, codeParagraph->length16());
    EXPECT_NE(codeParagraph->selectedText().find("v² = v0² + 2·a·Δs"), std::string::npos);
    auto* linkParagraph = dynamic_cast<RichParagraph*>(link->get_parent());
    ASSERT_TRUE(linkParagraph);
    linkParagraph->select(0, linkParagraph->length16());
    EXPECT_EQ(linkParagraph->selectedText(), "Veja também  antes da lista.");
    codeParagraph->clearSelection();
    linkParagraph->clearSelection();
    // The link: its label in purple without underline, on the baseline of the line.
    EXPECT_EQ(std::string(link->label().get_text()), "a aula de cinemática");
    EXPECT_FALSE(link->hovered());
    EXPECT_FALSE(hasUnderline(link->label()));
    EXPECT_LT(test::colourDistance(test::renderWidget(link->label(), width, 400).inkColour(),
                                   0xFFAB68C4u),
              40 * 40);
    EXPECT_NEAR(labelBaselineIn(link->label(), *linkParagraph), linkParagraph->baselineAt(0), 1);
    // Under the pointer it turns gold and underlined; away from it, back.
    auto cross = [&](GdkEventType type, const char* signal) {
      GdkEvent* e = gdk_event_new(type);
      e->crossing.window = GDK_WINDOW(g_object_ref(link->get_window()->gobj()));
      e->crossing.send_event = TRUE;
      e->crossing.time = GDK_CURRENT_TIME;
      e->crossing.detail = GDK_NOTIFY_NONLINEAR;
      gboolean handled = FALSE;
      g_signal_emit_by_name(link->gobj(), signal, e, &handled);
      gdk_event_free(e);
    };
    cross(GDK_ENTER_NOTIFY, "enter-notify-event");
    ASSERT_TRUE(test::runUntil([&] { return link->hovered(); }));
    EXPECT_TRUE(hasUnderline(link->label()));
    EXPECT_LT(test::colourDistance(test::renderWidget(link->label(), width, 400).inkColour(),
                                   0xFFECC855u),
              40 * 40);
    cross(GDK_LEAVE_NOTIFY, "leave-notify-event");
    ASSERT_TRUE(test::runUntil([&] { return !link->hovered(); }));
    EXPECT_FALSE(hasUnderline(link->label()));
    // A click on it, through the pointer's path, opens the location.
    ASSERT_TRUE(test::pointerClickCentre(*link));
    ASSERT_TRUE(test::runUntil([&] { return !routed.empty(); }));
    EXPECT_EQ(routed, std::vector<std::string>{"/questions"});
    window.remove();
  }
  setMarkdownAppRouteHandler(nullptr);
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
      return test::runUntil([&] { return window.get_allocated_width() == width; }) &&
             test::runUntilSettled(window);
    };
    ASSERT_TRUE(laidOutAt(600));
    ASSERT_TRUE(text());
    EXPECT_EQ(text()->get_layout()->get_line_count(), 1);
    int height = 420;
    for (int width : {390, 320}) {
      SCOPED_TRACE(width);
      // At the end, with the question still built above the view's top.
      adj->set_value(adj->get_upper() - adj->get_page_size());
      ASSERT_TRUE(test::runUntilSettled(window));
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
