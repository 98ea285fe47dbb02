#pragma once
// A formula's TeX source as one line of plain text, for the places that show a statement without
// typesetting it (one-line previews): "x^2 = 4" reads "x² = 4", "\ce{H2O}" reads "H₂O",
// "35\ ^\circ\text{C}" reads "35 °C". Commands it does not know leave their arguments only.

#include <string>
#include <string_view>

namespace pexaro {

std::string formulaPlainText(std::string_view tex);

}  // namespace pexaro
