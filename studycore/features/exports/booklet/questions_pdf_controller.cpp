/*
 * Turns a question list, an exam or an answer key into a booklet request and hands it to the PDF
 * service. The two question banks share one path: fetch the pages still missing, ask how many
 * questions to include, load the student's profile, convert and generate. Exams and answer keys
 * skip the count and take everything. These steps are coroutines holding a plain reference to the
 * widget that asked, so after a wait they check a shared flag before touching that widget again.
 */
#include "features/exports/booklet/questions_pdf_controller.h"

#include <gtkmm.h>

#include <any>
#include <ctime>
#include <map>
#include <memory>

#include "core/log/log.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/booklet/questions_pdf_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/simulation_answer_key.h"

namespace pexaro {

namespace {

using canvas::Radii;
using canvas::roundedRect;
using canvas::setColour;

constexpr char32_t kBookletIcon = 0xE0CC;   // file-text
constexpr char32_t kAllIcon = 0xE529;       // layers-3
constexpr char32_t kChevronRight = 0xE06F;  // chevron-right
// One-off: the booklet sheet's lilac.
const Color kPurple(palette::kBrandPurple), kLightPurple(0xFFB57CCB), kWhite(palette::kWhite),
    kSecondary(palette::kSecondaryText), kPanel(palette::kPanel), kTile(palette::kTile),
    kTileHover(palette::kTileBorder);

// Whether the screen that asked is still shown: dropped with its widget.
class Mounted {
 public:
  // The destroy callback gets its own heap copy of the shared flag, which it clears and then
  // deletes. The flag therefore outlives the widget for as long as any copy of this object does,
  // and this object may also go first. It tracks destruction, not hiding: a hidden widget still
  // counts as mounted.
  explicit Mounted(Gtk::Widget& w) : flag_(std::make_shared<bool>(true)) {
    w.add_destroy_notify_callback(new std::shared_ptr<bool>(flag_), [](void* data) -> void* {
      auto* f = static_cast<std::shared_ptr<bool>*>(data);
      **f = false;
      delete f;
      return nullptr;
    });
  }
  explicit operator bool() const { return *flag_; }

