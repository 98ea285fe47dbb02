/*
 * Flattens study groups, their subjects and topics into one list of rows that is bound lazily by
 * index. The constructor copies the data into parallel tables, rebuildEntries turns them and the
 * open group into entries, and bindRow looks an entry up in the tables to fill a head, caption or
 * topic row. A tap on a topic reports it through onPick_; a tap on a head asks the owner through
 * onToggle_, and the list changes only when open is called.
 */
#include "features/screens/study_cycle/sheets/study_topic_picker_list.h"

#include <algorithm>
#include <cmath>

#include <glibmm/ustring.h>
#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace picker_list_detail {

using namespace cycle;

constexpr char32_t kSelectedGlyph = 0xE226, kToDoGlyph = 0xE087, kDoneGlyph = 0xE06C,
                   kOpenGlyph = 0xE070, kClosedGlyph = 0xE06D;
const Color kAmber{palette::kWarning}, kGreen{palette::kSuccess};
// Estimates for the height sum, not sizes forced on the rows; the topic height also serves as the
// base list's row estimate.
constexpr double kHeadHeight = 52, kCaptionHeight = 34, kTopicHeight = 38;

LabelStyle style(double size, int weight, Color colour) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  return s;
}

// A group's head in the sheet: its icon, label and the open or closed chevron on a card.
class HeadRow : public Surface {
 public:
  // Builds the row empty with placeholder glyphs. Everything that depends on a group is set in
  // show, so one row can be bound to another group later.
  HeadRow() : Surface(Gtk::ORIENTATION_HORIZONTAL, 10) {
    setPadding({12, 14, 12, 14});
    set_margin_top(8);
    icon_ = Gtk::make_managed<GlyphIcon>(0xE180, 18, kCycleAccent);
    box().pack_start(*icon_, false, false);
    label_ = sheetLabel("", 14, 700, kSheetWhite);
    label_->set_ellipsize(Pango::ELLIPSIZE_END);
    label_->set_xalign(0);
    box().pack_start(*label_, true, true);
    chevron_ = Gtk::make_managed<GlyphIcon>(kClosedGlyph, 16, kSheetGrey);
    box().pack_end(*chevron_, false, false);
    setHoverable(true);
  }
  void show(const StudyCycleGroup& g, bool open, std::function<void()> onTap) {
    set_name("picker-group-head-" + g.id);
    const Color colour = parseHexColor(g.colorHex);
    icon_->setCodePoint(groupIconGlyph(g.iconName));
    icon_->setColour(colour);
    label_->set_text(g.label);
    chevron_->setCodePoint(open ? kOpenGlyph : kClosedGlyph);
    // Captures plain values rather than the group, since the painter runs after the reference
    // passed to show may be gone.
    setPainter([open, colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, palette::kPageBackground,
                           open ? colour : palette::kRaisedSurface);
    });
    setOnTap(std::move(onTap));
  }

 private:
  GlyphIcon* icon_ = nullptr;
  GlyphIcon* chevron_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

class CaptionRow : public Gtk::Box {
 public:
  CaptionRow() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
    label_ = sheetLabel("", 11, 700, kSheetMuted);
    label_->set_xalign(0);
    label_->set_ellipsize(Pango::ELLIPSIZE_END);
    label_->set_margin_top(12);
    label_->set_margin_bottom(4);
    label_->set_margin_start(4);
    pack_start(*label_, false, false);
  }
  // Uppercased through Glib::ustring, which works on Unicode characters, so accented letters in a
  // name change too; a bytewise conversion would miss them.
  void show(const StudyCycleSubject& s) { label_->set_text(Glib::ustring(s.name).uppercase()); }

 private:
  Gtk::Label* label_ = nullptr;
};

