// Excel size conversion and alignment mapping.
#include "QuorView/CExcelSetup.h"

#include <cmath>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JOfficeSet.h"

namespace {

// Excel's character width unit in drawing units at scale 1.
constexpr double kWidthUnit = 0.16335;
constexpr double kTiny = 1e-9;

const char* const kRowHeightKey = "DWG_D_EXCEL_ROW_HEIGHT";
const char* const kScaleKey = "DWG_D_EXCEL_SCALE";
const char* const kFontHeightKey = "DWG_D_EXCEL_FONT_HEIGHT";
const char* const kModeKey = "DWG_N_EXCEL_TYPE";

// Adds a half and cuts the fraction, so 12.4 gives 12 and 12.5 gives 13.
long Rounded(double value) { return static_cast<long>(std::trunc(value + 0.5)); }

}  // namespace

CExcelSetup::~CExcelSetup() = default;

int CExcelSetup::SaveAllData(const std::string& file, const std::string& section) const {
  const CDataFile data(file);
  // Joined with &= rather than &&, so a failed write does not keep the later keys from being
  // written; the result is 1 only when all four succeeded.
  int ok = data.SetData(section, kRowHeightKey, m_nRowHeight) != 0;
  ok &= data.SetData(section, kScaleKey, m_dScale) != 0;
  ok &= data.SetData(section, kFontHeightKey, m_dFontHeight) != 0;
  ok &= data.SetData(section, kModeKey, m_nMode) != 0;
  return ok;
}

// Each member's present value goes in as the fallback for its key.
void CExcelSetup::LoadAllData(const std::string& file, const std::string& section) {
  const CDataFile data(file);
  m_nRowHeight = data.GetData(section, kRowHeightKey, m_nRowHeight);
  const double scale = data.GetData(section, kScaleKey, m_dScale);
  // The conversions divide by the scale, so a zero, negative, infinite or NaN value is dropped and
  // the previous scale stays.
  if (std::isfinite(scale) && scale > kTiny) m_dScale = scale;
  m_dFontHeight = data.GetData(section, kFontHeightKey, m_dFontHeight);
  m_nMode = data.GetData(section, kModeKey, m_nMode);
}

// A nonzero mode gives every row the fixed height, whatever Excel reports. Otherwise a height of
// 30 at scale 2 becomes 15.
double CExcelSetup::GetJHeight(double excelHeight) const {
  if (m_nMode != 0) return m_nRowHeight;
  return std::fabs(m_dScale) > kTiny ? excelHeight / m_dScale : excelHeight;
}

// With a nonzero mode the cell keeps its proportions against the fixed row height: 60 wide and 20
// high at row height 8 gives 8 * 60 / 20 = 24.
double CExcelSetup::GetJWidth(double excelWidth, double excelHeight) const {
  // Without a row height to relate to, the width goes by the scale.
  if (m_nMode != 0 && std::fabs(excelHeight) > kTiny) return m_nRowHeight * excelWidth / excelHeight;
  return std::fabs(m_dScale) > kTiny ? excelWidth / m_dScale : excelWidth;
}

long CExcelSetup::GetEHeight(double height) const { return Rounded(height * m_dScale); }

long CExcelSetup::GetEWidth(double width, double height) const {
  (void)height;  // it cancels out of the scale form
  if (m_nMode != 0) return Rounded(width * kWidthUnit * m_dScale);
  return Rounded(width * kWidthUnit);
}

JOfficeSet::~JOfficeSet() = default;

// Reads the configuration on each call, so a changed file takes effect at the next one.
CExcelSetup JOfficeSet::GetExcelSetup() {
  CExcelSetup setup;
  setup.LoadAllData(STDGlobeInfo()->GetCfgsFile(), "FKEY_EXCEL_CFG");
  return setup;
}

// General counts as left, so it comes back from GetEHAlign as kLeft. Constants not tested here
// fall to centre.
int JOfficeSet::GetJHAlign(long excel) {
  if (excel == kLeft || excel == kGeneral) return 0;
  if (excel == kRight) return 2;
  return 1;
}

int JOfficeSet::GetJVAlign(long excel) {
  if (excel == kTop) return 0;
  if (excel == kBottom) return 2;
  return 1;
}

long JOfficeSet::GetEHAlign(int code) {
  switch (code) {
    case 0: return kLeft;
    case 1: return kCenter;
    case 2: return kRight;
    default: return kGeneral;
  }
}

// Middle shares kCenter with the horizontal mapping; GetJVAlign turns it back into 1 through its
// fall-through case.
long JOfficeSet::GetEVAlign(int code) {
  switch (code) {
    case 0: return kTop;
    case 1: return kCenter;
    case 2: return kBottom;
    default: return kGeneral;
  }
}
