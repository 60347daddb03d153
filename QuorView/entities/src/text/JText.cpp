// The text entity: members, record, text form, properties, extents, handles and
// transformation. Drawing and rendering are in JText_Draw.cpp; outlines and 3-D text
// belong to the text outline code.
#include "QuorView/JText.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JVector.h"
#include "block/EntityText.h"
#include "core/AngleConst.h"
#include "core/NumberText.h"
#include "platform/Archive.h"
#include "platform/Encoding.h"
#include "point/PointText.h"

PLAT_IMPLEMENT_SERIAL(JText, JImage, 1)

namespace {

using quorblock::kSep;
using quorview::kPi;

std::string Num(double v) { return quorview::NumText(v); }

std::string PointText(const JPoint3d& p) { return quorview::PointText(p); }
double ToDouble(const std::string& s) { return quorview::ReadDouble(s); }
int ToInt(const std::string& s) { return quorview::ReadInt(s); }

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// ---- life cycle ----

JText::JText() : m_Normal(0, 0, 1) {}

namespace {

// The normal and font are set before the outlines are built, so the first cache already
// lies in the text's plane and face; the cache is then marked stale for the owner.
void PlaceText(JText& t, const JPoint3d& insert, const JPoint3d& normal, const std::string& text,
               double angle, int horzAlign, int vertAlign, const std::string& style, double height,
               double widthFactor) {
  t.m_Normal = normal;
  t.m_InsertPoint = insert;
  t.m_nHorzAlign = horzAlign;
  t.m_nVertAlign = vertAlign;
  t.m_sText = text;
  t.m_dAngle = angle;
  t.m_sStyle = style;
  t.m_dHeight = height;
  t.m_dWidthFactor = widthFactor;
  t.GetRect();
  t.m_bOutlineDirty = 1;
}

}  // namespace

JText::JText(JPoint3d insert, const std::string& text, int horzAlign, int vertAlign,
             const std::string& style, double height, double widthFactor)
    : JText(insert, JPoint3d(0, 0, 1), text, horzAlign, vertAlign, style, height, widthFactor) {}

JText::JText(JPoint3d insert, const std::string& text, double angle, const JFont& font,
             int horzAlign, int vertAlign, const std::string& unused)
    : JText(insert, JPoint3d(0, 0, 1), text, angle, font, horzAlign, vertAlign, unused) {}

JText::JText(JPoint3d insert, JPoint3d normal, const std::string& text, int horzAlign,
             int vertAlign, const std::string& style, double height, double widthFactor)
    : JText() {
  PlaceText(*this, insert, normal, text, 0.0, horzAlign, vertAlign, style, height, widthFactor);
}

JText::JText(JPoint3d insert, JPoint3d normal, const std::string& text, double angle,
             const JFont& font, int horzAlign, int vertAlign, const std::string&)
    : JText() {
  m_Font = font;
  PlaceText(*this, insert, normal, text, angle, horzAlign, vertAlign, font.StyleName, font.Height,
            font.WidthFactor);
}

JText::JText(const JText& other) : JImage(other) { CopyFrom(other); }

JText& JText::operator=(const JText& other) {
  if (this != &other) {
    JImage::operator=(other);
    CopyFrom(other);
    ReleaseDisplayList();  // the list compiled for the old content is no longer ours
  }
  return *this;
}

JText::~JText() = default;

void JText::CopyFrom(const JText& o) {
  m_InsertPoint = o.m_InsertPoint;
  m_AlignPoint = o.m_AlignPoint;
  m_Normal = o.m_Normal;
  m_nHorzAlign = o.m_nHorzAlign;
  m_nVertAlign = o.m_nVertAlign;
  m_sText = o.m_sText;
  m_dHeight = o.m_dHeight;
  m_dWidthFactor = o.m_dWidthFactor;
  m_dAngle = o.m_dAngle;
  m_nFill = o.m_nFill;
  m_sExtra = o.m_sExtra;
  m_nFillColor = o.m_nFillColor;
  m_nMirror = o.m_nMirror;
  m_bOutlineDirty = o.m_bOutlineDirty;
  m_bFacesPending = o.m_bFacesPending;
  m_Outlines = o.m_Outlines;
  m_sStyle = o.m_sStyle;
  m_sSpare1 = o.m_sSpare1;
  m_sSpare2 = o.m_sSpare2;
  m_sSpare3 = o.m_sSpare3;
  m_sSpare4 = o.m_sSpare4;
  m_Font = o.m_Font;
}

void JText::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JText; });
}

