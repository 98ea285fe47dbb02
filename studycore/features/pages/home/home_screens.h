#pragma once

#include "core/app/app_routes.h"

namespace pexaro {

// The home shell at the tab locations whose screens exist ("/hoje", "/praticar" and "/debug").
void addHomeScreens(ScreenBuilders& screens);

}  // namespace pexaro
