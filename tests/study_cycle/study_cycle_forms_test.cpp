// The cycle's group and subject/topic forms on a window, against the development backend: each
// opens in its form on either side of 700 wide, sends what the student chose, stays open with
// the input on a failure, refuses a second press while saving and closes with its result.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

#include "core/net/soup_http_client.h"
#include "core/services/cloudflare_service.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/kit_widgets.h"
#include "cycle_sheet_stage.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/study_cycle/sheets/commitment_sheet.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/exam_event_sheet.h"
#include "features/screens/study_cycle/sheets/group_form_sheet.h"
#include "features/screens/study_cycle/sheets/node_form_sheet.h"
#include "features/screens/study_cycle/sheets/reorder_nodes_sheet.h"
#include "features/screens/study_cycle/sheets/study_cycle_plan_sheet.h"
#include "features/screens/study_cycle/sheets/study_topic_picker_sheet.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

using nlohmann::json;

// Drives the cycle's sheets as a student would and checks both what the window shows and what went
// out. A test takes a loaded controller from the base fixture, opens a sheet on `stage.page`,
// hands its result to `stage.watch`, taps widgets by name, then reads `stage.result` and the calls
// recorded in `http_`. The helpers here count calls, hold a write open and build the catalogue.
// The recording, the held names and the broken replies are shared by both width rounds, so tests
// take counts beforehand and clear what they set before going on.
class CycleFormsTest : public CycleSheetsTest {
 protected:
  // Counts over the whole recording, not since the last look. Callers take a number before or
  // during a save and compare it afterwards.
  size_t sent(const std::string& name) const {
    return static_cast<size_t>(std::count_if(http_->calls.begin(), http_->calls.end(),
                                             [&](const auto& c) { return c.name == name; }));
  }
  // The first group with this label, or null. The pointer goes into `s`, so a test that reads the
  // group after a write copies it first.
  const StudyCycleGroup* groupLabelled(const StudyCycleState& s, const std::string& label) {
    for (const auto& g : s.groups)
      if (g.label == label) return &g;
    return nullptr;
  }
  // Holds the next write of `procedure` until release().
  void hold(const std::string& procedure) {
    // There is a single gate for all held names, and each hold makes a new one because the
    // previous one was completed by release(). The hold has to be in place before the tap that
    // sends the write.
    http_->heldRequests.insert(procedure);
    http_->gate = std::make_shared<Completer<void>>();
  }
  void release() {
    // Ends what hold() began: the waiting write goes on, and the names are dropped together so
    // that later writes of the same procedure are no longer listed as held.
    http_->gate->complete();
    http_->heldRequests.clear();
  }
  // The olympiad catalogue of the test's own server, which a new group's form lists.
  OlympiadsService& catalogue() {
    // Built on the first call and kept for the rest of the test, so the reference stays valid for
    // the sheets of both width rounds.
    if (!catalogue_) {
      api_ = std::make_unique<CloudflareService>(
          std::make_shared<SoupHttpClient>(),
          CloudflareService::Config{server_.url() + "/data", "http://localhost"});
      catalogue_ = std::make_unique<OlympiadsService>(api_.get());
    }
    return *catalogue_;
  }

 private:
  // The catalogue holds a raw pointer to this service. Members are destroyed in reverse order of
  // declaration, so `api_` must stay declared before `catalogue_` to outlive it.
  std::unique_ptr<CloudflareService> api_;
  std::unique_ptr<OlympiadsService> catalogue_;
};

// Null when the name is absent or belongs to something other than a text entry.
Gtk::Entry* entry(Stage& stage, std::string_view name) {
  return dynamic_cast<Gtk::Entry*>(stage.find(name));
}

// Sets the opposite of the switch's present state, so the result depends on how the form opened.
// It returns void because ASSERT_TRUE leaves a function with a plain return; a failure here ends
// the helper, not the calling test.
void flip(Stage& stage, std::string_view name) {
  auto* sw = dynamic_cast<Gtk::Switch*>(stage.placed(name));
  ASSERT_TRUE(sw);
  // Its keyboard toggle waits for an animation frame that an offscreen window never gets.
  sw->set_active(!sw->get_active());
  pump();
}

// False for a missing widget and for one that is not a card, as well as for a card that refuses
// presses. Tests wait for it to turn true after a failed save, since the next tap would otherwise
// meet a button still saving.
bool tappable(Stage& stage, std::string_view name) {
  auto* w = dynamic_cast<CardSurface*>(stage.find(name));
  return w && w->tappable();
}

