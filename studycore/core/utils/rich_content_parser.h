#pragma once
// Cuts question text into plain text, inline and display formulas (between dollar signs) and
// Markdown image links. Results are memoised per text and shared read-only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexaro {

enum class RichContentSegmentType { text, latexInline, latexBlock, image };

struct RichContentSegment {
  RichContentSegmentType type = RichContentSegmentType::text;
  std::string content;
  std::optional<std::string> alt;  // images only

  bool isMath() const {
    return type == RichContentSegmentType::latexInline ||
           type == RichContentSegmentType::latexBlock;
  }
  bool operator==(const RichContentSegment&) const = default;
};

using RichContentSegments = std::shared_ptr<const std::vector<RichContentSegment>>;

class RichContentParser {
 public:
  static constexpr size_t kCacheCapacity = 96;

  // The same list object for a text already in the memo.
  static RichContentSegments parse(const std::string& text);
  static std::vector<std::string> extractImageUrls(const std::string& text);

 private:
  static std::vector<RichContentSegment> parseUncached(const std::string& text);
};

}  // namespace pexaro
