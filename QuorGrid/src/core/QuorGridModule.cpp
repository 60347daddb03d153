// The table model and grid library. At load it lends the office layer its formula engine,
// so that workbook results a file does not hold are computed wherever workbooks are read.
#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/QuorGridExport.h"
#include "platform/OfficeExcel.h"

namespace {

struct InstallCalculator {
  InstallCalculator() { plat::office::SetFormulaCalculator(&CTableOffice::CalcSheetExpression); }
  ~InstallCalculator() {
    if (plat::office::GetFormulaCalculator() == &CTableOffice::CalcSheetExpression)
      plat::office::SetFormulaCalculator(nullptr);
  }
} g_installCalculator;

}  // namespace
