// The blink record and the blinker's look-ups; the blinking itself lives with the highlight.
#include <algorithm>
#include <cctype>
#include <string>

#include "QuorCADStd/CAcEntRad.h"
#include "cadhost/acdbads.h"

CAcEntRadInfo::CAcEntRadInfo() { Init(); }

void CAcEntRadInfo::Init() {
  // A fresh record already counts one reference, so the first repeat found by AddEntRef brings it
  // to 2.
  m_nRef = 1;
  m_name[0] = m_name[1] = 0;
  m_nId = 0;
  m_nShown = 0;
  m_nTime = 0;
  m_nStart = 0;
  m_nColor = 0;
  m_nOldColor = 0;
  m_sLineType.clear();
  m_sOldLineType.clear();
  m_dWidth = 0;
  m_dOldWidth = 0;
  m_nType = kOther;
}

CAcEntRad::CAcEntRad() = default;

CAcEntRad::~CAcEntRad() = default;

// Matches both words of the entity name. A hit sets index and returns the raised count, 2 or more;
// a miss returns 1, leaves index untouched and stores no record, so only a result above 1 makes
// index usable.
int CAcEntRad::AddEntRef(const ads_name name, int& index) {
  for (std::size_t i = 0; i < m_infos.size(); ++i) {
    CAcEntRadInfo& info = m_infos[i];
    if (info.m_name[0] == name[0] && info.m_name[1] == name[1]) {
      index = static_cast<int>(i);
      return ++info.m_nRef;
    }
  }
  return 1;
}

CAcEntRadInfo::EntType CAcEntRad::GetEntType(const ads_name name) {
  resbuf* list = acdbEntGet(name);
  if (!list) return CAcEntRadInfo::kOther;
  std::string type;
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 0 && rb->resval.rstring) {
      type = rb->resval.rstring;
      break;
    }
  // The type name has been copied into a string by now, because releasing the list also frees the
  // text it points to.
  acutRelRb(list);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (type == "INSERT") return CAcEntRadInfo::kBlockRef;
  if (type == "LWPOLYLINE" || type == "POLYLINE") return CAcEntRadInfo::kPolyline;
  return CAcEntRadInfo::kOther;
}
