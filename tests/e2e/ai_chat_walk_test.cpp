// The AI tutor through the whole app against the development backend, clicked and typed through
// the X server at 600 (history as a drawer) and 1280 (history as a side column): a student below
// level 5 meets the lock; one above asks a question and watches the answer stream in with
// formulas, a table and code, copies and reports it, stops a turn, renames a conversation from
// the history panel and deletes it, creates a mock exam from a proposal, attaches a question from
// the bank's attach mode, changes the answer quality (and with it the cost of a message) and
// spends her credits into the exhausted sheet. Another attaches a photo of her notebook through
// the file dialog and asks at the "Avançado" level until its cost no longer fits. A student seen at
// level 5 for the first time is celebrated once, from the home shell's entry dialogs.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cairo.h>

#include <algorithm>
#include <random>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/lazy_list.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/x_input.h"
#include "engine/engine_project.h"
#include "engine/messenger.h"
#include "features/pages/home/command_palette.h"
#include "features/pages/home/entry_chain.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "file_selector/file_selector_plugin.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

AppRunOptions aiWalkOptions(int width) {
  AppRunOptions o;
  o.width = width;
  o.height = 860;
  o.limit = std::chrono::seconds(420);
  return o;
}

AiChatScreen* aiScreen(AppRun& run) {
  return dynamic_cast<AiChatScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<AiChatScreen*>(&w) != nullptr;
  }));
}

AiChatScreen& openChat(AppRun& run) {
  run.router().push("/ai-chat");
  EXPECT_TRUE(run.waitForLocation("/ai-chat"));
  AiChatScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    screen = aiScreen(run);
    return screen != nullptr;
  }));
  if (!screen) throw std::runtime_error("no chat screen");
  run.awaitLayout();
  return *screen;
}

// Types a question in the composer and sends it with Enter, as a student does.
void ask(AppRun& run, const std::string& question) {
  ASSERT_TRUE(run.type("ai-input", question));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
}

bool turnDone(AiChatScreen& s) {
  const auto& m = s.controller().messages();
  return !s.controller().isLoading() && !m.empty() && m.back().role == ChatRole::assistant;
}

// A photo of a notebook page as a phone takes it: ruled paper, a worked formula, sensor noise.
// Its PNG is larger than the 1 MiB a picture may weigh, so the app re-encodes it.
void writeNotebookPhoto(const std::filesystem::path& path) {
  const int w = 1600, h = 1200;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.96, 0.95, 0.90);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.55, 0.70, 0.90);
  cairo_set_line_width(cr, 2);
  for (int y = 120; y < h; y += 56) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.85, 0.35, 0.35);
  cairo_move_to(cr, 140, 0);
  cairo_line_to(cr, 140, h);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.12, 0.16, 0.40);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 54);
  const char* lines[] = {"Questão 3 - plano inclinado", "P = m · g = 20 N",
                         "Px = P · sen 30° = 10 N", "a = Px / m = 5 m/s²  ?"};
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, 180, 220 + i * 168);
    cairo_show_text(cr, lines[i]);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::mt19937 noise(7);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
      if (x % 4 != 3) {
        unsigned char& c = data[y * stride + x];
        c = static_cast<unsigned char>(std::clamp(int(c) + int(noise() % 17) - 8, 0, 255));
      }
  cairo_surface_mark_dirty(surface);
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  ASSERT_GT(std::filesystem::file_size(path), kPickedImageLimit);
}

// The file selector plugin hosted as the runner hosts it, for the app's open-file dialog.
class FileSelectorHost {
 public:
  FileSelectorHost() {
    static char* noArgs[] = {nullptr};
    engine_project_set_entrypoint_arguments(project_, noArgs);
    EnginePluginRegistrar* r =
        engine::createHeadlessRegistrar(FILE_SELECTOR_PLUGIN_NAME, project_, messenger_);
    file_selector_plugin_register_with_registrar(r);
    g_object_unref(r);
    setPluginInvoker(messengerInvoker(messenger_));
  }
  ~FileSelectorHost() {
    setPluginInvoker(nullptr);
    messenger_->clear();
    g_object_unref(project_);
  }

 private:
  EngineProject* project_ = engine_project_new();
  std::shared_ptr<engine::Messenger> messenger_ = engine::Messenger::create();
};

class AiChatWalk : public ::testing::TestWithParam<int> {};

TEST_P(AiChatWalk, BelowLevelFiveTheChatIsLocked) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "ai-locked", aiWalkOptions(width), [&](AppRun& run) {
    // Sixteen and new: old enough for the tutor, below its level.
    signInAs(run, "rafa@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    openChat(run);
    ASSERT_TRUE(run.showsSoon("Nível 5 necessário"));
    EXPECT_TRUE(run.shows("para usar o Pexaro AI"));
    EXPECT_TRUE(run.shows("Continue respondendo questões e acumulando XP para desbloquear a IA."));
    EXPECT_EQ(run.named("ai-input"), nullptr) << "no chat view is built below the level";
    shootWidths(run, "ai-locked", {width}, {"Ir para questões"});
    ASSERT_TRUE(run.tap("ai-go-questions"));
    EXPECT_TRUE(run.waitForLocation("/praticar"));
  });
}

