#pragma once
// Parts of a material: a colour with how it applies, and an image map.
#include <string>
#include "cadhost/AcCmColor.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/adsdef.h"

class CADHOST_EXPORT AcGiMaterialColor {
 public:
  // kInherit takes the entity's colour, kOverride the colour given here.
  enum Method { kInherit = 0, kOverride = 1 };
  AcGiMaterialColor() = default;
  explicit AcGiMaterialColor(const AcCmEntityColor& c) : m_color(c), m_method(kOverride) {}
  Method method() const { return m_method; }
  void setMethod(Method m) { m_method = m; }
  // Weight of the colour, 0 to 1.
  double factor() const { return m_factor; }
  void setFactor(double f) { m_factor = f < 0 ? 0 : f > 1 ? 1 : f; }
  const AcCmEntityColor& color() const { return m_color; }
  void setColor(const AcCmEntityColor& c) { m_color = c; }
  bool operator==(const AcGiMaterialColor&) const = default;

 private:
  AcCmEntityColor m_color;
  Method m_method = kInherit;
  double m_factor = 1.0;
};

// How a map is laid onto an entity: the projection, the tiling along u and v, how the
// map follows the entity, and the transform from the entity to the map.
class CADHOST_EXPORT AcGiMapper {
 public:
  enum Projection { kInheritProjection = 0, kPlanar = 1, kBox = 2, kCylinder = 3, kSphere = 4 };
  enum Tiling { kInheritTiling = 0, kTile = 1, kCrop = 2, kClamp = 3, kMirror = 4 };
  // Bits: kObject scales the map to the object, kModel adds the block's transform.
  enum AutoTransform { kInheritAutoTransform = 0x0, kNone = 0x1, kObject = 0x2, kModel = 0x4 };
  AcGiMapper() = default;
  Projection projection() const { return m_projection; }
  void setProjection(Projection p);
  Tiling uTiling() const { return m_uTiling; }
  Tiling vTiling() const { return m_vTiling; }
  void setUTiling(Tiling t);
  void setVTiling(Tiling t);
  AutoTransform autoTransform() const { return m_auto; }
  void setAutoTransform(AutoTransform a);
  const AcGeMatrix3d& transform() const { return m_transform; }
  void setTransform(const AcGeMatrix3d& m) { m_transform = m; }
  bool operator==(const AcGiMapper& o) const;
  bool operator!=(const AcGiMapper& o) const { return !(*this == o); }

 private:
  Projection m_projection = kPlanar;
  Tiling m_uTiling = kTile, m_vTiling = kTile;
  AutoTransform m_auto = kNone;
  AcGeMatrix3d m_transform;
};

class CADHOST_EXPORT AcGiMaterialMap {
 public:
  // kScene: the scene's colour; kFile: an image file (no file name: no map).
  enum Source { kScene = 0, kFile = 1, kProcedural = 2 };
  AcGiMaterialMap() = default;
  Source source() const { return m_source; }
  void setSource(Source s) { m_source = s; }
  const ACHAR* sourceFileName() const { return m_file.c_str(); }
  void setSourceFileName(const ACHAR* name) { m_file = name ? name : ""; }
  double blendFactor() const { return m_blend; }
  void setBlendFactor(double f) { m_blend = f < 0 ? 0 : f > 1 ? 1 : f; }
  const AcGiMapper& mapper() const { return m_mapper; }
  void setMapper(const AcGiMapper& m) { m_mapper = m; }
  bool operator==(const AcGiMaterialMap&) const = default;

 private:
  Source m_source = kFile;
  std::string m_file;
  double m_blend = 1.0;
  AcGiMapper m_mapper;
};
