/*
 * Guards the setters of the symbol table records and turns their fields into DWG and DXF data and
 * back. The DWG methods pass values without tags, so dwgOutFields and dwgInFields must handle the
 * same fields in the same order, base class first. The DXF methods tag values with group codes;
 * the readers loop while readItem returns eOk, ignore codes they do not handle and pass the name
 * to cadhostSetName. Setters call assertWriteEnabled before they change anything. The dimension
 * style code is generated from shared macro lists, which keeps its setters and filing methods in
 * step.
 */
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"

// The second argument is the parent class, so these lines also build the hierarchy that isKindOf
// and cast depend on further down. The abstract view record uses the form without a constructor,
// as the concrete classes are its view and viewport children.
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LAYER, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, 0, 0, 0, STYLE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LTYPE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, 0, 0, 0, DIMSTYLE, "")
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord, 0, 0, 0, VIEW, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord, 0, 0, 0, VPORT, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, 0, 0, 0, UCS, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, 0, 0, 0, APPID, "")

namespace {
// Writes method, index and RGB whatever the method is, so a colour takes up the same fields in
// each record and readColor can read them without looking ahead.
void writeColor(AcDbDwgFiler* f, const AcCmColor& c) {
  f->writeUInt8(static_cast<uint8_t>(c.colorMethod()));
  f->writeInt16(c.colorIndex());
  f->writeUInt32(c.rgb());
}
// Reads all three values before it chooses between them, so the filer stands at the next field in
// either case. RGB is applied for kByColor, and for any other method the index is applied instead.
void readColor(AcDbDwgFiler* f, AcCmColor& c) {
  uint8_t m = 0;
  int16_t i = 0;
  uint32_t rgb = 0;
  f->readUInt8(&m);
  f->readInt16(&i);
  f->readUInt32(&rgb);
  // Red is the highest of the three bytes: 0xFF8000 gives 255, 128, 0.
  if (m == AcCmColor::kByColor) c.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  else c.setColorIndex(i);
}
// DXF colour groups: 62 index (negative when the layer is off), 420 true colour.
void dxfOutColor(AcDbDxfFiler* f, const AcCmColor& c, bool off = false) {
  // An off layer with colour 7 goes out as 62 = -7. Group 420 has to follow group 62, because the
  // layer reader applies groups as they arrive and a later index would replace the RGB value.
  int idx = c.colorIndex();
  f->writeInt16(62, static_cast<int16_t>(off ? -idx : idx));
  if (c.isByColor()) f->writeInt32(420, static_cast<int32_t>(c.rgb()));
}
}  // namespace

// Shared with the entities.
void cadhostWriteColor(AcDbDwgFiler* f, const AcCmColor& c) { writeColor(f, c); }
void cadhostReadColor(AcDbDwgFiler* f, AcCmColor& c) { readColor(f, c); }

// Defines a setter that assigns MEMBER once assertWriteEnabled succeeds; on failure the error is
// returned and the member keeps its value. The value itself is not checked, so a setter that needs
// a rule of its own, such as setIsFrozen, is written out by hand.
#define CADHOST_CHECKED_SET(CLASS, NAME, TYPE, MEMBER) \
  Acad::ErrorStatus CLASS::NAME(TYPE v) {               \
    Acad::ErrorStatus es = assertWriteEnabled();        \
    if (es == Acad::eOk) MEMBER = v;                    \
    return es;                                          \
  }

