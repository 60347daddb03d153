#pragma once
// What the DXF reader and writer share: the version table, the colour conversion at
// the file boundary, text encodings, names and the object coordinate system.
#include <string>

#include "QuorView/JPoint3d.h"

namespace quordxf {

// DXF version text → number (the table the suite has always used; 10 is not used).
int VersionNumber(const std::string& text);
const char* VersionText(int number);

// The entity model keeps a true colour with red in the lowest byte (code = rgb + 257);
// DXF group 420 holds 0x00RRGGBB. Both directions swap red and blue.
inline int SwapRedBlue(int rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
// Colour code of the entity model from DXF group 62 and 420 (−1 when absent).
int ColourFromDxf(int index, int trueColour);
// DXF group 62 and 420 (−1: none) of a colour code of the entity model.
void ColourToDxf(int code, int& index, int& trueColour);

// Reading: file bytes of a text → UTF-8. Files from AC1021 on are UTF-8; older ones are
// in the code page named by $DWGCODEPAGE (code page 936 when absent). \U+XXXX escapes
// are decoded in both.
std::string DecodeText(const std::string& raw, int version, const std::string& codePage);
// An MTEXT's text: decoded as above, paragraph breaks as line breaks, format codes
// dropped and escaped backslashes and braces kept as those characters.
std::string DecodeMText(const std::string& raw, int version, const std::string& codePage);
std::string MTextPlain(const std::string& utf8);
// Writing: UTF-8 → code page 936, characters it cannot hold as \U+ escapes of their
// code points (five digits above the basic plane).
std::string EncodeText(const std::string& utf8);

// A table name that DXF accepts: characters that symbol names may not hold become '_'.
std::string TableName(const std::string& name);
// Case-insensitive key of a table name (DXF table names ignore case).
std::string NameKey(const std::string& name);

// The arbitrary-axis algorithm: axes of the object coordinate system of a normal.
void OcsAxes(const JPoint3d& normal, JPoint3d& ax, JPoint3d& ay, JPoint3d& az);
JPoint3d OcsToWcs(const JPoint3d& p, const JPoint3d& normal);
JPoint3d WcsToOcs(const JPoint3d& p, const JPoint3d& normal);
// Angle of the OCS x axis in the plane frame the curves of the entity model use (the
// smallest rotation of +Z onto the normal). Model angle = DXF angle + this offset.
double OcsAngleOffset(const JPoint3d& normal);
// True when the normal is (0, 0, 1) within a small tolerance.
bool IsWorldZ(const JPoint3d& normal);

// Block references turn clockwise in the entity model and counter-clockwise in DXF.
// An INSERT under the extrusion (0, 0, -1) is mirrored: the model keeps that as a
// negative x and z factor. dxfAngle in radians; scale is changed in place.
void InsertToModel(const JPoint3d& normal, double dxfAngle, JPoint3d& scale, double& angle);
// DXF rotation in degrees, in [0, 360), of a reference's angle in the entity model.
double InsertAngleToDxf(double modelAngle);

}  // namespace quordxf
