#include "QuorView/JDimScale.h"

#include <cmath>
#include <cstdint>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"

namespace {

constexpr int32_t kScaleVersion = 1;

double ValidScaleValue(double v) { return std::isfinite(v) && std::fabs(v) >= 1e-8 ? v : 1.0; }

}  // namespace

JDimScale::JDimScale() { Reset(); }

JDimScale::JDimScale(double a, double b, double unit) : JDimScale() {
  m_dScaleA = a;
  m_dScaleB = b;
  m_dUnit = unit;
}

JDimScale::~JDimScale() = default;

JDimScale& JDimScale::operator=(const JDimStyle& style) {
  JDimStyle::operator=(style);
  return *this;
}

int JDimScale::operator==(const JDimScale& other) const {
  return m_sSymbol == other.m_sSymbol && m_sStyleName == other.m_sStyleName &&
                 m_dScaleA == other.m_dScaleA && m_dScaleB == other.m_dScaleB &&
                 m_dUnit == other.m_dUnit
             ? 1
             : 0;
}

void JDimScale::Reset() {
  JDimStyle::Reset();
  m_sSymbol.clear();
  m_sStyleName.clear();
  m_dScaleA = 1.0;
  m_dScaleB = 1.0;
  m_dUnit = 1.0;
}

int JDimScale::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kScaleVersion;
    quorview::WriteArchiveText(ar, m_sSymbol);
    quorview::WriteArchiveText(ar, m_sStyleName);
    ar << m_dScaleA << m_dScaleB << m_dUnit;
    return JDimStyle::ESerialize(ar);
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > kScaleVersion) return 0;
  m_sSymbol = quorview::ReadArchiveText(ar);
  m_sStyleName = quorview::ReadArchiveText(ar);
  ar >> m_dScaleA >> m_dScaleB >> m_dUnit;
  if (version >= 1) return JDimStyle::ESerialize(ar);
  return 1;
}

void JDimScale::validScale() {
  m_dScaleA = ValidScaleValue(m_dScaleA);
  m_dScaleB = ValidScaleValue(m_dScaleB);
  m_dUnit = ValidScaleValue(m_dUnit);
}

double JDimScale::GetDimScale() {
  validScale();
  return m_dScaleA / m_dUnit / m_dScaleB;
}

std::string JDimScale::GetDimStyleName() const {
  return m_sStyleName + "_" + CStringOpr::TrimZero(m_dScaleA, -1, 1) + "_" +
         CStringOpr::TrimZero(m_dScaleB, -1, 1) + "_" + CStringOpr::TrimZero(m_dUnit, 5, 1);
}