// One controller serves both rounds, so the group created at 699 still exists at 700. The width in
// the label ("Vestibular 699", "Vestibular 700") keeps the final lookup from finding the other
// round's group.
TEST_F(CycleFormsTest, NewGroupSendsTheStudentsChoicesAndSwitchesTheFinalStretchOff) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    // 699 expects the sheet and 700 the dialog: the boundary itself belongs to the wide form.
    const bool dialog = width >= 700;
    Stage stage(width, 1100);
    stage.watch(GroupFormSheet::show(stage.page, *c, std::nullopt, &catalogue()));
    ASSERT_TRUE(stage.placed(dialog ? "group-form-dialog" : "group-form-sheet"));
    EXPECT_TRUE(stage.shows("Novo grupo de estudo"));
    EXPECT_TRUE(stage.shows("Selecionar data (opcional)"));
    EXPECT_TRUE(stage.shows("Criar grupo"));
    EXPECT_TRUE(stage.find("group-weight")) << "two active groups share the week";
    EXPECT_FALSE(stage.find("group-phases")) << "a rotation group has no final stretch";

    // A blank name is refused on the device.
    entry(stage, "group-name")->set_text("   ");
    // Taken before the refused press and used twice: the blank name must leave it unchanged, the
    // real save must raise it by exactly one. The 700 round starts with the create of the 699
    // round already counted, so a fixed number would not do.
    const size_t creates = sent("create_study_group");
    ASSERT_TRUE(stage.tap("group-save"));
    ASSERT_TRUE(stage.showsSoon("Dê um nome ao grupo."));
    EXPECT_EQ(sent("create_study_group"), creates);
    // The message is taken away so that a later text check cannot be met by this one.
    AppMessage::dismissAll();

    // ENEM fills a blank name; a typed one stays.
    ASSERT_TRUE(stage.tap("group-focus-enem"));
    // The field still holds three spaces here, and that counts as blank, so choosing ENEM may
    // write its own name into it.
    ASSERT_TRUE(runUntil([&] { return entry(stage, "group-name")->get_text() == "ENEM"; }));
    const std::string label = "Vestibular " + std::to_string(width);
    // The outer spaces are there for the check on `p_label`, which expects the bare label. The
    // focus is switched after typing to show that a typed name survives it.
    entry(stage, "group-name")->set_text("  " + label + "  ");
    ASSERT_TRUE(stage.tap("group-focus-custom"));
    ASSERT_TRUE(stage.tap("group-mode-lista"));
    // Going through the list mode first shows that the weight field follows the mode both ways: it
    // was there when the form opened and has to vanish here.
    ASSERT_TRUE(runUntil([&] { return !stage.find("group-weight"); })) << "no weight in a list";
    ASSERT_TRUE(stage.tap("group-mode-planejado"));
    // The final stretch switch was absent in the mode the form opened with and appears only once
    // the planned mode is chosen, so it has to be waited for before it is flipped.
    ASSERT_TRUE(stage.placed("group-phases"));
    // GTK's switch takes no synthesized press.
    flip(stage, "group-phases");
    // The narrow form keeps colour and icon under a heading that must be opened first; the wide
    // form shows them at once.
    if (!dialog) ASSERT_TRUE(stage.tap("group-looks-head"));
    ASSERT_TRUE(stage.tap("group-colour-3B82F6"));
    ASSERT_TRUE(stage.tap("group-icon-atom"));
    if (dialog) {
      // The wide form's header shows the icon just chosen, not the one it opened with.
      Gtk::Widget* head = stage.find("desktop-dialog-header");
      ASSERT_TRUE(head);
      // Polled because the header may be redrawn after the tap. The search returns a single
      // GlyphIcon below the header, and its code point is compared with the one the icon table
      // gives for "atom".
      ASSERT_TRUE(runUntil([&] {
        auto* g = dynamic_cast<pexaro::GlyphIcon*>(test::findWidget(
            *head, [](Gtk::Widget& w) { return dynamic_cast<pexaro::GlyphIcon*>(&w) != nullptr; }));
        return g && g->codePoint() == cycle::groupIconGlyph("atom");
      }));
    }
    stage.shot("group-form");

    // Without the hold the reply could arrive before the saving state was seen. Only the create is
    // held; the phase write that follows it runs freely after release().
    hold("create_study_group");
    ASSERT_TRUE(stage.tap("group-save"));
    ASSERT_TRUE(stage.showsSoon("Salvando..."));
    stage.shot("group-form-saving");
    EXPECT_FALSE(tappable(stage, "group-save"));
    // The click goes straight to the middle of the button, which has just been seen to refuse
    // taps. Whether it got through shows only in the count taken after the form has closed.
    test::pointerClickCentre(*stage.find("group-save"));
    pump();
    release();
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_EQ(sent("create_study_group"), creates + 1) << "the second press sent nothing";
    ASSERT_TRUE(stage.result);
    // A saved group form answers with the group's id as a string; any_cast throws if the result
    // holds another type. The id is needed below to tie the second write to this group.
    const auto id = std::any_cast<std::string>(*stage.result);
    const auto* call = http_->last("create_study_group");
    ASSERT_TRUE(call);
    const auto& p = call->params;
    EXPECT_EQ(p["p_label"], label) << "sent trimmed";
    EXPECT_EQ(p["p_focus_kind"], "custom");
    EXPECT_TRUE(p["p_focus_olympiad_id"].is_null());
    EXPECT_EQ(p["p_mode"], "planejado");
    EXPECT_EQ(p["p_color_hex"], "#3B82F6");
    EXPECT_EQ(p["p_icon_name"], "atom");
    // The test never sets a weight. The field was hidden while the list mode was chosen, and the
    // planned group still sends 6.
    EXPECT_EQ(p["p_weight"], 6);
    // In the 700 round an earlier call of this name is already recorded. Comparing `p_group_id`
    // with the id just returned is what proves that this round sent its own.
    const auto* phase = http_->last("set_study_group_phase_mode");
    ASSERT_TRUE(phase) << "switched off: a second write";
    EXPECT_EQ(phase->params["p_group_id"], id);
    EXPECT_EQ(phase->params["p_mode"], "off");
    // The state is asked for again instead of being kept from the start, because the save replaced
    // it.
    ASSERT_TRUE(c->state());
    EXPECT_TRUE(groupLabelled(*c->state(), label)) << "the controller reloaded";
  }
}

// Choosing an olympiad does two things, filling the name and setting the id to send. The test
// separates them: after a change of focus and back, the name remains and the id is gone.
TEST_F(CycleFormsTest, OlympiadListNamesTheGroupAndAFocusSwitchDropsTheChoice) {
  auto c = loadedController();
  OlympiadsService& olympiads = catalogue();
  Stage stage(700, 1100);
  stage.watch(GroupFormSheet::show(stage.page, *c, std::nullopt, &olympiads));
  ASSERT_TRUE(stage.placed("group-olympiads")) << "the catalogue loaded";
  // Fetched by the test itself as well, to learn an id and a name that the form must be showing.
  // Nothing is assumed about the catalogue's content beyond one entry.
  auto list = runTask(olympiads.getList());
  ASSERT_FALSE(list.empty());
  const auto& first = list.front();
  ASSERT_TRUE(stage.tap("group-olympiad-" + first.id));
  // The form prefers the short name and falls back to the full one when the short name is empty.
  const std::string shown = first.shortName.empty() ? first.name : first.shortName;
  ASSERT_TRUE(runUntil([&] { return entry(stage, "group-name")->get_text() == shown; }));
  stage.shot("group-form-olympiad");
  // "Livre" and back: the olympiad stays dropped.
  ASSERT_TRUE(stage.tap("group-focus-custom"));
  ASSERT_TRUE(stage.tap("group-focus-olympiad"));
  ASSERT_TRUE(stage.placed("group-olympiads"));
  ASSERT_TRUE(stage.tap("group-save"));
  ASSERT_TRUE(stage.waitClosed());
  const auto* call = http_->last("create_study_group");
  ASSERT_TRUE(call);
  // Kind and id travel separately, so a dropped choice goes out as kind "olympiad" with a null id.
  // The label is still the olympiad's, because the field was no longer blank when the focus
  // changed.
  EXPECT_EQ(call->params["p_focus_kind"], "olympiad");
  EXPECT_TRUE(call->params["p_focus_olympiad_id"].is_null());
  EXPECT_EQ(call->params["p_label"], shown);
  EXPECT_FALSE(http_->last("set_study_group_phase_mode")) << "final stretch on: one write";
}

