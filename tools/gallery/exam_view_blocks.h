#pragma once
// Gallery pages of the exam screen's views (blocks "sim-exam-…") and the fixture exam they show,
// which the widget tests use as well.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "gallery_blocks.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class QuestionsDisplayNotifier;
}

namespace pexaro::gallery {

struct ExamFixtureSetup {
  int questions = 20;
  int64_t durationSeconds = 5400;
  std::set<int> answered;  // question numbers, from 1
  std::set<int> flagged;
  std::optional<std::string> code = std::string("TURMA9");
  // Called for each hand-in; the default answers at once with an unfinished room.
  std::function<Task<SimulationResult<SubmitResultData>>(ExamChangeBatch, std::string, bool)>
      finish;
};

// A running exam with answers already saved (nothing waits to be sent): questions "q1"…,
// alternatives "q1-a"… "q1-e". Without local stores, leave its answers alone.
std::unique_ptr<SimulationExamController> makeExamFixture(const ExamFixtureSetup& setup);
SimulationQuestionList examFixtureQuestions(int count);
// Four classmates and the student's own entry, as the room's live progress lists them.
std::vector<LiveMemberProgress> examFixtureMembers();

const std::vector<BlockInfo>& examViewBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildExamViewBlock(const std::string& name);

}  // namespace pexaro::gallery
