#pragma once
// The report view in the bank's reading colours.

namespace pexaro {

class QuestionsDisplayNotifier;
struct ReportPalette;

ReportPalette questionReportPalette(const QuestionsDisplayNotifier& display);

}  // namespace pexaro