// Each round presses save three times on the same form: once with a broken reply, once while the
// controller is busy with another write, and once for real. The edits made before the first press
// must still be there for the third.
TEST_F(CycleFormsTest, EditedGroupSendsNoModeUnlessChangedAndAFailureKeepsTheForm) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const auto* obmep = groupLabelled(*c->state(), "OBMEP 2ª fase");
  // The date is required because the test compares its text and then removes it.
  ASSERT_TRUE(obmep && obmep->targetDate);
  // A copy, since the pointer would not survive the first save. It also keeps the original name
  // and date: the 700 round opens with "OBMEP 2ª fase" again although the 699 round has already
  // saved "OBMEP final 699".
  const StudyCycleGroup group = *obmep;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1100);
    stage.watch(GroupFormSheet::show(stage.page, *c, group, &catalogue()));
    ASSERT_TRUE(stage.placed(width >= 700 ? "group-form-dialog" : "group-form-sheet"));
    EXPECT_TRUE(stage.shows("Editar grupo"));
    EXPECT_TRUE(stage.shows("Salvar alterações"));
    EXPECT_FALSE(stage.find("group-focus-enem")) << "an existing group's focus stays";
    EXPECT_EQ(entry(stage, "group-name")->get_text(), "OBMEP 2ª fase");
    EXPECT_TRUE(stage.shows(cycle::formatDayMonthYear(group.targetDate->toLocal())));
    stage.shot("group-form-edit");

    // Removing the own date shows the placeholder and sends the clear flag.
    ASSERT_TRUE(stage.tap("group-date-clear"));
    ASSERT_TRUE(stage.showsSoon("Selecionar data (opcional)"));
    EXPECT_FALSE(stage.find("group-date-clear"));
    // The width makes each round's label its own, so the last recorded update can be told from
    // that of the previous round.
    entry(stage, "group-name")->set_text("OBMEP final " + std::to_string(width));

    // Updates fail until the set is cleared below. Both edits, the new name and the removed date,
    // are looked at after the failure, because a form refilled from `group` would bring the old
    // ones back.
    http_->brokenReplies.insert("update_study_group");
    ASSERT_TRUE(stage.tap("group-save"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    EXPECT_FALSE(stage.answered) << "stays open";
    EXPECT_EQ(entry(stage, "group-name")->get_text(), "OBMEP final " + std::to_string(width));
    EXPECT_TRUE(stage.shows("Selecionar data (opcional)")) << "the cleared date stays cleared";
    // The error can be on screen before the button accepts presses again, so the test waits for it
    // before going on to the next save.
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "group-save"); }));
    http_->brokenReplies.clear();
    AppMessage::dismissAll();

    // Busy with another write: the form's own text, no stale error of that write.
    hold("set_study_subject_lock");
    // A write of another kind, held open, keeps the controller busy. The save is then turned down
    // without a new server error, and the generic text from the broken reply must not reappear in
    // place of the form's own.
    auto other = launch(c->setSubjectLock(120, group.allSubjects.at(0).id));
    ASSERT_TRUE(c->busy());
    ASSERT_TRUE(stage.tap("group-save"));
    ASSERT_TRUE(stage.showsSoon("Não foi possível salvar o grupo."));
    EXPECT_FALSE(stage.answered);
    release();
    // The other write has to be finished, not just released, before the last press; otherwise the
    // controller could still be busy and refuse it.
    ASSERT_TRUE(runUntil([&] { return other.done(); }));
    AppMessage::dismissAll();

    ASSERT_TRUE(stage.tap("group-save"));
    ASSERT_TRUE(stage.waitClosed());
    ASSERT_TRUE(stage.result);
    // An edit answers with the id as well, here the one it was opened with.
    EXPECT_EQ(std::any_cast<std::string>(*stage.result), group.id);
    const auto& p = http_->last("update_study_group")->params;
    EXPECT_TRUE(p["p_mode"].is_null()) << "the mode was not touched";
    // In this same call a null mode means that it was left alone, so a null date alone would not
    // say that it was removed. The flag says it.
    EXPECT_EQ(p["p_clear_target_date"], true);
    EXPECT_TRUE(p["p_target_date"].is_null());
    EXPECT_EQ(p["p_label"], "OBMEP final " + std::to_string(width));
  }
}

// A rotation group's subject is measured in sessions per round, so the form offers no weight, note
// or second phase. No initial values are passed, which makes this the form for a new subject.
TEST_F(CycleFormsTest, RotationSubjectSendsItsSessionsAndNoWeight) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const auto* found = groupLabelled(*c->state(), "ENEM");
  ASSERT_TRUE(found);
  const StudyCycleGroup enemGroup = *found;  // the state is replaced by each reload
  const auto* enem = &enemGroup;
  const std::string groupId = enem->id;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    stage.watch(NodeFormSheet::show(stage.page, enem->color(), *c, StudyNodeKind::subject,
                                    StudyGroupMode::rodizio, groupId));
    ASSERT_TRUE(stage.placed(width >= 700 ? "node-form-dialog" : "node-form-sheet"));
    EXPECT_TRUE(stage.shows("Nova matéria"));
    EXPECT_TRUE(stage.shows("Sessões por rodada"));
    EXPECT_TRUE(
        stage.shows("Igual aos outros: " + std::to_string(c->state()->blockMinutes) + " min"));
    EXPECT_FALSE(stage.find("node-weight-tile"));
    EXPECT_FALSE(stage.find("node-note-tile"));
    EXPECT_FALSE(stage.find("node-second-phase"));
    auto* value = dynamic_cast<Gtk::Label*>(stage.find("node-sessions-value"));
    ASSERT_TRUE(value);
    // A new subject starts at 2 sessions, so the 4 chosen below is a real change and cannot be the
    // default passing unnoticed.
    EXPECT_EQ(value->get_text(), "2");

    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.showsSoon("Dê um nome à matéria."));
    AppMessage::dismissAll();
    const std::string name = "Química " + std::to_string(width);
    entry(stage, "node-name")->set_text(name);
    ASSERT_TRUE(stage.tap("node-sessions-4"));
    // The label is looked up on every pass, so the check does not rely on the earlier widget
    // surviving the change.
    ASSERT_TRUE(runUntil([&] {
      auto* v = dynamic_cast<Gtk::Label*>(stage.find("node-sessions-value"));
      return v && v->get_text() == "4";
    }));
    // The block lengths lie inside a tile that has to be opened before one of them can be tapped.
    ASSERT_TRUE(stage.tap("node-block-tile-head"));
    ASSERT_TRUE(stage.tap("node-block-90"));
    ASSERT_TRUE(stage.showsSoon("Só esta matéria: 90 min"));
    stage.shot("node-form-subject");
    hold("upsert_study_group_subject");
    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.showsSoon("Salvando..."));
    // Counted after "Salvando..." appeared, when the first write is already in the recording. The
    // number must therefore stay the same at the end, where a count taken before the press would
    // have to grow by one.
    const size_t writes = sent("upsert_study_group_subject");
    test::pointerClickCentre(*stage.find("node-save"));
    pump();
    release();
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_EQ(sent("upsert_study_group_subject"), writes);
    ASSERT_TRUE(stage.result);
    // The node form answers true when something was saved and false on cancel, not with an id as
    // the group form does.
    EXPECT_TRUE(std::any_cast<bool>(*stage.result));
    const auto& p = http_->last("upsert_study_group_subject")->params;
    EXPECT_EQ(p["p_name"], name);
    EXPECT_EQ(p["p_sessions_per_round"], 4);
    EXPECT_EQ(p["p_block_minutes"], 90);
    // The clear flag is left out altogether when an own length is sent; it belongs to the way back
    // to the shared length.
    EXPECT_FALSE(p.contains("p_clear_block_minutes"));
    // Looks through the whole recording, so neither round may have written an exam phase.
    EXPECT_FALSE(http_->last("set_study_subject_exam_phase"));
  }
}

// A planned subject can need two writes on one press, the subject itself and its exam phase. This
// follows an edit from chosen starting values to the order of those writes.
TEST_F(CycleFormsTest, PlannedSubjectWritesTheSecondPhaseAfterTheSubject) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  // Both pointers go into the loaded state. They are used only before the save here, so no copies
  // are needed.
  auto [group, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao);
  NodeFormInitial initial;
  // The id turns the form into an edit. The values after the name are chosen by the test, not read
  // from the subject, so that each differs from what a new subject would show.
  initial.nodeId = redacao->id;
  initial.name = redacao->name;
  initial.weight = 7;
  initial.difficulty = 5;
  initial.blockMinutes = 45;
  Stage stage(700);
  stage.watch(NodeFormSheet::show(stage.page, group->color(), *c, StudyNodeKind::subject,
                                  StudyGroupMode::planejado, group->id, initial));
  ASSERT_TRUE(stage.placed("node-form-dialog"));
  EXPECT_TRUE(stage.shows("Editar matéria"));
  EXPECT_TRUE(stage.shows("Agora: peso 7, dificuldade 5"));
  EXPECT_TRUE(stage.find("node-weight-3")) << "opened: the values differ from 6";
  EXPECT_TRUE(stage.shows("Só esta matéria: 45 min"));
  ASSERT_TRUE(stage.tap("node-difficulty-9"));
  ASSERT_TRUE(stage.showsSoon("Agora: peso 7, dificuldade 9"));
  // Back to the shared length from the 45 minutes the form opened with. The text alone would look
  // the same if no own length had ever been set; the write below shows the difference.
  ASSERT_TRUE(stage.tap("node-block-default"));
  ASSERT_TRUE(stage.showsSoon("Igual aos outros:"));
  flip(stage, "node-second-phase");
  stage.shot("node-form-planned");
  // Marks the place in the recording where this save begins, so that earlier calls cannot take
  // part in the comparison of order.
  const size_t from = http_->calls.size();
  ASSERT_TRUE(stage.tap("node-save"));
  ASSERT_TRUE(stage.waitClosed());
  auto names = http_->namesFrom(from);
  auto subject = std::find(names.begin(), names.end(), "upsert_study_group_subject");
  auto phase = std::find(names.begin(), names.end(), "set_study_subject_exam_phase");
  ASSERT_NE(subject, names.end());
  ASSERT_NE(phase, names.end());
  // Positions are compared, for example 0 for the subject and 1 for the phase. Both were first
  // checked against end(), since a missing name would otherwise give a position past the last
  // call.
  EXPECT_LT(subject - names.begin(), phase - names.begin()) << "the subject first";
  const auto& p = http_->last("upsert_study_group_subject")->params;
  EXPECT_EQ(p["p_difficulty"], 9);
  // Only the difficulty was edited; the untouched weight goes along with the value the form was
  // given.
  EXPECT_EQ(p["p_weight"], 7);
  EXPECT_EQ(p["p_clear_block_minutes"], true) << "\"Padrão\" clears the own length";
}

