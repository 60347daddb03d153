#include "cadhost/AcDbMaterial.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMaterial, AcDbObject, 0, 0, 0, MATERIAL, "")

namespace {
// The file form of a colour: the method in the top byte, the value below.
uint32_t rawColor(const AcCmEntityColor& c) {
  uint32_t value = c.isByColor() ? c.rgb() : c.isByACI() ? static_cast<uint32_t>(c.colorIndex()) : 0;
  return (static_cast<uint32_t>(c.colorMethod()) << 24) | value;
}
AcCmEntityColor colorOf(uint32_t raw) {
  AcCmEntityColor c;
  uint32_t method = raw >> 24;
  if (method == AcCmEntityColor::kByColor) c.setRGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF);
  else if (method == AcCmEntityColor::kByACI) c.setColorIndex(static_cast<int16_t>(raw & 0xFFFF));
  else if (method == AcCmEntityColor::kByBlock) c.setColorMethod(AcCmEntityColor::kByBlock);
  return c;
}

void writeMapper(AcDbDwgFiler* f, const AcGiMapper& m) {
  f->writeInt16(static_cast<int16_t>(m.projection()));
  f->writeInt16(static_cast<int16_t>(m.uTiling()));
  f->writeInt16(static_cast<int16_t>(m.vTiling()));
  f->writeInt16(static_cast<int16_t>(m.autoTransform()));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->writeDouble(m.transform()(r, c));
}

AcGiMapper readMapper(AcDbDwgFiler* f) {
  int16_t projection = AcGiMapper::kPlanar, u = AcGiMapper::kTile, v = AcGiMapper::kTile,
          autoTransform = AcGiMapper::kNone;
  f->readInt16(&projection);
  f->readInt16(&u);
  f->readInt16(&v);
  f->readInt16(&autoTransform);
  AcGeMatrix3d t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->readDouble(&t(r, c));
  AcGiMapper m;
  m.setProjection(static_cast<AcGiMapper::Projection>(projection));
  m.setUTiling(static_cast<AcGiMapper::Tiling>(u));
  m.setVTiling(static_cast<AcGiMapper::Tiling>(v));
  m.setAutoTransform(static_cast<AcGiMapper::AutoTransform>(autoTransform));
  m.setTransform(t);
  return m;
}
}  // namespace

Acad::ErrorStatus AcDbMaterial::setName(const ACHAR* name) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!name || !*name) return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMaterial::setDescription(const ACHAR* text) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_description = text ? text : "";
  return es;
}

Acad::ErrorStatus AcDbMaterial::setDiffuse(const AcGiMaterialColor& color, const AcGiMaterialMap& map) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  m_diffuse = color, m_diffuseMap = map;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMaterial::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_name);
  f->writeString(m_description);
  f->writeInt16(static_cast<int16_t>(m_diffuse.method()));
  f->writeDouble(m_diffuse.factor());
  f->writeUInt32(rawColor(m_diffuse.color()));
  f->writeInt16(static_cast<int16_t>(m_diffuseMap.source()));
  f->writeString(m_diffuseMap.sourceFileName());
  f->writeDouble(m_diffuseMap.blendFactor());
  writeMapper(f, m_diffuseMap.mapper());
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  int16_t method = 0, source = 0;
  double factor = 1, blend = 1;
  uint32_t raw = 0;
  std::string file;
  f->readString(m_name);
  f->readString(m_description);
  f->readInt16(&method);
  f->readDouble(&factor);
  f->readUInt32(&raw);
  f->readInt16(&source);
  f->readString(file);
  f->readDouble(&blend);
  const AcGiMapper mapper = readMapper(f);
  AcCmEntityColor c = colorOf(raw);
  m_diffuse = AcGiMaterialColor();
  m_diffuse.setMethod(static_cast<AcGiMaterialColor::Method>(method));
  m_diffuse.setFactor(factor);
  m_diffuse.setColor(c);
  m_diffuseMap = AcGiMaterialMap();
  m_diffuseMap.setSource(static_cast<AcGiMaterialMap::Source>(source));
  m_diffuseMap.setSourceFileName(file.c_str());
  m_diffuseMap.setBlendFactor(blend);
  m_diffuseMap.setMapper(mapper);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbMaterial");
  f->writeString(1, m_name);
  if (!m_description.empty()) f->writeString(2, m_description);
  f->writeInt16(71, static_cast<int16_t>(m_diffuse.method()));
  f->writeDouble(41, m_diffuse.factor());
  if (m_diffuse.method() == AcGiMaterialColor::kOverride)
    f->writeInt32(91, static_cast<int32_t>(rawColor(m_diffuse.color())));
  f->writeDouble(42, m_diffuseMap.blendFactor());
  f->writeInt16(72, static_cast<int16_t>(m_diffuseMap.source()));
  if (*m_diffuseMap.sourceFileName()) f->writeString(3, m_diffuseMap.sourceFileName());
  const AcGiMapper& mapper = m_diffuseMap.mapper();
  f->writeInt16(73, static_cast<int16_t>(mapper.projection()));
  f->writeInt16(74, static_cast<int16_t>(mapper.uTiling()));
  f->writeInt16(75, static_cast<int16_t>(mapper.autoTransform()));
  // Row after row, the translation last in each row.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->writeDouble(43, mapper.transform()(r, c));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  AcGiMapper mapper;
  double matrix[16];
  int entries = 0;
  // The later maps (specular, normal, ...) reuse the diffuse map's codes; the specular
  // gloss (44) is the first group after the diffuse map.
  bool diffuse = true;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 44) diffuse = false;
    if (!diffuse && (g.code == 3 || g.code == 42 || g.code == 43 || (g.code >= 72 && g.code <= 75)))
      continue;
    switch (g.code) {
      case 1: m_name = g.text; break;
      case 2: m_description = g.text; break;
      case 71: m_diffuse.setMethod(g.integer ? AcGiMaterialColor::kOverride : AcGiMaterialColor::kInherit); break;
      case 41: m_diffuse.setFactor(g.real); break;
      case 91: m_diffuse.setColor(colorOf(static_cast<uint32_t>(g.integer))); break;
      case 42: m_diffuseMap.setBlendFactor(g.real); break;
      case 72: m_diffuseMap.setSource(static_cast<AcGiMaterialMap::Source>(g.integer)); break;
      case 3: m_diffuseMap.setSourceFileName(g.text.c_str()); break;
      case 73: mapper.setProjection(static_cast<AcGiMapper::Projection>(g.integer)); break;
      case 74:
        mapper.setUTiling(static_cast<AcGiMapper::Tiling>(g.integer));
        mapper.setVTiling(static_cast<AcGiMapper::Tiling>(g.integer));
        break;
      case 75: mapper.setAutoTransform(static_cast<AcGiMapper::AutoTransform>(g.integer)); break;
      // Another map's matrix may follow under the same code: the first sixteen are ours.
      case 43:
        if (entries < 16) matrix[entries++] = g.real;
        break;
      default: break;
    }
  }
  // A cut-short matrix is no transform: the map keeps the identity.
  if (entries == 16) {
    AcGeMatrix3d t;
    for (int i = 0; i < 16; ++i) t(i / 4, i % 4) = matrix[i];
    mapper.setTransform(t);
  }
  m_diffuseMap.setMapper(mapper);
  return Acad::eOk;
}
