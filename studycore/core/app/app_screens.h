#pragma once

#include "core/app/app_routes.h"

namespace pexaro {

// The builders of every screen that exists, by route pattern; the splash is added by the root.
ScreenBuilders appScreens();

}  // namespace pexaro
