#pragma once
// Draws the display items of a laid-out formula on a Cairo context.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/layout/shaper.h"
#include "zeph_latex_view/engine_font.h"
#include "zeph_latex_view/text_fonts.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace zeph::latex {

struct DisplayItem;

// Measures text runs with Pango in the formula text fonts; shared by layout and painting.
class PangoTextShaper : public ParagraphTextShaper {
 public:
  explicit PangoTextShaper(MathTextFonts fonts);
  ~PangoTextShaper() override;
  ShapedText shape(const std::u16string& text, const TextFont& font) override;
  // A one-line layout at a pixel size; the caller owns the reference.
  PangoLayout* buildParagraph(const std::u16string& text, const TextFont& font, double size,
                              std::optional<bool> rtl);
  const MathTextFonts& fonts() const { return fonts_; }
  std::size_t cacheSize() const { return index_.size(); }
  // Streamed text keeps bringing new runs; the oldest measurements make room for them.
  static constexpr std::size_t kCacheLimit = 8192;

 private:
  MathTextFonts fonts_;
  PangoContext* context_ = nullptr;
  PangoContext* rtlContext_ = nullptr;                  // base direction right to left
  using Entry = std::pair<std::u16string, ShapedText>;  // text + font tag, measurement
  std::list<Entry> recent_;                             // most recently used first
  std::unordered_map<std::u16string, std::list<Entry>::iterator> index_;
};

class MathPainter {
 public:
  explicit MathPainter(PangoTextShaper& shaper);
  ~MathPainter();
  MathPainter(const MathPainter&) = delete;
  MathPainter& operator=(const MathPainter&) = delete;

  void paint(cairo_t* cr, double ox, double oy, const std::vector<DisplayItem>& items,
             std::uint32_t color, double devicePixelRatio, double emboldening, double fontSize);

  static int fontGeneration() { return EngineFont::loadedFonts().generation(); }
  static EngineFont& preloadFont(const MathFont& font) { return EngineFont::of(font); }

  // Counters for tests and benchmarks.
  int textGlyphs = 0, outlineGlyphs = 0;
  std::size_t paragraphCount() const { return paragraphs_.size(); }
  static constexpr std::size_t kParagraphLimit = 2048;

 private:
  struct Key {
    std::u16string text;
    std::size_t font;
    double size;
    std::uint32_t color;
    int rtl;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  PangoLayout* paragraph(const Key& key, const TextFont& font);
  PangoTextShaper& shaper_;
  GlyphText glyphText_;
  // Least recently used first; bounded so long sessions do not grow without end.
  std::list<std::pair<Key, PangoLayout*>> order_;
  std::unordered_map<Key, std::list<std::pair<Key, PangoLayout*>>::iterator, KeyHash> paragraphs_;
};

}  // namespace zeph::latex
