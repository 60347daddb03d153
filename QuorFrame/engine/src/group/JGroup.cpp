#include "QuorFrame/JGroup.h"

#include <cstdint>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageRecord.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JVector.h"
#include "platform/Archive.h"
#include "platform/Encoding.h"

PLAT_IMPLEMENT_SERIAL(JGroup, JImage, 1)

namespace {

JImage* NewGroup() { return new JGroup; }

std::vector<const JImage*> PointersOf(const JImageArray& list) {
  std::vector<const JImage*> out;
  out.reserve(static_cast<std::size_t>(list.GetSize()));
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
  return out;
}

}  // namespace

EntityGroupMembers::~EntityGroupMembers() = default;

JGroup::JGroup() = default;

JGroup::JGroup(JPoint3d pos, JQuat rotate, JPoint3d scale, JQuat scaleOrient)
    : m_ptPos(pos), m_ptScale(scale), m_qRotate(rotate), m_qScaleOrient(scaleOrient) {}

JGroup::JGroup(const JGroup& other) : JImage(other), EntityGroupMembers() { *this = other; }

JGroup::~JGroup() { Reset(); }

JGroup& JGroup::operator=(const JGroup& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_aChildren = other.m_aChildren;
  m_sName = other.m_sName;
  m_sKind = other.m_sKind;
  m_ptPos = other.m_ptPos;
  m_ptCenter = other.m_ptCenter;
  m_ptScale = other.m_ptScale;
  m_qRotate = other.m_qRotate;
  m_qScaleOrient = other.m_qScaleOrient;
  m_billRecord = other.m_billRecord;
  m_matTransform = other.m_matTransform;
  m_aRender = other.m_aRender;
  // The copied render list stands for the copied children.
  m_renderedFrom = PointersOf(m_aChildren);
  return *this;
}

void JGroup::cloneData(JGroup* target, int deep) const {
  if (!target || target == this) return;
  JImage::cloneData(target);
  target->JImage::operator=(*this);
  target->m_sName = m_sName;
  target->m_sKind = m_sKind;
  target->m_ptCenter = m_ptCenter;
  target->m_ptPos = m_ptPos;
  target->m_ptScale = m_ptScale;
  target->m_billRecord = m_billRecord;
  target->m_qRotate = m_qRotate;
  target->m_qScaleOrient = m_qScaleOrient;
  if (deep) {
    target->m_aChildren = m_aChildren;
    target->m_aRender = m_aRender;
    target->m_renderedFrom = PointersOf(target->m_aChildren);
  }
  target->m_matTransform = m_matTransform;
}

JImage* JGroup::clone() const {
  auto* g = new JGroup;
  cloneData(g, 1);
  return g;
}

JImageArray JGroup::explode() {
  JImageArray out;
  for (int i = 0; i < m_aChildren.GetSize(); ++i) {
    JImage* child = m_aChildren.GetAt(i);
    if (!child) continue;
    JImageArray parts = child->explode();
    out.Append(parts);
  }
  return out;
}

std::string JGroup::IsA() const { return desc(); }

std::string JGroup::IsB() const { return "GROUP"; }

void JGroup::Reset() {
  m_aChildren.Reset();
  m_aRender.Reset();
  m_renderedFrom.clear();
  m_matTransform.Identity();
  m_ptPos = JPoint3d();
  m_ptScale = JPoint3d(1, 1, 1);
  m_qRotate = JQuat();
  m_qScaleOrient = JQuat();
  // What was derived from the children is gone with them.
  m_Box.clear();
  ReleaseDisplayList();
}

int JGroup::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 1;
  for (int i = 0; i < m_aChildren.GetSize(); ++i)
    if (JImage* child = m_aChildren.GetAt(i)) child->Draw(dc, origin, scale, colourOption);
  return 1;
}

int JGroup::DrawBlock(plat::CDC*, JPoint3d, JImageArray*, double, int) { return 1; }

int JGroup::GetFaceCount() {
  int n = 0;
  for (int i = 0; i < m_aChildren.GetSize(); ++i)
    if (JImage* child = m_aChildren.GetAt(i)) n += child->GetFaceCount();
  return n;
}

void JGroup::Render(JPoint3d, JBoundingBox& box, unsigned long flags, int colourOption) {
  if (m_aChildren.GetSize() == 0) return;
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  const bool ownList = m_nDisplayList != -100;
  // BeginList hands the list the group had back before it makes the new one.
  if (ownList && !r->BeginList(m_nDisplayList)) return;
  for (int i = 0; i < m_aChildren.GetSize(); ++i) {
    JImage* child = m_aChildren.GetAt(i);
    if (!child) continue;
    // A child that had a list of its own gives it up: from now on it lives in ours.
    child->ReleaseDisplayList();
    child->m_nDisplayList = -100;
    child->Render(JPoint3d(), box, flags, colourOption);
  }
  if (ownList) r->EndList();
}

