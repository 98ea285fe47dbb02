/*
 * Turns a study group into one flat scrolling list: a header, filter chips, hints, subjects, their
 * topics or list items, folds and add buttons. show() stores the new input, flattens it into
 * entries and compares the old entry keys with the new ones, so that rows which stayed are kept.
 * bindRow() then hands each entry to the row widget of its kind, whose own show() fills it in. A
 * row widget can be bound many times, so each show() has to set, rebuild or hide whatever an
 * earlier binding left behind. Entries refer to subjects by index, which ties entries_ to the
 * subjects_ they were built from.
 */
#include "features/screens/study_cycle/group/group_structure_list.h"

#include <pango/pangocairo.h>

#include <glibmm/main.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace structure_list_detail {

using namespace cycle;

// These code points lie in Unicode's private use area, so they only give the intended picture when
// drawn with the icon font.
constexpr char32_t kGsPlus = 0xE13D, kGsPlay = 0xE13C, kGsMore = 0xE0B6, kGsDown = 0xE06D,
                   kGsRight = 0xE06F, kGsCheck = 0xE06C, kGsNote = 0xE0CC, kGsLink = 0xE0B9,
                   kGsFlag = 0xE0D1, kGsAlert = 0xE193, kGsTrending = 0xE191, kGsBookOpen = 0xE05F;
const Color kGsOrange{palette::kWarning}, kGsGold{palette::kAccentGold}, kGsBlue{palette::kInfo},
    kGsGreyText{palette::kTertiaryText}, kGsLine{palette::kOutline}, kGsDark{palette::kSurface},
    kGsPanel{palette::kPageBackground}, kGsRed{palette::kErrorRed};

// Makes a left-aligned label that ends in an ellipsis when its text doesn't fit. GTK honours a
// line limit only on a label that both wraps and ellipsizes, so the ellipsis is set for the
// multi-line case too.
Gtk::Label* gsLabel(const std::string& text, double size, int weight, Color colour, int lines = 1) {
  auto* l = sheetLabel(text, size, weight, colour, lines > 1);
  l->set_xalign(0);
  if (lines > 1) {
    l->set_lines(lines);
    // A single word wider than the row may break between characters instead of forcing the label
    // wider.
    l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

// A small text button: its label (and icon) in `colour`, greyed while disabled.
Surface* gsTextButton(const std::string& name, const std::string& text, char32_t icon, Color colour,
                      bool enabled, std::function<void()> onTap) {
  // The colour, the enabled state and the callback are fixed when the button is made. Rows
  // therefore replace their buttons on each binding instead of updating them. An icon of 0 means
  // text only.
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  b->set_name(name);
  b->setPadding({8, 6, 8, 6});
  const Color shown = enabled ? colour : colour.withOpacity(0.4);
  if (icon) b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 14, shown), false, false);
  b->box().pack_start(*sheetLabel(text, 13, 600, shown), false, false);
  b->setHoverable(enabled);
  b->setEnabled(enabled);
  b->setOnTap(std::move(onTap));
  // The painter belongs to the button it captures, so the raw pointer lives as long as the painter
  // does. Nothing is painted unless the pointer is over the button.
  b->setPainter([b](cairo_t* cr, double w, double h) {
    if (!b->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, palette::kWhiteA14);
    cairo_fill(cr);
  });
  b->set_valign(Gtk::ALIGN_CENTER);
  return b;
}

// A round icon button; the menu buttons hand themselves over as the menu's anchor.
Surface* gsIconButton(const std::string& name, char32_t icon, Color colour, Color tint,
                      const std::string& tooltip, std::function<void(Gtk::Widget&)> onTap) {
  // The callback receives the button itself, because a menu needs a widget to open from; callers
  // that open no menu ignore the argument.
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name(name);
  b->set_tooltip_text(tooltip);
  b->set_size_request(34, 34);
  b->set_valign(Gtk::ALIGN_CENTER);
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 16, colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, true, true);
  b->setHoverable(true);
  b->setOnTap([b, onTap = std::move(onTap)] { onTap(*b); });
  // Hovering adds 0.12 to the tint's opacity, capped at 1. The study button, tinted at 0.12, goes
  // to 0.24.
  b->setPainter([b, tint](cairo_t* cr, double w, double h) {
    // Half the shorter side is the radius, so the disc stays round and inside the button even if
    // it is allocated more than 34 by 34.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(cr,
                      b->hovered() ? tint.withOpacity(std::min(1.0, tint.opacity() + 0.12)) : tint);
    cairo_fill(cr);
  });
  return b;
}

// A destructive row ("Excluir") is red, its icon too.
OverlayHost::MenuItem gsItem(const std::string& label, char32_t icon, bool destructive,
                             std::function<void()> onActivate) {
  OverlayHost::MenuItem item;
  item.label = label;
  item.icon = icon;
  item.onActivate = std::move(onActivate);
  if (destructive) item.color = kGsRed;
  return item;
}

void gsShowMenu(Gtk::Widget& anchor, std::vector<OverlayHost::MenuItem> items) {
  OverlayHost::showMenu(anchor, std::move(items));
}

// The title is fixed and only the button box changes between bindings. What it shows depends on
// the busy state, the group colour and the number of subjects, which are also what sameContent()
// compares for this row.
class HeaderRow : public Gtk::Box {
 public:
  HeaderRow() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
    set_name("structure-header");
    set_margin_bottom(4);
    pack_start(*gsLabel("Matérias e conteúdos", 16, 800, kSheetWhite), true, true);
    pack_end(buttons_, false, false);
  }
  void show(const StudyCycleGroup& g, bool busy, const GroupStructureActions& a) {
    // get_children() returns its own vector, so taking widgets out of the box doesn't disturb the
    // loop. The comma makes the removal and the delete one statement, both run for each child.
    for (auto* c : buttons_.get_children()) buttons_.remove(*c), delete c;
    if (subjectsReorderable(g))
      buttons_.pack_start(
          *gsTextButton("structure-reorder", "Ordenar", 0, kSheetGrey, !busy, a.reorderSubjects),
          false, false);
    buttons_.pack_start(
        *gsTextButton("structure-add-subject", "Matéria", kGsPlus,
                      AppTheme::readableOnDark(parseHexColor(g.colorHex)), !busy, a.addSubject),
        false, false);
    buttons_.show_all();
  }

 private:
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 2};
};

