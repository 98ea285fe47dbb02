/*
 * Holds the two process-wide signals as function-local statics, so each exists from its first use,
 * whoever asks first.
 */
#include "core/app/app_lifecycle.h"

namespace pexaro {

sigc::signal<void(AppLifecycleState)>& AppLifecycle::changes() {
  static sigc::signal<void(AppLifecycleState)> signal;
  return signal;
}

sigc::signal<void(bool)>& AppLifecycle::coverChanges() {
  static sigc::signal<void(bool)> signal;
  return signal;
}

}  // namespace pexaro