// As with the group form, one open form goes through a refused input, a broken reply, a busy
// controller and at last a successful save.
TEST_F(CycleFormsTest, TopicNoteAndLinkAreCheckedClearedAndKeptOnAFailure) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [g, found] = subjectNamed(*c->state(), "Combinatória");
  ASSERT_TRUE(found);
  const StudyCycleGroup groupCopy = *g;  // the state is replaced by each reload
  const StudyCycleSubject subjectCopy = *found;
  const auto* group = &groupCopy;
  const auto* combinatoria = &subjectCopy;
  // Points into `subjectCopy`, not into the state, and so stays valid through both rounds. The
  // loop does not stop at the first match: with several notes the last one is used.
  const StudyCycleTopic* withNote = nullptr;
  for (const auto& t : combinatoria->topics)
    if (t.note) withNote = &t;
  ASSERT_TRUE(withNote);
  NodeFormInitial initial;
  initial.nodeId = withNote->id;
  initial.name = withNote->name;
  initial.note = *withNote->note;
  initial.priority = TopicPriority::normal;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    // The id before the initial values is the parent's: the subject for a topic, where a subject's
    // form gets the group. The initial values are the same in both rounds, so the note shows again
    // at 700 although the 699 round has cleared it on the server.
    stage.watch(NodeFormSheet::show(stage.page, group->color(), *c, StudyNodeKind::topic,
                                    StudyGroupMode::planejado, combinatoria->id, initial));
    ASSERT_TRUE(stage.placed(width >= 700 ? "node-form-dialog" : "node-form-sheet"));
    EXPECT_TRUE(stage.shows("Editar conteúdo"));
    EXPECT_TRUE(stage.shows("Prioridade")) << "a planned group's topic has a priority";
    auto* note = dynamic_cast<Gtk::TextView*>(stage.find("node-note"));
    // Finding the text view is not enough, because it could exist inside a closed tile. Being
    // mapped shows that the tile is open.
    ASSERT_TRUE(note && note->get_mapped()) << "a topic with a note opens its tile";
    EXPECT_EQ(note->get_buffer()->get_text(), *withNote->note);
    stage.shot("node-form-topic");

    entry(stage, "node-link")->set_text("http://portal.exemplo");
    // The wrong link must be stopped on the device, so the count of writes has to stay as it is.
    const size_t writes = sent("upsert_study_group_topic");
    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.showsSoon("O link precisa começar com https://."));
    EXPECT_EQ(sent("upsert_study_group_topic"), writes);
    AppMessage::dismissAll();

    entry(stage, "node-link")->set_text("https://portal.exemplo/aula");
    // Two spaces instead of nothing: a note of blanks counts as emptied, which gives the null note
    // and the clear flag checked at the end.
    note->get_buffer()->set_text("  ");
    http_->brokenReplies.insert("upsert_study_group_topic");
    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    EXPECT_FALSE(stage.answered);
    EXPECT_EQ(entry(stage, "node-link")->get_text(), "https://portal.exemplo/aula");
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "node-save"); }));
    http_->brokenReplies.clear();
    AppMessage::dismissAll();

    hold("set_study_subject_lock");
    // The lock write is unrelated to the topic and only occupies the controller while the form
    // tries to save.
    auto other = launch(c->setSubjectLock(120, combinatoria->id));
    ASSERT_TRUE(c->busy());
    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.showsSoon("Não foi possível salvar."));
    release();
    ASSERT_TRUE(runUntil([&] { return other.done(); }));
    AppMessage::dismissAll();

    ASSERT_TRUE(stage.tap("node-save"));
    ASSERT_TRUE(stage.waitClosed());
    const auto& p = http_->last("upsert_study_group_topic")->params;
    EXPECT_EQ(p["p_link_url"], "https://portal.exemplo/aula");
    EXPECT_TRUE(p["p_note"].is_null());
    EXPECT_EQ(p["p_clear_note"], true) << "an emptied note is cleared";
    // A link is being sent, so its own clear flag stays false. Note and link are cleared
    // independently of each other.
    EXPECT_EQ(p["p_clear_link"], false);
  }
}

// Cancel still delivers a result, false, which the caller can tell from a form that has not
// answered yet.
TEST_F(CycleFormsTest, CancelClosesWithFalseAndWritesNothing) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [g, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao);
  const StudyCycleGroup groupCopy = *g;
  const auto* group = &groupCopy;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    const size_t from = http_->calls.size();
    stage.watch(NodeFormSheet::show(stage.page, group->color(), *c, StudyNodeKind::subject,
                                    StudyGroupMode::lista, group->id));
    ASSERT_TRUE(stage.placed("node-cancel"));
    EXPECT_FALSE(stage.find("node-block-tile")) << "a list subject has only its name";
    ASSERT_TRUE(stage.tap("node-cancel"));
    ASSERT_TRUE(stage.waitClosed());
    ASSERT_TRUE(stage.result);
    EXPECT_FALSE(std::any_cast<bool>(*stage.result));
    // rfind with position 0 tests only for a prefix: "upsert_study_group_subject" gives 0 and
    // fails, a name without that beginning gives npos. Other calls are allowed, since only the
    // writes of these forms matter.
    for (const auto& n : http_->namesFrom(from)) EXPECT_NE(n.rfind("upsert", 0), 0u) << n;
  }
}