// ---- layer ----
CADHOST_CHECKED_SET(AcDbLayerTableRecord, setLinetypeObjectId, AcDbObjectId, m_linetype)
CADHOST_CHECKED_SET(AcDbLayerTableRecord, setIsPlottable, bool, m_plottable)
CADHOST_CHECKED_SET(AcDbLayerTableRecord, setLineWeight, AcDb::LineWeight, m_weight)
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool v) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The current layer of the database cannot be frozen. Thawing skips this test, and so does a
  // layer that is not in a database yet, since there is no current layer to compare it with.
  if (v && database() && database()->clayer() == objectId()) return Acad::eInvalidInput;
  m_frozen = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  writeColor(f, m_color);
  f->writeHardPointerId(m_linetype);
  // One bit per flag, from bit 0: frozen, off, locked, plottable. A frozen, plottable layer that
  // is on and unlocked gives 1 | 8 = 9.
  f->writeUInt8(static_cast<uint8_t>(m_frozen | (m_off << 1) | (m_locked << 2) | (m_plottable << 3)));
  f->writeInt16(static_cast<int16_t>(m_weight));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  readColor(f, m_color);
  f->readHardPointerId(&m_linetype);
  uint8_t b = 0;
  int16_t w = 0;
  f->readUInt8(&b);
  f->readInt16(&w);
  // Splits the byte with the same bits that dwgOutFields packed: 9 comes back as frozen and
  // plottable, with off and locked false.
  m_frozen = b & 1, m_off = b & 2, m_locked = b & 4, m_plottable = b & 8;
  m_weight = static_cast<AcDb::LineWeight>(w);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  // The DXF writers do not call the base class as the DWG ones do, so each record writes its own
  // name as group 2 after its class marker in group 100.
  f->writeString(100, "AcDbLayerTableRecord");
  f->writeString(2, name());
  // Frozen is 1 and locked is 4, so a layer with both writes 5. The off state is not part of this
  // value; it travels as the sign of group 62.
  f->writeInt16(70, static_cast<int16_t>((m_frozen ? 1 : 0) | (m_locked ? 4 : 0)));
  dxfOutColor(f, m_color, m_off);
  f->writeObjectId(-6, m_linetype);  // written as the line type's name (group 6)
  f->writeInt16(290, m_plottable ? 1 : 0);
  f->writeInt16(370, static_cast<int16_t>(m_weight));
  return f->filerStatus();
}
// Groups replace fields one by one, so a field whose group does not occur in the input keeps the
// value it had before the call.
Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 2: cadhostSetName(g.text); break;
      case 70: m_frozen = g.integer & 1; m_locked = g.integer & 4; break;
      // The sign and the index are separated here: -7 means off with colour 7, while 7 means on
      // with the same colour.
      case 62: m_off = g.integer < 0; m_color.setColorIndex(static_cast<int16_t>(g.integer < 0 ? -g.integer : g.integer)); break;
      case 420: m_color.setRGB((g.integer >> 16) & 0xFF, (g.integer >> 8) & 0xFF, g.integer & 0xFF); break;
      case -6: m_linetype = g.id; break;
      case 290: m_plottable = g.integer != 0; break;
      case 370: m_weight = static_cast<AcDb::LineWeight>(g.integer); break;
      default: break;
    }
  }
  return Acad::eOk;
}

