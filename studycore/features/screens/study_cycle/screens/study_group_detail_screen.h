#pragma once
// One study group of the cycle, where the student edits it: the summary (hero, prompts and
// banners, the group's next block, the mock-exam card, how the time divides) and the structure
// (subjects and topics with every operation). Tabs below 1100 wide, two columns from there. It
// owns its cycle and block controllers for as long as it is shown.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"
#include "features/screens/study_cycle/home/cycle_home_actions.h"

namespace Gtk {
class ScrolledWindow;
class Stack;
}  // namespace Gtk

namespace pexaro {

class Router;
class GroupStructureList;
class Surface;

class StudyGroupDetailScreen : public Gtk::Box {
 public:
  StudyGroupDetailScreen(Router* router, std::string groupId);
  ~StudyGroupDetailScreen() override;

  enum class Body { none, loading, failed, notFound, narrow, wide };
  Body body() const { return body_; }
  StudyCycleController& cycle() { return *cycle_; }
  StudyBlockController& blocks() { return *blocks_; }
  TopicFilter filter() const { return filter_; }
  // The narrow layout's tab: 0 "Resumo", 1 "Conteúdos".
  int tab() const { return tab_; }

  Task<void> reload();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  const StudyCycleGroup* group() const;
  void scheduleRebuild();
  // Runs a write or a sheet, then redraws.
  void operate(Task<void> op);
  Task<void> thenRedraw(Task<void> op);
  void rebuild();
  void buildAppBar(const StudyCycleGroup* group);
  void buildBody(const StudyCycleGroup* group);
  Gtk::Widget* statusView(Body body);
  void buildShape(Body shape, const StudyCycleGroup& group);
  void fillSummary(const StudyCycleGroup& group);
  void fillStructure(const StudyCycleGroup& group);
  void selectTab(int tab);
  void sizeColumns();
  double sectionWidth(double width) const;
  CycleHomeActions blockActions();
  void onMenu(GroupMenuKey key, const StudyCycleGroup& group);
  void openMenu(Gtk::Widget& anchor);
  void goBack();

  // Group actions.
  Task<void> openWindows();
  Task<void> loadLibraryAccess();
  Task<void> editGroup();
  Task<void> archiveGroup(StudyCycleGroup group);
  Task<void> restoreGroup(StudyCycleGroup group);
  Task<void> deleteGroup(StudyCycleGroup group);
  Task<void> quickExam(StudyCycleGroup group);
  Task<void> resolveDeadline(StudyCycleGroup group);
  Task<void> markPriorityManual(StudyCyclePriority priority);

  // Subject and topic operations.
  Task<void> onTopicAction(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic,
                           TopicAction action);
  Task<void> onSubjectAction(StudyCycleGroup group, StudyCycleSubject subject,
                             SubjectMenuAction action);
  Task<bool> confirmDelete(std::string text, std::string title);
  Task<void> deleteTopic(StudyCycleTopic topic);
  Task<void> deleteSubject(StudyCycleSubject subject);
  Task<void> editTopic(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic);
  Task<void> editSubject(StudyCycleGroup group, StudyCycleSubject subject);
  Task<void> addSubject(StudyCycleGroup group);
  Task<void> addTopic(StudyCycleGroup group, StudyCycleSubject subject);
  Task<void> reorderTopics(StudyCycleGroup group, StudyCycleSubject subject);
  Task<void> reorderSubjects(StudyCycleGroup group);
  Task<void> raiseDifficulty(StudyCycleGroup group, StudyCycleSubject subject);
  Task<void> toggleListItem(StudyCycleTopic topic, bool ticked);
  void studyTopic(const StudyCycleGroup& group, const StudyCycleSubject& subject,
                  const StudyCycleTopic& topic);
  Task<void> markManual(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic);
  void report(bool ok, const std::optional<std::string>& message);

  Router* router_;
  std::string groupId_;
  std::unique_ptr<StudyCycleController> cycle_;
  // What the menu offers for the public library (nothing until the backend answers).
  LibraryAccess libraryAccess_;
  std::unique_ptr<StudyBlockController> blocks_;
  Subscription cycleSub_, blocksSub_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bodySlot_{Gtk::ORIENTATION_VERTICAL};
  Body body_ = Body::none;
  bool rebuildQueued_ = false;
  double builtWidth_ = -1;
  bool leaving_ = false;
  std::string barKey_;

  TopicFilter filter_ = TopicFilter::all;
  std::set<std::string> collapsed_;
  bool distributionOpen_ = false;
  int tab_ = 0;

  Gtk::ScrolledWindow* summaryScroll_ = nullptr;
  Gtk::Box* summaryColumn_ = nullptr;
  GroupStructureList* structure_ = nullptr;
  Gtk::Box* columns_ = nullptr;
  Gtk::Stack* stack_ = nullptr;
  Surface* tabs_[2] = {nullptr, nullptr};
  LifetimeToken lifetime_;
};

}  // namespace pexaro
