/*
 * Fetches pending dialogs one at a time, shows each through CustomDialog and sends back the
 * choice. A button sends its answer from its own callback and hands the choice on as the dialog's
 * result, which showOne uses to pick the route. The view can go away during any wait, so a
 * lifetime token is checked before it is used again.
 */
#include "core/widgets/admin_dialog_view.h"

#include <gtkmm/widget.h>

#include <any>

#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/dialogs/admin_dialog_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/interaction.h"

namespace pexaro {

namespace {

constexpr char32_t kMegaphoneIcon = 0xE235;

DialogAction answering(const std::string& label, std::string id, AdminDialogChoice choice) {
  DialogAction action;
  action.label = label;
  // The answer is sent before the dialog closes; its result is the choice.
  action.onPressed = [id, choice]() -> Task<std::any> {
    co_await AdminDialogService::instance().answer(id, choice);
    // showOne casts to this exact type; any other would count as a dismissal.
    co_return std::any(choice);
  };
  return action;
}

}  // namespace

// The dialog is taken by value so that the coroutine keeps its own copy across its waits.
Task<void> AdminDialogPrompt::showOne(Gtk::Widget& view, AdminDialog dialog,
                                      std::function<void(const std::string&)> navigate) {
  auto alive = widgetLifetime(view);
  // Not awaited, so the dialog opens without waiting for the report.
  spawn(AdminDialogService::instance().markShown(dialog.id));
  CustomDialogConfig config;
  config.icon = kMegaphoneIcon;
  config.iconColor = palette::kBrandPurple;
  config.title = dialog.title;
  config.subtitle = dialog.body;
  config.primaryAction = answering(dialog.primary.label, dialog.id, AdminDialogChoice::primary);
  if (dialog.secondary)
    config.secondaryAction =
        answering(dialog.secondary->label, dialog.id, AdminDialogChoice::secondary);
  config.dismissible = !dialog.force;
  PushResult shown = CustomDialog::show(view, std::move(config));
  std::any result = co_await shown;
  // No choice in the result means that no button closed the dialog, so the dismissal is sent here.
  const AdminDialogChoice* choice = std::any_cast<AdminDialogChoice>(&result);
  if (!choice) {
    co_await AdminDialogService::instance().answer(dialog.id, AdminDialogChoice::dismiss);
    co_return;
  }
  const std::optional<std::string>& route = *choice == AdminDialogChoice::primary
                                                ? dialog.primary.route
                                            : dialog.secondary ? dialog.secondary->route
                                                               : std::nullopt;
  if (route && alive && navigate) navigate(*route);
}

Task<bool> AdminDialogPrompt::maybeShow(Gtk::Widget& view, Router* router,
                                        std::function<void(const std::string&)> navigate) {
  auto alive = widgetLifetime(view);
  if (!navigate && router) navigate = [router](const std::string& r) { router->push(r); };
  bool showed = false;
  for (int i = 0; i < kMaxInARow; ++i) {
    std::optional<AdminDialog> next = co_await AdminDialogService::instance().next();
    // The order matters: the view may be gone after the wait, so alive is tested before
    // isFrontPage touches it. A dialog fetched but dropped here is not marked as shown.
    if (!next || !alive || !isFrontPage(view)) break;
    showed = true;
    co_await showOne(view, *next, navigate);
    if (!alive) break;
  }
  co_return showed;
}

}  // namespace pexaro
