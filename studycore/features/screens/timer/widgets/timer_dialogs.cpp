/*
 * Holds the target-time chooser, the form that saves or edits a session, and the celebrations. The
 * chooser is a desktop dialog driven by a shared TargetState, or a sheet where most of the work is
 * a single tap; both answer with a TargetDurationChoice. The form is a SaveSessionView over a
 * shared SaveState: handlers change the state and rebuild() remakes the parts from it. Taps on
 * chips and options put their rebuild off with beforeNextFrame(), since it deletes the control
 * being tapped, and a widgetLifetime() check guards work that may run after the dialog has closed.
 */
#include "features/screens/timer/widgets/timer_dialogs.h"

#include <any>
#include <cmath>
#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/log/log.h"
#include "core/text/utf16.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rebuild_region.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/study_topic_picker_sheet.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_icons.h"

namespace pexaro {

namespace timer_dialogs_detail {

constexpr char32_t kHourglass = 0xE296, kCycle = 0xE4A5, kFree = 0xE1E7, kSliders = 0xE29A;
constexpr char32_t kPlay = 0xE13C, kChevron = 0xE06F, kInfo = 0xE0F9, kPlus = 0xE13D;
constexpr char32_t kClose = 0xE1B2, kSave = 0xE14D, kWarning = 0xE193, kEdit = 0xE1F9;
constexpr char32_t kMilestone = 0xE36F, kGoal = 0xE4A5, kSparkles = 0xE412, kLink = 0xE0B9;
const Color kGoldC{palette::kAccentGold}, kPurpleC{palette::kBrandPurple},
    kRedC{palette::kErrorRed}, kAmberC{palette::kWarning};
const Color kGreyC{palette::kSecondaryText}, kMutedC{palette::kTertiaryText},
    kLineC{palette::kRaisedSurface};

Gtk::Label* text(const std::string& s, double size, int weight, Color colour, bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  return styledLabel(s, st);
}

// The colours are captured by value and stay for the tile's life; a control that changes colour in
// place needs its own painter, as the preset cards have.
Surface* tile(Color fill, Color border, double radius, EdgeInsets pad,
              Gtk::Orientation o = Gtk::ORIENTATION_HORIZONTAL, int spacing = 10) {
  auto* s = Gtk::make_managed<Surface>(o, spacing);
  s->setPadding(pad);
  s->setPainter([fill, border, radius](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, radius, fill, border);
  });
  return s;
}

// An icon of 0 leaves the glyph out. The label must stay a direct Gtk::Label child of box():
// targetSheet() and TargetDurationChooser::show() look for it there to change the text.
Surface* filledButton(const std::string& label, char32_t icon, Color fill,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({18, 11, 18, 11});
  b->box().set_halign(Gtk::ALIGN_CENTER);
  if (icon)
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, palette::kWhite), false, false);
  auto* l = text(label, 14, 700, palette::kWhite);
  l->set_name("button-label");
  b->box().pack_start(*l, false, false);
  b->setHoverable(true);
  b->setPainter([b, fill](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, b->hovered() ? Color::lerp(fill, palette::kWhite, 0.08) : fill);
    cairo_fill(cr);
  });
  b->setOnTap(std::move(onTap));
  b->setCursorName("pointer");
  return b;
}

Surface* outlinedButton(const std::string& label, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({18, 11, 18, 11});
  b->box().set_halign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*text(label, 14, 600, kGreyC), false, false);
  b->setHoverable(true);
  b->setPainter([b](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, b->hovered() ? palette::kTile : palette::kTransparent,
                         palette::kDivider);
  });
  b->setOnTap(std::move(onTap));
  b->setCursorName("pointer");
  return b;
}

// ---- Target chooser ----

struct TargetState {
  // Minutes that would close the cycle goal. Pick::suggested is used only when this holds a value;
  // otherwise minutes() would return nothing, which means free time.
  std::optional<int> suggested;
  // Says which value counts. `preset` and `custom` keep their last number while another choice is
  // active, so the slider returns to the same place after a rebuild.
  enum class Pick { suggested, free, preset, custom } pick = Pick::preset;
  int preset = 45;
  double custom = 30;
  // Painted from this state: redrawn in place while the slider is dragged.
  std::vector<Gtk::Widget*> live;
  Gtk::Label* customValue = nullptr;
  // Set when the slider takes over from an option above it, which then still looks selected; the
  // rebuild on release puts that right.
  bool rebuildOnRelease = false;
  // An empty result means free time, not a missing choice. With the pick on preset and 45 stored
  // it gives 45, whatever the slider holds.
  std::optional<int> minutes() const {
    switch (pick) {
      case Pick::suggested:
        return suggested;
      case Pick::free:
        return std::nullopt;
      case Pick::preset:
        return preset;
      case Pick::custom:
        return static_cast<int>(std::lround(custom));
    }
    return std::nullopt;
  }
};

std::string startLabel(std::optional<int> m) {
  return m ? "Iniciar com " + std::to_string(*m) + " min" : std::string("Iniciar tempo livre");
}

Gtk::Scale* minutesSlider(double value) {
  auto* s = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
  showFocusRing(*s, 10);
  s->set_range(10, 120);
  s->set_increments(5, 5);
  s->set_round_digits(0);
  s->set_draw_value(false);
  s->set_value(value);
  s->set_name("target-slider");
  // Runs before GTK's own handler and returns true, so only multiples of 5 are ever stored: 52.4
  // becomes 50 and 53 becomes 55. The set_value() here emits value-changed, which is the signal
  // both choosers listen to.
  s->signal_change_value().connect(
      [s](Gtk::ScrollType, double v) {
        // 22 steps of 5 minutes.
        s->set_value(std::clamp(std::round(v / 5) * 5, 10.0, 120.0));
        return true;
      },
      false);
  return s;
}

