#pragma once

#include <string>

namespace pexaro {

// A question tag as a readable label: "analise-combinatoria" gives "Análise combinatória",
// "mdc_e_mmc" gives "MDC e MMC". A tag without words is returned as given.
std::string tagLabel(const std::string& tag);

}  // namespace pexaro
