#pragma once
// A list of point lists: several polylines, or the faces of a surface as rings.
// Stored like every JArray (tag included); copies take the lists but not the tag.
#include <string>

#include "QuorView/JArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JPoint3dTable : public JArray<JPoint3dArray, JPoint3dArray> {
 public:
  JPoint3dTable();
  // Copies the lists (each without its index); the tag is not copied.
  JPoint3dTable(const JPoint3dTable& other);
  ~JPoint3dTable() override;
  JPoint3dTable& operator=(const JPoint3dTable& other);

  // Removes all lists; the tag stays.
  void Reset();
  // Each list with the point separator ":" and the number format, lists joined by sSep.
  virtual std::string GetDataToString(const std::string& sSep,
                                      const std::string& sFormat = std::string()) const;
  // One list per part of the text split at sSep, each read with ":"; always 1.
  virtual int SetDataByString(const std::string& text, const std::string& sSep);
};