// Empties the dialog's body and builds it again from the state. The start button lies outside the
// body and survives, so only its text is updated.
void buildDesktopTarget(std::shared_ptr<TargetState> st, Gtk::Box* body, Gtk::Label* startText) {
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  // The list points at the widgets just deleted. It has to be emptied before anything asks for a
  // redraw through it.
  st->live.clear();
  // Runs from an idle callback: the dialog may have closed by then.
  auto rebuild = [st, body, startText, alive = widgetLifetime(*body)] {
    if (alive) buildDesktopTarget(st, body, startText);
  };
  using Pick = TargetState::Pick;
  if (st->suggested)
    body->pack_start(
        *Gtk::make_managed<DesktopDialogOption>(
            kCycle, kPurpleC, "Fechar a meta do ciclo",
            std::to_string(*st->suggested) + " min para zerar o déficit deste conteúdo",
            st->pick == Pick::suggested, true,
            [st, rebuild] {
              // The pick is stored at once, so the start button already answers with it. The
              // rebuild waits for the next frame because it deletes the option whose handler is
              // running.
              st->pick = Pick::suggested;
              beforeNextFrame(rebuild);
            }),
        false, false);
  body->pack_start(*Gtk::make_managed<DesktopDialogOption>(kFree, kGoldC, "Tempo livre",
                                                           "Sem meta, conte quanto quiser",
                                                           st->pick == Pick::free, true,
                                                           [st, rebuild] {
                                                             st->pick = Pick::free;
                                                             beforeNextFrame(rebuild);
                                                           }),
                   false, false);
  body->pack_start(*Gtk::make_managed<DesktopDialogSection>("Com meta"), false, false);
  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  cards->set_homogeneous(true);
  for (int m : TargetDurationChooser::kPresets) {
    bool sel = st->pick == Pick::preset && st->preset == m;
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card->set_name("target-preset-" + std::to_string(m));
    card->setPadding({8, 14, 8, 12});
    card->setHoverable(true);
    // Decides from the state at each draw and not from `sel`, so the card's frame can lose its
    // highlight during a slider drag without a rebuild.
    card->setPainter([card, st, m](cairo_t* cr, double w, double h) {
      if (st->pick == TargetState::Pick::preset && st->preset == m)
        canvas::borderedRect(cr, w, h, 14, kGoldC.withOpacity(0.12), kGoldC.withOpacity(0.6));
      else
        canvas::borderedRect(cr, w, h, 14, card->hovered() ? kLineC : palette::kPageBackground,
                             kLineC);
    });
    st->live.push_back(card);
    auto* n = text(std::to_string(m), 26, 800, sel ? kGoldC : palette::kWhite);
    n->set_halign(Gtk::ALIGN_CENTER);
    card->box().pack_start(*n, false, false);
    auto* u = text("min", 12, 400, kGreyC);
    u->set_halign(Gtk::ALIGN_CENTER);
    card->box().pack_start(*u, false, false);
    card->setCursorName("pointer");
    card->setOnTap([st, m, rebuild] {
      st->pick = Pick::preset;
      st->preset = m;
      beforeNextFrame(rebuild);
    });
    cards->pack_start(*card, true, true);
  }
  body->pack_start(*cards, false, false);
  bool custom = st->pick == Pick::custom;
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->setPadding({14, 8, 14, 8});
  // Like the cards, the row reads the pick when it draws, so it turns gold on the slider's first
  // move.
  row->setPainter([st](cairo_t* cr, double w, double h) {
    bool on = st->pick == TargetState::Pick::custom;
    canvas::borderedRect(cr, w, h, 14, on ? kGoldC.withOpacity(0.08) : palette::kPageBackground,
                         on ? kGoldC.withOpacity(0.5) : kLineC);
  });
  st->live.push_back(row);
  row->set_name("target-custom");
  row->box().pack_start(*Gtk::make_managed<GlyphIcon>(kSliders, 18, custom ? kGoldC : kGreyC),
                        false, false);
  row->box().pack_start(*text("Outro", 14, 600, palette::kWhite), false, false);
  auto* slider = minutesSlider(st->custom);
  row->box().pack_start(*slider, true, true);
  auto* value =
      text(std::to_string(std::lround(st->custom)) + " min", 14, 700, custom ? kGoldC : kGreyC);
  // A fixed width keeps the slider from changing length under the pointer as the text goes from
  // "10 min" to "120 min".
  value->set_size_request(64, -1);
  row->box().pack_start(*value, false, false);
  // The first move of the slider also makes it the active choice. Later moves only update the
  // number, the value text and the start button, which at 50 reads "Iniciar com 50 min".
  slider->signal_value_changed().connect([st, slider, value, startText] {
    st->custom = slider->get_value();
    value->set_text(std::to_string(std::lround(st->custom)) + " min");
    if (st->pick != TargetState::Pick::custom) {
      // The options above are rebuilt once the drag ends, so the slider survives it.
      if (st->pick != TargetState::Pick::preset) st->rebuildOnRelease = true;
      // Set after the test above, which needs the pick that was in force before the drag.
      st->pick = TargetState::Pick::custom;
      applyLabelStyle(*value, LabelStyle{14, 700, kGoldC});
      value->set_text(std::to_string(std::lround(st->custom)) + " min");
      // The cards and the slider's row repaint in place; rebuilding now would delete the slider in
      // the middle of the drag.
      for (auto* w : st->live) w->queue_draw();
    }
    startText->set_text(startLabel(st->minutes()));
  });
  // Shared by mouse and keyboard. The flag is cleared first, so a release that follows no change
  // of choice does nothing.
  auto release = [st, rebuild] {
    if (!st->rebuildOnRelease) return;
    st->rebuildOnRelease = false;
    beforeNextFrame(rebuild);
  };
  // Returning false passes the event on, so GTK can still end its own drag.
  slider->signal_button_release_event().connect(
      [release](GdkEventButton*) {
        release();
        return false;
      },
      false);
  slider->signal_key_release_event().connect(
      [release](GdkEventKey*) {
        release();
        return false;
      },
      false);
  body->pack_start(*row, false, false);
  // Taps on options and cards reach the start button's text only through this line, as they change
  // the state and ask for a rebuild.
  startText->set_text(startLabel(st->minutes()));
  body->show_all();
}