bool JGroup::RenderStale() const {
  const int n = m_aChildren.GetSize();
  if (static_cast<std::size_t>(n) != m_renderedFrom.size()) return true;
  for (int i = 0; i < n; ++i)
    if (m_aChildren.GetAt(i) != m_renderedFrom[static_cast<std::size_t>(i)]) return true;
  return false;
}

void JGroup::SyncRender() {
  if (RenderStale()) SetRender();
}

void JGroup::SetRender() {
  m_aRender.Reset();
  m_Box.clear();
  m_renderedFrom = PointersOf(m_aChildren);
  const JMatrix placement = getMatrix();
  for (int i = 0; i < m_aChildren.GetSize(); ++i) {
    JImage* child = m_aChildren.GetAt(i);
    if (!child) continue;
    // Groups of every kind answer "GROUP" from IsB; their own render lists stand for them.
    if (child->IsB() == "GROUP") continue;
    JImage* copy = child->clone();
    if (!copy) continue;
    copy->transformBy(placement);
    m_aRender.SetAtGrow(m_aRender.GetSize(), copy);
  }
}

void JGroup::ChildrenChanged() {
  SetRender();
  ReleaseDisplayList();
}

JBoundingBox JGroup::GetBox() {
  SyncRender();
  if (m_Box.isValid(0.0)) return m_Box;
  if (m_aRender.GetSize() > 0) {
    m_Box.clear();
    for (int i = 0; i < m_aRender.GetSize(); ++i) {
      JImage* e = m_aRender.GetAt(i);
      if (!e || e->m_sGUID == m_sGUID) continue;
      m_Box.AddBox(e->GetBox());
    }
  }
  return m_Box;
}

void JGroup::RenderSelect(JPoint3d origin, JBoundingBox& box, unsigned long flags) {
  SyncRender();
  for (int i = 0; i < m_aRender.GetSize(); ++i) {
    JImage* e = m_aRender.GetAt(i);
    if (!e) continue;
    e->RenderSelect(origin, box, flags);
    e->m_nSelectColor = m_nSelectColor;
  }
}

void JGroup::SetSelect(int selected) {
  SyncRender();
  for (int i = 0; i < m_aRender.GetSize(); ++i) {
    JImage* e = m_aRender.GetAt(i);
    if (!e) continue;
    e->SetSelect(selected);
    e->m_nSelectColor = m_nSelectColor;
  }
}

std::string JGroup::GetDataToString() { return std::string(); }

int JGroup::SetDataByString(const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, "=|=", parts);
  return parts.empty() ? 0 : 1;
}

int JGroup::transformBy(const JMatrix& m) {
  ReleaseDisplayList();
  for (int i = 0; i < m_aChildren.GetSize(); ++i)
    if (JImage* child = m_aChildren.GetAt(i)) child->transformBy(m);
  m_matTransform *= m;
  SetRender();
  return 0;
}

void JGroup::SetDatabase(JDatabase* db) {
  for (int i = 0; i < m_aChildren.GetSize(); ++i)
    if (JImage* child = m_aChildren.GetAt(i)) child->SetDatabase(db);
  m_pDatabase = db;
}

void JGroup::MoveTo(const JRect&) {}

void JGroup::MoveHandleTo(int, JPoint3d) {}

std::vector<JImage*> JGroup::GroupMembers() {
  std::vector<JImage*> out;
  for (int i = 0; i < m_aChildren.GetSize(); ++i)
    if (JImage* child = m_aChildren.GetAt(i)) out.push_back(child);
  return out;
}

void JGroup::RxInit() { JDatabase::newJImageRxClass(desc(), &NewGroup); }

// ---- placement ----

JMatrix JGroup::getMatrix() const {
  JVector t(m_ptPos);
  JVector s(m_ptScale);
  JQuat r = m_qRotate;
  JQuat so = m_qScaleOrient;
  return JMatrix(t, r, s, so);
}

void JGroup::setMatrix(const JMatrix& m) {
  JVector t, s;
  m.decompose(t, m_qRotate, s, m_qScaleOrient);
  m_ptPos = JPoint3d(t.x, t.y, t.z);
  m_ptScale = JPoint3d(s.x, s.y, s.z);
  SetRender();
}

JMatrix JGroup::getMatrix(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d) {
  JQuat q;
  q.makeRotate(-d.x, JVector(1, 0, 0, 0), -d.y, JVector(0, 1, 0, 0), -d.z, JVector(0, 0, 1, 0));
  JMatrix rot;
  rot.setRotate(q);
  JMatrix scale;
  scale.Scaling(JVector(c.x, c.y, c.z, 0));
  const JPoint3d t = a + b;
  JMatrix first, last;
  first.Translation(rot * t - b);
  last.Translation(t - scale * t);
  return first * rot * scale * last;
}

void JGroup::setMatrix(const JMatrix& m, JPoint3d c, JPoint3d& pos, JPoint3d& rot,
                       JPoint3d& scale) {
  JVector t, s;
  JQuat q, so;
  m.decompose(t, q, s, so);
  JMatrix r;
  r.setRotate(q);
  pos = JPoint3d(t.x, t.y, t.z) + r * c - c;
  double angle = 0;
  JVector axis;
  q.getRotate(angle, axis);
  rot = JPoint3d(axis.x * angle, axis.y * angle, axis.z * angle);
  scale = JPoint3d(s.x, s.y, s.z);
}