// Presses the primary button on `widget`, moves the pointer `dy` down in steps and releases it
// there, as a drag by the mouse: every event goes to the window that took the press.
bool pointerDragBy(Gtk::Widget& widget, double dy) {
  GtkWidget* w = widget.gobj();
  GtkWidget* top = gtk_widget_get_toplevel(w);
  int tx = 0, ty = 0;
  // The press starts at the middle of the widget, expressed in the coordinates of its top-level
  // window. GTK refuses the translation when the two cannot be related, and the drag then fails.
  if (!gtk_widget_translate_coordinates(w, top, widget.get_allocated_width() / 2,
                                        widget.get_allocated_height() / 2, &tx, &ty))
    return false;
  double x = 0, y = 0;
  // Finds the window that would take a press at that point and gives the point in that window's
  // own coordinates. The later events use the same window and `x`, as under the grab a held button
  // causes.
  GdkWindow* target =
      test::windowUnderPoint(gtk_widget_get_window(top), tx, ty, GDK_BUTTON_PRESS_MASK, &x, &y);
  if (!target) return false;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(w));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  auto send = [&](GdkEventType type, double at) {
    GdkEvent* e = gdk_event_new(type);
    if (type == GDK_MOTION_NOTIFY) {
      // gdk_event_free drops a reference on the event's window, so each event takes one of its
      // own.
      e->motion.window = GDK_WINDOW(g_object_ref(target));
      e->motion.send_event = TRUE;
      e->motion.time = GDK_CURRENT_TIME;
      e->motion.x = x;
      e->motion.y = at;
      e->motion.state = GDK_BUTTON1_MASK;
    } else {
      e->button.window = GDK_WINDOW(g_object_ref(target));
      e->button.send_event = TRUE;
      e->button.time = GDK_CURRENT_TIME;
      e->button.x = x;
      e->button.y = at;
      e->button.button = 1;
      // The state of a button event describes the moment just before it: nothing is held at the
      // press, button 1 is held at the release.
      if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
    }
    // A hand-made event carries no device, and GTK's handlers ask for one, so the seat's pointer
    // is filled in where there is one.
    if (pointer) gdk_event_set_device(e, pointer);
    gtk_main_do_event(e);
    gdk_event_free(e);
    // Lets the list react to each step before the next arrives, as it would between real pointer
    // events.
    test::processGtkEvents();
  };
  send(GDK_BUTTON_PRESS, y);
  // Four equal steps: a `dy` of 60 moves through 15, 30, 45 and 60, and the release comes at 60,
  // where the last motion ended. A negative `dy` drags upwards.
  for (int i = 1; i <= 4; ++i) send(GDK_MOTION_NOTIFY, y + dy * i / 4);
  send(GDK_BUTTON_RELEASE, y + dy);
  return true;
}

// The ids in the order of the list's children, which is how a finished drag is recognised. It is
// empty when there is no list.
std::vector<std::string> rowOrder(Stage& stage) {
  std::vector<std::string> ids;
  auto* list = dynamic_cast<Gtk::Box*>(stage.find("reorder-list"));
  if (!list) return ids;
  // Rows are named "reorder-row-" plus the id. That prefix is 12 characters long, so the rest is
  // the id.
  for (auto* c : list->get_children()) ids.push_back(c->get_name().substr(12));
  return ids;
}

TEST_F(CycleFormsTest, ReorderDragsByTheHandleAndSavesTheNewOrderOnce) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const auto* obmep = groupLabelled(*c->state(), "OBMEP 2ª fase");
  ASSERT_TRUE(obmep);
  std::vector<cycle::ReorderItem> items;
  for (const auto& s : obmep->subjects())
    items.push_back({s.id, s.name, std::to_string(s.topics.size()) + " conteúdos"});
  // The drags below use the indices 0 to 2, and the expected order is written out for exactly
  // three rows.
  ASSERT_EQ(items.size(), 3u);
  // Kept by value, since `obmep` points into a state that the save in the first round replaces.
  const Color accent = obmep->color();
  // The sheet receives a way to read the error and a way to save, not the controller itself.
  // `items` is captured by reference, so a later call opens with the order stored at the end of
  // the previous round.
  auto open = [&](Stage& stage) {
    stage.watch(ReorderNodesSheet::show(
        stage.page, accent, [&c] { return c->error(); },
        "Arraste pela alça. Isso muda só a ordem em que as matérias aparecem aqui, o tempo de "
        "cada uma continua vindo do peso.",
        items, [&c](std::vector<std::string> ids) { return c->reorderSubjects(std::move(ids)); },
        "Ordenar matérias"));
  };
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    {
      // Away and back: nothing changed, nothing is written.
      Stage stage(width);
      open(stage);
      ASSERT_TRUE(stage.placed(width >= 700 ? "reorder-dialog" : "reorder-sheet"));
      auto* handle = stage.placed("reorder-handle-" + items[0].id);
      ASSERT_TRUE(handle);
      // One pitch is the row's height plus 6, the distance that moves a row by one place.
      const double pitch = stage.find("reorder-row-" + items[0].id)->get_allocated_height() + 6;
      ASSERT_TRUE(pointerDragBy(*handle, pitch));
      ASSERT_TRUE(runUntil([&] { return rowOrder(stage).at(0) == items[1].id; }));
      // The handle is looked up again because the row has changed its place since the first drag.
      ASSERT_TRUE(pointerDragBy(*stage.placed("reorder-handle-" + items[0].id), -pitch));
      ASSERT_TRUE(runUntil([&] { return rowOrder(stage).at(0) == items[0].id; }));
      const size_t from = http_->calls.size();
      ASSERT_TRUE(stage.tap("reorder-save"));
      ASSERT_TRUE(stage.waitClosed());
      ASSERT_TRUE(stage.result);
      // The order equals the one the sheet opened with, so saving closes it with false and sends
      // no reorder.
      EXPECT_FALSE(std::any_cast<bool>(*stage.result));
      for (const auto& n : http_->namesFrom(from)) EXPECT_NE(n, "reorder_study_cycle_nodes");
    }
    Stage stage(width);
    open(stage);
    auto* handle = stage.placed("reorder-handle-" + items[0].id);
    ASSERT_TRUE(handle);
    const double pitch = stage.find("reorder-row-" + items[0].id)->get_allocated_height() + 6;
    // The first row to the end.
    ASSERT_TRUE(pointerDragBy(*handle, 2 * pitch));
    // With a, b, c the first round saves b, c, a. The second opens on that order and saves c, a,
    // b, so both rounds save a real change.
    const std::vector<std::string> moved{items[1].id, items[2].id, items[0].id};
    ASSERT_TRUE(runUntil([&] { return rowOrder(stage) == moved; }));
    EXPECT_TRUE(stage.shows("Combinatória"));
    stage.shot("reorder-sheet");

    http_->brokenReplies.insert("reorder_study_cycle_nodes");
    ASSERT_TRUE(stage.tap("reorder-save"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    EXPECT_FALSE(stage.answered);
    EXPECT_EQ(rowOrder(stage), moved) << "the dragged order stays";
    http_->brokenReplies.clear();
    AppMessage::dismissAll();

    hold("reorder_study_cycle_nodes");
    ASSERT_TRUE(stage.tap("reorder-save"));
    ASSERT_TRUE(stage.showsSoon("Salvando..."));
    // Already includes the failed attempt and the held one; only a third write would change it.
    const size_t writes = sent("reorder_study_cycle_nodes");
    test::pointerClickCentre(*stage.find("reorder-save"));
    pump();
    release();
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_EQ(sent("reorder_study_cycle_nodes"), writes);
    ASSERT_TRUE(stage.result);
    EXPECT_TRUE(std::any_cast<bool>(*stage.result));
    const auto& p = http_->last("reorder_study_cycle_nodes")->params;
    EXPECT_EQ(p["p_kind"], "subject");
    // The list comparison covers the order as well as the ids, and the complete list is sent, not
    // just the row that moved.
    EXPECT_EQ(p["p_ids"], json(moved));
    // The next round starts from the saved order.
    items = {items[1], items[2], items[0]};
  }
}