// Scrolls sideways when the chips are wider than the list. Vertical scrolling is off and the
// natural height is passed on, so the row is as tall as its chips.
class ChipsRow : public Gtk::ScrolledWindow {
 public:
  ChipsRow() {
    set_name("structure-filters");
    set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    set_propagate_natural_height(true);
    set_overlay_scrolling(true);
    add(box_);
    box_.set_margin_bottom(6);
  }
  void show(Color colour, TopicFilter current, std::function<void(TopicFilter)> pick) {
    for (auto* c : box_.get_children()) box_.remove(*c), delete c;
    for (TopicFilter f : kTopicFilters)
      box_.pack_start(*choiceChip("structure-filter-" + std::to_string(int(f)),
                                  std::string(topicFilterLabel(f)), f == current, colour, true,
                                  [pick, f] {
                                    if (pick) pick(f);
                                  }),
                      false, false);
    show_all();
  }

 private:
  Gtk::Box box_{Gtk::ORIENTATION_HORIZONTAL, 8};
};

// The suggestion to raise the difficulty of a subject the student struggles with. rebuildEntries()
// places it just above the subject's own row.
class HintRow : public Surface {
 public:
  HintRow() : Surface(Gtk::ORIENTATION_VERTICAL, 6) {
    setPadding({14, 12, 14, 8});
    set_margin_top(10);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    top->pack_start(*Gtk::make_managed<GlyphIcon>(kGsTrending, 18, kGsOrange), false, false);
    text_ = gsLabel("", 13, 500, kSheetWhite, 4);
    top->pack_start(*text_, true, true);
    box().pack_start(*top, false, false);
    buttons_.set_halign(Gtk::ALIGN_END);
    box().pack_start(buttons_, false, false);
    setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kGsPanel, kGsOrange.withOpacity(0.45));
    });
  }
  void show(const StudyCycleSubject& s, Color colour, bool busy, const GroupStructureActions& a) {
    set_name("structure-hint-" + s.id);
    text_->set_text(struggleHintText(s));
    for (auto* c : buttons_.get_children()) buttons_.remove(*c), delete c;
    // The handlers hold copies of the subject and the actions. The reference passed in points into
    // the list's subjects_, which the next GroupStructureList::show() replaces while this button
    // may still be on screen.
    buttons_.pack_start(*gsTextButton("structure-hint-later", "Agora não", 0, kSheetGrey, !busy,
                                      [a, s] {
                                        if (a.dismissHint) a.dismissHint(s);
                                      }),
                        false, false);
    buttons_.pack_start(
        *gsTextButton("structure-hint-raise", struggleRaiseLabel(s), 0, colour, !busy,
                      [a, s] {
                        if (a.raiseDifficulty) a.raiseDifficulty(s);
                      }),
        false, false);
    buttons_.show_all();
  }

 private:
  Gtk::Label* text_ = nullptr;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 4};
};

// A subject's heading: a tap on it folds the section, and its menu button opens the subject's
// actions. The weight badge appears in planned groups alone.
class SubjectRow : public Surface {
 public:
  SubjectRow() : Surface(Gtk::ORIENTATION_HORIZONTAL, 10) {
    setPadding({12, 10, 6, 10});
    set_margin_top(12);
    chevron_ = Gtk::make_managed<GlyphIcon>(kGsDown, 18, kSheetGrey);
    box().pack_start(*chevron_, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    name_ = gsLabel("", 15, 700, kSheetWhite);
    line->pack_start(*name_, false, true);
    badge_ = sheetLabel("", 11, 800, kSheetWhite);
    // The badge and its box are kept out of show_all(), so a parent that reveals its children
    // can't bring the badge up in a mode that has no weights. show() reveals both by hand.
    badge_->set_no_show_all(true);
    badgeBox_.box().pack_start(*badge_, false, false);
    badgeBox_.set_no_show_all(true);
    line->pack_start(badgeBox_, false, false);
    col->pack_start(*line, false, false);
    subtitle_ = gsLabel("", 12, 500, kSheetGrey);
    col->pack_start(*subtitle_, false, false);
    box().pack_start(*col, true, true);
    setHoverable(true);
  }
  void show(const StudyCycleGroup& g, const StudyCycleSubject& s, size_t commitments,
            bool collapsed, const GroupStructureActions& a) {
    set_name("structure-subject-" + s.id);
    const Color colour = parseHexColor(g.colorHex);
    chevron_->setCodePoint(collapsed ? kGsRight : kGsDown);
    name_->set_text(s.name);
    if (g.mode == StudyGroupMode::planejado) {
      badge_->set_text(weightBadgeText(s.weight));
      // The style is applied again on each binding because the group's colour can differ from the
      // last one. The text uses the variant readable on dark, while the pill behind it uses the
      // plain colour at 14% opacity.
      applyLabelStyle(*badge_, LabelStyle{11, 800, AppTheme::readableOnDark(colour)});
      badgeBox_.set_tooltip_text(weightBadgeTooltip(s.weight));
      badgeBox_.setPadding({7, 2, 7, 2});
      badgeBox_.setPainter([colour](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, colour.withOpacity(0.14));
        cairo_fill(cr);
      });
      badge_->show();
      badgeBox_.show();
    } else {
      // Hiding the box hides the badge inside it as well, so the label needs no call of its own.
      badgeBox_.hide();
    }
    subtitle_->set_text(subjectSubtitle(g.mode, s, commitments));
    if (menu_) box().remove(*menu_), delete menu_;
    // The button is rebuilt because its handler carries this subject and mode. That also removes
    // the widget an open menu is anchored to, which is one reason relayout() avoids binding
    // unchanged rows again.
    menu_ = gsIconButton("structure-subject-menu-" + s.id, kGsMore, kSheetGrey, Color(0),
                         "Opções da matéria", [a, s, mode = g.mode](Gtk::Widget& anchor) {
                           std::vector<OverlayHost::MenuItem> items;
                           // The entries are worked out at the tap, from the subject copied at
                           // binding time.
                           for (const auto& e : subjectMenu(mode, s))
                             items.push_back(gsItem(e.label, subjectMenuIcon(e.action),
                                                    e.destructive, [a, s, act = e.action] {
                                                      if (a.subjectAction) a.subjectAction(s, act);
                                                    }));
                           gsShowMenu(anchor, std::move(items));
                         });
    box().pack_end(*menu_, false, false);
    menu_->show_all();
    const std::string id = s.id;
    setOnTap([a, id] {
      if (a.toggleCollapse) a.toggleCollapse(id);
    });
    // The painter asks hovered() at each drawing, so the highlight needs no new binding.
    setPainter([this](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, hovered() ? palette::kGrey22 : kGsPanel,
                           palette::kRaisedSurface);
    });
  }

 private:
  GlyphIcon* chevron_ = nullptr;
  Gtk::Label* name_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Label* badge_ = nullptr;
  Surface badgeBox_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Surface* menu_ = nullptr;
};