// The sheet has no start button for its options: a tap on one closes it with that answer. Only
// "Outro" opens a panel first, where a slider sets the minutes and a button sends them.
Gtk::Widget* targetSheet(std::optional<int> suggested) {
  auto* card = tile(palette::kSurface, kLineC, 24, {20, 16, 20, 24}, Gtk::ORIENTATION_VERTICAL, 12);
  card->set_name("target-sheet");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* badge = tile(kGoldC.withOpacity(0.12), kGoldC.withOpacity(0.12), 12, EdgeInsets::all(9));
  badge->box().pack_start(*Gtk::make_managed<GlyphIcon>(kHourglass, 20, kGoldC), false, false);
  header->pack_start(*badge, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*text("Quanto tempo hoje?", 18, 700, palette::kWhite), false, false);
  titles->pack_start(*text("Com meta, o anel mostra seu progresso", 13, 400, kGreyC), false, false);
  header->pack_start(*titles, true, true);
  card->box().pack_start(*header, false, false);
  // An empty `m` still sends a TargetDurationChoice, which tells free time apart from a sheet
  // closed without any choice.
  auto choose = [card](std::optional<int> m) {
    OverlayHost::closeModalOf(*card, TargetDurationChoice{m});
  };
  // The capture by reference is fine because `option` is called only inside this function. The tap
  // handler lives longer and therefore takes copies of `choose` and `value`.
  auto option = [&](Color c, char32_t icon, const std::string& title, const std::string& sub,
                    std::optional<int> value) {
    auto* t = tile(c.withOpacity(0.08), c.withOpacity(0.3), 14, {14, 12, 14, 12});
    t->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 20, c), false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->pack_start(*text(title, 14.5, 600, palette::kWhite), false, false);
    col->pack_start(*text(sub, 12.5, 400, kGreyC, true), false, false);
    t->box().pack_start(*col, true, true);
    t->box().pack_start(*Gtk::make_managed<GlyphIcon>(kChevron, 18, kGreyC), false, false);
    t->setOnTap([choose, value] { choose(value); });
    t->setCursorName("pointer");
    card->box().pack_start(*t, false, false);
  };
  if (suggested)
    option(kPurpleC, kCycle, "Fechar a meta do ciclo",
           std::to_string(*suggested) + " min para zerar o déficit deste conteúdo", suggested);
  option(kGoldC, kFree, "Tempo livre", "Sem meta, conte quanto quiser", std::nullopt);
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_column_spacing(8);
  chips->set_row_spacing(8);
  chips->set_max_children_per_line(5);
  for (int m : TargetDurationChooser::kPresets) {
    auto* chip = tile(kLineC, kLineC, 18, {14, 8, 14, 8});
    chip->set_name("target-chip-" + std::to_string(m));
    chip->box().pack_start(*text(std::to_string(m) + " min", 13.5, 600, palette::kWhite), false,
                           false);
    chip->setOnTap([choose, m] { choose(m); });
    chip->setCursorName("pointer");
    chips->add(*chip);
  }
  // Shared by the slider and the start button, whose handlers outlive this function. It begins at
  // 30 like the slider, the large label and the button's text; these must agree, since nothing
  // updates them until the slider moves.
  auto custom = std::make_shared<double>(30);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  auto* other = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  other->set_name("target-chip-outro");
  other->setPadding({14, 8, 14, 8});
  other->box().pack_start(*Gtk::make_managed<GlyphIcon>(kSliders, 15, kGreyC), false, false);
  other->box().pack_start(*text("Outro", 13.5, 600, palette::kWhite), false, false);
  // Whether the panel is visible is the only record of open or closed, so the chip reads it when
  // drawing and the tap has to ask for a redraw.
  other->setPainter([panel](cairo_t* cr, double w, double h) {
    bool open = panel->get_visible();
    canvas::borderedRect(cr, w, h, 18, open ? kGoldC.withOpacity(0.12) : kLineC,
                         open ? kGoldC.withOpacity(0.4) : kLineC);
  });
  other->setOnTap([panel, other] {
    panel->set_visible(!panel->get_visible());
    if (panel->get_visible()) panel->show_all();
    other->queue_draw();
  });
  other->setCursorName("pointer");
  chips->add(*other);
  card->box().pack_start(*chips, false, false);
  auto* value = text("30 min", 28, 800, kGoldC);
  value->set_halign(Gtk::ALIGN_CENTER);
  panel->pack_start(*value, false, false);
  auto* slider = minutesSlider(30);
  panel->pack_start(*slider, false, false);
  auto* go = filledButton("Iniciar com 30 min", kPlay, kGoldC.withOpacity(0.9),
                          [custom, choose] { choose(static_cast<int>(std::lround(*custom))); });
  go->set_name("target-custom-start");
  panel->pack_start(*go, false, false);
  // Keeps the stored number, the large label and the button's text in step. At 55 they become 55,
  // "55 min" and "Iniciar com 55 min".
  slider->signal_value_changed().connect([slider, value, go, custom] {
    *custom = slider->get_value();
    std::string m = std::to_string(std::lround(*custom));
    value->set_text(m + " min");
    for (auto* c : go->box().get_children())
      if (auto* l = dynamic_cast<Gtk::Label*>(c)) l->set_text("Iniciar com " + m + " min");
  });
  card->box().pack_start(*panel, false, false);
  // Without this the show_all() below would open the slider panel together with the sheet.
  panel->set_no_show_all(true);
  auto* cap = Gtk::make_managed<MaxWidthBox>(*card, 480);
  cap->show_all();
  return cap;
}

// ---- Save dialog ----

struct SaveState {
  // The session as it came in. Edits gather in the fields below and meet it only in save(), which
  // also needs the original activity for comparison.
  TimerSessionEntry session;
  std::function<void(const std::string&)> onActivityChanged;
  bool editing = false;
  // Only feeds the subtitle; it is not part of the saved record.
  int64_t credited = 0;
  std::string activity;
  std::vector<std::string> tags;
  std::optional<StudyTopicRef> topic;
  // True while a request is on its way. The discard button, the topic controls, the tag
  // suggestions and save() test it.
  bool saving = false;
  // A message about a refused save, shown in red in place of the amber limit warning. The next
  // save attempt that passes the limits clears it.
  std::optional<std::string> notice;
  std::vector<std::string> recent;
  // Lives in the shared state, so save() keeps it alive during a request even if the view is
  // destroyed.
  TimerSyncService sync;
};

// A break has no topic section in the form, and save() sends it without a topic.
bool isBreakKey(const std::string& k) {
  return k == "pausa" || k == "descanso";
}

