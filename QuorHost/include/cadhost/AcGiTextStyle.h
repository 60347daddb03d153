#pragma once
// A text style for measuring and drawing texts without a text entity: a font (a shape
// font file, or a TrueType face by name), a big font, the text size, width factor and
// obliquing angle. Its extents come from the same font metrics as the text entities'.
#include <string>

#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadHostExport.h"
#include "cadhost/adsdef.h"

class AcGiWorldDraw;

class CADHOST_EXPORT AcGiTextStyle {
 public:
  AcGiTextStyle() = default;
  // A font name holding ".shx" names a shape font file; any other names a TrueType face
  // (resolved through fontconfig, a face it does not know falling back to its default).
  AcGiTextStyle(const ACHAR* fontName, const ACHAR* bigFontName, double textSize, double xScale,
                double obliqueAngle, double trackingPercent, bool isBackward, bool isUpsideDown, bool isVertical,
                bool isOverlined, bool isUnderlined, bool isStrikethrough = false, const ACHAR* styleName = nullptr);

  const ACHAR* fileName() const { return m_file.c_str(); }
  void setFileName(const ACHAR* name) { m_file = name ? name : ""; }
  const ACHAR* bigFontFileName() const { return m_bigFont.c_str(); }
  void setBigFontFileName(const ACHAR* name) { m_bigFont = name ? name : ""; }
  // A TrueType face given by name takes the place of the font file.
  Acad::ErrorStatus setFont(const ACHAR* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  Acad::ErrorStatus font(std::string& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  const ACHAR* styleName() const { return m_name.c_str(); }
  Acad::ErrorStatus setStyleName(const ACHAR* name);

  double textSize() const { return m_size; }
  void setTextSize(double size) { m_size = size; }
  double xScale() const { return m_xScale; }
  void setXScale(double scale) { m_xScale = scale; }
  double obliquingAngle() const { return m_oblique; }
  void setObliquingAngle(double angle) { m_oblique = angle; }
  double trackingPercent() const { return m_tracking; }
  void setTrackingPercent(double percent) { m_tracking = percent; }
  bool isBackward() const { return m_backward; }
  void setBackward(bool on) { m_backward = on; }
  bool isUpsideDown() const { return m_upsideDown; }
  void setUpsideDown(bool on) { m_upsideDown = on; }
  bool isVertical() const { return m_vertical; }
  void setVertical(bool on) { m_vertical = on; }
  bool isUnderlined() const { return m_underlined; }
  void setUnderlined(bool on) { m_underlined = on; }
  bool isOverlined() const { return m_overlined; }
  void setOverlined(bool on) { m_overlined = on; }
  bool isStrikethrough() const { return m_strikethrough; }
  void setStrikethrough(bool on) { m_strikethrough = on; }

  // Checks that the font can be measured with: 0 when it can, -1 when it cannot.
  int loadStyleRec() const;

  // The size of the text drawn in this style: x from the pen's start (with pen-ups) or
  // from the first ink (without) to the last ink, y from the lower of the baseline and
  // the lowest ink to the top ink. len < 0 takes the whole text, else its first len
  // bytes; raw takes %% sequences as they are written instead of as the characters they
  // stand for. The obliquing angle widens the box by the slant of its top. An empty
  // text or one that cannot be measured gives (0, 0).
  AcGePoint2d extents(const ACHAR* text, bool penups = true, int len = -1, bool raw = false,
                      AcGiWorldDraw* context = nullptr) const;

 private:
  std::string m_file, m_bigFont, m_typeface, m_name;
  bool m_bold = false, m_italic = false;
  int m_charset = 0, m_pitch = 0;
  double m_size = 1, m_xScale = 1, m_oblique = 0, m_tracking = 1;
  bool m_backward = false, m_upsideDown = false, m_vertical = false, m_underlined = false, m_overlined = false,
       m_strikethrough = false;
};
