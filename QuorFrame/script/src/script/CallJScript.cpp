#include "QuorFrame/CallJScript.h"

#include "QuorStd/CPath.h"
#include "ScriptArchive.h"
#include "platform/Archive.h"

using quorscript::SerializeText;
using quorscript::SerializeValue;

// ---- CallJScript ----

CallJScript::CallJScript() : m_nValue1(0) { Reset(); }

CallJScript::CallJScript(const CallJScript& other) : m_nValue1(0) { *this = other; }

CallJScript& CallJScript::operator=(const CallJScript& other) {
  if (this == &other) return *this;
  m_sName = other.m_sName;
  m_nValue1 = other.m_nValue1;
  m_nValue2 = other.m_nValue2;
  m_sPath = other.m_sPath;
  m_nIndex = other.m_nIndex;
  m_script = other.m_script;
  return *this;
}

CallJScript::~CallJScript() = default;

void CallJScript::Reset() {
  m_sName.clear();
  m_nValue2 = 0;
  m_sPath.clear();
  m_nIndex = -1;
  m_script.Reset();
}

int CallJScript::operator==(const CallJScript& other) const {
  return m_sName == other.m_sName && m_nValue1 == other.m_nValue1 && m_nValue2 == other.m_nValue2 &&
                 m_sPath == other.m_sPath && m_nIndex == other.m_nIndex && m_script == other.m_script
             ? 1
             : 0;
}

int CallJScript::ESerialize(plat::CArchive& ar) {
  int32_t version = 2;
  if (ar.IsLoading()) {
    Reset();
    ar >> version;
    if (version < 0 || version > 2) return 0;
  } else {
    ar << version;
  }
  SerializeText(ar, m_sName);
  int32_t v1 = m_nValue1, v2 = m_nValue2;
  SerializeValue(ar, v1);
  SerializeValue(ar, v2);
  m_nValue1 = v1;
  m_nValue2 = v2;
  if (version >= 1) {
    SerializeText(ar, m_sPath);
    int32_t index = m_nIndex;
    SerializeValue(ar, index);
    m_nIndex = index;
  }
  if (version >= 2 && !m_script.ESerialize(ar, 0)) return 0;
  return 1;
}

int CallJScript::IsNeedFilePath() const {
  if (m_sPath.compare(0, 6, "[$ins]") != 0) return 0;
  return CPath(m_sPath).IsRelativePath() ? 1 : 0;
}

// ---- CallJScriptArray ----

CallJScriptArray::CallJScriptArray() = default;
CallJScriptArray::CallJScriptArray(const CallJScriptArray& other) : JArray<CallJScript>(other) {}
CallJScriptArray& CallJScriptArray::operator=(const CallJScriptArray& other) {
  JArray<CallJScript>::operator=(other);
  return *this;
}
CallJScriptArray::~CallJScriptArray() = default;

int CallJScriptArray::operator==(const CallJScriptArray& other) const {
  return JArray<CallJScript>::operator==(other);
}

int CallJScriptArray::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) return JArray<CallJScript>::ESerialize(ar);
  RemoveAll();
  const int rc = JArray<CallJScript>::ESerialize(ar);
  return rc;
}