// One paragraph of at most three lines, used for the text of a subject that has no topics.
class TextRow : public Gtk::Box {
 public:
  TextRow() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
    label_ = gsLabel("", 13, 500, kSheetGrey, 3);
    label_->set_margin_start(14);
    label_->set_margin_top(8);
    label_->set_margin_bottom(4);
    pack_start(*label_, false, false);
  }
  void show(const std::string& name, const std::string& text) {
    set_name(name);
    label_->set_text(text);
  }

 private:
  Gtk::Label* label_ = nullptr;
};

// One Lucide glyph centred on (cx, cy), its em box `size` square.
void paintNodeGlyph(cairo_t* cr, double cx, double cy, char32_t glyph, double size, Color c) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator. The zeroed buffer supplies the
  // terminator that the length of -1 below relies on.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(glyph), buf);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_text(layout, buf, -1);
  PangoFontDescription* desc = pango_font_description_from_string("lucide");
  // An absolute size is in device units times PANGO_SCALE, so the glyph is `size` pixels whatever
  // the screen's font resolution. A size in points would scale with it.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description, so this one can be released at once.
  pango_font_description_free(desc);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  canvas::setColour(cr, c);
  cairo_move_to(cr, cx - logical.width / 2.0, cy - size / 2.0 - (logical.height - size) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// The status node on the trail, drawn by the tile itself.
void paintNode(cairo_t* cr, double cx, double cy, const StudyCycleTopic& t, TopicStatusKind kind,
               Color c) {
  // The ring is stroked 2 wide on a radius of 10, so the node reaches 11 from its centre. The
  // switch picks only the disc's fill and border; the mark inside is drawn after the disc so that
  // it lies on top.
  const double r = 10;
  auto circle = [&](double radius) { cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI); };
  Color fill = kGsDark, border = kGsLine;
  switch (kind) {
    case TopicStatusKind::inRound:
      fill = c.withOpacity(0.2), border = c;
      break;
    case TopicStatusKind::waiting:
      // A waiting topic that has completed a pass gets a different grey from one that was never
      // finished.
      border = t.passesCompleted > 0 ? kGsGreyText : kGsLine;
      break;
    case TopicStatusKind::outOfScope:
      border = kGsOrange.withOpacity(0.7);
      break;
    case TopicStatusKind::learned:
      fill = kGsGold.withOpacity(0.18), border = kGsGold;
      break;
    case TopicStatusKind::mastered:
      fill = kGsGold, border = kGsGold;
      break;
    // Kinds not listed, such as inProgress and archived, keep the dark fill and the plain outline;
    // their arc or glyph sets them apart.
    default:
      break;
  }
  circle(r);
  canvas::setColour(cr, fill);
  // Filling with "preserve" keeps the circle as the current path, so the stroke below can outline
  // it without building it again.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  canvas::setColour(cr, border);
  cairo_stroke(cr);
  if (kind == TopicStatusKind::inRound) {
    circle(4);
    canvas::setColour(cr, c);
    cairo_fill(cr);
  } else if (kind == TopicStatusKind::inProgress) {
    // At least 5% of the ring is drawn, so a topic that has barely begun still shows a mark;
    // values above 1 stop at a full circle.
    const double p = std::clamp(t.passProgress(), 0.05, 1.0);
    // cairo_arc draws a straight line from the current point to the start of the arc if there is
    // one, so the path is emptied first.
    cairo_new_path(cr);
    // The arc starts at twelve o'clock and runs clockwise, since cairo's y axis points down. At p
    // = 0.25 it ends at angle 0, which is three o'clock.
    cairo_arc(cr, cx, cy, r, -M_PI / 2, -M_PI / 2 + 2 * M_PI * p);
    cairo_set_line_width(cr, 2.5);
    canvas::setColour(cr, c);
    cairo_stroke(cr);
  } else if (kind == TopicStatusKind::learned || kind == TopicStatusKind::mastered) {
    cairo_move_to(cr, cx - 4.5, cy + 0.5);
    cairo_line_to(cr, cx - 1.2, cy + 3.8);
    cairo_line_to(cr, cx + 4.8, cy - 3.2);
    cairo_set_line_width(cr, kind == TopicStatusKind::mastered ? 2.4 : 2);
    // A mastered node is solid gold, so its tick is dark to stand out. The learned node has only a
    // faint gold fill and takes a gold tick.
    canvas::setColour(cr, kind == TopicStatusKind::mastered ? palette::kPageBackground : kGsGold);
    cairo_stroke(cr);
  } else if (kind == TopicStatusKind::outOfScope) {
    cairo_move_to(cr, cx - 4, cy);
    cairo_line_to(cr, cx + 4, cy);
    cairo_set_line_width(cr, 2);
    canvas::setColour(cr, kGsOrange);
    cairo_stroke(cr);
  } else if (kind == TopicStatusKind::archived) {
    // The glyph of "Tirar do ciclo": the node says how the topic left.
    paintNodeGlyph(cr, cx, cy, topicActionIcon(TopicAction::archive), 11, kGsGreyText);
  }
}

