#pragma once
// The layer option page: one layer table (the user's layers, or the system's logical
// layers with their redirection column) edited in a grid. The grid logic lives in
// COptionLayerGrid; this is its window. The CAD plug-in reads m_pGrid and m_arLayer of
// the current option view directly.
#include <string>

#include "QuorFrame/COptionLayerGrid.h"
#include "QuorFrame/ui/CViewOptions.h"

class CGridCtrl;

class QUORFRAMEUI_EXPORT CViewLayer : public CViewOptions, public COptionLayerGrid {
 public:
  static constexpr int kGridId = 50869;

  explicit CViewLayer(QWidget* parent = nullptr);
  ~CViewLayer() override;

  // Builds the grid and the right-button menu once the builder has set the page's flags;
  // later calls do nothing. 0 done.
  int OnCreate();

  CGridModel* PageGrid() const override;
  COptionLayerGrid* LinkedUserPage() const override { return m_pUserView; }
  std::string LayerSizeKey() const override { return m_sKey; }
  int PickLineType(std::string& sLineType) override;

  void OnReset() override;
  void OnOK() override;
  int OnSetActive() override;
  void SaveFile(const std::string& sPrefix, const std::string& sFile) override;
  void LoadFile(const std::string& sPrefix, const std::string& sFile) override;
  void OnInitialUpdate() override;
  // The CAD host's keep-focus question.
  int onAcadKeepFocus() { return 1; }

  CViewLayer* m_pUserView = nullptr;
  CGridCtrl* m_pGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};
