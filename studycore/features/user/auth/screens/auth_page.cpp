/*
 * Builds the sign-in and sign-up page and keeps it in step with its controller. The constructor
 * builds the card once, applyLayout() places it in a wide or a narrow arrangement, and refresh()
 * copies the mode's texts and the loading state into the controls. Submitting or choosing Google
 * starts a coroutine that awaits the controller and then shows the outcome as a toast, provided
 * the page still exists. A mode change runs two animations side by side, one on the whole layout
 * and one on the card's content, and the texts are swapped while the content is invisible.
 */
#include "features/user/auth/screens/auth_page.h"

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/build_config.h"
#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/auth/controllers/auth_controller.h"
#include "features/user/auth/screens/forgot_password_sheet.h"
#include "features/user/auth/widgets/animated_gradient_background.h"
#include "features/user/auth/widgets/auth_form_parts.h"
#include "features/user/auth/widgets/auth_logo_section.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/draw_transform_bin.h"

namespace pexaro {

namespace {

constexpr char32_t kMailIcon = 0xE10F;
constexpr char32_t kLockIcon = 0xE10B;
constexpr char32_t kEyeIcon = 0xE0BA;
constexpr char32_t kEyeOffIcon = 0xE0BB;
constexpr Color kPageGold{palette::kAccentGold};

// The vertical gold line between logo and card, with a soft glow.
Gtk::Widget* goldDivider() {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(2 + 24, 450);
  d->set_valign(Gtk::ALIGN_CENTER);
  d->signal_draw().connect([d](const Cairo::RefPtr<Cairo::Context>& c) {
    cairo_t* cr = c->cobj();
    const double w = d->get_allocated_width(), h = d->get_allocated_height();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    // Opacities at 0, 25, 50, 75 and 100 % of the height (i / 4.0), so the line is strongest in
    // the middle and vanishes at both ends.
    const double stops[5] = {0, 0.2, 0.6, 0.2, 0};
    for (int i = 0; i < 5; ++i)
      cairo_pattern_add_color_stop_rgba(p, i / 4.0, 0xEC / 255.0, 0xC8 / 255.0, 0x55 / 255.0,
                                        stops[i]);
    // Glow: the same gradient, wide and faint.
    cairo_set_source(cr, p);
    // The save and restore limit the clip to the glow. The source was set before the save, so it
    // outlives the restore and also fills the line below.
    cairo_save(cr);
    cairo_rectangle(cr, w / 2 - 6, 0, 12, h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, 0.18);
    cairo_restore(cr);
    cairo_rectangle(cr, w / 2 - 1, 0, 2, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return true;
  });
  return d;
}

// A link's words kept on one line (no-break spaces), so that its focus ring hugs them.
std::string unbroken(const std::string& words) {
  // Going byte by byte keeps UTF-8 intact, because a blank's byte never occurs inside a multi-byte
  // character. The no-break space takes two bytes, hence the strings.
  std::string out;
  for (char c : words) out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
  return out;
}

Gtk::Label* termsNotice() {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup("Ao fazer login ou cadastro, você concorda com os <a href=\"/termos\">" +
                unbroken("Termos de Uso") + "</a> e a <a href=\"/privacidade\">" +
                unbroken("Política de Privacidade") + "</a> do Pexaro.");
  l->set_line_wrap(true);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_max_width_chars(48);
  l->set_name("auth-terms");
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      // The padding is room for a link's focus ring, which the label's own box clips.
      "label { color: #808080; font-family: Poppins; font-size: 11.5px; padding: 5px 6px; }"
      "label link:link, label link:visited, label link:hover { color: #ECC855; }");
  l->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  // The trailing false connects this ahead of the label's default handler, and returning true
  // stops that handler from trying to open the bare path as an address.
  l->signal_activate_link().connect(
      [](const Glib::ustring& page) {
        // The links hold only a path such as /termos, so the site's origin is put in front.
        spawn(openURL(std::string(build::kWebOrigin) + page.raw()));
        return true;
      },
      false);
  return l;
}

Gtk::Widget* thinLine() {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(-1, 1);
  d->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& c) {
    canvas::setColour(c->cobj(), palette::kRaisedSurface);
    cairo_paint(c->cobj());
    return true;
  });
  return d;
}

// The strings are taken by value because the coroutine can outlive the handler that starts it. The
// page is a plain pointer, to be used after an await only once the observer has been checked.
Task<void> runSubmit(AuthPage* page, LifetimeObserver alive, std::string email,
                     std::string password);
