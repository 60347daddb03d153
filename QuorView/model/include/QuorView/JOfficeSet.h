#pragma once
// Excel settings of the suite and the mapping between Excel's alignment constants and
// the drawing's alignment codes (horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 middle, 2 bottom).
#include "QuorView/CExcelSetup.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JOfficeSet {
 public:
  virtual ~JOfficeSet();

  // Excel's alignment constants.
  static constexpr long kLeft = -4131, kCenter = -4108, kRight = -4152, kGeneral = 1,
                        kTop = -4160, kBottom = -4107;

  // The defaults, overridden by the section "FKEY_EXCEL_CFG" of the suite's
  // configuration file.
  static CExcelSetup GetExcelSetup();
  static int GetJHAlign(long excel);
  static int GetJVAlign(long excel);
  static long GetEHAlign(int code);
  static long GetEVAlign(int code);
};
