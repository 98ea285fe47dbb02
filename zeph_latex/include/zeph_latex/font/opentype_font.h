/*
 * Parses the table directory up front and leaves the tables themselves until a query needs them,
 * caching what was read. A variable font is a root plus instances: they share one reader and
 * directory but have their own coordinates and caches. The root owns its instances, so it has to
 * outlive them.
 */
#pragma once
// A parsed sfnt font (TrueType or CFF flavoured) whose tables are read on first use.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/font/font_reader.h"
#include "zeph_latex/font/glyph_path.h"
#include "zeph_latex/font/variations.h"

namespace zeph::latex {

class GsubTable;
class MathTable;
class CffFont;
class Cff2Font;
class GlyfOutlines;

// The root is held by shared_ptr, as parse returns it, but instances sit in a unique_ptr inside
// the root. On an instance shared_from_this would throw std::bad_weak_ptr, so a shared pointer to
// one has to be derived from the root's ownership.
class OpenTypeFont : public std::enable_shared_from_this<OpenTypeFont> {
 public:
  struct TableRecord {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };

  // Reads the header and the table directory only.
  static std::shared_ptr<OpenTypeFont> parse(FontBytes bytes);
  // Defined out of line because the unique_ptr members below hold types that are only declared
  // here, and deleting them needs the complete types.
  ~OpenTypeFont();
  // A copy would have its own address, while instances point back at their root through base_.
  OpenTypeFont(const OpenTypeFont&) = delete;
  OpenTypeFont& operator=(const OpenTypeFont&) = delete;

  const FontBytes& bytes() const { return shared_->reader.bytes(); }
  const FontReader& reader() const { return shared_->reader; }

  std::optional<std::uint32_t> tableOffset(const std::string& tag) const;
  std::optional<std::uint32_t> tableLength(const std::string& tag) const;
  const std::vector<std::string>& tableTags() const { return shared_->tagOrder; }
  bool has(const std::string& tag) const { return shared_->tables.count(tag) != 0; }
  // The table's offset; throws "Missing '<tag>' table".
  std::int64_t table(const std::string& tag) const;

  int glyphCount() const;
  int unitsPerEm() const;
  int indexToLocFormat() const;
  int numberOfHMetrics() const;
  // Name-table string (UTF-8), or none.
  std::optional<std::string> name(int nameId) const;
  std::optional<std::string> familyName() const;

  // Character mapping.
  int glyphForCodePoint(std::uint32_t codePoint) const;
  const std::vector<std::uint32_t>& codePoints() const;

  // Horizontal metrics, font units.
  int advance(int glyph) const;
  int hmtxAdvance(int glyph) const;
  int leftSideBearing(int glyph) const;
  int xHeight() const;
  // Item variation store at an absolute offset, evaluated at this font's coordinates.
  std::unique_ptr<ItemVariationStore> store(std::int64_t offset) const;

  // Variations.
  std::vector<FontAxis> axes() const;
  const FontVariationAxes* variationAxes() const;
  std::vector<std::pair<std::string, double>> variations() const;
  // The font at the given user coordinates; the root itself when every value is at its default.
  std::shared_ptr<OpenTypeFont> instance(const std::map<std::string, double>& user);
  const std::vector<double>& coordinates() const { return coordinates_; }
  bool isInstance() const { return base_ != nullptr; }
  // A single step is enough because base_ refers to the root itself, not to another instance.
  const OpenTypeFont& root() const { return base_ ? *base_ : *this; }

  // Outlines, cached per glyph (the same object on every request).
  std::shared_ptr<const GlyphPath> outline(int glyph) const;

  // Optional tables; null when absent.
  const GsubTable* gsub() const;
  const MathTable* math() const;
  const ItemVariationStore* gdefStore() const;
  const CffFont* cff() const;
  const Cff2Font* cff2() const;
  const ItemVariationStore* cff2Store() const;
  const GlyfOutlines* glyf() const;
  const std::unordered_map<std::string, int>& mvar() const;

 private:
  // Lives on the heap behind a shared_ptr, so the reader's address stays fixed for tables such as
  // MathTable that keep a reference to it.
  struct Shared {
    explicit Shared(FontBytes b) : reader(std::move(b)) {}
    FontReader reader;
    std::unordered_map<std::string, TableRecord> tables;
    // Tags are kept separately because the unordered map above has no defined order.
    std::vector<std::string> tagOrder;
  };

  OpenTypeFont(std::shared_ptr<Shared> shared, OpenTypeFont* base, std::vector<double> coordinates,
               std::vector<std::pair<std::string, double>> userCoordinates);
  std::shared_ptr<const GlyphPath> loadOutline(int glyph) const;
  int variedAdvance(int glyph, int advance) const;
  const ItemVariationStore* hvar() const;
  std::optional<int> os2XHeight() const;
  int inkTop() const;
  void buildCmap() const;

  // Declared first and therefore destroyed last: the parsed tables below can hold references into
  // its reader. Keep it above them.
  std::shared_ptr<Shared> shared_;
  OpenTypeFont* base_ = nullptr;  // the root owns its instances
  std::vector<double> coordinates_;
  std::vector<std::pair<std::string, double>> userCoordinates_;

  std::map<std::string, std::unique_ptr<OpenTypeFont>> instances_;
  mutable std::optional<int> unitsPerEm_, indexToLocFormat_, numberOfHMetrics_, glyphCount_,
      xHeight_;
  // Two levels: the outer optional says whether the name was looked up, the inner one whether the
  // font has it. A font without a family name is thus searched only once.
  mutable std::optional<std::optional<std::string>> familyName_;
  // Needed beside the pointer, since null axes_ could mean either not read yet or absent from the
  // font. The other read flags below serve the same purpose for their tables.
  mutable bool axesRead_ = false;
  mutable std::unique_ptr<FontVariationAxes> axes_;
  mutable bool cmapBuilt_ = false;
  mutable std::unordered_map<std::uint32_t, int> cmap_;
  // Holds the code points in a definite sequence, which iterating cmap_ would not give.
  mutable std::vector<std::uint32_t> cmapOrder_;
  mutable std::unordered_map<int, int> advances_;
  mutable bool hvarRead_ = false;
  mutable std::unique_ptr<ItemVariationStore> hvar_;
  mutable bool mvarRead_ = false;
  mutable std::unordered_map<std::string, int> mvar_;
  mutable std::unique_ptr<ItemVariationStore> mvarStore_;
  mutable bool cffRead_ = false, cff2Read_ = false, cff2StoreRead_ = false, glyfRead_ = false,
               gsubRead_ = false, mathRead_ = false, gdefRead_ = false;
  mutable std::unique_ptr<CffFont> cff_;
  mutable std::unique_ptr<Cff2Font> cff2_;
  mutable std::unique_ptr<ItemVariationStore> cff2Store_;
  mutable std::unique_ptr<GlyfOutlines> glyf_;
  mutable std::unique_ptr<GsubTable> gsub_;
  // Non-owning, unlike gsub_ above, so its target must live at least as long as this font, as a
  // root does for its instances. mathShared_ relates to math_ in the same way.
  mutable const GsubTable* gsubShared_ = nullptr;
  mutable std::unique_ptr<MathTable> math_;
  mutable const MathTable* mathShared_ = nullptr;
  mutable std::unique_ptr<ItemVariationStore> gdefStore_;
  // Shared pointers let a caller keep an outline even after this font is gone.
  mutable std::unordered_map<int, std::shared_ptr<const GlyphPath>> outlines_;
};

}  // namespace zeph::latex
