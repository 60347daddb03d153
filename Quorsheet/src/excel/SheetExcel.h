#pragma once
// The worksheet reader behind the plug-in's imports and refreshes. Private to the plug-in.
#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "platform/OfficeExcel.h"

namespace sheetexcel {

// The used range of the sheet (or the link's range inside it) as a table: 1 read, 0
// failed, -1 cancelled in the progress window; out changes only on 1.
int ReadSheet(plat::office::Worksheet& sheet, const CLinkExcelInfo* link, CTableParam& out);

}  // namespace sheetexcel
