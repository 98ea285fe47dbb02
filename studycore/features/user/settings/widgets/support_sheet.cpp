/*
 * Collects a subject and a message, checks them and hands them to the user's mail app as a mailto
 * link. One widget serves two layouts: as a bottom sheet it draws its own panel, header, send
 * button and footer, while as a dialog it holds just the fields and show() passes its buttons to
 * DesktopDialog. Both subject pickers end in choose(), and send() validates, builds the link,
 * closes the sheet and only then starts openMail(). That last step runs on without the sheet, so
 * it works on copies and on the overlay host alone.
 */
#include "features/user/settings/widgets/support_sheet.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/scrolledwindow.h>

#include "core/auth/auth_service.h"
#include "core/build_config.h"
#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/settings/settings_rules.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

constexpr const char* kTitle = "Contatar suporte";
constexpr const char* kSubtitle = "Nos conte o que aconteceu";

std::string footerText() {
  return std::string("Será enviado para ") + build::kSupportEmail;
}

Gtk::Label* fieldLabel(const std::string& text) {
  auto* l = styledLabel(text, {13, 600, palette::kSecondaryText});
  l->set_margin_bottom(8);
  return l;
}

// Starts hidden and stays so through the constructor's show_all(); showErrors() lifts the flag
// when there is a text to show.
Gtk::Label* errorLabel() {
  auto* l = styledLabel("", {12, 500, kConfigDanger, 0, 0, true});
  l->set_margin_top(6);
  l->set_no_show_all(true);
  return l;
}

// An icon of 0 means none, as for "Cancelar". The painter reads the hover state at each draw, so
// the fill follows the pointer without being set again.
Surface* filledButton(const std::string& label, char32_t icon, bool accent,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding(EdgeInsets{18, 12, 18, 12});
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  if (icon)
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, palette::kWhite), Gtk::PACK_SHRINK);
  inner->pack_start(*styledLabel(label, {14, 600, palette::kWhite}), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, true, true);
  b->setPainter([b, accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    Color c = accent ? kConfigAccent : palette::kRaisedSurface;
    if (b->hovered()) c = c.withOpacity(0.88);
    canvas::setColour(cr, c);
    cairo_fill(cr);
  });
  b->setHoverable(true);
  b->setOnTap(std::move(onTap));
  return b;
}

// After the sheet closed: the toast says what really happened.
Task<void> openMail(std::string link, OverlayHost* host, LifetimeObserver hostAlive) {
  // The arguments are taken by value because the coroutine outlives the sheet that started it;
  // references to the sheet's strings would dangle after the first suspension.
  bool opened = true;
  try {
    co_await openURL(link);
  } catch (const std::exception& e) {
    debugLog("SupportBottomSheet: mail link not opened: {}", e.what());
    opened = false;
  }
  // The host may have been destroyed while the link was being opened, so its observer is asked
  // before the pointer is used. The caller's empty observer for a null host ends here too, without
  // a toast.
  if (!hostAlive || !host) co_return;
  if (opened)
    AppMessage::success(*host, "Abrindo seu app de e-mail...");
  else
    AppMessage::error(*host, std::string("Não foi possível abrir um app de e-mail. Escreva para ") +
                                 build::kSupportEmail + ".");
}

}  // namespace

