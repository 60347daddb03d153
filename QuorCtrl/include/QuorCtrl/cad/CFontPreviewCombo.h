#pragma once
// The font list of the text-style editor: SHX fonts followed by the installed TrueType
// fonts, or the big fonts only. TrueType entries carry bit 4 in their item data and
// are shown in their own face.
#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CFontPreviewCombo : public QComboBox {
 public:
  static constexpr int kTrueTypeFlag = 4;
  explicit CFontPreviewCombo(QWidget* parent = nullptr);

  // Refills the list from the font lists (sorted) and selects entry 0.
  void Init();
  // 1 when the current text is one of m_arShxFont (exact), else 0; stored in m_bSelShx.
  int getSelBigFont();

  int m_bBigFontList = 0;
  int m_bSelShx = 0;
  std::vector<std::string> m_arShxFont;
  std::vector<std::string> m_arBigFont;
  std::string m_sSample = "abcABC";
  std::uint32_t m_crSample = 60;
  int m_nPreviewStyle = 2;
  int m_nFontHeight = 15;
};
