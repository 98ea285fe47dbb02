/*
 * Builds the question menu in two forms and carries out its actions. In a wide window the button
 * shows inline icons for statistics and the AI chat, and its overflow button opens a pop-up with
 * the remaining entries; in a narrow one the overflow button opens a sheet that holds them all.
 * Both forms end in the same static functions of QuestionMenuActions, which need only a context
 * widget and the question data. Those that open a view choose between dialog and sheet again at
 * the moment they run.
 */
#include "features/screens/questions/widgets/question/question_menu.h"

#include <glibmm/main.h>

#include "core/utils/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/report/report_sheet.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/question/question_actions_menu.h"
#include "features/screens/questions/widgets/question/question_report_palette.h"
#include "features/screens/questions/widgets/question/question_statement_rules.h"
#include "features/screens/questions/widgets/shared/community_stats_chart.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_menu_parts.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"

namespace pexaro {

QuestionMenuButton::QuestionMenuButton(QuestionPtr question, QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2), question_(std::move(question)), display_(display) {
  set_name("question-menu");
  set_valign(Gtk::ALIGN_CENTER);
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    // Resizing within one form changes nothing here, so the buttons are remade only when the form
    // differs. builtWide_ is empty until the first rebuild, and an empty optional differs from
    // both true and false.
    if (builtWide_ != dialogApplies(*this)) rebuild();
  });
  displayChanged_ = display_.addListener([this] { rebuild(); });
  rebuild();
}

// Defined here, not in the header, because the unique_ptr member needs the complete
// WindowWidthWatch type to delete it and the header only declares that class.
QuestionMenuButton::~QuestionMenuButton() = default;

void QuestionMenuButton::setAnswer(std::optional<std::string> selectedAlternativeId,
                                   bool isConfirmed, std::optional<AnswerResult> result) {
  // Must be read before the fields are overwritten, or the comparison below would see the new
  // state twice. A changed selection alone causes no rebuild: going from one alternative to
  // another leaves the offer as it was, and the handlers read the fields when clicked.
  bool offeredBefore = hasCommunityStats(isConfirmed_, result_);
  selectedAlternativeId_ = std::move(selectedAlternativeId);
  isConfirmed_ = isConfirmed;
  result_ = std::move(result);
  if (offeredBefore != hasCommunityStats(isConfirmed_, result_)) rebuild();
}

void QuestionMenuButton::rebuild() {
  // get_children returns a separate list, so removing while looping is fine. A managed widget
  // taken out of its container no longer has a parent to delete it, hence the explicit delete
  // after remove.
  for (Gtk::Widget* child : get_children()) remove(*child), delete child;
  const bool wide = dialogApplies(*this);
  builtWide_ = wide;
  if (wide && hasCommunityStats(isConfirmed_, result_)) {
    auto* stats = menuIconAction(
        kMenuStatsIcon, "Estatísticas da comunidade", kSheetPurple.withOpacity(0.8),
        [this] {
          // Reads the members at click time, so it passes on the latest selection. It dereferences
          // result_, which is why the icon may exist only while statistics are offered; setAnswer
          // rebuilds when that changes.
          QuestionMenuActions::showCommunityStats(*this, question_, *result_,
                                                  selectedAlternativeId_, display_);
        },
        "menu-stats");
    pack_start(*stats, Gtk::PACK_SHRINK);
  }
  if (wide && askAiOffered()) {
    auto* ask = menuIconAction(
        kMenuAskAiIcon, "Perguntar ao Pexaro AI", kSheetPurple.withOpacity(0.8),
        [this] { QuestionMenuActions::askAi(*this, *question_); }, "menu-ask-ai");
    pack_start(*ask, Gtk::PACK_SHRINK);
  }
  Surface* more = menuMoreButton(display_.textTertiary(), {});
  // Set after creation because the handler needs the button itself as the anchor of the pop-up.
  more->setOnTap([this, more] { openMore(*more); });
  pack_start(*more, Gtk::PACK_SHRINK);
  qcard::dropIdleWindows(*this);
  // Children added to a box that is already visible start hidden in GTK 3, so each rebuild has to
  // show them.
  show_all();
}

