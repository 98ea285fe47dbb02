#include "features/screens/simulations/widgets/config/config_kit.h"

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/card_surface.h"

namespace pexaro {

ConfigChip::ConfigChip(ConfigChipItem model)
    : Surface(model.centred ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL,
              model.centred ? 2 : 6),
      model_(std::move(model)) {
  if (!model_.name.empty()) set_name(model_.name);
  setPadding(model_.centred ? EdgeInsets::symmetric(10, 10) : EdgeInsets::symmetric(12, 8));
  const ConfigChipLook& look = model_.look;
  if (model_.icon) {
    icon_ = Gtk::make_managed<GlyphIcon>(*model_.icon, model_.textSize + 3, look.icon);
    icon_->set_valign(Gtk::ALIGN_CENTER);
    icon_->set_halign(Gtk::ALIGN_CENTER);
    box().pack_start(*icon_, Gtk::PACK_SHRINK);
  }
  if (model_.secondIcon) {
    second_ = Gtk::make_managed<GlyphIcon>(*model_.secondIcon, model_.textSize + 3,
                                           model_.secondIconColour.value_or(look.icon));
    second_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*second_, Gtk::PACK_SHRINK);
  }
  Gtk::Box* texts = &box();
  if (model_.subtitle && !model_.centred) {
    texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  }
  label_ = configLabel(model_.label, model_.textSize, look.bold ? 700 : 500, look.text);
  label_->set_ellipsize(Pango::ELLIPSIZE_END);
  if (model_.centred) label_->set_xalign(0.5);
  label_->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*label_, model_.centred ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  if (model_.subtitle) {
    subtitle_ = configLabel(*model_.subtitle, model_.textSize - 2, 400, palette::kSecondaryText);
    subtitle_->set_ellipsize(Pango::ELLIPSIZE_END);
    if (model_.centred) subtitle_->set_xalign(0.5);
    texts->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  }
  if (model_.trailingIcon) {
    trailing_ = Gtk::make_managed<GlyphIcon>(*model_.trailingIcon, model_.textSize, look.icon);
    trailing_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*trailing_, Gtk::PACK_SHRINK);
  }
  if (model_.hoverLook) setHoverable(true);
  signalHover().connect([this](bool) { restyle(); });
  if (model_.onTap) setOnTap(model_.onTap);
  setEnabled(model_.enabled);
  set_can_focus(false);
  setCursorName(model_.enabled ? "" : "not-allowed");
  if (model_.opacity < 1) box().set_opacity(model_.opacity);
  restyle();
}

const ConfigChipLook& ConfigChip::lookNow() const {
  if (model_.hoverLook && hovered() && model_.enabled) return *model_.hoverLook;
  return model_.look;
}

void ConfigChip::restate(const ConfigChipLook& look, std::optional<ConfigChipLook> hoverLook,
                         bool enabled) {
  model_.look = look;
  model_.hoverLook = std::move(hoverLook);
  model_.enabled = enabled;
  setEnabled(enabled);
  setCursorName(enabled ? "" : "not-allowed");
  restyle();
}

void ConfigChip::restyle() {
  const ConfigChipLook& look = lookNow();
  LabelStyle st;
  st.size = model_.textSize;
  st.weight = look.bold ? 700 : 500;
  st.colour = look.text;
  st.ellipsize = true;
  st.xalign = model_.centred ? 0.5f : 0.f;
  applyLabelStyle(*label_, st);
  label_->set_ellipsize(Pango::ELLIPSIZE_END);
  if (icon_) icon_->setColour(look.icon);
  if (trailing_) trailing_->setColour(look.icon);
  if (second_) second_->setColour(model_.secondIconColour.value_or(look.icon));
  queue_draw();
}

bool ConfigChip::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ConfigChipLook& look = lookNow();
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  const double inset = look.borderWidth / 2;
  cairo_save(c);
  if (model_.opacity < 1) cairo_push_group(c);
  canvas::roundedRect(c, inset, inset, w - 2 * inset, h - 2 * inset, model_.radius);
  canvas::setColour(c, look.fill);
  cairo_fill_preserve(c);
  canvas::setColour(c, look.border);
  cairo_set_line_width(c, look.borderWidth);
  cairo_stroke(c);
  if (model_.opacity < 1) {
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, model_.opacity);
  }
  cairo_restore(c);
  return Surface::on_draw(cr);
}

Gtk::FlowBox* configChipWrap(int spacing) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(spacing);
  flow->set_row_spacing(spacing);
  flow->set_homogeneous(false);
  flow->set_max_children_per_line(30);
  flow->set_min_children_per_line(1);
  flow->set_hexpand(true);
  flow->set_valign(Gtk::ALIGN_START);
  flow->set_can_focus(false);
  return flow;
}

void configWrapAdd(Gtk::FlowBox& wrap, Gtk::Widget& child) {
  wrap.add(child);
  if (auto* holder = dynamic_cast<Gtk::FlowBoxChild*>(child.get_parent())) {
    holder->set_can_focus(false);
    holder->set_halign(Gtk::ALIGN_START);
  }
}

Gtk::Label* configLabel(const std::string& text, double size, int weight, Color colour, bool wrap) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = wrap ? 1.35 : 0;
  Gtk::Label* l = styledLabel(text, st);
  if (wrap) l->set_max_width_chars(1);
  return l;
}

Gtk::Label* configCaption(const std::string& text) {
  auto* l = configLabel(text, 12, 600, palette::kSecondaryText);
  l->set_margin_bottom(6);
  return l;
}

void configCursor(Gtk::Widget& widget, const char* cursor) {
  // A windowless card shares its window: the router that hit-tests it shows the cursor.
  if (auto* card = dynamic_cast<CardSurface*>(&widget)) {
    card->setCursorName(cursor);
    return;
  }
  widget.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  std::string name = cursor;
  widget.signal_enter_notify_event().connect(
      [&widget, name](GdkEventCrossing*) {
        if (auto window = widget.get_window())
          window->set_cursor(Gdk::Cursor::create(widget.get_display(), name));
        return false;
      },
      true);
}

void configClear(Gtk::Container& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

}  // namespace pexaro
