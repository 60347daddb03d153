#include "QuorCADStd/CAcEntOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {
// Both open as the copy needs them.
bool Copyable(const AcDbEntity* target, const AcDbEntity* source) {
  return target && source && target->isWriteEnabled() && source->isReadEnabled();
}
}  // namespace

AcCmColor CAcEntOpr::AcColor(int colour) {
  AcCmColor c;
  if (colour <= 256) {
    c.setColorIndex(static_cast<int16_t>(colour));
  } else {
    const int rgb = GetRGBByIndex(colour, 0);
    c.setRGB(static_cast<uint8_t>(rgb & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
             static_cast<uint8_t>((rgb >> 16) & 0xFF));
  }
  return c;
}

int CAcEntOpr::GetColorIndex(AcDbEntity* entity) {
  if (!entity) return 0;
  const int index = entity->colorIndex();
  if (index != 256) return index;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) != Acad::eOk || !layer) return 0;
  const int own = layer->color().colorIndex();
  layer->close();
  return own;
}

int CAcEntOpr::SetColorIndex(AcDbEntity* entity, int colour) {
  if (!entity) return 0;
  const Acad::ErrorStatus es = colour <= 256 ? entity->setColorIndex(static_cast<int16_t>(colour), true)
                                             : entity->setColor(AcColor(colour), true);
  return es == Acad::eOk ? 1 : 0;
}

int CAcEntOpr::SetColorIndex(AcArray<void*>& entities, int colour) {
  for (int i = 0; i < entities.length(); ++i) SetColorIndex(static_cast<AcDbEntity*>(entities[i]), colour);
  return 1;
}

void CAcEntOpr::SetAcDbEntityProp(AcDbEntity* target, const AcDbEntity* source) {
  if (!Copyable(target, source)) return;
  target->setColorIndex(source->colorIndex(), true);
  target->setLayer(source->layerId(), true, false);
  target->setLinetype(source->linetypeId(), true);
  target->setLinetypeScale(source->linetypeScale(), true);
  target->setVisibility(source->visibility(), true);
}

void CAcEntOpr::SetAcDbTextProp(AcDbText* target, const AcDbText* source) {
  if (!Copyable(target, source)) return;
  target->setMirroredInX(source->isMirroredInX());
  target->setMirroredInY(source->isMirroredInY());
  target->setAlignmentPoint(source->alignmentPoint());
  target->setHeight(source->height());
  target->setNormal(source->normal());
  target->setOblique(source->oblique());
  target->setPosition(source->position());
  target->setRotation(source->rotation());
  target->setTextString(source->textStringConst());
  target->setTextStyle(source->textStyle());
  target->setThickness(source->thickness());
  target->setWidthFactor(source->widthFactor());
  target->setHorizontalMode(source->horizontalMode());
  target->setVerticalMode(source->verticalMode());
  if (!source->isDefaultAlignment()) {
    target->setAlignmentPoint(source->alignmentPoint());
    AcDbDatabase* db = target->database();
    if (db && db == source->database()) target->adjustAlignment(db);
  }
}

void CAcEntOpr::SetAcDbAttributeProp(AcDbAttribute* target, const AcDbAttribute* source) {
  if (!Copyable(target, source)) return;
  target->setFieldLength(source->fieldLength());
  target->setInvisible(source->isInvisible());
  target->setTag(source->tagConst());
}

void CAcEntOpr::SetLineTypeScale(AcArray<void*>& entities, double scale) {
  for (int i = 0; i < entities.length(); ++i)
    if (auto* e = static_cast<AcDbEntity*>(entities[i])) e->setLinetypeScale(scale, true);
}
