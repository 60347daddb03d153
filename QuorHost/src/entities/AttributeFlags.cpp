// The flags of an attribute that a plug-in sets on attributes it makes itself.
#include "cadhost/AcDbBlockReference.h"

namespace {
int WithFlag(int flags, int bit, bool on) { return on ? (flags | bit) : (flags & ~bit); }
}  // namespace

Acad::ErrorStatus AcDbAttribute::setConstant(bool v) {
  if (const Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  m_flags = WithFlag(m_flags, 2, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::setPreset(bool v) {
  if (const Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  m_flags = WithFlag(m_flags, 8, v);
  return Acad::eOk;
}