// ---- value keys shared by the group kinds ----

std::string JGroup::KeyHead(const std::string& key, std::string* tail) {
  const std::size_t comma = key.find(',');
  if (tail) *tail = comma == std::string::npos ? std::string() : key.substr(comma + 1);
  return comma == std::string::npos ? key : key.substr(0, comma);
}

std::string JGroup::RotationText(const JQuat& q) {
  double angle = 0;
  JVector axis(0, 0, 1, 0);
  q.getRotate(angle, axis);
  axis.w = angle;
  return axis.GetRotateData(",");
}

JQuat JGroup::RotationFromText(const std::string& text) {
  JVector v(0, 0, 1, 0);
  v.SetRotateData(text, ",");
  JQuat q;
  q.makeRotate(v.w, v);
  return q;
}

bool JGroup::GetPlacementValue(const std::string& head, std::string& value) {
  const auto is = [&head](const char* word) { return plat::CompareNoCase(head, word) == 0; };
  if (is("GUID"))
    value = m_sGUID;
  else if (is("Ins"))
    value = m_ptPos.GetDataToString(",", 0, std::string());
  else if (is("Cen"))
    value = m_ptCenter.GetDataToString(",", 0, std::string());
  else if (is("Rot"))
    value = RotationText(m_qRotate);
  else if (is("Scl"))
    value = m_ptScale.GetDataToString(",", 0, std::string());
  else if (is("So"))
    value = RotationText(m_qScaleOrient);
  else if (is("validImage"))
    value = GetBox().isValid(0.0) ? "1" : "0";
  else
    return false;
  return true;
}

bool JGroup::SetPlacementValue(const std::string& head, const std::string& value) {
  const auto is = [&head](const char* word) { return plat::CompareNoCase(head, word) == 0; };
  if (is("GUID"))
    m_sGUID = value;
  else if (is("Ins"))
    m_ptPos.SetDataByString(value, ",");
  else if (is("Cen"))
    m_ptCenter.SetDataByString(value, ",");
  else if (is("Rot"))
    m_qRotate = RotationFromText(value);
  else if (is("Scl"))
    m_ptScale.SetDataByString(value, ",");
  else if (is("So"))
    m_qScaleOrient = RotationFromText(value);
  else
    return false;
  return true;
}

// ---- records ----

int JGroup::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{kEntityRecordWord};
    return ESerialize(ar, 1);
  }
  int32_t word = 0;
  ar >> word;
  if (word == kEntityRecordWord) return ESerialize(ar, 1);
  // Older files stored a group in a list as its bare entity record, without children.
  if (word >= 0) return ReadImageRecordAfterVersion(*this, ar, word);
  return 0;
}

int JGroup::ESerialize(plat::CArchive& ar, int withChildren) {
  using quorview::ReadArchiveText;
  using quorview::WriteArchiveText;
  // A base record that failed leaves the stream at an unknown place: nothing after it
  // can be trusted.
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    ar << int32_t{kGroupVersion};
    WriteArchiveText(ar, m_sName);
    WriteArchiveText(ar, m_sKind);
    if (withChildren) {
      if (!m_aChildren.ESerialize(ar, nullptr)) return 0;
    } else {
      JImageArray none;
      if (!none.ESerialize(ar, nullptr)) return 0;
    }
    if (!m_ptPos.ESerialize(ar) || !m_ptCenter.ESerialize(ar) || !m_ptScale.ESerialize(ar))
      return 0;
    if (!m_billRecord.ESerialize(ar)) return 0;
    if (!m_matTransform.ESerialize(ar)) return 0;
    if (!m_qRotate.ESerialize(ar) || !m_qScaleOrient.ESerialize(ar)) return 0;
    return 1;
  }

  int32_t version = 0;
  ar >> version;
  if (version < 0) return 0;
  m_sName = ReadArchiveText(ar);
  if (version >= 2) m_sKind = ReadArchiveText(ar);
  // Read apart from the database: the children's GUIDs and positions are no ids of it.
  if (!m_aChildren.ESerialize(ar, nullptr)) return 0;
  if (m_pDatabase)
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
      if (JImage* child = m_aChildren.GetAt(i)) child->SetDatabase(m_pDatabase);
  if (!m_ptPos.ESerialize(ar) || !m_ptCenter.ESerialize(ar) || !m_ptScale.ESerialize(ar)) return 0;
  if (version <= 2) {
    JPoint3d retired;
    if (!retired.ESerialize(ar)) return 0;
  }
  if (!m_billRecord.ESerialize(ar)) return 0;
  if (version >= 1 && !m_matTransform.ESerialize(ar)) return 0;
  if (version >= 3 && (!m_qRotate.ESerialize(ar) || !m_qScaleOrient.ESerialize(ar))) return 0;
  SetRender();
  ReleaseDisplayList();
  return 1;
}
