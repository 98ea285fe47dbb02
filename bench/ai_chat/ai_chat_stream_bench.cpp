// The chat's message list while an answer streams in (needs a display: xvfb-run).
//   stream: 29 earlier messages and a 20 KB answer arriving in 40-byte pieces; each frame
//   appends a piece to the last message, re-binds its row on the lazily built list, keeps the
//   list at its bottom, lays out what changed and draws the window. p99_ms must stay under
//   16.7 ms.
//   anchor: the same 30 messages, finished, drawn frame after frame at the bottom of the list
//   (nothing changes): the cost of plain drawing.
// The single pass a test tree runs (PEXARO_BENCH_ONCE) streams a tenth of the answer.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "bench_once.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/ai/widgets/ai_chat_views.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
using pexaro::bench::FrameStats;
using pexaro::bench::ScrollStage;

constexpr int kWidth = 900, kHeight = 820;

std::string answerText(size_t bytes) {
  std::string s;
  for (int part = 1; s.size() < bytes; ++part) {
    const std::string n = std::to_string(part);
    s += "## Passo " + n + ": energia mecânica\n\n";
    s += "No passo " + n +
         " usamos a **conservação da energia**: \\(E = \\frac{1}{2}mv^2 + mgh\\), "
         "com atrito desprezível.\n\n";
    s += "$$\n\\begin{aligned}\nE_i &= m g h_" + n +
         " \\\\\nE_f &= \\tfrac{1}{2} m v^2\n\\end{aligned}\n$$\n\n";
    s += "| Grandeza | Símbolo | Unidade |\n|---|---|---|\n| Massa | \\(m\\) | kg |\n"
         "| Altura | \\(h\\) | m |\n\n";
    s += "```python\ndef velocidade(h):\n    return (2 * 9.8 * h) ** 0.5  # passo " + n +
         "\n```\n\n";
    s += "- confira as unidades\n- desenhe o diagrama\n\n";
  }
  return s.substr(0, bytes);
}

std::vector<ChatMessage> earlierMessages() {
  std::vector<ChatMessage> out;
  for (int i = 0; i < 29; ++i) {
    ChatMessage m;
    m.timestamp = DateTime::fromEpochMs(1'760'000'000'000 + i * 60'000, true);
    if (i % 2 == 0) {
      m.role = ChatRole::user;
      m.content = "Pode me explicar a questão " + std::to_string(i / 2 + 1) +
                  " de cinemática com um exemplo numérico?";
    } else {
      m.role = ChatRole::assistant;
      m.content = answerText(900);
      m.steps = {{"context", "Lendo seu contexto"}, {"writing", "Escrevendo a explicação"}};
      m.thinkingMs = 2400;
    }
    out.push_back(std::move(m));
  }
  return out;
}

struct ChatList {
  std::vector<ChatMessage> messages;
  void bind(Gtk::Widget& row, int i) {
    aichat::BubbleContext c;
    c.layout = aichat::AiLayout::wide;
    row.set_margin_top(14);
    static_cast<aichat::ChatBubbleRow&>(row).show(messages[static_cast<size_t>(i)], i, c);
  }
  LazyList list{{[this] { return static_cast<int>(messages.size()); },
                 [] { return Gtk::make_managed<aichat::ChatBubbleRow>(); },
                 [this](Gtk::Widget& row, int i) { bind(row, i); }},
                160};
  // The earlier messages and, last, the answer: streaming (empty, its steps shown) or whole.
  ChatList(bool streaming, const std::string& content) {
    messages = earlierMessages();
    ChatMessage answer;
    answer.role = ChatRole::assistant;
    answer.isProcessing = streaming;
    answer.timestamp = DateTime::fromEpochMs(1'760'100'000'000, true);
    if (streaming)
      answer.steps = {{"context", "Lendo seu contexto"}, {"writing", "Escrevendo a explicação"}};
    else
      answer.content = content;
    messages.push_back(std::move(answer));
    list.setPadding({8, 16, 16});
    list.setMaxContentWidth(860);
  }
  void toBottom() {
    auto adj = list.get_vadjustment();
    adj->set_value(adj->get_upper() - adj->get_page_size());
  }
};

void BM_ChatStream(benchmark::State& state) {
  const std::string text = answerText(pexaro::bench::runOnce() ? 2000 : 20000);
  FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChatList chat(true, "");
    ScrollStage stage(chat.list, kWidth, kHeight);
    chat.list.flush();
    chat.toBottom();
    pexaro::bench::settle(50);
    stage.frame();
    state.ResumeTiming();
    const int last = static_cast<int>(chat.messages.size()) - 1;
    for (size_t at = 0; at < text.size(); at += 40) {
      pexaro::bench::timed(&stats, [&] {
        chat.messages.back().content.append(text, at, 40);
        // As the screen does: the row in view is bound again in place.
        if (Gtk::Widget* row = chat.list.rowFor(last))
          chat.bind(*row, last);
        else
          chat.list.itemChanged(last);
        chat.list.remeasure();
        pexaro::bench::runPending();
        chat.toBottom();
        stage.frame();
      });
    }
    ++passes;
  }
  stats.report(state, passes);
}
BENCHMARK(BM_ChatStream)->Iterations(pexaro::bench::iterations(2))->Unit(benchmark::kMillisecond);

void BM_ChatStreamAnchor(benchmark::State& state) {
  const std::string text = answerText(pexaro::bench::runOnce() ? 2000 : 20000);
  FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChatList chat(false, text);
    ScrollStage stage(chat.list, kWidth, kHeight);
    chat.list.flush();
    pexaro::bench::settle(100);
    chat.toBottom();
    pexaro::bench::settle(100);
    state.ResumeTiming();
    for (size_t at = 0; at < text.size(); at += 40) {
      pexaro::bench::timed(&stats, [&] {
        pexaro::bench::runPending();
        chat.toBottom();
        stage.frame();
      });
    }
    ++passes;
  }
  stats.report(state, passes);
}
BENCHMARK(BM_ChatStreamAnchor)
    ->Iterations(pexaro::bench::iterations(2))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "ai_chat_stream_bench");
}
