#pragma once
// The single-line text entity: a string at an insertion point with height, width
// factor, angle and two alignment codes, drawn in a text style that names SHX shape
// fonts or a TrueType face. A depth above 1e-8 makes it a 3-D text whose glyph
// outlines are extruded. Drawing, rendering and exploding share one outline cache
// (m_Outlines), kept in world coordinates and rebuilt while m_bOutlineDirty is set.
#include <functional>
#include <memory>
#include <string>

#include "QuorStd/JFont.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JMatrix;
class TrueTypeFont;
class JRect;
class JBoundingBox;
namespace plat {
class CArchive;
class CDC;
}  // namespace plat

class QUORVIEW_EXPORT JText : public JImage {
  PLAT_DECLARE_SERIAL(JText)

 public:
  JText();
  JText(JPoint3d insert, const std::string& text, int horzAlign, int vertAlign,
        const std::string& style, double height, double widthFactor);
  JText(JPoint3d insert, const std::string& text, double angle, const JFont& font,
        int horzAlign, int vertAlign, const std::string& unused = std::string());
  JText(JPoint3d insert, JPoint3d normal, const std::string& text, int horzAlign,
        int vertAlign, const std::string& style, double height, double widthFactor);
  JText(JPoint3d insert, JPoint3d normal, const std::string& text, double angle,
        const JFont& font, int horzAlign, int vertAlign,
        const std::string& unused = std::string());
  JText(const JText& other);
  JText& operator=(const JText& other);
  ~JText() override;

  static std::string desc() { return "TEXT"; }
  static void RxInit();

  JImage* clone() const override;
  // A deep copy of the outline cache, or one clone of the text when it is empty.
  JImageArray explode() override;
  std::string IsA() const override;
  // Height, width factor and face from the style table when not set.
  void TakeDatabaseStyles(JDatabase& db) override;
  const std::string* TextStyleSymbol() const override { return &m_sStyle; }
  int ESerialize(plat::CArchive& ar) override;

