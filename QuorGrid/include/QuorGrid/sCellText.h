#pragma once
// One table cell. Its display settings are the preview item it derives from: the
// horizontal and vertical alignment codes are m_bColor and m_bBlack (both 1 =
// centre/middle by default), the display scale m_dScale, the check value m_bFitAll,
// the read-only flag m_nExtra, the background and text colours ("R,G,B" or empty)
// m_sExtra2 and m_sExtra3, and the picture state m_nViewState.
#include <string>
#include <vector>

#include "QuorGrid/CellParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorStd/JButtonArray.h"
#include "QuorView/ImageSetup.h"

class QUORGRID_EXPORT sCellText : public ImageSetup {
 public:
  sCellText();
  sCellText(const sCellText& other);
  explicit sCellText(const std::string& sText);
  sCellText& operator=(const sCellText& other);
  virtual ~sCellText();

  // Alignment, text, type, names and options; heights and scales within 1e-5.
  // The cell parameters and the other display settings are not compared.
  bool operator==(const sCellText& other) const;
  bool operator!=(const sCellText& other) const { return !(*this == other); }

  void Reset();
  // 1 for a check box (options "0" and "1"), 2 for button markup, else 0.
  int IsCheckBoxButton() const;
  // The buttons of a "<button=...>" markup text.
  static JButtonArray GetButtonArray(const std::string& sText);
  // "<button=" + the buttons' one-line form + ">".
  static std::string GetButtonString(const JButtonArray& buttons);

  // Schema 1: text, then with mode 0 height, type, scale, parameters, options and
  // display settings. mode non-zero is the compact form (text only). Schema 0 (old
  // cells) is read; any other schema gives 0.
  int ESerialize(plat::CArchive& ar, int mode = 0);

  // Display-setting aliases under the names the table uses.
  int& HAlign() { return m_bColor; }
  int& VAlign() { return m_bBlack; }
  int HAlign() const { return m_bColor; }
  int VAlign() const { return m_bBlack; }

  std::string m_sText;
  double m_dTextHeight = 3.0;
  int m_nType = 0;  // 0 text, 1 drawing, 2 template text, 3 colour index, 4 font, 5 picture, 6 formula, 7 rich text
  std::vector<std::string> m_aOption;
  CellParam m_Param;
};