JImage* JText::clone() const { return new JText(*this); }

std::string JText::IsA() const { return desc(); }

void JText::TakeDatabaseStyles(JDatabase& db) {
  if (db.m_FontArray.empty()) return;
  constexpr double kTiny = 0.00001;
  const JFont style = db.m_FontArray.GetStyleBySymbol(m_sStyle);
  const JDimScale scale = db.m_DimScaleArray.GetStyleBySymbol(m_sStyle);
  if (m_dHeight < kTiny) m_dHeight = style.Height * scale.m_dScaleB;
  if (m_dWidthFactor < kTiny) m_dWidthFactor = style.WidthFactor;
  if (!style.TextTag.empty()) {
    m_sStyle = style.TextTag;
    m_Font = style;
  }
  m_bOutlineDirty = 1;
}

void JText::MarkChanged() {
  m_bOutlineDirty = 1;
  ReleaseDisplayList();  // the −100 marker stays: the owner recompiles its own list
}

JImageArray JText::explode() {
  if (m_bOutlineDirty) getGeomExtents();
  if (m_bFacesPending) {
    explodeText(m_Outlines);
    m_bFacesPending = 0;
  }
  if (m_Outlines.GetSize() == 0) {
    JImageArray one;
    one.Add(clone());
    return one;
  }
  return m_Outlines;
}

// ---- record ----

int JText::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    if (!m_InsertPoint.ESerialize(ar)) return 0;
    ar << int32_t(3) << int32_t(m_nHorzAlign) << int32_t(m_nVertAlign);
    quorview::WriteArchiveText(ar, m_sText);
    quorview::WriteArchiveText(ar, m_sStyle);
    ar << m_dHeight << m_dWidthFactor << m_dAngle;
    quorview::WriteArchiveText(ar, m_sSpare1);
    quorview::WriteArchiveText(ar, m_sSpare2);
    quorview::WriteArchiveText(ar, m_sSpare3);
    quorview::WriteArchiveText(ar, m_sSpare4);
    if (!m_Font.ESerialize(ar)) return 0;
    if (!m_Normal.ESerialize(ar)) return 0;
    ar << int32_t(m_nFill);
    quorview::WriteArchiveText(ar, m_sExtra);
    ar << int32_t(m_nFillColor);
    return 1;
  }

  // Whatever was read, the cache and the compiled list no longer match.
  MarkChanged();
  if (!m_InsertPoint.ESerialize(ar)) return 0;
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 3) return 0;
  int32_t h = 0, v = 0;
  ar >> h >> v;
  m_nHorzAlign = h;
  m_nVertAlign = v;
  quorview::ReadArchiveText(ar, m_sText);
  quorview::ReadArchiveText(ar, m_sStyle);
  ar >> m_dHeight >> m_dWidthFactor >> m_dAngle;
  quorview::ReadArchiveText(ar, m_sSpare1);
  quorview::ReadArchiveText(ar, m_sSpare2);
  quorview::ReadArchiveText(ar, m_sSpare3);
  quorview::ReadArchiveText(ar, m_sSpare4);
  if (version >= 1 && !m_Font.ESerialize(ar)) return 0;
  if (version >= 2) {
    if (!m_Normal.ESerialize(ar)) return 0;
  } else {
    m_Normal = JPoint3d(0, 0, 1);
  }
  if (version >= 3) {
    int32_t fill = 0, fillColor = 0;
    ar >> fill;
    quorview::ReadArchiveText(ar, m_sExtra);
    ar >> fillColor;
    m_nFill = fill;
    m_nFillColor = fillColor;
  }
  return 1;
}

