/*
 * Converts values between DXF's conventions and the entity model's: colours, text, table names,
 * block-reference angles and object coordinates. Byte decoding, version numbers and the axis rule
 * are handed to dxfcodec; what is added here is the model's side of each conversion, such as the
 * colour offset of 257 and the stripping of MTEXT codes. OcsToWcs, WcsToOcs and OcsAngleOffset all
 * take their frame from OcsAxes and return early on IsWorldZ, so the points and angles of one
 * entity refer to the same axes.
 */
#include "DxfCommon.h"

#include <cmath>
#include <cstdlib>

#include "QuorDxf/DxfOcs.h"
#include "QuorDxf/DxfText.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JVector.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace quordxf {

int VersionNumber(const std::string& text) { return dxfcodec::VersionNumber(text); }

const char* VersionText(int number) { return dxfcodec::VersionText(number); }

// The offset of 257 keeps true colours clear of the indexes 0 to 256. Pure red, 0xFF0000 in group
// 420, swaps to 0x0000FF = 255 and becomes code 512; black becomes 257, not 0.
int ColourFromDxf(int index, int trueColour) {
  if (trueColour >= 0) return SwapRedBlue(trueColour & 0xFFFFFF) + 257;
  return std::abs(index);  // a negative index marks a layer that is off
}

void ColourToDxf(int code, int& index, int& trueColour) {
  trueColour = -1;
  if (code >= 257 && code <= 0xFFFFFF + 257) {
    const int rgb = code - 257;  // red in the lowest byte
    trueColour = SwapRedBlue(rgb);
    const int nearest = GetIndexByRGB(static_cast<std::uint32_t>(rgb), 0);
    // A true colour still needs an index beside it; 7 stands in when the lookup gives nothing
    // between 1 and 255.
    index = (nearest >= 1 && nearest <= 255) ? nearest : 7;
  } else if (code >= 0 && code <= 256) {
    index = code;
  } else {
    // Codes outside both ranges, negative ones included, fall back to by-layer.
    index = 256;
  }
}

std::string DecodeText(const std::string& raw, int version, const std::string& codePage) {
  return dxfcodec::DecodeText(raw, version, codePage);
}

std::string DecodeMText(const std::string& raw, int version, const std::string& codePage) {
  // The \U+ escapes are left to MTextPlain, which reads them in one pass with the format codes. An
  // escaped backslash followed by U+0041 therefore stays the text \U+0041 and does not turn into
  // A.
  return MTextPlain(dxfcodec::DecodeBytes(raw, version, codePage));
}

std::string MTextPlain(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  // Drops a code's argument, which runs to the next ';' (or the end).
  auto skipArgument = [&](std::size_t from) {
    const std::size_t semi = s.find(';', from);
    return semi == std::string::npos ? n : semi + 1;
  };
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '{' || c == '}') {  // grouping of formats
      ++i;
      continue;
    }
    if (c == '^' && i + 1 < n) {  // caret codes: ^I tab, ^J line break, "^ " a caret
      // ^M adds nothing, so ^M^J gives a single line break; an unknown pair is copied as it
      // stands.
      const char k = s[i + 1];
      if (k == 'I')
        out += '\t';
      else if (k == 'J')
        out += '\n';
      else if (k == ' ')
        out += '^';
      else if (k != 'M')
        out.append(s, i, 2);
      i += 2;
      continue;
    }
    if (c != '\\' || i + 1 >= n) {
      out += c;
      ++i;
      continue;
    }
    std::size_t len = 0;
    if (const char32_t cp = dxfcodec::ReadUnicodeEscape(s, i, len)) {
      plat::AppendUtf8(out, cp);
      i += len;
      continue;
    }
    const char k = s[i + 1];
    switch (k) {
      case 'P':
      case 'N':  // paragraph, column
      case 'X':  // the line break of a dimension's text
        out += '\n';
        i += 2;
        break;
      case '~':
        out += ' ';
        i += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out += k;
        i += 2;
        break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        i += 2;  // underline, overline, strike-through switches
        break;
      case 'S': {  // stacked fraction: upper part, divider and lower part as they are
        std::size_t j = i + 2;
        // "\S1/2;" yields "1/2". A caret in here is copied, as this loop runs outside the caret
        // branch above.
        for (; j < n && s[j] != ';'; ++j) {
          if (s[j] == '\\' && j + 1 < n) ++j;  // an escaped character, ';' too
          out += s[j];
        }
        i = j < n ? j + 1 : n;
        break;
      }
      case 'A':
      case 'C':
      case 'c':
      case 'F':
      case 'f':
      case 'H':
      case 'Q':
      case 'T':
      case 'W':
      case 'p':
        // In "\H2.5x;AB" the skip starts after the H and ends behind the semicolon, leaving "AB".
        // Without a semicolon the rest of the text is dropped.
        i = skipArgument(i + 2);  // alignment, colour, font, height, slant, spacing, width
        break;
      default:
        out += c;  // not a code: the backslash is text
        ++i;
        break;
    }
  }
  return out;
}