// A topic in a planned or ongoing group, and also an archived topic in an open fold. The labels
// and boxes are made once; the note's contents and the action buttons are rebuilt for each topic.
class TopicRow : public Surface {
 public:
  TopicRow() : Surface(Gtk::ORIENTATION_HORIZONTAL, 8) {
    setPadding({0, 8, 6, 8});
    auto* rail = Gtk::make_managed<Gtk::Box>();
    // The rail is an empty 44 pixel column. The painter draws the trail at x = 22, its middle,
    // which works because the row has no left padding; a change to the padding or the width has to
    // move the painter's cx too.
    rail->set_size_request(44, -1);
    box().pack_start(*rail, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    name_ = gsLabel("", 14, 600, kSheetWhite, 2);
    line->pack_start(*name_, false, true);
    size_ = sheetLabel("", 11, 700, kSheetGrey);
    line->pack_start(*size_, false, false);
    high_ = sheetLabel("Cai muito", 11, 700, kGsOrange);
    high_->set_tooltip_text("Prioridade alta: cai muito na prova");
    // Parts that not each topic has are kept out of show_all(), so that only show() decides
    // whether they are visible.
    high_->set_no_show_all(true);
    line->pack_start(*high_, false, false);
    col->pack_start(*line, false, false);
    status_ = gsLabel("", 12, 500, kSheetGrey, 2);
    status_->set_no_show_all(true);
    col->pack_start(*status_, false, false);
    bar_.set_size_request(-1, 4);
    bar_.set_no_show_all(true);
    col->pack_start(bar_, false, false);
    pace_ = gsLabel("", 12, 500, kSheetGrey, 2);
    pace_->set_no_show_all(true);
    col->pack_start(*pace_, false, false);
    note_.set_no_show_all(true);
    col->pack_start(note_, false, false);
    box().pack_start(*col, true, true);
    box().pack_end(actions_, false, false);
    setRasterCached(true);
  }
  // Each optional part has a branch that shows it and one that hides it. Without the second, a row
  // bound to another topic would keep the last one's status, bar, pace or note.
  void show(const StudyCycleGroup& g, const StudyCycleSubject& s, const StudyCycleTopic& t,
            bool first, bool last, bool mayMoveTop, bool busy, const GroupStructureActions& a) {
    set_name("structure-topic-" + t.id);
    const Color group = parseHexColor(g.colorHex);
    const TopicStatus st = t.status();
    const Color colour = topicStatusColour(st.kind, group);
    set_opacity(topicTileOpacity(st.kind));
    name_->set_text(t.name);
    size_->set_text(std::string(topicSizeShort(t.size)));
    size_->set_tooltip_text(topicSizeTooltip(t.size));
    // The exam hint makes sense only for a topic still in the cycle of a group planned around an
    // exam.
    high_->set_visible(g.mode == StudyGroupMode::planejado && !t.isArchived &&
                       t.priority == TopicPriority::high);
    if (topicStatusLineShown(t)) {
      const Color readable = AppTheme::readableOnDark(colour);
      // "#RRGGBB" is seven characters, which with the terminator fills the eight bytes exactly.
      char hex[8];
      g_snprintf(hex, sizeof hex, "#%02X%02X%02X", readable.red(), readable.green(),
                 readable.blue());
      // Both texts go into Pango markup, where a bare "&" or "<" would make the whole string
      // invalid. The escaped copies are allocated by GLib and are released below, once the markup
      // has been assembled.
      gchar* label = g_markup_escape_text(st.label.c_str(), -1);
      gchar* detail = g_markup_escape_text(st.detail.c_str(), -1);
      status_->set_markup(std::string("<b><span foreground=\"") + hex + "\">" + label +
                          "</span></b>" + (st.detail.empty() ? "" : std::string(" · ") + detail));
      g_free(label);
      g_free(detail);
      status_->show();
    } else {
      status_->hide();
    }
    if (t.isInProgress()) {
      const double p = t.passProgress();
      // The painter keeps the progress and colour by value and draws a full-width track, then the
      // filled part over it. At 0.4 in a bar 200 wide, the fill is 80 wide. The clamp keeps it
      // within the track.
      bar_.setPainter([p, colour](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, palette::kRaisedSurface);
        cairo_fill(cr);
        canvas::roundedRect(cr, 0, 0, w * std::clamp(p, 0.0, 1.0), h, h / 2);
        canvas::setColour(cr, colour);
        cairo_fill(cr);
      });
      bar_.show();
    } else {
      bar_.hide();
    }
    if (auto pace = topicPaceLine(t)) {
      pace_->set_text(*pace);
      pace_->show();
    } else {
      pace_->hide();
    }
    for (auto* c : note_.get_children()) note_.remove(*c), delete c;
    if (auto note = topicNoteText(t)) {
      // A link decides the icon even when there is a note: the text is then the note, beside the
      // link icon and an "Abrir" button.
      const bool link = t.linkUrl && !t.linkUrl->empty();
      note_.pack_start(*Gtk::make_managed<GlyphIcon>(link ? kGsLink : kGsNote, 13, kSheetGrey),
                       false, false);
      note_.pack_start(*gsLabel(*note, 12, 500, kSheetGrey), false, true);
      if (link) {
        const std::string url = *t.linkUrl;
        note_.pack_start(*gsTextButton("structure-topic-open-" + t.id, "Abrir", 0, kGsBlue, true,
                                       [a, url] {
                                         // The address is tested at the tap and not at binding, so
                                         // the button appears for each non-empty link but opens
                                         // only an https address with a host.
                                         if (topicLinkOpenable(url) && a.openLink) a.openLink(url);
                                       }),
                         false, false);
      }
      // show_all stops at a widget that keeps itself hidden, so its children are shown here.
      for (auto* c : note_.get_children()) c->show_all();
      note_.show();
    } else {
      note_.hide();
    }
    for (auto* c : actions_.get_children()) actions_.remove(*c), delete c;
    // A topic outside the cycle can't be studied from here, so it has just the menu.
    if (!t.isArchived) {
      auto* study =
          gsIconButton("structure-topic-study-" + t.id, kGsPlay, AppTheme::readableOnDark(group),
                       group.withOpacity(0.12), "Estudar agora", [a, s, t](Gtk::Widget&) {
                         if (a.study) a.study(s, t);
                       });
      // gsIconButton takes no enabled state, so it is set here. The colour stays the same while
      // busy, unlike that of the text buttons.
      study->setEnabled(!busy);
      actions_.pack_start(*study, false, false);
    }
    actions_.pack_start(
        *gsIconButton("structure-topic-menu-" + t.id, kGsMore, kSheetGrey, Color(0),
                      "Opções do conteúdo",
                      [a, s, t, mayMoveTop](Gtk::Widget& anchor) {
                        std::vector<OverlayHost::MenuItem> items;
                        // The last argument says that this is not a list item; ListItemRow passes
                        // true there and rules out the move to the top.
                        for (const auto& e : topicMenu(t, mayMoveTop, false))
                          items.push_back(gsItem(e.label, topicActionIcon(e.action), e.destructive,
                                                 [a, s, t, act = e.action] {
                                                   if (a.topicAction) a.topicAction(s, t, act);
                                                 }));
                        gsShowMenu(anchor, std::move(items));
                      }),
        false, false);
    actions_.show_all();
    // The painter owns copies of the topic and its status, so it can run after the list's data has
    // been replaced.
    setPainter([first, last, t, st, colour](cairo_t* cr, double, double h) {
      const double cx = 22, cy = h / 2;
      cairo_set_line_width(cr, 2);
      canvas::setColour(cr, kGsLine);
      // Each row draws its own half-lines to the centre: a middle row 60 high paints 0 to 30 and
      // 30 to 60, the first only the lower half, the last only the upper. The node comes
      // afterwards and covers the point where they meet.
      if (!first) cairo_move_to(cr, cx, 0), cairo_line_to(cr, cx, cy), cairo_stroke(cr);
      if (!last) cairo_move_to(cr, cx, cy), cairo_line_to(cr, cx, h), cairo_stroke(cr);
      paintNode(cr, cx, cy, t, st.kind, colour);
    });
    // The tooltip gives the status even for a topic whose status line is hidden.
    set_tooltip_text(st.label);
  }

