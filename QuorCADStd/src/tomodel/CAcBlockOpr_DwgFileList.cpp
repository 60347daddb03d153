// A drawing file brought into a drawing as one reference or as loose entities.
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorView/JImageArray.h"
#include "cadhost/AcDbBlockReference.h"

// Reads a drawing file, makes one block in the target drawing from the ids collected for the
// source block, and places it as a single reference at the origin or as loose pieces. The result
// holds the ids of the entities the target took, and stays empty when an earlier step fails. A
// null target means the working database.
AcArray<AcDbObjectId> CAcBlockOpr::InsertBlockByDwgFile(std::string file, std::string sourceBlock, int explode,
                                                        AcDbDatabase* target, int erase) {
  AcArray<AcDbObjectId> result;
  if (!target) target = acdbHostApplicationServices()->workingDatabase();
  if (!target) return result;
  AcDbDatabase* read = nullptr;
  int fromDocument = 0;
  if (!CAcOpr::ReadFileDwg(read, fromDocument, file, 1) || !read) return result;
  // A document's drawing belongs to its document; a side drawing is ours to delete.
  std::unique_ptr<AcDbDatabase> side(fromDocument ? nullptr : read);
  // These ids belong to the drawing just read, so a side drawing must stay alive until getBlockId
  // has used them.
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!CAcJImage::getBlockIdArray(ids, base, sourceBlock, read)) return result;
  AcDbObjectId block;
  JImageArray model;
  std::string name = "Quorvid";
  if (!CAcJImage::getBlockId(block, model, name, target, ids, read, 1, 0, 1)) return result;
  if (!explode) {
    auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
    ref->setDatabaseDefaults(target);
    const AcDbObjectId id = CAcEntAdd::AddEntity(ref, target, 1);
    if (id.isNull()) {
      delete ref;
      return result;
    }
    result.append(id);
    return result;
  }
  AcArray<void*> pieces;
  // The erase argument matters only on this path; a single reference ignores it.
  ExplodeBlockRecorder(pieces, block, erase);
  const AcArray<AcDbObjectId> added = CAcEntAdd::AddEntity(pieces, target, 1);
  for (int i = 0; i < pieces.length(); ++i) {
    // Ids pair with pieces by index: given three pieces and two ids, the third piece is deleted.
    if (i < added.length() && !added[i].isNull())
      result.append(added[i]);
    else
      delete static_cast<AcDbEntity*>(pieces[i]);  // not taken by the drawing
  }
  return result;
}