TEST_P(AiChatWalk, AStudentAsksStopsAndKeepsHerConversations) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 900;
  runApp(home, backend, "ai-chat", aiWalkOptions(width), [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 25})");
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    AiChatScreen& screen = openChat(run);
    ASSERT_TRUE(run.showsSoon("COMEÇAR POR"));
    EXPECT_TRUE(run.shows("Vamos transformar seu estudo em um próximo passo claro."));
    EXPECT_TRUE(run.shows("Plano de estudo pra hoje"));
    // The panel opens by itself on a wide window the first time; a narrow one keeps it closed.
    ASSERT_TRUE(run.waitFor([&] { return screen.historyOpen() == wide; }));
    if (wide) EXPECT_TRUE(run.showsSoon("Suas conversas aparecem aqui."));
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-credits-chip") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("5/5")) << "1500 credits at 300 a message";
    shootWidths(run, "ai-empty", {width}, {"COMEÇAR POR", "Pergunte algo..."});

    // A question typed and sent: the steps, then the answer growing piece by piece.
    ask(run, "Como uso a equação de Torricelli no MRUV?");
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-stop") != nullptr; }));
    EXPECT_TRUE(run.shows("Aguarde a resposta..."));
    std::size_t seenGrowing = 0, last = 0;
    ASSERT_TRUE(run.waitFor([&] {
      const auto& m = screen.controller().messages();
      if (m.size() == 2 && m.back().content.size() > last) {
        last = m.back().content.size();
        ++seenGrowing;
      }
      return turnDone(screen);
    }));
    EXPECT_GT(seenGrowing, 3u) << "the answer arrived in pieces";
    ASSERT_TRUE(run.showsSoon("Grandeza")) << "the table";
    EXPECT_TRUE(
        run.waitFor([&] { return run.shows("Pensou por") || run.shows("Como cheguei nisso"); }));
    EXPECT_TRUE(run.showsSoon("4/5"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("ai-send") != nullptr; }));
    run.awaitLayout();
    shootWidths(run, "ai-answer", {width}, {"Grandeza", "Pexaro AI"});
    // Through a resize into the other layout and back: the finished answer trades its hover
    // actions for the long-press menu (and back).
    shootWidths(run, "ai-answer-resized", {wide ? 600 : 1280}, {"Grandeza"});
    EXPECT_TRUE(run.waitFor([&] { return (run.named("ai-hover-actions") != nullptr) == !wide; }));
    run.resize(width, 860);
    ASSERT_TRUE(run.waitFor([&] { return (screen.layout() == aichat::AiLayout::wide) == wide; }));
    EXPECT_TRUE(run.waitFor([&] { return (run.named("ai-hover-actions") != nullptr) == wide; }));
    ASSERT_TRUE(run.waitFor([&] { return screen.historyOpen() == wide; }));
    run.awaitLayout();
    if (!wide) {
      // Narrowed to a phone's width: the question still wraps by words in its bubble.
      shootWidths(run, "ai-answer", {390}, {"Pexaro AI"}, 900);
      Gtk::Widget* bubble = run.named("ai-user-bubble");
      ASSERT_TRUE(bubble);
      auto* question =
          dynamic_cast<Gtk::Label*>(findWidgetContainingText(*bubble, "Torricelli no MRUV"));
      ASSERT_TRUE(question);
      EXPECT_GE(question->get_allocated_width(), 200);
      EXPECT_LE(question->get_layout()->get_line_count(), 3);
      run.resize(width, 860);
    }

    // Copy and report: the buttons on a wide window, a long press on the answer on a narrow one.
    auto holdAnswer = [&] {
      auto answers = run.allNamed("ai-answer");
      ASSERT_FALSE(answers.empty());
      ASSERT_TRUE(run.pressAndHold(*answers.back(), [&] { return run.shows("Copiar resposta"); }));
      EXPECT_TRUE(run.shows("Denunciar resposta"));
    };
    if (wide) {
      ASSERT_TRUE(run.tap("ai-copy"));
    } else {
      EXPECT_FALSE(run.named("ai-copy")) << "no buttons in the narrow layout";
      holdAnswer();
      run.shot("ai-answer-menu", 200);
      ASSERT_TRUE(run.tap("Copiar resposta"));
    }
    EXPECT_TRUE(run.showsSoon("Resposta copiada."));
    if (wide) {
      ASSERT_TRUE(run.tap("ai-report"));
    } else {
      holdAnswer();
      ASSERT_TRUE(run.tap("Denunciar resposta"));
    }
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Denunciar") || run.shows("denúncia"); }));
    run.shot("ai-report-" + std::string(wide ? "dialog" : "sheet"), 400);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    run.settle(500);

    // Code in the answer, streamed whole.
    ask(run, "Me mostra uma busca binária em C++");
    ASSERT_TRUE(run.waitFor(
        [&] { return turnDone(screen) && screen.controller().messages().size() == 4; }));
    EXPECT_NE(screen.controller().messages().back().content.find("```cpp"), std::string::npos);
    EXPECT_TRUE(screen.followingStream()) << "the list kept the newest text in view";
    run.awaitLayout();
    shootWidths(run, "ai-code", {width}, {"Pexaro AI"});

    // Stopping a slow turn before any text: the stop button ends it, the field is free again
    // and the turn cost nothing (the chip reads the credits again and still shows 3 of 5).
    backend.post("/ai/_dev/pace", R"({"pace_ms": 4000})");
    ask(run, "Explique a segunda lei de Newton");
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-stop") != nullptr; }));
    ASSERT_TRUE(run.tap("ai-stop"));
    ASSERT_TRUE(run.waitFor([&] { return !screen.controller().isLoading(); }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("ai-send") != nullptr; }));
    EXPECT_TRUE(run.shows("Pergunte algo..."));
    EXPECT_TRUE(run.showsSoon("3/5"));
    EXPECT_EQ(screen.controller().creditsRemaining(), 900);
    shootWidths(run, "ai-stopped", {width}, {"Pexaro AI"});
    backend.post("/ai/_dev/pace", R"({"pace_ms": 0})");

    // The history panel: the conversation under "Hoje", renamed, then a new one.
    if (!wide) {
      ASSERT_TRUE(run.tap("ai-history-toggle"));
      ASSERT_TRUE(run.waitFor([&] { return screen.historyOpen(); }));
    }
    ASSERT_TRUE(run.showsSoon("Hoje"));
    ASSERT_TRUE(run.showsSoon("MRUV e a equação de Torricelli"));
    shootWidths(run, "ai-history", {width}, {"Nova conversa", "Pesquisar conversas"});
    ASSERT_TRUE(run.tap("ai-history-options"));
    run.settle(300);  // the menu comes in, its first row focused
    ASSERT_TRUE(run.shows("Renomear"));
    EXPECT_TRUE(run.shows("Excluir"));
    run.shot("ai-history-menu", 100);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.showsSoon("Renomear conversa"));
    ASSERT_TRUE(run.type("ai-rename-field", "Cinemática do carro"));
    ASSERT_TRUE(run.tap("Salvar"));
    ASSERT_TRUE(run.showsSoon("Cinemática do carro"));
    EXPECT_TRUE(run.waitFor([&] {
      for (const auto& c : screen.controller().conversations())
        if (c.title == "Cinemática do carro") return true;
      return false;
    })) << "the new title is stored";

    // Deleting it: the menu, the confirmation, then the panel without it and a fresh chat.
    ASSERT_TRUE(run.tap("ai-history-options"));
    run.settle(300);
    ASSERT_TRUE(run.tap("Excluir"));
    ASSERT_TRUE(run.showsSoon("Excluir conversa"));
    EXPECT_TRUE(run.shows("Essa conversa será apagada permanentemente deste aparelho."));
    run.shot("ai-delete-confirm", 400);
    ASSERT_TRUE(run.tap("Excluir"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().conversations().empty(); }));
    ASSERT_TRUE(run.showsSoon("Suas conversas aparecem aqui."));
    EXPECT_FALSE(run.shows("Cinemática do carro"));
    ASSERT_TRUE(run.showsSoon("COMEÇAR POR")) << "the open conversation went with it";
    EXPECT_TRUE(screen.controller().messages().empty());

    // Wide: back with the panel open closes the panel and the screen stays. Narrow: a tap
    // beside the drawer closes it.
    if (wide) {
      ASSERT_TRUE(run.tap("ai-back"));
    } else {
      Gtk::Widget* barrier = run.named("ai-history-barrier");
      ASSERT_NE(barrier, nullptr);
      ASSERT_TRUE(run.clickAt(*barrier, barrier->get_allocated_width() - 40, 300));
    }
    ASSERT_TRUE(run.waitFor([&] { return !screen.historyOpen(); }));
    EXPECT_EQ(run.location(), "/ai-chat");

    // A new conversation, a proposal of a mock exam and the room it creates.
    ASSERT_TRUE(run.tap("ai-new-conversation"));
    ASSERT_TRUE(run.showsSoon("COMEÇAR POR"));
    ask(run, "Monta um simulado de estequiometria pra mim");
    ASSERT_TRUE(run.waitFor([&] { return turnDone(screen); }));
    ASSERT_TRUE(run.showsSoon("Simulado: Estequiometria"));
    EXPECT_TRUE(run.shows("Pronto"));
    EXPECT_TRUE(run.shows("10 questões"));
    EXPECT_TRUE(run.shows("Médio"));
    EXPECT_TRUE(run.shows("Individual"));
    run.awaitLayout();
    shootWidths(run, "ai-proposal", {width}, {"Criar simulado"});
    ASSERT_TRUE(run.tap("ai-create-simulation"));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/simulations/room/", 0) == 0; },
                            std::chrono::seconds(30)));
    run.router().pop();
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));

    // Three turns of 300 (the stopped one cost nothing) left 600 of the day. "Rápido" costs
    // 150: four messages left.
    const std::string qualityButton = wide ? "ai-quality-composer" : "ai-quality";
    auto chooseQuality = [&](const std::string& item, const std::string& id) {
      ASSERT_TRUE(run.tap(qualityButton));
      ASSERT_TRUE(run.showsSoon("Bom para quase tudo.")) << "the menu opened";
      ASSERT_TRUE(run.tap(item));
      ASSERT_TRUE(run.waitFor([&] { return screen.controller().activeQuality().id == id; }));
      EXPECT_EQ(AiQualityStore::instance().load().value_or(""), id) << "kept for her account";
    };
    chooseQuality("Rápido", "fast");
    ASSERT_TRUE(run.showsSoon("4/10"));
    // The menu is a pop-up window: a click lost while another window takes the shared display's
    // focus is clicked again, as a student would.
    bool menu = false;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
      ASSERT_TRUE(run.tap(qualityButton));
      menu = run.showsSoon("Pensa mais antes de responder, ideal para questões difíceis.",
                           std::chrono::seconds(10));
    }
    ASSERT_TRUE(menu);
    run.shot("ai-quality-menu", 300);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    run.settle(300);

    // A question from the bank's attach mode, sent with the fast quality.
    ASSERT_TRUE(run.tap("ai-attach"));
    run.settle(300);
    ASSERT_TRUE(run.tap("Anexar questão"));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/questions?attach=1", 0) == 0; }));
    ASSERT_TRUE(run.showsSoon("Anexar esta questão"));
    run.awaitLayout();
    ASSERT_TRUE(run.waitFor([&] { return !run.allNamed("attach-strip").empty(); }));
    ASSERT_TRUE(run.tapWidget(*run.allNamed("attach-strip").front()));
    ASSERT_TRUE(run.tap(width < 1024 ? "attach-confirm" : "Anexar (1)"));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().pendingQuestions().size() == 1; }));
    {
      // Back from the bank to this chat: no second chat is stacked over it.
      const auto& stack = run.router().stack();
      EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                              [](const auto& e) { return e.location.rfind("/ai-chat", 0) == 0; }),
                1);
      EXPECT_EQ(aiScreen(run), &screen) << "the same chat, not a new one";
    }
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-question-chip") != nullptr; }));

    // Taken off again, then asked from the bank: a card's "Perguntar ao Pexaro AI" hands its
    // question to the waiting chat, the bank closes into it, and no second chat opens.
    ASSERT_TRUE(run.tap("ai-remove-question"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().pendingQuestions().empty(); }));
    ASSERT_TRUE(run.tap("ai-attach"));
    run.settle(300);
    ASSERT_TRUE(run.tap("Anexar questão"));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/questions?attach=1", 0) == 0; }));
    ASSERT_TRUE(run.showsSoon("Anexar esta questão"));
    run.awaitLayout();
    const char* askName = width >= 700 ? "menu-ask-ai" : "question-menu-more";
    ASSERT_TRUE(run.waitFor([&] { return !run.allNamed(askName).empty(); }));
    ASSERT_TRUE(run.tapWidget(*run.allNamed(askName).front()));
    if (width < 700) ASSERT_TRUE(run.tap("sheet-ask-ai"));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().pendingQuestions().size() == 1; }));
    {
      const auto& stack = run.router().stack();
      EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                              [](const auto& e) { return e.location.rfind("/ai-chat", 0) == 0; }),
                1);
      EXPECT_EQ(aiScreen(run), &screen) << "the question went to a new chat";
    }
    run.awaitLayout();
    shootWidths(run, "ai-attached-question", {width}, {"Pergunte algo..."});
    const AiQuestionAttachment attached = screen.controller().pendingQuestions().front();
    ask(run, "Me ajuda com essa questão?");
    ASSERT_TRUE(run.waitFor([&] { return turnDone(screen); }));
    {
      const auto& m = screen.controller().messages();
      ASSERT_GE(m.size(), 2u);
      const ChatMessage& sent = m[m.size() - 2];
      ASSERT_EQ(sent.questionAttachments.size(), 1u);
      EXPECT_EQ(sent.questionAttachments.front().id, attached.id);
      EXPECT_TRUE(screen.controller().pendingQuestions().empty());
    }
    EXPECT_TRUE(run.showsSoon("3/10")) << "450 of the 600 left";
    run.awaitLayout();
    shootWidths(run, "ai-question-answer", {width}, {"Pexaro AI"});

    // The last 450 at 150 a message: the third of these turns spends them and runs the credits
    // out.
    for (int i = 0; i < 2; ++i) {
      const std::size_t before = screen.controller().messages().size();
      ask(run, "Explique a lei de Ohm");
      ASSERT_TRUE(run.waitFor(
          [&] { return screen.controller().messages().size() == before + 2 && turnDone(screen); }));
      ASSERT_TRUE(run.waitFor([&] { return run.named("ai-send") != nullptr; }));
    }
    EXPECT_TRUE(run.showsSoon("1/10"));
    ask(run, "Explique a lei de Ohm");
    ASSERT_TRUE(run.showsSoon("Créditos esgotados"));
    run.awaitLayout();
    shootWidths(run, "ai-exhausted", {width}, {"Créditos esgotados", "Fechar"});
    EXPECT_TRUE(screen.controller().creditsExhausted());
    ASSERT_TRUE(run.tap("Fechar"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Créditos esgotados"); }));

    // Back from the chat the question went with: straight to Today, no second chat on the way.
    ASSERT_FALSE(screen.historyOpen());
    ASSERT_TRUE(run.tap("ai-back"));
    ASSERT_TRUE(run.waitForLocation("/hoje"));
  });
}

