/*
 * Keeps the licence notices of the bundled art and fonts in one list that is filled on request and
 * read by reference. registerThirdPartyLicenses has to run before licenseNotices has anything to
 * show; until then the list is empty.
 */
#include "core/app/licenses.h"

namespace pexaro {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<LicenseNotice>& licenseRegistry() {
  static std::vector<LicenseNotice> notices;
  return notices;
}

}  // namespace

void registerThirdPartyLicenses() {
  auto& notices = licenseRegistry();
  // A filled list means the notices are already there, so a second call adds no duplicates.
  if (!notices.empty()) return;
  notices.push_back({{"Micah (DiceBear)"},
                     "Ilustrações de avatar no estilo \"Micah\", de Micah Lanier.\n"
                     "A obra ilustrada é licenciada sob CC BY 4.0 "
                     "(https://creativecommons.org/licenses/by/4.0/).\n"
                     "Os desenhos foram adaptados: o editor de avatar os combina e recolore."});
  notices.push_back({{"Font Awesome Free"},
                     "Fonte de ícones Font Awesome Free 6 (estilos sólido e regular), de "
                     "Fonticons, Inc., usada nos destaques da Carta Pexaro.\n"
                     "Licenciada sob a SIL Open Font License 1.1 "
                     "(https://openfontlicense.org)."});
  notices.push_back({{"Roboto"},
                     "Fonte Roboto (subconjunto latino), usada como fonte reserva.\n"
                     "Licenciada sob a Apache License 2.0 "
                     "(https://www.apache.org/licenses/LICENSE-2.0)."});
}

const std::vector<LicenseNotice>& licenseNotices() {
  return licenseRegistry();
}

}  // namespace pexaro
