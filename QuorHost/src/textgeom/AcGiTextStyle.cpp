/*
 * Holds the settings of a text style and measures a line of text with them. The constructor and
 * setters only store values; loadStyleRec and extents hand the stored font to
 * cadhost::MeasureTextLine. Both choose it alike: a typeface given to setFont first, then the
 * file, taken as a shape font or a face name.
 */
#include "cadhost/AcGiTextStyle.h"

#include <algorithm>
#include <cmath>

#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/TextMetrics.h"

namespace {

// Finds ".shx" anywhere in the name after lowering ASCII letters, so "TXT.SHX" counts too.
bool NamesShapeFont(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower.find(".shx") != std::string::npos;
}

// %% sequences the text engine would expand, kept as written: each % as the sequence
// that stands for a percent sign.
std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '%' ? std::string("%%%") : std::string(1, c);
  return out;
}

}  // namespace

AcGiTextStyle::AcGiTextStyle(const ACHAR* fontName, const ACHAR* bigFontName, double textSize, double xScale,
                             double obliqueAngle, double trackingPercent, bool isBackward, bool isUpsideDown,
                             bool isVertical, bool isOverlined, bool isUnderlined, bool isStrikethrough,
                             const ACHAR* styleName)
    : m_file(fontName ? fontName : ""),
      m_bigFont(bigFontName ? bigFontName : ""),
      m_name(styleName ? styleName : ""),
      m_size(textSize),
      m_xScale(xScale),
      m_oblique(obliqueAngle),
      m_tracking(trackingPercent),
      m_backward(isBackward),
      m_upsideDown(isUpsideDown),
      m_vertical(isVertical),
      m_underlined(isUnderlined),
      m_overlined(isOverlined),
      m_strikethrough(isStrikethrough) {}

// A null or empty typeface clears the name, and measuring falls back to the constructor's file.
Acad::ErrorStatus AcGiTextStyle::setFont(const ACHAR* typeface, bool bold, bool italic, int charset, int pitch) {
  m_typeface = typeface ? typeface : "";
  m_bold = bold, m_italic = italic, m_charset = charset, m_pitch = pitch;
  return Acad::eOk;
}

Acad::ErrorStatus AcGiTextStyle::font(std::string& typeface, bool& bold, bool& italic, int& charset,
                                      int& pitch) const {
  typeface = m_typeface;
  bold = m_bold, italic = m_italic, charset = m_charset, pitch = m_pitch;
  return Acad::eOk;
}

Acad::ErrorStatus AcGiTextStyle::setStyleName(const ACHAR* name) {
  m_name = name ? name : "";
  return Acad::eOk;
}

// Tries the font on one "H" at unit size: 0 when that yields a box with some width, otherwise -1.
int AcGiTextStyle::loadStyleRec() const {
  cadhost::TextBox box;
  const std::string face = !m_typeface.empty() ? m_typeface : NamesShapeFont(m_file) ? std::string() : m_file;
  return cadhost::MeasureTextLine("H", face, face.empty() ? m_file : "", m_bigFont, 1.0, 1.0, box) ? 0 : -1;
}

AcGePoint2d AcGiTextStyle::extents(const ACHAR* text, bool penups, int len, bool raw, AcGiWorldDraw*) const {
  if (!text || !(m_size > 0)) return AcGePoint2d(0, 0);
  std::string s = text;
  // A negative len takes the whole string. The cut comes before Literal, which makes three
  // characters of each %, so len counts bytes of the caller's text.
  if (len >= 0 && static_cast<std::size_t>(len) < s.size()) s.resize(static_cast<std::size_t>(len));
  if (raw) s = Literal(s);
  // A typeface set by name wins; else the file: a shape font, or a face by its name.
  const std::string face = !m_typeface.empty() ? m_typeface : NamesShapeFont(m_file) ? std::string() : m_file;
  cadhost::TextBox box;
  if (s.empty() || !cadhost::MeasureTextLine(s, face, face.empty() ? m_file : "", m_bigFont, m_size,
                                             m_xScale > 0 ? m_xScale : 1.0, box))
    return AcGePoint2d(0, 0);
  // With penups the blank between the origin and the first glyph counts: a box from x = 1 to 21 is
  // 21 wide, without penups 20.
  const double start = penups ? std::min(0.0, box.left) : box.left;
  const double bottom = std::min(0.0, box.bottom);
  const double height = box.top - bottom;
  // The slant widens the box by its height times the tangent: height 10 at 45 degrees adds 10,
  // whichever way the text leans.
  return AcGePoint2d(box.right - start + height * std::fabs(std::tan(m_oblique)), height);
}

bool AcGiWorldGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                             const char* text, int length, bool, const AcGiTextStyle& style) {
  std::string s = text ? text : "";
  if (length >= 0 && static_cast<std::size_t>(length) < s.size()) s.resize(static_cast<std::size_t>(length));
  // The parameter named text hides the method, so the overload is reached through this.
  return this->text(position, normal, direction, style.textSize(), style.xScale(), style.obliquingAngle(),
                    s.c_str());
}