TEST_P(AiChatWalk, APhotoOfHerNotebookGoesWithAnAdvancedQuestion) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 900;
  const std::filesystem::path photo = home.documentsDir() / "fotos" / "caderno-fisica.png";
  std::filesystem::create_directories(photo.parent_path());
  writeNotebookPhoto(photo);
  FileSelectorHost fileSelector;
  runApp(home, backend, "ai-photo", aiWalkOptions(width), [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 0})");
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    AiChatScreen& screen = openChat(run);
    ASSERT_TRUE(run.showsSoon("5/5"));
    // The sign-in's achievement toast leaves the app bar before the pictures are taken.
    run.waitFor([&] { return !run.shows("Conquista desbloqueada"); }, std::chrono::seconds(20));

    // "Avançado": its line in the menu, then the cost of 450 in the chip and the limits panel.
    const std::string qualityButton = wide ? "ai-quality-composer" : "ai-quality";
    // The menu is a pop-up window: a click lost while another window takes the shared display's
    // focus is clicked again, as a student would.
    bool menu = false;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
      ASSERT_TRUE(run.tap(qualityButton));
      menu = run.showsSoon("Pensa mais antes de responder, ideal para questões difíceis.",
                           std::chrono::seconds(10));
    }
    ASSERT_TRUE(menu);
    ASSERT_TRUE(run.tap("Avançado"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().activeQuality().id == "deep"; }));
    EXPECT_EQ(AiQualityStore::instance().load().value_or(""), "deep");
    ASSERT_TRUE(run.showsSoon("3/3")) << "1500 credits at 450 a message";
    EXPECT_TRUE(run.shows("Avançado")) << "the selector names the level in force";
    ASSERT_TRUE(run.tap("ai-credits-chip"));
    ASSERT_TRUE(run.showsSoon("Mensagens contadas no nível Avançado."));
    EXPECT_TRUE(run.shows("3 mensagens"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    run.settle(300);

    // The photo, through the attach menu and the file dialog: re-encoded under 1 MiB, shown
    // waiting in the input bar.
    ASSERT_TRUE(run.tap("ai-attach"));
    ASSERT_TRUE(run.showsSoon("Foto de uma questão ou do seu caderno"));
    EXPECT_TRUE(run.shows("Escolha no banco de questões"));
    run.shot("ai-attach-menu", 300);
    ASSERT_TRUE(run.tap("Anexar imagem"));
    ASSERT_TRUE(run.chooseFile(photo));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().pendingImages().size() == 1; },
                            std::chrono::seconds(60)));
    {
      const PickedCompressedImage& picked = screen.controller().pendingImages().front();
      EXPECT_EQ(picked.mimeType, "image/jpeg");
      EXPECT_LE(picked.bytes.size(), kPickedImageLimit);
    }
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-pending-image") != nullptr; }));
    EXPECT_NE(run.named("ai-remove-image"), nullptr);
    run.awaitLayout();
    shootWidths(run, "ai-attached-image", {width}, {"Pergunte algo..."});

    ask(run, "Onde errei nessa questão do meu caderno?");
    ASSERT_TRUE(run.waitFor(
        [&] { return screen.controller().messages().size() == 2 && turnDone(screen); }));
    ASSERT_TRUE(run.showsSoon("Recebi 1 imagem (JPEG, "));
    {
      const auto& m = screen.controller().messages();
      ASSERT_EQ(m.size(), 2u);
      EXPECT_EQ(m[0].images.size(), 1u) << "the photo went with the question";
      EXPECT_TRUE(screen.controller().pendingImages().empty());
    }
    EXPECT_EQ(run.named("ai-pending-image"), nullptr);
    ASSERT_TRUE(run.showsSoon("2/3"));
    run.awaitLayout();
    shootWidths(run, "ai-image-answer", {width}, {"Pexaro AI"});

    // Two more advanced answers leave 150 credits: less than one more costs. The refusal says
    // so in the banner; nothing claims the credits are gone.
    for (int i = 0; i < 2; ++i) {
      const std::size_t before = screen.controller().messages().size();
      ask(run, i == 0 ? "Explique a lei de Ohm" : "Explique a segunda lei de Newton");
      ASSERT_TRUE(run.waitFor(
          [&] { return screen.controller().messages().size() == before + 2 && turnDone(screen); }));
      ASSERT_TRUE(run.waitFor([&] { return run.named("ai-send") != nullptr; }));
    }
    ASSERT_TRUE(run.showsSoon("0/3"));
    ask(run, "E a terceira lei de Newton?");
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().error().has_value(); }));
    ASSERT_TRUE(run.showsSoon("Seus créditos não pagam uma resposta no nível Avançado"));
    EXPECT_TRUE(run.waitFor([&] { return !screen.controller().isLoading(); }));
    EXPECT_FALSE(screen.controller().creditsExhausted());
    EXPECT_FALSE(run.shows("Créditos esgotados"));
    run.awaitLayout();
    shootWidths(run, "ai-advanced-refused", {width}, {"Escolha um nível mais leve."});

    // "Rápido" fits the 150 left once. Stopped after its first pieces of text, the answer costs
    // only their share: the chip shows the figure the service settled as soon as it stops.
    bool quick = false;
    for (int attempt = 0; attempt < 3 && !quick; ++attempt) {
      ASSERT_TRUE(run.tap(qualityButton));
      quick = run.showsSoon("Respostas diretas, sem enrolação.", std::chrono::seconds(10));
    }
    ASSERT_TRUE(quick);
    ASSERT_TRUE(run.tap("Rápido"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().activeQuality().id == "fast"; }));
    ASSERT_TRUE(run.showsSoon("1/10"));
    backend.post("/ai/_dev/pace", R"({"pace_ms": 400})");
    ask(run, "Explique a segunda lei de Newton");
    ASSERT_TRUE(run.waitFor([&] {
      const auto& m = screen.controller().messages();
      return !m.empty() && m.back().role == ChatRole::assistant && !m.back().content.empty();
    }));
    ASSERT_TRUE(run.tap("ai-stop"));
    ASSERT_TRUE(run.waitFor([&] { return !screen.controller().isLoading(); }));
    ASSERT_TRUE(run.showsSoon("0/10")) << "charged for its text, at once";
    const auto left = screen.controller().creditsRemaining();
    ASSERT_TRUE(left);
    EXPECT_GT(*left, 0) << "a stopped answer is not charged in full";
    EXPECT_LT(*left, 150);
    EXPECT_FALSE(screen.controller().creditsExhausted());
    backend.post("/ai/_dev/pace", R"({"pace_ms": 0})");
    run.awaitLayout();
    shootWidths(run, "ai-stopped-with-text", {width}, {"Pexaro AI"});
  });
}

