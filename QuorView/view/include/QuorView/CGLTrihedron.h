#pragma once
// The axis tripod of the 3-D view: three coloured axes with cones and X, Y, Z labels,
// drawn through the current renderer at a point, m_dSize scene units long.
#include <string>

#include "QuorView/JImage.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CGLTrihedron : public JImage {
 public:
  CGLTrihedron();
  explicit CGLTrihedron(double size);
  CGLTrihedron(const CGLTrihedron& other);
  CGLTrihedron& operator=(const CGLTrihedron& other);
  ~CGLTrihedron() override;

  std::string IsA() const override;
  JImage* clone() const override;
  JBoundingBox GetBox() override;

  // A new tripod of the same size and database index.
  virtual CGLTrihedron* Copy() const;
  // Draws the tripod at o (scene units).
  virtual void DefineDisplay(JPoint3d o);
  virtual void Display(JPoint3d o, unsigned long ignored);

  void SetSize(double size) { m_dSize = size; }
  // The box [-size, size] on each axis.
  void ComputeBoundLimits();

  double m_dSize = 1;
};
