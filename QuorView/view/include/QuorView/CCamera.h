#pragma once
// A walk-through camera (eye, target, up; y up) that moves inside a limit box and turns
// about the point where the view ray meets a horizontal plane.
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CCamera {
 public:
  CCamera();
  CCamera(const CCamera& other);
  CCamera& operator=(const CCamera& other);
  virtual ~CCamera();

  void Init();
  // Eye, target and up back to their defaults.
  void Reset();

  void SetViewData(const JVector& eye, const JVector& target, const JVector& up);
  void SetDefViewData(const JVector& eye, const JVector& target, const JVector& up);
  void GetViewData(JVector* eye, JVector* target, JVector* up) const;
  void SetProjData(double fov, double aspect, double zNear, double zFar);
  void GetProjData(double* fov, double* aspect, double* zNear, double* zFar) const;
  void SetMinY(double v) { m_dMinY = v; }
  void SetMaxY(double v) { m_dMaxY = v; }
  void SetMinX(double v) { m_dMinX = v; }
  void SetMaxX(double v) { m_dMaxX = v; }
  void SetMinZ(double v) { m_dMinZ = v; }
  void SetMaxZ(double v) { m_dMaxZ = v; }
  void SetMinEle(double v) { m_dMinEle = v; }
  void SetMaxEle(double v) { m_dMaxEle = v; }
  void SetViewCrossPlain(double v) { m_dViewCrossPlain = v; }

  // Where the view ray meets the plane y = planeY (the last such point when the ray is
  // horizontal). Always 1.
  int GetViewCrossPoint(JVector* out, double planeY);
  // Heading of the view direction in the x-z plane, in [0, 2 pi).
  double GetDeflexion() const;
  void MoveAtXZ(double dx, double dz);
  // Orbits the eye about the vertical through the cross point.
  void RollAtView(double angle);
  // Changes the elevation of the eye about the cross point.
  void TurnAtView(double angle);
  // Moves eye and target back along the view direction by d.
  void MoveAtView(double d);
  // gluLookAt with eye, target and up (a context must be current). The graphics
  // library (QuorViewGui) holds it, as it holds every OpenGL call.
  void Look() const;

  JVector m_vEye, m_vTarget, m_vUp;
  double m_dProj[4] = {45, 1, 1, 5000};
  JVector m_vDefEye, m_vDefTarget, m_vDefUp;
  double m_dMinY = 50, m_dMaxY = 3000;
  double m_dMinX = -5000, m_dMaxX = 5000;
  double m_dMinZ = -5000, m_dMaxZ = 5000;
  double m_dMinEle = 0, m_dMaxEle = 90 * 0.017453292519943295;
  JVector m_vCrossPoint;
  double m_dViewCrossPlain = 0;

 private:
  bool InBox(const JVector& p) const;
};
