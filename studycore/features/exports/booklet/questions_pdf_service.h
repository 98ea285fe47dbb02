#pragma once
// Builds a question booklet's PDF and shows it in the print dialog: the figures downloaded (six at
// a time, each within 10 s and 10 MiB, PNG, JPEG, WebP or SVG; one that is missing is named so),
// statements and alternatives cut into text, formula pictures and images, the pages laid out on the
// main loop a slice per turn, and the last booklet with every figure reused for 15 minutes while
// nothing printed in it changed, answered before any figure is fetched again.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/task.h"
#include "features/exports/booklet/questions_pdf_models.h"

namespace pexaro {

// Printed where a figure the screen shows could not be fetched or drawn.
inline constexpr std::string_view kPdfMissingFigureText = "[Figura indisponível]";

// One piece of a statement or an alternative before its picture is decoded.
struct PdfPreparedBlock {
  enum class Kind { text, picture, image };
  Kind kind = Kind::text;
  std::string text;   // text
  std::string bytes;  // picture (PNG of a formula run) or image (downloaded)
};
// The pieces of a rich text: runs of text and formulas between images, a run with a formula as a
// picture, a run without one as cleaned text; an image not downloaded leaves a note in its place.
Task<std::vector<PdfPreparedBlock>> pdfPrepareContentBlocks(
    std::string text, std::shared_ptr<const std::map<std::string, std::string>> images,
    double fontSize, double captureWidth);

class QuestionsPdfService {
 public:
  static constexpr int kMaxParallelDownloads = 6;
  static constexpr std::size_t kMaxImageBytes = 10u * 1024 * 1024;
  static constexpr int kDownloadTimeoutMs = 10'000;
  static constexpr std::int64_t kReuseMs = 15 * 60 * 1000;

  // Fetches one figure's bytes; the app's figure loader unless a test replaces it.
  using ImageFetcher = std::function<Task<std::shared_ptr<const std::string>>(std::string url)>;
  static void setImageFetcher(ImageFetcher fetcher);

  // The downloaded images by URL: failures, time-outs, oversized or undecodable bodies left out.
  static Task<std::map<std::string, std::string>> downloadImages(std::vector<std::string> urls);

  // `progress` (0..1) as the work goes on.
  static Task<std::string> generateBytes(QuestionsPdfConfig config,
                                         std::function<void(double)> progress = {});
  // Every failure reaches the caller.
  static Task<void> generateAndShow(QuestionsPdfConfig config,
                                    std::function<void(double)> progress = {});

  // For tests: documents built (not reused) since start, and forgetting the last one.
  static int buildCount();
  static void forgetLast();
};

}  // namespace pexaro
