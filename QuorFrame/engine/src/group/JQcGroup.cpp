#include "QuorFrame/JQcGroup.h"

#include <cstdint>
#include <cstdlib>

#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "platform/Archive.h"
#include "platform/Encoding.h"

PLAT_IMPLEMENT_SERIAL(JQcGroup, JGroup, 1)

namespace {

JImage* NewQcGroup() { return new JQcGroup; }

bool Is(const std::string& head, const char* word) { return plat::CompareNoCase(head, word) == 0; }

}  // namespace

JQcGroup::JQcGroup() = default;

JQcGroup::JQcGroup(const std::string& file, JPoint3d pos, JQuat rotate, JPoint3d scale,
                   JQuat scaleOrient) {
  ReadFile(file);
  m_ptPos = pos;
  m_ptScale = scale;
  m_qRotate = rotate;
  m_qScaleOrient = scaleOrient;
}

JQcGroup::JQcGroup(const JQcGroup& other) : JGroup(other) {
  m_script = other.m_script;
  m_nAction = other.m_nAction;
}

JQcGroup::~JQcGroup() = default;

JQcGroup& JQcGroup::operator=(const JQcGroup& other) {
  if (this == &other) return *this;
  JGroup::operator=(other);
  m_script = other.m_script;
  m_nAction = other.m_nAction;
  return *this;
}

void JQcGroup::cloneData(JQcGroup* target, int deep, int withScript) const {
  if (!target || target == this) return;
  JGroup::cloneData(target, deep);
  if (withScript) target->m_script = m_script;
  target->m_nAction = m_nAction;
}

JImage* JQcGroup::clone() const {
  auto* g = new JQcGroup;
  cloneData(g, 1, 1);
  return g;
}

std::string JQcGroup::IsA() const { return desc(); }

void JQcGroup::RxInit() { JDatabase::newJImageRxClass(desc(), &NewQcGroup); }

JBoundingBox JQcGroup::GetBox() {
  // The children hold the placed geometry (transformBy moves them, RunScript places
  // them), so their boxes are the instance's; an instance without children has none.
  m_Box.clear();
  for (int i = 0; i < m_aChildren.GetSize(); ++i) {
    JImage* child = m_aChildren.GetAt(i);
    if (!child || child->m_sGUID == m_sGUID) continue;
    m_Box.AddBox(child->GetBox());
  }
  if (m_Box.isValid(0.0))
    m_Rect = m_Box.GetRect();
  else
    m_Rect.clear();
  return m_Box;
}

// ---- script and variables ----

int JQcGroup::ReadFile(const std::string& path) {
  const int ok = m_script.ReadFile(path, 0);
  ReadVarInfo();
  return ok;
}

int JQcGroup::SetScript(const JScript& script) {
  m_script = script;
  ReadVarInfo();
  return 1;
}

int JQcGroup::ReadVarInfo() {
  m_sName = m_script.m_variables.GetValue("name");
  m_sKind = m_script.m_variables.GetValue("kind");
  return 1;
}

int JQcGroup::SaveVarInfo() {
  m_script.m_variables.SetValue("name", m_sName, 1);
  m_script.m_variables.SetValue("kind", m_sKind, 1);
  return 1;
}

void JQcGroup::GetGroupNameKind(std::string& name, std::string& kind) {
  name = m_script.m_variables.GetValue("name");
  kind = m_script.m_variables.GetValue("kind");
  if (name.empty()) {
    if (kind.empty()) kind = "Quorcode组";
    std::string path = m_script.m_sFilePath;
    for (char& c : path)
      if (c == '>') c = '/';
    CStringOpr::getNameWithoutPath(path, name);
    if (name.empty()) name = m_sGUID;
  } else if (kind.empty()) {
    kind = name;
    name.clear();
  }
}

std::string JQcGroup::GetRelativePath(const std::string& path) {
  if (!path.empty()) return path;
  return RunningScript()->m_sCurPath;
}

// ---- value keys ----

