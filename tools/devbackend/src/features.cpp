#include "question_bank.h"
#include "registry.h"

namespace devbackend {

void registerUserProfile(Registry& registry);
void registerAccountDeletion(Registry& registry);
void registerAcquisition(Registry& registry);
void registerSignInPages(Registry& registry);

// Each feature that calls the backend adds its tables, procedures and seed rows here, e.g.
//   registerAccountStatus(registry);
void registerFeatures(Registry& registry) {
  registerUserProfile(registry);
  registerAccountDeletion(registry);
  registerSignInPages(registry);
  registerQuestionBank(registry);
  registerAcquisition(registry);
}

}  // namespace devbackend
