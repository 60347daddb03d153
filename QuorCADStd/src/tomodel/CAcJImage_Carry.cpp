// The host entities model entities carry belong to them: copied with a copied model
// entity, freed with it, while this library (which knows host entities) is loaded.
#include "QuorView/JPlatformOwner.h"
#include "cadhost/AcDbEntity.h"

namespace {

void* CarryCopy(const void* object) {
  return AcDbEntity::cast(static_cast<const AcDbEntity*>(object)->clone());
}

// An entity a drawing holds is the drawing's to free.
void CarryRelease(void* object) {
  auto* e = static_cast<AcDbEntity*>(object);
  if (e->objectId().isNull()) delete e;
}

const JPlatformOwner kCarryOwner{&CarryCopy, &CarryRelease};

struct CarryRegistration {
  const JPlatformOwner* before;
  CarryRegistration() : before(quorview::SetPlatformOwner("AcDb", &kCarryOwner)) {}
  ~CarryRegistration() { quorview::SetPlatformOwner("AcDb", before); }
};

const CarryRegistration g_carryRegistration;

}  // namespace
