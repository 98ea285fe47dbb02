/*
 * Builds a booklet's PDF from its config and hands it to the preview. Parallel lanes download the
 * figures, texts are cut into text, formula and figure pieces, pictures are decoded mostly on
 * workers, and buildQuestionsPdf lays out the result. Pictures travel as one flat list, so the
 * pass that collects them and the pass that hands them out must walk the questions in the same
 * order. The last complete booklet, the build counter and the image fetcher are static and have no
 * lock, so they belong to one thread.
 */
#include "features/exports/booklet/questions_pdf_service.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/async/loop_turn.h"
#include "core/async/worker.h"
#include "core/log/log.h"
#include "core/services/image/figure_bytes.h"
#include "core/services/image/image_decode.h"
#include "core/time/clock.h"
#include "core/utils/rich_content_parser.h"
#include "features/exports/booklet/pdf_math_rasterizer.h"
#include "features/exports/booklet/questions_pdf_document.h"
#include "features/exports/pdf_document.h"
#include "features/exports/pdf_preview.h"

namespace pexaro {

namespace {

struct CachedPdf {
  std::string fingerprint, bytes;
  std::int64_t createdAtMs = 0;
};
std::optional<CachedPdf>& lastPdf() {
  static std::optional<CachedPdf> slot;
  return slot;
}
int& builds() {
  static int n = 0;
  return n;
}

QuestionsPdfService::ImageFetcher& fetcher() {
  static QuestionsPdfService::ImageFetcher f;
  return f;
}

// A body the booklet may print: within the size cap, PNG, JPEG, WebP or an SVG drawing (the
// bank's figures are drawings), and within the pixels.
bool printableImage(const std::string& bytes) {
  // The size is checked first, so an oversized body is refused before anything parses it.
  if (bytes.empty() || bytes.size() > QuestionsPdfService::kMaxImageBytes) return false;
  const auto probe = probeImage(bytes);
  if (!probe || (probe->format != ImageFormat::png && probe->format != ImageFormat::jpeg &&
                 probe->format != ImageFormat::webp && probe->format != ImageFormat::svg))
    return false;
  try {
    checkImage(bytes, kContentImagePixels);
  } catch (const ImageRefused&) {
    return false;
  }
  return true;
}

// The URL is taken by value because the coroutine may go on after its caller's string is gone.
// Without a fetcher set, FigureBytes loads the figure.
Task<std::shared_ptr<const std::string>> fetchOne(std::string url) {
  if (fetcher()) co_return co_await fetcher()(url);
  co_return co_await FigureBytes::instance().load(url);
}

// Shared by the lanes of one download. `done` gets an entry just for figures that arrived and may
// be printed, so a missing key means a failed one.
struct DownloadState {
  std::vector<std::string> urls;
  size_t next = 0;
  std::map<std::string, std::string> done;
};

Task<void> downloadLane(std::shared_ptr<DownloadState> s) {
  while (s->next < s->urls.size()) {
    // Claimed before the first co_await, so two lanes on the same loop cannot take the same URL.
    // With 3 lanes and 5 URLs the lanes start on 0, 1 and 2, and the first to finish takes 3.
    const std::string url = s->urls[s->next++];
    try {
      auto bytes = co_await withTimeout(
          fetchOne(url), std::chrono::milliseconds(QuestionsPdfService::kDownloadTimeoutMs));
      if (bytes && printableImage(*bytes)) s->done[url] = *bytes;
    } catch (const std::exception& e) {
      // A timeout or an error costs this one figure; the lane goes on with the next URL.
      debugLog("booklet figure left out: {}", e.what());
    }
  }
}

// `at` is the cursor into the flat picture list and moves by one for each picture or image block,
// even when decoding failed and the entry is null. Text blocks must not move it, or later blocks
// would get a neighbour's picture.
PdfContentBlock toBlock(const PdfPreparedBlock& b, double blockWidth,
                        const std::vector<std::shared_ptr<const PdfImage>>& decoded, size_t& at) {
  PdfContentBlock out;
  switch (b.kind) {
    case PdfPreparedBlock::Kind::text:
      out.text = b.text;
      return out;
    case PdfPreparedBlock::Kind::picture:
      out.image = decoded[at++];
      out.maxWidth = blockWidth;
      out.maxHeight = 560;
      return out;
    case PdfPreparedBlock::Kind::image:
      out.image = decoded[at++];
      if (!out.image) {
        out.text = std::string(kPdfMissingFigureText);
        return out;
      }
      out.maxWidth = 380;
      out.maxHeight = 240;
      out.centered = true;
      return out;
  }
  return out;
}

struct PreparedQuestion {
  std::vector<PdfPreparedBlock> blocks;
  std::vector<std::vector<PdfPreparedBlock>> alternatives;
  std::vector<std::string> images;
};

}  // namespace

namespace {

// A run of text and formulas: a picture when it holds a formula that could be drawn, else its
// cleaned text (formulas left out).
Task<void> flushGroup(std::vector<PdfPreparedBlock>* out, std::vector<RichContentSegment> g,
                      double fontSize, double captureWidth) {
  if (g.empty()) co_return;
  if (std::any_of(g.begin(), g.end(), [](const auto& s) { return s.isMath(); })) {
    auto png = co_await PdfMathRasterizerService::rasterizeSegments(g, fontSize, captureWidth);
    // No bytes means the run could not be drawn; it then falls through to plain text.
    if (png && !png->empty()) {
      out->push_back({PdfPreparedBlock::Kind::picture, {}, std::move(*png)});
      co_return;
    }
  }
  std::string plain;
  for (const auto& s : g)
    if (s.type == RichContentSegmentType::text) plain += s.content;
  plain = pdfCleanText(plain);
  if (!plain.empty()) out->push_back({PdfPreparedBlock::Kind::text, plain, {}});
}

}  // namespace

Task<std::vector<PdfPreparedBlock>> pdfPrepareContentBlocks(
    std::string text, std::shared_ptr<const std::map<std::string, std::string>> images,
    double fontSize, double captureWidth) {
  std::vector<PdfPreparedBlock> out;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) co_return out;
  // Every statement and alternative of a booklet is asked for at once: each is parsed in a loop
  // turn of its own.
  co_await nextLoopTurn();
  RichContentSegments segments = RichContentParser::parse(text);
  if (!segments || segments->empty()) co_return out;
  std::vector<RichContentSegment> group;
  // Text and formulas gather in `group` until a figure interrupts them, and the group is flushed
  // before the figure is added, which keeps the reading order. "a $x$ ![](u) b" gives a picture of
  // "a $x$", then the figure, then the text "b".
  for (const auto& s : *segments) {
    if (s.type != RichContentSegmentType::image) {
      group.push_back(s);
      continue;
    }
    co_await flushGroup(&out, std::exchange(group, {}), fontSize, captureWidth);
    if (auto it = images->find(s.content); it != images->end())
      out.push_back({PdfPreparedBlock::Kind::image, {}, it->second});
    else
      out.push_back({PdfPreparedBlock::Kind::text, std::string(kPdfMissingFigureText), {}});
  }
  co_await flushGroup(&out, std::exchange(group, {}), fontSize, captureWidth);
  co_return out;
}

