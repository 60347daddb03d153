#pragma once
// What an entity draws into: the host display implements these with its drawing
// device (2-D) or renderer (3-D); entities only describe their geometry.
#include <cstdint>
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbObjectId.h"

class AcDbDatabase;
class AcGiTextStyle;

enum AcGiRegenType { eAcGiRegenTypeInvalid = 0, kAcGiStandardDisplay = 2, kAcGiHideOrShadeCommand = 3,
                     kAcGiShadedDisplay = 4, kAcGiForExplode = 5, kAcGiSaveWorldDrawForProxy = 6,
                     kAcGiForExtents = 7 };
enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };
enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

class CADHOST_EXPORT AcGiSubEntityTraits {
 public:
  virtual ~AcGiSubEntityTraits() = default;
  virtual void setColor(uint16_t colorIndex) = 0;
  virtual void setTrueColor(const AcCmColor& color) = 0;
  virtual void setLayer(AcDbObjectId layerId) = 0;
  virtual void setLineType(AcDbObjectId linetypeId) = 0;
  virtual void setLineWeight(int weight) = 0;
  virtual void setLineTypeScale(double scale) = 0;
  virtual void setFillType(AcGiFillType fill) = 0;
  virtual uint16_t color() const = 0;
  virtual AcDbObjectId layerId() const = 0;
};

class CADHOST_EXPORT AcGiWorldGeometry {
 public:
  virtual ~AcGiWorldGeometry() = default;
  virtual bool polyline(uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr) = 0;
  virtual bool polygon(uint32_t count, const AcGePoint3d* points) = 0;
  virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) = 0;
  virtual bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                           const AcGeVector3d& startVector, double sweepAngle,
                           AcGiArcType type = kAcGiArcSimple) = 0;
  virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                    double height, double width, double oblique, const char* text) = 0;
  // A text in the style's font, size, width factor and obliquing angle (length < 0: the
  // whole text). The default draws it as the call above, without the font.
  virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                    const char* text, int length, bool raw, const AcGiTextStyle& style);
  // Triangle mesh: vertex list and faces as index triples.
  virtual bool mesh(uint32_t vertexCount, const AcGePoint3d* vertices, uint32_t faceCount,
                    const int32_t* faceIndices) = 0;
  virtual void pushModelTransform(const AcGeMatrix3d& m) = 0;
  virtual void popModelTransform() = 0;
};

class CADHOST_EXPORT AcGiWorldDraw {
 public:
  virtual ~AcGiWorldDraw() = default;
  virtual AcGiWorldGeometry& geometry() const = 0;
  virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
  virtual AcGiRegenType regenType() const = 0;
  virtual bool regenAbort() const = 0;
  virtual bool isDragging() const = 0;
  virtual AcDbDatabase* database() const = 0;
  virtual double deviation() const = 0;
};
