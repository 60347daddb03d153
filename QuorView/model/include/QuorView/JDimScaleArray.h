#pragma once
// A drawing's dimension scales, found by symbol or by style name. Stored as a JArray
// (tag, count, one scale record each).
#include <string>

#include "QuorView/JArray.h"
#include "QuorView/JDimScale.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JDimScaleArray : public JArray<JDimScale, JDimScale&> {
 public:
  JDimScaleArray();
  JDimScaleArray(const JDimScaleArray& other) = default;
  JDimScaleArray& operator=(const JDimScaleArray& other) = default;
  ~JDimScaleArray() override;

  // Copy of the first scale with that symbol (exact text); a default scale when none.
  JDimScale GetStyleBySymbol(const std::string& symbol) const;
  // The same on m_sStyleName.
  JDimScale GetStyleByName(const std::string& name) const;
  // Index of the first scale with that symbol, -1 when none.
  int FindStyleBySymbol(const std::string& symbol) const;
  // Index of the first scale whose m_sStyleName (full 0) or full style name (full != 0)
  // is name exactly; -1 when none.
  int FindStyleByStyleName(const std::string& name, int full) const;
  // Replaces the scale with the same symbol; nothing when there is none.
  void SetValue(JDimScale& scale);
  // Replaces the scale with the same symbol, else appends it.
  void AddValue(JDimScale& scale);
  void AddValue(JDimScaleArray& other);
};