  // 2-D drawing: SHX fonts as the cached stroke lines, other faces through the
  // device's font. 0 for a text too small to draw, else 1.
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  JRect GetRect() override;
  // Renders the outline cache through the current renderer, inside the text's list.
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags,
              int colourOption) override;
  JBoundingBox GetBox() override;

  // "TEXT=|=x,y,z=|=layer=|=style=|=height=|=factor=|=angle=|=h=|=v=|=colour=|=text=|=
  // nx,ny,nz=|=". Numbers in their shortest round-trip form. Text fields escape the
  // separator: "=" + k backslashes + "|" before "=" (or the field end) gains one
  // backslash, so any text survives; texts without such a run read unchanged.
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;

  int GetHandleCount() override;  // 2
  // 0 the insertion point, 1 the second alignment point, others the base grips.
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;

  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // Plan rectangle of the outline entities (rebuilt when out of date).
  virtual JRect getGeomExtents();
  // Plan rectangle of the text drawn unrotated into a metafile device.
  virtual JRect getTextLength();

  // The style to draw with: the database's style for the symbol, or the shape-font
  // defaults when no face is named. May update m_Font.
  JFont GetFont();
  int Is3D() const;  // depth > 1e-8
  // The depth (extrusion height of a 3-D text) is the entity base's m_dWidth.
  double GetDepth() const { return m_dWidth; }
  void SetDepth(double depth) { m_dWidth = depth; }

  // Expands "%%" sequences: %%% "%", %%c U+00D8, %%d U+00B0, %%p U+00B1, %%o/%%u
  // nothing, %%x x. Works on code points of UTF-8 text.
  static std::string DecodeText(const std::string& text);

  // Text-form escaping of the "=|=" separator (see GetDataToString).
  static std::string EscapeField(const std::string& field);
  static std::string UnescapeField(const std::string& field);

  // ---- outlines and 3-D text (textdraw) ----
  // Empties out and fills it with the text's entities in world coordinates; 1.
  int explodeText(JImageArray& out) { return explodeText(out, m_nFill); }
  // The same with fill taking the place of m_nFill (0: the outlines alone).
  int explodeText(JImageArray& out, int fill);
  // Appends the glyph outlines of the TrueType face (sFace, else the style's) at the em
  // the drawing gives the height (taken as points at 96 dots an inch), the pen starting
  // at the origin on the baseline.
  void TrueTypeContour(JImageArray& out, const std::string& sFace = std::string());
  // Places glyph outlines from TrueTypeContour where the device drawing puts the text's
  // ink: the alignment of its cell, the width factor and the angle, about the origin.
  void PlaceAsDrawn(JImageArray& list, const std::string& sFace, double angle) const;
  // What PlaceAsDrawn does to one point.
  struct GlyphPlacement {
    double left = 0, baseline = 0, widthFactor = 1, cosine = 1, sine = 0;
    void Place(JPoint3d& q) const {
      const double u = left + q.x * widthFactor, v = baseline + q.y;
      q.x = u * cosine - v * sine;
      q.y = u * sine + v * cosine;
    }
  };
  bool PlacementAsDrawn(const std::string& sFace, double angle, GlyphPlacement& out) const;
  // Each glyph ring of TrueTypeContour (points and character index), without entities.
  void ForEachGlyphRing(const std::string& sFace,
                        const std::function<void(JPoint3dArray&, int)>& ringDone) const;
  // The world extent of a flat TrueType text's outlines, measured from the glyph points
  // without building them; false for texts drawn otherwise (shape fonts, 3-D text).
  bool MeasureOutlines(JBoundingBox& box);
  // The face of the outlines: sFace, else the style's, else the default face.
  std::shared_ptr<const TrueTypeFont> OutlineFace(const std::string& sFace) const;
  // Aligns, stretches and rotates an outline list in place about base.
  static void TransformTextContour(JImageArray* list, const JPoint3d& base, double height,
                                   double widthFactor, double angle, int horzAlign,
                                   int vertAlign, int unused);
  // One character's outlines to a solid of faces (and contours when is3D); 0 for an
  // empty group.
  int Build3D(JImageArray& out, JImageArray& group, int is3D);
  // ---- end textdraw ----

  JPoint3d m_InsertPoint;
  // 2-D: left end of the baseline as last drawn. 3-D: rotation angles about X, Y, Z.
  JPoint3d m_AlignPoint;
  JPoint3d m_Normal;
  int m_nHorzAlign = 1;  // 0 left, 1 centre, 2 right
  int m_nVertAlign = 1;  // 0 top, 1 middle, 2 bottom, 3 baseline
  std::string m_sText;
  double m_dHeight = 1.0;
  double m_dWidthFactor = 1.0;
  double m_dAngle = 0.0;
  int m_nFill = 1;  // TrueType: 1 outlines and faces, 2 point sets, others outlines
  std::string m_sExtra;
  int m_nFillColor = -1;  // negative: the entity's colour
  // Mirrored as drawings write it: 2 backward (along the baseline), 4 upside down.
  int m_nMirror = 0;
  int m_bOutlineDirty = 1;
  // Set while the extent of a flat TrueType text is measured but its outlines and faces
  // are not made (m_Outlines empty); they are made when it is drawn, exploded or exported.
  int m_bFacesPending = 0;
  JImageArray m_Outlines;
  std::string m_sStyle;
  std::string m_sSpare1, m_sSpare2, m_sSpare3, m_sSpare4;
  JFont m_Font;

 private:
  void CopyFrom(const JText& other);
  // The cache no longer matches the members: rebuild it and the extents, recompile.
  void MarkChanged();
  // A TrueType text that reads mirrored on the plan (its flags, or its plane seen from
  // the back) or whose plane leans out of the plan is drawn as its filled glyph outlines
  // seen in plan: a device font can neither mirror nor lean.
  bool DrawMirroredGlyphs(plat::CDC* dc, const std::string& face, JPoint3d origin, double scale,
                          std::uint32_t colour);
  // Builds the text cell rectangle of a device-font drawing (see Draw).
  void SetCellRect(double X, double Y, double cx, double d, double e, double scale,
                   const JPoint3d& origin);
};