// ---- text style ----
CADHOST_CHECKED_SET(AcDbTextStyleTableRecord, setTextSize, double, m_size)
CADHOST_CHECKED_SET(AcDbTextStyleTableRecord, setXScale, double, m_xScale)
CADHOST_CHECKED_SET(AcDbTextStyleTableRecord, setObliquingAngle, double, m_oblique)
CADHOST_CHECKED_SET(AcDbTextStyleTableRecord, setPriorSize, double, m_prior)
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* n) {
  Acad::ErrorStatus es = assertWriteEnabled();
  // A null name is accepted and clears the field. The test is needed because a std::string must
  // not be assigned from a null pointer.
  if (es == Acad::eOk) m_file = n ? n : "";
  return es;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* n) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_bigFont = n ? n : "";
  return es;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::font(std::string& face, bool& bold, bool& italic, int& charset,
                                                 int& pitch) const {
  face = m_typeface, bold = m_bold, italic = m_italic, charset = m_charset, pitch = m_pitch;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* face, bool bold, bool italic, int charset, int pitch) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // All five font fields change together after the write check, so a refused call cannot leave a
  // mix of the old and the new font.
  m_typeface = face ? face : "", m_bold = bold, m_italic = italic, m_charset = charset, m_pitch = pitch;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writeDouble(m_size), f->writeDouble(m_xScale), f->writeDouble(m_oblique), f->writeDouble(m_prior);
  f->writeString(m_file), f->writeString(m_bigFont), f->writeString(m_typeface);
  f->writeBool(m_bold), f->writeBool(m_italic), f->writeInt32(m_charset), f->writeInt32(m_pitch);
  f->writeInt32(m_flags), f->writeUInt8(m_genFlags);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  f->readDouble(&m_size), f->readDouble(&m_xScale), f->readDouble(&m_oblique), f->readDouble(&m_prior);
  f->readString(m_file), f->readString(m_bigFont), f->readString(m_typeface);
  // readInt32 fills an int32_t, so these three values pass through locals and reach the members
  // after the reads.
  int32_t cs = 0, pf = 0, fl = 0;
  f->readBool(&m_bold), f->readBool(&m_italic), f->readInt32(&cs), f->readInt32(&pf);
  f->readInt32(&fl), f->readUInt8(&m_genFlags);
  m_charset = cs, m_pitch = pf, m_flags = fl;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbTextStyleTableRecord");
  f->writeString(2, name());
  f->writeInt16(70, static_cast<int16_t>(m_flags));
  f->writeDouble(40, m_size);
  f->writeDouble(41, m_xScale);
  // The angle is held in radians and written in degrees, so about 0.2618 goes out as 15.
  // dxfInFields converts it back.
  f->writeDouble(50, m_oblique * 180.0 / M_PI);
  f->writeInt16(71, m_genFlags);
  f->writeDouble(42, m_prior);
  f->writeString(3, m_file);
  f->writeString(4, m_bigFont);
  // The font goes out as extended data: 1001 names the application, and the 1000 and 1071 values
  // after it belong to that application. Without a typeface the whole block is left out, including
  // bold, italic, charset and pitch.
  if (!m_typeface.empty()) {
    f->writeString(1001, "ACAD");
    f->writeString(1000, m_typeface);
    // Packs the font attributes into one integer, with the pitch in the low byte, the charset in
    // the next byte and the two style bits above them. Bold with charset 238 and pitch 34 gives
    // 0x2000000 | 0xEE00 | 0x22 = 0x200EE22.
    f->writeInt32(1071, (m_bold ? 0x2000000 : 0) | (m_italic ? 0x1000000 : 0) | ((m_charset & 0xFF) << 8) | (m_pitch & 0xFF));
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  // True while the latest 1001 group named ACAD. Other applications may attach 1000 and 1071
  // values of their own, and without this flag those would overwrite the font.
  bool acadXd = false;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 2: cadhostSetName(g.text); break;
      case 70: m_flags = static_cast<int>(g.integer); break;
      case 40: m_size = g.real; break;
      case 41: m_xScale = g.real; break;
      case 50: m_oblique = g.real * M_PI / 180.0; break;
      case 71: m_genFlags = static_cast<uint8_t>(g.integer); break;
      case 42: m_prior = g.real; break;
      case 3: m_file = g.text; break;
      case 4: m_bigFont = g.text; break;
      case 1001: acadXd = g.text == "ACAD"; break;
      case 1000: if (acadXd) m_typeface = g.text; break;
      case 1071:
        if (acadXd) {
          // Reverses the packing in dxfOutFields: 0x200EE22 gives bold, not italic, charset 238
          // and pitch 34.
          m_bold = g.integer & 0x2000000, m_italic = g.integer & 0x1000000;
          m_charset = (g.integer >> 8) & 0xFF, m_pitch = g.integer & 0xFF;
        }
        break;
      default: break;
    }
  }
  return Acad::eOk;
}

