#include "QuorView/JDimScaleArray.h"

JDimScaleArray::JDimScaleArray() = default;

JDimScaleArray::~JDimScaleArray() = default;

JDimScale JDimScaleArray::GetStyleBySymbol(const std::string& symbol) const {
  const int i = FindStyleBySymbol(symbol);
  return i < 0 ? JDimScale() : GetAt(i);
}

JDimScale JDimScaleArray::GetStyleByName(const std::string& name) const {
  const int i = FindStyleByStyleName(name, 0);
  return i < 0 ? JDimScale() : GetAt(i);
}

int JDimScaleArray::FindStyleBySymbol(const std::string& symbol) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i).m_sSymbol == symbol) return i;
  return -1;
}

int JDimScaleArray::FindStyleByStyleName(const std::string& name, int full) const {
  for (int i = 0; i < GetSize(); ++i) {
    const JDimScale& s = GetAt(i);
    if ((full ? s.GetDimStyleName() : s.m_sStyleName) == name) return i;
  }
  return -1;
}

void JDimScaleArray::SetValue(JDimScale& scale) {
  const int i = FindStyleBySymbol(scale.m_sSymbol);
  if (i >= 0) ElementAt(i) = scale;
}

void JDimScaleArray::AddValue(JDimScale& scale) {
  const int i = FindStyleBySymbol(scale.m_sSymbol);
  if (i >= 0)
    ElementAt(i) = scale;
  else
    Add(scale);
}

void JDimScaleArray::AddValue(JDimScaleArray& other) {
  // Copy first: other may be this array.
  JDimScaleArray items(other);
  for (int i = 0; i < items.GetSize(); ++i) AddValue(items.ElementAt(i));
}
