#pragma once
// A first-person camera: a position and pitch, yaw and roll in degrees.
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CGLCamera {
 public:
  CGLCamera();
  CGLCamera(const CGLCamera& other) = default;
  CGLCamera& operator=(const CGLCamera& other) = default;
  ~CGLCamera() = default;

  void ResetCamera();
  // Recomputes the view direction from the pitch and yaw.
  void GetViewDir();
  void Move(JVector v);
  void RotateX(double deg);
  void RotateY(double deg);
  void MoveForwards(double d);
  void StrafeRight(double d);
  // Applies the camera to the current model-view matrix (a context must be current).
  // The graphics library (QuorViewGui) holds it, as it holds every OpenGL call.
  void Render() const;
  void SetPosition(const JVector& p);
  JVector GetPosition() const;
  void SetRotate(const JVector& angles);
  JVector GetRotate() const;

  JPoint3d m_ptPosition;
  JVector m_vViewDir;
  bool m_bViewDirChanged = false;
  double m_dRotatedX = 0, m_dRotatedY = 0, m_dRotatedZ = 0;
};
