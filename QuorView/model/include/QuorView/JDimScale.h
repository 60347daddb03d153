#pragma once
// A dimension style bound to one drawing scale: the symbol entities refer to it by,
// a style name, and the values that turn measured lengths into shown values
// (L * A / (B * unit)) and paper sizes into drawing sizes (size * B).
#include <cstdint>
#include <string>

#include "QuorView/JDimStyle.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JDimScale : public JDimStyle {
 public:
  // Smallest record that reads successfully (version 0, two empty texts, three values).
  static constexpr uint32_t kArchiveRecordMinBytes = 4 + 1 + 1 + 3 * 8;

  JDimScale();
  JDimScale(double a, double b, double unit);
  JDimScale(const JDimScale& other) = default;
  JDimScale& operator=(const JDimScale& other) = default;
  // Takes only the style part; symbol, name and values stay.
  JDimScale& operator=(const JDimStyle& style);
  ~JDimScale() override;

  // Symbol and name (exact text) and the three values (exactly); the style part is not
  // compared.
  int operator==(const JDimScale& other) const;
  int operator!=(const JDimScale& other) const { return *this == other ? 0 : 1; }

  void Reset();
  // Version 1: symbol, name, the three values, then the style record. Reading: 0 for a
  // version outside 0..1 (nothing changed); version 0 has no style record.
  int ESerialize(plat::CArchive& ar) override;

  // A value below 1e-8 in magnitude (or not finite) becomes 1.0, so no division by it
  // can give infinity or NaN.
  void validScale();
  // validScale, then A / unit / B.
  double GetDimScale();
  // m_sStyleName + "_A_B_unit" (unit with five decimals at most), whatever the flags.
  std::string GetDimStyleName() const;

  std::string m_sSymbol;
  std::string m_sStyleName;
  double m_dScaleA = 1.0;
  double m_dScaleB = 1.0;
  double m_dUnit = 1.0;
};