// One topic: its state icon, name and the week's progress; tinted when it is the current link.
class TopicRow : public Surface {
 public:
  TopicRow() : Surface(Gtk::ORIENTATION_HORIZONTAL, 10) {
    setPadding({10, 8, 10, 8});
    icon_ = Gtk::make_managed<GlyphIcon>(kToDoGlyph, 16, kAmber);
    box().pack_start(*icon_, false, false);
    name_ = sheetLabel("", 13, 500, kSheetWhite);
    name_->set_ellipsize(Pango::ELLIPSIZE_END);
    name_->set_xalign(0);
    box().pack_start(*name_, true, true);
    pct_ = sheetLabel("", 12, 600, kGreen);
    // Keeps a show_all on a parent from revealing the label on topics without a weekly target;
    // show and hide below decide alone.
    pct_->set_no_show_all(true);
    box().pack_end(*pct_, false, false);
    setHoverable(true);
  }
  void show(const StudyCycleGroup& g, const StudyCycleTopic& t, bool current,
            std::function<void()> onTap) {
    set_name("picker-topic-" + t.id);
    const Color colour = parseHexColor(g.colorHex);
    // To do means that a target exists and is not yet met: 1800 of 3600 seconds is to do, 3600 of
    // 3600 is done. A topic with no target counts as not to do and gets the done glyph.
    const bool todo = t.targetSecondsWeek > 0 && t.investedSecondsWeek < t.targetSecondsWeek;
    icon_->setCodePoint(current ? kSelectedGlyph : todo ? kToDoGlyph : kDoneGlyph);
    icon_->setColour(current ? colour : todo ? kAmber : kGreen);
    name_->set_text(t.name);
    applyLabelStyle(*name_, style(13, current ? 700 : 500, kSheetWhite));
    if (t.targetSecondsWeek > 0) {
      // Rounded to the nearest whole number, so a progress of 0.456 reads 46%.
      pct_->set_text(std::to_string(std::lround(t.progress() * 100)) + "%");
      applyLabelStyle(*pct_, style(12, 600, t.isBehind() ? kSheetMuted : kGreen));
      pct_->show();
    } else {
      pct_->hide();
    }
    // Set on each bind, even for a topic that is not current, so that a row used before for the
    // current topic loses its tint.
    setPainter([current, colour](cairo_t* cr, double w, double h) {
      if (!current) return;
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, colour.withOpacity(0.16));
      cairo_fill(cr);
    });
    setOnTap(std::move(onTap));
  }

 private:
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* name_ = nullptr;
  Gtk::Label* pct_ = nullptr;
};

}  // namespace picker_list_detail

StudyTopicPickerList::StudyTopicPickerList(std::vector<StudyCycleGroup> groups,
                                           std::optional<std::string> currentTopicId, OnPick onPick,
                                           OnToggle onToggle)
    : LazyList(
          LazyListModel{[this] { return itemCount(); }, []() -> Gtk::Widget* { return nullptr; },
                        [this](Gtk::Widget& row, int i) { bindRow(row, i); }},
          picker_list_detail::kTopicHeight),
      groups_(std::move(groups)),
      current_(std::move(currentTopicId)),
      onPick_(std::move(onPick)),
      onToggle_(std::move(onToggle)) {
  using namespace picker_list_detail;
  set_name("picker-list");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  setLineGap(2);
  for (const auto& g : groups_) {
    // Both tables get a slot for each group, even one that ends up with no subjects, so a single
    // group index is valid in groups_, subjects_ and topics_ alike.
    auto& subjects = subjects_.emplace_back();
    auto& topics = topics_.emplace_back();
    for (const auto& s : g.subjects()) {
      // Skipped in both tables at once, which keeps subject index s pointing at the same subject
      // in each and avoids a caption with nothing under it.
      if (s.topics.empty()) continue;
      subjects.push_back(s);
      topics.push_back(pickerTopics(s));
    }
  }
  // The row type made for a kind must match the cast in bindRow, which is unchecked; a new kind
  // needs a change in both places.
  setKinds([this](int i) { return static_cast<int>(entries_[static_cast<std::size_t>(i)].kind); },
           [](int kind) -> Gtk::Widget* {
             if (kind == kHead) return Gtk::make_managed<HeadRow>();
             if (kind == kCaption) return Gtk::make_managed<CaptionRow>();
             return Gtk::make_managed<TopicRow>();
           });
  // Needs the filled tables. No group is open yet, so this yields the heads alone, or no rows at
  // all when there is no toggle callback.
  rebuildEntries();
}