// "Perguntar à Pexaro AI" in the command palette: the question typed there waits in the chat's
// message box, unsent.
TEST_P(AiChatWalk, ThePalettesQuestionWaitsInTheMessageBox) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "ai-palette", aiWalkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    auto paletteOpen = [&] {
      return findWidget(run.window(), [](Gtk::Widget& w) {
               return w.get_mapped() && dynamic_cast<CommandPaletteView*>(&w);
             }) != nullptr;
    };
    ASSERT_TRUE(run.pressKey(GDK_KEY_k, GDK_CONTROL_MASK));
    ASSERT_TRUE(run.waitFor(paletteOpen));
    run.settle(250);
    ASSERT_TRUE(run.typeKeys("o que é pH?"));
    ASSERT_TRUE(run.showsSoon("Perguntar à Pexaro AI"));
    run.shot("ai-palette-question", 150);
    ASSERT_TRUE(run.tap("Perguntar à Pexaro AI"));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    AiChatScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (screen = aiScreen(run)) != nullptr; }));
    EXPECT_EQ(screen->inputBar().text(), "o que é pH?");
    EXPECT_TRUE(screen->controller().messages().empty()) << "nothing is sent by itself";
    run.awaitLayout();
    shootWidths(run, "ai-palette-chat", {width}, {"COMEÇAR POR"});
  });
}

