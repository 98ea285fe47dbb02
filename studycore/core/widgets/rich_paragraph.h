#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/container.h>
#include <gtkmm/eventbox.h>
#include <pangomm/layout.h>

#include "core/theme/color.h"
#include "core/utils/responsive.h"

namespace pexaro {

struct RunStyle {
  std::optional<Color> color;
  std::optional<double> size;  // pixels
  std::optional<int> weight;
  std::optional<std::string> family;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  double rise = 0;  // pixels above the baseline (superscripts), negative below
  double letterSpacing = 0;
  std::optional<Color> background;  // behind the glyphs, line height
};

enum class PlaceholderAlignment { baseline, bottom, middle };

// How inline code is boxed. A run broken over lines is one box cut at the line ends: its left
// padding and rounded corners on its first piece, its right ones on its last.
struct CodeLook {
  Color background{0xFF2E2E2E};
  double radius = 4;
  EdgeInsets padding{3, 0, 3, 0};
  std::optional<Color> border;
  double borderWidth = 0;
};

class SelectionArea;

// One paragraph laid out by Pango: styled runs, inline views (placeholders sitting on the text
// baseline), links with hover and click, inline-code backgrounds, and selection with copy.
// Offsets at this interface count UTF-16 code units; a placeholder counts one.
class RichParagraph : public Gtk::Container {
 public:
  RichParagraph();
  ~RichParagraph() override;

  void setBaseStyle(const RunStyle& style);
  void clear();
  void addText(const std::string& utf8, const RunStyle& style = {});
  // The paragraph takes the child over (managed). A formula copies as its source, another view
  // as `copyText`.
  void addPlaceholder(Gtk::Widget& child,
                      PlaceholderAlignment alignment = PlaceholderAlignment::baseline,
                      std::string copyText = {});
  void addLink(const std::string& utf8, std::function<void()> onTap, const RunStyle& style = {},
               const RunStyle& hoverStyle = {});
  void addCode(const std::string& utf8, const RunStyle& style = {},
               Color background = Color(0xFF2E2E2E), double radius = 4);
  void addCode(const std::string& utf8, const RunStyle& style, const CodeLook& look);

  int length16() const;
  std::string plainText() const;  // placeholders as U+FFFC
  // Text of the range; placeholders are left out.
  std::string textIn(int start16, int end16) const;

  void setSelectable(bool selectable);
  // Lines this many times the font's height apart (0: the font's own spacing).
  void setLineHeight(double factor);
  void select(int start16, int end16);
  void clearSelection() { select(0, 0); }
  std::pair<int, int> selection() const { return {std::min(selA_, selB_), std::max(selA_, selB_)}; }
  std::string selectedText() const;
  void copySelection();

  // Geometry in the paragraph's coordinates (after allocation).
  int offsetAt(double x, double y) const;
  Gdk::Rectangle placeholderRect(int index) const;
  // Distance from the top to the baseline of the line holding the offset.
  int baselineAt(int offset16) const;
  int placeholderCount() const { return static_cast<int>(placeholders_.size()); }
  Glib::RefPtr<Pango::Layout> layout() const { return layout_; }
  // The link under a point, -1 when none.
  int linkAt(double x, double y) const;
  int hoveredLink() const { return hoveredLink_; }
  // For tests: a click at a point, as the pointer would do it.
  bool activateAt(double x, double y);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  GType child_type_vfunc() const override;

 private:
  struct Run {
    int start, end;  // bytes
    RunStyle style;
    int link = -1;
    bool code = false;
    CodeLook codeLook;
  };
  struct Placeholder {
    int byte;
    Gtk::Widget* widget;
    PlaceholderAlignment alignment;
    std::string copyText;
    int width = 0, height = 0, baseline = 0;
    Gdk::Rectangle rect;
  };
  struct Link {
    int start, end;  // bytes
    std::function<void()> onTap;
    RunStyle hover;
  };

  void append(const std::string& utf8, const RunStyle& style, int link, bool code,
              const CodeLook& codeLook = {});
  void relayout(int width) const;
  void rebuildAttributes() const;
  void measurePlaceholders() const;
  int byteOf(int offset16) const;
  int offsetOfByte(int byte) const;
  void rangeRects(int startByte, int endByte,
                  const std::function<void(double, double, double, double)>& fn) const;
  SelectionArea* area() const;

  std::string text_;
  RunStyle base_;
  std::vector<Run> runs_;
  mutable std::vector<Placeholder> placeholders_;
  std::vector<Link> links_;
  std::vector<int> byteToU16_;  // size text_.size() + 1
  Glib::RefPtr<Pango::Layout> layout_;
  mutable int layoutWidth_ = -2;
  mutable bool attrsDirty_ = true;
  bool placeholdersResized() const;
  Glib::RefPtr<Gdk::Window> eventWindow_;
  bool selectable_ = true;
  int selA_ = 0, selB_ = 0;
  bool pressing_ = false, dragged_ = false;
  double pressX_ = 0, pressY_ = 0;
  int hoveredLink_ = -1;
  friend class SelectionArea;
};

// Lets a selection run across every RichParagraph inside it, in document order; Ctrl+C copies
// the selected parts joined by line breaks.
class SelectionArea : public Gtk::EventBox {
 public:
  SelectionArea();
  std::vector<RichParagraph*> paragraphs();
  std::string selectedText();
  void clearSelection();
  void copy();

 protected:
  // Text inside: its height always follows the width it gets.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;

 private:
  friend class RichParagraph;
  void begin(RichParagraph& origin, int offset);
  void extend(RichParagraph& origin, double x, double y);
  RichParagraph* anchorPara_ = nullptr;
  int anchorOffset_ = 0;
};

}  // namespace pexaro
