#pragma once
// Growable list of vectors with text and archive forms.
#include <string>

#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JVectorArray : public plat::CArray<JVector, JVector&> {
 public:
  JVectorArray();
  JVectorArray(const JVectorArray& other);
  JVectorArray& operator=(const JVectorArray& other);
  ~JVectorArray() override;

  void Reset();
  // Same count and every pair equal by JVector::operator==.
  int operator==(const JVectorArray& other) const;
  int operator!=(const JVectorArray& other) const;
  // Version 0: count, then each vector's record. A reader empties the list first and
  // stops with 0 at the first element that fails (earlier elements stay).
  int ESerialize(plat::CArchive& ar);
  // Each vector's "x,y,z,w" joined by sep (an empty sep concatenates).
  virtual std::string GetDataToString(const std::string& sep) const;
  // Empties the list, then one vector per part, each starting as (0, 0, 1, 0). Always 1.
  virtual int SetDataByString(const std::string& s, const std::string& sep);
};
