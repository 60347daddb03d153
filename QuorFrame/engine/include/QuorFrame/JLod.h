#pragma once
// A level-of-detail group: a group that keeps two texts and a number given to it when it
// is made, stored and copied with it. It draws, renders and measures as a group (every
// child, no level chosen) and answers the group's placement keys.
#include <string>

#include "QuorFrame/JGroup.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT JLod : public JGroup {
  PLAT_DECLARE_SERIAL(JLod)

 public:
  static constexpr int kRecordVersion = 1;

  JLod();
  JLod(const std::string& text1, const std::string& text2, JPoint3d pos, JQuat rotate,
       JPoint3d scale, JQuat scaleOrient);
  JLod(const JLod& other);
  ~JLod() override;
  JLod& operator=(const JLod& other);

  void cloneData(JLod* target, int deep, int) const;
  using JGroup::cloneData;
  JImage* clone() const override;
  std::string IsA() const override;
  // Version, the group record with the children, both texts and the number.
  int ESerialize(plat::CArchive& ar) override;
  using JGroup::ESerialize;
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // Keys compared without regard to case on the text before the first ",": "GUID",
  // "ID", "Ins", "Cen", "Rot", "Scl", "So", "validImage"; anything else answers "" / 0.
  // SetValue marks the entity changed whatever it answers.
  std::string GetValue(const std::string& key);
  int SetValue(const std::string& key, const std::string& value);

  static std::string desc() { return "LOD"; }
  static void RxInit();

  std::string m_sLodText1;
  std::string m_sLodText2;
  int m_nLodIndex = -1;
};
