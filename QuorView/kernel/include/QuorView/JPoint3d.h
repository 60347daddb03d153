#pragma once
// The suite's point: three coordinates in drawing units, with a formula text per
// axis that is carried and stored but never evaluated here. Passed by value
// everywhere; exchanged with scripts as text, kept in archives and settings
// documents. No virtual members, and the four texts share one block that exists
// only while one of them is set: terrains and meshes hold millions of points, and a
// point is then four words.
#include <memory>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class CXMLFile;
namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JPoint3d {
 public:
  double x = 0;
  double y = 0;
  double z = 0;

  JPoint3d() = default;
  // Inline: point lists make and copy millions of these.
  JPoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  // Inline for the same reason; a point without texts copies no block.
  JPoint3d(const JPoint3d& other)
      : x(other.x),
        y(other.y),
        z(other.z),
        texts_(other.texts_ ? std::make_unique<Texts>(*other.texts_) : nullptr) {}
  JPoint3d(JPoint3d&& other) noexcept = default;
  // Reads the text form with the separator ",".
  explicit JPoint3d(const std::string& text);
  JPoint3d& operator=(const JPoint3d& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    if (!other.texts_)
      texts_.reset();
    else if (this != &other) {
      if (texts_)
        *texts_ = *other.texts_;
      else
        texts_ = std::make_unique<Texts>(*other.texts_);
    }
    return *this;
  }
  JPoint3d& operator=(JPoint3d&& other) noexcept = default;
  ~JPoint3d() = default;

  // Formula text per axis: carried, stored by the formula archive and the settings
  // document, never evaluated here.
  const std::string& sFormulaX() const { return texts_ ? texts_->formulaX : EmptyText(); }
  const std::string& sFormulaY() const { return texts_ ? texts_->formulaY : EmptyText(); }
  const std::string& sFormulaZ() const { return texts_ ? texts_->formulaZ : EmptyText(); }
  // Identification text set by point lists; copied by copy and assignment only,
  // never compared or stored.
  const std::string& sID() const { return texts_ ? texts_->id : EmptyText(); }
  void SetFormulaX(std::string text) { SetText(&Texts::formulaX, std::move(text)); }
  void SetFormulaY(std::string text) { SetText(&Texts::formulaY, std::move(text)); }
  void SetFormulaZ(std::string text) { SetText(&Texts::formulaZ, std::move(text)); }
  void SetID(std::string text) { SetText(&Texts::id, std::move(text)); }

  // Text form: coordinates joined by sSep (empty means ","), each as
  // CStringOpr::TrimZero(value, sFormat); only x and y when b2D is non-zero.
  std::string GetDataToString(const std::string& sSep = ",", int b2D = 0,
                              const std::string& sFormat = std::string()) const;
  // Parts 0..2 set x, y, z; missing parts leave the coordinate. Always 1.
  int SetDataByString(const std::string& text, const std::string& sSep = ",");

  JPoint3d get2d() const;
  JPoint3d ZZero() const;
  JPoint3d get3d(double z) const;
  // x for 0, y for 1, z for 2, x for any other index.
  double getAxis(int i) const;
  // Any index other than 0..2 is ignored.
  void setAxis(int i, double v);
  // Axis i from the leading number of the text; an index outside 0..2 reads the
  // whole point from the text.
  void setAxis(const std::string& text, int i);
  // (x, y, z) -> (x, z, -y) in place; returns the new value.
  JPoint3d Z2YUp();
  // (x, y, z) -> (x, -z, y) in place; returns the new value.
  JPoint3d Y2ZUp();
  double length() const;
  double length2() const;
  // x, y (and z when b3D) with magnitudes below 1e-8 as 0.
  void getVector(std::vector<double>& out, int b3D) const;

  JPoint3d& operator+=(const JPoint3d& p);
  JPoint3d operator+(const JPoint3d& p) const;
  JPoint3d operator-(const JPoint3d& p) const;
  JPoint3d operator-=(const JPoint3d& p);
  JPoint3d operator*(double f) const;
  JPoint3d operator*=(double f);
  // Kept for old callers: a divisor with |d| <= 1e-5 is refused silently and the
  // point comes back undivided. Multiply by 1/d instead.
  [[deprecated("refuses divisors up to 1e-5; multiply by 1/d")]] JPoint3d operator/(double d) const;
  [[deprecated("refuses divisors up to 1e-5; multiply by 1/d")]] JPoint3d operator/=(double d);
  // Kept for old callers: not a product (sum of the cross product's components, or
  // a length difference when that sum is below 1e-5).
  [[deprecated("not a product; use JVector::Dot or JVector::Cross")]] double operator*(
      const JPoint3d& b) const;

  // Per-axis comparison with the tolerance 1e-6 (a difference of exactly 1e-6 is equal).
  int operator==(const JPoint3d& p) const;
  int operator!=(const JPoint3d& p) const;

  // Six entries under sNode: sPrefix + x, y, z, sFormulaX, sFormulaY, sFormulaZ.
  void SaveAllDataToXML(const std::string& sNode, const std::string& sPrefix, CXMLFile xml) const;
  // Missing entries leave their fields unchanged.
  void LoadAllDataToXML(const std::string& sNode, const std::string& sPrefix, CXMLFile xml);
  // Writes version 1 (x, y, z); reads versions 0 (with formulas) and 1. 0 for any
  // other version, with the point unchanged.
  int ESerialize(plat::CArchive& ar);
  // Version 0: x, y, z and the three formula texts. 0 for any other version.
  int ESerializeFormula(plat::CArchive& ar);

 private:
  struct Texts {
    std::string formulaX;
    std::string formulaY;
    std::string formulaZ;
    std::string id;
    bool empty() const {
      return formulaX.empty() && formulaY.empty() && formulaZ.empty() && id.empty();
    }
  };

  static const std::string& EmptyText();
  void SetText(std::string Texts::*field, std::string text) {
    if (texts_) {
      texts_.get()->*field = std::move(text);
      if (texts_->empty()) texts_.reset();
    } else if (!text.empty()) {
      texts_ = std::make_unique<Texts>();
      texts_.get()->*field = std::move(text);
    }
  }

  std::unique_ptr<Texts> texts_;
};

static_assert(sizeof(JPoint3d) == 32, "a point is three coordinates and one pointer");