 private:
  Gtk::Label* name_ = nullptr;
  Gtk::Label* size_ = nullptr;
  Gtk::Label* high_ = nullptr;
  Gtk::Label* status_ = nullptr;
  Gtk::Label* pace_ = nullptr;
  Surface bar_;
  Gtk::Box note_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 2};
};

// An item of a plain list, ticked off instead of studied. The tick mirrors whether doneAt has a
// value.
class ListItemRow : public Gtk::Box {
 public:
  ListItemRow() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
    set_margin_top(2);
    set_margin_bottom(2);
    check_.set_valign(Gtk::ALIGN_START);
    check_.set_margin_top(4);
    // The indent inside the row: a margin of the row would add to the width the list gives it.
    check_.set_margin_start(8);
    pack_start(check_, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    name_ = gsLabel("", 14, 500, kSheetWhite, 2);
    col->pack_start(*name_, false, false);
    note_ = gsLabel("", 12, 500, kSheetGrey);
    note_->set_no_show_all(true);
    col->pack_start(*note_, false, false);
    pack_start(*col, true, true);
    // Connected once for the widget's life; the topic it acts on changes through onToggle_.
    // set_active() emits the same signal as a click, so binding_ tells the two apart.
    check_.signal_toggled().connect([this] {
      if (binding_ || !onToggle_) return;
      onToggle_(check_.get_active());
    });
  }
  void show(const StudyCycleTopic& t, bool busy, const GroupStructureActions& a) {
    set_name("structure-item-" + t.id);
    // While the flag is up, onToggle_ still belongs to the item bound before. Without the guard,
    // setting the tick for this item would report a change on that other one.
    binding_ = true;
    check_.set_name("structure-item-check-" + t.id);
    check_.set_active(t.doneAt.has_value());
    check_.set_sensitive(!busy);
    binding_ = false;
    const bool done = t.doneAt.has_value();
    gchar* esc = g_markup_escape_text(t.name.c_str(), -1);
    // The name is the student's text: escaped before it joins the markup.
    name_->set_markup(done ? std::string("<span foreground=\"#808080\"><s>") + esc + "</s></span>"
                           : std::string(esc));
    g_free(esc);
    if (auto n = topicNoteText(t)) {
      note_->set_text(*n);
      note_->show();
    } else {
      note_->hide();
    }
    // Set after the check button has been updated, so from here on a click reports the item now
    // shown.
    onToggle_ = [a, t](bool ticked) {
      if (a.toggleListItem) a.toggleListItem(t, ticked);
    };
    if (menu_) remove(*menu_), delete menu_;
    menu_ = gsIconButton("structure-topic-menu-" + t.id, kGsMore, kSheetGrey, Color(0),
                         "Opções do conteúdo", [a, t](Gtk::Widget& anchor) {
                           std::vector<OverlayHost::MenuItem> items;
                           for (const auto& e : topicMenu(t, false, true))
                             items.push_back(gsItem(e.label, topicActionIcon(e.action),
                                                    e.destructive, [a, t, act = e.action] {
                                                      // This row isn't given its subject, so it passes an
                                                      // empty one. bindRow() wraps topicAction for list
                                                      // items and puts the real subject in its place.
                                                      if (a.topicAction)
                                                        a.topicAction(StudyCycleSubject{}, t, act);
                                                    }));
                           gsShowMenu(anchor, std::move(items));
                         });
    pack_end(*menu_, false, false);
    menu_->show_all();
  }