void QuestionMenuButton::openMore(Gtk::Widget& anchor) {
  // The width is tested at the tap, independently of builtWide_. The sheet gets the answer data
  // because it lists the statistics itself; the pop-up below leaves out statistics and the AI
  // chat, which the wide form has as icons.
  if (!DesktopDialog::applies(*this)) {
    QuestionMenuActions::showActionsSheet(*this, question_, result_, isConfirmed_,
                                          selectedAlternativeId_, display_);
    return;
  }
  auto alive = widgetLifetime(*this);
  auto q = question_;
  // Wraps an entry's action so that it does nothing once this button is gone. The entries capture
  // this, and the pop-up can still be open when the card around the button is destroyed.
  auto guarded = [alive](std::function<void()> f) {
    return [alive, f] {
      if (alive) f();
    };
  };
  std::vector<QuestionMenuEntry> entries;
  entries.push_back({kMenuCopyIcon, "Copiar enunciado", std::nullopt,
                     guarded([this, q] { QuestionMenuActions::copyStatement(*this, *q); })});
  entries.push_back({kMenuLinkIcon, "Copiar link", std::nullopt,
                     guarded([this, q] { QuestionMenuActions::copyLink(*this, *q); })});
  entries.push_back({kMenuDetailsIcon, "Sobre a questão", std::nullopt,
                     guarded([this, q] { QuestionMenuActions::showStats(*this, q, display_); })});
  entries.push_back({kMenuReportIcon, "Reportar erro", kSheetRed,
                     guarded([this, q] { QuestionMenuActions::showReport(*this, *q, display_); }),
                     true});
  showQuestionActionsMenu(anchor, std::move(entries), display_);
}

void QuestionMenuActions::copyStatement(Gtk::Widget& context, const QuestionModel& question) {
  StatementCopy copy = prepareStatementCopy(question.statement);
  // Any other outcome ends with its own message as a warning, and the copy below is not attempted.
  if (copy.outcome != StatementCopy::Outcome::copied) {
    AppMessage::warning(context, copy.message);
    return;
  }
  copyTextWithToasts(context, copy.text, "Enunciado copiado!", "Falha ao copiar o enunciado.");
}

void QuestionMenuActions::copyLink(Gtk::Widget& context, const QuestionModel& question) {
  copyTextWithToasts(context, questionLink(question.id),
                     "Link copiado para a área de transferência.", "Falha ao copiar o link.");
}

void QuestionMenuActions::askAi(Gtk::Widget&, const QuestionModel& question) {
  openAiChatWithQuestion(attachmentFromQuestion(question).toJson());
}

void QuestionMenuActions::showReport(Gtk::Widget& context, const QuestionModel& question,
                                     QuestionsDisplayNotifier& display) {
  // The namespace is needed: inside this member function the plain name would find
  // QuestionMenuActions::showReport and hide the free function.
  pexaro::showReport(context,
                     ReportTarget::question(false, question.id, questionReportTitle(question)),
                     questionReportPalette(display));
}

// The result is managed and has no parent yet, so the caller must present or place it. Its root
// has to stay a DesktopDialog, since showStats casts the returned widget to that type.
Gtk::Widget* buildQuestionDetailsDialog(QuestionPtr q, QuestionsDisplayNotifier& display) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  body->pack_start(
      *detailsGrid(questionDetailItems(*q, display.textSecondary(), display.textTertiary()), 3,
                   display),
      Gtk::PACK_SHRINK);
  // Without tags no block is added, so the column's spacing leaves no empty gap below the grid.
  if (!q->tags.empty()) body->pack_start(*tagsBlock(q->tags, display), Gtk::PACK_SHRINK);
  DesktopDialogConfig c;
  c.icon = kMenuDetailsIcon;
  c.accent = display.primaryAccent();
  c.title = "Sobre a questão";
  c.subtitle = questionDetailsSubtitle(*q);
  c.child = body;
  c.maxWidth = 680;
  c.scrollable = true;
  c.palette = bankDialogPalette(display);
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  dialog->set_name("question-details-dialog");
  dialog->show_all();
  return dialog;
}

// The same details as the dialog, for a narrow window. The body brings its own 20 px border, and
// the header has no subtitle.
Gtk::Widget* buildQuestionDetailsSheet(QuestionPtr q, QuestionsDisplayNotifier& display) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  body->set_border_width(20);
  body->pack_start(
      *detailsGrid(questionDetailItems(*q, display.textSecondary(), display.textTertiary()), 2,
                   display),
      Gtk::PACK_SHRINK);
  if (!q->tags.empty()) body->pack_start(*tagsBlock(q->tags, display), Gtk::PACK_SHRINK);
  QuestionSheetHeader h;
  h.icon = kMenuDetailsIcon;
  h.iconColor = display.primaryAccent();
  h.title = "Sobre a questão";
  auto* sheet = questionSheetFrame(display, h, *body, "question-details-sheet");
  return sheet;
}