// The order must differ from the opening one before the save, because an unchanged sheet would
// close without asking the controller at all.
TEST_F(CycleFormsTest, ReorderBusyControllerShowsTheSheetsOwnText) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const auto* obmep = groupLabelled(*c->state(), "OBMEP 2ª fase");
  ASSERT_TRUE(obmep);
  std::vector<cycle::ReorderItem> items;
  for (const auto& s : obmep->subjects()) items.push_back({s.id, s.name, std::nullopt});
  Stage stage(700);
  stage.watch(ReorderNodesSheet::show(
      stage.page, obmep->color(), [&c] { return c->error(); }, "Texto", items,
      [&c](std::vector<std::string> ids) { return c->reorderSubjects(std::move(ids)); },
      "Ordenar matérias"));
  auto* handle = stage.placed("reorder-handle-" + items[2].id);
  ASSERT_TRUE(handle);
  const double pitch = stage.find("reorder-row-" + items[2].id)->get_allocated_height() + 6;
  // The opposite direction from the test above: two pitches up bring the last of three rows to the
  // front.
  ASSERT_TRUE(pointerDragBy(*handle, -2 * pitch));
  ASSERT_TRUE(runUntil([&] { return rowOrder(stage).at(0) == items[2].id; }));
  hold("set_study_subject_lock");
  auto other = launch(c->setSubjectLock(120, items[0].id));
  ASSERT_TRUE(c->busy());
  ASSERT_TRUE(stage.tap("reorder-save"));
  ASSERT_TRUE(stage.showsSoon("Não deu para salvar a ordem."));
  EXPECT_FALSE(stage.answered);
  release();
  // The held write is allowed to finish before the test's stage and controller go out of scope.
  ASSERT_TRUE(runUntil([&] { return other.done(); }));
}

// This sheet does not close on success, so its rows and its button must follow the controller
// while it is open. The round ends by removing what it added.
TEST_F(CycleFormsTest, CommitmentsAddReplaceAndRemoveWhileTheSheetStaysOpen) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [g, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao);
  const StudyCycleSubject subject = *redacao;
  const StudyCycleGroup groupCopy = *g;  // the state is replaced by each reload
  const auto* group = &groupCopy;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1000);
    stage.watch(CommitmentSheet::show(stage.page, group->color(), *c, subject));
    ASSERT_TRUE(stage.placed("commitment-sheet"));
    EXPECT_TRUE(stage.shows("Compromisso fixo · Redação"));
    // In the 700 round this holds only because the previous round removed its Monday row again.
    EXPECT_FALSE(stage.find("commitment-row-1"));
    ASSERT_TRUE(stage.tap("commitment-day-1"));
    ASSERT_TRUE(stage.tap("commitment-min-90"));
    ASSERT_TRUE(stage.tap("commitment-freq-biweekly"));
    ASSERT_TRUE(stage.tap("commitment-intent-teoria"));
    EXPECT_TRUE(stage.showsSoon("Adicionar compromisso"));
    ASSERT_TRUE(stage.tap("commitment-add"));
    ASSERT_TRUE(stage.showsSoon("Redação na segunda, 90 min, a cada 2 semanas."));
    // A different text from the message before it: the message reports the write, this row shows
    // that the list was filled anew.
    ASSERT_TRUE(stage.showsSoon("Segunda · 90 min · Teoria · a cada 2 semanas"))
        << "the row follows the controller";
    EXPECT_FALSE(stage.answered) << "stays open";
    // Monday is still chosen and now has a commitment, so the same button turns from adding to
    // replacing. Choosing Tuesday, which has none, turns it back.
    ASSERT_TRUE(stage.showsSoon("Atualizar Seg"));
    const auto& p = http_->last("set_study_commitment")->params;
    // value() with a null default makes a missing key an ordinary failed comparison, and dump()
    // then prints everything that was sent. Weekday 1 is Monday.
    EXPECT_EQ(p.value("p_weekday", json()), 1) << p.dump();
    EXPECT_EQ(p.value("p_minutes", json()), 90) << p.dump();
    stage.shot("commitment-sheet");
    AppMessage::dismissAll();
    ASSERT_TRUE(stage.tap("commitment-day-2"));
    ASSERT_TRUE(stage.showsSoon("Adicionar compromisso"));

    http_->brokenReplies.insert("set_study_commitment");
    ASSERT_TRUE(stage.tap("commitment-add"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    http_->brokenReplies.clear();
    AppMessage::dismissAll();
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "commitment-add"); }));
    EXPECT_TRUE(stage.shows("Adicionar compromisso")) << "the choices stay";

    hold("set_study_subject_lock");
    auto other = launch(c->setSubjectLock(120, subject.id));
    ASSERT_TRUE(c->busy());
    // The lock write keeps the controller busy, so this press ends in the sheet's own text and
    // adds no Tuesday row.
    ASSERT_TRUE(stage.tap("commitment-add"));
    ASSERT_TRUE(stage.showsSoon("Não deu para salvar."));
    release();
    ASSERT_TRUE(runUntil([&] { return other.done(); }));
    AppMessage::dismissAll();

    ASSERT_TRUE(stage.tap("commitment-remove-1"));
    ASSERT_TRUE(runUntil([&] { return !stage.find("commitment-row-1"); }));
    EXPECT_TRUE(http_->last("delete_study_commitment"));
  }
}

// The sheet is opened twice per round, first without an event and then on the one just saved. The
// removal at the end gives the next width the same empty start.
TEST_F(CycleFormsTest, ExamEventIsMarkedChangedAndRemoved) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const auto* enem = groupLabelled(*c->state(), "ENEM");
  ASSERT_TRUE(enem);
  // A group with no exam date at all (the demo's ENEM works toward an estimated one).
  StudyCycleGroup group = *enem;
  group.targetDate.reset();
  group.effectiveTargetDate.reset();
  group.targetDateEstimated = false;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    {
      Stage stage(width, 1000);
      stage.watch(ExamEventSheet::show(stage.page, *c, group));
      ASSERT_TRUE(stage.placed("exam-event-sheet"));
      EXPECT_TRUE(stage.shows("Simulado · ENEM"));
      EXPECT_TRUE(stage.shows("Marcar simulado"));
      EXPECT_FALSE(stage.find("exam-freq-auto")) << "no exam date: no exam pace";
      EXPECT_FALSE(stage.find("exam-remove")) << "nothing to remove yet";
      ASSERT_TRUE(stage.tap("exam-min-240"));
      ASSERT_TRUE(stage.tap("exam-day-0"));
      stage.shot("exam-event-sheet");

      // Saving takes two writes, the group's exam length and the event. Here the first one fails
      // and the sheet must stay open.
      http_->brokenReplies.insert("set_study_group_exam_minutes");
      ASSERT_TRUE(stage.tap("exam-save"));
      ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
      EXPECT_FALSE(stage.answered);
      http_->brokenReplies.clear();
      AppMessage::dismissAll();
      ASSERT_TRUE(runUntil([&] { return tappable(stage, "exam-save"); }));

      // Now the event write is held. The length has gone out by then, so the count of length
      // writes below can only rise if a second save begins.
      hold("set_study_exam_event");
      ASSERT_TRUE(stage.tap("exam-save"));
      ASSERT_TRUE(stage.showsSoon("Salvando..."));
      const size_t writes = sent("set_study_group_exam_minutes");
      test::pointerClickCentre(*stage.find("exam-save"));
      pump();
      release();
      ASSERT_TRUE(stage.waitClosed());
      EXPECT_EQ(sent("set_study_group_exam_minutes"), writes);
      // The message outlives the sheet: it is looked for after closing, on the same stage. It puts
      // 240 minutes as 4h and weekday 0 as Sunday.
      EXPECT_TRUE(stage.showsSoon("Simulado de 4h no dom, a cada 2 semanas."));
      const auto& p = http_->last("set_study_exam_event")->params;
      EXPECT_EQ(p.value("p_weekday", json()), 0) << p.dump();
    }
    // Opens with the same local copy of the group. The remove button and the text "Salvar"
    // therefore come from the event the controller now holds, not from the argument.
    ASSERT_TRUE(c->state()->examEventOf(group.id));
    Stage stage(width, 1000);
    stage.watch(ExamEventSheet::show(stage.page, *c, group));
    ASSERT_TRUE(stage.placed("exam-remove"));
    EXPECT_TRUE(stage.shows("Salvar"));
    EXPECT_TRUE(stage.find("exam-min-240")) << "opens on the saved length";
    ASSERT_TRUE(stage.tap("exam-remove"));
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_FALSE(c->state()->examEventOf(group.id));
  }
}