 private:
  Gtk::CheckButton check_;
  Gtk::Label* name_ = nullptr;
  Gtk::Label* note_ = nullptr;
  Surface* menu_ = nullptr;
  bool binding_ = false;
  std::function<void(bool)> onToggle_;
};

// Opens and closes a subject's archived topics. The label counts them all, as in "Fora do ciclo ·
// 3", whether the fold is open or not.
class FoldRow : public Surface {
 public:
  FoldRow() : Surface(Gtk::ORIENTATION_HORIZONTAL, 8) {
    setPadding({14, 8, 14, 8});
    chevron_ = Gtk::make_managed<GlyphIcon>(kGsRight, 16, kSheetGrey);
    box().pack_start(*chevron_, false, false);
    label_ = gsLabel("", 13, 600, kSheetGrey);
    box().pack_start(*label_, true, true);
    setHoverable(true);
  }
  void show(const StudyCycleSubject& s, bool open, std::function<void()> onTap) {
    set_name("structure-fold-" + s.id);
    chevron_->setCodePoint(open ? kGsDown : kGsRight);
    label_->set_text("Fora do ciclo · " + std::to_string(s.archivedTopics().size()));
    setOnTap(std::move(onTap));
  }

 private:
  GlyphIcon* chevron_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

class AddTopicRow : public Gtk::Box {
 public:
  AddTopicRow() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {}
  void show(const StudyCycleSubject& s, Color colour, bool busy, std::function<void()> onTap) {
    for (auto* c : get_children()) remove(*c), delete c;
    auto* button = gsTextButton("structure-add-topic-" + s.id, "Conteúdo", kGsPlus, colour, !busy,
                                std::move(onTap));
    // Starts the button past the 44 pixel rail of the topic rows, so it stands on the side of
    // their text and not on the trail.
    button->set_margin_start(44);
    pack_start(*button, false, false);
    show_all();
  }
};

// What the list offers while the group has no subject at all: an explanation and a button to add
// the first one.
class EmptyRow : public Gtk::Box {
 public:
  EmptyRow() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10) {
    set_name("structure-empty");
    set_margin_top(32);
    // Inside the row's width: side margins would add to the width the list gives it.
    set_border_width(16);
  }
  void show(Color colour, std::function<void()> onAdd) {
    for (auto* c : get_children()) remove(*c), delete c;
    auto* icon = Gtk::make_managed<GlyphIcon>(kGsBookOpen, 40, AppTheme::readableOnDark(colour));
    icon->set_halign(Gtk::ALIGN_CENTER);
    pack_start(*icon, false, false);
    auto* title = sheetLabel("Monte a estrutura deste grupo", 17, 800, kSheetWhite);
    title->set_justify(Gtk::JUSTIFY_CENTER);
    title->set_xalign(0.5);
    pack_start(*title, false, false);
    auto* text = sheetLabel(
        "Comece por uma matéria (ex: Matemática) e depois adicione os conteúdos dela. O peso "
        "decide quanto tempo cada um recebe.",
        13, 500, kSheetGrey, true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    // Limits the natural width of the wrapping text, so it stays a compact centred block in a wide
    // list.
    text->set_max_width_chars(52);
    pack_start(*text, false, false);
    auto* add = Gtk::make_managed<SheetButton>("structure-empty-add", "Adicionar matéria", kGsPlus,
                                               colour, true, std::move(onAdd));
    add->set_margin_top(6);
    pack_start(*add, false, false);
    show_all();
  }
};

}  // namespace structure_list_detail

// The base class is constructed before actions_ and the entries, so the callbacks given to it here
// may only be called once construction is done. The one that makes rows returns null because
// setKinds() below provides a maker for each kind.
GroupStructureList::GroupStructureList(GroupStructureActions actions)
    : LazyList(
          LazyListModel{[this] { return itemCount(); }, []() -> Gtk::Widget* { return nullptr; },
                        [this](Gtk::Widget& row, int i) { bindRow(row, i); }},
          72),
      actions_(std::move(actions)) {
  using namespace structure_list_detail;
  set_name("group-structure");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  setLineGap(2);
  // The widget class made for a kind must be the one bindRow() casts to for that kind; a new kind
  // needs a case in both switches. kTopic has no case here and falls to the default.
  setKinds([this](int i) { return static_cast<int>(entries_.at(static_cast<size_t>(i)).kind); },
           [](int kind) -> Gtk::Widget* {
             switch (kind) {
               case kHeader:
                 return Gtk::make_managed<HeaderRow>();
               case kChips:
                 return Gtk::make_managed<ChipsRow>();
               case kHint:
                 return Gtk::make_managed<HintRow>();
               case kSubject:
                 return Gtk::make_managed<SubjectRow>();
               case kEmptySubject:
                 return Gtk::make_managed<TextRow>();
               case kListItem:
                 return Gtk::make_managed<ListItemRow>();
               case kFold:
                 return Gtk::make_managed<FoldRow>();
               case kAddTopic:
                 return Gtk::make_managed<AddTopicRow>();
               case kEmpty:
                 return Gtk::make_managed<EmptyRow>();
               default:
                 return Gtk::make_managed<TopicRow>();
             }
           });
}

void GroupStructureList::show(Input input) {
  // rebuildEntries() puts in a header whatever the input, so the entries are empty only before the
  // first call. That call loads the whole list; later ones work out the difference.
  const bool first = entries_.empty();
  std::vector<std::string> before;
  // The keys and the snapshot have to be taken before in_ and subjects_ are replaced, since
  // entryKey() looks up subject ids through the old indices.
  for (size_t i = 0; i < entries_.size(); ++i) before.push_back(entryKey(i));
  Snapshot was{entries_,       subjects_,       in_.busy,           in_.filter,
               in_.group.mode, in_.commitments, in_.group.colorHex, in_.group.isActive};
  in_ = std::move(input);
  subjects_ = in_.group.subjects();
  rebuildEntries();
  if (first) {
    reload();
    return;
  }
  relayout(before, &was);
}

