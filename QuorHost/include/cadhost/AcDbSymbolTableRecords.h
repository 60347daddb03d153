#pragma once
// The records of the named tables other than blocks.
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcGeMatrix3d.h"

#define CADHOST_RECORD_FILING                                           \
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;          \
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;   \
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;          \
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

class CADHOST_EXPORT AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord)
 public:
  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& c) { if (assertWriteEnabled() == Acad::eOk) m_color = c; }
  AcDbObjectId linetypeObjectId() const { return m_linetype; }
  Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool v);
  bool isOff() const { return m_off; }
  void setIsOff(bool v) { if (assertWriteEnabled() == Acad::eOk) m_off = v; }
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool v) { if (assertWriteEnabled() == Acad::eOk) m_locked = v; }
  bool isPlottable() const { return m_plottable; }
  Acad::ErrorStatus setIsPlottable(bool v);
  AcDb::LineWeight lineWeight() const { return m_weight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight w);
  bool isHidden() const { return false; }
  CADHOST_RECORD_FILING
 private:
  AcCmColor m_color;
  AcDbObjectId m_linetype;
  bool m_frozen = false, m_off = false, m_locked = false, m_plottable = true;
  AcDb::LineWeight m_weight = AcDb::kLnWtByLwDefault;
};

class CADHOST_EXPORT AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord)
 public:
  double textSize() const { return m_size; }
  Acad::ErrorStatus setTextSize(double v);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double v);
  double obliquingAngle() const { return m_oblique; }
  Acad::ErrorStatus setObliquingAngle(double v);
  double priorSize() const { return m_prior; }
  Acad::ErrorStatus setPriorSize(double v);
  Acad::ErrorStatus fileName(const ACHAR*& name) const { name = m_file.c_str(); return Acad::eOk; }
  Acad::ErrorStatus setFileName(const ACHAR* name);
  Acad::ErrorStatus bigFontFileName(const ACHAR*& name) const { name = m_bigFont.c_str(); return Acad::eOk; }
  Acad::ErrorStatus setBigFontFileName(const ACHAR* name);
  // The TrueType face the style names (empty for a shape font).
  Acad::ErrorStatus font(std::string& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  Acad::ErrorStatus setFont(const ACHAR* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  bool isVertical() const { return m_flags & 4; }
  uint8_t flagBits() const { return m_genFlags; }
  void setFlagBits(uint8_t f) { if (assertWriteEnabled() == Acad::eOk) m_genFlags = f; }
  bool isShapeFile() const { return m_flags & 1; }
  CADHOST_RECORD_FILING
 private:
  double m_size = 0, m_xScale = 1, m_oblique = 0, m_prior = 2.5;
  std::string m_file = "txt", m_bigFont, m_typeface;
  bool m_bold = false, m_italic = false;
  int m_charset = 0, m_pitch = 0;
  int m_flags = 0;
  uint8_t m_genFlags = 0;
};

class CADHOST_EXPORT AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord)
 public:
  Acad::ErrorStatus comments(const ACHAR*& text) const { text = m_comments.c_str(); return Acad::eOk; }
  Acad::ErrorStatus setComments(const ACHAR* text);
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  void setNumDashes(int n);
  double dashLengthAt(int i) const;
  Acad::ErrorStatus setDashLengthAt(int i, double v);
  double patternLength() const { return m_pattern; }
  void setPatternLength(double v) { if (assertWriteEnabled() == Acad::eOk) m_pattern = v; }
  CADHOST_RECORD_FILING
 private:
  std::string m_comments;
  std::vector<double> m_dashes;
  double m_pattern = 0;
};