SupportBottomSheet::SupportBottomSheet(bool asDialog)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), asDialog_(asDialog) {
  set_name("support-sheet");
  // `col` is the box that takes the fields. It is this widget in the dialog and moves to the
  // panel's inner box in the sheet, so the code below the header is the same for both.
  Gtk::Box* col = this;
  Surface* panel = nullptr;
  if (!asDialog_) {
    panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
    panel->setPadding(EdgeInsets{24, 12, 24, 24});
    panel->setPainter([](cairo_t* cr, double w, double h) {
      // The shape is 24 px taller than the panel: at h = 400 it reaches 424, so its lower edge
      // falls outside the panel and the fill runs to the very bottom.
      canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{20, 20, 0, 0});
      canvas::setColour(cr, palette::kSurface);
      cairo_fill(cr);
    });
    auto* capped = Gtk::make_managed<MaxWidthBox>(*panel, 520);
    pack_start(*capped, Gtk::PACK_SHRINK);
    col = &panel->box();
    col->pack_start(*sheetGrabber(palette::kHandle), Gtk::PACK_SHRINK);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_margin_top(16);
    header->set_margin_bottom(20);
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(44, 44);
    badge->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kConfigAccent.withOpacity(0.15));
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(config_icons::kMail, 22, kConfigAccent);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    badge->box().pack_start(*icon, true, true);
    header->pack_start(*badge, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*styledLabel(kTitle, {18, 700, palette::kWhite}), Gtk::PACK_SHRINK);
    texts->pack_start(*styledLabel(kSubtitle, {13, 400, kConfigGrey}), Gtk::PACK_SHRINK);
    header->pack_start(*texts, Gtk::PACK_SHRINK);
    col->pack_start(*header, Gtk::PACK_SHRINK);
  }

  col->pack_start(*fieldLabel("Assunto"), Gtk::PACK_SHRINK);
  if (asDialog_) {
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_column_spacing(8);
    chips->set_row_spacing(8);
    chips->set_homogeneous(false);
    chips->set_max_children_per_line(8);
    for (std::size_t i = 0; i < std::size(settings::kSupportSubjects); ++i) {
      auto* chip = Gtk::make_managed<Surface>();
      // The name is more than a label: the painter compares it with the chosen subject to decide
      // whether the chip is lit. Changing the prefix here alone would leave every chip looking
      // unselected.
      chip->set_name(std::string("support-subject:") + settings::kSupportSubjects[i]);
      chip->setPadding(EdgeInsets{14, 8, 14, 8});
      auto* label = styledLabel(settings::kSupportSubjects[i], {13, 500, palette::kGreyD0});
      chip->box().pack_start(*label, Gtk::PACK_SHRINK);
      chip->setPainter([this, chip, label](cairo_t* cr, double w, double h) {
        const bool on = subject_ && chip->get_name() == "support-subject:" + *subject_;
        canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
        canvas::setColour(cr, on ? kConfigAccent.withOpacity(0.22) : palette::kPanel);
        cairo_fill_preserve(cr);
        canvas::setColour(cr, on ? kConfigAccent : palette::kHandle);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        (void)label;
      });
      chip->setHoverable(true);
      // The index is captured by value, since the loop variable is gone when the tap comes.
      chip->setOnTap([this, i] { choose(i); });
      chips_.push_back(chip);
      chips->add(*chip);
    }
    col->pack_start(*chips, Gtk::PACK_SHRINK);
  } else {
    std::vector<KitDropdown::Item> items;
    for (std::size_t i = 0; i < std::size(settings::kSupportSubjects); ++i)
      items.push_back({static_cast<int>(i), settings::kSupportSubjects[i]});
    // Each item's value is its index in kSupportSubjects, so the chosen value can go straight to
    // choose().
    dropdown_ = Gtk::make_managed<KitDropdown>("Selecione o assunto", config_icons::kHelp, items);
    dropdown_->set_name("support-subject");
    dropdown_->signalChosen().connect([this](int i) { choose(static_cast<std::size_t>(i)); });
    col->pack_start(*dropdown_, Gtk::PACK_SHRINK);
  }
  subjectError_ = errorLabel();
  col->pack_start(*subjectError_, Gtk::PACK_SHRINK);

  auto* messageLabel = fieldLabel("Mensagem");
  messageLabel->set_margin_top(18);
  col->pack_start(*messageLabel, Gtk::PACK_SHRINK);
  message_ = Gtk::make_managed<Gtk::TextView>();
  message_->set_name("support-message");
  message_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  message_->set_left_margin(12);
  message_->set_right_margin(12);
  message_->set_top_margin(10);
  message_->set_bottom_margin(10);
  message_->get_style_context()->add_class("support-message");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // About 4 lines in the sheet, 7 to 12 in the dialog.
  scroller->set_min_content_height(asDialog_ ? 150 : 96);
  // In the sheet the minimum and maximum are equal, so the field keeps 96 px and scrolls. In the
  // dialog the natural height is passed on and the field grows with the text from 150 to 250 px,
  // then scrolls.
  scroller->set_max_content_height(asDialog_ ? 250 : 96);
  scroller->set_propagate_natural_height(true);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->add(*message_);
  col->pack_start(*scroller, Gtk::PACK_SHRINK);
  auto* hint = styledLabel("Descreva seu problema ou sugestão...", {13, 400, palette::kGrey6A});
  hint->set_name("support-message-hint");
  // This literal stands until the first edit, after which the handler writes the limit from
  // kSupportMessageLimit; the two have to agree.
  counter_ = styledLabel("0/500", {11, 500, kConfigGrey, 0, 0, false, false, 1.0f});
  auto* under = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  under->set_margin_top(6);
  under->pack_start(*hint, true, true);
  under->pack_end(*counter_, Gtk::PACK_SHRINK);
  col->pack_start(*under, Gtk::PACK_SHRINK);
  messageError_ = errorLabel();
  col->pack_start(*messageError_, Gtk::PACK_SHRINK);
  // Counts characters, not bytes, so "ã" is one. Pasting up to 620 characters with a limit of 500
  // erases the last 120 and shows "500/500". The cut is made at the end, so typing in the middle
  // of a full message pushes out its last character.
  message_->get_buffer()->signal_changed().connect([this, hint] {
    auto buffer = message_->get_buffer();
    if (!trimming_ &&
        static_cast<std::size_t>(buffer->get_char_count()) > settings::kSupportMessageLimit) {
      // The 501st character is not taken.
      trimming_ = true;
      // erase() emits the change signal again before it returns; the flag makes that inner call
      // skip the trimming and just refresh the counter.
      auto end = buffer->get_iter_at_offset(static_cast<int>(settings::kSupportMessageLimit));
      buffer->erase(end, buffer->end());
      trimming_ = false;
    }
    const int n = buffer->get_char_count();
    counter_->set_text(std::to_string(n) + "/" + std::to_string(settings::kSupportMessageLimit));
    // Made transparent rather than hidden, so the hint keeps its place in the row beside the
    // counter.
    hint->set_opacity(n == 0 ? 1.0 : 0.0);
  });

  cancel_ = filledButton("Cancelar", 0, false, [this] { OverlayHost::closeModalOf(*this); });
  cancel_->set_name("support-cancel");
  send_ = filledButton("Enviar por e-mail", config_icons::kSend, true, [this] { send(); });
  send_->set_name("support-send");
  // In the dialog the buttons get no parent here; show() places them among the dialog's actions.
  if (!asDialog_) {
    send_->set_margin_top(20);
    send_->set_size_request(-1, 48);
    col->pack_start(*send_, Gtk::PACK_SHRINK);
    auto* footer = styledLabel(footerText(), {12, 400, kConfigGrey, 0, 0, true, false, 0.5f});
    footer->set_justify(Gtk::JUSTIFY_CENTER);
    footer->set_margin_top(12);
    col->pack_start(*footer, Gtk::PACK_SHRINK);
  }
  show_all();
}