// ---- text form ----

// A "|" that stands between "=" + k backslashes and "=" (or the end of the field,
// where the separator's "=" follows) gets one more backslash; reading takes one away
// where k >= 1. The written field then never holds the separator, and a field without
// such a run is written as it is.
static bool IsSeparatorBar(const std::string& s, size_t i, size_t& runStart) {
  if (s[i] != '|') return false;
  if (i + 1 < s.size() && s[i + 1] != '=') return false;
  size_t j = i;
  while (j > 0 && s[j - 1] == '\\') --j;
  if (j == 0 || s[j - 1] != '=') return false;
  runStart = j;
  return true;
}

std::string JText::EscapeField(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    size_t run = 0;
    if (IsSeparatorBar(field, i, run)) out += '\\';
    out += field[i];
  }
  return out;
}

std::string JText::UnescapeField(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    size_t run = 0;
    if (IsSeparatorBar(field, i, run) && run < i) out.pop_back();  // one backslash less
    out += field[i];
  }
  return out;
}

std::string JText::GetDataToString() {
  const std::string fields[] = {desc(),
                                PointText(m_InsertPoint),
                                EscapeField(m_sLayer),
                                EscapeField(m_sStyle),
                                Num(m_dHeight),
                                Num(m_dWidthFactor),
                                Num(m_dAngle),
                                Num(m_nHorzAlign),
                                Num(m_nVertAlign),
                                Num(m_nColor),
                                EscapeField(m_sText),
                                PointText(m_Normal)};
  std::string out;
  for (const std::string& f : fields) {
    out += f;
    out += kSep;
  }
  return out;
}

int JText::SetDataByString(const std::string& text) {
  std::vector<std::string> f;
  if (CStringOpr::SpliteStrToAry(text, kSep, f) == 0 || f.empty()) return 0;
  const size_t n = f.size();
  if (n > 1) m_InsertPoint.SetDataByString(f[1], ",");
  if (n > 2) m_sLayer = UnescapeField(f[2]);
  if (n > 3) m_sStyle = UnescapeField(f[3]);
  if (n > 4) m_dHeight = ToDouble(f[4]);
  if (n > 5) m_dWidthFactor = ToDouble(f[5]);
  if (n > 6) m_dAngle = ToDouble(f[6]);
  if (n > 7) m_nHorzAlign = ToInt(f[7]);
  if (n > 8) m_nVertAlign = ToInt(f[8]);
  if (n > 9) m_nColor = ToInt(f[9]);
  if (n > 10) m_sText = UnescapeField(f[10]);
  if (n > 11) m_Normal.SetDataByString(f[11], ",");
  MarkChanged();
  return 1;
}

// ---- properties by key ----

int JText::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  if (key == "10") {
    m_InsertPoint.SetDataByString(value, ",");
  } else if (key == "11" || Same(key, "ALIGN")) {
    m_AlignPoint.SetDataByString(value, ",");
  } else if (key == "50" || Same(key, "ANGLE")) {
    m_dAngle = ToDouble(value);
  } else if (key == "71") {
    m_nHorzAlign = ToInt(value);
  } else if (key == "72") {
    m_nVertAlign = ToInt(value);
  } else if (Same(key, "FILLCOLOR")) {
    m_nFillColor = ToInt(value);
  } else if (Same(key, "FILL")) {
    m_nFill = ToInt(value);
  } else if (Same(key, "DEPTH")) {
    SetDepth(ToDouble(value));
  } else if (Same(key, "FONT")) {
    m_sStyle.clear();
    m_Font.FontName = value;
    m_Font.BigFontName.clear();
  } else if (Same(key, "STYLE")) {
    m_sStyle = value;
    if (m_pDatabase) m_Font = m_pDatabase->m_FontArray.GetStyleBySymbol(value);
  } else if (Same(key, "Height")) {
    m_dHeight = ToDouble(value);
  } else if (Same(key, "Factor")) {
    m_dWidthFactor = ToDouble(value);
  } else {
    int r = JImage::SetEnt(key, value);
    if (r) MarkChanged();  // colour, layer and the like show in the cached outlines
    return r;
  }
  MarkChanged();
  return 1;
}