 private:
  std::shared_ptr<bool> flag_;
};

// The defaults are what gets printed when there is no profile or it cannot be loaded.
struct ProfileData {
  std::string name = "Aluno";
  std::string username;  // none: no handle printed
};

// A booklet can do without a profile, so a failure here is absorbed and never reaches the caller.
Task<ProfileData> loadProfile() {
  ProfileData out;
  try {
    auto p = co_await UserProfileService::instance().getProfile();
    if (p) {
      out.name = p->name;
      out.username = p->username;
    }
  } catch (const std::exception&) {
    // Starts again from the defaults, so a failure partway cannot leave a mixture of real and
    // default fields.
    out = ProfileData{};
  }
  co_return out;
}

PdfLocalTime localNow() {
  return pdfStudyDayNow();
}

// With seconds at 0 the message keeps the default duration of its options.
void toastInfo(Gtk::Widget& context, const std::string& text, int seconds = 0) {
  AppMessageOptions options;
  if (seconds > 0) options.duration = std::chrono::seconds(seconds);
  AppMessage::info(context, text, options);
}

// The first message uses the widget at once, so callers check their own flag just before calling.
// The flag is taken by value and lives in the coroutine, where it guards the error message after
// the long wait.
Task<void> generate(Gtk::Widget& context, Mounted mounted, QuestionsPdfConfig config) {
  toastInfo(context, "Gerando PDF com " + std::to_string(config.questions.size()) + " questões...",
            3);
  bool failed = false;
  try {
    co_await QuestionsPdfService::generateAndShow(std::move(config));
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed && mounted)
    AppMessage::error(context, "Não foi possível gerar o PDF. Tente novamente.");
}

// The line count only picks a mode: 1 gives a single line cut with an ellipsis, anything else
// gives wrapping text.
Gtk::Label* label(const std::string& text, double size, int weight, Color colour, int lines = 1) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  s.wrap = lines != 1;
  s.ellipsize = lines == 1;
  return styledLabel(text, s);
}

// Builds the bottom sheet form of the choice. Tapping an option closes the sheet at once with that
// option's count as its result, while the cancel button closes it with no value; showPdfCountSheet
// tells the two apart by that.
Gtk::Widget* countSheet(const std::vector<PdfCountOption>& options) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  panel->set_name("pdf-count-sheet");
  panel->setPadding(EdgeInsets{20, 10, 20, 24});
  panel->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h + 24, Radii{24, 24, 0, 0});
    setColour(cr, kPanel);
    cairo_fill(cr);
  });
  auto* grab = sheetGrabber(palette::kWhiteA40, 38);
  grab->set_margin_bottom(6);
  panel->box().pack_start(*grab, Gtk::PACK_SHRINK);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(34, 34);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 10);
    setColour(cr, kPurple.withOpacity(0.18));
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(kBookletIcon, 17, kLightPurple);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  head->pack_start(*tile, Gtk::PACK_SHRINK);
  head->pack_start(*label("Gerar PDF", 18, 700, kWhite), Gtk::PACK_SHRINK);
  panel->box().pack_start(*head, Gtk::PACK_SHRINK);
  panel->box().pack_start(
      *label("Quantas questões deseja incluir no PDF?", 13.5, 400, kSecondary, 2),
      Gtk::PACK_SHRINK);
  for (const auto& o : options) {
    auto* t = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    t->set_name(o.isAll ? "pdf-count-all" : "pdf-count-option");
    t->setPadding(EdgeInsets{16, 14, 16, 14});
    const bool all = o.isAll;
    t->setPainter([t, all](cairo_t* cr, double w, double h) {
      // Inset by half a unit so that the outline, 1 wide and centred on the path, covers whole
      // pixels instead of blurring across two.
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
      setColour(cr, all ? kPurple.withOpacity(t->hovered() ? 0.26 : 0.18)
                        : (t->hovered() ? kTileHover : kTile));
      // Keeps the path because the "all" tile also strokes it. The other tiles do not, so what is
      // left of the path is dropped at the end.
      cairo_fill_preserve(cr);
      if (all) {
        setColour(cr, kPurple.withOpacity(0.7));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
      cairo_new_path(cr);
    });
    t->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(all ? kAllIcon : kBookletIcon, 20, kLightPurple),
        Gtk::PACK_SHRINK);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->pack_start(*label(o.label, 14.5, all ? 600 : 500, all ? kLightPurple : kWhite),
                    Gtk::PACK_SHRINK);
    col->pack_start(*label(o.subtitle, 12, 400, kSecondary, 2), Gtk::PACK_SHRINK);
    t->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    t->box().pack_start(*Gtk::make_managed<GlyphIcon>(kChevronRight, 16, palette::kTertiaryText),
                        Gtk::PACK_SHRINK);
    t->setHoverable(true);
    // The painter reads the hover state only while drawing, so a change of state has to ask for a
    // redraw.
    t->signalHover().connect([t](bool) { t->queue_draw(); });
    // Copied out because the loop variable refers to the caller's list, which need not exist when
    // the tap comes.
    const int count = o.count;
    t->setOnTap([t, count] { OverlayHost::closeModalOf(*t, count); });
    panel->box().pack_start(*t, Gtk::PACK_SHRINK);
  }
  auto* cancel = kitButton("Cancelar", KitButtonKind::text, {});
  cancel->setOnTap([cancel] { OverlayHost::closeModalOf(*cancel); });
  panel->box().pack_start(*cancel, Gtk::PACK_SHRINK);
  panel->show_all();
  return panel;
}

// The label inside a kit button, told its new text.
void setButtonText(Gtk::Widget& w, const std::string& text) {
  // Walks down from the button and sets the text on each label it finds, so it suits a button with
  // a single label.
  if (auto* l = dynamic_cast<Gtk::Label*>(&w)) {
    l->set_text(text);
    return;
  }
  if (auto* c = dynamic_cast<Gtk::Container*>(&w))
    for (auto* child : c->get_children()) setButtonText(*child, text);
}