// An answer's inline code is the chat's purple box and its link the chat's link: purple, gold
// and underlined under the pointer, and a click on it opens the bank.
TEST_P(AiChatWalk, AnAnswersCodeAndLinkAreTheChats) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "ai-code-link", aiWalkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    AiChatScreen& screen = openChat(run);
    ask(run, "Qual ordenação usar na OBI?");
    ASSERT_TRUE(run.waitFor([&] { return turnDone(screen); }, std::chrono::seconds(60)));
    aichat::AiLink* link = nullptr;
    Gtk::Label* code = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      link = dynamic_cast<aichat::AiLink*>(run.named("ai-link"));
      code = dynamic_cast<Gtk::Label*>(run.named("ai-inline-code"));
      return link && code;
    }));
    EXPECT_EQ(std::string(code->get_text()), "std::sort");
    EXPECT_EQ(std::string(link->label().get_text()), "as questões da OBI no banco");
    run.reveal(*link);
    run.awaitLayout();
    shootWidths(run, "ai-code-link", {width}, {"Pexaro AI"});
    // The pointer over the link, as a hand moves it there.
    GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
    int x = 0, y = 0, ox = 0, oy = 0;
    ASSERT_TRUE(link->translate_coordinates(run.window(), link->get_allocated_width() / 2,
                                            link->get_allocated_height() / 2, x, y));
    gdk_window_get_origin(top, &ox, &oy);
    const xinput::Mark moved = xinput::move(top, ox + x, oy + y);
    ASSERT_TRUE(run.waitFor([&] { return xinput::handled(moved) && link->hovered(); }));
    run.shot("ai-link-hover", 150);
    ASSERT_TRUE(
        run.clickAt(*link, link->get_allocated_width() / 2.0, link->get_allocated_height() / 2.0));
    EXPECT_TRUE(run.waitForLocation("/questions"));
  });
}