Task<void> runGoogle(AuthPage* page, LifetimeObserver alive);

}  // namespace

// The mode argument counts only when no controller is passed; otherwise the controller's own mode
// decides. Both mode members read controller_, so it must stay declared before them. In the body,
// the card and layoutHolder_ must exist before applyLayout() arranges them.
AuthPage::AuthPage(AuthMode mode, AuthScreenActions actions,
                   std::unique_ptr<AuthController> controller)
    : actions_(std::move(actions)),
      controller_(controller ? std::move(controller) : std::make_unique<AuthController>(mode)),
      lastMode_(controller_->mode()),
      displayedMode_(controller_->mode()) {
  set_name("auth-page");
  ticks_ = tickerProviderFor(*this);
  modeAnim_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(280));
  modeAnim_->signalValue().connect([this] { applyModeValue(); });
  contentAnim_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(300));
  // Set before the listener is connected, so applyContentValue() is not reached while contentFx_
  // is still null; buildCard() creates that further down. 1.0 is the resting state, with the
  // content fully shown.
  contentAnim_->setValue(1.0);
  contentAnim_->signalValue().connect([this] { applyContentValue(); });
  card_.reset(buildCard());
  layoutFx_ = Gtk::make_managed<DrawTransformBin>();
  layoutHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  layoutFx_->add(*layoutHolder_);
  backdrop_ = Gtk::make_managed<AnimatedGradientBackground>(*layoutFx_);
  add(*backdrop_);
  unfocusOnTapOutside(*this);
  controllerSub_ = controller_->addListener([this] { onControllerChanged(); });
  // The layout is rebuilt just before the next frame, not inside the width callback. The page may
  // be destroyed in between, so the observer is checked first.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) applyLayout();
    });
  });
  applyLayout();
  show_all();
  refresh();
  // The page fades in once.
  modeAnim_->setValue(0.0);
  // Applied by hand, so the page starts transparent without relying on setValue() to notify.
  applyModeValue();
  modeAnim_->forward();
}

// Whatever can call back into the page is cut off first: observers, the controller's listener,
// then the animations. A layout pass still queued for the next frame finds its observer dead and
// does nothing.
AuthPage::~AuthPage() {
  lifetime_.invalidate();
  controllerSub_.reset();
  modeAnim_.reset();
  contentAnim_.reset();
  // card_ owns the card while a container in the tree also holds it, so it is taken out of that
  // container before the members are destroyed.
  if (card_ && card_->get_parent()) card_->get_parent()->remove(*card_);
}