// The tag entry and the notes are members and live through every rebuild, keeping their text. The
// widgets around them are remade from the state, so a change belongs in `st_` first and on screen
// second.
class SaveSessionView : public Gtk::Box {
 public:
  explicit SaveSessionView(std::shared_ptr<SaveState> st)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), st_(std::move(st)) {
    set_name("save-session-dialog");
    pack_start(header_, false, false);
    // As tall as the chips and fields ask at the dialog's width, so no band of nothing sits
    // above the actions.
    scroll_.add(middle_);
    pack_start(scroll_, true, true);
    pack_start(actions_, false, false);
    header_.set_margin_bottom(14);
    middle_.set_margin_end(4);
    actions_.set_margin_top(16);

    tagEntry_.set_name("tag-entry");
    tagEntry_.set_max_length(timer_ui::kMaxTagLength);
    tagEntry_.set_placeholder_text("Ex: matemática, revisão... (Enter para adicionar)");
    tagEntry_.signal_changed().connect([this] { onTagTyped(); });
    tagEntry_.signal_activate().connect([this] { addTag(); });
    tagEntry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
      // Whether the counter shows depends on has_focus(), so it is worked out a frame later, when
      // the focus change is over.
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (!alive) return;
        updateCounter();
      });
      return false;
    });
    tagEntry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (!alive) return;
        updateCounter();
      });
      return false;
    });
    notes_.set_name("notes-view");
    notes_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    notes_.set_left_margin(10);
    notes_.set_right_margin(10);
    notes_.set_top_margin(8);
    notes_.set_bottom_margin(8);
    // Filled before the handler below is connected, so loading stored notes is not treated as
    // typing.
    notes_.get_buffer()->set_text(st_->session.notes.value_or(""));
    notes_.get_buffer()->signal_changed().connect([this] { onNotesTyped(); });
    // A text view draws no border of its own: with the keys it shows the one-line fields' purple.
    showFocusRing(notes_, 2, palette::kBrandPurple);
    rebuild();
    loadRecent();
  }

  // The topic picker, marking the linked topic: unlinking clears the link, a pick sets it, a
  // picker closed without an answer keeps it. Nothing while the session is being saved.
  void pickTopic() {
    if (st_->saving) return;
    // The callback keeps its own hold on the state, because the picker may answer after this view
    // has gone.
    auto st = st_;
    auto alive = widgetLifetime(*this);
    StudyTopicPickerSheet::show(*this, st->topic ? std::optional(st->topic->topicId) : std::nullopt)
        .then([this, st, alive](const std::any& v) {
          const auto* pick = std::any_cast<StudyTopicPickResult>(&v);
          // No answer keeps the link. A save may also have begun while the picker was open, and
          // its record already has a topic; changing the state now would show a link that was not
          // sent.
          if (!pick || !alive || st->saving) return;
          st->topic = pick->remove ? std::nullopt : pick->topic;
          rebuild();
        });
  }

  // Each part is made anew from the state; the keys stay on the control of the same name.
  void rebuild() {
    header_.rebuild();
    middle_.rebuild();
    actions_.rebuild();
    show_all_children();
    // Must follow show_all_children(), which also shows the tag counter; this hides it again when
    // there is nothing to count.
    updateCounter();
  }

 private:
  void loadRecent() {
    // Read from the device at once; an unreadable store gives no suggestions.
    st_->recent = TimerCacheService().loadRecentTags();
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (!alive) return;
      // Only the middle part shows suggestions, so the header and the actions are left alone.
      middle_.rebuild();
      show_all_children();
      updateCounter();
    });
  }

  // Uses the same check as save(), so the user sees beforehand why a new session would be refused.
  // Sessions being edited are not held to the limits in either place.
  std::optional<std::string> limitWarning() const {
    if (st_->editing) return std::nullopt;
    return TimerSessionLimits::rejectionFor(st_->activity, st_->session.durationSeconds);
  }

  void buildHeader(RebuildRegion::Builder& b) {
    auto notice = st_->notice;
    // A notice suppresses the limit warning, so the header shows one box at most.
    auto warn = notice ? std::nullopt : limitWarning();
    if (notice || warn) {
      Color c = notice ? kRedC : kAmberC;
      auto* box = tile(c.withAlpha(31), c.withAlpha(102), 12, {12, 10, 12, 10});
      box->set_name(notice ? "save-notice" : "save-limit-warning");
      box->box().pack_start(*Gtk::make_managed<GlyphIcon>(kWarning, 16, c), false, false);
      box->box().pack_start(*text(notice ? *notice : *warn, 13, 500, c, true), true, true);
      b.add(box);
    }
    const auto& act = UserActivityService::instance().resolve(st_->activity);
    bool brk = isBreakKey(st_->activity);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    Color ac = act.color;
    auto* icon = tile(ac.withOpacity(0.15), ac.withOpacity(0.15), 14, EdgeInsets::all(10));
    icon->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(st_->editing ? kEdit : activityIconGlyph(act.icon()), 24,
                                      st_->editing ? kPurpleC : ac),
        false, false);
    row->pack_start(*icon, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = text(timer_ui::saveDialogTitle(st_->editing, brk, st_->session.durationSeconds),
                       19, 700, palette::kWhite, true);
    title->set_name("save-title");
    col->pack_start(*title, false, false);
    auto* sub = text(timer_ui::saveDialogSubtitle(st_->editing, brk, st_->session.durationSeconds,
                                                  act.label, st_->credited),
                     13.5, 600, (st_->editing || brk) ? kGreyC : kGoldC);
    sub->set_name("save-subtitle");
    col->pack_start(*sub, false, false);
    row->pack_start(*col, true, true);
    b.add(row);
  }

  Gtk::Widget* caption(const std::string& s, std::optional<std::string> tip = std::nullopt) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*text(s, 13, 600, kGreyC), false, false);
    if (tip) {
      auto* i = Gtk::make_managed<GlyphIcon>(kInfo, 13, kMutedC);
      OverlayHost::attachTooltip(*i, *tip);
      row->pack_start(*i, false, false);
    }
    return row;
  }

  // Builds the activity chips, the topic link, the tags and the notes. `counter_` and
  // `notesCounter_` point to new labels after each run, so no other code should keep the old
  // pointers.
  void buildMiddle(RebuildRegion::Builder& b) {
    // The field and the notes are kept across builds: out of the parts about to go first.
    if (tagEntry_.get_parent()) tagEntry_.get_parent()->remove(tagEntry_);
    // The frame belongs to this view and not to the section holding it. It must be free before the
    // pack_start() below, because GTK does not take a widget that still has a parent.
    if (notesFrameHolder_.get_parent()) notesFrameHolder_.get_parent()->remove(notesFrameHolder_);
    // Activity chips.
    auto* sec = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    sec->pack_start(*caption("Tipo de Atividade"), false, false);
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_column_spacing(8);
    chips->set_row_spacing(8);
    chips->set_max_children_per_line(6);
    for (const auto& a : UserActivityService::instance().activities()) {
      bool sel = a.key == st_->activity;
      auto* chip = sel ? tile(a.backgroundColor(), a.borderColor(), 18, {12, 7, 12, 7},
                              Gtk::ORIENTATION_HORIZONTAL, 6)
                       : tile(kLineC, kLineC, 18, {12, 7, 12, 7}, Gtk::ORIENTATION_HORIZONTAL, 6);
      chip->set_name("activity-chip-" + a.key);
      chip->box().pack_start(
          *Gtk::make_managed<GlyphIcon>(activityIconGlyph(a.icon()), 15, sel ? a.color : kGreyC),
          false, false);
      chip->box().pack_start(*text(a.label, 13, sel ? 600 : 400, sel ? a.color : kGreyC), false,
                             false);
      std::string key = a.key;
      // The whole form is rebuilt and not just the chips: title, icon, limit warning and the topic
      // section all depend on the activity.
      chip->setOnTap([this, key] {
        st_->activity = key;
        beforeNextFrame([this, alive = widgetLifetime(*this)] {
          if (!alive) return;
          rebuild();
        });
      });
      chip->setCursorName("pointer");
      chips->add(*chip);
    }
    tabThroughFlow(*chips);
    sec->pack_start(*chips, false, false);
    b.add(sec);

    // Study cycle: the linked topic, or the box that links one; both open the topic picker.
    if (!isBreakKey(st_->activity)) {
      auto* cyc = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      cyc->set_name("save-topic-section");
      cyc->pack_start(
          *caption("Ciclo de Estudos", "O tempo desta sessão conta na meta do conteúdo"), false,
          false);
      Surface* box = nullptr;
      if (st_->topic) {
        Color tc = parseHexColor(st_->topic->colorHex);
        box = tile(tc.withAlpha(31), tc.withAlpha(102), 12, {12, 10, 8, 10});
        box->set_name("save-topic");
        box->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCycle, 18, tc), false, false);
        auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        LabelStyle ps{13.5, 500, palette::kWhite};
        ps.ellipsize = true;
        col->pack_start(*styledLabel(st_->topic->path(), ps), false, false);
        if (!st_->topic->groupLabel.empty())
          col->pack_start(*text(st_->topic->groupLabel, 12, 400, kMutedC), false, false);
        box->box().pack_start(*col, true, true);
        auto* rm = Gtk::make_managed<Surface>();
        rm->set_name("save-topic-remove");
        rm->setPadding(EdgeInsets::all(6));
        rm->box().pack_start(*Gtk::make_managed<GlyphIcon>(kClose, 15, kGreyC), false, false);
        OverlayHost::attachTooltip(*rm, "Remover vínculo");
        rm->setOnTap([this] {
          if (st_->saving) return;
          st_->topic.reset();
          beforeNextFrame([this, alive = widgetLifetime(*this)] {
            if (!alive) return;
            rebuild();
          });
        });
        rm->setCursorName("pointer");
        box->box().pack_start(*rm, false, false);
      } else {
        box = tile(palette::kRaisedSurface, palette::kRaisedSurface, 12, {12, 12, 12, 12});
        box->set_name("save-topic-link");
        box->box().pack_start(*Gtk::make_managed<GlyphIcon>(kLink, 18, kMutedC), false, false);
        box->box().pack_start(*text("Vincular a um conteúdo (opcional)", 13.5, 400, kGreyC), true,
                              true);
        box->box().pack_start(*Gtk::make_managed<GlyphIcon>(kChevron, 18, kMutedC), false, false);
      }
      // The linked box and the empty one open the same picker; pickTopic() marks the current topic
      // if there is one.
      box->setOnTap([this] { pickTopic(); });
      box->setCursorName("pointer");
      cyc->pack_start(*box, false, false);
      b.add(cyc);
    }

    // Tags.
    auto* tags = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    tags->set_name("save-tags");
    tags->pack_start(*caption("Tags (até 5)", "Pressione Enter ou + para adicionar"), false, false);
    auto* input = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    input->pack_start(tagEntry_, true, true);
    auto* plus =
        tile(kPurpleC.withOpacity(0.15), kPurpleC.withOpacity(0.15), 10, EdgeInsets::all(8));
    plus->set_name("tag-add");
    plus->box().pack_start(*Gtk::make_managed<GlyphIcon>(kPlus, 18, kPurpleC), false, false);
    plus->setOnTap([this] { addTag(); });
    plus->setCursorName("pointer");
    input->pack_start(*plus, false, false);
    tags->pack_start(*input, false, false);
    counter_ = text("", 11.5, 400, kMutedC);
    counter_->set_name("tag-counter");
    counter_->set_halign(Gtk::ALIGN_END);
    tags->pack_start(*counter_, false, false);
    auto sugg = timer_ui::tagSuggestions(st_->recent, st_->tags);
    // The chips below add their tag straight to the list, without timer_ui::addTag(), so this test
    // on the size is what stops them from being offered once the list is full.
    if (!sugg.empty() && st_->tags.size() < timer_ui::kMaxTags) {
      tags->pack_start(*text("Usadas recentemente", 12, 500, kMutedC), false, false);
      auto* row = Gtk::make_managed<Gtk::FlowBox>();
      row->set_selection_mode(Gtk::SELECTION_NONE);
      row->set_column_spacing(6);
      row->set_max_children_per_line(3);
      for (const auto& s : sugg) {
        auto* chip = tile(kLineC, kLineC, 14, {10, 5, 10, 5}, Gtk::ORIENTATION_HORIZONTAL, 4);
        chip->set_name("tag-suggestion");
        chip->box().pack_start(*text("+ " + s, 12.5, 500, kGreyC), false, false);
        chip->setOnTap([this, s] {
          if (st_->saving) return;
          st_->tags.push_back(s);
          beforeNextFrame([this, alive = widgetLifetime(*this)] {
            if (!alive) return;
            rebuild();
          });
        });
        chip->setCursorName("pointer");
        row->add(*chip);
      }
      tabThroughFlow(*row);
      tags->pack_start(*row, false, false);
    }
    if (!st_->tags.empty()) {
      auto* row = Gtk::make_managed<Gtk::FlowBox>();
      row->set_selection_mode(Gtk::SELECTION_NONE);
      row->set_column_spacing(6);
      row->set_row_spacing(6);
      row->set_max_children_per_line(5);
      for (const auto& t : st_->tags) {
        auto* chip = tile(kPurpleC.withOpacity(0.15), kPurpleC.withOpacity(0.35), 14, {10, 5, 6, 5},
                          Gtk::ORIENTATION_HORIZONTAL, 4);
        chip->set_name("tag-chip");
        chip->box().pack_start(*text(t, 12.5, 600, palette::kPaleLilac), false, false);
        auto* del = Gtk::make_managed<Surface>();
        del->set_name("tag-remove");
        OverlayHost::attachTooltip(*del, "Remover tag");
        del->box().pack_start(*Gtk::make_managed<GlyphIcon>(kClose, 13, palette::kPaleLilac), false,
                              false);
        // Looks the tag up by its text, as a stored position would be off after another removal.
        // If a second tap comes before the rebuild, nothing is found and nothing is erased.
        del->setOnTap([this, t] {
          auto it = std::find(st_->tags.begin(), st_->tags.end(), t);
          if (it != st_->tags.end()) st_->tags.erase(it);
          beforeNextFrame([this, alive = widgetLifetime(*this)] {
            if (!alive) return;
            rebuild();
          });
        });
        del->setCursorName("pointer");
        chip->box().pack_start(*del, false, false);
        row->add(*chip);
      }
      tabThroughFlow(*row);
      tags->pack_start(*row, false, false);
    }
    b.add(tags);

    // Notes.
    auto* notes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    notes->pack_start(*caption("Observações (opcional)"), false, false);
    // Made on the first build only. Later builds move the finished frame with the text view
    // inside, so `notes_` is not put into a second scroller.
    if (!notesFrameHolder_.get_child()) {
      auto* sw = Gtk::make_managed<Gtk::ScrolledWindow>();
      sw->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      sw->set_size_request(-1, 96);
      sw->add(notes_);
      // The hint sits inside the field while it is empty, as an entry's placeholder does.
      auto* overlay = Gtk::make_managed<Gtk::Overlay>();
      overlay->add(*sw);
      notesHint_ = text("Como foi a sessão? O que aprendeu?", 13, 400, kMutedC);
      notesHint_->set_halign(Gtk::ALIGN_START);
      notesHint_->set_valign(Gtk::ALIGN_START);
      notesHint_->set_margin_start(10);
      notesHint_->set_margin_top(8);
      overlay->add_overlay(*notesHint_);
      // Clicks on the hint go through to the text view beneath it.
      overlay->set_overlay_pass_through(*notesHint_, true);
      notesFrameHolder_.add(*overlay);
      notesFrameHolder_.set_name("notes-frame");
    }
    notes->pack_start(notesFrameHolder_, false, false);
    notesCounter_ = text("", 11.5, 400, kMutedC);
    notesCounter_->set_halign(Gtk::ALIGN_END);
    notesCounter_->set_name("notes-counter");
    notes->pack_start(*notesCounter_, false, false);
    b.add(notes);
    // The counter label is new and empty after each build, so it is filled here and not only when
    // the user types.
    updateNotesCounter();
  }

  // While saving, the confirm button gives way to a spinner without a tap handler and the left
  // button is insensitive. save() sets `saving` and rebuilds to switch between the two looks.
  void buildActions(RebuildRegion::Builder& b) {
    auto* left = outlinedButton(st_->editing ? "Cancelar" : "Descartar", [this] {
      if (!st_->saving) spawn(discard());
    });
    left->set_name("save-discard");
    left->set_sensitive(!st_->saving);
    Surface* right;
    if (st_->saving) {
      right = Gtk::make_managed<Surface>();
      right->setPadding({18, 11, 18, 11});
      right->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, 12);
        canvas::setColour(cr, kPurpleC.withOpacity(0.6));
        cairo_fill(cr);
      });
      auto* sp = Gtk::make_managed<ArcSpinner>(18, 2.4, palette::kWhite);
      sp->set_halign(Gtk::ALIGN_CENTER);
      right->box().pack_start(*sp, false, false);
    } else {
      right = filledButton(st_->editing ? "Salvar" : "Salvar Sessão", kSave, kPurpleC,
                           [this] { spawn(save()); });
    }
    right->set_name("save-confirm");
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    // Three equal columns, one for the left button and two for the right. At a width of 320 the
    // two gaps of 10 leave columns of 100, so the buttons get 100 and 210.
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(10);
    grid->attach(*left, 0, 0, 1, 1);
    grid->attach(*right, 1, 0, 2, 1);
    b.add(grid);
  }

  // If cleaning changes the text, set_text() emits the signal again and that second pass updates
  // the counter, hence the early return. This ends only because text already cleaned comes back
  // from cleanTyped() unchanged.
  void onTagTyped() {
    std::string raw = tagEntry_.get_text();
    std::string clean = timer_ui::cleanTyped(raw, timer_ui::kMaxTagLength, false);
    if (clean != raw) {
      tagEntry_.set_text(clean);
      // set_text() moves the cursor, so it is put back at the end of the text.
      tagEntry_.set_position(-1);
      return;
    }
    updateCounter();
  }

  void updateCounter() {
    // Null until the middle part has been built for the first time.
    if (!counter_) return;
    auto c =
        timer_ui::tagCounter(utf16Length(std::string(tagEntry_.get_text())), tagEntry_.has_focus());
    counter_->set_visible(c.has_value());
    if (c) {
      counter_->set_text(c->text);
      applyLabelStyle(*counter_, LabelStyle{11.5, 500, c->red ? kRedC : kMutedC});
      counter_->set_text(c->text);
    }
  }

  // Works like onTagTyped(): replacing the text emits the signal again, and the pass that finds
  // nothing to clean updates the counter.
  void onNotesTyped() {
    auto buffer = notes_.get_buffer();
    std::string raw = buffer->get_text();
    std::string clean = timer_ui::cleanTyped(raw, timer_ui::kMaxNotesLength, true);
    if (clean != raw) {
      buffer->set_text(clean);
      return;
    }
    updateNotesCounter();
  }

  void updateNotesCounter() {
    if (!notesCounter_) return;
    size_t n = utf16Length(std::string(notes_.get_buffer()->get_text()));
    notesCounter_->set_text(std::to_string(n) + "/500");
    if (notesHint_) notesHint_->set_visible(n == 0);
  }

  // Only an added tag empties the entry; one refused as a duplicate or as too many stays there to
  // be corrected. Any other result is ignored without a message.
  void addTag() {
    auto r = timer_ui::addTag(st_->tags, tagEntry_.get_text());
    if (r == timer_ui::TagAddResult::tooMany) {
      AppMessage::error(*this, "Máximo de 5 tags permitidas");
    } else if (r == timer_ui::TagAddResult::duplicate) {
      AppMessage::info(*this, "Tag já adicionada");
    } else if (r == timer_ui::TagAddResult::added) {
      tagEntry_.set_text("");
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (!alive) return;
        rebuild();
        // The rebuild takes the entry out of its old parent, which costs it the focus. Giving it
        // back lets the user type the next tag straight away.
        tagEntry_.grab_focus();
      });
    }
  }

  // Asks first only for a new session of at least 60 seconds; 59 seconds, or an edit, closes at
  // once. The subtitle uses whole minutes, so 125 seconds reads as 2.
  Task<void> discard() {
    auto alive = widgetLifetime(*this);
    if (!st_->editing && st_->session.durationSeconds >= 60) {
      CustomDialogConfig config;
      config.icon = kWarning;
      config.iconColor = kRedC;
      config.title = "Descartar esta sessão?";
      config.subtitle =
          std::to_string(st_->session.durationSeconds / 60) + " minutos cronometrados vão embora.";
      config.primaryAction = DialogAction::returning("Descartar", true, 0, true);
      config.secondaryAction = DialogAction::returning("Voltar", false);
      std::any answer = co_await CustomDialog::show(*this, std::move(config));
      if (!alive) co_return;
      const bool* yes = std::any_cast<bool>(&answer);
      if (!yes || !*yes) co_return;
    }
    // Closed without a SaveSessionResult, which is how the caller can tell this from a save.
    OverlayHost::closeModalOf(*this);
  }

  // Checks and gathers the input, locks the form, sends the record and then either closes with the
  // result or unlocks the form with a message. The user's edits stay in the state on each failing
  // path.
  Task<void> save() {
    if (st_->saving) co_return;
    auto alive = widgetLifetime(*this);
    // A hold of its own on the state: the view may be destroyed during the request, and `st_` with
    // it.
    auto st = st_;
    // A tag still in the entry, typed but not confirmed with Enter, is taken along when the list
    // accepts it.
    if (timer_ui::addPendingTag(st->tags, tagEntry_.get_text())) tagEntry_.set_text("");
    if (!st->editing) {
      // Refused before `saving` is set and before anything is sent, so the form stays usable and
      // shows the reason in its header.
      if (auto r = TimerSessionLimits::rejectionFor(st->activity, st->session.durationSeconds)) {
        st->notice = *r;
        rebuild();
        co_return;
      }
    }
    std::string notes = std::string(notes_.get_buffer()->get_text());
    {
      // Trims blanks at both ends. In "  bom " the first letter is at 2 and the last at 4, so
      // substr(2, 3) gives "bom"; text of blanks alone becomes empty and is saved as no notes.
      auto a = notes.find_first_not_of(" \t\r\n");
      notes =
          a == std::string::npos ? "" : notes.substr(a, notes.find_last_not_of(" \t\r\n") - a + 1);
    }
    std::vector<std::string> tags = st->tags;
    // Set before the rebuild, which reads it to draw the spinner, and before the await, so that a
    // second call returns at the top.
    st->saving = true;
    st->notice.reset();
    rebuild();
    try {
      std::optional<StudyTopicRef> topic = isBreakKey(st->activity) ? std::nullopt : st->topic;
      // Notes and topic each come with a flag that is true when the value is absent, so that
      // removing one during an edit is stated outright.
      TimerSessionEntry record = st->session.copyWith(
          st->activity, tags, notes.empty() ? std::nullopt : std::optional<std::string>(notes),
          topic, notes.empty(), !topic.has_value());
      // One await outside a conditional expression: g++ 12 miscompiles co_await inside ?:.
      Task<SessionSaveOutcome> saving =
          st->editing ? st->sync.updateSession(record) : st->sync.saveSession(record);
      SessionSaveOutcome outcome = co_await std::move(saving);
      // If the view went away during the request, nothing below may touch it; the activity
      // callback and the result are skipped as well.
      if (!alive) co_return;
      // A refusal by the server keeps the form open with its message. Every other status closes
      // it, and the outcome goes to the caller to interpret.
      if (outcome.status == SessionSaveStatus::rejected) {
        st->notice = outcome.message.value_or("Sessão recusada pelo servidor.");
        st->saving = false;
        rebuild();
        co_return;
      }
      // Told only for a new session whose activity differs from the one it was timed with;
      // correcting an old session does not report a change.
      if (!st->editing && st->activity != st->session.activityType && st->onActivityChanged)
        st->onActivityChanged(st->activity);
      OverlayHost::closeModalOf(*this, SaveSessionResult{record, outcome});
      co_return;
    } catch (const std::exception& e) {
      debugLog("❌ SaveSessionDialog._saveSession: {}\n", e.what());
    }
    // Reached only after a caught exception, as each path inside the try returns. The message and
    // the rebuild need a living view.
    if (!alive) co_return;
    AppMessage::error(*this, "Erro ao salvar sessão.");
    st->saving = false;
    rebuild();
  }

  std::shared_ptr<SaveState> st_;
  FittingScroller scroll_;
  Gtk::Entry tagEntry_;
  Gtk::TextView notes_;
  Gtk::EventBox notesFrameHolder_;
  // These labels belong to the widget tree. They are null until the first buildMiddle(), which
  // replaces both counters each time but makes the hint once.
  Gtk::Label* counter_ = nullptr;
  Gtk::Label* notesCounter_ = nullptr;
  Gtk::Label* notesHint_ = nullptr;
  // After the members their builds read.
  RebuildRegion header_{[this](RebuildRegion::Builder& b) { buildHeader(b); },
                        Gtk::ORIENTATION_VERTICAL, 12};
  RebuildRegion middle_{[this](RebuildRegion::Builder& b) { buildMiddle(b); },
                        Gtk::ORIENTATION_VERTICAL, 16};
  // Vertical, so the buttons' grid spans the dialog's width.
  RebuildRegion actions_{[this](RebuildRegion::Builder& b) { buildActions(b); },
                         Gtk::ORIENTATION_VERTICAL, 10};
};

}  // namespace timer_dialogs_detail

