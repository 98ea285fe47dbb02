#pragma once
// A math font made drawable as text: a rebuilt copy, loaded from memory through FreeType, so
// no font file is ever written to disk.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace zeph::latex {

class MathFont;
struct Affine;

// Tells every formula that a font finished loading.
class FontsLoaded {
 public:
  int generation() const { return generation_; }
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  void bump();

 private:
  int generation_ = 0;
  int next_ = 0;
  std::map<int, std::function<void()>> listeners_;
};

class EngineFont {
 public:
  // One per font buffer and head offset; the copy starts building on first use.
  static EngineFont& of(const MathFont& font);
  static FontsLoaded& loadedFonts();

  const std::string& family() const { return family_; }
  int glyphCount() const { return glyphCount_; }
  bool isLoaded() const { return face_ != nullptr; }
  // True once building ended, loaded or not.
  bool settled() const;
  cairo_font_face_t* face() const { return face_; }
  // Glyph index the copy's cmap gives U+F0000 + glyph (0 when the copy lacks it).
  unsigned copyIndex(int glyph) const;
  double unitsPerEm() const { return unitsPerEm_; }
  // Runs the UI loop until the copy has settled (tests and tools).
  void waitSettled();

  EngineFont(const EngineFont&) = delete;
  EngineFont& operator=(const EngineFont&) = delete;
  ~EngineFont();

 private:
  struct Build;
  explicit EngineFont(const MathFont& font);
  void finish();
  std::string family_;
  int glyphCount_ = 0;
  double unitsPerEm_ = 1000;
  std::shared_ptr<Build> build_;
  cairo_font_face_t* face_ = nullptr;
  void* ftFace_ = nullptr;
};

// Draws single glyphs through engine fonts; false when the caller must draw the outline.
class GlyphText {
 public:
  bool draw(cairo_t* cr, const MathFont& font, int glyph, const Affine& transform,
            std::uint32_t argb);
};

}  // namespace zeph::latex