void QuestionsPdfService::setImageFetcher(ImageFetcher f) {
  fetcher() = std::move(f);
}

Task<std::map<std::string, std::string>> QuestionsPdfService::downloadImages(
    std::vector<std::string> urls) {
  auto state = std::make_shared<DownloadState>();
  state->urls = std::move(urls);
  std::vector<Task<void>> lanes;
  const int n = std::min<int>(kMaxParallelDownloads, static_cast<int>(state->urls.size()));
  for (int i = 0; i < n; ++i) lanes.push_back(downloadLane(state));
  co_await whenAll(std::move(lanes));
  co_return std::move(state->done);
}

Task<std::string> QuestionsPdfService::generateBytes(QuestionsPdfConfig config,
                                                     std::function<void(double)> progress) {
  auto report = [&progress](double p) {
    if (progress) progress(p);
  };
  // Everything printed identifies the booklet; a repeat is answered before any figure is fetched
  // again (only booklets that came out with every figure are kept).
  const std::string fingerprint = pdfFingerprint(config, {});
  const std::int64_t now = Clock::instance().nowMs();
  // The test that now is not before createdAtMs matters when the clock has been set back: the age
  // would be negative, so below kReuseMs, and an old booklet would count as fresh.
  if (auto& last = lastPdf(); last && last->fingerprint == fingerprint &&
                              now - last->createdAtMs < kReuseMs && now >= last->createdAtMs)
    co_return last->bytes;
  const std::vector<std::string> urls = pdfImageUrls(config.questions);
  std::map<std::string, std::string> images = co_await downloadImages(urls);
  report(0.2);
  // Both sides count distinct URLs and a failed download has no entry, so equal sizes mean that
  // each figure arrived.
  bool everyFigure = images.size() == urls.size();

  auto input = std::make_shared<QuestionsPdfBuildInput>();
  input->fontBytes = co_await loadPdfFontBytes();
  input->brand = co_await loadPdfBrand();
  input->dateText = pdfDateText(config.generatedAt);
  input->weekdayText = pdfWeekdayText(config.generatedAt);

  // Statements and alternatives cut into pieces: formulas drawn here a run per turn, while the
  // pictures already drawn are encoded on the workers.
  auto shared = std::make_shared<const std::map<std::string, std::string>>(std::move(images));
  // Takes its arguments by value and captures nothing: a coroutine keeps its own copies of
  // parameters, while captures would live in the lambda object.
  auto prepareOne =
      [](PdfQuestion q,
         std::shared_ptr<const std::map<std::string, std::string>> imgs) -> Task<PreparedQuestion> {
    PreparedQuestion p;
    // The capture width is the block's width times 4/3: 507 gives 676 here, and 478 gives about
    // 637.3 for alternatives. The 507 and 478 passed to `resolve` further down must change
    // together with these.
    p.blocks = co_await pdfPrepareContentBlocks(q.statement, imgs, 14, 676);
    for (const auto& a : q.alternatives)
      p.alternatives.push_back(co_await pdfPrepareContentBlocks(a.text, imgs, 13, 478.0 * 4 / 3));
    // The question's own pictures stay apart from its blocks; one that did not arrive becomes a
    // note after the statement. A blank URL is passed over, as in pdfImageUrls.
    for (const auto& u : q.images) {
      if (auto it = imgs->find(u); it != imgs->end())
        p.images.push_back(it->second);
      else if (u.find_first_not_of(" \t\r\n") != std::string::npos)
        p.blocks.push_back({PdfPreparedBlock::Kind::text, std::string(kPdfMissingFigureText), {}});
    }
    co_return p;
  };
  std::vector<Task<PreparedQuestion>> preparing;
  for (const auto& q : config.questions) preparing.push_back(prepareOne(q, shared));
  std::vector<PreparedQuestion> prepared = co_await whenAll(std::move(preparing));
  report(0.5);
  // Pictures decode on a worker: rasters only, no text is drawn there.
  std::vector<std::string> encoded;
  // For each question: statement blocks, alternatives, then own pictures, with text skipped. The
  // cursor below repeats this walk. If question 1 has a formula in its statement, one in an
  // alternative and one own picture, they are entries 0, 1 and 2, and question 2 starts at 3.
  for (const auto& p : prepared) {
    for (const auto& b : p.blocks)
      if (b.kind != PdfPreparedBlock::Kind::text) encoded.push_back(b.bytes);
    for (const auto& alt : p.alternatives)
      for (const auto& b : alt)
        if (b.kind != PdfPreparedBlock::Kind::text) encoded.push_back(b.bytes);
    for (const auto& img : p.images) encoded.push_back(img);
  }
  // In four shares, one per worker. A drawing that may lay out text is drawn here instead, one
  // per loop turn: text goes through font objects the process does not share between threads.
  constexpr size_t kShares = 4;
  auto all = std::make_shared<const std::vector<std::string>>(std::move(encoded));
  // Filled before the workers' tasks are made and just read afterwards. vector<bool> packs
  // neighbouring flags together, so writing during the decoding would be a data race even on
  // different indexes.
  auto onMain = std::make_shared<std::vector<bool>>(all->size());
  for (size_t i = 0; i < all->size(); ++i) {
    const auto probe = probeImage((*all)[i]);
    (*onMain)[i] = probe && probe->format == ImageFormat::svg && svgMayDrawText((*all)[i]);
  }
  auto decodeOne = [](const std::string& bytes) -> std::shared_ptr<const PdfImage> {
    auto img = PdfImage::decode(bytes);
    return img ? std::make_shared<const PdfImage>(std::move(*img)) : nullptr;
  };
  std::vector<Task<std::vector<std::shared_ptr<const PdfImage>>>> shares;
  for (size_t k = 0; k < kShares; ++k)
    shares.push_back(runOnWorker([all, onMain, k, decodeOne] {
      std::vector<std::shared_ptr<const PdfImage>> out;
      // Share k takes every fourth picture from k on: of 10 pictures, share 1 gets entries 1, 5
      // and 9. A null holds the place of a picture drawn on the main loop, so position j still
      // means entry k + 4j.
      for (size_t i = k; i < all->size(); i += kShares)
        out.push_back((*onMain)[i] ? nullptr : decodeOne((*all)[i]));
      return out;
    }));
  std::vector<std::shared_ptr<const PdfImage>> decoded(all->size());
  for (size_t i = 0; i < all->size(); ++i) {
    if (!(*onMain)[i]) continue;
    co_await nextLoopTurn();
    decoded[i] = decodeOne((*all)[i]);
  }
  auto parts = co_await whenAll(std::move(shares));
  // Puts the shares back in list order: share 1's position 2 is entry 1 + 2 * 4 = 9. Entries drawn
  // on the main loop are skipped, or the share's null would overwrite the finished picture.
  for (size_t k = 0; k < kShares; ++k)
    for (size_t j = 0; j < parts[k].size(); ++j)
      if (!(*onMain)[k + j * kShares]) decoded[k + j * kShares] = parts[k][j];
  report(0.6);
  size_t at = 0;
  for (size_t i = 0; i < prepared.size(); ++i) {
    const PreparedQuestion& p = prepared[i];
    ResolvedPdfQuestion r;
    r.question = config.questions[i];
    auto keep = [](std::vector<PdfContentBlock>& into, PdfContentBlock b) {
      if (b.text || b.image) into.push_back(std::move(b));
    };
    // Catches figures that arrived but did not decode; those that did not arrive were counted by
    // the size comparison above.
    auto resolve = [&](const PdfPreparedBlock& b, double width) {
      PdfContentBlock out = toBlock(b, width, decoded, at);
      if (b.kind == PdfPreparedBlock::Kind::image && !out.image) everyFigure = false;
      return out;
    };
    for (const auto& b : p.blocks) keep(r.blocks, resolve(b, 507));
    for (size_t k = 0; k < p.alternatives.size(); ++k) {
      ResolvedPdfAlternative a;
      a.letter = config.questions[i].alternatives[k].letter;
      for (const auto& b : p.alternatives[k]) keep(a.blocks, resolve(b, 478));
      r.alternatives.push_back(std::move(a));
    }
    for (size_t k = 0; k < p.images.size(); ++k) {
      if (auto img = decoded[at++]) {
        r.images.push_back(img);
      } else {
        everyFigure = false;
        PdfContentBlock note;
        note.text = std::string(kPdfMissingFigureText);
        r.blocks.push_back(std::move(note));
      }
    }
    input->questions.push_back(std::move(r));
  }
  // Moved after the loop, which still reads the questions and their letters from it.
  input->config = std::move(config);
  auto onBuildProgress = [&report](double p) { report(0.6 + 0.4 * p); };
  std::string bytes = co_await buildQuestionsPdf(input, onBuildProgress);
  ++builds();
  // A booklet with a figure missing clears the slot, so the next request downloads again. The
  // clock is read anew here, so the reuse time runs from the end of the build.
  if (everyFigure)
    lastPdf() = CachedPdf{fingerprint, bytes, Clock::instance().nowMs()};
  else
    lastPdf().reset();
  co_return bytes;
}

Task<void> QuestionsPdfService::generateAndShow(QuestionsPdfConfig config,
                                                std::function<void(double)> progress) {
  // The title must be read before config is moved away on the next line.
  const std::string name = pdfDocumentName(config.title);
  std::string bytes = co_await generateBytes(std::move(config), std::move(progress));
  co_await pdfPreview()->show(std::move(bytes), name);
}

// Counts finished builds; a request answered from the slot leaves it as it was.
int QuestionsPdfService::buildCount() {
  return builds();
}

void QuestionsPdfService::forgetLast() {
  lastPdf().reset();
}

}  // namespace pexaro
