/*
 * Text, XML and archive conversion of a point, together with its component access and arithmetic.
 * Text passes through one pair of routines, GetDataToString for writing and SetDataByString for
 * reading, and the text constructor and the text form of setAxis rely on the latter. The two
 * archive routines share a leading version number, and ESerialize also reads the layout that
 * ESerializeFormula writes. Comparison and division work with fixed tolerances, so neither is
 * exact at very small values.
 */
#include "QuorView/JPoint3d.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/ArchiveText.h"
#include "core/NumberText.h"
#include "platform/Archive.h"
#include "point/PointText.h"

JPoint3d::JPoint3d(const std::string& text) { JPoint3d::SetDataByString(text, ","); }

// The function-local static is built on first use and lives until the program ends, so the
// reference can be kept and is valid even during static initialisation elsewhere.
const std::string& JPoint3d::EmptyText() {
  static const std::string empty;
  return empty;
}

// A nonzero b2D leaves z out. Reading such a two-part text back with SetDataByString keeps
// whatever z the target already had.
std::string JPoint3d::GetDataToString(const std::string& sSep, int b2D,
                                      const std::string& sFormat) const {
  // An empty separator would run the numbers together, so it becomes a comma.
  const std::string sep = sSep.empty() ? std::string(",") : sSep;
  // The default "%f" is written here in the C locale; a caller's own format goes to
  // the general formatter.
  auto num = [&sFormat](double v) {
    return sFormat.empty() ? quorview::FixedText(v) : CStringOpr::TrimZero(v, sFormat);
  };
  std::string text = num(x) + sep + num(y);
  if (!b2D) text += sep + num(z);
  return text;
}

// Parts are taken in the order x, y, z. Components without a part keep their old value, parts
// after the third are ignored, and the result is 1 whatever the text holds. For example, two parts
// change x and y only.
int JPoint3d::SetDataByString(const std::string& text, const std::string& sSep) {
  const std::vector<std::string> parts = quorview_point::SplitParts(text, sSep);
  if (parts.size() > 0) x = quorview_point::ReadNumber(parts[0]);
  if (parts.size() > 1) y = quorview_point::ReadNumber(parts[1]);
  if (parts.size() > 2) z = quorview_point::ReadNumber(parts[2]);
  return 1;
}

JPoint3d JPoint3d::get2d() const { return JPoint3d(x, y, 0); }

JPoint3d JPoint3d::ZZero() const { return JPoint3d(x, y, 0); }

JPoint3d JPoint3d::get3d(double z_) const { return JPoint3d(x, y, z_); }

// An index other than 1 or 2 reads x, whereas setAxis ignores an index outside 0 to 2. A bad index
// therefore reads a value but never writes one.
double JPoint3d::getAxis(int i) const {
  switch (i) {
    case 1:
      return y;
    case 2:
      return z;
    default:
      return x;
  }
}

void JPoint3d::setAxis(int i, double v) {
  switch (i) {
    case 0:
      x = v;
      break;
    case 1:
      y = v;
      break;
    case 2:
      z = v;
      break;
    default:
      break;
  }
}

// With an index from 0 to 2 the text is one number for that component. With another index, such as
// -1, it is read as a comma-separated list for the whole point.
void JPoint3d::setAxis(const std::string& text, int i) {
  if (i >= 0 && i <= 2)
    setAxis(i, quorview_point::ReadNumber(text));
  else
    SetDataByString(text, ",");
}

// Turns the point in place and also returns a copy of it: (1, 2, 3) becomes (1, 3, -2). Y2ZUp is
// the exact inverse and brings back (1, 2, 3).
JPoint3d JPoint3d::Z2YUp() {
  const double oldY = y;
  y = z;
  z = -oldY;
  return *this;
}

JPoint3d JPoint3d::Y2ZUp() {
  // Saved because y is overwritten before z takes its old value.
  const double oldY = y;
  y = -z;
  z = oldY;
  return *this;
}

double JPoint3d::length() const {
  const double s = length2();
  // The test also sends a NaN sum to 0, so a point with a NaN coordinate reports length 0 instead
  // of NaN.
  return s > 0 ? std::pow(s, 0.5) : 0.0;
}

double JPoint3d::length2() const { return x * x + y * y + z * z; }

void JPoint3d::getVector(std::vector<double>& out, int b3D) const {
  // The caller's old content is dropped; the vector ends with two values, or three when b3D is
  // nonzero.
  out.clear();
  out.push_back(CStringOpr::ValidZero(x, 1e-8));
  out.push_back(CStringOpr::ValidZero(y, 1e-8));
  if (b3D) out.push_back(CStringOpr::ValidZero(z, 1e-8));
}

JPoint3d& JPoint3d::operator+=(const JPoint3d& p) {
  x += p.x;
  y += p.y;
  z += p.z;
  return *this;
}

JPoint3d JPoint3d::operator+(const JPoint3d& p) const {
  return JPoint3d(x + p.x, y + p.y, z + p.z);
}

JPoint3d JPoint3d::operator-(const JPoint3d& p) const {
  return JPoint3d(x - p.x, y - p.y, z - p.z);
}

JPoint3d JPoint3d::operator-=(const JPoint3d& p) {
  x -= p.x;
  y -= p.y;
  z -= p.z;
  return *this;
}