std::string EncodeText(const std::string& utf8) { return dxfcodec::EncodeText(utf8, "ANSI_936"); }

std::string TableName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    switch (c) {
      case '<': case '>': case '/': case '\\': case '"': case ':': case ';': case '?':
      case '*': case '|': case '=': case '`': case '\r': case '\n': case '\t':
        c = '_';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string NameKey(const std::string& name) { return plat::AsciiLower(name); }

bool IsWorldZ(const JPoint3d& n) {
  const double v[3] = {n.x, n.y, n.z};
  return dxfcodec::IsWorldZ(v);
}

// With the normal +Z, 30 degrees becomes -30 and then 330. With -Z the angle stays 30 and a scale
// of (1, 1, 1) becomes (-1, 1, -1). A non-finite angle is passed on as it is.
void InsertToModel(const JPoint3d& normal, double dxfAngle, JPoint3d& scale, double& angle) {
  if (IsWorldZ(JPoint3d(-normal.x, -normal.y, -normal.z))) {
    // The OCS of -Z is the world mirrored in x and z: M R(a) = R(-a) M.
    angle = dxfAngle;
    scale = JPoint3d(-scale.x, scale.y, -scale.z);
  } else {
    angle = -dxfAngle;
  }
  if (std::isfinite(angle)) {
    angle = std::fmod(angle, 2 * 3.141592653589793);
    // fmod keeps the sign of its dividend, so a negative remainder needs one more turn.
    if (angle < 0) angle += 2 * 3.141592653589793;
  }
}

double InsertAngleToDxf(double modelAngle) {
  if (!std::isfinite(modelAngle)) return 0.0;
  double deg = std::fmod(-modelAngle * 180.0 / 3.141592653589793, 360.0);
  if (deg < 0) deg += 360.0;
  return deg + 0.0;  // never "-0"
}

void OcsAxes(const JPoint3d& normal, JPoint3d& ax, JPoint3d& ay, JPoint3d& az) {
  const double n[3] = {normal.x, normal.y, normal.z};
  double x[3], y[3], z[3];
  dxfcodec::OcsAxes(n, x, y, z);
  ax = JPoint3d(x[0], x[1], x[2]);
  ay = JPoint3d(y[0], y[1], y[2]);
  az = JPoint3d(z[0], z[1], z[2]);
}

JPoint3d OcsToWcs(const JPoint3d& p, const JPoint3d& normal) {
  if (IsWorldZ(normal)) return p;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  return JPoint3d(p.x * ax.x + p.y * ay.x + p.z * az.x, p.x * ax.y + p.y * ay.y + p.z * az.y,
                  p.x * ax.z + p.y * ay.z + p.z * az.z);
}

JPoint3d WcsToOcs(const JPoint3d& p, const JPoint3d& normal) {
  if (IsWorldZ(normal)) return p;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  // Dot products with the three axes undo OcsToWcs, given that the axes are perpendicular and of
  // unit length.
  return JPoint3d(p.x * ax.x + p.y * ax.y + p.z * ax.z, p.x * ay.x + p.y * ay.y + p.z * ay.z,
                  p.x * az.x + p.y * az.y + p.z * az.z);
}

double OcsAngleOffset(const JPoint3d& normal) {
  if (IsWorldZ(normal)) return 0.0;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  JMatrix toPlane;
  // Turns the plane's normal onto +Z; where the OCS x axis then lies gives the offset in radians.
  // Writers subtract it from model angles.
  toPlane.Rotating(JVector(az.x, az.y, az.z, 0), JVector(0, 0, 1, 0));
  JVector v;
  toPlane.Transform(JVector(ax.x, ax.y, ax.z, 0), v);
  return std::atan2(v.y, v.x);
}

}  // namespace quordxf