std::string JQcGroup::GetValue(const std::string& key) {
  std::string tail;
  const std::string head = KeyHead(key, &tail);
  std::vector<std::string> parts;
  int row = -1, col = -1;
  if (!tail.empty()) {
    CStringOpr::SpliteStrToAry(tail, ",", parts);
    if (parts.size() == 2) {
      row = std::atoi(parts[0].c_str());
      col = std::atoi(parts[1].c_str());
    }
  }
  JVariableArray& vars = m_script.m_variables;

  if (head.empty()) {
    if (Is(tail, "Count")) return std::to_string(vars.GetSize());
    if (row < 0 || row >= vars.GetSize()) return std::string();
    const JVariable& v = vars.GetAt(row);
    if (col == 0) return v.m_sName;
    if (col == 1) return v.GetValue();
    if (col == 2) return v.m_sInfo;
    return std::string();
  }
  if (Is(head, "DefaultValue")) {
    // The value sets are the rows of the list's set table, from row 0; column 0 names
    // the set and column 1 + i holds variable i.
    const CTableParam& sets = vars.m_sets;
    if (Is(tail, "Count")) return std::to_string(sets.GetSize());
    if (col == 0 && parts.size() == 2 && parts[1] != "0" && !parts[1].empty()) {
      const int at = vars.FindVariableByName(parts[1]);
      if (at >= 0) col = 1 + at;
    }
    if (row < 0 || row >= sets.GetSize() || col < 0) return std::string();
    return sets.GetItem(row, col).m_sText;
  }
  if (Is(head, "ID")) return std::to_string(m_nId);
  if (Is(head, "name") || Is(head, "kind")) {
    GetGroupNameKind(m_sName, m_sKind);
    return Is(head, "name") ? m_sName : m_sKind;
  }
  std::string value;
  if (GetPlacementValue(head, value)) return value;
  if (Is(head, "FILECOUNT")) {
    // A "QUOR" platform object is an entity of this library; others are not ours to read.
    const JImage* source = this;
    if (m_pPlatform && m_nPlatformIndex != -1 && m_sPlatform == "QUOR") {
      const auto* other = static_cast<const JImage*>(m_pPlatform);
      if (other->IsA() == desc()) source = other;
    }
    return std::to_string(source->m_saReserve.size());
  }
  if (m_billRecord.GetValueByName(head, value, 0)) return value;
  return m_script.GetValue(key);
}

int JQcGroup::SetValue(const std::string& key, const std::string& value) {
  m_nWork1 = 1;
  const std::string head = KeyHead(key, nullptr);
  if (SetPlacementValue(head, value)) return 1;
  // Only what the script already has: the script document would add any other name as
  // a new variable, and entity property keys (a colour, a layer) must reach the entity.
  if (m_script.m_variables.FindVariableByName(head) >= 0) {
    m_script.SetValue(key, value);
    return 1;
  }
  if (Is(head, "script")) {
    m_script.SetValue(key, value);
    return 1;
  }
  m_billRecord.SetValueByName(head, value, 0);
  return 0;
}

std::string JQcGroup::GetEnt(const std::string& key) {
  std::string value = GetValue(key);
  return value.empty() ? JImage::GetEnt(key) : value;
}

int JQcGroup::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  const int r = SetValue(key, value);
  return r ? r : JImage::SetEnt(key, value);
}

// ---- record ----

int JQcGroup::ESerialize(plat::CArchive& ar) {
  using quorview::ReadArchiveText;
  using quorview::WriteArchiveText;
  if (ar.IsStoring()) {
    ar << int32_t{kRecordVersion};
    // The children are the last geometry the script made: a model opens drawn even
    // when its scripts are not run again.
    if (!JGroup::ESerialize(ar, 1)) return 0;
    JScript copy = m_script;
    std::string text;
    copy.SaveString(text, 1, 0);
    WriteArchiveText(ar, text);
    WriteArchiveText(ar, m_script.m_sFilePath);
    ar << int32_t{m_nAction};
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > kRecordVersion) return 0;
  if (!JGroup::ESerialize(ar, 1)) return 0;
  const std::string text = ReadArchiveText(ar);
  m_script.ReadString(text, 1, 0);
  m_script.m_sFilePath = ReadArchiveText(ar);
  if (version >= 1) {
    int32_t action = 0;
    ar >> action;
    m_nAction = action;
  }
  return 1;
}
