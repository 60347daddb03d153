// The stored orbit view: defaults, comparison, record, text form and fitting a box.
#include "QuorView/JCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JRect.h"
#include "platform/Archive.h"
#include "platform/NumText.h"

// Construction and Reset both go through Init, so a new camera and a reset one hold the same
// values.
JCamera::JCamera() { Init(); }

JCamera::JCamera(const JCamera& other) = default;

// Copies member by member, so a new field must be added here by hand, while the defaulted copy
// constructor picks it up by itself.
JCamera& JCamera::operator=(const JCamera& other) {
  if (this == &other) return *this;
  m_ptTarget = other.m_ptTarget;
  m_vRotate = other.m_vRotate;
  m_vPan = other.m_vPan;
  m_nAction = other.m_nAction;
  m_dDistance = other.m_dDistance;
  m_bAntiAliasing = other.m_bAntiAliasing;
  m_bOption = other.m_bOption;
  return *this;
}

JCamera::~JCamera() = default;

void JCamera::Init() {
  m_ptTarget = JPoint3d(0, 0, 0);
  m_vRotate = JVector(-45, -45, 0, 0);
  m_vPan = JVector(0, 0, 0, 0);
  m_nAction = 0;
  m_dDistance = 1000;
  m_bAntiAliasing = 1;
  m_bOption = 0;
}

void JCamera::Reset() { Init(); }

// Compares the view and the action only: cameras that differ just in m_bAntiAliasing or m_bOption
// count as equal, here and in operator==.
int JCamera::operator!=(const JCamera& other) const {
  if (m_ptTarget != other.m_ptTarget) return 1;
  // Distances within 1e-5 are the same, so 1000 and 1000.000001 do not make two cameras differ.
  if (std::fabs(m_dDistance - other.m_dDistance) > 1e-5) return 1;
  if (m_vRotate != other.m_vRotate || m_vPan != other.m_vPan) return 1;
  return m_nAction != other.m_nAction ? 1 : 0;
}

int JCamera::operator==(const JCamera& other) const { return *this != other ? 0 : 1; }

// One method for both directions; the load branch must read the fields in exactly the order the
// store branch writes them.
int JCamera::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kVersion);
    if (!m_ptTarget.ESerialize(ar)) return 0;
    ar << m_dDistance;
    if (!m_vRotate.ESerialize(ar) || !m_vPan.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nAction) << static_cast<int32_t>(m_bAntiAliasing)
       << static_cast<int32_t>(m_bOption);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  // A version outside 0 to kVersion is refused before any member has changed.
  if (version < 0 || version > kVersion) return 0;
  if (!m_ptTarget.ESerialize(ar)) return 0;
  ar >> m_dDistance;
  if (!m_vRotate.ESerialize(ar) || !m_vPan.ESerialize(ar)) return 0;
  int32_t action = 0;
  ar >> action;
  m_nAction = action;
  // Version 0 records end after the action, so both flags then keep the values the object already
  // had.
  if (version >= 1) {
    int32_t aa = 0, option = 0;
    ar >> aa >> option;
    m_bAntiAliasing = aa;
    m_bOption = option;
  }
  return 1;
}

std::string JCamera::GetDataToString(const std::string& sep) const {
  const std::string s = sep.empty() ? std::string(",") : sep;
  std::string text = m_ptTarget.GetDataToString(",");
  text += s + m_vRotate.GetDataToString(",");
  text += s + m_vPan.GetDataToString(",");
  text += s + CStringOpr::TrimZero(m_dDistance, -1, 1);
  text += s + CStringOpr::TrimZero(m_nAction, -1, 1);
  text += s + CStringOpr::TrimZero(m_bAntiAliasing, -1, 1);
  text += s + CStringOpr::TrimZero(m_bOption, -1, 1);
  return text;
}

