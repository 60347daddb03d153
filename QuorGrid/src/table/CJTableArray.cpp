// The title list file, which also takes a table file or one title template.
#include "QuorGrid/CJTableArray.h"

#include "TableFile.h"

int CJTableArray::SaveFile(const std::string& sPath) {
  return quorgrid::SaveRecordFile(sPath, quorgrid::kTitleListKind,
                                  [this](plat::CArchive& ar) { return ESerialize(ar); });
}

int CJTableArray::ReadFile(const std::string& sPath) {
  CJTableArray loaded;
  const int ok = quorgrid::LoadRecordFile(
      sPath, {quorgrid::kTitleListKind, quorgrid::kTableFileKind, quorgrid::kTitleTemplateKind},
      [&loaded](plat::CArchive& ar, const quorgrid::FileKind& kind) {
        if (kind.bytes[0] == quorgrid::kTitleListKind.bytes[0])
          return loaded.ESerialize(ar);
        // A table or a template becomes a list of one template with default title
        // fields (a template's own fields after its table are not read).
        CTableTitleParam title;
        if (!title.CTableParam::ESerialize(ar, 0)) return 0;
        loaded.Add(title);
        return 1;
      });
  if (!ok) return 0;
  data_.swap(loaded.data_);
  m_sTag.swap(loaded.m_sTag);
  return 1;
}