// The entries are rebuilt before reload so that the base list reads the new count and kinds. An id
// that matches no group leaves them all closed.
void StudyTopicPickerList::open(std::optional<std::string> groupId) {
  open_ = std::move(groupId);
  rebuildEntries();
  reload();
}

// Two groups, the second open with one subject of three topics, give head, head, caption and three
// topics: six entries. Without onToggle_ the heads are left out and four remain.
void StudyTopicPickerList::rebuildEntries() {
  entries_.clear();
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    const bool isOpen = open_ && *open_ == groups_[static_cast<std::size_t>(g)].id;
    if (onToggle_) entries_.push_back({kHead, g});
    if (!isOpen) continue;
    const auto& subjects = subjects_[static_cast<std::size_t>(g)];
    for (int s = 0; s < static_cast<int>(subjects.size()); ++s) {
      entries_.push_back({kCaption, g, s});
      const auto count = topics_[static_cast<std::size_t>(g)][static_cast<std::size_t>(s)].size();
      for (int t = 0; t < static_cast<int>(count); ++t) entries_.push_back({kTopic, g, s, t});
    }
  }
}

// Adds to each row's estimate the 2 pixel line gap set in the constructor. Two heads, one caption
// and three topics make 2 × 54 + 36 + 3 × 40 = 264.
int StudyTopicPickerList::estimatedHeight() const {
  using namespace picker_list_detail;
  double h = 0;
  for (const auto& e : entries_)
    h += (e.kind == kHead ? kHeadHeight : e.kind == kCaption ? kCaptionHeight : kTopicHeight) + 2;
  return static_cast<int>(h);
}

void StudyTopicPickerList::bindRow(Gtk::Widget& row, int index) {
  using namespace picker_list_detail;
  const Entry e = entries_.at(static_cast<std::size_t>(index));
  const auto& g = groups_.at(static_cast<std::size_t>(e.group));
  if (e.kind == kHead) {
    const bool isOpen = open_ && *open_ == g.id;
    // The id is copied into the callback, so the deferred call does not depend on the row or on
    // the entry it was bound to.
    static_cast<HeadRow&>(row).show(g, isOpen, [this, id = g.id] {
      // After this tap: the toggle rebuilds the list that holds this row.
      Glib::signal_idle().connect_once([this, id, alive = widgetLifetime(*this)] {
        // The list may be destroyed between the tap and the idle call, so its lifetime is tested
        // before any member is touched.
        if (alive && onToggle_) onToggle_(id);
      });
    });
    return;
  }
  const auto& s =
      subjects_.at(static_cast<std::size_t>(e.group)).at(static_cast<std::size_t>(e.subject));
  if (e.kind == kCaption) {
    static_cast<CaptionRow&>(row).show(s);
    return;
  }
  const auto& t = topics_.at(static_cast<std::size_t>(e.group))
                      .at(static_cast<std::size_t>(e.subject))
                      .at(static_cast<std::size_t>(e.topic));
  // With no current topic set, no row is marked.
  const bool current = current_ && *current_ == t.id;
  // Captures the entry's indices by value. They stay valid after open rebuilds entries_, because
  // the three tables are filled once in the constructor and not changed afterwards.
  static_cast<TopicRow&>(row).show(g, t, current, [this, e] {
    const auto& group = groups_.at(static_cast<std::size_t>(e.group));
    const auto& subject =
        subjects_.at(static_cast<std::size_t>(e.group)).at(static_cast<std::size_t>(e.subject));
    const auto& topic = topics_.at(static_cast<std::size_t>(e.group))
                            .at(static_cast<std::size_t>(e.subject))
                            .at(static_cast<std::size_t>(e.topic));
    // The references point into this list's own tables, so a receiver that needs the data after
    // the list is gone must copy it.
    if (onPick_) onPick_(group, subject, topic);
  });
}

}  // namespace pexaro
