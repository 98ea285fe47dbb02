#include "question_bank.h"
#include "registry.h"

namespace devbackend {

// Each feature that calls the backend adds its tables, procedures and seed rows here, e.g.
//   registerAccountStatus(registry);
void registerFeatures(Registry& registry) {
  registerQuestionBank(registry);
}

}  // namespace devbackend
