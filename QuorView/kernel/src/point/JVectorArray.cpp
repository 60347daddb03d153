/*
 * A list of vectors with comparison, text and archive forms, each built on the matching member of
 * JVector. Equality is therefore by direction and position in the list, and reading a text
 * replaces the old contents.
 */
#include "QuorView/JVectorArray.h"

#include <cstdint>

#include "platform/Archive.h"
#include "point/PointText.h"
#include "core/ListArchive.h"

JVectorArray::JVectorArray() = default;

JVectorArray::JVectorArray(const JVectorArray& other) : plat::CArray<JVector, JVector&>(other) {}

JVectorArray& JVectorArray::operator=(const JVectorArray& other) {
  if (this != &other) Copy(other);
  return *this;
}

JVectorArray::~JVectorArray() = default;

void JVectorArray::Reset() { RemoveAll(); }

int JVectorArray::operator==(const JVectorArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) != other.GetAt(i)) return 0;
  return 1;
}

int JVectorArray::operator!=(const JVectorArray& other) const { return *this == other ? 0 : 1; }

// The smallest stored vector: a version word and three doubles.
static constexpr uint64_t kMinVectorRecord = 4 + 3 * 8;

// The 28-byte minimum is the size of a version 0 vector, which has no w; vectors written now take
// 36 bytes, so raising the minimum to that would shut out the older form.
int JVectorArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeList<JVector>(
      ar, *this, {kMinVectorRecord, INT32_MAX, quorview::ListReset::BeforeCount});
}

std::string JVectorArray::GetDataToString(const std::string& sep) const {
  std::string text;
  for (int i = 0; i < GetSize(); ++i) {
    if (i > 0) text += sep;
    text += GetAt(i).GetDataToString(",", 0);
  }
  return text;
}

// Numbers inside a vector are split at ",", so sep has to be something else, or each number would
// become a vector of its own.
int JVectorArray::SetDataByString(const std::string& s, const std::string& sep) {
  Reset();
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(s, sep, parts);
  for (const std::string& part : parts) {
    JVector v;
    v.SetDataByString(part, ",");
    Add(v);
  }
  return 1;
}