// Dimension variables: accessor name, DXF group, type.
#define CADHOST_DIMVARS(X)                                                                  \
  X(dimscale, Dimscale, 40, double, 1.0) X(dimasz, Dimasz, 41, double, 2.5)                 \
  X(dimexo, Dimexo, 42, double, 0.625) X(dimdli, Dimdli, 43, double, 3.75)                  \
  X(dimexe, Dimexe, 44, double, 1.25) X(dimrnd, Dimrnd, 45, double, 0.0)                    \
  X(dimdle, Dimdle, 46, double, 0.0) X(dimtp, Dimtp, 47, double, 0.0)                       \
  X(dimtm, Dimtm, 48, double, 0.0) X(dimtxt, Dimtxt, 140, double, 2.5)                      \
  X(dimcen, Dimcen, 141, double, 2.5) X(dimtsz, Dimtsz, 142, double, 0.0)                   \
  X(dimaltf, Dimaltf, 143, double, 25.4) X(dimlfac, Dimlfac, 144, double, 1.0)              \
  X(dimtvp, Dimtvp, 145, double, 0.0) X(dimtfac, Dimtfac, 146, double, 1.0)                 \
  X(dimgap, Dimgap, 147, double, 0.625) X(dimtol, Dimtol, 71, int, 0)                       \
  X(dimlim, Dimlim, 72, int, 0) X(dimtih, Dimtih, 73, int, 0) X(dimtoh, Dimtoh, 74, int, 0) \
  X(dimse1, Dimse1, 75, int, 0) X(dimse2, Dimse2, 76, int, 0) X(dimtad, Dimtad, 77, int, 1) \
  X(dimzin, Dimzin, 78, int, 8) X(dimazin, Dimazin, 79, int, 0) X(dimalt, Dimalt, 170, int, 0) \
  X(dimaltd, Dimaltd, 171, int, 3) X(dimtofl, Dimtofl, 172, int, 1)                         \
  X(dimsah, Dimsah, 173, int, 0) X(dimtix, Dimtix, 174, int, 0) X(dimsoxd, Dimsoxd, 175, int, 0) \
  X(dimadec, Dimadec, 179, int, 0) X(dimdec, Dimdec, 271, int, 2) X(dimtdec, Dimtdec, 272, int, 2) \
  X(dimaunit, Dimaunit, 275, int, 0) X(dimlunit, Dimlunit, 277, int, 2)                     \
  X(dimdsep, Dimdsep, 278, int, 46) X(dimtmove, Dimtmove, 279, int, 0)                      \
  X(dimjust, Dimjust, 280, int, 0) X(dimsd1, Dimsd1, 281, int, 0) X(dimsd2, Dimsd2, 282, int, 0) \
  X(dimtolj, Dimtolj, 283, int, 0) X(dimtzin, Dimtzin, 284, int, 8) X(dimatfit, Dimatfit, 289, int, 3) \
  X(dimlwd, Dimlwd, 371, int, -2) X(dimlwe, Dimlwe, 372, int, -2) X(dimfit, Dimfit, 287, int, 3)
#define CADHOST_DIMCOLORS(X) X(dimclrd, Dimclrd, 176) X(dimclre, Dimclre, 177) X(dimclrt, Dimclrt, 178)
#define CADHOST_DIMIDS(X)                                                                    \
  X(dimtxsty, Dimtxsty, 340) X(dimldrblk, Dimldrblk, 341) X(dimblk, Dimblk, 342)             \
  X(dimblk1, Dimblk1, 343) X(dimblk2, Dimblk2, 344)

class CADHOST_EXPORT AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord)
 public:
  AcDbDimStyleTableRecord();