void QuestionMenuActions::showStats(Gtk::Widget& context, QuestionPtr question,
                                    QuestionsDisplayNotifier& display) {
  if (DesktopDialog::applies(context)) {
    // The static_cast is unchecked and relies on buildQuestionDetailsDialog creating exactly this
    // type.
    DesktopDialog::show(
        context, *static_cast<DesktopDialog*>(buildQuestionDetailsDialog(question, display)));
    return;
  }
  presentQuestionSheet(context, *buildQuestionDetailsSheet(question, display), 0.78);
}

void QuestionMenuActions::showCommunityStats(Gtk::Widget& context, QuestionPtr question,
                                             const AnswerResult& result,
                                             std::optional<std::string> selectedAlternativeId,
                                             QuestionsDisplayNotifier& display) {
  // Repeated here although the menu tests its offer first, because this function is public and the
  // lines below dereference community_stats. With zero attempts nothing opens.
  if (!result.community_stats || result.community_stats->total_attempts < 1) return;
  StatsKeys keys = olympiadStatsKeys(*question);
  CommunityStatsChartInput in{*result.community_stats, keys.labels, keys.ids,
                              result.correct_alternative_id, std::move(selectedAlternativeId)};
  if (DesktopDialog::applies(context)) {
    DesktopDialog::show(context,
                        *static_cast<DesktopDialog*>(buildCommunityStatsDialog(in, display)));
    return;
  }
  presentQuestionSheet(context, *buildCommunityStatsSheet(in, display, false), 0.85);
}

// Question, result and selection are taken by value because the tiles run after this call has
// returned. An open sheet therefore keeps the answer it was opened with: if the student confirms
// later, its tiles do not change.
void QuestionMenuActions::showActionsSheet(Gtk::Widget& context, QuestionPtr q,
                                           std::optional<AnswerResult> result, bool isConfirmed,
                                           std::optional<std::string> selectedAlternativeId,
                                           QuestionsDisplayNotifier& display) {
  auto alive = widgetLifetime(context);
  // Pointers let the closures below refer to the widget and the notifier without copying them. The
  // lifetime check covers only the context widget, so the notifier must outlive the sheet.
  Gtk::Widget* ctx = &context;
  QuestionsDisplayNotifier* d = &display;
  auto guarded = [alive](std::function<void()> f) {
    return [alive, f] {
      if (alive) f();
    };
  };
  std::vector<SheetTileSpec> tiles;
  tiles.push_back({kMenuCopyIcon, "Copiar enunciado", "Copia o texto da questão", std::nullopt,
                   guarded([ctx, q] { QuestionMenuActions::copyStatement(*ctx, *q); }),
                   "sheet-copy"});
  tiles.push_back({kMenuLinkIcon, "Copiar link", questionLinkDisplay(q->id), std::nullopt,
                   guarded([ctx, q] { QuestionMenuActions::copyLink(*ctx, *q); }), "sheet-link"});
  // Tested once, when the sheet is built, and the tile's closure dereferences its own copy of the
  // result. The list has four tiles at least and six when both statistics and the AI chat are
  // offered.
  if (hasCommunityStats(isConfirmed, result))
    tiles.push_back({kMenuStatsIcon, "Estatísticas da Comunidade", "Como a comunidade respondeu",
                     kSheetPurple, guarded([ctx, q, result, selectedAlternativeId, d] {
                       QuestionMenuActions::showCommunityStats(*ctx, q, *result,
                                                               selectedAlternativeId, *d);
                     }),
                     "sheet-stats"});
  tiles.push_back({kMenuDetailsIcon, "Sobre a questão", "Dificuldade, ano e detalhes", std::nullopt,
                   guarded([ctx, q, d] { QuestionMenuActions::showStats(*ctx, q, *d); }),
                   "sheet-details"});
  if (askAiOffered())
    tiles.push_back({kMenuAskAiIcon, "Perguntar ao Pexaro AI", "Tire dúvidas sobre esta questão",
                     kSheetPurple, guarded([ctx, q] { QuestionMenuActions::askAi(*ctx, *q); }),
                     "sheet-ask-ai"});
  tiles.push_back({kMenuReportIcon, "Reportar erro", "Encontrou algum problema?", kSheetRed,
                   guarded([ctx, q, d] { QuestionMenuActions::showReport(*ctx, *q, *d); }),
                   "sheet-report"});
  presentQuestionSheet(context, *buildActionsSheet(display, questionSheetTitle(*q), tiles), 0.88);
}

}  // namespace pexaro