using namespace timer_dialogs_detail;

// Opens one of two forms with the same answer type. The desktop dialog collects a choice and waits
// for its start button; the sheet answers on the tap itself.
PushResult TargetDurationChooser::show(Gtk::Widget& context, std::optional<int> suggestedMinutes) {
  auto* host = OverlayHost::of(context);
  if (DesktopDialog::applies(context)) {
    auto st = std::make_shared<TargetState>();
    st->suggested = suggestedMinutes;
    // Without a suggestion the dialog opens on the 45-minute preset, so the start button first
    // reads "Iniciar com 45 min".
    st->pick = suggestedMinutes ? TargetState::Pick::suggested : TargetState::Pick::preset;
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    body->set_name("target-dialog");
    auto* cancel = outlinedButton("Cancelar", [body] { OverlayHost::closeModalOf(*body); });
    cancel->set_name("target-cancel");
    Surface* start = nullptr;
    // The minutes are read when the button is pressed, so the answer is the choice then in force
    // and not the one at opening.
    start = filledButton(startLabel(st->minutes()), kPlay, kPurpleC, [body, st] {
      OverlayHost::closeModalOf(*body, TargetDurationChoice{st->minutes()});
    });
    start->set_name("target-start");
    Gtk::Label* startText = nullptr;
    // Has to run before buildDesktopTarget(), which writes to `startText` without testing it for
    // null.
    for (auto* c : start->box().get_children())
      if (auto* l = dynamic_cast<Gtk::Label*>(c)) startText = l;
    buildDesktopTarget(st, body, startText);
    DesktopDialogConfig config;
    config.icon = kHourglass;
    config.accent = kGoldC;
    config.title = "Quanto tempo hoje?";
    config.subtitle = "Com meta, o anel mostra seu progresso";
    config.child = body;
    config.actions = {cancel, start};
    config.maxWidth = 600;
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    PushResult r = DesktopDialog::show(context, *dialog, true);
    start->set_can_focus(true);
    // Focus is asked for a frame after the dialog is put up, and the dialog may have been closed
    // in between.
    beforeNextFrame([start, alive = widgetLifetime(*start)] {
      if (alive) start->grab_focus();
    });
    return r;
  }
  SheetOptions options;
  options.maxWidth = 480;
  return host->showSheet(*targetSheet(suggestedMinutes), options);
}