std::string JText::GetEnt(const std::string& key) {
  if (key == "10") return PointText(m_InsertPoint);
  if (key == "11" || Same(key, "ALIGN")) return PointText(m_AlignPoint);
  if (key == "50" || Same(key, "ANGLE")) return Num(m_dAngle);
  if (key == "71") return Num(m_nHorzAlign);
  if (key == "72") return Num(m_nVertAlign);
  if (Same(key, "FILLCOLOR")) return Num(m_nFillColor);
  if (Same(key, "FILL")) return Num(m_nFill);
  if (Same(key, "DEPTH")) return Num(GetDepth());
  if (Same(key, "FONT")) return m_Font.FontName;
  if (Same(key, "Height")) return Num(m_dHeight);
  if (Same(key, "Factor")) return Num(m_dWidthFactor);
  // The characteristic point: the insertion point.
  if (Same(key, "POINT")) return m_InsertPoint.GetDataToString(",", 0, "") + kSep;
  return JImage::GetEnt(key);
}

// ---- style ----

JFont JText::GetFont() {
  if (m_Font.TextTag.empty()) {
    if (m_pDatabase && !m_sStyle.empty()) {
      m_Font = m_pDatabase->m_FontArray.GetStyleBySymbol(m_sStyle);
    } else if (m_Font.FontName.empty()) {
      m_Font.FontName = "Txt.shx";
      m_Font.BigFontName = "hztxt.shx";
    }
  }
  return m_Font;
}

int JText::Is3D() const { return GetDepth() > 1e-8 ? 1 : 0; }

// ---- extents ----

JRect JText::getGeomExtents() {
  if (m_Rect.isValid(0) && m_Box.isValid(1e-10) && !m_bOutlineDirty &&
      (m_Outlines.GetSize() > 0 || m_bFacesPending))
    return m_Rect;
  // A flat TrueType text's faces lie inside its outlines, and the outlines' extent is
  // that of the glyph points: it is measured from them, and the outlines and faces are
  // made only when the text is drawn, exploded or exported. Building them for every
  // text a drawing adds would cost far more than reading it.
  JBoundingBox measured;
  if (MeasureOutlines(measured)) {
    m_Outlines.Reset();
    m_bFacesPending = 1;
    m_bOutlineDirty = 0;
    if (measured.isValid(0)) {
      m_Box = JBoundingBox(measured.ptMin, measured.ptMax);
      m_Rect = m_Box.GetRect();
    } else {
      m_Box.clear();
      m_Rect.clear();
    }
    return m_Rect;
  }
  explodeText(m_Outlines);
  m_bFacesPending = 0;
  m_bOutlineDirty = 0;
  if (m_Outlines.GetSize() > 0) {
    JBoundingBox b = m_Outlines.GetBox();
    m_Box = JBoundingBox(b.ptMin, b.ptMax);
    m_Rect = m_Box.GetRect();
  } else {
    // Nothing to measure (empty text, no face): no extent rather than a dot at the origin.
    m_Box.clear();
    m_Rect.clear();
  }
  return m_Rect;
}

// The cached rectangle is trusted only while the cache matches the members.
JRect JText::GetRect() {
  if (!m_bOutlineDirty && m_Rect.isValid(0)) return m_Rect;
  return getGeomExtents();
}

