#pragma once
// Box record of a study-cycle dashboard snapshot; every date is stored as epoch milliseconds and
// every list of records as a list of positional rows.

#include "core/db/type_adapter.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

class StudyCycleDashboardAdapter : public TypedAdapter<StudyCycleDashboardSnapshot> {
 public:
  static constexpr int kTypeId = 5;
  int typeId() const override { return kTypeId; }
  StudyCycleDashboardSnapshot readRecord(FrameReader& reader) const override;
  void writeRecord(FrameWriter& writer, const StudyCycleDashboardSnapshot& s) const override;
};

}  // namespace pexaro
