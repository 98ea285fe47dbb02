#pragma once
// The pieces the library's pages are made of: the text style, the item's icon, author and meta
// lines, tag and filter chips, the empty state, the sidebar's rows, notes, the result card and
// the detail view. They only draw the library's records and report taps; every outside text is
// shown as plain text.

#include <functional>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace pexaro {
class LookMemory;
}  // namespace pexaro

namespace pexaro::library {

inline const Color kAccent{palette::kBrandPurple};
inline const Color kInstalled{palette::kSuccess};
inline const Color kVerified{palette::kInfo};
inline const Color kAmber{palette::kAccentGold};
inline const Color kMuted{palette::kTertiaryText};
inline const Color kBody{palette::kSecondaryText};
inline const Color kWhite{palette::kWhite};
inline const Color kRed{palette::kErrorRed};
inline const Color kCardFill{palette::kPageBackground};
inline const Color kBorder{palette::kRaisedSurface};

namespace glyph {
inline constexpr char32_t library = 0xE100, search = 0xE151, close = 0xE1B2, back = 0xE048,
                          downloads = 0xE0B2, verified = 0xE241, size = 0xE52A, tag = 0xE17F,
                          routine = 0xE087, installed = 0xE226, often = 0xE0D2, expand = 0xE06D,
                          collapse = 0xE070, popular = 0xE191, recent = 0xE063, sortBy = 0xE04C,
                          filtered = 0xE29A, remove = 0xE18E, use = 0xE412, next = 0xE049,
                          create = 0xE06C, send = 0xE152, reset = 0xE148, listMode = 0xE1D0,
                          rotation = 0xE146, planned = 0xE2BD;
}

// The window class's scaling, taken once when the library opens.
struct LibScale {
  double factor = 1, textFactor = 1, iconFactor = 1;
  static LibScale of(Gtk::Widget& context);
  double operator()(double size) const { return size * factor; }
  double icon(double size) const { return size * iconFactor; }
};

// The library's text: Poppins, the size scaled, white unless given; never markup.
Gtk::Label* libText(const LibScale& s, const std::string& text, double size, Color colour = kWhite,
                    int weight = 400, double lineHeight = 0, double letterSpacing = 0);
// One line cut with an ellipsis.
Gtk::Label* libLine(const LibScale& s, const std::string& text, double size, Color colour = kWhite,
                    int weight = 400);

char32_t categoryGlyph(LibraryCategory c);
char32_t sortGlyph(LibrarySort s);
std::string modeLabel(StudyGroupMode m);
char32_t modeGlyph(StudyGroupMode m);

Gtk::Widget* itemIcon(const LibScale& s, const LibraryItem& item, double size);
Gtk::Widget* authorLine(const LibScale& s, const LibraryItem& item, double fontSize);
Gtk::Widget* metaLine(const LibScale& s, char32_t icon, const std::string& text, Color colour);
Surface* tagChip(const LibScale& s, const std::string& tag, bool selected,
                 std::function<void()> onTap = {});
// With `looks`, a chip built again with another selection eases from what it showed (160 ms).
Surface* filterChip(const LibScale& s, const std::string& name, const std::string& label,
                    std::optional<char32_t> icon, bool selected, std::optional<int64_t> count,
                    std::function<void()> onTap, const LookMemory* looks = nullptr);
Gtk::Widget* emptyState(const LibScale& s, bool filtered, std::function<void()> onClear);
Surface* sideItem(const LibScale& s, const std::string& name, char32_t icon,
                  const std::string& label, std::optional<int64_t> count, bool selected,
                  std::function<void()> onTap);
Gtk::Label* sideLabel(const LibScale& s, const std::string& text);
Gtk::Widget* note(const LibScale& s, char32_t icon, Color colour, const std::string& text);
// Chips flowing into lines, `gap` apart.
Gtk::Widget* wrapRow(const std::vector<Gtk::Widget*>& children, int gap);

// A result card: built once and shown again for each item the list binds to it.
class LibraryItemCard : public Surface {
 public:
  LibraryItemCard(const LibScale& scale, bool fill);
  void show(const LibraryItem& item, std::function<void()> onTap);

 private:
  void rebuild(const LibraryItem& item);
  LibScale scale_;
  bool fill_;
  std::optional<LibraryItem> shown_;
};

// An item's detail: header, meta lines, notes, description, tags and its subjects.
Gtk::Widget* detailView(const LibScale& s, const LibraryItemDetail& detail,
                        std::function<void(const std::string&)> onTag);

}  // namespace pexaro::library
