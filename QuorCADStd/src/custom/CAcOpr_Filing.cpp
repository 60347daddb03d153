// The suite's values in the binary stream of the custom entities. The layout is fixed:
// a drawing written by any build reads in any other. Counts and integers are 16-bit on
// disk; one that does not fit is refused in the filer rather than wrapped, since a
// wrapped count leaves the reader out of step with the rest of the stream.
#include <cstdint>
#include <string>

#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "cadhost/AcDbDwgFiler.h"

namespace {

constexpr int kScriptPiece = 5000;

// Byte offsets of the cuts after every length characters (code points), so that a
// piece never ends inside a character; n cuts give n + 1 pieces, the last one possibly
// empty.
std::vector<size_t> Cuts(const std::string& text, size_t length) {
  std::vector<size_t> cuts;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars > 0 && chars % length == 0) cuts.push_back(i);
    ++chars;
  }
  if (chars > 0 && chars % length == 0) cuts.push_back(text.size());
  return cuts;
}

}  // namespace

Acad::ErrorStatus CAcOpr::writeCount16(AcDbDwgFiler* filer, size_t count) {
  if (count > 0xFFFF) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  return filer->writeUInt16(static_cast<uint16_t>(count));
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, int value) {
  if (value < 0 || value > 0xFFFF) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  return filer->writeUInt16(static_cast<uint16_t>(value));
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, int& value) {
  uint16_t v = 0;
  const Acad::ErrorStatus es = filer->readUInt16(&v);
  if (es == Acad::eOk) value = v;
  return es;
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const std::string& text) {
  return filer->writeString(text);
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, std::string& text) {
  return filer->readString(text);
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const BillItem& item) {
  writeItem(filer, item.m_sName);
  writeItem(filer, item.m_sValue);
  return writeItem(filer, item.m_sInfo);
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, BillItem& item) {
  readItem(filer, item.m_sName);
  readItem(filer, item.m_sValue);
  return readItem(filer, item.m_sInfo);
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const BillRecord& bill) {
  const Acad::ErrorStatus es = writeCount16(filer, static_cast<size_t>(bill.GetSize()));
  if (es != Acad::eOk) return es;
  for (int i = 0; i < bill.GetSize(); ++i) writeItem(filer, bill.GetAt(i));
  return es;
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, BillRecord& bill) {
  bill.Reset();
  uint32_t n = 0;
  // Three strings of at least their 4-byte length each.
  uint16_t count = 0;
  Acad::ErrorStatus es = filer->readUInt16(&count);
  if (es != Acad::eOk) return es;
  n = count;
  if (filer->remaining() < static_cast<uint64_t>(n) * 12) {
    filer->setFilerStatus(Acad::eEndOfFile);
    return es;
  }
  for (uint32_t i = 0; i < n && filer->filerStatus() == Acad::eOk; ++i) {
    BillItem item;
    readItem(filer, item);
    bill.Add(item);
  }
  return es;
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const JPoint3d& point) {
  filer->writeDouble(point.x);
  filer->writeDouble(point.y);
  return filer->writeDouble(point.z);
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, JPoint3d& point) {
  double x = 0, y = 0, z = 0;
  filer->readDouble(&x);
  filer->readDouble(&y);
  const Acad::ErrorStatus es = filer->readDouble(&z);
  point = JPoint3d(x, y, z);
  return es;
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const JPoint3dArray& points) {
  const Acad::ErrorStatus es = writeCount16(filer, static_cast<size_t>(points.GetSize()));
  if (es != Acad::eOk) return es;
  for (int i = 0; i < points.GetSize(); ++i) writeItem(filer, points[i]);
  return es;
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, JPoint3dArray& points) {
  uint16_t count = 0;
  const Acad::ErrorStatus es = filer->readUInt16(&count);
  if (es != Acad::eOk) return es;
  if (filer->remaining() < static_cast<uint64_t>(count) * 24) {
    filer->setFilerStatus(Acad::eEndOfFile);
    return es;
  }
  for (uint16_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    JPoint3d p;
    readItem(filer, p);
    points.Add(p);
  }
  return es;
}

Acad::ErrorStatus CAcOpr::writeItem(AcDbDwgFiler* filer, const JScript& script) {
  JScript copy(script);
  std::string text;
  copy.SaveString(text, 1, 0);
  return writeBigString(filer, text, kScriptPiece);
}

Acad::ErrorStatus CAcOpr::readItem(AcDbDwgFiler* filer, JScript& script) {
  std::string text;
  const Acad::ErrorStatus es = readBigString(filer, text);
  if (filer->filerStatus() == Acad::eOk)
    script.ReadString(text, 1, 0);
  else
    script.Reset();
  return es;
}

Acad::ErrorStatus CAcOpr::writeBigString(AcDbDwgFiler* filer, const std::string& text,
                                         int pieceLength) {
  const std::vector<size_t> cuts =
      Cuts(text, pieceLength > 0 ? static_cast<size_t>(pieceLength) : 1);
  if (writeCount16(filer, cuts.size() + 1) != Acad::eOk) return Acad::eOk;
  size_t at = 0;
  for (size_t cut : cuts) {
    filer->writeString(text.substr(at, cut - at));
    at = cut;
  }
  filer->writeString(text.substr(at));
  return Acad::eOk;
}

Acad::ErrorStatus CAcOpr::readBigString(AcDbDwgFiler* filer, std::string& text) {
  text.clear();
  uint16_t count = 0;
  if (filer->readUInt16(&count) != Acad::eOk) return Acad::eOk;
  // Each piece is at least its 4-byte length.
  if (filer->remaining() < static_cast<uint64_t>(count) * 4) {
    filer->setFilerStatus(Acad::eEndOfFile);
    return Acad::eOk;
  }
  for (uint16_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    std::string piece;
    filer->readString(piece);
    text += piece;
  }
  return Acad::eOk;
}