// Activity, tags and topic are copied out of the session as working values, while `st->session`
// keeps the originals. The view shares ownership of the state, so it lasts after this function
// returns.
PushResult SaveSessionDialog::show(Gtk::Widget& context, TimerSessionEntry session,
                                   std::function<void(const std::string&)> onActivityChanged,
                                   bool isEditing, int64_t creditedToday) {
  auto st = std::make_shared<SaveState>();
  st->session = session;
  st->onActivityChanged = std::move(onActivityChanged);
  st->editing = isEditing;
  st->credited = creditedToday;
  st->activity = session.activityType;
  st->tags = session.tags;
  st->topic = session.studyTopic;
  auto* view = Gtk::make_managed<SaveSessionView>(st);
  auto* card =
      tile(palette::kPageBackground, kLineC, 20, {22, 20, 22, 20}, Gtk::ORIENTATION_VERTICAL);
  card->box().pack_start(*view, true, true);
  card->show_all();
  Responsive r = responsiveFor(context);
  DialogOptions options;
  // Leaves closing to the form's own buttons, so that discard() gets to ask before a longer
  // session is lost.
  options.dismissible = false;
  // Nine tenths of the available width, up to 560: 600 gives 540 and 700 gives 560.
  options.maxWidth = static_cast<int>(std::min(560.0, r.maxWidth() * 0.9));
  // As wide as it may be, whatever the notice or the chips ask for.
  card->set_size_request(std::max(0, options.maxWidth - 2 * options.insetH), -1);
  options.maxHeightFraction = 0.8;
  return OverlayHost::of(context)->showDialog(*card, options);
}

