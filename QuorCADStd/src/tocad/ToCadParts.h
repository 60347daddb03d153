#pragma once
// What the model-to-drawing conversions share: one routine that turns a model entity
// into host entities for both the Create and the Draw family, and the look-ups it needs.
#include <string>
#include <string_view>
#include <vector>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"

class AcDbEntity;
class JImage;

namespace tocad {

AcDbDatabase* OrWorking(AcDbDatabase* db);
// Null when the drawing has no record of that name.
AcDbObjectId LayerId(const std::string& name, AcDbDatabase* db);

// While one lives, LayerId answers a name asked again from the layers it found: a
// drawing pass puts its entities on a few layers, and no layer goes meanwhile.
class LayerIdMemo {
 public:
  LayerIdMemo();
  ~LayerIdMemo();
  LayerIdMemo(const LayerIdMemo&) = delete;
  LayerIdMemo& operator=(const LayerIdMemo&) = delete;

 private:
  LayerIdMemo* m_outer;
};
AcDbObjectId TextStyleId(const std::string& name, AcDbDatabase* db);

// Why an entity was made: its own conversion (finished with the model's colour, layer
// and extended data) or a piece of an exploded block (kept as the block had it).
struct Made {
  AcDbEntity* entity;
  bool piece;
};

// The host entities one model entity becomes, appended to out; the caller owns them.
// explode != 0 breaks up block references whose model asks for it.
void Convert(JImage* entity, AcDbDatabase* db, std::vector<Made>& out, int explode);
// The same for a caller that has the entity's kind (IsA) at hand.
void Convert(JImage* entity, std::string_view type, AcDbDatabase* db, std::vector<Made>& out, int explode);

// The model's colour, layer and "XDATA" bill items onto a new entity. A carried host
// entity keeps its own colour where the model's is by layer.
void Finish(AcDbEntity* result, JImage* entity, AcDbDatabase* db, bool carried = false);

// The block of a drawing file kept as bytes, defined in db and exploded at the origin;
// empty when the bytes give no block.
std::vector<AcDbEntity*> PiecesOfDrawingBytes(const std::vector<unsigned char>& bytes,
                                              AcDbDatabase* db);

// Stretches the diffuse map of the entity's material over the entity's plan extents.
// The material is shared: the last entity fitted decides.
void FitDiffuseMap(AcDbEntity* entity);

}  // namespace tocad