JPoint3d JPoint3d::operator*(double f) const { return JPoint3d(x * f, y * f, z * f); }

JPoint3d JPoint3d::operator*=(double f) {
  x *= f;
  y *= f;
  z *= f;
  return *this;
}

// A divisor whose magnitude is at most 1e-5, or that is NaN, is not applied, and the point comes
// back unchanged. Dividing (2, 4, 6) by 0 thus gives (2, 4, 6), not infinities; callers can't tell
// from the result that nothing was divided.
JPoint3d JPoint3d::operator/(double d) const {
  JPoint3d r(*this);
  if (std::fabs(d) > 1e-5) {
    r.x /= d;
    r.y /= d;
    r.z /= d;
  }
  return r;
}

JPoint3d JPoint3d::operator/=(double d) {
  if (std::fabs(d) > 1e-5) {
    x /= d;
    y /= d;
    z /= d;
  }
  return *this;
}

double JPoint3d::operator*(const JPoint3d& b) const {
  const double s = (y * b.z - z * b.y) + (z * b.x - x * b.z) + (x * b.y - y * b.x);
  if (s >= 1e-5) return s;
  return JPoint3d(x + b.x, y + b.y, z + b.z).length() - length();
}

// The tolerance of 1e-6 applies to each axis separately, not to the distance. Equality is
// therefore not transitive: x values 0, 0.8e-6 and 1.6e-6 match their neighbours, but the first
// and last differ.
int JPoint3d::operator!=(const JPoint3d& p) const {
  // Written as "not within" so that a NaN coordinate never counts as equal.
  const bool same =
      std::fabs(x - p.x) <= 1e-6 && std::fabs(y - p.y) <= 1e-6 && std::fabs(z - p.z) <= 1e-6;
  return same ? 0 : 1;
}

int JPoint3d::operator==(const JPoint3d& p) const { return operator!=(p) ? 0 : 1; }

void JPoint3d::SaveAllDataToXML(const std::string& sNode, const std::string& sPrefix,
                                CXMLFile xml) const {
  xml.SetData(sNode, sPrefix + "x", x);
  xml.SetData(sNode, sPrefix + "y", y);
  xml.SetData(sNode, sPrefix + "z", z);
  xml.SetData(sNode, sPrefix + "sFormulaX", sFormulaX());
  xml.SetData(sNode, sPrefix + "sFormulaY", sFormulaY());
  xml.SetData(sNode, sPrefix + "sFormulaZ", sFormulaZ());
}

void JPoint3d::LoadAllDataToXML(const std::string& sNode, const std::string& sPrefix,
                                CXMLFile xml) {
  // The current value goes in as the default as well as the target.
  xml.GetData(sNode, sPrefix + "x", x, x);
  xml.GetData(sNode, sPrefix + "y", y, y);
  xml.GetData(sNode, sPrefix + "z", z, z);
  // The text is read into a separate string and returned by value, so the setter runs only once
  // the read from the old formula is over.
  const auto load = [&](const char* key, const std::string& old) {
    std::string text = old;
    xml.GetData(sNode, sPrefix + key, old, text);
    return text;
  };
  SetFormulaX(load("sFormulaX", sFormulaX()));
  SetFormulaY(load("sFormulaY", sFormulaY()));
  SetFormulaZ(load("sFormulaZ", sFormulaZ()));
}

// Storing writes version 1, the coordinates without formulas. Loading accepts that and version 0,
// which has three formula texts after the coordinates; a version 1 record leaves the point's
// formulas as they are.
int JPoint3d::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << x << y << z;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  // On an unknown version only the version number has been consumed, so the archive stands in the
  // middle of the record when 0 is returned.
  if (version != 0 && version != 1) return 0;
  // Read into locals so that a record cut short leaves the point as it was.
  double nx = 0, ny = 0, nz = 0;
  ar >> nx >> ny >> nz;
  if (version == 0) {
    std::string fx = quorview::ReadArchiveText(ar);
    std::string fy = quorview::ReadArchiveText(ar);
    std::string fz = quorview::ReadArchiveText(ar);
    // The setters wait until all three texts are read, since reading must follow the stored order
    // and a failure part way must not change the first formula alone.
    SetFormulaX(std::move(fx));
    SetFormulaY(std::move(fy));
    SetFormulaZ(std::move(fz));
  }
  x = nx;
  y = ny;
  z = nz;
  return 1;
}

// Writes the version 0 layout that ESerialize can load too. The reverse does not hold: this
// routine rejects the version 1 records ESerialize stores.
int JPoint3d::ESerializeFormula(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << x << y << z;
    quorview::WriteArchiveText(ar, sFormulaX());
    quorview::WriteArchiveText(ar, sFormulaY());
    quorview::WriteArchiveText(ar, sFormulaZ());
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  double nx = 0, ny = 0, nz = 0;
  ar >> nx >> ny >> nz;
  std::string fx = quorview::ReadArchiveText(ar);
  std::string fy = quorview::ReadArchiveText(ar);
  std::string fz = quorview::ReadArchiveText(ar);
  // Nothing in the point is assigned before the whole record has been read.
  x = nx;
  y = ny;
  z = nz;
  SetFormulaX(std::move(fx));
  SetFormulaY(std::move(fy));
  SetFormulaZ(std::move(fz));
  return 1;
}
