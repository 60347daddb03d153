/*
 * Stores a single show-frame flag that needs write access to change, and carries it through DWG as
 * a bool and through DXF as 0 or 1 in group 70.
 */
#include "cadhost/AcDbWipeoutVariables.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbWipeoutVariables, AcDbObject, 0, 0, 0, WIPEOUTVARIABLES, "")

Acad::ErrorStatus AcDbWipeoutVariables::setShowFrame(bool show) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_showFrame = show;
  return es;
}

Acad::ErrorStatus AcDbWipeoutVariables::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeBool(m_showFrame);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbWipeoutVariables::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readBool(&m_showFrame);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbWipeoutVariables::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbWipeoutVariables");
  f->writeInt16(70, m_showFrame ? 1 : 0);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbWipeoutVariables::dxfInFields(AcDbDxfFiler* f) {
  // Any non-zero group 70 reads as true; without that group the flag keeps its value.
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk)
    if (g.code == 70) m_showFrame = g.integer != 0;
  return Acad::eOk;
}
