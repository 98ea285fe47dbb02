#pragma once
// Pieces the question cards are drawn with: the bank's card palette, styled labels, section
// headings and dividers, chips, letter badges and status icons, painted boxes, and a grid of
// equal cells whose column count follows the width it gets.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtkmm/container.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "core/motion/curves.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/child_list_container.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace pexaro {

class QuestionsDisplayNotifier;
class Surface;

namespace qcard {

inline constexpr Color kPurple{palette::kBrandPurple};
inline constexpr Color kLightPurple{palette::kLightPurple};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kSky{palette::kInfo};
inline constexpr Color kGreen{palette::kSuccess};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kOrange{palette::kWarning};
inline constexpr Color kWhite{palette::kWhite};

// Lucide code points.
inline constexpr char32_t kIconCheck = 0xE06C;
inline constexpr char32_t kIconX = 0xE1B2;
inline constexpr char32_t kIconChart = 0xE06A;   // bar-chart
inline constexpr char32_t kIconLayers = 0xE529;  // layers-3
inline constexpr char32_t kIconCalendar = 0xE063;
inline constexpr char32_t kIconRefresh = 0xE145;      // refresh-cw
inline constexpr char32_t kIconCheckCircle = 0xE226;  // check-circle-2
inline constexpr char32_t kIconStrike = 0xE177;       // strikethrough
inline constexpr char32_t kIconUndo = 0xE2A1;         // undo-2
inline constexpr char32_t kIconZoom = 0xE1B6;         // zoom-in
inline constexpr char32_t kIconArrowLeft = 0xE048;
inline constexpr char32_t kIconArrowRight = 0xE049;
inline constexpr char32_t kIconChevronDown = 0xE06D;
inline constexpr char32_t kIconBook = 0xE05F;  // book-open
inline constexpr char32_t kIconNote = 0xE0CC;  // file-text
inline constexpr char32_t kIconSend = 0xE152;
inline constexpr char32_t kIconOffline = 0xE1AF;  // wifi-off
inline constexpr char32_t kIconSparkles = 0xE412;

struct Palette {
  bool dark = true;
  Color card, border, subtleBorder, surface, primaryText, secondaryText, tertiaryText;
};
Palette paletteOf(const QuestionsDisplayNotifier& display);

struct TextLook {
  double size = 14;
  int weight = 400;
  Color colour{palette::kWhite};
  double letterSpacing = 0;
  bool wrap = false;
  double lineHeight = 0;
};
Gtk::Label* label(const std::string& text, const TextLook& look);

// A short bar in `bar` then the text (size 12, weight 600, spacing 0.3) in `colour`.
Gtk::Widget* sectionHeading(const std::string& text, Color bar, Color colour);
// A line 1 high fading from `colour` on the left to transparent.
Gtk::Widget* fadeDivider(Color colour);
// A pill filled with `colour` at 10 %, bordered at 30 %, with an optional icon and the label.
Gtk::Widget* chip(const std::string& text, std::optional<char32_t> icon, Color colour,
                  double textSize = 11, int weight = 500);
// Chips left to right at their natural widths, wrapping onto new lines `gap` apart; no window
// of its own. With `alignEnd` each line stands against the right edge.
class ChipFlow : public ChildListContainer {
 public:
  explicit ChipFlow(int gap, bool alignEnd = false);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // Lays the children out in `width`; returns the height. `place` gets each child's box.
  int layout(int width,
             const std::function<void(Gtk::Widget&, const Gtk::Allocation&)>& place) const;
  int gap_;
  bool alignEnd_;
};
ChipFlow* chipFlow(int gap = 6);
void addToFlow(ChipFlow& flow, Gtk::Widget& child);

// A filled rounded box with a border of any width and an optional soft shadow.
void paintBox(cairo_t* cr, double w, double h, double radius, Color fill,
              std::optional<Color> border, double borderWidth,
              std::optional<Color> shadow = std::nullopt, double shadowBlur = 10,
              double shadowDy = 2);
inline constexpr int kShadowRoom = 12;

// Paints `surface` as a rounded box whose look eases, over `duration` (ease out, at once with
// reduced motion), from what `memory` last showed under `key` to `look`.
void paintEasedBox(Surface& surface, const LookMemory& memory, const std::string& key, BoxLook look,
                   double radius, std::chrono::milliseconds duration, Curve curve = curves::easeOut,
                   double shadowBlur = 10, double shadowDy = 2);
// A look owned by `widget` that eases from what `memory` last showed under `key` to `look`
// over `duration`; `step` gets every look, the first one at once. Ends with the widget.
void easeRememberedBox(Gtk::Widget& widget, const LookMemory& memory, const std::string& key,
                       BoxLook look, std::chrono::milliseconds duration, Curve curve,
                       std::function<void(const BoxLook&)> step);
// A number owned by `widget` that eases from what `memory` last showed under `key` to `target`
// over `duration`; `step` gets every value, the first one at once. Ends with the widget.
void easeRemembered(Gtk::Widget& widget, const LookMemory& memory, const std::string& key,
                    double target, std::chrono::milliseconds duration, Curve curve,
                    std::function<void(double)> step);

// A circle with a letter: filled with the accent and a white letter when highlighted, else the
// idle fill with a border and the letter in the accent.
class LetterBadge : public Gtk::DrawingArea {
 public:
  LetterBadge(std::string letter, double diameter, double letterSize);
  void setLook(bool highlighted, Color accent, Color idleFill, Color idleBorder);
  // As setLook, cross-fading over `duration` from the look `memory` last showed under `key`.
  void easeLook(bool highlighted, Color accent, Color idleFill, Color idleBorder,
                const LookMemory& memory, const std::string& key,
                std::chrono::milliseconds duration);
  const std::string& letter() const { return letter_; }
  bool highlighted() const { return highlighted_; }
  // What it draws now (mid-way through a change, the mix).
  const BoxLook& shownLook() const { return shown_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  BoxLook targetLook() const;
  void paintLook(cairo_t* cr, const BoxLook& look, int w, int h);
  std::string letter_;
  double diameter_, letterSize_;
  bool highlighted_ = false;
  Color accent_, idleFill_, idleBorder_;
  BoxLook shown_;
};

// A filled check or cross circle, or a selected radio button.
enum class StatusGlyph { check, cross, radio };
class StatusIcon : public Gtk::DrawingArea {
 public:
  StatusIcon(StatusGlyph glyph, double size, Color colour);
  StatusGlyph glyph() const { return glyph_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  StatusGlyph glyph_;
  double size_;
  Color colour_;
};

// The frame of a card in the bank's card style: a rounded card with its shadow and an accent
// bar along the top (pexaro), or a flat block with a line along its bottom (simple). The body
// goes into the returned surface's box.
// With `memory`, a rebuilt frame eases its fill and border over 280 ms from the last frame's.
Surface* cardFrame(const QuestionsDisplayNotifier& display, Color accent,
                   const LookMemory* memory = nullptr);

// A figure header: a short gold bar, then "Figura" or "Figuras (n)".
Gtk::Widget* figuresHeading(std::size_t count);

// Children in rows of equal cells; how many per row, how wide and how far apart follow the
// width the grid gets. Cells of one row share the row's height (the tallest one's).
struct GridShape {
  int columns = 1;
  double cellWidth = 0;  // 0: fill the row
  double gap = 8;
  bool center = false;  // centre a lone column
};
class CellGrid : public Gtk::Container {
 public:
  using Shaper = std::function<GridShape(double width, int count)>;
  explicit CellGrid(Shaper shaper);
  ~CellGrid() override;
  void append(Gtk::Widget& child);
  GridShape shapeFor(int width) const;
  int columnsNow() const { return lastColumns_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  struct Layout {
    GridShape shape;
    double cell = 0;
    std::vector<int> rowHeights;
  };
  Layout layoutFor(int width) const;
  Shaper shaper_;
  std::vector<Gtk::Widget*> children_;
  int lastColumns_ = 0;
};

// The pointer over an answer tile. Its text and badge are painted parts of one big button:
// a left press anywhere on it (text, badge, padding) is the tile's, taken before the text
// below can start a selection or keep the focus; the tile's own controls (strike and zoom
// buttons, zoomable figures, links) keep theirs. A right click or a long press strikes when
// `onStrike` is given. `pressFeedback` shrinks the tile a little while it is held. The taps run
// right after the event, so the host may rebuild the tiles from them.
struct TileTaps {
  std::function<void()> onTap;
  std::function<void()> onStrike;
  bool pressFeedback = false;
  // How long the shrink (to 97 %) and its release take.
  std::chrono::milliseconds pressDuration{100};
};
void wireAnswerTile(Surface& tile, TileTaps taps);

// A drawing that takes no input needs no window of its own: it paints into its card's, and a
// press over it reaches the card. Only parts not realized yet (a window is made at realize).
bool dropIdleWindow(Gtk::Widget& widget);
void dropIdleWindows(Gtk::Widget& root);

}  // namespace qcard
}  // namespace pexaro
