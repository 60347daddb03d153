#pragma once
// The common base of the curve entities (line, polyline, arc, circle): end points,
// parameters, distances along the curve, closest points, sorting along the curve,
// smoothing into points and crossings with another entity. Every answer has a neutral
// default, so any curve can be asked anything.
#include "QuorView/JImage.h"
#include "QuorView/JPoint3dArray.h"

class QUORVIEW_EXPORT JCurve : public JImage {
  PLAT_DECLARE_SERIAL(JCurve)

 public:
  JCurve() = default;
  JCurve(const JCurve&) = default;
  JCurve& operator=(const JCurve&) = default;
  ~JCurve() override;

  JImage* clone() const override;
  std::string IsA() const override;
  std::string IsB() const override;
  std::string IsC() const override;
  static std::string desc() { return "CURVE"; }

  virtual int getPointStart(JPoint3d& p) const;
  virtual int getPointEnd(JPoint3d& p) const;
  virtual int setPointStart(JPoint3d p);
  virtual int setPointEnd(JPoint3d p);
  virtual int getParamAtPoint(const JPoint3d& p, double& param) const;
  virtual int getEndParam(double& param) const;
  virtual int getPointAtParam(double param, JPoint3d& p) const;
  virtual int getDistAtPoint(const JPoint3d& p, double& dist, int option) const;
  virtual int getEndDist(double& length, int option) const;
  virtual int getPointAtDist(double dist, JPoint3d& p, int option) const;
  virtual int getClosestPoint(const JPoint3d& p, JPoint3d& closest, int option) const;
  virtual int SortPointByDist(JPoint3dArray& points, JPoint3dArray& measured);
  virtual int SortPointByDist(JPoint3dArray& points);
  virtual int isClosed();
  virtual JPoint3dArray GetSmoothPoint(double count, double length);
  virtual JPoint3dArray Inter(JImage* other, int mode);

  // The length along the curve (0 when the curve does not answer).
  double getEndDist(int option) const;

  JPoint3d m_Normal{0, 0, 1};

 protected:
  explicit JCurve(NoGuid tag) : JImage(tag) {}
};
