#include "core/user/ai_access.h"

#include "core/app/shell_readings.h"
#include "core/user/age_service.h"

namespace pexaro {

bool AiAccess::allowed() {
  if (AgeNotifier::instance().value() == AgeBracket::under14) return false;
  return ShellReadings::guardian().aiAllowed() == true;
}

}  // namespace pexaro