// Builds the desktop form of the choice. Here a tap only marks an option, and the filled button
// closes the dialog with the marked count. The list must hold at least one option, since the last
// one is preselected and its count is written on the button.
Gtk::Widget* countDialog(const std::vector<PdfCountOption>& options) {
  struct State {
    std::vector<PdfCountOption> options;
    size_t picked = 0;
    Gtk::Box* list = nullptr;
    Surface* generate = nullptr;
  };
  auto state = std::make_shared<State>();
  state->options = options;
  state->picked = options.size() - 1;
  state->list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* generate =
      kitButton("Gerar com " + std::to_string(options.back().count), KitButtonKind::filled, {});
  generate->set_name("pdf-count-generate");
  state->generate = generate;
  // The function has to reach itself from the option taps it creates. Those hold it weakly,
  // because a strong reference stored inside the function would keep it alive for ever; the one
  // lasting owner is the tap handler of the generate button.
  auto fill = std::make_shared<std::function<void()>>();
  *fill = [state, weak = std::weak_ptr<std::function<void()>>(fill)] {
    // The children come as a separate vector, so removing them while looping is sound. The rows
    // are rebuilt whole rather than updated, which is how the selected mark moves.
    for (auto* c : state->list->get_children()) state->list->remove(*c);
    for (size_t i = 0; i < state->options.size(); ++i) {
      const auto& o = state->options[i];
      auto* option = Gtk::make_managed<DesktopDialogOption>(
          o.isAll ? kAllIcon : kBookletIcon, kPurple, o.label, o.subtitle, i == state->picked, true,
          [state, i, weak] {
            // Rebuilding removes the very option whose tap is being handled, so it is put off
            // until that handler has returned. The locked pointer keeps the function alive for the
            // delayed call.
            state->picked = i;
            if (auto f = weak.lock()) beforeNextFrame([f] { (*f)(); });
          });
      option->set_name(o.isAll ? "pdf-count-all" : "pdf-count-option");
      state->list->pack_start(*option, Gtk::PACK_SHRINK);
    }
    state->list->show_all();
    // Keeps the number on the button in step with the marked option: with counts 10, 20 and 45 it
    // opens on 45, and marking the second changes it to 20.
    setButtonText(*state->generate,
                  "Gerar com " + std::to_string(state->options[state->picked].count));
  };
  auto* cancel = kitButton("Cancelar", KitButtonKind::text, {});
  cancel->setOnTap([cancel] { OverlayHost::closeModalOf(*cancel); });
  generate->setOnTap([generate, state, fill] {
    (void)fill;  // kept alive with the dialog
    OverlayHost::closeModalOf(*generate, state->options[state->picked].count);
  });
  (*fill)();
  DesktopDialogConfig config;
  config.icon = kBookletIcon;
  config.accent = kPurple;
  config.title = "Gerar PDF";
  config.subtitle = "Quantas questões deseja incluir no PDF?";
  config.child = state->list;
  config.maxWidth = 520;
  config.actions = {cancel, generate};
  auto* dialog = Gtk::make_managed<DesktopDialog>(config);
  dialog->set_name("pdf-count-dialog");
  dialog->show_all();
  return dialog;
}

// The shared path for both banks. Items are pointers to questions, and the converter receives the
// question with its number in the booklet. An empty optional for the rest means the screen already
// holds the whole list. Parameters other than the widget are taken by value, since they must
// survive the waits.
template <typename Item, typename Convert>
Task<void> fromBank(Gtk::Widget& context, std::vector<Item> loaded,
                    std::optional<Task<std::vector<Item>>> rest, std::string title,
                    PdfSourceContext source, Convert convert) {
  Mounted mounted(context);
  if (loaded.empty()) {
    toastInfo(context, "Nenhuma questão disponível para exportar.");
    co_return;
  }
  // "All" is the whole list, not the page on screen: the pages not loaded yet are fetched first,
  // up to the booklet's limit (one more tells a cut list from one of exactly that size).
  PdfListReach reach = PdfListReach::whole;
  if (rest) {
    toastInfo(context, "Buscando as questões da lista...");
    try {
      std::vector<Item> all = co_await std::move(*rest);
      if (all.size() > static_cast<size_t>(kPdfMaxQuestions)) {
        all.resize(kPdfMaxQuestions);
        reach = PdfListReach::cut;
      }
      // The fetched list replaces the one on screen only if it is at least as long. With 40
      // questions on screen and 30 fetched, the 40 stay.
      if (all.size() >= loaded.size()) loaded = std::move(all);
    } catch (...) {
      // Offline or refused: the booklet still prints what the screen holds, and says so.
      debugLog("booklet: the rest of the list is unavailable");
      reach = PdfListReach::loaded;
    }
    // The fetch may have taken a while, and the count sheet about to open needs a living widget.
    if (!mounted) co_return;
  }
  auto k = co_await showPdfCountSheet(context, static_cast<int>(loaded.size()), reach);
  // No value means the sheet was closed without a choice, and nothing is generated or reported.
  if (!k || !mounted) co_return;
  // The count cannot run past the questions actually held, whatever the sheet returned.
  const size_t take = std::min<size_t>(*k, loaded.size());
  ProfileData profile = co_await loadProfile();
  if (!mounted) co_return;
  QuestionsPdfConfig config;
  config.title = std::move(title);
  config.studentName = profile.name;
  config.username = profile.username;
  config.generatedAt = localNow();
  config.sourceContext = source;
  for (size_t i = 0; i < take; ++i)
    config.questions.push_back(convert(*loaded[i], static_cast<int>(i + 1)));
  co_await generate(context, mounted, std::move(config));
}

}  // namespace

