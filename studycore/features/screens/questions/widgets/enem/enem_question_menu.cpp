/*
 * Offers the actions on an ENEM question, either as a row of icons or as one "more" button that
 * opens a sheet. rebuild() picks the form by whether desktop dialogs apply to this widget, and
 * runs again when that answer, the display settings or the presence of community statistics
 * changes. Both forms end in the same EnemMenuActions functions, which need no button object, only
 * a context widget and the data. Those that show details or statistics choose between dialog and
 * sheet themselves, at the moment they are called.
 */
#include "features/screens/questions/widgets/enem/enem_question_menu.h"

#include "core/utils/app_message.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/report/report_sheet.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/question/question_report_palette.h"
#include "features/screens/questions/widgets/question/question_statement_rules.h"
#include "features/screens/questions/widgets/shared/community_stats_chart.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_menu_parts.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"

namespace pexaro {

EnemQuestionMenuButton::EnemQuestionMenuButton(EnemQuestionPtr question,
                                               QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2), question_(std::move(question)), display_(display) {
  set_name("enem-question-menu");
  set_valign(Gtk::ALIGN_CENTER);
  // The watch can report many widths during a resize; the buttons are remade only when the width
  // crosses between the two forms.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    if (builtWide_ != dialogApplies(*this)) rebuild();
  });
  // The icon colours are read from the display while the buttons are made, so a settings change
  // has to remake them.
  displayChanged_ = display_.addListener([this] { rebuild(); });
  rebuild();
}

EnemQuestionMenuButton::~EnemQuestionMenuButton() = default;

// Only the statistics icon depends on the state, so the row is remade just when that icon must
// appear or go; moving the choice from A to B leaves it alone. The handlers read state_ when
// clicked and so see the latest value without a rebuild. The old answer has to be taken before
// state_ is overwritten.
void EnemQuestionMenuButton::setState(EnemAnswerState state) {
  bool before = hasCommunityStats(state_);
  state_ = std::move(state);
  if (before != hasCommunityStats(state_)) rebuild();
}

void EnemQuestionMenuButton::rebuild() {
  for (Gtk::Widget* child : get_children()) remove(*child), delete child;
  const bool wide = dialogApplies(*this);
  // Records the same answer that the layout below uses, so the width watch compares against what
  // was really built.
  builtWide_ = wide;
  if (!wide) {
    pack_start(
        *menuMoreButton(
            display_.textTertiary(),
            [this] { EnemMenuActions::showActionsSheet(*this, question_, state_, display_); }),
        Gtk::PACK_SHRINK);
    qcard::dropIdleWindows(*this);
    show_all();
    return;
  }
  const Color neutral = display_.textTertiary();
  auto add = [this](Surface* s) { pack_start(*s, Gtk::PACK_SHRINK); };
  add(menuIconAction(
      kMenuCopyIcon, "Copiar enunciado", neutral,
      [this] { EnemMenuActions::copyStatement(*this, *question_); }, "menu-copy"));
  add(menuIconAction(
      kMenuLinkIcon, "Copiar link", neutral,
      [this] { EnemMenuActions::copyLink(*this, *question_); }, "menu-link"));
  // setState() calls for a rebuild when this condition changes, which keeps the icon in step with
  // the state.
  if (hasCommunityStats(state_))
    add(menuIconAction(
        kMenuStatsIcon, "Estatísticas da comunidade", kSheetPurple.withOpacity(0.8),
        [this] { EnemMenuActions::showCommunityStats(*this, state_, display_); }, "menu-stats"));
  add(menuIconAction(
      kMenuDetailsIcon, "Sobre a questão", neutral,
      [this] { EnemMenuActions::showStats(*this, question_, display_); }, "menu-details"));
  // Asked while the row is made, so a different answer shows at the next rebuild.
  if (askAiOffered())
    add(menuIconAction(
        kMenuAskAiIcon, "Perguntar ao Pexaro AI", kSheetPurple.withOpacity(0.8),
        [this] { EnemMenuActions::askAi(*this, *question_); }, "menu-ask-ai"));
  add(menuIconAction(
      kMenuReportIcon, "Reportar erro", kSheetRed.withOpacity(0.65),
      [this] { EnemMenuActions::showReport(*this, *question_, display_); }, "menu-report"));
  qcard::dropIdleWindows(*this);
  show_all();
}

// Copies the question's context only; the introduction and the alternatives are not passed on. Any
// outcome but "copied" shows the message that came with it as a warning and does not start a copy.
void EnemMenuActions::copyStatement(Gtk::Widget& context, const EnemQuestionModel& question) {
  StatementCopy copy = prepareStatementCopy(question.context);
  if (copy.outcome != StatementCopy::Outcome::copied) {
    AppMessage::warning(context, copy.message);
    return;
  }
  copyTextWithToasts(context, copy.text, "Enunciado copiado!", "Falha ao copiar o enunciado.");
}

void EnemMenuActions::copyLink(Gtk::Widget& context, const EnemQuestionModel& question) {
  copyTextWithToasts(context, enemQuestionLink(question.id),
                     "Link copiado para a área de transferência.", "Falha ao copiar o link.");
}

// Has the same leading parameter as the other actions but does not use it: the chat gets the
// question as an attachment in JSON form.
void EnemMenuActions::askAi(Gtk::Widget&, const EnemQuestionModel& question) {
  openAiChatWithQuestion(attachmentFromEnemQuestion(question).toJson());
}

void EnemMenuActions::showReport(Gtk::Widget& context, const EnemQuestionModel& question,
                                 QuestionsDisplayNotifier& display) {
  // The namespace is spelled out because the plain name would find the member function being
  // defined here and hide the free one.
  pexaro::showReport(
      context, ReportTarget::question(true, std::to_string(question.id), enemReportTitle(question)),
      questionReportPalette(display));
}