// Creates the controls and their handlers; their texts stay empty until refresh() fills them. The
// nesting is StagedEntrance, Surface, contentFx_, column, so a mode switch fades and moves the
// column while the card's painted surface stays still. The handlers use members such as password_
// that are set later in this method, which works because they run only on user input.
Gtk::Widget* AuthPage::buildCard() {
  auto* surface = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  surface->set_name("auth-card");
  surface->setShadowClip(0);
  surface->setPainter(
      cachedPainter([](cairo_t* cr, double w, double h) { paintAuthCard(cr, w, h); }));
  contentFx_ = Gtk::make_managed<DrawTransformBin>();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  contentFx_->add(*content);
  surface->box().pack_start(*contentFx_, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Box& col = *content;

  title_ = styledLabel("", {28, 700, palette::kWhite, 0, 0, true, false, 0.5f});
  title_->set_justify(Gtk::JUSTIFY_CENTER);
  subtitle_ = styledLabel("", {14, 400, palette::kSecondaryText, 0, 0, true, false, 0.5f});
  subtitle_->set_justify(Gtk::JUSTIFY_CENTER);
  subtitle_->set_margin_top(6);
  col.pack_start(*title_, Gtk::PACK_SHRINK);
  col.pack_start(*subtitle_, Gtk::PACK_SHRINK);

  google_ =
      Gtk::make_managed<AuthButton>(AuthButton::Kind::google, "", [this] { handleGoogleSignIn(); });
  google_->set_name("google-button");
  google_->set_margin_top(20);
  col.pack_start(*google_, Gtk::PACK_SHRINK);

  auto* hint = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  hint->set_halign(Gtk::ALIGN_CENTER);
  hint->set_margin_top(10);
  hint->pack_start(*styledLabel("Termine o login no navegador que abriu.",
                                {12.5, 400, palette::kSecondaryText, 0, 0, true}),
                   Gtk::PACK_SHRINK);
  // refresh() never disables this button, so the Google sign-in can be given up while the fields
  // and the submit button are locked.
  auto* cancel = Gtk::make_managed<AuthButton>(AuthButton::Kind::text, "Cancelar",
                                               [this] { controller_->cancelGoogleSignIn(); });
  cancel->set_name("google-cancel");
  hint->pack_start(*cancel, Gtk::PACK_SHRINK);
  // Keeps show_all() on the page from revealing the hint. That call then skips the children too,
  // so they are shown here once and refresh() only has to switch the box.
  hint->set_no_show_all(true);
  hint->show_all_children();
  waitingHint_ = hint;
  col.pack_start(*hint, Gtk::PACK_SHRINK);

  auto* divider = authDivider();
  divider->set_margin_top(16);
  divider->set_margin_bottom(16);
  col.pack_start(*divider, Gtk::PACK_SHRINK);

  AuthTextFieldConfig emailCfg;
  emailCfg.label = "E-mail";
  emailCfg.hint = "seuemail@exemplo.com";
  emailCfg.prefixIcon = kMailIcon;
  emailCfg.emailKeyboard = true;
  emailCfg.actionNext = true;
  emailCfg.name = "email_field";
  emailCfg.onSubmitted = [this] {
    // Text that is blank after trimming counts as empty. Anything else moves on to the password
    // without a check of the address at this point.
    if (!trimUnicode(email_->text()).empty()) {
      password_->entry().grab_focus();
      return;
    }
    // The focus stays, and the student hears why.
    if (auto message = AuthController::validateEmailValue(email_->text())) {
      AppMessage::dismissAll();
      AppMessage::warning(*this, *message);
    }
  };
  email_ = Gtk::make_managed<AuthTextField>(emailCfg);
  col.pack_start(*email_, Gtk::PACK_SHRINK);

  AuthTextFieldConfig pwCfg;
  pwCfg.label = "Senha";
  pwCfg.hint = "••••••••";
  pwCfg.prefixIcon = kLockIcon;
  pwCfg.suffixIcon = kEyeIcon;
  // Must agree with obscurePassword_, which starts as true; otherwise the first press of the eye
  // would set the state the field already has.
  pwCfg.obscureText = true;
  pwCfg.name = "password_field";
  pwCfg.onSuffixPressed = [this] {
    obscurePassword_ = !obscurePassword_;
    password_->setObscure(obscurePassword_);
    password_->setSuffixIcon(obscurePassword_ ? kEyeIcon : kEyeOffIcon);
  };
  pwCfg.onSubmitted = [this] {
    // Submitting from the field does not go through the button, so the button's disabled state
    // gives no protection here. Without this check a second submit could reach the controller
    // while one is running.
    if (!controller_->isLoading()) handleSubmit();
  };
  password_ = Gtk::make_managed<AuthTextField>(pwCfg);
  password_->set_margin_top(12);
  col.pack_start(*password_, Gtk::PACK_SHRINK);

  auto* forgotRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  forgot_ = Gtk::make_managed<AuthButton>(AuthButton::Kind::text, "Esqueceu a senha?", [this] {
    unfocus();
    ForgotPasswordBottomSheet::show(*this);
  });
  forgot_->set_name("forgot-password");
  forgotRow->pack_end(*forgot_, Gtk::PACK_SHRINK);
  forgotRow->set_margin_top(6);
  // Handled like the waiting hint: refresh() alone decides, and shows the row in login mode only.
  forgotRow->set_no_show_all(true);
  forgotRow->show_all_children();
  forgotRow_ = forgotRow;
  col.pack_start(*forgotRow, Gtk::PACK_SHRINK);

  primary_ =
      Gtk::make_managed<AuthButton>(AuthButton::Kind::primary, "", [this] { handleSubmit(); });
  primary_->set_name("primary-button");
  primary_->set_margin_top(14);
  col.pack_start(*primary_, Gtk::PACK_SHRINK);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  footer->set_halign(Gtk::ALIGN_CENTER);
  footer->set_margin_top(12);
  footerQuestion_ = styledLabel("", {13.5, 400, palette::kSecondaryText});
  footerQuestion_->set_valign(Gtk::ALIGN_CENTER);
  footerAction_ =
      Gtk::make_managed<AuthButton>(AuthButton::Kind::text, "", [this] { handleToggleMode(); });
  footerAction_->set_name("toggle-mode");
  footer->pack_start(*footerQuestion_, Gtk::PACK_SHRINK);
  footer->pack_start(*footerAction_, Gtk::PACK_SHRINK);
  col.pack_start(*footer, Gtk::PACK_SHRINK);

  auto* line = thinLine();
  line->set_margin_top(10);
  line->set_margin_bottom(12);
  col.pack_start(*line, Gtk::PACK_SHRINK);

  auto* guardian = Gtk::make_managed<AuthButton>(AuthButton::Kind::guardian,
                                                 "Sou mãe, pai ou responsável", [this] {
                                                   // The step is optional: calling an empty
                                                   // std::function would throw, so without one the
                                                   // button does nothing.
                                                   if (actions_.go) actions_.go("/responsavel");
                                                 });
  guardian->set_name("guardian-button");
  col.pack_start(*guardian, Gtk::PACK_SHRINK);

  auto* terms = termsNotice();
  terms->set_margin_top(14);
  col.pack_start(*terms, Gtk::PACK_SHRINK);

  // Card entrance: fade in over the first 60 %, rise from 8 % and grow from 0.92.
  EntranceTiming timing;
  // The 480 ms fade is 60 % of the 800 ms movement; change the two together to keep that
  // proportion.
  timing.delay = std::chrono::milliseconds(100);
  timing.fade = std::chrono::milliseconds(480);
  timing.move = std::chrono::milliseconds(800);
  timing.scaleFrom = 0.92;
  timing.slideFrom = 0.08;
  // Created with plain new because card_ owns it. A managed card could be destroyed when
  // applyLayout() takes it out of its old container, and the typed text would go with it.
  return new StagedEntrance(*surface, timing);
}

// Rebuilds the arrangement on the first call and whenever the width crosses kWideAbove; other
// calls only adjust the card's maximum width. A width of exactly 900 is still narrow, 901 is wide.
void AuthPage::applyLayout() {
  const Responsive r = responsiveFor(*this);
  const bool wide = r.width() > kWideAbove;
  if (layoutBuilt_ && wide == wide_) {
    if (cardCap_)
      cardCap_->setMaxWidth(wide ? 500 + 2 * kAuthCardShadow
                                 : r.maxFormWidth() + 2 * kAuthCardShadow);
    return;
  }
  wide_ = wide;
  layoutBuilt_ = true;
  // The card leaves first, so that it does not go down with the old arrangement, whose managed
  // widgets are destroyed on removal. From here until they are set again below, logoFx_ and
  // cardCap_ must not be used.
  if (card_->get_parent()) card_->get_parent()->remove(*card_);
  for (Gtk::Widget* child : layoutHolder_->get_children()) layoutHolder_->remove(*child);
  // Relies on the nesting made by buildCard(), where the Surface is the direct child of the card's
  // outer widget. With another widget in between, the cast gives null and the padding is silently
  // left out.
  auto* surface = dynamic_cast<Surface*>(static_cast<Gtk::Bin*>(card_.get())->get_child());
  const double inner = wide ? 28 : 22;
  if (surface) surface->setPadding(EdgeInsets::all(kAuthCardShadow + inner));
  const EdgeInsets pad = r.padding();
  // The shadow's room is added on both sides, so in the wide layout the visible card is at most
  // 500 wide, not 500 less its shadow.
  cardCap_ =
      Gtk::make_managed<MaxWidthBox>(*card_, (wide ? 500 : r.maxFormWidth()) + 2 * kAuthCardShadow);
  cardCap_->set_valign(Gtk::ALIGN_CENTER);

  if (wide) {
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    auto* halves = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    // Equal halves put their boundary at the centre, which is where the divider is laid over them.
    halves->set_homogeneous(true);
    auto* logo = Gtk::make_managed<AuthLogoSection>(AuthLogoSection::Variant::large);
    logoFx_ = Gtk::make_managed<DrawTransformBin>();
    logoFx_->add(*logo);
    logoFx_->set_margin_end(49);
    // The card's box already contains the shadow's room on this side, so margin and room together
    // come to 49, the same distance the logo keeps.
    cardCap_->set_margin_start(49 - kAuthCardShadow);
    halves->pack_start(*logoFx_, Gtk::PACK_EXPAND_WIDGET);
    halves->pack_start(*cardCap_, Gtk::PACK_EXPAND_WIDGET);
    overlay->add(*halves);
    auto* divider = goldDivider();
    divider->set_halign(Gtk::ALIGN_CENTER);
    overlay->add_overlay(*divider);
    // The divider lies above both halves; pass-through lets clicks reach what is underneath.
    overlay->set_overlay_pass_through(*divider, true);
    auto* row = Gtk::make_managed<MaxWidthBox>(*overlay, 1200);
    row->set_margin_start(static_cast<int>(pad.left));
    row->set_margin_end(static_cast<int>(pad.right));
    // No fixed room above and below: the row is centred in the height, so the card shows whole
    // with equal margins where it fits and scrolls from its top where it does not.
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // External: no horizontal bar, and the layout never holds the window wider.
    scroll->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
    auto* centre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    row->set_valign(Gtk::ALIGN_CENTER);
    row->set_vexpand(true);
    centre->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    scroll->add(*centre);
    layoutHolder_->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // External: no horizontal bar, and the layout never holds the window wider.
    scroll->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->set_valign(Gtk::ALIGN_CENTER);
    column->set_vexpand(true);
    // The card brings its shadow's room along, so that much is taken off the page's padding. The
    // lower limit of 0 avoids a negative margin where the padding is smaller than the shadow.
    column->set_margin_start(static_cast<int>(std::max(0.0, pad.left - kAuthCardShadow)));
    column->set_margin_end(static_cast<int>(std::max(0.0, pad.right - kAuthCardShadow)));
    column->set_margin_top(static_cast<int>(pad.top));
    column->set_margin_bottom(static_cast<int>(pad.bottom));
    auto* logo = Gtk::make_managed<AuthLogoSection>(AuthLogoSection::Variant::compact);
    logoFx_ = Gtk::make_managed<DrawTransformBin>();
    logoFx_->add(*logo);
    logoFx_->set_margin_bottom(8);
    column->pack_start(*logoFx_, Gtk::PACK_SHRINK);
    column->pack_start(*cardCap_, Gtk::PACK_SHRINK);
    scroll->add(*column);
    layoutHolder_->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  }
  layoutHolder_->show_all();
  // A rebuild makes a new logoFx_, so its scale has to be applied again and the toast lane pointed
  // at it.
  applyModeValue();
  refresh();
  placeToasts();
}

void AuthPage::on_map() {
  // The base call comes first because placeToasts() acts only on a mapped page. The calls made
  // during construction therefore leave the host alone, and this one makes up for them.
  Gtk::EventBox::on_map();
  placeToasts();
}

void AuthPage::on_unmap() {
  // The lane is given back only while it is still this page's logo, so a lane set by someone else
  // in the meantime stays in force.
  if (auto* host = OverlayHost::of(*this); host && logoFx_ && host->toastLane() == logoFx_)
    host->setToastLane(nullptr);
  Gtk::EventBox::on_unmap();
}

void AuthPage::placeToasts() {
  auto* host = get_mapped() ? OverlayHost::of(*this) : nullptr;
  // The narrow layout clears the lane, so a resize does not leave toasts tied to the logo of the
  // wide one.
  if (host) host->setToastLane(wide_ ? logoFx_ : nullptr);
}

// Derives everything from the current state, so it can be called after any change. The texts
// follow displayedMode_ rather than the controller's mode; a loading change in the middle of a
// switch thus does not swap them early.
void AuthPage::refresh() {
  const AuthModeTexts& t = authModeTexts(displayedMode_);
  const bool loading = controller_->isLoading();
  title_->set_text(t.title);
  subtitle_->set_text(t.subtitle);
  google_->setLabel(t.googleButtonText);
  google_->setBusy(loading, "Carregando...");
  google_->setButtonEnabled(!loading);
  waitingHint_->set_visible(controller_->canCancelGoogle());
  email_->setEnabled(!loading);
  password_->setEnabled(!loading);
  password_->setSuffixEnabled(!loading);
  forgotRow_->set_visible(displayedMode_ == AuthMode::login);
  forgot_->setButtonEnabled(!loading);
  primary_->setLabel(t.primaryButtonText);
  primary_->setBusy(loading);
  primary_->setButtonEnabled(!loading);
  footerQuestion_->set_text(t.footerQuestion);
  footerAction_->setLabel(t.footerActionText);
  footerAction_->setButtonEnabled(!loading);
}

// Runs on each controller notification but animates only if the mode differs from lastMode_. A
// mere loading change goes straight to refresh().
void AuthPage::onControllerChanged() {
  if (controller_->mode() != lastMode_) {
    lastMode_ = controller_->mode();
    // The layout fades out (the logo shrinking a little) and back in.
    modeAnim_->reverse([this] { modeAnim_->forward(); });
    // The card's content sinks away and the new mode's rises into place.
    contentAnim_->setValue(0.0);
    // The first 150 ms fade the old texts out. At 0.5 the content is fully transparent, so
    // displayedMode_ can catch up unseen before the second half brings the new texts in. Reading
    // lastMode_ at that moment, not a captured copy, shows the latest mode. The curve is linear
    // because applyContentValue() does the easing.
    contentAnim_->animateTo(0.5, std::chrono::milliseconds(150), curves::linear, [this] {
      displayedMode_ = lastMode_;
      refresh();
      contentAnim_->animateTo(1.0, std::chrono::milliseconds(150));
    });
  }
  refresh();
}

// Maps 0 to 1 onto the layout's opacity and a logo scale of 0.95 to 1; an eased value of 0.5 gives
// a scale of 0.975. logoFx_ is null until applyLayout() has run once.
void AuthPage::applyModeValue() {
  const double v = curves::easeInOut(modeAnim_ ? modeAnim_->value() : 1.0);
  layoutFx_->setOpacity(v);
  if (logoFx_) logoFx_->setScale(0.95 + 0.05 * v);
}

// Folds one run from 0 to 1 into two eased halves: 0.25 and 0.75 both ease 0.5. Up to the midpoint
// the opacity falls from 1 to 0 and the drop grows to 0.03, then both run back. At exactly 0.5 the
// second half starts with u = 0, which gives opacity 0 and drop 0.03 again, so nothing jumps.
void AuthPage::applyContentValue() {
  const double t = contentAnim_->value();
  const double u = curves::easeInOut(t < 0.5 ? t * 2 : (t - 0.5) * 2);
  contentFx_->setOpacity(t < 0.5 ? 1 - u : u);
  contentFx_->setDrop(0.03 * (t < 0.5 ? u : 1 - u));
}

void AuthPage::unfocus() {
  // Outside a window get_toplevel() returns some other widget; the cast then gives null and
  // nothing happens.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
}

void AuthPage::handleToggleMode() {
  unfocus();
  controller_->toggleMode();
}

// The focus is dropped before the coroutine starts, because runSubmit() may later give it to the
// field at fault. The texts are read now, so the request keeps what was entered at this moment.
void AuthPage::handleSubmit() {
  unfocus();
  spawn(runSubmit(this, lifetime_.observer(), email_->text(), password_->text()));
}

void AuthPage::handleGoogleSignIn() {
  unfocus();
  spawn(runGoogle(this, lifetime_.observer()));
}

namespace {

Task<void> runSubmit(AuthPage* page, LifetimeObserver alive, std::string email,
                     std::string password) {
  AuthResult r = co_await page->controller().submit(std::move(email), std::move(password));
  // The page may have been destroyed during the await, so this test comes before any use of the
  // pointer. The result itself lives in the coroutine and stays valid.
  if (!alive || r.silent) co_return;
  if (r.isSuccess) {
    // The toast stays 5 seconds when the student still has to confirm the e-mail address, and 3
    // seconds otherwise.
    AppMessage::success(
        *page, r.message,
        toastLasting(std::chrono::milliseconds(r.requiresEmailConfirmation ? 5000 : 3000)));
    if (r.shouldClearForm) {
      page->emailField().setText("");
      page->passwordField().setText("");
    }
  } else if (r.focusField) {
    // A failure that names a field gets a warning and the focus in that field; one without a field
    // is shown as an error and leaves the focus alone.
    AppMessage::warning(*page, r.message);
    (*r.focusField == AuthField::email ? page->emailField() : page->passwordField())
        .entry()
        .grab_focus();
  } else {
    AppMessage::error(*page, r.message);
  }
}

// Follows runSubmit(), but a failure never moves the focus, even if the result names a field.
Task<void> runGoogle(AuthPage* page, LifetimeObserver alive) {
  AuthResult r = co_await page->controller().signInWithGoogle();
  if (!alive || r.silent) co_return;
  if (r.isSuccess)
    AppMessage::info(*page, r.message, toastLasting(std::chrono::milliseconds(2000)));
  else
    AppMessage::error(*page, r.message);
}

}  // namespace

// No controller is passed, so the page creates its own for the given mode.
Gtk::Widget* createAuthPage(AuthMode mode, AuthScreenActions actions) {
  return Gtk::make_managed<AuthPage>(mode, std::move(actions));
}

}  // namespace pexaro
