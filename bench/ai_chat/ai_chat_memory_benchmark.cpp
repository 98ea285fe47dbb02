// What the chat keeps of its answers: the real app against pexaro-devbackend's tutor, 100
// answers streamed into one conversation, "Nova conversa", 100 more, then the chat left for
// Today. Reads the app's resident size and its live heap (malloc's bytes in use) as it goes.
// The figures to read: the growth per answer within a conversation (bounded) and what a new
// conversation and leaving the chat give back (flat).
//   tests/support/own_display.sh <tree>/bench/ai_chat_memory_benchmark
//   (PEXARO_CHAT_ANSWERS: answers per conversation, 100 unless set)
// Writes the table to <tree>/bench-output/ai_chat_memory.md.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

// Unset, non-numeric, zero and negative values all fall back to 100, since atoi gives 0 for text
// that does not start with a number; "25x" counts as 25.
int answersPerConversation() {
  const char* s = std::getenv("PEXARO_CHAT_ANSWERS");
  return s && std::atoi(s) > 0 ? std::atoi(s) : 100;
}

// The kernel gives VmRSS in kB. atof skips the blanks after the colon and stops at the unit, so
// "VmRSS:  204800 kB" becomes 200.0. With no such line the result is 0, which would show in the
// table as a plain figure.
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.substr(6).c_str()) / 1024.0;
  return 0;
}

// Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
// are added; with uordblks alone a big buffer would not show.
double liveHeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// One row of the table. The field order matters: the test fills a Reading by position, and writes
// and reads the file in this same order.
struct Reading {
  std::string when;
  int answers = 0;
  double rss = 0, heap = 0;
  long widgets = 0, toplevels = 0;
};

// Widgets in the window's tree and windows of the app (menus, popovers, tooltips included).
long widgetsUnder(GtkWidget* w) {
  // Starts at one for the widget itself, and the recursion adds each child's own total: a box
  // holding two labels gives 3. forall also visits a container's internal children, which foreach
  // would skip.
  long n = 1;
  if (GTK_IS_CONTAINER(w))
    gtk_container_forall(
        GTK_CONTAINER(w),
        +[](GtkWidget* child, gpointer count) {
          *static_cast<long*>(count) += widgetsUnder(child);
        },
        &n);
  return n;
}

std::string table(const std::vector<Reading>& rows) {
  std::string out =
      "| when | answers streamed | resident MB | live heap MB | widgets in the window | windows "
      "|\n|---|---|---|---|---|---|\n";
  for (const auto& r : rows)
    out += fmt::format("| {} | {} | {:.1f} | {:.1f} | {} | {} |\n", r.when, r.answers, r.rss,
                       r.heap, r.widgets, r.toplevels);
  return out;
}

AiChatScreen* chatScreen(AppRun& run) {
  return dynamic_cast<AiChatScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<AiChatScreen*>(&w) != nullptr;
  }));
}

// Topics the tutor answers with formulas, tables and code.
const std::vector<std::string>& questions() {
  static const std::vector<std::string> q{"Como uso a equação de Torricelli no MRUV?",
                                          "Explique as leis de Newton",
                                          "Como aplico a lei de Ohm?",
                                          "Resolva com Bhaskara x² - 5x + 6",
                                          "Como faço estequiometria?",
                                          "Probabilidade com dois dados",
                                          "Propriedades do logaritmo",
                                          "Mostre uma busca binária em C++",
                                          "Fibonacci em Python",
                                          "Trigonometria no triângulo retângulo"};
  return q;
}

TEST(AiChatMemoryBenchmark, AnswersKeptWithinAConversationAndGivenBackAfter) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(3600);
  const int perConversation = answersPerConversation();
  // The run's body hands its readings to the table only through this file.
  const auto out = std::filesystem::path(home.root()) / "readings";
  runApp(home, backend, "ai-chat-memory", options, [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 2})");
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    run.router().push("/ai-chat");
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    AiChatScreen* screen = nullptr;
    // The condition also stores the screen it finds. The pointer is borrowed and serves until the
    // chat is left, so the last reading does not go through it.
    ASSERT_TRUE(run.waitFor([&] { return (screen = chatScreen(run)) != nullptr; }));
    ASSERT_TRUE(run.showsSoon("COMEÇAR POR"));
    std::ofstream readings(out);
    int streamed = 0;
    auto read = [&](const std::string& when) {
      run.settle(1500);  // what the last step set off comes to rest
      // The list belongs to the caller but the windows in it do not, so only the list is freed.
      GList* tops = gtk_window_list_toplevels();
      const Reading r{when,
                      streamed,
                      residentMb(),
                      liveHeapMb(),
                      widgetsUnder(GTK_WIDGET(run.window().gobj())),
                      static_cast<long>(g_list_length(tops))};
      g_list_free(tops);
      readings << r.when << '\t' << r.answers << '\t' << r.rss << '\t' << r.heap << '\t'
               << r.widgets << '\t' << r.toplevels << '\n';
      // Flushed each time, so the rows already taken are in the file even if a later step stops
      // the run.
      readings.flush();
      fmt::print("{}", table({r}));
    };
    // A failed ASSERT returns from this lambda only, so the loop that calls it has to check
    // HasFatalFailure before going on.
    auto ask = [&](const std::string& question) {
      if (streamed % 4 == 0) backend.post("/ai/_dev/refund", "{}");
      const auto before = screen->controller().messages().size();
      ASSERT_TRUE(run.type("ai-input", question));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
      ASSERT_TRUE(run.waitFor(
          [&] {
            // The question and its answer add two messages: with 4 before, at least 6 are needed.
            // Without the count, the previous finished answer could satisfy the wait before the
            // new one has begun.
            const auto& m = screen->controller().messages();
            return !screen->controller().isLoading() && m.size() >= before + 2 &&
                   m.back().role == ChatRole::assistant && !m.back().content.empty();
          },
          std::chrono::seconds(60)))
          << "answer " << streamed + 1 << " did not arrive";
      ++streamed;
    };
    read("chat open, empty");
    for (int conversation = 0; conversation < 2; ++conversation) {
      for (int i = 0; i < perConversation; ++i) {
        ask(questions()[static_cast<size_t>(streamed) % questions().size()]);
        if (HasFatalFailure()) return;
        // With 100 answers this reads at 10, 25, 50, 75 and 100, which makes 13 rows in all with
        // the three readings outside the loop. A count that is not a multiple of 25 gets no
        // reading at its last answer, unless it is 10.
        if (i + 1 == 10 || (i + 1) % 25 == 0)
          read(fmt::format("conversation {}, answer {}", conversation + 1, i + 1));
      }
      if (conversation == 0) {
        ASSERT_TRUE(run.tap("Nova conversa"));
        ASSERT_TRUE(run.showsSoon("COMEÇAR POR"));
        read("after \"Nova conversa\"");
      }
    }
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    read("chat left for Hoje");
  });
  std::vector<Reading> rows;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    Reading r;
    const auto a = line.find('\t');
    // The label contains spaces, so it is cut at the first tab; the numbers after it can then be
    // split on whitespace.
    r.when = line.substr(0, a);
    std::istringstream f(line.substr(a + 1));
    f >> r.answers >> r.rss >> r.heap >> r.widgets >> r.toplevels;
    rows.push_back(r);
  }
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "bench-output";
  std::filesystem::create_directories(dir);
  // The temporary stream replaces any earlier table and is closed at the end of this statement.
  std::ofstream(dir / "ai_chat_memory.md") << table(rows);
  fmt::print("\n{}", table(rows));
}

}  // namespace
}  // namespace pexaro::test
