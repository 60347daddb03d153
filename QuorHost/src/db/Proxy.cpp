/*
 * Files proxy entities and objects, which carry a record type, class and application names, flags
 * and a list of DXF groups, through the binary filer. Each class writes its base fields first,
 * then its own, and reads them back in the same order. Data arriving through a file filer is also
 * checked by storable, since it may later be written out as DXF records; other filer types skip
 * that check.
 */
#include "cadhost/AcDbProxyEntity.h"

#include <cctype>
#include <string>
#include <vector>

ACRX_DXF_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity, 0, 0, 0, ACAD_PROXY_ENTITY, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject, 0, 0, 0, ACAD_PROXY_OBJECT, "")

void cadhostWriteGroups(AcDbDwgFiler* f, const std::vector<AcDbDxfGroup>& groups) {
  // Stores every field of each group whatever its code, unlike cadhost::WriteGroups, which stores
  // only the value the code calls for. The two layouts cannot be read by each other's reader.
  f->writeUInt32(static_cast<uint32_t>(groups.size()));
  for (const AcDbDxfGroup& g : groups) {
    f->writeInt16(static_cast<int16_t>(g.code));
    f->writeString(g.text);
    f->writeDouble(g.real);
    f->writePoint3d(g.point);
    f->writeBool(g.twoD);
    f->writeInt64(g.integer);
    f->writeBinary(g.binary);
    f->writeSoftPointerId(g.id);
  }
}

void cadhostReadGroups(AcDbDwgFiler* f, std::vector<AcDbDxfGroup>& groups) {
  uint32_t n = 0;
  groups.clear();
  if (f->readCount(&n, 60) != Acad::eOk) return;
  groups.resize(n);
  // The loop runs on after a failed read, and the list already has its full length, so only the
  // filer's status tells whether the groups are good.
  for (AcDbDxfGroup& g : groups) {
    int16_t code = 0;
    f->readInt16(&code);
    g.code = code;
    f->readString(g.text);
    f->readDouble(&g.real);
    f->readPoint3d(&g.point);
    f->readBool(&g.twoD);
    f->readInt64(&g.integer);
    f->readBinary(g.binary);
    f->readSoftPointerId(&g.id);
  }
}

namespace {

// A name the drawing file can carry as a record type (and that does not stand for a
// part of the file's own structure).
bool recordName(const std::string& n) {
  if (n.empty() || n.size() > 255) return false;
  // The unsigned char matters: isalnum is undefined for the negative values a plain char can give
  // for bytes above 127. Spaces and line breaks fail too, so "MY TYPE" is refused.
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '$' || c == '*' || c == '-')) return false;
  for (const char* part : {"SECTION", "ENDSEC", "EOF", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "CLASS"})
    if (n == part) return false;
  return true;
}

// What a proxy keeps, read from a file's stream, must write back as a file the host reads:
// groups of the file's codes, no extended-data name among them, following records
// under a record type.
bool storable(const std::string& dxfName, const std::vector<AcDbDxfGroup>& groups) {
  if (!recordName(dxfName)) return false;
  for (const AcDbDxfGroup& g : groups) {
    // Negative codes are not written in a file, 1071 is the highest accepted, 999 marks a comment,
    // and 1001 would begin extended data.
    if (g.code < 0 || g.code > 1071 || g.code == 999 || g.code == 1001) return false;
    // A group 0 starts another record when written out. "VERTEX" may follow, while "ENDSEC" would
    // close the section in the middle of the data.
    if (g.code == 0 && !recordName(g.text)) return false;
  }
  return true;
}

}  // namespace

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeString(m_dxfName);
  f->writeString(m_className);
  // The flags come before the application name here, but after it in AcDbProxyObject, so the two
  // streams are not interchangeable.
  f->writeInt32(m_proxyFlags);
  f->writeString(m_appName);
  cadhostWriteGroups(f, m_groups);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  int32_t flags = 0;
  f->readString(m_dxfName);
  f->readString(m_className);
  f->readInt32(&flags);
  m_proxyFlags = flags;
  f->readString(m_appName);
  cadhostReadGroups(f, m_groups);
  // Runs only after a good read, so an earlier error is not replaced by eInvalidInput. The members
  // already hold the refused data by then, so the caller has to act on the status.
  if (f->filerType() == AcDb::kFileFiler && f->filerStatus() == Acad::eOk && !storable(m_dxfName, m_groups))
    f->setFilerStatus(Acad::eInvalidInput);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyEntity::subGetGeomExtents(AcDbExtents& e) const {
  // The points it was read with stand for its shape.
  e = AcDbExtents();
  // Only codes 10 to 18 count as positions; a direction such as 210 is also a point group but
  // would stretch the box wrongly. Sizes such as a radius are not considered. With no such group
  // the box stays invalid and eInvalidExtents is returned.
  for (const AcDbDxfGroup& g : m_groups)
    if (g.code >= 10 && g.code <= 18) e.addPoint(g.point);
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_dxfName);
  f->writeString(m_className);
  f->writeString(m_appName);
  f->writeInt32(m_proxyFlags);
  cadhostWriteGroups(f, m_groups);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readString(m_dxfName);
  f->readString(m_className);
  f->readString(m_appName);
  int32_t flags = 0;
  f->readInt32(&flags);
  m_proxyFlags = flags;
  cadhostReadGroups(f, m_groups);
  if (f->filerType() == AcDb::kFileFiler && f->filerStatus() == Acad::eOk && !storable(m_dxfName, m_groups))
    f->setFilerStatus(Acad::eInvalidInput);
  return f->filerStatus();
}