// A key says which row this is, not what it shows: the kind, then the subject's id, then the
// topic's id for topics and list items. A renamed topic keeps its key, so its row stays in place
// and sameContent() finds the change.
std::string GroupStructureList::entryKey(size_t index) const {
  const Entry& e = entries_[index];
  std::string key = std::to_string(static_cast<int>(e.kind));
  if (e.subject >= 0) key += "/" + subjects_[static_cast<size_t>(e.subject)].id;
  if (e.kind == kTopic || e.kind == kListItem) key += "/" + e.topic.id;
  return key;
}

// A null `was` means there is nothing to compare with, and each kept row that has a widget is
// bound again.
void GroupStructureList::relayout(const std::vector<std::string>& before, const Snapshot* was) {
  // A change of state (a topic done, a filter, a fold) keeps the rows around it: only the run of
  // rows that differ is removed and inserted, and of the rows kept only those whose content
  // changed are bound again (an open menu stays on its row), so the list does not jump back.
  const size_t oldN = before.size(), newN = entries_.size();
  // Taking one topic out of header, subject, T1, T2, add leaves header, subject, T2, add. The head
  // is 2 and the tail is 2, so removed is 5 - 2 - 2 = 1 and added is 0, and the list is told to
  // drop one row at index 2.
  size_t head = 0;
  while (head < oldN && head < newN && before[head] == entryKey(head)) ++head;
  // The tail may only use rows the head has left over, so no row is counted at both ends and
  // neither difference below can go negative.
  size_t tail = 0;
  while (tail < oldN - head && tail < newN - head &&
         before[oldN - 1 - tail] == entryKey(newN - 1 - tail))
    ++tail;
  // The run that differs: `removed` rows gave way to `added` ones. One insertion or removal at
  // the run's end shifts the rows after it, whose bindings then match again; the start of the
  // run is bound anew in place.
  const int at = static_cast<int>(head);
  const int removed = static_cast<int>(oldN - head - tail);
  const int added = static_cast<int>(newN - head - tail);
  // Only the surplus is removed or inserted. If three rows give way to one, two are removed after
  // the first position, and that first position is bound to its new entry in the loop below.
  if (removed > added) itemsRemoved(at + added, removed - added);
  if (added > removed) itemsInserted(at + removed, added - removed);
  // A position without a widget at the moment has nothing to refresh and is passed over.
  for (int i = at; i < at + std::min(removed, added); ++i)
    if (rowFor(i)) itemChanged(i);
  // Rows of the tail have moved by the difference in length. The subtraction can wrap below zero
  // in size_t, but adding oldN wraps it back: with 5 old rows and 4 new ones, row 2 gives 2 - 4 +
  // 5 = 3.
  auto oldIndex = [&](size_t i) { return i < head ? i : i - newN + oldN; };
  for (int i = 0; i < itemCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    if ((k >= head && k < newN - tail) || !rowFor(i)) continue;
    if (!was || !sameContent(*was, oldIndex(k), k)) itemChanged(i);
  }
}

bool GroupStructureList::sameContent(const Snapshot& was, size_t oldIndex, size_t index) const {
  const Entry& a = was.entries.at(oldIndex);
  const Entry& b = entries_.at(index);
  // These values affect rows across the whole list, so a change in one of them binds all the
  // visible rows again.
  if (was.busy != in_.busy || was.mode != in_.group.mode || was.colour != in_.group.colorHex ||
      was.active != in_.group.isActive)
    return false;
  // The place in the trail counts as content. When the last topic goes, the one above keeps its
  // key and its data but becomes the last, and its lower line has to disappear.
  if (a.kind != b.kind || a.archived != b.archived || a.first != b.first || a.last != b.last ||
      a.mayMoveTop != b.mayMoveTop || !(a.topic == b.topic))
    return false;
  // The number of subjects decides whether the header offers "Ordenar".
  if (b.kind == kHeader) return was.subjects.size() == subjects_.size();
  if (b.kind == kChips) return was.filter == in_.filter;
  if (b.subject < 0) return true;
  // Each entry's index is valid only in its own generation of subjects, because adding or
  // reordering subjects shifts the positions.
  const auto& sa = was.subjects.at(static_cast<size_t>(a.subject));
  const auto& sb = subjects_.at(static_cast<size_t>(b.subject));
  if (b.kind == kSubject) {
    auto count = [](const std::vector<StudyCommitment>& all, const std::string& id) {
      size_t n = 0;
      for (const auto& c : all) n += c.subjectId == id;
      return n;
    };
    return sa == sb && count(was.commitments, sa.id) == count(in_.commitments, sb.id);
  }
  if (b.kind == kTopic || b.kind == kListItem) return true;
  return sa == sb;
}

// Runs f from the main loop after the current signal handler has returned. A tap that folds or
// filters can rebuild or remove the very widget that is still delivering it, so such actions go
// through here. The lifetime token is tested first because the list may have been destroyed in
// between.
void GroupStructureList::later(std::function<void()> f) {
  Glib::signal_idle().connect_once([f = std::move(f), alive = widgetLifetime(*this)] {
    if (alive) f();
  });
}

