/*
 * Shows one achievement in full, as a dialog or as a bottom sheet. showEmblemDetail() asks
 * DesktopDialog whether the dialog form applies to the context and otherwise looks for an overlay
 * host to carry the sheet. Both forms wrap the same EmblemDetailBody, which stacks the medallion,
 * tier, description and rarity and adds the other lines where the achievement has data for them.
 * The name is not part of the body, so each form supplies its own heading.
 */
#include "features/user/achievements/widgets/emblem_detail.h"

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "features/user/profile/widgets/profile_type.h"

namespace pexaro {

namespace {

constexpr char32_t kDetailRarityIcon = 0xE242;    // gem
constexpr char32_t kDetailProgressIcon = 0xE2A5;  // chart-line
constexpr char32_t kDetailDateIcon = 0xE2B7;      // calendar-check
constexpr char32_t kDetailTitleIcon = 0xE1D6;     // crown
constexpr char32_t kDetailXpIcon = 0xE1B4;        // zap

// Builds one centred line of icon and text; the caller packs it. The top margin of 8 is a default
// that the caller may override.
Gtk::Widget* achDetailLine(const std::string& name, char32_t icon, const std::string& text,
                           Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name(name);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(8);
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 15, colour);
  // The icon is aligned to the top, so it stays beside the first line when the text wraps at about
  // 44 characters.
  g->set_valign(Gtk::ALIGN_START);
  g->set_margin_top(1);
  row->pack_start(*g, Gtk::PACK_SHRINK);
  LabelStyle st = ProfileType::caption(colour, 13);
  st.wrap = true;
  auto* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_max_width_chars(44);
  row->pack_start(*l, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// Whether the emblem looks locked is the caller's decision: `locked` is used as given and is not
// checked against the achievement's own isUnlocked.
EmblemDetailBody::EmblemDetailBody(const Achievement& a, bool locked)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("emblem-detail");
  set_halign(Gtk::ALIGN_FILL);
  const Color tier(emblemTierInfo(a.tier).color);
  auto* medallion = Gtk::make_managed<EmblemMedallion>(a, 112, locked);
  medallion->set_halign(Gtk::ALIGN_CENTER);
  pack_start(*medallion, Gtk::PACK_SHRINK);
  auto* pill = Gtk::make_managed<EmblemTierPill>(a.tier, false);
  pill->set_halign(Gtk::ALIGN_CENTER);
  pill->set_margin_top(14);
  pack_start(*pill, Gtk::PACK_SHRINK);

  LabelStyle body = ProfileType::body(14);
  body.wrap = true;
  body.xalign = 0.5f;
  auto* description = styledLabel(achievementDescriptionText(a), body);
  description->set_name("emblem-detail-description");
  description->set_justify(Gtk::JUSTIFY_CENTER);
  description->set_max_width_chars(44);
  description->set_margin_top(14);
  pack_start(*description, Gtk::PACK_SHRINK);

  auto* rarity = achDetailLine("emblem-detail-rarity", kDetailRarityIcon, rarityPhrase(a.rarity),
                               rarityPhraseIsTinted(a.rarity) ? tier : palette::kSecondaryText);
  // Replaces the default 8, which sets the group of detail lines apart from the description above
  // it.
  rarity->set_margin_top(16);
  pack_start(*rarity, Gtk::PACK_SHRINK);
  // A requirement of zero leaves the line out, as there is no goal to count towards. Unlike the
  // card's bar, this line also appears while the progress is still 0.
  if (locked && a.requirementValue > 0)
    pack_start(*achDetailLine("emblem-detail-progress", kDetailProgressIcon,
                              achievementProgressText(a.progressValue, a.requirementValue,
                                                      a.triggerType, " de "),
                              palette::kSecondaryText),
               Gtk::PACK_SHRINK);
  // Depends on the timestamp alone and not on `locked`; an empty result means no date line.
  if (auto when = achievementUnlockedWhen(a.unlockedAt))
    pack_start(
        *achDetailLine("emblem-detail-date", kDetailDateIcon, *when, palette::kSecondaryText),
        Gtk::PACK_SHRINK);
  if (a.title)
    pack_start(*achDetailLine("emblem-detail-title", kDetailTitleIcon,
                              std::string(locked ? "Dá o título" : "Libera o título") + " \"" +
                                  *a.title + "\"",
                              palette::kAccentGold),
               Gtk::PACK_SHRINK);
  // A reward of zero gets no line, so the text never reads +0 XP.
  if (a.xpReward > 0)
    pack_start(*achDetailLine("emblem-detail-xp", kDetailXpIcon,
                              "+" + std::to_string(a.xpReward) + " XP", palette::kSecondaryText),
               Gtk::PACK_SHRINK);
}

// Returns the result of whichever form was opened. `locked` is passed through to the body
// unchanged in both.
PushResult showEmblemDetail(Gtk::Widget& context, const Achievement& a, bool locked) {
  const Color tier(emblemTierInfo(a.tier).color);
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig c;
    c.icon = achievementGlyph(a.icon);
    c.accent = tier;
    // The dialog's own header carries the name and the tier label, so only the sheet below has to
    // build a name label.
    c.title = a.name;
    c.subtitle = emblemTierInfo(a.tier).label;
    c.child = Gtk::make_managed<EmblemDetailBody>(a, locked);
    c.maxWidth = 440;
    c.bodyPadding = EdgeInsets{24, 20, 24, 24};
    c.palette = DesktopDialogPalette{palette::kSurface,        palette::kOutline,
                                     palette::kRaisedSurface,  palette::kWhite,
                                     palette::kSecondaryText,  palette::kTertiaryText,
                                     palette::kPageBackground, palette::kRaisedSurface};
    auto* dialog = Gtk::make_managed<DesktopDialog>(c);
    dialog->set_name("emblem-detail-dialog");
    return DesktopDialog::show(context, *dialog);
  }
  auto* host = OverlayHost::of(context);
  // Without a host there is nowhere to put the sheet. Leaving with an empty result before the
  // panel is created means no widget is left without a parent.
  if (!host) return PushResult();
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  panel->set_name("emblem-detail-sheet");
  panel->setPadding(EdgeInsets{24, 12, 24, 24});
  panel->setPainter([](cairo_t* cr, double w, double h) {
    // The path runs 24 past the bottom edge, so at h = 400 it ends at 424 and the fill reaches the
    // edge across the full width.
    canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(cr, palette::kSurface);
    cairo_fill(cr);
  });
  auto* handle = sheetGrabber(palette::kHandle);
  panel->box().pack_start(*handle, Gtk::PACK_SHRINK);
  LabelStyle title = ProfileType::title(20);
  title.wrap = true;
  title.xalign = 0.5f;
  // The heading sits above the body and wraps, so a long name is shown whole instead of being cut
  // as it is on the card.
  auto* name = styledLabel(a.name, title);
  name->set_justify(Gtk::JUSTIFY_CENTER);
  name->set_margin_top(20);
  panel->box().pack_start(*name, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<EmblemDetailBody>(a, locked);
  body->set_margin_top(16);
  panel->box().pack_start(*body, Gtk::PACK_SHRINK);
  // Makes the whole tree visible before the host takes it over.
  panel->show_all();
  return host->showSheet(*panel, SheetOptions{});
}

}  // namespace pexaro
