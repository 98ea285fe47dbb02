#pragma once
// The booklet's pages: the cover header, the compact header of later pages, the footer, the
// question rows, the alternatives, the disclaimer and the answer sheet, and the planner that cuts
// questions into units, shrinks pictures at a page's end or fills it with a scratch box.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/exports/booklet/questions_pdf_models.h"
#include "features/exports/pdf_assets.h"

namespace pexaro {

class PdfImage;

// One printable piece of a statement or an alternative: text or a picture.
struct PdfContentBlock {
  std::optional<std::string> text;
  std::shared_ptr<const PdfImage> image;  // decoded picture
  std::optional<double> maxWidth, maxHeight;
  bool centered = false;
  bool isPicture() const { return image != nullptr; }
};

struct ResolvedPdfAlternative {
  std::string letter;
  std::vector<PdfContentBlock> blocks;
};

struct ResolvedPdfQuestion {
  PdfQuestion question;
  std::vector<PdfContentBlock> blocks;
  std::vector<ResolvedPdfAlternative> alternatives;
  std::vector<std::shared_ptr<const PdfImage>> images;  // its own, downloaded ones
};

struct QuestionsPdfBuildInput {
  PdfFontBytes fontBytes;
  PdfBrand brand;
  QuestionsPdfConfig config;
  std::vector<ResolvedPdfQuestion> questions;
  std::string dateText, weekdayText;
};

// The page planner's rule for a unit of height h with `remaining` points left on the page.
enum class PdfPlanStep { place, shrink, scratch };
struct PdfPlanDecision {
  PdfPlanStep step = PdfPlanStep::place;
  // shrink: the height the unit is given (its gap and picture), 8 short of the page end
  double shrinkTo = 0;
};
PdfPlanDecision pdfPlanUnit(double h, double remaining, bool canSplit, bool atPageTop);
// Whether a scratch box of the given height draws its frame.
bool pdfScratchHasFrame(double available);

struct PdfAnswerSheetLayout {
  std::vector<std::string> letters;
  int columns = 2;
  int rowsPerColumn = 0;
  std::vector<int> columnSizes;
};
// None when there are no questions or no alternative at all.
std::optional<PdfAnswerSheetLayout> pdfAnswerSheetLayout(const std::vector<PdfQuestion>& qs);
// "Q07", "Q123".
std::string pdfBadgeText(int number);

// The document, a slice per main-loop turn (its text shares Pango's fonts with the window).
Task<std::string> buildQuestionsPdf(std::shared_ptr<const QuestionsPdfBuildInput> input,
                                    std::function<void(double)> progress = {});

}  // namespace pexaro
