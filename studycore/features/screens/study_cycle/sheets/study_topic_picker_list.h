#pragma once
// The topics the focus timer can link to, on the lazily built list: a cycle of thousands of
// topics scrolls at the pace of the rows in view. In the dialog one group's subjects and topics;
// in the bottom sheet every group's head with the open group's subjects and topics below it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/lazy_list.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class StudyTopicPickerList : public LazyList {
 public:
  using OnPick =
      std::function<void(const StudyCycleGroup&, const StudyCycleSubject&, const StudyCycleTopic&)>;
  using OnToggle = std::function<void(const std::string& groupId)>;
  // `groups` as the picker offers them (active, with topics). `onToggle` empty: no group heads,
  // only the open group's subjects (the dialog's right pane).
  StudyTopicPickerList(std::vector<StudyCycleGroup> groups,
                       std::optional<std::string> currentTopicId, OnPick onPick,
                       OnToggle onToggle = {});
  // Shows `groupId`'s subjects and topics (none: every group closed).
  void open(std::optional<std::string> groupId);
  int itemCount() const { return static_cast<int>(entries_.size()); }
  // The list's height with every row at its estimate, for a sheet that grows with its content.
  int estimatedHeight() const;

 private:
  enum Kind { kHead = 0, kCaption = 1, kTopic = 2 };
  struct Entry {
    Kind kind = kTopic;
    int group = 0;
    int subject = -1;
    int topic = -1;
  };
  void rebuildEntries();
  void bindRow(Gtk::Widget& row, int index);

  std::vector<StudyCycleGroup> groups_;
  // Per group, its subjects with topics and each subject's topics in the picker's order.
  std::vector<std::vector<StudyCycleSubject>> subjects_;
  std::vector<std::vector<std::vector<StudyCycleTopic>>> topics_;
  std::optional<std::string> current_;
  std::optional<std::string> open_;
  OnPick onPick_;
  OnToggle onToggle_;
  std::vector<Entry> entries_;
};

}  // namespace pexaro
