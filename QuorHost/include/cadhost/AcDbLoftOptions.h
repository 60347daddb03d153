#pragma once
// How a loft joins its cross-sections: straight (ruled) or smoothly through them, and
// whether the last one joins back to the first.
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcDbLoftOptions {
 public:
  AcDbLoftOptions() = default;
  bool ruled() const { return m_ruled; }
  void setRuled(bool v) { m_ruled = v; }
  bool closed() const { return m_closed; }
  void setClosed(bool v) { m_closed = v; }

 private:
  bool m_ruled = false;
  bool m_closed = false;
};
