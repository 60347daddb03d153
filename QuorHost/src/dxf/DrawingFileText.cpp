#include "cadhost/DrawingFileText.h"

#include <string_view>

#include "QuorDxf/DxfText.h"
#include "cadhost/AcDbDatabase.h"

// Files from R2007 on hold UTF-8. Older ones keep ASCII as it is and put other texts into
// the code page the drawing was read or saved in (1252 for a new one), with escapes for
// characters the page lacks.
std::size_t cadhostDrawingFileTextBytes(const char* utf8, const AcDbDatabase* db) {
  if (!utf8) return 0;
  const std::string_view v(utf8);
  for (unsigned char c : v)
    if (c >= 0x80) {
      if (!db) db = acdbHostApplicationServices()->workingDatabase();
      if (db && db->cadhostFileVersion() >= dxfcodec::kFirstUtf8Version) return v.size();
      const std::string page = db && !db->cadhostFileCodePage().empty() ? db->cadhostFileCodePage() : "ANSI_1252";
      return dxfcodec::EncodeText(v, page).size();
    }
  return v.size();
}
