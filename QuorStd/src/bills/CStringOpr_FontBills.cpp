#include "QuorStd/BillRecord.h"
#include "QuorStd/CStringOpr.h"

int CStringOpr::GetRegisterFontFile(BillRecord& record) {
  std::vector<FontFace> faces;
  if (!GetRegisterFontFile(faces)) return 0;
  record.reserve(record.size() + faces.size());
  for (FontFace& f : faces) record.push_back(BillItem(f.face, f.file, f.kind));
  return 1;
}
