#pragma once
// A group entity: owns child entities and carries a placement of its own (position,
// rotation, scale along turned axes), a centre, name, kind, property bill and the
// product of every matrix applied to it. Drawing, rendering, face counts, exploding and
// transforming work on the children; selection drawing and the box work on the render
// list, placed copies of the children that are not groups themselves.
//
// The render list and the cached box are derived state: they are rebuilt whenever the
// group is transformed or placed, and whenever the children differ from the ones the
// render list was made from (callers that edit a child in place call ChildrenChanged).
#include <string>
#include <vector>

#include "QuorFrame/EntityGroupMembers.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillRecord.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JQuat.h"

class QUORFRAME_EXPORT JGroup : public JImage, public EntityGroupMembers {
  PLAT_DECLARE_SERIAL(JGroup)

 public:
  // Version of the group record (ESerialize(ar, withChildren)).
  static constexpr int kGroupVersion = 3;
  // First word of a group's own entity record. Negative, because a group written by
  // older programs through an entity list stored the bare entity record, whose first
  // word is the entity record's (non-negative) version.
  static constexpr int kEntityRecordWord = -1;

  JGroup();
  JGroup(JPoint3d pos, JQuat rotate, JPoint3d scale, JQuat scaleOrient);
  JGroup(const JGroup& other);
  ~JGroup() override;
  JGroup& operator=(const JGroup& other);

  // Copies into target; deep = 0 leaves target's children and render list alone.
  void cloneData(JGroup* target, int deep) const;
  using JImage::cloneData;
  JImage* clone() const override;
  JImageArray explode() override;
  std::string IsA() const override;
  std::string IsB() const override;
  // Empties both lists and resets the placement and transform; name, kind, centre and
  // bill stay.
  void Reset() override;
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  int GetFaceCount() override;
  // Compiles every child into the group's display list (one list: children render
  // inside it and make none of their own). The list the group had is handed back.
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  void RenderSelect(JPoint3d origin, JBoundingBox& box, unsigned long flags) override;
  void SetSelect(int selected) override;
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;
  void SetDatabase(JDatabase* db) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // The entity record written through entity lists: kEntityRecordWord, then the group
  // record with its children. Reading also takes the bare entity record of older files.
  int ESerialize(plat::CArchive& ar) override;

  virtual int DrawBlock(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                        int colourOption);
  // The base entity record, then the group record (children only when withChildren is
  // set while writing). 1, or 0 for a failed part or an unknown version.
  virtual int ESerialize(plat::CArchive& ar, int withChildren);

  std::vector<JImage*> GroupMembers() override;

  static std::string desc() { return "GROUP"; }
  static void RxInit();

  JMatrix getMatrix() const;
  // Takes the placement from m (m_matTransform is not changed) and rebuilds the render list.
  void setMatrix(const JMatrix& m);
  static JMatrix getMatrix(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d);
  static void setMatrix(const JMatrix& m, JPoint3d c, JPoint3d& pos, JPoint3d& rot,
                        JPoint3d& scale);

  // Rebuilds the render list from the children and drops the cached box.
  void SetRender();
  // For callers that changed a child in place: the render list, box and display list
  // are made again.
  void ChildrenChanged();
  void addParent(JGroup*) {}
  void removeParent(JGroup*) {}

  JImageArray m_aChildren;
  std::string m_sName;
  std::string m_sKind;
  JPoint3d m_ptPos;
  JPoint3d m_ptCenter;
  JPoint3d m_ptScale{1, 1, 1};
  JQuat m_qRotate;
  JQuat m_qScaleOrient;
  BillRecord m_billRecord;
  JMatrix m_matTransform;
  JImageArray m_aRender;

 protected:
  // True when the children are not the ones the render list was made from.
  bool RenderStale() const;
  // Rebuilds the render list when the children changed behind the group's back.
  void SyncRender();
  // The value keys every group kind answers alike ("GUID", "Ins", "Cen", "Rot", "Scl",
  // "So", "validImage"), compared without regard to case. False when head is none of them.
  bool GetPlacementValue(const std::string& head, std::string& value);
  bool SetPlacementValue(const std::string& head, const std::string& value);
  // "Rot"/"So" text of a rotation (angle in radians, then the axis), and the reverse.
  static std::string RotationText(const JQuat& q);
  static JQuat RotationFromText(const std::string& text);
  // The text before the first "," of a key, and the rest.
  static std::string KeyHead(const std::string& key, std::string* tail);

 private:
  std::vector<const JImage*> m_renderedFrom;
};
