// Primitive descriptor lines: the CAD side reads them back to build a true CAD solid
// of the primitive a mesh approximates. The format strings fix field order and
// conversions; numbers are written in the "C" locale.
#include "QuorView/JSolid.h"
#include "block/EntityText.h"
#include "platform/NumText.h"

namespace {

using quorblock::kSep;

// The whole point becomes one text with commas between its coordinates, so the formats below take
// it as a single %s.
std::string Pt(const JPoint3d& p) { return p.GetDataToString(","); }
// Passes on x, y and z only; the vector's fourth component is not written.
std::string Dir(const JVector& v) { return Pt(JPoint3d(v.x, v.y, v.z)); }
// Ids are joined by colons, so a list of any length still fills one field: 3 and 7 give 3:7.
std::string Ids(const CIntArray& ids) { return ids.GetDataToString(":"); }

}  // namespace

// Writing | for kSep and P for the point text, sizes 2, 3 and 4 on layer W in colour 7 give
// AcDbBox|P|2.000000|3.000000|4.000000|W|7. The line ends at the colour; the other builders here
// add smooth and smoothLen after it.
std::string JSolid::GetPFO_Box(const JPoint3d& at, double x, double y, double h,
                               const std::string& layer, int colour) {
  // Pt(at) returns a temporary string. It lives until the full expression ends, so its c_str()
  // stays valid throughout the CFormat call.
  return plat::CFormat("AcDbBox%s%s%s%f%s%f%s%f%s%s%s%d", kSep, Pt(at).c_str(), kSep, x, kSep, y,
                       kSep, h, kSep, layer.c_str(), kSep, colour);
}

// Height comes first, then the two radius pairs, x before y in each. PointAtPara reads m_Params in
// this same order for kind 7.
std::string JSolid::GetPFO_Frustum(const JPoint3d& at, double h, double r0x, double r0y,
                                   double r1x, double r1y, const std::string& layer, int colour,
                                   double smooth, double smoothLen) {
  return plat::CFormat("AcDbFrustum%s%s%s%f%s%f%s%f%s%f%s%f%s%s%s%d%s%f%s%f", kSep,
                       Pt(at).c_str(), kSep, h, kSep, r0x, kSep, r0y, kSep, r1x, kSep, r1y, kSep,
                       layer.c_str(), kSep, colour, kSep, smooth, kSep, smoothLen);
}

std::string JSolid::GetPFO_Sphere(const JPoint3d& at, double r, const std::string& layer,
                                  int colour, double smooth, double smoothLen) {
  return plat::CFormat("AcDbSphere%s%s%s%f%s%s%s%d%s%f%s%f", kSep, Pt(at).c_str(), kSep, r, kSep,
                       layer.c_str(), kSep, colour, kSep, smooth, kSep, smoothLen);
}

// A region has no placement point: the id list directly follows the type word, where the box,
// frustum and sphere have their point.
std::string JSolid::GetPFO_Region(const CIntArray& ids, const std::string& layer, int colour,
                                  double smooth, double smoothLen) {
  return plat::CFormat("AcDbRegion%s%s%s%s%s%d%s%f%s%f", kSep, Ids(ids).c_str(), kSep,
                       layer.c_str(), kSep, colour, kSep, smooth, kSep, smoothLen);
}

// Point and id list come first, then height and angle, both as %f with six decimals.
std::string JSolid::GetPFO_Extrude(const JPoint3d& at, const CIntArray& ids, double h,
                                   double angle, const std::string& layer, int colour,
                                   double smooth, double smoothLen) {
  return plat::CFormat("AcDbExtrude%s%s%s%s%s%f%s%f%s%s%s%d%s%f%s%f", kSep, Pt(at).c_str(), kSep,
                       Ids(ids).c_str(), kSep, h, kSep, angle, kSep, layer.c_str(), kSep, colour,
                       kSep, smooth, kSep, smoothLen);
}

// Has the same layout as GetPFO_Extrude except that the fourth field is the path's id, written as
// an integer, in place of the height.
std::string JSolid::GetPFO_ExtrudeAlongPath(const JPoint3d& at, const CIntArray& ids, int pathId,
                                            double angle, const std::string& layer, int colour,
                                            double smooth, double smoothLen) {
  return "AcDbExtrudeAlongPath" +
         plat::CFormat("%s%s%s%s%s%d%s%f%s%s%s%d%s%f%s%f", kSep, Pt(at).c_str(), kSep,
                       Ids(ids).c_str(), kSep, pathId, kSep, angle, kSep, layer.c_str(), kSep,
                       colour, kSep, smooth, kSep, smoothLen);
}

// The axis takes two fields, a point and then a direction, each with its own commas. The sweep
// follows as given, with no change of unit here.
std::string JSolid::GetPFO_Revolve(const JPoint3d& at, const CIntArray& ids,
                                   const JPoint3d& axisPoint, const JVector& axisDir, double sweep,
                                   const std::string& layer, int colour, double smooth,
                                   double smoothLen) {
  return "AcDbRevolve" + plat::CFormat("%s%s%s%s%s%s%s%s%s%f%s%s%s%d%s%f%s%f", kSep,
                                       Pt(at).c_str(), kSep, Ids(ids).c_str(), kSep,
                                       Pt(axisPoint).c_str(), kSep, Dir(axisDir).c_str(), kSep,
                                       sweep, kSep, layer.c_str(), kSep, colour, kSep, smooth,
                                       kSep, smoothLen);
}

// Two id lists open the line, with no point before them, and must keep their order since nothing
// in the text tells them apart. The type word is AcDbLoftedSolid, not AcDbLofted as the method
// name might suggest.
std::string JSolid::GetPFO_Lofted(const CIntArray& ids, const CIntArray& ids2, int pathId,
                                  double number, const std::string& layer, int colour,
                                  double smooth, double smoothLen) {
  return plat::CFormat("AcDbLoftedSolid%s%s%s%s%s%d%s%f%s%s%s%d%s%f%s%f", kSep, Ids(ids).c_str(),
                       kSep, Ids(ids2).c_str(), kSep, pathId, kSep, number, kSep, layer.c_str(),
                       kSep, colour, kSep, smooth, kSep, smoothLen);
}
