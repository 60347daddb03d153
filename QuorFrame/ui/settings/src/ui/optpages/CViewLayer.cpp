#include "QuorFrame/ui/CViewLayer.h"

#include <QResizeEvent>

#include "QuorCtrl/cad/CSelLinetypeDlg.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/BillItem.h"
#include "platform/UiHooks.h"

CViewLayer::CViewLayer(QWidget* parent) : CViewOptions(parent) {}

CViewLayer::~CViewLayer() {
  if (m_pGrid) {
    m_pGrid->SaveRowColumSize(m_sKey + "ViewLayer", 1, 0);
    // The grid goes before the page's parts it reports to.
    m_pGrid->SetOwner(nullptr);
    delete m_pGrid;
    m_pGrid = nullptr;
  }
}

CGridModel* CViewLayer::PageGrid() const { return m_pGrid; }

int CViewLayer::OnCreate() {
  if (m_pGrid) return 0;
  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  m_pGrid->SetDlgCtrlID(kGridId);
  m_pGrid->setGeometry(rect());
  m_pGrid->show();
  SetupPageGrid();

  static const char* const kMenu[][2] = {{"选择实体确定图层(&A)", "FUN_OPTION_LAYER_RMENU_0"},
                                         {"在当前图中创建全部图层(&C)", "FUN_OPTION_LAYER_RMENU_1"},
                                         {"在当前图中创建选中图层(&S)", "FUN_OPTION_LAYER_RMENU_2"},
                                         {"在当前图中替换全部图层(&R)", "FUN_OPTION_LAYER_RMENU_3"},
                                         {"在当前图中替换选中图层(&T)", "FUN_OPTION_LAYER_RMENU_4"},
                                         {"导入当前图纸的图层(&I)", "FUN_OPTION_LAYER_RMENU_5"}};
  for (int i = 0; i < 5; ++i)
    m_arRMenu.Add(BillItem(kMenu[i][0], kMenu[i][1], i == 0 ? "SEPARATOR" : ""));
  if (m_bUserPage) {
    m_arRMenu.ElementAt(4).m_sInfo = "SEPARATOR";
    m_arRMenu.Add(BillItem(kMenu[5][0], kMenu[5][1], ""));
  }
  return 0;
}

int CViewLayer::PickLineType(std::string& sLineType) {
  CSelLinetypeDlg dlg(this);
  dlg.m_layer.LineType = sLineType;
  dlg.m_lineTypes = FrameGlobeInfo()->m_arLineType;
  if (dlg.OpenDlgDoModal() != plat::IDOK) return 0;
  sLineType = dlg.m_layer.LineType;
  return 1;
}

void CViewLayer::OnReset() { UpdateViewFromData(m_arLayer, -1, 1); }

void CViewLayer::OnOK() {
  UpdateDataFromView(m_arLayer, -1, 1);
  if (m_pTable) *static_cast<JLayerArray*>(m_pTable) = m_arLayer;
}

int CViewLayer::OnSetActive() {
  OnCreate();
  m_pGrid->setEnabled(m_bBinding == 0);
  JLayerArray temp;
  UpdateDataFromView(temp, -1, 1);
  UpdateViewFromData(temp, -1, 1);
  return 1;
}

void CViewLayer::SaveFile(const std::string& sPrefix, const std::string& sFile) {
  UpdateDataFromView(m_arLayer, -1, 1);
  m_arLayer.SaveAllData(m_sKey, sPrefix, sFile);
}

void CViewLayer::LoadFile(const std::string& sPrefix, const std::string& sFile) {
  m_arLayer.LoadAllData(m_sKey, sPrefix, sFile);
  UpdateViewFromData(m_arLayer, -1, 1);
}

void CViewLayer::OnInitialUpdate() {
  OnCreate();
  if (m_pTable) m_arLayer = *static_cast<JLayerArray*>(m_pTable);
  UpdateViewFromData(m_arLayer, -1, 1);
  // Undo recording stays off for good on these grids.
  m_pGrid->SetDoingSuspended(true);
}

void CViewLayer::resizeEvent(QResizeEvent* e) {
  CViewOptions::resizeEvent(e);
  if (m_pGrid) m_pGrid->setGeometry(rect());
}