// The picker answers with a StudyTopicPickResult that is either a removal without a topic or a
// topic without a removal. Both outcomes are tried, and then the opening without a current topic.
TEST_F(CycleFormsTest, TopicPickerOpensOnTheCurrentTopicsGroupAndAnswersItsChoice) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [enem, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao && !redacao->topics.empty());
  const StudyCycleGroup group = *enem;
  const StudyCycleTopic current = redacao->topics.front();
  auto [obmep, combinatoria] = subjectNamed(*c->state(), "Combinatória");
  ASSERT_TRUE(combinatoria);
  // Copies of the topics and the other group's id are taken up front, so the rounds do not depend
  // on the state the pointers came from.
  const StudyCycleTopic other = combinatoria->topics.front();
  const std::string obmepId = obmep->id;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    const bool dialog = width >= 700;
    {
      Stage stage(width);
      stage.watch(StudyTopicPickerSheet::show(stage.page, current.id));
      ASSERT_TRUE(stage.placed(dialog ? "picker-dialog" : "picker-sheet"));
      EXPECT_TRUE(stage.shows("Vincular ao ciclo"));
      EXPECT_TRUE(stage.shows("O tempo desta sessão conta na meta do conteúdo."));
      // The group holding the current topic opens; its row is listed.
      ASSERT_TRUE(stage.placed("picker-topic-" + current.id));
      EXPECT_FALSE(stage.find("picker-topic-" + other.id)) << "the other group stays closed";
      EXPECT_TRUE(stage.shows("REDAÇÃO"));
      stage.shot("topic-picker");
      // Another group, then a topic of it.
      ASSERT_TRUE(stage.tap(dialog ? "picker-group-" + obmepId : "picker-group-head-" + obmepId));
      ASSERT_TRUE(stage.placed("picker-topic-" + other.id));
      ASSERT_TRUE(stage.tap("picker-topic-" + other.id));
      ASSERT_TRUE(stage.waitClosed());
      ASSERT_TRUE(stage.result);
      const auto r = std::any_cast<StudyTopicPickResult>(*stage.result);
      EXPECT_FALSE(r.remove);
      ASSERT_TRUE(r.topic);
      // The answer brings the subject's name, the group's label and its colour along with the id,
      // so the caller can show the link without looking the topic up.
      EXPECT_EQ(r.topic->topicId, other.id);
      EXPECT_EQ(r.topic->subjectName, "Combinatória");
      EXPECT_EQ(r.topic->groupLabel, "OBMEP 2ª fase");
      EXPECT_EQ(r.topic->colorHex, "#F59E0B");
      EXPECT_FALSE(r.topic->blockId);
    }
    {
      Stage stage(width);
      stage.watch(StudyTopicPickerSheet::show(stage.page, current.id));
      ASSERT_TRUE(stage.tap("picker-remove"));
      ASSERT_TRUE(stage.waitClosed());
      ASSERT_TRUE(stage.result);
      const auto r = std::any_cast<StudyTopicPickResult>(*stage.result);
      EXPECT_TRUE(r.remove);
      EXPECT_FALSE(r.topic);
    }
    {
      // Without a link: no removal, and two groups open all closed.
      Stage stage(width);
      stage.watch(StudyTopicPickerSheet::show(stage.page));
      ASSERT_TRUE(stage.placed(dialog ? "picker-dialog" : "picker-sheet"));
      ASSERT_TRUE(stage.placed((dialog ? "picker-group-" : "picker-group-head-") + obmepId));
      EXPECT_FALSE(stage.find("picker-remove"));
      if (dialog)
        EXPECT_TRUE(stage.placed("picker-topic-" + other.id)) << "the dialog shows the first";
      else
        EXPECT_FALSE(stage.find("picker-topic-" + other.id));
    }
  }
}

// Signs in directly instead of loading a controller, as this student has no cycle to load. The
// picker must still open and explain itself.
TEST_F(CycleFormsTest, TopicPickerWithoutACycleSaysSo) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  Stage stage(699);
  stage.watch(StudyTopicPickerSheet::show(stage.page));
  ASSERT_TRUE(stage.showsSoon("Você ainda não tem conteúdos no ciclo"));
  EXPECT_TRUE(stage.shows("Monte seu Ciclo de Estudos"));
  stage.shot("topic-picker-empty");
}

// A plan with two changes of which one at most can be applied. `subject` decides the outcome:
// "Combinatória" exists in the cycle and gets its new weight, a name that does not exist makes the
// accepted change fail.
StudyCyclePlan weightsPlan(const std::string& subject) {
  // The rationale carries a right-to-left override character and a tag, text that must not be able
  // to act as formatting in the sheet.
  auto plan = StudyCyclePlan::fromJson(json{
      {"rationale", "Combinatória cai muito na 2ª fase e você ainda erra contagem.\u202e <b>x</b>"},
      {"kind", "adjust_weights"},
      {"ready", true},
      {"heuristic", true},
      {"buttonLabel", "Aplicar ajustes"},
      {"changes", json::array({json{{"target", "subject"},
                                    {"field", "weight"},
                                    {"groupLabel", "OBMEP 2ª fase"},
                                    {"subjectName", subject},
                                    {"from", "8"},
                                    {"to", "10"},
                                    {"why", "É o que mais cai."}},
                               json{{"target", "group"},
                                    {"field", "active"},
                                    {"groupLabel", "ENEM"},
                                    {"to", "false"}}})},
      {"preview",
       json::array(
           {json{{"path", "OBMEP 2ª fase > Combinatória"}, {"fromMinutes", 50}, {"toMinutes", 75}},
            json{
                {"path", "OBMEP 2ª fase > Geometria"}, {"fromMinutes", 90}, {"toMinutes", 60}}})}});
  // EXPECT, because ASSERT cannot be used in a function that returns a value. If the JSON is
  // refused the test is marked as failed and goes on with an empty plan.
  EXPECT_TRUE(plan);
  return plan.value_or(StudyCyclePlan{});
}