// Shows the featured notice as a dialog and waits for it to close, then sums up the remaining
// lines in one toast. The list is taken by value, so the coroutine still owns it after the await.
Task<void> FocusCelebrations::present(Gtk::Widget& context,
                                      std::vector<timer_ui::CelebrationNotice> all) {
  if (all.empty()) co_return;
  // Taken before the first await: `context` is only a reference, and its widget may be destroyed
  // while the dialog is open.
  auto alive = widgetLifetime(context);
  auto plan = timer_ui::planCelebrations(all);
  if (plan.featured) {
    auto t = timer_ui::celebrationDialog(*plan.featured);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Body and badge are optional; an empty string adds no widget and so leaves no gap.
    if (!t.body.empty()) {
      auto* b = text(t.body, 14, 400, kGreyC, true);
      b->set_justify(Gtk::JUSTIFY_CENTER);
      b->set_xalign(0.5);
      content->pack_start(*b, false, false);
    }
    if (!t.badge.empty()) {
      auto* badge = tile(kGoldC.withOpacity(0.14), kGoldC.withOpacity(0.4), 16, {14, 6, 14, 6});
      badge->box().pack_start(*text(t.badge, 13, 700, kGoldC), false, false);
      badge->set_halign(Gtk::ALIGN_CENTER);
      content->pack_start(*badge, false, false);
    }
    content->show_all();
    CustomDialogConfig config;
    config.icon = plan.featured->kind == timer_ui::CelebrationKind::milestone ? kMilestone
                  : plan.featured->kind == timer_ui::CelebrationKind::goal    ? kGoal
                                                                              : kSparkles;
    config.iconColor = kGoldC;
    config.title = t.title;
    config.content = content;
    config.primaryAction = DialogAction::closing("Continuar");
    co_await CustomDialog::show(context, std::move(config));
    // With the context gone there is nothing to show the toast on, so the remaining lines are
    // dropped.
    if (!alive) co_return;
  }
  if (!plan.lines.empty() && alive)
    AppMessage::success(context, plan.toast(), {std::nullopt, std::chrono::milliseconds(5000), {}});
}

}  // namespace pexaro
