#pragma once
// The state behind the report view (dialog and sheet alike): loading the kind, the picked
// reason, up to three ticked details, the description and sending. No GTK, so its rules are
// tested headless.

#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/services/reports/report_models.h"

namespace pexaro {

class ReportFormState : public ChangeNotifier {
 public:
  static constexpr int kMaxTags = 3;
  static constexpr int kMaxLength = 1000;
  static constexpr int kMinLength = 10;

  explicit ReportFormState(ReportTarget target);
  ~ReportFormState() override;

  Task<void> load();
  void pick(const std::string& subkindCode);
  // Ticks or unticks; false when a fourth tag was refused.
  bool toggleTag(const std::string& code);
  // Silent: the view updates its counter and send button in place, so typing never rebuilds
  // the form (which would take the focus from the field).
  void setDescription(std::string text);
  Task<void> send();

  const ReportTarget& target() const { return target_; }
  const std::optional<ReportKind>& kind() const { return kind_; }
  const ReportSubkind* picked() const;
  const std::vector<std::string>& tags() const { return tags_; }
  bool ticked(const std::string& code) const;
  bool tagEnabled(const std::string& code) const;
  const std::string& description() const { return description_; }
  // Characters of the description as the counter shows them.
  int length() const;
  int trimmedLength() const;
  bool counterWarns() const;
  bool canSend() const;
  bool sending() const { return sending_; }
  const std::optional<std::string>& catalogError() const { return catalogError_; }
  const std::optional<std::string>& sendError() const { return sendError_; }
  const std::optional<std::string>& reference() const { return reference_; }
  bool loading() const { return !reference_ && !catalogError_ && !kind_; }

 private:
  ReportTarget target_;
  std::optional<ReportKind> kind_;
  std::optional<std::string> picked_;
  std::vector<std::string> tags_;
  std::string description_;
  bool sending_ = false;
  std::optional<std::string> catalogError_, sendError_, reference_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
