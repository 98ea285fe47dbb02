#pragma once
// The group detail's structure column on the lazily built list: a header with the add and
// reorder buttons, the topic filter's chips, and per subject its struggle hint, header, topic
// tiles (or checklist rows), the closed "Fora do ciclo" fold and the "Conteúdo" button. A group
// of hundreds of topics scrolls at the pace of the rows in view. The list changes nothing
// itself: every tap is reported through `GroupStructureActions`.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/widgets/lazy_list.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"

namespace pexaro {

struct GroupStructureActions {
  std::function<void()> addSubject, reorderSubjects;
  std::function<void(TopicFilter)> setFilter;
  std::function<void(const std::string& subjectId)> toggleCollapse;
  std::function<void(const StudyCycleSubject&, SubjectMenuAction)> subjectAction;
  std::function<void(const StudyCycleSubject&)> raiseDifficulty, dismissHint;
  std::function<void(const StudyCycleSubject&, const StudyCycleTopic&)> study;
  std::function<void(const StudyCycleSubject&, const StudyCycleTopic&, TopicAction)> topicAction;
  std::function<void(const StudyCycleTopic&, bool ticked)> toggleListItem;
  // A link that passed `topicLinkOpenable`.
  std::function<void(const std::string& url)> openLink;
};

class GroupStructureList : public LazyList {
 public:
  explicit GroupStructureList(GroupStructureActions actions);

  struct Input {
    StudyCycleGroup group;
    std::vector<StudyCommitment> commitments;  // the state's, every subject's
    TopicFilter filter = TopicFilter::all;
    std::set<std::string> collapsed;
    bool busy = false;
  };
  // Rebuilds the rows from the group as it is now; the rows in view stay where they are.
  void show(Input input);

  enum Kind {
    kHeader = 0,
    kChips,
    kHint,
    kSubject,
    kEmptySubject,
    kTopic,
    kListItem,
    kFold,
    kAddTopic,
    kEmpty,
  };
  int itemCount() const { return static_cast<int>(entries_.size()); }
  Kind kindAt(int index) const { return entries_.at(static_cast<size_t>(index)).kind; }

 private:
  struct Entry {
    Entry(Kind k, int s = -1, StudyCycleTopic t = {}) : kind(k), subject(s), topic(std::move(t)) {}
    Kind kind = kTopic;
    int subject = -1;
    StudyCycleTopic topic;  // topic rows
    bool archived = false, first = false, last = false, mayMoveTop = false;
  };
  void rebuildEntries();
  // What names an entry across rebuilds: its kind, subject and topic.
  std::string entryKey(size_t index) const;
  struct Snapshot {
    std::vector<Entry> entries;
    std::vector<StudyCycleSubject> subjects;
    bool busy = false;
    TopicFilter filter = TopicFilter::all;
    StudyGroupMode mode = StudyGroupMode::planejado;
    std::vector<StudyCommitment> commitments;
    std::string colour;
    bool active = true;
  };
  // `was` is what the rows showed before; none rebinds every row kept.
  void relayout(const std::vector<std::string>& before, const Snapshot* was);
  bool sameContent(const Snapshot& was, size_t oldIndex, size_t index) const;
  void bindRow(Gtk::Widget& row, int index);
  // Runs after the tap that asked for it, since the change rebuilds the row that was tapped.
  void later(std::function<void()> f);

  GroupStructureActions actions_;
  Input in_;
  std::vector<StudyCycleSubject> subjects_;
  std::set<std::string> openFolds_;
  std::vector<Entry> entries_;
};

}  // namespace pexaro