TEST_F(CycleFormsTest, PlanReviewAppliesOnlyTheAcceptedPartAndClosesWithItsSummary) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1000);
    stage.watch(StudyCyclePlanSheet::show(stage.page, *c, weightsPlan("Combinatória")));
    ASSERT_TRUE(stage.placed(width >= 700 ? "plan-dialog" : "plan-sheet"));
    EXPECT_TRUE(stage.shows("Ajuste de pesos"));
    EXPECT_TRUE(stage.shows("Sugestão da Pexaro AI, nada é aplicado sem você aceitar"));
    EXPECT_TRUE(stage.shows("<b>x</b>")) << "the rationale is plain text";
    EXPECT_TRUE(stage.shows("Baseado na incidência típica da prova"));
    EXPECT_TRUE(stage.shows("50 → 75 min"));
    // The plan has two changes, but the one on the group cannot be accepted. Item names count by
    // position, so the weight change is "plan-item-c0" and "plan-item-c1" never appears.
    EXPECT_TRUE(stage.shows("1 item selecionado")) << "the inapplicable change is not counted";
    EXPECT_FALSE(stage.find("plan-item-c1"));
    stage.shot("plan-review");
    ASSERT_TRUE(stage.tap("plan-item-c0"));
    ASSERT_TRUE(stage.showsSoon("Nada selecionado"));
    // Deselecting the only item leaves nothing to apply, and the button refuses presses until it
    // is chosen again.
    EXPECT_FALSE(tappable(stage, "plan-apply"));
    ASSERT_TRUE(stage.tap("plan-item-c0"));
    ASSERT_TRUE(stage.showsSoon("1 item selecionado"));
    hold("upsert_study_group_subject");
    ASSERT_TRUE(stage.tap("plan-apply"));
    // The button is waited on instead of a text, and its new label is then looked for inside the
    // button itself.
    ASSERT_TRUE(runUntil([&] { return !tappable(stage, "plan-apply"); }));
    EXPECT_TRUE(test::findWidgetByText(*stage.find("plan-apply"), "Aplicando…"))
        << "the button says what it is doing";
    const size_t writes = sent("upsert_study_group_subject");
    test::pointerClickCentre(*stage.find("plan-apply"));
    pump();
    release();
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_EQ(sent("upsert_study_group_subject"), writes);
    ASSERT_TRUE(stage.result);
    EXPECT_EQ(std::any_cast<std::string>(*stage.result), "applied");
    EXPECT_TRUE(stage.showsSoon("1 ajuste aplicado."));
    // The plan gives its values as text, "8" to "10"; the write carries the number 10.
    EXPECT_EQ(http_->last("upsert_study_group_subject")->params["p_weight"], 10);
  }
}

// No subject has this name, yet the change can still be selected; the failure shows only on
// applying. With 0 applied the sheet must not close as if it had succeeded.
TEST_F(CycleFormsTest, PlanWhoseAcceptedChangesAllFailStaysOpenWithTheFailures) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  Stage stage(700, 1000);
  stage.watch(StudyCyclePlanSheet::show(stage.page, *c, weightsPlan("Astronomia")));
  ASSERT_TRUE(stage.placed("plan-dialog"));
  ASSERT_TRUE(stage.tap("plan-apply"));
  ASSERT_TRUE(stage.showsSoon("Nada foi aplicado. Não entrou:"));
  EXPECT_FALSE(stage.answered) << "not closed on 0 applied";
  ASSERT_TRUE(runUntil([&] { return tappable(stage, "plan-apply"); })) << "can be tried again";
  EXPECT_TRUE(stage.shows("1 item selecionado")) << "the choices stay";
  stage.shot("plan-review-failed");
}

// Every sheet at a narrow and a wide window, drawn for review.
TEST_F(CycleFormsTest, SheetsDrawnNarrowAndWide) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [g, found] = subjectNamed(*c->state(), "Combinatória");
  ASSERT_TRUE(found);
  const StudyCycleGroup group = *g;
  const StudyCycleSubject subject = *found;
  const StudyCycleTopic topic = subject.topics.front();
  std::vector<cycle::ReorderItem> items;
  for (const auto& s : group.subjects()) items.push_back({s.id, s.name, std::nullopt});
  NodeFormInitial topicInitial;
  topicInitial.nodeId = topic.id;
  topicInitial.name = topic.name;
  topicInitial.note = "Cap. 4 do livro, exercícios 1 a 20";
  NodeFormInitial subjectInitial;
  subjectInitial.nodeId = subject.id;
  subjectInitial.name = subject.name;
  subjectInitial.weight = 8;
  using Open = std::function<PushResult(Gtk::Widget&)>;
  // Each entry is a name for the picture, a way to open the sheet and a text that shows it is
  // ready. The openers capture the locals above by reference and run only inside this test.
  const std::vector<std::tuple<std::string, Open, std::string>> sheets{
      {"group-new",
       [&](Gtk::Widget& at) { return GroupFormSheet::show(at, *c, std::nullopt, &catalogue()); },
       "Novo grupo de estudo"},
      {"group-editing",
       [&](Gtk::Widget& at) { return GroupFormSheet::show(at, *c, group, &catalogue()); },
       "Editar grupo"},
      {"node-subject",
       [&](Gtk::Widget& at) {
         return NodeFormSheet::show(at, group.color(), *c, StudyNodeKind::subject,
                                    StudyGroupMode::planejado, group.id, subjectInitial);
       },
       "Editar matéria"},
      {"node-topic",
       [&](Gtk::Widget& at) {
         return NodeFormSheet::show(at, group.color(), *c, StudyNodeKind::topic,
                                    StudyGroupMode::planejado, subject.id, topicInitial);
       },
       "Editar conteúdo"},
      {"reorder",
       [&](Gtk::Widget& at) {
         return ReorderNodesSheet::show(
             at, group.color(), [] { return std::optional<std::string>(); },
             "O ciclo passa pelos conteúdos de cima para baixo.", items,
             [](std::vector<std::string>) -> Task<bool> { co_return false; }, "Ordenar matérias");
       },
       "Salvar ordem"},
      {"commitment",
       [&](Gtk::Widget& at) { return CommitmentSheet::show(at, group.color(), *c, subject); },
       "Compromisso fixo"},
      {"exam-event", [&](Gtk::Widget& at) { return ExamEventSheet::show(at, *c, group); },
       "No ritmo da prova"},
      {"picker", [&](Gtk::Widget& at) { return StudyTopicPickerSheet::show(at, topic.id); },
       topic.name},
      {"plan",
       [&](Gtk::Widget& at) {
         // Every opening builds its own plan, so the two widths share nothing.
         return StudyCyclePlanSheet::show(at, *c, weightsPlan("Combinatória"));
       },
       "Ajuste de pesos"},
  };
  // One width well below 700 and one well above it, unlike the 699 and 700 of the other tests,
  // which sit at the boundary.
  for (int width : {600, 1280}) {
    for (const auto& [name, open, ready] : sheets) {
      SCOPED_TRACE(name + " " + std::to_string(width));
      Stage stage(width, 900);
      stage.watch(open(stage.page));
      // The picture is taken only after the sheet's own text is there, so it does not catch a
      // sheet that is still filling.
      ASSERT_TRUE(stage.showsSoon(ready));
      stage.shot("look-" + name);
    }
  }
}

}  // namespace
}  // namespace pexaro

// GoogleTest goes first and takes its own flags out of the arguments before GTK reads them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a usable GTK the kit is not prepared, but the tests are still run.
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    try {
      // Missing fonts are only reported: text may be drawn in another face, and the tests go on.
      if (pexaro::prepareUiKit() == 0)
        std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
    } catch (const Glib::Error& e) {
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
      // The exception cut the preparation short, so the fonts are registered here on their own and
      // the run goes on without the refused style sheet.
      pexaro::registerAppFonts(pexaro::defaultFontsDir());
    }
  }
  return RUN_ALL_TESTS();
}
