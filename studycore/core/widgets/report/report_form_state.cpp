/*
 * Holds one report from the loading of its kind to the reference that comes back, notifying
 * listeners of changes other than typing. load() ends with either kind_ or catalogError_ set;
 * pick() and toggleTag() change the choices, canSend() weighs them with the text, and send()
 * records a reference or an error. Both coroutines turn standard exceptions into a message the
 * view can show.
 */
#include "core/widgets/report/report_form_state.h"

#include <glib.h>

#include <algorithm>

#include "core/log/log.h"
#include "core/services/reports/report_service.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

const char* const kUnknownFailure = "Não deu para enviar agora. Tente de novo em instantes.";

int charCount(const std::string& text) {
  return static_cast<int>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
}

}  // namespace

ReportFormState::ReportFormState(ReportTarget target) : target_(std::move(target)) {}

ReportFormState::~ReportFormState() {
  lifetime_.invalidate();
}

Task<void> ReportFormState::load() {
  auto alive = lifetime_.observer();
  catalogError_.reset();
  notifyListeners();
  std::optional<std::string> error;
  std::optional<ReportKind> found;
  try {
    ReportCatalog catalog = co_await ReportService::instance().catalog();
    if (const ReportKind* k = catalog.kind(target_.kind))
      found = *k;
    else
      error = kUnknownFailure;
  } catch (const ReportException& e) {
    error = e.message();
  } catch (const std::exception& e) {
    // Never an uncaught failure on the main loop: the student sees a message instead.
    debugLog("🚩 ReportFormState.load: {}", e.what());
    error = kUnknownFailure;
  }
  if (!alive) co_return;
  kind_ = found;
  catalogError_ = error;
  notifyListeners();
}

// Looked up afresh on each call. The pointer leads into kind_, so it holds only until load()
// assigns that again. A code that kind_ lacks gives null, which also keeps canSend() false.
const ReportSubkind* ReportFormState::picked() const {
  if (!kind_ || !picked_) return nullptr;
  for (const auto& s : kind_->subkinds)
    if (s.code == *picked_) return &s;
  return nullptr;
}

void ReportFormState::pick(const std::string& subkindCode) {
  picked_ = subkindCode;
  sendError_.reset();
  notifyListeners();
}

bool ReportFormState::ticked(const std::string& code) const {
  return std::find(tags_.begin(), tags_.end(), code) != tags_.end();
}

// With three ticked, those three stay enabled so that one can be unticked, while the rest are held
// back.
bool ReportFormState::tagEnabled(const std::string& code) const {
  return ticked(code) || static_cast<int>(tags_.size()) < kMaxTags;
}

bool ReportFormState::toggleTag(const std::string& code) {
  auto it = std::find(tags_.begin(), tags_.end(), code);
  if (it != tags_.end()) {
    tags_.erase(it);
  } else {
    if (static_cast<int>(tags_.size()) >= kMaxTags) return false;
    tags_.push_back(code);
  }
  notifyListeners();
  return true;
}

void ReportFormState::setDescription(std::string text) {
  description_ = std::move(text);
}

int ReportFormState::length() const {
  return charCount(description_);
}

int ReportFormState::trimmedLength() const {
  return charCount(trimUnicode(description_));
}

bool ReportFormState::counterWarns() const {
  const ReportSubkind* s = picked();
  return s && s->needsText && trimmedLength() < kMinLength;
}

bool ReportFormState::canSend() const {
  const ReportSubkind* s = picked();
  if (!s || sending_) return false;
  // Both limits apply to the trimmed text: seven letters and five spaces give 7, too few where
  // text is required, though length() gives 12.
  int n = trimmedLength();
  return n <= kMaxLength && (!s->needsText || n >= kMinLength);
}

Task<void> ReportFormState::send() {
  if (!canSend()) co_return;
  auto alive = lifetime_.observer();
  sending_ = true;
  sendError_.reset();
  notifyListeners();
  // The outcome waits in these locals until the lifetime check below, since the object may be gone
  // when submit() answers.
  std::optional<std::string> code, error;
  try {
    code = co_await ReportService::instance().submit(description_, picked()->code, tags_, target_);
  } catch (const ReportException& e) {
    error = e.message();
  } catch (const std::exception& e) {
    debugLog("🚩 ReportFormState.send: {}", e.what());
    error = kUnknownFailure;
  }
  if (!alive) co_return;
  sending_ = false;
  // An empty code still counts as sent: what matters is that reference_ has a value.
  if (code) reference_ = code;
  sendError_ = error;
  notifyListeners();
}

}  // namespace pexaro
