#pragma once
// The round wheel's picture: the track, the slices growing with the intro, the focused slice
// thicker, the current block's marker and the timer dots. Plain cairo, so a benchmark draws it
// without the widget.

#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

// Draws the wheel on a square `size` wide at (0, 0); `reveal` is the eased intro (0..1).
void paintCycleWheel(cairo_t* cr, double size, const std::vector<StudyBlock>& blocks,
                     const CycleSubjectColors& colors, const std::optional<std::string>& currentId,
                     std::optional<int> focusIndex, double reveal, int placeholderCount);

}  // namespace pexaro