#define CADHOST_DV_DECL(get, set, code, type, def) \
  type get() const { return m_##get; }             \
  Acad::ErrorStatus set(type v);
#define CADHOST_DV_SETNAME(get, Set, code, type, def) CADHOST_DV_DECL(get, set##Set, code, type, def)
  CADHOST_DIMVARS(CADHOST_DV_SETNAME)
#undef CADHOST_DV_SETNAME
#undef CADHOST_DV_DECL
#define CADHOST_DC_DECL(get, Set, code) \
  AcCmColor get() const { return m_##get; } \
  Acad::ErrorStatus set##Set(const AcCmColor& c);
  CADHOST_DIMCOLORS(CADHOST_DC_DECL)
#undef CADHOST_DC_DECL
#define CADHOST_DI_DECL(get, Set, code) \
  AcDbObjectId get() const { return m_##get; } \
  Acad::ErrorStatus set##Set(AcDbObjectId id);
  CADHOST_DIMIDS(CADHOST_DI_DECL)
#undef CADHOST_DI_DECL
  // The names of the arrow blocks ("" for the default closed filled arrow).
  std::string getDimblk() const;
  std::string getDimblk1() const;
  std::string getDimblk2() const;
  std::string getDimldrblk() const;
  // Arrow blocks by block name ("" for the default closed filled arrow).
  Acad::ErrorStatus setDimblk(const ACHAR* name);
  Acad::ErrorStatus setDimblk1(const ACHAR* name);
  Acad::ErrorStatus setDimblk2(const ACHAR* name);
  Acad::ErrorStatus setDimldrblk(const ACHAR* name);
  CADHOST_RECORD_FILING
 private:
#define CADHOST_DV_MEM(get, set, code, type, def) type m_##get = def;
  CADHOST_DIMVARS(CADHOST_DV_MEM)
#undef CADHOST_DV_MEM
#define CADHOST_DC_MEM(get, set, code) AcCmColor m_##get;
  CADHOST_DIMCOLORS(CADHOST_DC_MEM)
#undef CADHOST_DC_MEM
#define CADHOST_DI_MEM(get, set, code) AcDbObjectId m_##get;
  CADHOST_DIMIDS(CADHOST_DI_MEM)
#undef CADHOST_DI_MEM
};

// A named view: centre and size in its own plane, looking along the direction at the target.
class CADHOST_EXPORT AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord)
 public:
  AcGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const AcGePoint2d& p) { if (assertWriteEnabled() == Acad::eOk) m_center = p; }
  double height() const { return m_height; }
  void setHeight(double v) { if (assertWriteEnabled() == Acad::eOk) m_height = v; }
  double width() const { return m_width; }
  void setWidth(double v) { if (assertWriteEnabled() == Acad::eOk) m_width = v; }
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& p) { if (assertWriteEnabled() == Acad::eOk) m_target = p; }
  AcGeVector3d viewDirection() const { return m_dir; }
  void setViewDirection(const AcGeVector3d& v) { if (assertWriteEnabled() == Acad::eOk) m_dir = v; }
  double viewTwist() const { return m_twist; }
  void setViewTwist(double v) { if (assertWriteEnabled() == Acad::eOk) m_twist = v; }
  // Camera lens (millimetres) and clipping planes (distances from the target).
  double lensLength() const { return m_lens; }
  void setLensLength(double v) { if (assertWriteEnabled() == Acad::eOk) m_lens = v; }
  double frontClipDistance() const { return m_front; }
  void setFrontClipDistance(double v) { if (assertWriteEnabled() == Acad::eOk) m_front = v; }
  double backClipDistance() const { return m_back; }
  void setBackClipDistance(double v) { if (assertWriteEnabled() == Acad::eOk) m_back = v; }
  bool perspectiveEnabled() const { return (m_mode & kPerspective) != 0; }
  void setPerspectiveEnabled(bool on) { setModeBit(kPerspective, on); }
  bool frontClipEnabled() const { return (m_mode & kFrontClip) != 0; }
  void setFrontClipEnabled(bool on) { setModeBit(kFrontClip, on); }
  bool backClipEnabled() const { return (m_mode & kBackClip) != 0; }
  void setBackClipEnabled(bool on) { setModeBit(kBackClip, on); }
  bool frontClipAtEye() const { return (m_mode & kFrontNotAtEye) == 0; }
  void setFrontClipAtEye(bool atEye) { setModeBit(kFrontNotAtEye, !atEye); }
  // The view-mode bits as the VIEWMODE variable and the files keep them.
  int cadhostViewMode() const { return m_mode; }
  CADHOST_RECORD_FILING
 protected:
  enum { kPerspective = 1, kFrontClip = 2, kBackClip = 4, kFrontNotAtEye = 16 };
  void setModeBit(int bit, bool on) {
    if (assertWriteEnabled() == Acad::eOk) m_mode = on ? (m_mode | bit) : (m_mode & ~bit);
  }
 private:
  AcGePoint2d m_center;
  double m_height = 1, m_width = 1, m_twist = 0;
  AcGePoint3d m_target;
  AcGeVector3d m_dir = AcGeVector3d::kZAxis;
  double m_lens = 50, m_front = 0, m_back = 0;
  int m_mode = 0;
};

class CADHOST_EXPORT AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord)
 public:
  // A view of paper space (else of model space).
  bool isPaperspaceView() const { return m_paper; }
  void setIsPaperspaceView(bool on) { if (assertWriteEnabled() == Acad::eOk) m_paper = on; }
 private:
  friend class AcDbAbstractViewTableRecord;  // files the flag with the rest of the view
  bool m_paper = false;
};

class CADHOST_EXPORT AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord)
};

class CADHOST_EXPORT AcDbUCSTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord)
 public:
  AcGePoint3d origin() const { return m_origin; }
  void setOrigin(const AcGePoint3d& p) { if (assertWriteEnabled() == Acad::eOk) m_origin = p; }
  AcGeVector3d xAxis() const { return m_x; }
  void setXAxis(const AcGeVector3d& v) { if (assertWriteEnabled() == Acad::eOk) m_x = v; }
  AcGeVector3d yAxis() const { return m_y; }
  void setYAxis(const AcGeVector3d& v) { if (assertWriteEnabled() == Acad::eOk) m_y = v; }
  // The transform from this system's coordinates to world coordinates.
  AcGeMatrix3d ucsToWorld() const;
  CADHOST_RECORD_FILING
 private:
  AcGePoint3d m_origin;
  AcGeVector3d m_x = AcGeVector3d::kXAxis, m_y = AcGeVector3d::kYAxis;
};

class CADHOST_EXPORT AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord)
 public:
  CADHOST_RECORD_FILING
};
