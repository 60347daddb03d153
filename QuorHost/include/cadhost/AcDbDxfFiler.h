#pragma once
// The group filer: an object's DXF groups, read in order with push-back, written to
// a list. The DXF file reader and writer use it for every object.
#include <string>
#include <vector>
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

// One DXF group: its code and the value kind that code carries.
struct CADHOST_EXPORT AcDbDxfGroup {
  int code = 0;
  std::string text;       // text, handle and name codes
  double real = 0;        // real codes
  AcGePoint3d point;      // point codes (x code; the y and z groups are folded in)
  bool twoD = false;      // a point written without its z group
  int64_t integer = 0;    // integer codes
  std::vector<unsigned char> binary;  // binary chunk codes
  AcDbObjectId id;        // handle codes, resolved on reading
};

class CADHOST_EXPORT AcDbDxfFiler {
 public:
  AcDbDxfFiler(AcDbDatabase* db, std::vector<AcDbDxfGroup> groups = {});
  // A filer that keeps nothing: each group written is handed to the sink as it comes, so
  // an object of very many groups (a large group's members) is written without a list of them.
  using Sink = void (*)(void* context, const AcDbDxfGroup& group);
  AcDbDxfFiler(AcDbDatabase* db, Sink sink, void* context) : m_db(db), m_sink(sink), m_sinkContext(context) {}
  AcDbDatabase* database() const { return m_db; }
  Acad::ErrorStatus filerStatus() const { return m_status; }
  void resetFilerStatus() { m_status = Acad::eOk; m_error.clear(); }
  // Sets the status with a message (printf format).
  void setError(Acad::ErrorStatus es, const ACHAR* format, ...);
  const std::string& errorMessage() const { return m_error; }

  // Reading: the next group, or eEndOfFile.
  Acad::ErrorStatus readItem(AcDbDxfGroup& out);
  // Reads into a result buffer (text allocated; free with acutRelRb's rules).
  Acad::ErrorStatus readItem(resbuf* rb);
  Acad::ErrorStatus readResBuf(resbuf* rb) { return readItem(rb); }
  void pushBackItem();
  bool atEOF() const { return m_pos >= m_groups.size(); }
  // True when the next group is subclass marker 100 with that name; the marker is
  // consumed then.
  bool atSubclassData(const ACHAR* name);
  // True at the start of extended data (group 1001).
  bool atExtendedData() const;
  bool atEndOfObject() const { return atEOF(); }

  Acad::ErrorStatus writeItem(const AcDbDxfGroup& g);
  Acad::ErrorStatus writeItem(const resbuf& rb);
  Acad::ErrorStatus writeString(int code, const std::string& text);
  Acad::ErrorStatus writeDouble(int code, double v);
  Acad::ErrorStatus writeInt16(int code, int16_t v) { return writeInt(code, v); }
  Acad::ErrorStatus writeInt32(int code, int32_t v) { return writeInt(code, v); }
  Acad::ErrorStatus writeInt(int code, int64_t v);
  Acad::ErrorStatus writeBool(int code, bool v) { return writeInt(code, v ? 1 : 0); }
  Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& p);
  Acad::ErrorStatus writePoint2d(int code, const AcGePoint2d& p);
  Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& v) { return writePoint3d(code, {v.x, v.y, v.z}); }
  Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id);
  Acad::ErrorStatus writeBinaryChunk(int code, const std::vector<unsigned char>& data);

  const std::vector<AcDbDxfGroup>& groups() const { return m_groups; }
  std::vector<AcDbDxfGroup>& groups() { return m_groups; }
  size_t position() const { return m_pos; }
  void setPosition(size_t p) { m_pos = p; }

 private:
  AcDbDatabase* m_db;
  std::vector<AcDbDxfGroup> m_groups;
  Sink m_sink = nullptr;
  void* m_sinkContext = nullptr;
  size_t m_pos = 0;
  Acad::ErrorStatus m_status = Acad::eOk;
  std::string m_error;
};