// A back press while the history panel is still coming in closes the panel, through each way the
// app takes one, and the chat stays. Wide: the panel open from the chat's first frame, before its
// remembered state is read, and again as the bar's button brings it back; narrow: the drawer
// sliding in from its button.
TEST_P(AiChatWalk, ABackPressWhileTheHistoryPanelComesInClosesIt) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 900;
  runApp(home, backend, "ai-back-panel", aiWalkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    enum class Way { altLeft, barButton, mouseBack };
    struct Round {
      Way way;
      bool fromToggle;  // the panel brought in by the bar's button, else by the chat's opening
    };
    std::vector<Round> rounds;
    if (wide)
      for (Way way : {Way::altLeft, Way::barButton, Way::mouseBack}) rounds.push_back({way, false});
    for (Way way : {Way::altLeft, Way::barButton, Way::mouseBack})
      // The narrow drawer covers the bar: its back button is not there to press.
      if (wide || way != Way::barButton) rounds.push_back({way, true});
    for (const Round& round : rounds) {
      SCOPED_TRACE(std::to_string(int(round.way)) + (round.fromToggle ? " toggle" : " opening"));
      run.router().push("/ai-chat");
      AiChatScreen* screen = nullptr;
      ASSERT_TRUE(run.waitFor([&] { return (screen = aiScreen(run)) != nullptr; }));
      if (round.fromToggle) {
        // Once the chat has settled with its remembered state: closed, then brought in.
        run.awaitLayout();
        run.settle(300);
        if (screen->historyOpen()) {
          ASSERT_TRUE(run.tap("ai-history-close"));
          ASSERT_TRUE(run.waitFor([&] { return !screen->historyOpen(); }));
          run.awaitLayout();
        }
        ASSERT_TRUE(run.tap("ai-history-toggle"));
        // The tap has been taken (the panel starts to come in) before the back press.
        ASSERT_TRUE(run.waitFor([&] { return screen->historyOpen(); }));
      } else {
        ASSERT_TRUE(screen->historyOpen()) << "open from the first frame of a wide chat";
      }
      // At once, while it comes in.
      switch (round.way) {
        case Way::altLeft:
          ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
          break;
        case Way::barButton:
          ASSERT_TRUE(run.tap("ai-back"));
          break;
        case Way::mouseBack: {
          // Over the message box, whose text field keeps every other press; narrow, over the
          // drawer that covers it.
          Gtk::Widget* at = run.named(wide ? "ai-input" : "ai-history-drawer");
          ASSERT_NE(at, nullptr);
          ASSERT_TRUE(run.clickAt(*at, at->get_allocated_width() / 2.0, 20, 8));
          break;
        }
      }
      ASSERT_TRUE(run.waitFor([&] { return !screen->historyOpen(); }));
      run.awaitLayout();
      EXPECT_EQ(run.location(), "/ai-chat");
      EXPECT_EQ(aiScreen(run), screen) << "the same chat on screen";
      EXPECT_TRUE(run.waitFor([&] {
        return run.named(wide ? "ai-history-panel" : "ai-history-barrier") == nullptr;
      })) << "the panel went";
      if (round.fromToggle) {
        // With the panel closed the next back leaves.
        ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
      } else {
        // Left with the panel open, so that the chat opens with it again.
        ASSERT_TRUE(run.tap("ai-history-toggle"));
        ASSERT_TRUE(run.waitFor([&] { return screen->historyOpen(); }));
        run.router().go("/hoje");
      }
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      run.settle(300);
    }
  });
}