// Shows the dialog where the desktop form applies and the bottom sheet elsewhere, then waits for
// either to close. The widget is used only before the wait, so callers must check for themselves
// that it still exists afterwards.
Task<std::optional<int>> showPdfCountSheet(Gtk::Widget& context, int loaded, PdfListReach reach) {
  const auto options = pdfCountOptions(loaded, reach);
  PushResult result;
  if (DesktopDialog::applies(context)) {
    auto* dialog = dynamic_cast<DesktopDialog*>(countDialog(options));
    result = DesktopDialog::show(context, *dialog);
  } else {
    auto* host = OverlayHost::of(context);
    // With no overlay host there is nowhere to show the sheet; callers see the same result as a
    // cancel.
    if (!host) co_return std::nullopt;
    result = host->showSheet(*countSheet(options), SheetOptions{});
  }
  std::any value = co_await result;
  // The pointer form of the cast gives null for an empty or different value instead of throwing,
  // so a dismissal falls through to none.
  if (const auto* n = std::any_cast<int>(&value)) co_return *n;
  co_return std::nullopt;
}

Task<void> QuestionsPdfController::fromOlympiads(Gtk::Widget& context,
                                                 const QuestionsController& list) {
  std::optional<Task<std::vector<QuestionPtr>>> rest;
  // One more than the limit is asked for, which is what lets fromBank see that a list was cut.
  // When nothing is missing the optional stays empty and no fetch takes place.
  if (list.hasMore()) rest.emplace(list.allQuestions(kPdfMaxQuestions + 1));
  auto toPdf = [](const QuestionModel& q, int n) { return PdfQuestion::fromQuestionModel(q, n); };
  co_await fromBank(context, list.questions(), std::move(rest), "Banco de Questões",
                    PdfSourceContext::olimpiadas, toPdf);
}

Task<void> QuestionsPdfController::fromEnem(Gtk::Widget& context, const EnemController& list) {
  std::optional<Task<std::vector<EnemQuestionPtr>>> rest;
  if (list.hasMore()) rest.emplace(list.allQuestions(kPdfMaxQuestions + 1));
  auto toPdf = [](const EnemQuestionModel& q, int n) {
    return PdfQuestion::fromEnemQuestion(q, n);
  };
  co_await fromBank(context, list.questions(), std::move(rest), "Banco de Questões – ENEM",
                    PdfSourceContext::enem, toPdf);
}

Task<void> QuestionsPdfController::fromSimulation(Gtk::Widget& context,
                                                  const SimulationExamController& exam) {
  Mounted mounted(context);
  // The questions and the title are copied before the first wait, and the exam controller is not
  // read after that.
  SimulationQuestionList questions = exam.questions();
  std::string title = exam.title();
  if (questions.empty()) {
    toastInfo(context, "Nenhuma questão no simulado para exportar.");
    co_return;
  }
  ProfileData profile = co_await loadProfile();
  if (!mounted) co_return;
  QuestionsPdfConfig config;
  config.title = std::move(title);
  config.studentName = profile.name;
  config.username = profile.username;
  config.generatedAt = localNow();
  config.sourceContext = PdfSourceContext::simulado;
  // An exam's questions name their olympiad only by id: the catalogue gives its name. Without
  // the catalogue the source line keeps the year alone.
  std::map<std::string, std::string> olympiads;
  try {
    // The short name is preferred and the full name is used when it is empty. If loading fails the
    // map stays empty and the booklet is still made.
    for (const auto& o : co_await OlympiadsService::instance().getList())
      olympiads[o.id] = !o.shortName.empty() ? o.shortName : o.name;
  } catch (const std::exception& e) {
    debugLog("booklet: olympiad catalogue unavailable: {}", e.what());
  }
  if (!mounted) co_return;
  for (size_t i = 0; i < questions.size(); ++i) {
    // An id missing from the catalogue gives an empty name. Using find also avoids adding blank
    // entries, as indexing the map would.
    const auto it = olympiads.find(questions[i]->olympiadId);
    config.questions.push_back(PdfQuestion::fromSimulationQuestion(
        *questions[i], static_cast<int>(i + 1), it != olympiads.end() ? it->second : ""));
  }
  co_await generate(context, mounted, std::move(config));
}

// The key is taken by value, so it stays with the coroutine across the waits. As with an exam
// there is no count to choose, and the booklet carries the same source context as one made from an
// exam.
Task<void> QuestionsPdfController::fromAnswerKey(Gtk::Widget& context,
                                                 SimulationAnswerKeyModel key) {
  Mounted mounted(context);
  if (key.questions.empty()) {
    toastInfo(context, "Nenhuma questão no gabarito para exportar.");
    co_return;
  }
  ProfileData profile = co_await loadProfile();
  if (!mounted) co_return;
  QuestionsPdfConfig config;
  config.title = key.roomTitle + " · gabarito";
  config.studentName = profile.name;
  config.username = profile.username;
  config.generatedAt = localNow();
  config.sourceContext = PdfSourceContext::simulado;
  config.questions = pdfQuestionsFromAnswerKey(key);
  co_await generate(context, mounted, std::move(config));
}

}  // namespace pexaro
