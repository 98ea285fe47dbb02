/*
 * Looks up the texts, icon and colours of an export format in a fixed table.
 */
#include "features/exports/export_format.h"

namespace pexaro {

const ExportFormatInfo& exportFormatInfo(ExportFormat format) {
  // The enum value is the index, so the rows must keep the order of ExportFormat: excel is 1 and
  // gets the second row.
  static const ExportFormatInfo kInfo[] = {
      {"Imagem", "Story visual com gráficos e estatísticas", 0xE31C, 0x8B45A3, 0x8B45A3, 0xAB68C4,
       "Gerar imagem"},
      {"Excel (XLSX)", "Planilha com resumo, gráficos e sessões detalhadas", 0xE326, 0x4CAF50,
       0x4CAF50, 0x4CAF50, "Gerar Excel"},
      {"Texto (TXT)", "Texto formatado pronto para copiar e colar", 0xE0CC, 0x29B6F6, 0x29B6F6,
       0x0F5BA8, "Gerar texto"},
      {"JSON", "Dados estruturados com metadados completos", 0xE36A, 0xECC855, 0xECC855, 0xD4A017,
       "Gerar JSON"},
  };
  return kInfo[static_cast<int>(format)];
}

}  // namespace pexaro
