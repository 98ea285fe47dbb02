#pragma once
// The state of the guardian's supervision panel: the summary, the selected account and its
// detail, and the guardian's actions. Actions hand a failure's message back to the view that
// started them; nothing here shows anything.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/guardian/models/guardian_records.h"

namespace pexaro {

class GuardianPanelService;

class GuardianPanelController : public ChangeNotifier {
 public:
  // `signOut` ends the sign-in (the app's sign-out when empty).
  explicit GuardianPanelController(GuardianPanelService* service = nullptr,
                                   std::function<Task<void>()> signOut = {});
  ~GuardianPanelController() override;

  const std::optional<GuardianMe>& me() const { return me_; }
  const std::optional<std::string>& selectedTeenId() const { return selectedTeenId_; }
  const std::optional<GuardianTeenDetail>& detail() const { return detail_; }
  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& busyControl() const { return busyControl_; }
  bool disposed() const { return disposed_; }

  Task<void> load();
  Task<void> select(std::string teenId);
  // Failure message, or none.
  Task<std::optional<std::string>> setControl(std::string key, nlohmann::json value);
  // (failure message or none, whether the correction ended the link)
  Task<std::pair<std::optional<std::string>, bool>> setBirthDate(int month, int year);
  Task<std::optional<std::string>> endLink();
  Task<std::optional<std::string>> rename(std::string name);
  Task<std::optional<std::string>> deleteAccount();
  Task<void> signOut();
  // Later replies still update the fields but wake nobody.
  void dispose();

 private:
  void notify();
  Task<void> loadDetail(std::string teenId);

  GuardianPanelService& service_;
  std::function<Task<void>()> signOut_;
  std::optional<GuardianMe> me_;
  std::optional<std::string> selectedTeenId_;
  std::optional<GuardianTeenDetail> detail_;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::optional<std::string> busyControl_;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
