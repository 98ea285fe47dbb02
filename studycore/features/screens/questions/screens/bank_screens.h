#pragma once

#include "core/app/app_routes.h"

namespace pexaro {

// The bank ("/questions", "/enem") and its single-question pages ("/questions/:id",
// "/enem/:id").
void addBankScreens(ScreenBuilders& screens);

}  // namespace pexaro