// ---- line type ----
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* t) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_comments = t ? t : "";
  return es;
}
void AcDbLinetypeTableRecord::setNumDashes(int n) {
  // There is no return value, so a refused write or a count outside 0 to 12 leaves the dashes as
  // they were without telling the caller. Growing appends zero lengths and keeps the existing
  // dashes; shrinking drops them from the end.
  if (assertWriteEnabled() == Acad::eOk && n >= 0 && n <= 12) m_dashes.resize(n, 0.0);
}
double AcDbLinetypeTableRecord::dashLengthAt(int i) const {
  // A bad index reads as 0.0, which is also a valid dash length, so a caller that must tell the
  // two apart has to compare the index with numDashes first.
  return i >= 0 && i < numDashes() ? m_dashes[i] : 0.0;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int i, double v) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // This setter cannot extend the pattern; setNumDashes has to make room first.
  if (i < 0 || i >= numDashes()) return Acad::eInvalidIndex;
  m_dashes[i] = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writeString(m_comments);
  f->writeDouble(m_pattern);
  // The count goes ahead of the dashes because dwgInFields needs it to size the vector before it
  // reads them.
  f->writeUInt32(static_cast<uint32_t>(m_dashes.size()));
  for (double d : m_dashes) f->writeDouble(d);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  f->readString(m_comments);
  f->readDouble(&m_pattern);
  uint32_t n = 0;
  // A count that readCount refuses ends the method before m_dashes is touched. The base fields,
  // comments and pattern length have been read by then.
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_dashes.assign(n, 0.0);
  for (double& d : m_dashes) f->readDouble(&d);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbLinetypeTableRecord");
  f->writeString(2, name());
  f->writeInt16(70, 0);
  f->writeString(3, m_comments);
  f->writeInt16(72, 65);
  f->writeInt16(73, static_cast<int16_t>(m_dashes.size()));
  f->writeDouble(40, m_pattern);
  // The reader rebuilds the pattern from the 49 groups alone, in the order they arrive, and
  // ignores the count in 73 and the 74 after each dash.
  for (double d : m_dashes) {
    f->writeDouble(49, d);
    f->writeInt16(74, 0);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  // Each group 49 appends to the vector, so without this step reading into a filled record would
  // join the new dashes to the old ones.
  m_dashes.clear();
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 2: cadhostSetName(g.text); break;
      case 3: m_comments = g.text; break;
      case 40: m_pattern = g.real; break;
      // Keeps the same limit of 12 as setNumDashes; further dashes in the input are dropped.
      case 49: if (m_dashes.size() < 12) m_dashes.push_back(g.real); break;
      default: break;
    }
  }
  return Acad::eOk;
}

// ---- dimension style ----
AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() {
  // Index 0 is ByBlock in AutoCAD colour numbering, so these three colours follow the block until
  // a style sets its own.
  m_dimclrd.setColorIndex(0);
  m_dimclre.setColorIndex(0);
  m_dimclrt.setColorIndex(0);
}
// CADHOST_DIMVARS, CADHOST_DIMCOLORS and CADHOST_DIMIDS each apply a given macro to every entry of
// a list. The same lists are expanded again in the four filing methods below, so a new entry
// reaches all of them, and its place in the list also fixes its place in the DWG data.
#define CADHOST_DV_DEF(get, Set, code, type, def) CADHOST_CHECKED_SET(AcDbDimStyleTableRecord, set##Set, type, m_##get)
CADHOST_DIMVARS(CADHOST_DV_DEF)
#define CADHOST_DC_DEF(get, Set, code) \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Set(const AcCmColor& c) { \
    Acad::ErrorStatus es = assertWriteEnabled();                            \
    if (es == Acad::eOk) m_##get = c;                                       \
    return es;                                                              \
  }
CADHOST_DIMCOLORS(CADHOST_DC_DEF)
#define CADHOST_DI_DEF(get, Set, code) CADHOST_CHECKED_SET(AcDbDimStyleTableRecord, set##Set, AcDbObjectId, m_##get)
CADHOST_DIMIDS(CADHOST_DI_DEF)

