#pragma once
// The stored view of the 3-D view: an orbit camera (target, rotation angles, pan, zoom
// distance) plus three small state values. Preview items keep one in their record; the
// view keeps its history in a JCameraArray.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

namespace plat {
class CArchive;
}
class JBoundingBox;
class JRect;

class QUORVIEW_EXPORT JCamera {
 public:
  // Record version written by ESerialize; 0 up to it are read.
  static constexpr int kVersion = 1;
  // Smallest stored record (version 0: version, point, distance, two vectors, action).
  static constexpr int kArchiveRecordMinBytes = 4 + 28 + 8 + 28 + 28 + 4;

  JCamera();
  JCamera(const JCamera& other);
  JCamera& operator=(const JCamera& other);
  virtual ~JCamera();

  void Init();
  void Reset();

  // Differ in target, rotation, pan, action or distance (by more than 1e-5); the
  // anti-aliasing and option switches take no part.
  int operator!=(const JCamera& other) const;
  int operator==(const JCamera& other) const;

  // Version, target, distance, rotation, pan, action, anti-aliasing, option. 1 on
  // success, 0 for a version out of range or a part that fails.
  int ESerialize(plat::CArchive& ar);

  // Target, rotation and pan texts (commas inside) and distance, action and the two
  // switches, joined by sep ("," when empty).
  virtual std::string GetDataToString(const std::string& sep) const;
  // Reads the fields in that order while tokens last; always 1.
  virtual int SetDataByString(const std::string& text, const std::string& sep);

  // Target and distance so that box (model units) fills rect on screen. The box is
  // left as it was.
  void FitView(JBoundingBox& box, JRect& rect);

  JPoint3d m_ptTarget;     // view centre, scene units
  JVector m_vRotate;       // degrees about x, y, z
  JVector m_vPan;          // offset subtracted from the projection window
  int m_nAction = 0;       // 0 none, 1 rotate, 2 pan, 3 zoom
  double m_dDistance = 1000;  // half the visible extent on the shorter side, scene units
  int m_bAntiAliasing = 1;
  int m_bOption = 0;
};

// The view's history of cameras, held by value.
class QUORVIEW_EXPORT JCameraArray : public plat::CArray<JCamera, const JCamera&> {
 public:
  JCameraArray();
  JCameraArray(const JCameraArray& other);
  JCameraArray& operator=(const JCameraArray& other);
  virtual ~JCameraArray();
  void Reset();
  int operator==(const JCameraArray& other) const;
  int operator!=(const JCameraArray& other) const;
  // Version 0, count, camera records.
  int ESerialize(plat::CArchive& ar);
};
