#include "QuorFrame/ui/CViewFont.h"

#include <QResizeEvent>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/CSTDGlobeInfo.h"

CViewFont::CViewFont(QWidget* parent) : CViewOptions(parent) {
  m_arShxFont = STDGlobeInfo()->m_aryShxFont;
  m_arBigFont = STDGlobeInfo()->m_aryBigFont;
}

CViewFont::~CViewFont() {
  if (m_pGrid) {
    m_pGrid->SaveRowColumSize(m_sKey + "ViewFont", 1, 0);
    m_pGrid->SetOwner(nullptr);
    delete m_pGrid;
    m_pGrid = nullptr;
  }
}

CGridModel* CViewFont::PageGrid() const { return m_pGrid; }

int CViewFont::OnCreate() {
  if (m_pGrid) return 0;
  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  m_pGrid->SetDlgCtrlID(kGridId);
  m_pGrid->setGeometry(rect());
  m_pGrid->show();
  SetupPageGrid();

  static const char* const kMenu[][2] = {
      {"选择实体确定文字样式(&A)", "FUN_OPTION_FONT_RMENU_0"},
      {"在当前图中创建全部文字样式(&C)", "FUN_OPTION_FONT_RMENU_1"},
      {"在当前图中创建选中文字样式(&S)", "FUN_OPTION_FONT_RMENU_2"},
      {"在当前图中替换全部文字样式(&R)", "FUN_OPTION_FONT_RMENU_3"},
      {"在当前图中替换选中文字样式(&T)", "FUN_OPTION_FONT_RMENU_4"},
      {"导入当前图纸的文字样式(&I)", "FUN_OPTION_FONT_RMENU_5"}};
  for (int i = 0; i < 5; ++i)
    m_arRMenu.Add(
        BillItem(kMenu[i][0], kMenu[i][1], i == 0 || (i == 4 && m_bUserPage) ? "SEPARATOR" : ""));
  if (m_bUserPage) m_arRMenu.Add(BillItem(kMenu[5][0], kMenu[5][1], ""));
  return 0;
}

void CViewFont::OnReset() { UpdateViewFromData(m_arFont, -1); }

void CViewFont::OnOK() {
  UpdateDataFromView(m_arFont, -1);
  if (m_pTable) *static_cast<JFontArray*>(m_pTable) = m_arFont;
}

int CViewFont::OnSetActive() {
  OnCreate();
  m_pGrid->setEnabled(m_bBinding == 0);
  JFontArray temp;
  UpdateDataFromView(temp, -1);
  UpdateViewFromData(temp, -1);
  return 1;
}

void CViewFont::SaveFile(const std::string& sPrefix, const std::string& sFile) {
  UpdateDataFromView(m_arFont, -1);
  m_arFont.SaveAllData(m_sKey, sPrefix, sFile);
}

void CViewFont::LoadFile(const std::string& sPrefix, const std::string& sFile) {
  m_arFont.LoadAllData(m_sKey, sPrefix, sFile);
  UpdateViewFromData(m_arFont, -1);
}

void CViewFont::OnInitialUpdate() {
  OnCreate();
  if (m_pTable) m_arFont = *static_cast<JFontArray*>(m_pTable);
  UpdateViewFromData(m_arFont, -1);
  m_pGrid->SetDoingSuspended(true);
}

void CViewFont::resizeEvent(QResizeEvent* e) {
  CViewOptions::resizeEvent(e);
  if (m_pGrid) m_pGrid->setGeometry(rect());
}