namespace {
// Opens the block table for read and closes it again before returning. The id stays null for a
// missing database, a null or empty name, a table that does not open and a name that is not found,
// since getAt leaves the id alone in that case.
AcDbObjectId blockByName(AcDbDatabase* db, const ACHAR* name) {
  AcDbObjectId id;
  if (!db || !name || !*name) return id;
  AcDbBlockTable* t = nullptr;
  if (db->getBlockTable(t, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name, id);
  t->close();
  return id;
}
}  // namespace
namespace {
// Looks through the stub instead of opening the record, so no open call has to be matched by a
// close. A null id, a gone or erased object and an object that is not a block record all give an
// empty string.
std::string blockName(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  auto* b = s && !s->gone && s->object && !s->object->isErased() ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  return b ? b->name() : std::string();
}
}  // namespace
std::string AcDbDimStyleTableRecord::getDimblk() const { return blockName(m_dimblk); }
std::string AcDbDimStyleTableRecord::getDimblk1() const { return blockName(m_dimblk1); }
std::string AcDbDimStyleTableRecord::getDimblk2() const { return blockName(m_dimblk2); }
std::string AcDbDimStyleTableRecord::getDimldrblk() const { return blockName(m_dimldrblk); }
// The overloads that take text look up the block and hand its id to the overload that takes an id,
// which makes the write check. A null, empty or unknown name therefore stores a null id instead of
// returning a lookup error.
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk(const ACHAR* n) { return setDimblk(blockByName(database(), n)); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk1(const ACHAR* n) { return setDimblk1(blockByName(database(), n)); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk2(const ACHAR* n) { return setDimblk2(blockByName(database(), n)); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimldrblk(const ACHAR* n) { return setDimldrblk(blockByName(database(), n)); }

Acad::ErrorStatus AcDbDimStyleTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
// The type column of the list is pasted onto W_ to pick the writer, so an entry must be double or
// int unless a matching macro is added here and for R_, X_ and G_. Values go first, then colours,
// then ids.
#define W_double(v) f->writeDouble(v)
#define W_int(v) f->writeInt32(v)
#define CADHOST_DV_OUT(get, Set, code, type, def) W_##type(m_##get);
  CADHOST_DIMVARS(CADHOST_DV_OUT)
#define CADHOST_DC_OUT(get, Set, code) writeColor(f, m_##get);
  CADHOST_DIMCOLORS(CADHOST_DC_OUT)
#define CADHOST_DI_OUT(get, Set, code) f->writeHardPointerId(m_##get);
  CADHOST_DIMIDS(CADHOST_DI_OUT)
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimStyleTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
#define R_double(v) f->readDouble(&v)
// The braces give each expansion its own t; without them the repeated declarations in one function
// would clash.
#define R_int(v) { int32_t t = 0; f->readInt32(&t); v = t; }
#define CADHOST_DV_IN(get, Set, code, type, def) R_##type(m_##get);
  CADHOST_DIMVARS(CADHOST_DV_IN)
#define CADHOST_DC_IN(get, Set, code) readColor(f, m_##get);
  CADHOST_DIMCOLORS(CADHOST_DC_IN)
#define CADHOST_DI_IN(get, Set, code) f->readHardPointerId(&m_##get);
  CADHOST_DIMIDS(CADHOST_DI_IN)
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbDimStyleTableRecord");
  f->writeString(2, name());
  f->writeInt16(70, 0);
// Integers are narrowed to 16 bits here. Colours go out by index alone, and a null id writes no
// group, so a reader then keeps what it already has.
#define X_double(code, v) f->writeDouble(code, v)
#define X_int(code, v) f->writeInt16(code, static_cast<int16_t>(v))
#define CADHOST_DV_DXF(get, Set, code, type, def) X_##type(code, m_##get);
  CADHOST_DIMVARS(CADHOST_DV_DXF)
#define CADHOST_DC_DXF(get, Set, code) f->writeInt16(code, m_##get.colorIndex());
  CADHOST_DIMCOLORS(CADHOST_DC_DXF)
#define CADHOST_DI_DXF(get, Set, code) if (!m_##get.isNull()) f->writeObjectId(code, m_##get);
  CADHOST_DIMIDS(CADHOST_DI_DXF)
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimStyleTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    // The lists below expand to else-if branches that hang on this if, so no other statement may
    // come between them. If two entries shared a group code, the earlier one would take the value.
    if (g.code == 2) cadhostSetName(g.text);
#define G_double(v) v = g.real
#define G_int(v) v = static_cast<int>(g.integer)
// The parameter is called grp because the preprocessor would also replace the member name in
// g.code if it were called code: group 40 would then expand to g.40 == 40.
#define CADHOST_DV_DXFIN(get, Set, grp, type, def) else if (g.code == grp) G_##type(m_##get);
    CADHOST_DIMVARS(CADHOST_DV_DXFIN)
#define CADHOST_DC_DXFIN(get, Set, grp) else if (g.code == grp) m_##get.setColorIndex(static_cast<int16_t>(g.integer));
    CADHOST_DIMCOLORS(CADHOST_DC_DXFIN)
#define CADHOST_DI_DXFIN(get, Set, grp) else if (g.code == grp) m_##get = g.id;
    CADHOST_DIMIDS(CADHOST_DI_DXFIN)
  }
  return Acad::eOk;
}

// ---- views ----
Acad::ErrorStatus AcDbAbstractViewTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writePoint2d(m_center), f->writeDouble(m_height), f->writeDouble(m_width), f->writeDouble(m_twist);
  f->writePoint3d(m_target), f->writeVector3d(m_dir);
  f->writeDouble(m_lens), f->writeDouble(m_front), f->writeDouble(m_back), f->writeInt16(static_cast<int16_t>(m_mode));
  // m_paper exists on the view record alone, but a flag is written for viewports too, as false, so
  // both kinds have the same layout.
  const AcDbViewTableRecord* v = AcDbViewTableRecord::cast(this);
  f->writeBool(v && v->m_paper);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  f->readPoint2d(&m_center), f->readDouble(&m_height), f->readDouble(&m_width), f->readDouble(&m_twist);
  f->readPoint3d(&m_target), f->readVector3d(&m_dir);
  int16_t mode = 0;
  f->readDouble(&m_lens), f->readDouble(&m_front), f->readDouble(&m_back), f->readInt16(&mode);
  m_mode = mode;
  // The flag is read into a local first, because it has to be consumed for viewports as well,
  // which have nowhere to keep it.
  bool paper = false;
  f->readBool(&paper);
  if (AcDbViewTableRecord* v = AcDbViewTableRecord::cast(this)) v->m_paper = paper;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  // Views and viewports use the same codes for different things: 12 is the target of a view but
  // the centre of a viewport, and 41 is a width or an aspect ratio. The class therefore decides
  // the branch here and in dxfInFields.
  bool vport = isKindOf(AcDbViewportTableRecord::desc());
  f->writeString(100, vport ? "AcDbViewportTableRecord" : "AcDbViewTableRecord");
  f->writeString(2, name());
  const AcDbViewTableRecord* view = AcDbViewTableRecord::cast(this);
  f->writeInt16(70, view && view->m_paper ? 1 : 0);
  if (vport) {
    // Groups 10 and 11 are the corners of the viewport on the screen, fixed here to cover all of
    // it. dxfInFields ignores both for viewports.
    f->writePoint2d(10, AcGePoint2d(0, 0));
    f->writePoint2d(11, AcGePoint2d(1, 1));
    f->writePoint2d(12, m_center);
    f->writePoint3d(16, AcGePoint3d(m_dir.x, m_dir.y, m_dir.z));
    f->writePoint3d(17, m_target);
    f->writeDouble(40, m_height);
    // A viewport stores the ratio in place of the width: 30 wide and 20 high gives 1.5. A height
    // of zero or less writes 1 and avoids the division.
    f->writeDouble(41, m_height > 0 ? m_width / m_height : 1);
    f->writeDouble(42, m_lens);
    f->writeDouble(43, m_front);
    f->writeDouble(44, m_back);
    f->writeDouble(51, m_twist * 180 / M_PI);
    f->writeInt16(71, static_cast<int16_t>(m_mode));
  } else {
    f->writeDouble(40, m_height);
    f->writePoint2d(10, m_center);
    f->writeDouble(41, m_width);
    f->writePoint3d(11, AcGePoint3d(m_dir.x, m_dir.y, m_dir.z));
    f->writePoint3d(12, m_target);
    f->writeDouble(42, m_lens);
    f->writeDouble(43, m_front);
    f->writeDouble(44, m_back);
    f->writeDouble(50, m_twist * 180 / M_PI);
    f->writeInt16(71, static_cast<int16_t>(m_mode));
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::dxfInFields(AcDbDxfFiler* f) {
  bool vport = isKindOf(AcDbViewportTableRecord::desc());
  AcDbDxfGroup g;
  // Kept until the loop ends, because the width needs the height as well and the two groups may
  // come in either order. Without a group 41 the width becomes equal to the height.
  double aspect = 1;
  while (f->readItem(g) == Acad::eOk) {
    // Codes that mean the same for both kinds are tested first; those that differ are left to the
    // two branches at the end.
    if (g.code == 2) cadhostSetName(g.text);
    else if (g.code == 40) m_height = g.real;
    else if (g.code == 42) m_lens = g.real;
    else if (g.code == 43) m_front = g.real;
    else if (g.code == 44) m_back = g.real;
    else if (g.code == 71) m_mode = g.integer;
    else if (g.code == 70 && !vport) {
      if (auto* v = AcDbViewTableRecord::cast(this)) v->m_paper = (g.integer & 1) != 0;
    } else if (vport) {
      if (g.code == 12) m_center = g.point.convert2d();
      else if (g.code == 16) m_dir = g.point.asVector();
      else if (g.code == 17) m_target = g.point;
      else if (g.code == 41) aspect = g.real;
      else if (g.code == 51) m_twist = g.real * M_PI / 180;
    } else {
      if (g.code == 10) m_center = g.point.convert2d();
      else if (g.code == 41) m_width = g.real;
      else if (g.code == 11) m_dir = g.point.asVector();
      else if (g.code == 12) m_target = g.point;
      else if (g.code == 50) m_twist = g.real * M_PI / 180;
    }
  }
  // Undoes the division made on writing: height 20 and ratio 1.5 give back width 30.
  if (vport) m_width = m_height * aspect;
  return Acad::eOk;
}

// ---- UCS ----
AcGeMatrix3d AcDbUCSTableRecord::ucsToWorld() const {
  // Z is derived from the two stored axes: 1,0,0 and 0,1,0 give 0,0,1. Lengths are normalised but
  // angles are not corrected, so the matrix is orthogonal only if the stored X and Y are
  // perpendicular.
  AcGeVector3d z = m_x.crossProduct(m_y).normal();
  return AcGeMatrix3d().setCoordSystem(m_origin, m_x.normal(), m_y.normal(), z);
}
Acad::ErrorStatus AcDbUCSTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  // The Z axis is left out here and in the DXF data, because ucsToWorld can work it out.
  f->writePoint3d(m_origin), f->writeVector3d(m_x), f->writeVector3d(m_y);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbUCSTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  f->readPoint3d(&m_origin), f->readVector3d(&m_x), f->readVector3d(&m_y);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbUCSTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbUCSTableRecord");
  f->writeString(2, name());
  f->writeInt16(70, 0);
  f->writePoint3d(10, m_origin);
  f->writeVector3d(11, m_x);
  f->writeVector3d(12, m_y);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbUCSTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 2) cadhostSetName(g.text);
    else if (g.code == 10) m_origin = g.point;
    else if (g.code == 11) m_x = g.point.asVector();
    else if (g.code == 12) m_y = g.point.asVector();
  }
  return Acad::eOk;
}

// ---- registered applications ----
Acad::ErrorStatus AcDbRegAppTableRecord::dwgOutFields(AcDbDwgFiler* f) const { return AcDbSymbolTableRecord::dwgOutFields(f); }
// A registered application adds nothing to its name, and the base class already files that.
Acad::ErrorStatus AcDbRegAppTableRecord::dwgInFields(AcDbDwgFiler* f) { return AcDbSymbolTableRecord::dwgInFields(f); }
Acad::ErrorStatus AcDbRegAppTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbRegAppTableRecord");
  f->writeString(2, name());
  f->writeInt16(70, 0);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbRegAppTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk)
    if (g.code == 2) cadhostSetName(g.text);
  return Acad::eOk;
}