TEST_P(AiChatWalk, TheUnlockIsCelebratedOnceFromTodaysEntryDialogs) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  AppRunOptions options = aiWalkOptions(width);
  options.aiUnlockSeen = false;
  std::string key;
  runApp(home, backend, "ai-unlock", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(run.showsSoon("PEXARO AI LIBERADO!")) << "level 15, never celebrated here";
    const auto uid = aiCurrentUserId();
    ASSERT_TRUE(uid);
    key = "ai_unlock_celebrated_" + *uid;
    // The mark is kept before the dialog is seen: closing the app now would not show it again.
    EXPECT_FALSE(AiUnlockService::instance().shouldCelebrate());
    EXPECT_TRUE(
        run.waitFor([&] { return readPreferencesFile(home.preferencesFile()).value(key, false); }));
    shootWidths(run, "ai-unlock", {width},
                {"Nível 5 alcançado", "Monte simulados na conversa", "Conversar agora"});
    ASSERT_TRUE(run.tap("ai-unlock-chat"));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    EXPECT_FALSE(run.shows("PEXARO AI LIBERADO!"));
    const auto& stack = run.router().stack();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2].location, "/hoje") << "the chat went over Today";
    ASSERT_TRUE(run.waitFor([&] { return aiScreen(run) != nullptr; }));
  });
  // The next start of the app, still signed in: the mark is read from the device.
  runApp(home, backend, "ai-unlock-again", options, [&](AppRun& run) {
    auto celebrated = run.recordShown("PEXARO AI LIBERADO!");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(run.waitFor([] { return AiUnlockService::instance().isUnlocked(); }));
    EXPECT_FALSE(AiUnlockService::instance().shouldCelebrate()) << "the mark is read from disk";
    auto* shell = dynamic_cast<MainNavigationScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return dynamic_cast<MainNavigationScreen*>(&w) != nullptr;
    }));
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(
        run.waitFor([&] { return shell->entryChain() && shell->entryChain()->runs() > 0; }));
    EXPECT_FALSE(celebrated->seen());
  });
}

