#include "QuorFrame/JAction.h"

#include "QuorFrame/JActionArray.h"
#include "ScriptArchive.h"
#include "platform/Archive.h"

using quorscript::SerializeText;
using quorscript::SerializeTextList;
using quorscript::SerializeValue;

JAction::JAction() { Reset(); }

JAction::JAction(const JAction& other) { *this = other; }

JAction& JAction::operator=(const JAction& other) {
  if (this == &other) return *this;
  Reset();
  m_sName = other.m_sName;
  m_nKind = other.m_nKind;
  m_bDragLast = other.m_bDragLast;
  m_bDragDraw = other.m_bDragDraw;
  m_bGrips = other.m_bGrips;
  m_b2D3D = other.m_b2D3D;
  m_bPreviewOnly = other.m_bPreviewOnly;
  m_bOwnOutput = other.m_bOwnOutput;
  m_sPath = other.m_sPath;
  m_sText = other.m_sText;
  m_bPriority = other.m_bPriority;
  m_sValue = other.m_sValue;
  m_asCode = other.m_asCode;
  return *this;
}

JAction::~JAction() = default;

void JAction::Reset() {
  m_sName = "绘制";
  m_nKind = kDrawing;
  m_bDragLast = 1;
  m_bDragDraw = 0;
  m_bGrips = 0;
  m_b2D3D = 0;
  m_bPreviewOnly = 0;
  m_bOwnOutput = 0;
  m_sPath.clear();
  m_sText.clear();
  m_bPriority = 0;
  m_sValue.clear();
  m_asCode.clear();
}

int JAction::operator==(const JAction& other) const {
  return m_sName == other.m_sName && m_nKind == other.m_nKind && m_bDragLast == other.m_bDragLast &&
                 m_bDragDraw == other.m_bDragDraw && m_bGrips == other.m_bGrips && m_b2D3D == other.m_b2D3D &&
                 m_bPreviewOnly == other.m_bPreviewOnly && m_bOwnOutput == other.m_bOwnOutput &&
                 m_sPath == other.m_sPath && m_sText == other.m_sText && m_asCode == other.m_asCode
             ? 1
             : 0;
}

int JAction::ESerialize(plat::CArchive& ar) {
  int32_t version = 0;
  SerializeValue(ar, version);
  if (ar.IsLoading() && version != 0) return 0;
  SerializeText(ar, m_sName);
  int32_t ints[7] = {m_nKind, m_bDragLast, m_bDragDraw, m_bGrips, m_b2D3D, m_bPreviewOnly, m_bOwnOutput};
  for (int32_t& v : ints) SerializeValue(ar, v);
  if (ar.IsLoading()) {
    m_nKind = ints[0];
    m_bDragLast = ints[1];
    m_bDragDraw = ints[2];
    m_bGrips = ints[3];
    m_b2D3D = ints[4];
    m_bPreviewOnly = ints[5];
    m_bOwnOutput = ints[6];
  }
  SerializeText(ar, m_sPath);
  SerializeText(ar, m_sText);
  int32_t priority = m_bPriority;
  SerializeValue(ar, priority);
  m_bPriority = priority;
  SerializeText(ar, m_sValue);
  SerializeTextList(ar, m_asCode);
  return 1;
}

std::string JAction::GetFunAddress() const {
  if (m_asCode.empty()) return {};
  const std::string& first = m_asCode[0];
  if (first.compare(0, 3, "***") != 0) return {};
  return first.substr(3);
}

// ---- JActionArray ----

int JActionArray::GetActByView(int view, int oneBased) const {
  if (oneBased && --view < 0) view = 0;
  int n = -1;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i).IsView() && ++n == view) return i;
  return 0;
}

int JActionArray::GetViewByAct(int act, int oneBased) const {
  if (act < 0 || act >= GetSize()) return 0;
  int count = oneBased ? 0 : -1;
  int reached = count;
  for (int i = 0; i <= act; ++i) {
    if (GetAt(i).IsView()) ++count;
    reached = count;
  }
  return reached;
}

int JActionArray::GetActByButton(int button) const {
  int n = -1;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i).HasButton() && ++n == button) return i;
  return 0;
}

int JActionArray::GetButtonByAct(int act) const {
  if (act < 0 || act >= GetSize()) return 0;
  int count = 0;
  for (int i = 0; i <= act; ++i)
    if (GetAt(i).HasButton()) ++count;
  return count - 1;
}

int JActionArray::FindByName(const std::string& name, int def) const {
  for (int i = 0; i < GetSize(); ++i)
    if (quorscript::EqualNoCase(GetAt(i).m_sName, name)) return i;
  return def;
}
