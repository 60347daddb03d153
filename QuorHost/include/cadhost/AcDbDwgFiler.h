#pragma once
// The binary filer: an object writes and reads its fields through it in a fixed
// order. Every item is self-delimiting (texts and chunks carry their length), so an
// object's fields can be embedded in another object's stream.
#include <cstdint>
#include <string>
#include <vector>
#include "cadhost/AcDbEnums.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeScale3d.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

class CADHOST_EXPORT AcDbDwgFiler {
 public:
  virtual ~AcDbDwgFiler() = default;
  virtual Acad::ErrorStatus filerStatus() const { return m_status; }
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus es) { m_status = es; }
  virtual void resetFilerStatus() {
    m_status = Acad::eOk;
    m_error.clear();
  }
  // Sets the status with the reason a reader refused its data (printf format), for the
  // message of whoever asked for the read.
  void setError(Acad::ErrorStatus es, const ACHAR* format, ...);
  const std::string& errorMessage() const { return m_error; }
  // The database whose objects ids refer to (may be null for a free-standing stream).
  virtual AcDbDatabase* database() const = 0;

  virtual Acad::ErrorStatus readBytes(void* out, uint64_t n) = 0;
  virtual Acad::ErrorStatus writeBytes(const void* in, uint64_t n) = 0;
  // Ids: the file filers write the handle, the in-memory filers the id itself.
  virtual Acad::ErrorStatus readId(AcDbObjectId* id) = 0;
  virtual Acad::ErrorStatus writeId(const AcDbObjectId& id) = 0;
  // The kind of reference decides what deep cloning carries along; the stream is the same.
  virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) { return readId(id); }
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) { return writeId(id); }
  virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) { return readId(id); }
  virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) { return writeId(id); }
  virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) { return readId(id); }
  virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) { return writeId(id); }
  virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) { return readId(id); }
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) { return writeId(id); }

  // Texts: a 32-bit byte count and the UTF-8 bytes. readString(ACHAR**) allocates
  // (free with acutDelString).
  Acad::ErrorStatus readString(ACHAR** out);
  Acad::ErrorStatus readString(std::string& out);
  Acad::ErrorStatus writeString(const ACHAR* text);
  Acad::ErrorStatus writeString(const std::string& text);
  // Binary chunks: a 32-bit count and the bytes; readBChunk allocates clen bytes.
  Acad::ErrorStatus readBChunk(ads_binary* out);
  Acad::ErrorStatus writeBChunk(const ads_binary& chunk);
  Acad::ErrorStatus readBinary(std::vector<unsigned char>& out);
  Acad::ErrorStatus writeBinary(const std::vector<unsigned char>& data);

  Acad::ErrorStatus readAcDbHandle(AcDbHandle* h);
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h);
  Acad::ErrorStatus readInt64(int64_t* v) { return readBytes(v, 8); }
  Acad::ErrorStatus writeInt64(int64_t v) { return writeBytes(&v, 8); }
  Acad::ErrorStatus readInt32(int32_t* v) { return readBytes(v, 4); }
  Acad::ErrorStatus writeInt32(int32_t v) { return writeBytes(&v, 4); }
  Acad::ErrorStatus readInt16(int16_t* v) { return readBytes(v, 2); }
  Acad::ErrorStatus writeInt16(int16_t v) { return writeBytes(&v, 2); }
  Acad::ErrorStatus readInt8(int8_t* v) { return readBytes(v, 1); }
  Acad::ErrorStatus writeInt8(int8_t v) { return writeBytes(&v, 1); }
  Acad::ErrorStatus readUInt64(uint64_t* v) { return readBytes(v, 8); }
  Acad::ErrorStatus writeUInt64(uint64_t v) { return writeBytes(&v, 8); }
  Acad::ErrorStatus readUInt32(uint32_t* v) { return readBytes(v, 4); }
  Acad::ErrorStatus writeUInt32(uint32_t v) { return writeBytes(&v, 4); }
  Acad::ErrorStatus readUInt16(uint16_t* v) { return readBytes(v, 2); }
  Acad::ErrorStatus writeUInt16(uint16_t v) { return writeBytes(&v, 2); }
  Acad::ErrorStatus readUInt8(uint8_t* v) { return readBytes(v, 1); }
  Acad::ErrorStatus writeUInt8(uint8_t v) { return writeBytes(&v, 1); }
  Acad::ErrorStatus readBool(bool* v);
  Acad::ErrorStatus writeBool(bool v) { return writeUInt8(v ? 1 : 0); }
  Acad::ErrorStatus readBoolean(bool* v) { return readBool(v); }
  Acad::ErrorStatus writeBoolean(bool v) { return writeBool(v); }
  Acad::ErrorStatus readDouble(double* v) { return readBytes(v, 8); }
  Acad::ErrorStatus writeDouble(double v) { return writeBytes(&v, 8); }
  Acad::ErrorStatus readPoint2d(AcGePoint2d* p);
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p);
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p);
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p);
  Acad::ErrorStatus readVector2d(AcGeVector2d* v);
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& v);
  Acad::ErrorStatus readVector3d(AcGeVector3d* v);
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v);
  Acad::ErrorStatus readScale3d(AcGeScale3d* s);
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s);
  // An item count read from the stream, refused (eEndOfFile) when the stream has
  // fewer than count * minItemBytes bytes left.
  Acad::ErrorStatus readCount(uint32_t* count, uint32_t minItemBytes);
  Acad::ErrorStatus writeCount(uint32_t count) { return writeUInt32(count); }
  // Bytes left to read; writers answer 0.
  virtual uint64_t remaining() const { return 0; }

 protected:
  Acad::ErrorStatus m_status = Acad::eOk;
  std::string m_error;
};

// An in-memory binary stream. kFileFiler streams file ids as handles (resolved in
// the given database on reading); the copy, undo and clone filers keep the ids
// themselves.
class CADHOST_EXPORT AcDbMemoryDwgFiler : public AcDbDwgFiler {
 public:
  explicit AcDbMemoryDwgFiler(AcDbDatabase* db, AcDb::FilerType type = AcDb::kCopyFiler);
  AcDbMemoryDwgFiler(AcDbDatabase* db, AcDb::FilerType type, std::vector<unsigned char> data);
  AcDb::FilerType filerType() const override { return m_type; }
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus readBytes(void* out, uint64_t n) override;
  Acad::ErrorStatus writeBytes(const void* in, uint64_t n) override;
  Acad::ErrorStatus readId(AcDbObjectId* id) override;
  Acad::ErrorStatus writeId(const AcDbObjectId& id) override;
  uint64_t remaining() const override { return m_data.size() - m_pos; }
  const std::vector<unsigned char>& data() const { return m_data; }
  std::vector<unsigned char> takeData() { return std::move(m_data); }
  void rewind() { m_pos = 0; resetFilerStatus(); }
  uint64_t tell() const { return m_pos; }

 private:
  AcDbDatabase* m_db;
  AcDb::FilerType m_type;
  std::vector<unsigned char> m_data;
  uint64_t m_pos = 0;
};
