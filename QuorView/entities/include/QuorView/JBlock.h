#pragma once
// A block reference: places the definition (JBlockTable) of its name at an insertion
// point, turned by an angle and scaled, so that the definition's base point lands on
// the insertion point. It holds no pointer to the definition: the definition is found
// by name whenever the reference is drawn, rendered or exploded (the id in m_nRefId is
// only a cache, trusted when the entity it names carries the same name). Nested
// references are followed to a bounded depth and cycles are refused.
#include <string>

#include "QuorStd/BillRecord.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JBlockTable;

class QUORVIEW_EXPORT JBlock : public JImage {
  PLAT_DECLARE_SERIAL(JBlock)

 public:
  // Deepest chain of references inside definitions that is followed.
  static constexpr int kMaxNesting = JBlockTable::kMaxNesting;

  JBlock();
  JBlock(JPoint3d insert, const std::string& blockName, JPoint3d scale, double angle);
  JBlock(const JBlock& other);
  ~JBlock() override;
  JBlock& operator=(const JBlock& other);

  static std::string desc() { return "BLOCK"; }
  static void RxInit();

  JImage* clone() const override;
  std::string IsA() const override;
  // Placed copies of the definition's entities (caller owns); empty when the
  // definition cannot be found in the database. A circle or arc that the placement
  // stretches unevenly comes as the polyline of its smoothing, a nested reference that
  // the stretch would shear as its own placed parts, and texts keep reading along
  // their placed baseline (a mirroring placement turns their normal over). Refreshes
  // m_ptBase, m_nRefId and the stored extent and box.
  JImageArray explode() override;
  // Base record, insertion point, base point, scale, version 0, angle, name, extra
  // text, extra number.
  int ESerialize(plat::CArchive& ar) override;
  // The stored extent; computed from the definition when it is stale and the
  // reference belongs to a database.
  JRect GetRect() override;
  JBoundingBox GetBox() override;
  // Compiles the placed parts into the reference's display list.
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  // BLOCK=|=ref id=|=name=|=insert=|=angle=|=scale=|=layer=|=colour=|=extra number.
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  // Carries the insertion point, angle and scale factors through the matrix.
  int transformBy(const JMatrix& m) override;
  // Moves the insertion point by the rectangle's displacement (min to max corner).
  void MoveTo(const JRect& r) override;
  // Grip 0 (and indexes outside 1..8) moves the reference; grips 1..8 stretch it as
  // the grips of its extent, keeping the opposite side in place.
  void MoveHandleTo(int i, JPoint3d p) override;

  // Draws the placed definition (see FindDefinition). 1 drawn, 0 no definition, an
  // empty one, or a cycle.
  virtual int DrawBlock(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                        int colourOption);
  // In a list the reference draws its definition (DrawBlock).
  int DrawInList(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                 int colourOption) override;

  // The placement: moves the base point onto the insertion point, scaled (a factor of
  // exactly 0 acts as 1) and then turned clockwise by m_dAngle.
  JMatrix GetPlacement() const;
  // The definition this reference places, always by name. In a list other than its
  // database's the last definition of the name is taken (one with m_nCurrent 0 lets
  // an earlier one of the name take over); otherwise, and when the list has none, the
  // database's: the id in m_nRefId when it names a definition of this name, else the
  // database's name index, whose answer is cached in m_nRefId. Null when none.
  JBlockTable* FindDefinition(JImageArray* list);

  JPoint3d m_ptInsert;
  JPoint3d m_ptBase;   // the definition's base point, refreshed at each look-up
  JPoint3d m_ptScale;  // a factor of exactly 0 acts as 1
  double m_dAngle = 0;
  std::string m_sBlockName;
  int m_nExtra = 0;
  BillRecord m_bill;  // carried with copies; not stored
  std::string m_sExtra;

 private:
  // Placed copies of the definition's parts; false when there is no definition, a
  // cycle or too deep a nesting (reported). Copies to be drawn take the reference's
  // drawn layer, colour and line type where they defer to the block's.
  bool PlaceParts(JBlockTable* def, JImageArray& parts, bool drawing = false);
  void RefreshExtent(JImageArray& parts);
  // Carries insertion point, angle and factors through m and drops the display list;
  // transformBy adds the platform's hook, the moves of grips and MoveTo do not.
  void Carry(const JMatrix& m);
  int m_bExtentStale = 1;
};
