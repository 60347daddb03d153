#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"

// Class searches over large drawings ask this of every id: no open, no open-state check.
AcRxClass* AcDbObjectId::objectClass() const {
  if (!m_stub || m_stub->gone || !m_stub->object) return nullptr;
  return m_stub->object->isA();
}
