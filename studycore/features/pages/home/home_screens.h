#pragma once

#include "core/app/app_routes.h"

namespace pexaro {

// The home shell at the tab locations whose screens exist.
void addHomeScreens(ScreenBuilders& screens);

}  // namespace pexaro
