#pragma once
// Where a finished PDF goes: the printing plugin's print dialog with preview, or the stand-in a
// test installs.

#include <memory>
#include <string>

#include "core/async/task.h"

namespace pexaro {

class PdfPreview {
 public:
  virtual ~PdfPreview() = default;
  // Completes when the dialog has finished; fails when it cannot be shown.
  virtual Task<void> show(std::string bytes, std::string documentName) = 0;
};
// None: the printing plugin.
void setPdfPreview(std::shared_ptr<PdfPreview> preview);
// The one installed, else the printing plugin's.
std::shared_ptr<PdfPreview> pdfPreview();

}  // namespace pexaro
