/*
 * Copies the colours of the questions display settings into a report palette, as they are at the
 * time of the call; a later theme change needs a new call.
 */
#include "features/screens/questions/widgets/question/question_report_palette.h"

#include "core/widgets/report/report_sheet.h"
#include "features/screens/questions/models/questions_display_settings.h"

namespace pexaro {

ReportPalette questionReportPalette(const QuestionsDisplayNotifier& d) {
  auto p = d.dialogPalette();
  ReportPalette r;
  // Filled by position, so the order here must follow the order of the struct's members.
  r.dialogPalette =
      DesktopDialogPalette{p.surface,       p.border,       p.subtleBorder,   p.primaryText,
                           p.secondaryText, p.tertiaryText, p.pageBackground, p.raisedSurface};
  r.background = d.cardBackground();
  r.surface = d.surfaceLight();
  r.border = d.borderDefault();
  r.divider = d.borderSubtle();
  r.textPrimary = d.textPrimary();
  r.textSecondary = d.textSecondary();
  r.textMuted = d.textTertiary();
  return r;
}

}  // namespace pexaro
