// A double click on an entity, outside any command, runs the double-click edit its class
// offers (the entity found as a pick at that point finds it).
#include <QMouseEvent>

#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostBusy.h"
#include "cadhost/acedads.h"
#include "cadhost/ui/CadHostWindow.h"

namespace cadhost {

void DrawingView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Long work (a drawing's script) has entities open while the window answers.
  if (e->button() != Qt::LeftButton || !host_.ActiveCommands().empty() || HostIsBusy()) return;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  // The presses of the double click are no answers: no command waits for them.
  host_.Input().Clear();
  ads_name ent;
  ads_point at = {x, y, 0};
  ads_matrix xform;
  resbuf* refs = nullptr;
  if (acedNEntSelP("", ent, at, 1, xform, &refs) != RTNORM) return;
  if (refs) acutRelRb(refs);
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return;
  cadhostDoubleClickEdit(id, AcGePoint3d(x, y, 0));
  update();
}

}  // namespace cadhost