// Hands back a managed dialog as a plain widget. showStats() casts it to DesktopDialog without a
// check, so the outermost widget must stay one.
Gtk::Widget* buildEnemDetailsDialog(EnemQuestionPtr q, QuestionsDisplayNotifier& display) {
  DesktopDialogConfig c;
  c.icon = kMenuDetailsIcon;
  c.accent = display.primaryAccent();
  c.title = "Sobre a questão";
  c.subtitle = "ENEM " + std::to_string(q->year);
  c.child = detailsGrid(enemDetailItems(*q, display.textSecondary()), 3, display);
  c.maxWidth = 680;
  c.scrollable = true;
  c.palette = bankDialogPalette(display);
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  dialog->set_name("enem-details-dialog");
  dialog->show_all();
  return dialog;
}

// The narrow counterpart of the dialog: the same detail items in two columns instead of three.
Gtk::Widget* buildEnemDetailsSheet(EnemQuestionPtr q, QuestionsDisplayNotifier& display) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body->set_border_width(20);
  body->pack_start(*detailsGrid(enemDetailItems(*q, display.textSecondary()), 2, display),
                   Gtk::PACK_SHRINK);
  QuestionSheetHeader h;
  h.icon = kMenuDetailsIcon;
  h.iconColor = display.primaryAccent();
  h.title = "Sobre a questão";
  return questionSheetFrame(display, h, *body, "enem-details-sheet");
}

// Tests the window again instead of relying on the caller, since the window may have been resized
// after the actions sheet was opened.
void EnemMenuActions::showStats(Gtk::Widget& context, EnemQuestionPtr question,
                                QuestionsDisplayNotifier& display) {
  if (DesktopDialog::applies(context)) {
    DesktopDialog::show(context,
                        *static_cast<DesktopDialog*>(buildEnemDetailsDialog(question, display)));
    return;
  }
  presentQuestionSheet(context, *buildEnemDetailsSheet(question, display), 0.78);
}

void EnemMenuActions::showCommunityStats(Gtk::Widget& context, const EnemAnswerState& state,
                                         QuestionsDisplayNotifier& display) {
  // The lines below dereference the result and its statistics without further tests and rely on
  // this check.
  if (!hasCommunityStats(state)) return;
  StatsKeys keys = enemStatsKeys();
  CommunityStatsChartInput in{*state.result->community_stats, keys.labels, keys.ids,
                              state.result->correct_letter, state.selectedLetter};
  if (DesktopDialog::applies(context)) {
    DesktopDialog::show(context,
                        *static_cast<DesktopDialog*>(buildCommunityStatsDialog(in, display)));
    return;
  }
  presentQuestionSheet(context, *buildCommunityStatsSheet(in, display, true), 0.85);
}

// Takes the question pointer and the state by value because the tiles act after this function has
// returned. The sheet therefore stays with the question and answer it was opened for, even if the
// button gets a new state meanwhile. The display is kept as a plain pointer and must outlive the
// sheet.
void EnemMenuActions::showActionsSheet(Gtk::Widget& context, EnemQuestionPtr q,
                                       EnemAnswerState state, QuestionsDisplayNotifier& display) {
  auto alive = widgetLifetime(context);
  Gtk::Widget* ctx = &context;
  QuestionsDisplayNotifier* d = &display;
  // The tiles hold a plain pointer to the context widget, which may go away while the sheet is
  // open. Each action is wrapped so that the lifetime handle is tested when the tile is tapped,
  // not when the sheet is built.
  auto guarded = [alive](std::function<void()> f) {
    return [alive, f] {
      if (alive) f();
    };
  };
  std::vector<SheetTileSpec> tiles;
  tiles.push_back({kMenuCopyIcon, "Copiar enunciado", "Copia o texto do enunciado", std::nullopt,
                   guarded([ctx, q] { EnemMenuActions::copyStatement(*ctx, *q); }), "sheet-copy"});
  tiles.push_back({kMenuLinkIcon, "Copiar link", enemQuestionLinkDisplay(q->id), std::nullopt,
                   guarded([ctx, q] { EnemMenuActions::copyLink(*ctx, *q); }), "sheet-link"});
  // Decided once, on opening: statistics that arrive later do not add a tile to an open sheet. The
  // tile's action carries its own copy of the state.
  if (hasCommunityStats(state))
    tiles.push_back(
        {kMenuStatsIcon, "Estatísticas da comunidade", "Como a comunidade respondeu", kSheetPurple,
         guarded([ctx, state, d] { EnemMenuActions::showCommunityStats(*ctx, state, *d); }),
         "sheet-stats"});
  tiles.push_back({kMenuDetailsIcon, "Sobre a questão", "Disciplina, ano e detalhes", std::nullopt,
                   guarded([ctx, q, d] { EnemMenuActions::showStats(*ctx, q, *d); }),
                   "sheet-details"});
  if (askAiOffered())
    tiles.push_back({kMenuAskAiIcon, "Perguntar ao Pexaro AI", "Tire dúvidas sobre esta questão",
                     kSheetPurple, guarded([ctx, q] { EnemMenuActions::askAi(*ctx, *q); }),
                     "sheet-ask-ai"});
  tiles.push_back({kMenuReportIcon, "Reportar erro", "Encontrou algum problema?", kSheetRed,
                   guarded([ctx, q, d] { EnemMenuActions::showReport(*ctx, *q, *d); }),
                   "sheet-report"});
  presentQuestionSheet(context, *buildActionsSheet(display, enemSheetTitle(*q), tiles), 0.88);
}

}  // namespace pexaro