// Parts are taken by position, in the order GetDataToString writes them. A short text is accepted:
// members without a part stay as they are, and the answer is still 1.
int JCamera::SetDataByString(const std::string& text, const std::string& sep) {
  const std::string s = sep.empty() ? std::string(",") : sep;
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, s, parts);
  const std::size_t n = parts.size();
  if (n > 0) m_ptTarget.SetDataByString(parts[0], ",");
  if (n > 1) m_vRotate.SetDataByString(parts[1], ",");
  if (n > 2) m_vPan.SetDataByString(parts[2], ",");
  if (n > 3) m_dDistance = plat::CStrtod(parts[3].c_str(), nullptr);
  if (n > 4) m_nAction = static_cast<int>(std::strtol(parts[4].c_str(), nullptr, 10));
  // Flags are normalised to 0 or 1: "5" gives 1, while "-1" or text without a number gives 0.
  if (n > 5) m_bAntiAliasing = std::strtol(parts[5].c_str(), nullptr, 10) > 0 ? 1 : 0;
  if (n > 6) m_bOption = std::strtol(parts[6].c_str(), nullptr, 10) > 0 ? 1 : 0;
  return 1;
}

void JCamera::FitView(JBoundingBox& caller, JRect& rect) {
  const CRect rc = rect.GetCRect();
  const double w = std::abs(static_cast<double>(rc.right) - rc.left);
  const double h = std::abs(static_cast<double>(rc.bottom) - rc.top);
  // An empty rectangle leaves the camera untouched and keeps the divisions below away from zero.
  if (w == 0 || h == 0) return;
  // Scaled on a copy: callers reuse their box for the next fit.
  JBoundingBox box = caller;
  box.ptMin.x *= 1000, box.ptMin.y *= 1000, box.ptMin.z *= 1000;
  box.ptMax.x *= 1000, box.ptMax.y *= 1000, box.ptMax.z *= 1000;
  m_ptTarget = box.Center();
  const double dx = box.x(), dy = box.y();
  // A box flat in x or y keeps the old distance, but the target has already moved to its centre.
  if (std::fabs(dx) < 1e-8 || std::fabs(dy) < 1e-8) return;
  // The distance is half the extent to be shown along the rectangle's shorter side. For a 200 by
  // 100 rectangle with dx 400 and dy 100, it is max(50, 200 / 200 * 100) = 100.
  if (w > h)
    m_dDistance = std::max(dy / 2, dx / 2 / w * h);
  else
    m_dDistance = std::max(dx / 2, dy / 2 / h * w);
}

JCameraArray::JCameraArray() = default;
JCameraArray::JCameraArray(const JCameraArray& other) : plat::CArray<JCamera, const JCamera&>() {
  *this = other;
}
JCameraArray& JCameraArray::operator=(const JCameraArray& other) {
  if (this != &other) data_ = other.data_;
  return *this;
}
JCameraArray::~JCameraArray() = default;
void JCameraArray::Reset() { RemoveAll(); }

int JCameraArray::operator==(const JCameraArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i] != other[i]) return 0;
  return 1;
}
int JCameraArray::operator!=(const JCameraArray& other) const { return *this == other ? 0 : 1; }

int JCameraArray::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    // This 0 is the version of the list itself; each camera writes its own after it.
    ar << int32_t{0} << static_cast<int32_t>(GetSize());
    for (JCamera& c : data_)
      if (!c.ESerialize(ar)) return 0;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  // Comes after the version test, so an unknown version keeps the old list, while a negative count
  // leaves it empty.
  RemoveAll();
  int32_t count = 0;
  ar >> count;
  if (count < 0) return 0;
  // Must stay ahead of SetSize, so the count is checked before the list is sized from it.
  ar.CheckCount(static_cast<uint64_t>(count), JCamera::kArchiveRecordMinBytes);
  SetSize(count);
  for (int i = 0; i < count; ++i) {
    JCamera c;
    // A refused record ends the read with the list already at count items, only those before i
    // filled in.
    if (!c.ESerialize(ar)) return 0;
    data_[static_cast<std::size_t>(i)] = c;
  }
  return 1;
}