// A cycle question answered with a plan: its card, the review sheet from "Revisar e aplicar",
// and the new group in her cycle once applied.
TEST_P(AiChatWalk, ACyclePlanIsReviewedAndAppliedFromItsCard) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "ai-cycle-plan", aiWalkOptions(width), [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 0})");
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    AiChatScreen& screen = openChat(run);
    ASSERT_TRUE(run.showsSoon("COMEÇAR POR"));
    // The tutor asks leave before its plan may change her cycle; denied, the plan stays hidden.
    ask(run, "Quero criar um ciclo de estudos para a OBF");
    ASSERT_TRUE(run.waitFor([&] { return turnDone(screen); }));
    ASSERT_TRUE(run.showsSoon("Posso criar um grupo no seu ciclo de estudos?"));
    EXPECT_TRUE(run.shows("Sempre permitir"));
    EXPECT_FALSE(run.shows("Revisar e aplicar")) << "the plan shows before the leave";
    run.awaitLayout();
    shootWidths(run, "ai-permission-pending", {width}, {"Negar", "Permitir"});
    ASSERT_TRUE(run.tap("ai-permission-deny"));
    ASSERT_TRUE(run.showsSoon("Você recusou"));
    EXPECT_FALSE(run.shows("Revisar e aplicar"));

    // Asked again, "Permitir" clears this plan only.
    const std::size_t before = screen.controller().messages().size();
    ask(run, "Quero criar um ciclo de estudos para a OBF");
    ASSERT_TRUE(run.waitFor(
        [&] { return screen.controller().messages().size() >= before + 2 && turnDone(screen); }));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("ai-permission-once").size() == 1; }));
    ASSERT_TRUE(run.tap("ai-permission-once"));
    ASSERT_TRUE(run.showsSoon("Aplicado"));
    ASSERT_TRUE(screen.controller().currentStudyCyclePlan()) << "the reply carried a plan";
    ASSERT_TRUE(run.showsSoon("Novo ciclo"));
    EXPECT_TRUE(run.showsSoon("OBF 2025 — Nível 2"));
    EXPECT_TRUE(run.shows("4 matérias"));
    EXPECT_TRUE(run.shows("9 conteúdos"));
    run.awaitLayout();
    shootWidths(run, "ai-cycle-plan", {width}, {"Revisar e aplicar", "Pronto"});

    ASSERT_TRUE(run.tap("ai-review-plan"));
    ASSERT_TRUE(run.showsSoon("Sugestão da Pexaro AI, nada é aplicado sem você aceitar",
                              std::chrono::seconds(20)));
    run.awaitLayout();
    shootWidths(run, "ai-cycle-plan-review", {width}, {"Sugestão da Pexaro AI"});
    ASSERT_TRUE(run.tap("plan-apply"));
    auto hasGroup = [] {
      const auto& state = StudyCycleService::instance().stateNotifier.value();
      if (!state) return false;
      for (const auto& g : state->groups)
        if (g.label == "OBF 2025 — Nível 2") return true;
      return false;
    };
    ASSERT_TRUE(run.waitFor(hasGroup, std::chrono::seconds(30))) << "the group reached her cycle";
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Sugestão da Pexaro AI"); }))
        << "the sheet closed";
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    // The cycle asks first how she left the pass she finished this morning; not now.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?", std::chrono::seconds(20)));
    ASSERT_TRUE(run.tap("checkin-later"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Como você saiu desse conteúdo?"); }));

    // Back in the chat, the applied plan says so and offers no second apply.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    ASSERT_TRUE(run.showsSoon("Proposta aplicada no seu ciclo"));
    EXPECT_FALSE(run.shows("Revisar e aplicar"));
    EXPECT_FALSE(run.shows("Pronto"));
    run.awaitLayout();
    shootWidths(run, "ai-cycle-plan-applied", {width}, {"Proposta aplicada no seu ciclo"});
  });

  // Opened again another day, the conversation keeps the plan applied; a new plan for her
  // cycle reads its one subject in the singular.
  runApp(home, backend, "ai-cycle-plan-again", aiWalkOptions(width), [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 0})");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(300);
    AiChatScreen& screen = openChat(run);
    if (!screen.historyOpen()) {
      ASSERT_TRUE(run.tap("ai-history-toggle"));
      ASSERT_TRUE(run.waitFor([&] { return screen.historyOpen(); }));
    }
    ASSERT_TRUE(run.tap("ai-history-tile"));
    ASSERT_TRUE(run.showsSoon("Proposta aplicada no seu ciclo"));
    EXPECT_FALSE(run.shows("Revisar e aplicar"));
    if (width < 900) {
      ASSERT_TRUE(run.waitFor([&] { return !screen.historyOpen(); }))
          << "the drawer closes on a pick";
    }

    const std::size_t before = screen.controller().messages().size();
    ask(run, "Quero ajustar os pesos do meu ciclo");
    ASSERT_TRUE(run.waitFor(
        [&] { return screen.controller().messages().size() >= before + 2 && turnDone(screen); }));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("ai-permission-once").size() == 1; }));
    ASSERT_TRUE(run.tap("ai-permission-once"));
    ASSERT_TRUE(run.showsSoon("Novos conteúdos"));
    EXPECT_TRUE(run.showsSoon("1 matéria"));
    EXPECT_FALSE(run.shows("1 matérias"));
    EXPECT_TRUE(run.shows("2 conteúdos"));
    EXPECT_TRUE(run.shows("Revisar e aplicar")) << "the new plan waits for its own review";
    EXPECT_FALSE(run.shows("Proposta aplicada no seu ciclo"))
        << "only the newest plan shows its card";
    run.awaitLayout();
    shootWidths(run, "ai-cycle-plan-adjust", {width}, {"1 matéria", "Revisar e aplicar"});
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, AiChatWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
