#include "core/app/app_lifecycle.h"

namespace pexaro {

sigc::signal<void(AppLifecycleState)>& AppLifecycle::changes() {
  static sigc::signal<void(AppLifecycleState)> signal;
  return signal;
}

}  // namespace pexaro
