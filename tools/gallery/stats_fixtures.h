#pragma once
// Statistics replies as the backend sends them, for the gallery pages and the widget tests of the
// statistics views: a solo olympiad exam with its insights, a six-member room, a 90-question ENEM
// room and a room exam left mostly blank without insights.

#include "core/models/json_kinds.h"

namespace pexaro::gallery {

Json statsSoloOlympiadRoom();
Json statsSoloOlympiadInsights();
Json statsSixMemberRoom();
Json statsEnem90Room();
Json statsBlankRoom();

}  // namespace pexaro::gallery
