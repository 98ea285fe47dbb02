/*
 * Shows the two account notices, a warning and the return from a suspension, as dialogs. Each
 * coroutine asks the status service for a notice and ends with false when there is none. Otherwise
 * it waits until the dialog closes and ends with true, so a caller can tell whether something was
 * shown. The warning is acknowledged by its button, the return after the dialog has closed.
 */
#include "features/screens/account_suspended/account_notices.h"

#include <gtkmm/box.h>

#include "core/account/account_status_service.h"
#include "core/account/account_suspended_text.h"
#include "core/theme/app_theme.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/interaction.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace status_kit;

Task<bool> AccountWarningNotice::maybeShow(Gtk::Widget& context, AccountStatusService* service) {
  auto& svc = service ? *service : AccountStatusService::instance();
  auto warning = svc.warning();
  if (!warning) co_return false;
  CustomDialogConfig config;
  config.icon = icon::warning;
  config.iconColor = palette::kOrange;
  config.title = "Advertência";
  config.subtitle = warning->message;
  // The button carries the acknowledgement, so the dialog must not be dismissed around it.
  config.dismissible = false;
  // The action gets its own copy of the id and a pointer to the service, which must outlive the
  // dialog.
  std::string id = warning->id;
  AccountStatusService* target = &svc;
  config.primaryAction = DialogAction{"Fechar",
                                      0,
                                      [target, id]() -> Task<std::any> {
                                        // Closes whatever the answer; a refused one comes back.
                                        co_await target->acknowledgeWarning(id);
                                        co_return std::any();
                                      },
                                      {}};
  PushResult shown = CustomDialog::show(context, std::move(config));
  co_await shown;
  co_return true;
}

Task<bool> AccountReturnedNotice::maybeShow(Gtk::Widget& context,
                                            std::function<Task<void>()> chooseUsername,
                                            AccountStatusService* service) {
  auto& svc = service ? *service : AccountStatusService::instance();
  auto notice = svc.returnNotice();
  if (!notice) co_return false;
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->pack_start(*text(account_suspended_text::returnBody(*notice), 14,
                            palette::kSecondaryText, 400, 0.5, 1.45),
                      Gtk::PACK_SHRINK);
  // An absent message and an empty one are both left out, so no bare pair of quotes appears.
  if (notice->liftMessage && !notice->liftMessage->empty())
    content->pack_start(*text("\"" + *notice->liftMessage + "\"", 14, palette::kWhite, 400, 0.5),
                        Gtk::PACK_SHRINK);
  if (notice->usernameReset)
    content->pack_start(
        *text("O seu username foi trocado durante a suspensão. Escolha um novo agora, "
              "sem esperar a carência.",
              13, palette::kAccentGold, 400, 0.5),
        Gtk::PACK_SHRINK);
  CustomDialogConfig config;
  config.icon = notice->wasMistake() ? icon::heartHandshake : icon::userCheck;
  config.iconColor = palette::kGreen;
  config.title = account_suspended_text::returnTitle(*notice);
  config.content = content;
  if (notice->usernameReset) {
    config.primaryAction = DialogAction::returning("Escolher username", std::any(true));
    config.secondaryAction = DialogAction::closing("Entendi");
  } else {
    config.primaryAction = DialogAction::closing("Entendi");
  }
  // Taken before the wait, since `context` may be destroyed while the dialog is open.
  auto alive = widgetLifetime(context);
  PushResult shown = CustomDialog::show(context, std::move(config));
  std::any result = co_await shown;
  // Runs for either button, and before the username step, so abandoning that step doesn't leave
  // the notice unacknowledged.
  co_await svc.acknowledgeReturn();
  // The pointer form of `any_cast` gives null for another type, so the value form after it can't
  // throw. Only "Escolher username" returns true.
  bool choose = result.has_value() && std::any_cast<bool>(&result) && std::any_cast<bool>(result);
  if (choose && alive && chooseUsername) co_await chooseUsername();
  co_return true;
}

}  // namespace pexaro