JBoundingBox JText::GetBox() {
  if (m_Box.isValid(1e-10) && !m_bOutlineDirty) return m_Box;
  JRect r = getGeomExtents();
  if (m_Outlines.GetSize() == 0 && !m_bFacesPending && r.isValid(0)) {
    m_Box.AddBox(r.minPoint());
    m_Box.AddBox(r.maxPoint());
  }
  m_Box.AddBox(m_InsertPoint);
  return m_Box;
}

// ---- handles ----

int JText::GetHandleCount() { return 2; }

JPoint3d JText::GetHandle(int i) {
  if (i == 0) return m_InsertPoint;
  if (i == 1) return m_AlignPoint;
  return JImage::GetHandle(i);
}

JCursor JText::GetHandleCursor(int) { return JCursor::SizeAll; }

int JText::Intersects(const JRect& r) {
  GetRect();  // the base compares with the cached rectangle
  return JImage::Intersects(r);
}

void JText::MoveTo(const JRect& r) {
  CGeometry3D::MovePtTo(m_InsertPoint, r.minPoint(), r.maxPoint());
  MarkChanged();
}

void JText::MoveHandleTo(int i, JPoint3d p) {
  if (i == 1)
    CGeometry3D::MovePtTo(m_InsertPoint, m_AlignPoint, p);
  else
    m_InsertPoint = p;
  MarkChanged();
}

// ---- transformation ----

int JText::transformBy(const JMatrix& m) {
  const int is3D = Is3D();
  const JPoint3d O = m_InsertPoint;
  m.Transform(m_InsertPoint);
  if (!is3D) m.Transform(m_AlignPoint);
  JVector n(m_Normal), nn(m_Normal);
  m.Transform(n, nn);
  nn.Normalize();
  m_Normal = JPoint3d(nn.x, nn.y, nn.z);

  // The cached outlines follow the matrix but keep their elevation; they are rebuilt
  // before they are used again.
  m_Outlines.transformBy(m);
  JMatrix dz;
  dz.Translation(0, 0, O.z - m_InsertPoint.z);
  m_Outlines.transformBy(dz);

  if (!is3D) {
    JPoint3d P = O;
    CGeometry3D::MovePtTo(P, 100, m_dAngle);
    m.Transform(P);
    m_dAngle = CGeometry3D::GetAngle(m_InsertPoint, P, 1);
    JPoint3d Q = O;
    CGeometry3D::MovePtTo(Q, m_dHeight, m_dAngle + kPi / 2);
    m.Transform(Q);
    m_dHeight = CGeometry3D::GetLength(m_InsertPoint, Q, 1);
  }

  JPoint3d lo = m_Box.ptMin, hi = m_Box.ptMax;
  m.Transform(lo);
  m.Transform(hi);
  m_Box = JBoundingBox(lo, hi);
  m_Rect = m_Box.GetRect();

  MarkChanged();
  return 0;
}

// ---- control sequences ----

std::string JText::DecodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // The two percent signs are single bytes, so a third character exists exactly
    // when a byte follows them.
    if (text[i] == '%' && i + 2 < n && text[i + 1] == '%') {
      const size_t start = i + 2;
      size_t len = plat::Utf8SequenceLength(static_cast<unsigned char>(text[start]));
      if (len == 0) len = 1;
      if (start + len > n) len = n - start;
      const char c = text[start];
      switch (c) {
        case '%': out += '%'; break;
        case 'c': case 'C': out += "\xC3\x98"; break;  // U+00D8
        case 'd': case 'D': out += "\xC2\xB0"; break;  // U+00B0 degree
        case 'p': case 'P': out += "\xC2\xB1"; break;  // U+00B1 plus-minus
        case 'o': case 'O': case 'u': case 'U': break;  // overline/underline switches
        default: out.append(text, start, len); break;
      }
      i = start + len;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

namespace {

const JEntityType g_textEntityType(JText::desc(), &JText::RxInit, JEntityType::kDrawnUnmeasured);

}  // namespace