SupportBottomSheet::~SupportBottomSheet() {
  lifetime_.invalidate();
}

// The index is not checked, so it must be below the size of kSupportSubjects; both pickers take it
// from a loop over that array. All chips are redrawn because the one chosen before has to lose its
// highlight. In the sheet the chip list is empty and the loop does nothing.
void SupportBottomSheet::choose(std::size_t subject) {
  subject_ = settings::kSupportSubjects[subject];
  for (auto* chip : chips_) chip->queue_draw();
  if (subjectError_->get_visible()) subjectError_->hide();
}

// Both labels are set on every call, so an error from an earlier try disappears once its field
// passes, even if the other still fails.
void SupportBottomSheet::showErrors(const std::optional<std::string>& subject,
                                    const std::optional<std::string>& message) {
  auto set = [](Gtk::Label* l, const std::optional<std::string>& t) {
    if (t) {
      l->set_text(*t);
      l->set_no_show_all(false);
      l->show();
    } else {
      l->hide();
    }
  };
  set(subjectError_, subject);
  set(messageError_, message);
}

void SupportBottomSheet::send() {
  const std::string text = message_->get_buffer()->get_text().raw();
  auto errors = settings::checkSupport(subject_, text);
  showErrors(errors.subject, errors.message);
  // On an error the sheet stays open with the text as typed.
  if (!errors.ok()) return;
  AuthService auth;
  auto user = auth.currentUser();
  // Without a signed-in user both stay empty and the message can still be sent.
  std::optional<std::string> id, email;
  if (user) {
    id = user->id;
    email = user->email;
  }
  const std::string link =
      settings::supportMailto(build::kSupportEmail, settings::supportSubject(subject_),
                              settings::supportBody(text, id, email));
  // The host is looked up before the sheet is closed, because closing takes the sheet out of the
  // overlay and the lookup starts from it. The link is complete by then as well, so nothing after
  // the close reads the sheet's fields.
  OverlayHost* host = OverlayHost::of(*this);
  OverlayHost::closeModalOf(*this);
  spawn(openMail(link, host, host ? widgetLifetime(*host) : LifetimeObserver()));
}

// Without an overlay host around `context` nothing opens and an empty result is returned.
// Otherwise the window decides between the dialog and the sheet when it is opened; an open one
// does not switch layout.
PushResult SupportBottomSheet::show(Gtk::Widget& context) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return PushResult();
  if (DesktopDialog::applies(context)) {
    auto* body = Gtk::make_managed<SupportBottomSheet>(true);
    DesktopDialogConfig cfg;
    cfg.icon = config_icons::kMail;
    cfg.accent = kConfigAccent;
    cfg.title = kTitle;
    cfg.subtitle = kSubtitle;
    cfg.child = body;
    // These buttons belong to the body's logic: their taps still call the body's send() and close
    // the modal that contains the body, so it has to stay inside this dialog.
    cfg.actions = {&body->cancelButton(), &body->sendButton()};
    cfg.footerLeading = styledLabel(footerText(), {12, 400, kConfigGrey, 0, 0, true});
    cfg.maxWidth = 600;
    cfg.scrollable = true;
    return DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(cfg));
  }
  auto* sheet = Gtk::make_managed<SupportBottomSheet>(false);
  SheetOptions o;
  o.barrier = palette::kBlackA59;
  return host->showSheet(*sheet, o);
}

}  // namespace pexaro
