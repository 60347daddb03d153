// Opening the sub-objects an entity owns (a reference's attributes, a polyline's
// vertices) by the ids its iterator gives.
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"

namespace {

// Opens the object when the owner given owns it; another owner's object is refused before
// it is opened, so a wrong id leaves no opening behind.
template <class T>
Acad::ErrorStatus OpenOwned(T*& out, AcDbObjectId id, AcDb::OpenMode mode, bool openErased, AcDbObjectId owner) {
  out = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  const AcDbStub* s = id.stub();
  if (s && s->object && (owner.isNull() || s->object->ownerId() != owner)) return Acad::eInvalidInput;
  return acdbOpenObject(out, id, mode, openErased);
}

}  // namespace

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& attr, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) const {
  return OpenOwned(attr, id, mode, openErased, objectId());
}

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
  return OpenOwned(vertex, id, mode, openErased, objectId());
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
  return OpenOwned(vertex, id, mode, openErased, objectId());
}
