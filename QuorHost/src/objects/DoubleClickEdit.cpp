#include "cadhost/AcDbDoubleClickEdit.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDoubleClickEdit, AcRxObject)

bool cadhostDoubleClickEdit(AcDbObjectId id, const AcGePoint3d& clickPoint) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  auto* edit = static_cast<AcDbDoubleClickEdit*>(e->x(AcDbDoubleClickEdit::desc()));
  if (!edit) {
    e->close();
    return false;
  }
  edit->startEdit(e, clickPoint);
  e->close();
  edit->finishEdit();
  return true;
}