void GroupStructureList::rebuildEntries() {
  entries_.clear();
  const auto& g = in_.group;
  entries_.push_back({kHeader});
  if (filterChipsShown(g)) entries_.push_back({kChips});
  const bool list = g.mode == StudyGroupMode::lista;
  for (int i = 0; i < static_cast<int>(subjects_.size()); ++i) {
    const auto& s = subjects_[static_cast<size_t>(i)];
    // Added before the filter and collapse checks, so the hint stays even when its subject is
    // filtered out or folded.
    if (s.struggling && g.isActive && g.mode == StudyGroupMode::planejado)
      entries_.push_back({kHint, i});
    if (!subjectSectionShown(s, in_.filter)) continue;
    entries_.push_back({kSubject, i});
    // A collapsed subject keeps only its heading: topics, fold and add button are all left out.
    if (in_.collapsed.count(s.id)) continue;
    const auto visible = s.visibleTopics();
    const auto archived = s.archivedTopics();
    // A subject whose topics are all archived doesn't count as empty; it shows the fold instead of
    // the text.
    if (visible.empty() && archived.empty()) entries_.push_back({kEmptySubject, i});
    const auto rows = filteredTopics(s, in_.filter);
    for (size_t k = 0; k < rows.size(); ++k) {
      Entry e{list ? kListItem : kTopic, i, rows[k]};
      // The ends of the trail follow the filtered rows, so the line stops at the topics on show.
      // Moving to the top is judged on the subject itself.
      e.first = k == 0;
      e.last = k + 1 == rows.size();
      e.mayMoveTop = topicMayMoveTop(s, rows[k]);
      entries_.push_back(std::move(e));
    }
    if (in_.filter == TopicFilter::all && !archived.empty()) {
      entries_.push_back({kFold, i});
      // Open folds are remembered by subject id in the list itself, so they survive a new input,
      // while the collapsed subjects come in with each input.
      if (openFolds_.count(s.id))
        for (const auto& t : archived) {
          // Archived topics use the topic row even in a plain list, so they show the status node
          // in place of a tick box.
          Entry e{kTopic, i, t};
          e.archived = true;
          entries_.push_back(std::move(e));
        }
    }
    entries_.push_back({kAddTopic, i});
  }
  // This depends on the group having no subjects, not on nothing being shown, so a filter without
  // matches doesn't bring up the invitation to start.
  if (subjects_.empty()) entries_.push_back({kEmpty});
}

// The casts rely on the widget having been made for the same kind of entry. The entry and the
// subject are references into vectors that the next input replaces, so any callback that outlives
// this call must hold copies.
void GroupStructureList::bindRow(Gtk::Widget& row, int index) {
  using namespace structure_list_detail;
  const Entry& e = entries_.at(static_cast<size_t>(index));
  const auto& g = in_.group;
  const Color colour = parseHexColor(g.colorHex);
  const Color readable = AppTheme::readableOnDark(colour);
  // Null for the header, the chips and the empty row, whose cases don't use it.
  const StudyCycleSubject* s =
      e.subject >= 0 ? &subjects_.at(static_cast<size_t>(e.subject)) : nullptr;
  auto& a = actions_;
  switch (e.kind) {
    case kHeader:
      static_cast<HeaderRow&>(row).show(g, in_.busy, a);
      return;
    case kChips:
      // Deferred because a change of filter can bind this row again, which deletes the chip being
      // tapped.
      static_cast<ChipsRow&>(row).show(colour, in_.filter, [this](TopicFilter f) {
        later([this, f] {
          if (actions_.setFilter) actions_.setFilter(f);
        });
      });
      return;
    case kHint:
      static_cast<HintRow&>(row).show(*s, readable, in_.busy, a);
      return;
    case kSubject: {
      size_t commitments = 0;
      for (const auto& c : in_.commitments)
        if (c.subjectId == s->id) ++commitments;
      // A copy of the actions with only the collapse deferred, since that tap comes from a row
      // that the resulting update may change.
      GroupStructureActions bound = a;
      bound.toggleCollapse = [this](const std::string& id) {
        later([this, id] {
          if (actions_.toggleCollapse) actions_.toggleCollapse(id);
        });
      };
      static_cast<SubjectRow&>(row).show(g, *s, commitments, in_.collapsed.count(s->id) > 0, bound);
      return;
    }
    case kEmptySubject:
      static_cast<TextRow&>(row).show("structure-no-topics-" + s->id,
                                      std::string(emptySubjectText(g.mode)));
      return;
    case kTopic:
      // An archived topic is not part of the running order: it can't move to the top, and with
      // neither end marked its trail passes straight through the node.
      static_cast<TopicRow&>(row).show(g, *s, e.topic, e.archived ? false : e.first,
                                       e.archived ? false : e.last,
                                       e.archived ? false : e.mayMoveTop, in_.busy, a);
      return;
    case kListItem: {
      GroupStructureActions bound = a;
      const StudyCycleSubject subject = *s;
      // Ignores the empty subject the row sends and passes on the one the item belongs to.
      bound.topicAction = [a, subject](const StudyCycleSubject&, const StudyCycleTopic& t,
                                       TopicAction act) {
        if (a.topicAction) a.topicAction(subject, t, act);
      };
      static_cast<ListItemRow&>(row).show(e.topic, in_.busy, bound);
      return;
    }
    case kFold: {
      const std::string id = s->id;
      static_cast<FoldRow&>(row).show(*s, openFolds_.count(id) > 0, [this, id] {
        later([this, id] {
          // erase() returns 0 when the id wasn't there, which means the fold was closed and is
          // opened now.
          if (!openFolds_.erase(id)) openFolds_.insert(id);
          std::vector<std::string> before;
          for (size_t i = 0; i < entries_.size(); ++i) before.push_back(entryKey(i));
          rebuildEntries();
          // Without a snapshot the kept rows on screen are all bound again. The fold row needs
          // this: its key and its subject are unchanged, and only a new binding turns its chevron.
          relayout(before, nullptr);
        });
      });
      return;
    }
    case kAddTopic: {
      const StudyCycleSubject subject = *s;
      // Adding a topic is one of the subject's menu actions, so the button reports it through the
      // same callback as the menu entry.
      static_cast<AddTopicRow&>(row).show(*s, readable, in_.busy, [a, subject] {
        if (a.subjectAction) a.subjectAction(subject, SubjectMenuAction::addTopic);
      });
      return;
    }
    case kEmpty:
      static_cast<EmptyRow&>(row).show(colour, a.addSubject);
      return;
  }
}

}  // namespace pexaro
